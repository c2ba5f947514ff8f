#pragma once
// Text of doubles as Python's repr() writes them: the shortest digits that
// read back exactly, in plain or exponent form.
#include <bit>
#include <cmath>
#include <cstdint>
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
inline std::optional<DecimalScaling> scale_to_digits(double magnitude, int digits);

// The double nearest to integer * 10^exponent (ties to even), for an integer
// below 2^53 and an exponent that scale_to_digits gave.
inline double unscale(double integer, int exponent);

// nan, inf, -inf, 0.0, -0.0, 1.5, 1e+16, 1000000000000000.0, 1e-05, 0.0001.
std::string float_repr(double x);
void append_float_repr(std::string& out, double x);

// One part of a complex number: float_repr without a final ".0".
std::string complex_part_text(double x);

// (1+2j), 2j, -0j, (-0+1j), (1.5+nanj).
std::string complex_repr(double re, double im);

// Inline: every rounded result of a procedure scales twice, and with a
// constant digit count the checks fold away.
namespace decimal_scaling {

// 10^0 .. 10^22: the powers of ten a double holds exactly.
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr int kLargestExactPower = 22;

// floor(log2 magnitude) of a positive finite double, from its bits when it
// is normal.
inline int binary_exponent(double magnitude) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  return biased == 0 ? std::ilogb(magnitude) : biased - 1023;
}

// floor(e log10 2) in integers: 78913 / 2^18 is log10 2 closely enough for
// every binary exponent of a double.
inline int floor_log10_of_power_of_two(int e) { return (e * 78913) >> 18; }

// magnitude * 10^power in one correctly rounded operation, when 10^|power| is exact.
inline std::optional<double> times_power_of_ten(double magnitude, int power) {
  if (power > kLargestExactPower || power < -kLargestExactPower) return std::nullopt;
  return power >= 0 ? magnitude * kExactPowersOfTen[power] : magnitude / kExactPowersOfTen[-power];
}

}  // namespace decimal_scaling

inline std::optional<DecimalScaling> scale_to_digits(double magnitude, int digits) {
  using namespace decimal_scaling;
  if (digits < 1 || digits > kLargestExactPower) return std::nullopt;
  // floor(log10 magnitude) is this estimate or one more.
  const int leading = floor_log10_of_power_of_two(binary_exponent(magnitude));
  DecimalScaling out;
  out.exponent = leading - (digits - 1);
  std::optional<double> scaled = times_power_of_ten(magnitude, -out.exponent);
  if (!scaled) return std::nullopt;
  if (*scaled >= kExactPowersOfTen[digits]) {
    ++out.exponent;
    scaled = times_power_of_ten(magnitude, -out.exponent);
    if (!scaled) return std::nullopt;
  }
  out.scaled = *scaled;
  return out;
}

inline double unscale(double integer, int exponent) { return *decimal_scaling::times_power_of_ten(integer, exponent); }

}  // namespace qv
