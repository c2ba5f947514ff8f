// float_pow: x^y = exp(y * log(x)) with log(x) carried as a double-double
// and the product split into ehi + elo, so the result is close to correctly
// rounded even where y * log(x) is large.
#include <cstdint>
#include <limits>

#include "pymath/kernel_bits.h"
#include "pymath/kernel_exp_core.h"
#include "pymath/kernel_tables.h"
#include "pymath/kernels.h"

namespace qv {

namespace {

using kernel_bits::bits;
using kernel_bits::fma;
using kernel_bits::from_bits;
using kernel_bits::top12;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::uint64_t kOneBits = 0x3ff0000000000000;
constexpr std::uint64_t kSignMask = 0x8000000000000000;
// Added to the table index k before the shift by 45: sets the result's sign bit.
constexpr std::uint64_t kSignBias = 0x40000;

enum class IntKind { NotInteger, Odd, Even };

QV_KERNEL_INLINE IntKind classify_integer(std::uint64_t iy) {
  const int e = static_cast<int>((iy >> 52) & 0x7ff);
  if (e < 0x3ff) return IntKind::NotInteger;
  if (e > 0x3ff + 52) return IntKind::Even;
  const int unit_bit = 0x3ff + 52 - e;
  if ((iy & ((1ull << unit_bit) - 1)) != 0) return IntKind::NotInteger;
  if ((iy & (1ull << unit_bit)) != 0) return IntKind::Odd;
  return IntKind::Even;
}

// Zero, infinity or NaN: 2 * w - 1 wraps for zero.
QV_KERNEL_INLINE bool is_zero_inf_nan(std::uint64_t w) { return 2 * w - 1 >= 2 * bits(kInf) - 1; }

// log(x) for a positive normalised pattern ix, as hi + tail.
struct DoubleDouble {
  double hi;
  double lo;
};

QV_KERNEL_INLINE DoubleDouble log_as_double_double(std::uint64_t ix) {
  constexpr std::uint64_t OFF = 0x3fe6955500000000;
  constexpr double Ln2hi = 0x1.62e42fefa3800p-1, Ln2lo = 0x1.ef35793c76730p-45;
  constexpr double A0 = -0.5, A1 = -0x1.5555555555560p-1, A2 = 0x1.0000000000006p-1,
                   A3 = 0x1.999999959554ep-1, A4 = -0x1.555555529a47ap-1, A5 = -0x1.2495b9b4845e9p+0,
                   A6 = 0x1.0002b8b263fc3p+0;
  const std::uint64_t tmp = ix - OFF;
  const std::uint64_t i = (tmp >> 45) % 128;
  const std::int64_t k = static_cast<std::int64_t>(tmp) >> 52;
  const double z = from_bits(ix - (tmp & 0xfff0000000000000));
  const double kd = static_cast<double>(k);
  const kernel_tables::PowLogEntry& entry = kernel_tables::kPowLogTable[i];

  const double r = fma(z, entry.invc, -1.0);
  const double t1 = fma(kd, Ln2hi, entry.logc);
  const double t2 = t1 + r;
  const double lo1 = fma(kd, Ln2lo, entry.logctail);
  const double lo2 = (t1 - t2) + r;
  const double ar = A0 * r;
  const double ar2 = r * ar;
  const double ar3 = r * ar2;
  const double hi = t2 + ar2;
  const double lo3 = fma(ar, r, -ar2);
  const double lo4 = (t2 - hi) + ar2;
  const double p = fma(ar2, fma(ar2, fma(r, A6, A5), fma(r, A4, A3)), fma(r, A2, A1));
  const double lo = fma(ar3, p, ((lo1 + lo2) + lo3) + lo4);
  const double l = hi + lo;
  const double tail = (hi - l) + lo;
  return {l, tail};
}

// exp(ehi + elo), negated when sign_bias is set.
QV_KERNEL_INLINE double exp_of_double_double(double ehi, double elo, std::uint64_t sign_bias) {
  using namespace exp_core;
  const std::uint32_t abstop = top12(ehi) & 0x7ff;
  if (abstop < kTinyTop) {
    const double one = 1.0 + ehi;
    return sign_bias != 0 ? -one : one;
  }
  if (abstop >= kHugeTop) {
    const bool negative_result = sign_bias != 0;
    if ((bits(ehi) >> 63) != 0) return negative_result ? -0.0 : 0.0;
    return negative_result ? -kInf : kInf;
  }
  Reduction red = reduce(ehi);
  red.r = elo + red.r;
  const Scaled s = evaluate(red.ki, red.r, sign_bias);
  return abstop == kScaledTop ? finish_scaled(s, red.ki) : finish(s);
}

// Arguments outside the common path (x zero, subnormal, negative, infinite
// or NaN; abs(y) tiny or huge; y infinite or NaN). Either finishes the result
// or prepares ix and the sign bias for the common path.
struct PowPrepared {
  bool done;
  double result;
  std::uint64_t ix;
  std::uint64_t sign_bias;
};

QV_KERNEL_INLINE PowPrepared pow_special(double x, double y) {
  std::uint64_t ix = bits(x);
  const std::uint64_t iy = bits(y);
  std::uint32_t topx = top12(x);
  const std::uint32_t topy = top12(y);
  std::uint64_t sign_bias = 0;
  auto done = [](double v) { return PowPrepared{true, v, 0, 0}; };

  if (is_zero_inf_nan(iy)) {
    if (x == 1.0) return done(1.0);
    if ((iy << 1) == 0) return done(1.0);
    if ((ix << 1) > (bits(kInf) << 1) || (iy << 1) > (bits(kInf) << 1)) return done(x + y);
    if ((ix << 1) == (kOneBits << 1)) return done(1.0);
    const bool x_below_one = (ix << 1) < (kOneBits << 1);
    const bool y_negative = (iy >> 63) != 0;
    if (x_below_one != y_negative) return done(0.0);
    return done(y * y);
  }
  if (is_zero_inf_nan(ix)) {
    double x2 = x * x;
    if ((ix >> 63) != 0 && classify_integer(iy) == IntKind::Odd) x2 = -x2;
    return done((iy >> 63) != 0 ? 1 / x2 : x2);
  }
  if ((ix >> 63) != 0) {
    const IntKind kind = classify_integer(iy);
    if (kind == IntKind::NotInteger) return done(kNaN);
    if (kind == IntKind::Odd) sign_bias = kSignBias;
    ix &= ~kSignMask;
    topx &= 0x7ff;
  }
  if ((topy & 0x7ff) - 0x3be >= 0x80) {
    if (ix == kOneBits) return done(1.0);
    if ((topy & 0x7ff) < 0x3be) return done(ix > kOneBits ? 1.0 + y : 1.0 - y);
    const bool y_positive = topy < 0x800;
    return done((ix > kOneBits) == y_positive ? kInf : 0.0);
  }
  if (topx == 0) {
    ix = (bits(x * 0x1p52) & ~kSignMask) - (52ull << 52);
  }
  return {false, 0.0, ix, sign_bias};
}

}  // namespace

QV_KERNEL_DISPATCH double float_pow(double x, double y) {
  std::uint64_t ix = bits(x);
  std::uint64_t sign_bias = 0;
  const std::uint32_t topx = top12(x);
  const std::uint32_t topy = top12(y);
  if (topx - 1 >= 0x7fe || (topy & 0x7ff) - 0x3be >= 0x80) {
    const PowPrepared prep = pow_special(x, y);
    if (prep.done) return prep.result;
    ix = prep.ix;
    sign_bias = prep.sign_bias;
  }
  const DoubleDouble lx = log_as_double_double(ix);
  const double ehi = y * lx.hi;
  const double elo = fma(y, lx.lo, fma(y, lx.hi, -ehi));
  return exp_of_double_double(ehi, elo, sign_bias);
}

}  // namespace qv
