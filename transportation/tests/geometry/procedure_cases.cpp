// The table-row runner the braking tests use, shared rather than copied.
#include "../braking/procedure_cases.cpp"  // NOLINT(bugprone-suspicious-include)
