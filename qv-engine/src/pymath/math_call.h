#pragma once
// The one-argument functions of the math module, reached by name.
#include <string_view>

#include "py/error.h"
#include "py/value.h"

namespace qv {

// Runs the math function `name` (compared byte for byte) on `arg`: a Float,
// Bool, Int or BigInt, or Value "math domain error", Overflow, Unsupported
// "math.{name}" for an unknown name, or the argument's conversion error.
PyResult<PyValue> math_call(std::string_view name, const PyValue& arg);

}  // namespace qv
