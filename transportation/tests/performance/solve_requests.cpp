// The solve-request helpers the braking tests use, shared rather than copied.
#include "../braking/solve_requests.cpp"  // NOLINT(bugprone-suspicious-include)
