#pragma once
// Numeric built-ins: float, int, abs, sum, math.fsum and math.factorial.
#include <cstdint>
#include <optional>
#include <span>

#include "py/arith.h"
#include "py/value.h"

namespace qv {

ValueResult builtin_float(const PyValue& x);
ValueResult builtin_int(const PyValue& x);
// int() of the value's nearest double (ValueError for a NaN, Overflow for an
// infinity).
ValueResult int_through_float(const PyValue& x);
ValueResult builtin_abs(const PyValue& x);
// sum(iterable[, start]); the start value defaults to the Int 0.
ValueResult builtin_sum(const PyValue& iterable, std::optional<PyValue> start = std::nullopt);
// sum() of Floats held as doubles: the same compensated total.
double sum_of_doubles(std::span<const double> items);
ValueResult math_fsum(const PyValue& iterable);
// math.fsum of doubles, for callers that hold their terms unboxed.
PyResult<double> fsum_of_doubles(std::span<const double> items);
ValueResult math_factorial(PyValue v);

// The integer of an already truncated double.
ValueResult int_from_float(double x);
// The modulus of a complex number, compensated against rounding.
double complex_norm(double re, double im);
// The product lo * (lo + 1) * ... * hi, 1 when hi < lo.
BigInt range_product(std::int64_t lo, std::int64_t hi);

}  // namespace qv
