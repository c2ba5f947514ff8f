#pragma once
// Numbers written for people: a double to N significant digits by the rule of
// the general ("g") presentation, and the exact decimal texts it is built on.
// Everything here is locale-free: digits come from std::to_chars, never from
// printf or streams, so a user's decimal comma can never leak into a number.
#include <charconv>
#include <string>

namespace qv {

// Counts of significant digits above this give the same text as this count:
// a double has at most 767 significant decimal digits, and every exponent
// lies far below it.
inline constexpr unsigned kSignificantDigitsCap = 800;

// x with n significant digits (0 counts as 1), correctly rounded from the
// exact binary value (ties to even); exponent form for exponents below -4 or
// at least n; trailing zeros removed. "nan", "inf", "-inf", "0", "-0".
std::string format_significant(unsigned n, double x);

// The exact value of a finite double rounded (ties to even) to `precision`
// digits after the point, in fixed ("-1.50") or scientific ("1.500e+03")
// form, as std::to_chars writes it; a "-" for every negative value, -0.0
// included.
std::string decimal_text(double x, std::chars_format form, int precision);

}  // namespace qv
