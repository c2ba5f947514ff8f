#pragma once
// The one-argument functions of the math module, reached by name or, from
// compiled code, by a MathFunction.
#include <cstdint>
#include <string_view>

#include "py/value.h"
#include "text/error.h"

namespace qv {

// The functions math_call knows, one per name.
enum class MathFunction : std::uint8_t {
  Ceil, Floor, Trunc, Sqrt, Log, Log2, Log10, Log1p, Exp, Expm1, Sin, Cos, Tan, Asin, Acos, Atan,
  Sinh, Cosh, Tanh, Asinh, Acosh, Atanh, Fabs, Erf, Erfc, Gamma, Lgamma, Radians, Degrees,
  Isnan, Isinf, Isfinite,
};

// Runs the math function `name` (compared byte for byte) on `arg`: a Float,
// Bool, Int or BigInt, or Value "math domain error", Overflow, Unsupported
// "math.{name}" for an unknown name, or the argument's conversion error.
PyResult<PyValue> math_call(std::string_view name, const PyValue& arg);

// The same for a function known when compiling: no lookup of its name, which
// matters in loops.
PyResult<PyValue> math_call(MathFunction fn, const PyValue& arg);

}  // namespace qv
