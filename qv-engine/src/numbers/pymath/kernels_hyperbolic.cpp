// float_sinh, float_cosh and float_tanh from float_expm1 (small arguments,
// where exp(x) - 1 would cancel) and float_exp (large arguments).
#include <cmath>
#include <cstdint>
#include <limits>

#include "pymath/kernel_bits.h"
#include "pymath/kernels.h"

namespace qv {

namespace {

using kernel_bits::abs_high_word;
using kernel_bits::bits;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kHuge = 1.0e307;
constexpr std::uint32_t kTwentyTwo = 0x40360000;    // 22: exp(-x) no longer matters
constexpr std::uint32_t kLogMaxDouble = 0x40862e42; // just below ln(DBL_MAX)
// Largest abs(x) whose sinh and cosh are finite (about 710.4758600739439).
constexpr std::uint64_t kOverflowEdge = 0x408633ce8fb9f87d;

QV_KERNEL_INLINE bool is_negative(double x) { return (bits(x) >> 63) != 0; }

}  // namespace

QV_KERNEL_DISPATCH double float_sinh(double x) {
  const std::uint32_t ix = abs_high_word(x);
  if (ix > 0x7fefffff) return x + x;
  const double h = is_negative(x) ? -0.5 : 0.5;
  const double ax = std::fabs(x);
  if (ix < kTwentyTwo) {
    if (ix < 0x3e300000 && kHuge + x > 1.0) return x;  // abs(x) < 2^-28: sinh(x) rounds to x
    const double t = float_expm1(ax);
    if (ix < 0x3ff00000) return h * ((t + t) - (t * t) / (t + 1.0));
    return h * (t + t / (t + 1.0));
  }
  if (ix < kLogMaxDouble) return h * float_exp(ax);
  if (bits(ax) <= kOverflowEdge) {  // exp(abs(x)) overflows, its square root does not
    const double w = float_exp(0.5 * ax);
    return (h * w) * w;
  }
  return x * kHuge;
}

QV_KERNEL_DISPATCH double float_cosh(double x) {
  const std::uint32_t ix = abs_high_word(x);
  const double ax = std::fabs(x);
  if (ix < 0x3fd62e43) {  // abs(x) < 0.5 ln 2
    if (ix < 0x3c800000) return 1.0;
    const double t = float_expm1(ax);
    return 1.0 + (t * t) / ((1.0 + t) + (1.0 + t));
  }
  if (ix < kTwentyTwo) {
    const double t = float_exp(ax);
    return 0.5 * t + 0.5 / t;
  }
  if (ix < kLogMaxDouble) return 0.5 * float_exp(ax);
  if (bits(ax) <= kOverflowEdge) {
    const double w = float_exp(0.5 * ax);
    return (0.5 * w) * w;
  }
  if (ix > 0x7fefffff) return x * x;
  return kInf;
}

QV_KERNEL_DISPATCH double float_tanh(double x) {
  const std::uint32_t ix = abs_high_word(x);
  const bool negative = is_negative(x);
  if (ix > 0x7fefffff) return negative ? 1.0 / x - 1.0 : 1.0 / x + 1.0;
  const double ax = std::fabs(x);
  double z;
  if (ix >= kTwentyTwo) {
    z = 1.0;
  } else {
    if (x == 0.0) return x;
    if (ix < 0x3c800000) return x * (1.0 + x);  // abs(x) < 2^-55
    if (ix >= 0x3ff00000) {
      const double t = float_expm1(ax + ax);
      z = 1.0 - 2.0 / (t + 2.0);
    } else {
      const double t = float_expm1(-2.0 * ax);
      z = -t / (t + 2.0);
    }
  }
  return negative ? -z : z;
}

}  // namespace qv
