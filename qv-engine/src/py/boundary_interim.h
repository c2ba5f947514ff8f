#pragma once
// Stand-ins for the text forms and numeric conversions of the runtime, used by
// the boundary conversions until those modules are on this branch. Each one
// gives the same result as its full counterpart for the values it handles.
#include <optional>
#include <string>

#include "py/value.h"

namespace qv::interim {

// Python's repr() of a finite double: 1.0, 0.0001, 1e-05, 1e+16, 1.5e+300.
std::string float_repr(double x);

// Python's str() for dictionary keys: None, booleans, integers, floats, texts
// and tuples of these; other kinds give their kind name in angle brackets.
std::string value_str(const PyValue& v);

// Decimal digits of a big integer; none beyond 4300 digits.
std::optional<std::string> bigint_digits(const BigInt& z);

// The nearest double of an exact ratio (ties to even; below the normal range
// the result may be off by one unit).
double rational_to_double(const Rational& q);

}  // namespace qv::interim
