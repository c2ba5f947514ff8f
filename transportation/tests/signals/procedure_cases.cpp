// The table-row runner the vehicle-dynamics tests use (text outputs
// included), shared rather than copied.
#include "../dynamics/procedure_cases.cpp"  // NOLINT(bugprone-suspicious-include)
