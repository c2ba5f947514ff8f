#pragma once
// The table-driven exponential shared by float_exp and float_pow:
// exp(x) = 2^(k/128) * exp(r) with k = round(x * 128 / ln 2) and abs(r) <= ln2/256.
#include <cstdint>

#include "pymath/kernel_bits.h"
#include "pymath/kernel_tables.h"

namespace qv::exp_core {

using kernel_bits::bits;
using kernel_bits::fma;
using kernel_bits::from_bits;

inline constexpr double kInvLn2N = 0x1.71547652b82fep+7;
inline constexpr double kShift = 0x1.8p52;
inline constexpr double kNegLn2hiN = -0x1.62e42fefa0000p-8;
inline constexpr double kNegLn2loN = -0x1.cf79abc9e3b3ap-47;
inline constexpr double kC2 = 0x1.ffffffffffdbdp-2;
inline constexpr double kC3 = 0x1.555555555543cp-3;
inline constexpr double kC4 = 0x1.55555cf172b91p-5;
inline constexpr double kC5 = 0x1.1111167a4d017p-7;

// Exponent field of abs(x) from which the result needs the scaled finish
// (512 <= abs(x) < 1024), and from which it is out of range (abs(x) >= 1024).
inline constexpr std::uint32_t kScaledTop = 0x408;
inline constexpr std::uint32_t kHugeTop = 0x409;
// Below this exponent field (abs(x) < 2^-54) exp(x) rounds to 1 + x.
inline constexpr std::uint32_t kTinyTop = 0x3c9;

// The rounded integer k of the reduction (as the bit pattern of the shifted
// double, whose low bits hold k) and the reduced argument r.
struct Reduction {
  std::uint64_t ki;
  double r;
};

QV_KERNEL_INLINE Reduction reduce(double x) {
  double kd = fma(x, kInvLn2N, kShift);
  const std::uint64_t ki = bits(kd);
  kd = kd - kShift;
  double r = fma(kd, kNegLn2hiN, x);
  r = fma(kd, kNegLn2loN, r);
  return {ki, r};
}

// exp(r) * 2^(k/128) = scale + scale * tmp: tmp from the polynomial, and the
// bit pattern of scale (which may still need a rescale at the range ends).
struct Scaled {
  double tmp;
  std::uint64_t sbits;
};

QV_KERNEL_INLINE Scaled evaluate(std::uint64_t ki, double r, std::uint64_t sign_bias) {
  const std::uint64_t idx = 2 * (ki % 128);
  const double tail = from_bits(kernel_tables::kExp2Words[idx]);
  const std::uint64_t sbits = kernel_tables::kExp2Words[idx + 1] + ((ki + sign_bias) << 45);
  const double r2 = r * r;
  const double tmp = fma(r2 * r2, fma(r, kC5, kC4), fma(r2, fma(r, kC3, kC2), r + tail));
  return {tmp, sbits};
}

QV_KERNEL_INLINE double finish(const Scaled& s) {
  const double scale = from_bits(s.sbits);
  return fma(scale, s.tmp, scale);
}

// 512 <= abs(x) < 1024: the scale's exponent may not fit, so it is built
// shifted and the result scaled back; a result in the subnormal range is
// rounded once, through a double-double sum around +-1.
QV_KERNEL_INLINE double finish_scaled(const Scaled& s, std::uint64_t ki) {
  if ((ki & 0x80000000u) == 0) {
    const double scale = from_bits(s.sbits - (1009ull << 52));
    return fma(scale, s.tmp, scale) * 0x1p1009;
  }
  const double scale = from_bits(s.sbits + (1022ull << 52));
  double y = scale * s.tmp + scale;
  if (std::fabs(y) < 1.0) {
    const double one = y < 0.0 ? -1.0 : 1.0;
    double lo = (scale - y) + scale * s.tmp;
    const double hi = one + y;
    lo = ((one - hi) + y) + lo;
    y = (lo + hi) - one;
    if (y == 0.0) y = std::copysign(0.0, scale);
  }
  return y * 0x1p-1022;
}

}  // namespace qv::exp_core
