#include "num/decimal_round.h"

#include <gmpxx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qv {

namespace {

// A positive finite double as mantissa * 2^exponent, the mantissa a whole
// number below 2^53 (subnormals included).
struct BinaryParts {
  std::uint64_t mantissa;
  int exponent;
};

BinaryParts binary_parts(double magnitude) {
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);  // in [0.5, 1)
  return {static_cast<std::uint64_t>(std::ldexp(fraction, 53)), exponent - 53};
}

mpz_class power_of_five(int exponent) {
  mpz_class z;
  mpz_ui_pow_ui(z.get_mpz_t(), 5, static_cast<unsigned long>(exponent));
  return z;
}

// The decimal digits of x / 10^power: the whole part and how the rest
// compares with a half (-1 below, 0 exactly, 1 above).
struct ScaledDigits {
  mpz_class whole;
  int rest_against_half;
};

// x / 10^power = mantissa * 5^-power * 2^(exponent - power), exactly.
ScaledDigits scaled_digits(const BinaryParts& x, int power) {
  mpz_class numerator = static_cast<unsigned long>(x.mantissa);
  mpz_class denominator = 1;
  if (power >= 0) {
    denominator = power_of_five(power);
  } else {
    numerator *= power_of_five(-power);
  }
  const int twos = x.exponent - power;
  if (twos >= 0) {
    numerator <<= static_cast<unsigned>(twos);
  } else {
    denominator <<= static_cast<unsigned>(-twos);
  }
  ScaledDigits out;
  mpz_class rest;
  mpz_fdiv_qr(out.whole.get_mpz_t(), rest.get_mpz_t(), numerator.get_mpz_t(), denominator.get_mpz_t());
  rest <<= 1;
  out.rest_against_half = cmp(rest, denominator);
  if (out.rest_against_half != 0) out.rest_against_half = out.rest_against_half > 0 ? 1 : -1;
  return out;
}

int bit_length(const mpz_class& n) { return n == 0 ? 0 : static_cast<int>(mpz_sizeinbase(n.get_mpz_t(), 2)); }

// The double nearest (ties to even) to (n + a fraction) * 2^exponent, where
// `inexact` says whether that fraction in (0, 1) is there; n has more bits
// than a double holds, so the rounding point lies inside n. Subnormal
// results keep only the bits from 2^-1074 up.
double nearest_double(const mpz_class& n, bool inexact, int exponent) {
  constexpr int kMantissaBits = 53;
  constexpr int kLowestBit = -1074;
  const int length = bit_length(n);
  int dropped = length - kMantissaBits;
  if (exponent + dropped < kLowestBit) dropped = kLowestBit - exponent;
  if (dropped > length) return 0.0;  // below half the smallest subnormal
  const mpz_class kept = n >> static_cast<unsigned>(dropped);
  const bool half = mpz_tstbit(n.get_mpz_t(), static_cast<mp_bitcnt_t>(dropped - 1)) != 0;
  const bool beyond_half = inexact || mpz_scan1(n.get_mpz_t(), 0) < static_cast<mp_bitcnt_t>(dropped - 1);
  const bool odd = mpz_tstbit(kept.get_mpz_t(), 0) != 0;
  double rounded = static_cast<double>(kept.get_ui());
  if (half && (beyond_half || odd)) rounded += 1.0;
  return std::ldexp(rounded, exponent + dropped);
}

// The double nearest to digits * 10^power: digits * 5^power * 2^power.
double nearest_to_decimal(const mpz_class& digits, int power) {
  constexpr int kGuardBits = 64;
  if (power >= 0) {
    mpz_class n = digits * power_of_five(power);
    const int shift = std::max(0, kGuardBits - bit_length(n));
    n <<= static_cast<unsigned>(shift);
    return nearest_double(n, false, power - shift);
  }
  // A quotient of at least kGuardBits bits and whether anything remained.
  const mpz_class five_power = power_of_five(-power);
  const int shift = std::max(0, kGuardBits + bit_length(five_power) - bit_length(digits));
  const mpz_class numerator = digits << static_cast<unsigned>(shift);
  mpz_class quotient;
  mpz_class rest;
  mpz_fdiv_qr(quotient.get_mpz_t(), rest.get_mpz_t(), numerator.get_mpz_t(), five_power.get_mpz_t());
  return nearest_double(quotient, rest != 0, power - shift);
}

}  // namespace

namespace decimal_round_detail {

double round_exactly(double magnitude, int digits) {
  const BinaryParts x = binary_parts(magnitude);
  mpz_class lowest = 1;
  mpz_ui_pow_ui(lowest.get_mpz_t(), 10, static_cast<unsigned long>(digits - 1));
  const mpz_class highest = lowest * 10;
  // floor(log10 magnitude) is this estimate or one more.
  int power = static_cast<int>(std::floor(std::ilogb(magnitude) * 0.30102999566398120)) - (digits - 1);
  ScaledDigits scaled = scaled_digits(x, power);
  while (scaled.whole >= highest) scaled = scaled_digits(x, ++power);
  while (scaled.whole < lowest) scaled = scaled_digits(x, --power);
  mpz_class rounded = scaled.whole;
  if (scaled.rest_against_half > 0 || (scaled.rest_against_half == 0 && mpz_odd_p(rounded.get_mpz_t()))) ++rounded;
  return nearest_to_decimal(rounded, power);
}

}  // namespace decimal_round_detail

}  // namespace qv
