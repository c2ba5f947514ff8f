#pragma once
// Interim text forms and conversions that format specifications lean on,
// kept here until the runtime's own text forms and numeric conversions land;
// then every use of namespace `interim` switches to those and this file goes.
#include <string>

#include "py/error.h"
#include "py/value.h"

namespace qv::interim {

// Shortest round-trip repr of a double ("0.1", "1e+16", "-0.0", "nan").
std::string float_repr(double x);

// Decimal digits of a big integer, refused beyond the 4300-digit limit.
PyResult<std::string> bigint_to_decimal(const BigInt& z);

// str() of the numeric kinds, None and Str; every other kind gives its kind
// name in angle brackets until the full text forms land.
std::string value_str(const PyValue& v);

// Nearest doubles (ties to even), infinite beyond the double range.
double rational_to_double(const Rational& q);
double bigint_to_double(const BigInt& z);

}  // namespace qv::interim
