#pragma once
// Text of doubles as Python's repr() writes them: the shortest digits that
// read back exactly, in plain or exponent form.
#include <optional>
#include <string>

namespace qv {

// A positive finite double as scaled * 10^exponent, with scaled the one
// correctly rounded product or quotient of the double by an exact power of
// ten, holding `digits` (1 to 22) digits before the point: 10^(digits-1) <=
// scaled <= 10^digits, except that a double just below a power of ten may
// give a scaled value just below 10^(digits-1). None when that power is not
// exact (beyond 10^22 either way). Lets a decimal question about the double
// be answered in plain double arithmetic.
struct DecimalScaling {
  double scaled = 0.0;
  int exponent = 0;
};
std::optional<DecimalScaling> scale_to_digits(double magnitude, int digits);

// The double nearest to integer * 10^exponent (ties to even), for an integer
// below 2^53 and an exponent that scale_to_digits gave.
double unscale(double integer, int exponent);

// nan, inf, -inf, 0.0, -0.0, 1.5, 1e+16, 1000000000000000.0, 1e-05, 0.0001.
std::string float_repr(double x);
void append_float_repr(std::string& out, double x);

// One part of a complex number: float_repr without a final ".0".
std::string complex_part_text(double x);

// (1+2j), 2j, -0j, (-0+1j), (1.5+nanj).
std::string complex_repr(double re, double im);

}  // namespace qv
