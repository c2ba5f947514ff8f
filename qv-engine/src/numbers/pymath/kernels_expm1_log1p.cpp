// float_expm1 and float_log1p: exp(x) - 1 and log(1 + x) without the
// cancellation near zero, by argument reduction with a correction term.
#include <cmath>
#include <cstdint>
#include <limits>

#include "pymath/kernel_bits.h"
#include "pymath/kernels.h"

namespace qv {

namespace {

using kernel_bits::abs_high_word;
using kernel_bits::add_to_exponent;
using kernel_bits::bits;
using kernel_bits::fma;
using kernel_bits::from_bits;
using kernel_bits::high_word;
using kernel_bits::signed_high_word;
using kernel_bits::with_high_word;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLn2Hi = 0x1.62e42fee00000p-1;
constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;

// expm1 after the reduction x = k*ln2 + xr (c corrects the rounding of xr).
QV_KERNEL_INLINE double expm1_reduced(double xr, double c, std::int64_t k) {
  constexpr double Q1 = -0x1.11111111110f4p-5, Q2 = 0x1.a01a019fe5585p-10, Q3 = -0x1.4ce199eaadbb7p-14,
                   Q4 = 0x1.0cfca86e65239p-18, Q5 = -0x1.afdb76e09c32dp-23;
  const double hfx = 0.5 * xr;
  const double hxs = xr * hfx;
  const double h2 = hxs * hxs;
  // r1 is a polynomial in hxs = xr^2 / 2; the nested fma calls pair its terms so that parts of it
  // do not depend on each other.
  const double r1 = fma(h2 * h2, fma(hxs, Q5, Q4), fma(h2, fma(hxs, Q3, Q2), fma(hxs, Q1, 1.0)));
  double t = fma(-r1, hfx, 3.0);
  double e = ((r1 - t) / fma(-xr, t, 6.0)) * hxs;
  if (k == 0) return xr - fma(xr, e, -hxs);

  // From here exp(xr) - 1 is xr - e, with c folded into e. The branches below all form 2^k * (xr -
  // e + 1) - 1 and differ in where the 1 enters, to limit rounding.
  e = fma(xr, e - c, -c) - hxs;
  if (k == -1) return fma(xr - e, 0.5, -0.5);
  if (k == 1) {
    // For xr between about -0.35 and -0.25 the sum xr + 0.5 is exact, so it adds no rounding
    // before e is subtracted.
    if (xr < -0.25) return -2.0 * (e - (xr + 0.5));
    return fma(xr - e, 2.0, 1.0);
  }
  // Subtracting 1 after scaling is harmless here: at k <= -2 the scaled part is at most about
  // 0.35, and above 56 the 1 is less than half a unit of the result.
  if (k <= -2 || k > 56) {
    const double y = (xr - e) + 1.0;
    return add_to_exponent(y, k) - 1.0;
  }
  double y;
  if (k < 20) {
    // For k = 4 the high word is 0x3ff00000 - 0x20000 = 0x3fee0000, which is 0.9375. The shifted
    // term is zero from k = 22 on, so large k needs the other form.
    t = from_bits(static_cast<std::uint64_t>(0x3ff00000u - (0x200000u >> k)) << 32);  // 1 - 2^-k
    y = (xr - e) + t;
  } else {
    t = from_bits(static_cast<std::uint64_t>(0x3ff - k) << 52);  // 2^-k
    y = (xr - (e + t)) + 1.0;
  }
  return add_to_exponent(y, k);
}

}  // namespace

QV_KERNEL_DISPATCH double float_expm1(double x) {
  constexpr double o_threshold = 0x1.62e42fefa39efp+9;
  constexpr double invln2 = 0x1.71547652b82fep+0;
  const std::uint32_t hx = abs_high_word(x);
  const bool negative = (bits(x) >> 63) != 0;

  // Finite positive x up to o_threshold falls through to the reduction; at the negative end exp(x)
  // is too small to move the result off -1.
  if (hx >= 0x4043687a) {  // abs(x) >= 56 ln 2
    if (std::isnan(x)) return x + x;
    if (x == kInf) return kInf;
    if (x == -kInf) return -1.0;
    if (x > o_threshold) return kInf;
    if (negative) return -1.0;
  }

  double xr;
  double c = 0.0;
  std::int64_t k = 0;
  if (hx > 0x3fd62e42) {  // abs(x) > 0.5 ln 2
    if (hx < 0x3ff0a2b2) {  // and < 1.5 ln 2
      double hi;
      double lo;
      if (!negative) {
        hi = x - kLn2Hi;
        lo = kLn2Lo;
        k = 1;
      } else {
        hi = x + kLn2Hi;
        lo = -kLn2Lo;
        k = -1;
      }
      xr = hi - lo;
      // xr is hi - lo after rounding; c recovers what that rounding dropped.
      c = (hi - xr) - lo;
    } else {
      // The cast truncates, so adding 0.5 with the sign of x picks the nearest k. For x = 3, 4.33
      // + 0.5 gives k = 4 and xr = 0.2274.
      k = static_cast<std::int64_t>(fma(x, invln2, negative ? -0.5 : 0.5));
      const double t = static_cast<double>(k);
      const double hi = fma(-t, kLn2Hi, x);
      xr = fma(-t, kLn2Lo, hi);
      c = fma(-t, kLn2Lo, hi - xr);
    }
  } else if (hx < 0x3c900000) {  // abs(x) < 2^-54
    return x;
  } else {
    xr = x;
  }
  return expm1_reduced(xr, c, k);
}

QV_KERNEL_DISPATCH double float_log1p(double x) {
  constexpr double Lp1 = 0x1.5555555555593p-1, Lp2 = 0x1.999999997fa04p-2, Lp3 = 0x1.2492494229359p-2,
                   Lp4 = 0x1.c71c51d8e78afp-3, Lp5 = 0x1.7466496cb03dep-3, Lp6 = 0x1.39a09d078c69fp-3,
                   Lp7 = 0x1.2f112df3e5244p-3;
  const std::int32_t hx = signed_high_word(x);
  const std::int32_t hm = hx & 0x7fffffff;

  std::int64_t k = 1;
  double f = 0.0;
  double c = 0.0;
  std::uint32_t hu = 1;  // non-zero: the series of step 7
  if (hx < 0x3fda827a) {  // x < 0.41422
    if (hm >= 0x3ff00000) return x == -1.0 ? -kInf : kNaN;  // x <= -1
    if (hm < 0x3e200000) {  // abs(x) < 2^-29
      if (hm < 0x3c900000) return x;
      return (x * x * -0.5) + x;
    }
    // Among negative values a lower signed high word means a smaller magnitude, so the second test
    // admits x down to -0.2929.
    if (hx > 0 || hx <= static_cast<std::int32_t>(0xbfd2bec3u)) {  // -0.2929 < x < 0.41422
      k = 0;
      f = x;
    }
  }
  if (hx >= 0x7ff00000) return x + x;
  if (k != 0) {
    double u;
    if (hx < 0x43400000) {  // x < 2^53: 1 + x is inexact, keep the correction
      u = 1.0 + x;
      hu = high_word(u);
      k = static_cast<std::int64_t>(hu >> 20) - 1023;
      // c is the part of x lost when 1 + x was rounded to u; divided by u it becomes a first-order
      // correction to log(u).
      c = k > 0 ? (x - u) + 1.0 : x - (u - 1.0);
      c = c / u;
    } else {
      u = x;
      hu = high_word(u);
      k = static_cast<std::int64_t>(hu >> 20) - 1023;
      c = 0.0;
    }
    hu = hu & 0xfffff;
    // For x = 2, u = 3 gives k = 1 and hu = 0x80000, so k becomes 2, u 0.75 and f -0.25: 2 ln 2 +
    // log(0.75) = 1.0986.
    if (hu < 0x6a09e) {  // mantissa below sqrt(2): u in [1, sqrt 2)
      u = with_high_word(u, hu | 0x3ff00000);
    } else {  // u in [sqrt(2)/2, 1)
      k = k + 1;
      u = with_high_word(u, hu | 0x3fe00000);
      hu = (0x100000 - hu) >> 2;
    }
    f = u - 1.0;
  }
  const double hfsq = 0.5 * f * f;
  const double dk = static_cast<double>(k);
  if (hu == 0) {  // f is small: a shorter series suffices
    if (f == 0.0) {
      if (k == 0) return 0.0;
      return dk * kLn2Hi + (c + dk * kLn2Lo);
    }
    const double r = hfsq * (-0.6666666666666666 * f + 1.0);
    if (k == 0) return f - r;
    return dk * kLn2Hi - ((r - (dk * kLn2Lo + c)) - f);
  }
  // log(1 + f) equals 2s plus s times a series in s^2; writing it with hfsq keeps f whole and
  // leaves the rounding to the smaller terms.
  const double s = f / (2.0 + f);
  const double z = s * s;
  const double z2 = z * z;
  const double z4 = z2 * z2;
  const double z6 = z2 * z4;
  const double r = ((z * Lp1 + z2 * (z * Lp3 + Lp2)) + z4 * (z * Lp5 + Lp4)) + z6 * (z * Lp7 + Lp6);
  if (k == 0) return f - (hfsq - s * (hfsq + r));
  // kLn2Hi ends in zero bits, so dk * kLn2Hi is exact. The small terms, c included, are summed
  // first and joined to it last.
  return dk * kLn2Hi - ((hfsq - (s * (hfsq + r) + (dk * kLn2Lo + c))) - f);
}

}  // namespace qv
