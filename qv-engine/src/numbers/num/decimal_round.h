#pragma once
// A double rounded to a number of significant decimal digits, as a double:
// the value of its general-format text read back, found without the text.
#include <cmath>
#include <cstdint>
#include <optional>

#include "num/float_text.h"

namespace qv {

// Significant digits that round_to_significant_digits takes: 1 to 15.
inline constexpr int kMostRoundedDigits = 15;

namespace decimal_round_detail {

// The exact route, for any positive finite double: the digits found in
// integers wide enough to hold the double's value and the power of ten.
double round_exactly(double magnitude, int digits);

// The quick route: one correctly rounded scaling by an exact power of ten
// decides the digits unless the scaled value lies this near a half; the
// digits then scale back in one correctly rounded step. The margin is 16
// times the largest error of the scaling.
inline std::optional<double> round_quickly(double magnitude, int digits) {
  std::optional<DecimalScaling> scaling = scale_to_digits(magnitude, digits);
  if (!scaling) return std::nullopt;
  const double margin = scaling->scaled * 0x1p-49;
  // Below 2^53 and positive: the truncation is the floor.
  const double whole = static_cast<double>(static_cast<std::int64_t>(scaling->scaled));
  const double fraction = scaling->scaled - whole;
  if (std::fabs(fraction - 0.5) <= margin) return std::nullopt;
  // Up by a whole one past the half, without a branch the data would decide.
  return unscale(whole + static_cast<double>(fraction > 0.5), scaling->exponent);
}

}  // namespace decimal_round_detail

// The double nearest (ties to even) to the decimal value of x rounded to
// `digits` significant digits (ties to even on the exact binary value): the
// same double, bit for bit, as reading back x written with the general
// format and that precision. Zero, infinities and NaN come back as they are.
// `digits` must lie in 1 .. kMostRoundedDigits. Inline: every output of a
// procedure is rounded, nearly always on the quick route.
inline double round_to_significant_digits(double x, int digits) {
  if (x == 0.0 || !std::isfinite(x)) return x;
  const double magnitude = std::fabs(x);
  std::optional<double> quick = decimal_round_detail::round_quickly(magnitude, digits);
  return std::copysign(quick ? *quick : decimal_round_detail::round_exactly(magnitude, digits), x);
}

}  // namespace qv
