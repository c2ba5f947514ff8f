#pragma once
// The power operator (**). Unlike + - * / it counts no work step.
#include <cstdint>

#include "py/arith.h"
#include "py/convert.h"
#include "py/value.h"

namespace qv {

ValueResult value_pow(const PyValue& base, const PyValue& exponent);

// Power of two doubles: a Float, a Complex (negative base, fractional
// exponent), ZeroDivision or Overflow.
ValueResult py_float_pow(double x, double y);
// x ** 2 for a double x, as py_float_pow(x, 2.0) gives it (always a Float or
// Overflow), for loops that compute on doubles.
PyResult<double> float_square(double x);
// x ** 2, as value_pow(x, 2) gives it; a Float goes straight to the double power.
ValueResult value_square(const PyValue& x);
// Power of two complex numbers: a Complex, ZeroDivision or Overflow.
ValueResult py_complex_pow(ComplexParts a, ComplexParts b);
// Exact integer power, refused before computing when the result would pass
// the integer size cap.
ValueResult bigint_pow(const BigInt& base, std::uint64_t e);
// Exact rational power for |n| up to 100000.
ValueResult fraction_pow_int(const Rational& r, std::int64_t n);

}  // namespace qv
