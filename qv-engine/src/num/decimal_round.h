#pragma once
// A double rounded to a number of significant decimal digits, as a double:
// the value of its general-format text read back, found without the text.

namespace qv {

// Significant digits that round_to_significant_digits takes: 1 to 15.
inline constexpr int kMostRoundedDigits = 15;

// The double nearest (ties to even) to the decimal value of x rounded to
// `digits` significant digits (ties to even on the exact binary value): the
// same double, bit for bit, as reading back x written with the general
// format and that precision. Zero, infinities and NaN come back as they are.
// `digits` must lie in 1 .. kMostRoundedDigits.
double round_to_significant_digits(double x, int digits);

}  // namespace qv
