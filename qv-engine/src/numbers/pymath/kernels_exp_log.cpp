// float_exp, float_log, float_log2 and float_log10: table-driven reductions
// with polynomial corrections. Every operation is one rounded double
// operation in the written order; fma is a single rounding.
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

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Reduction point of the logarithms: z = x / 2^k lies in [OFF, 2 * OFF).
constexpr std::uint64_t kLogOff = 0x3fe6000000000000;
constexpr std::uint64_t kExponentMask = 0xfff0000000000000;

// The bit pattern of x when the logarithm is taken by the table, or the
// finished result for zero, negative, infinite, NaN and subnormal input.
struct LogInput {
  bool done;
  double result;
  std::uint64_t ix;
};

QV_KERNEL_INLINE LogInput log_special_or_normalise(double x) {
  const std::uint64_t ix = bits(x);
  const std::uint32_t top16 = static_cast<std::uint32_t>(ix >> 48);
  if (top16 >= 0x0010 && top16 < 0x7ff0) return {false, 0.0, ix};
  if ((ix << 1) == 0) return {true, -kInf, ix};
  if (ix == bits(kInf)) return {true, kInf, ix};
  if ((top16 & 0x8000) != 0 || (top16 & 0x7ff0) == 0x7ff0) return {true, kNaN, ix};
  // Positive subnormal: normalise and correct the exponent.
  return {false, 0.0, bits(x * 0x1p52) - (52ull << 52)};
}

// x = 2^k * z with z in [OFF, 2 * OFF); the table index is taken from the
// leading mantissa bits of z.
struct LogSplit {
  std::int64_t k;
  std::uint64_t tmp;
  double z;
};

QV_KERNEL_INLINE LogSplit log_split(std::uint64_t ix) {
  const std::uint64_t tmp = ix - kLogOff;
  const std::int64_t k = static_cast<std::int64_t>(tmp) >> 52;
  const double z = from_bits(ix - (tmp & kExponentMask));
  return {k, tmp, z};
}

// Near 1 the table's rounding error would dominate: log(1 + r) by a
// polynomial with r*r/2 taken exactly through a split of r.
QV_KERNEL_INLINE double log_near_one(double x) {
  constexpr double B0 = -0.5, B1 = 0x1.5555555555577p-2, B2 = -0x1.ffffffffffdcbp-3,
                   B3 = 0x1.999999995dd0cp-3, B4 = -0x1.55555556745a7p-3, B5 = 0x1.24924a344de30p-3,
                   B6 = -0x1.fffffa4423d65p-4, B7 = 0x1.c7184282ad6cap-4, B8 = -0x1.999eb43b068ffp-4,
                   B9 = 0x1.78182f7afd085p-4, B10 = -0x1.5521375d145cdp-4;
  const double r = x - 1.0;
  const double r2 = r * r;
  const double r3 = r * r2;
  const double p = fma(r3, fma(r3, fma(r3, B10, fma(r2, B9, fma(r, B8, B7))), fma(r2, B6, fma(r, B5, B4))),
                       fma(r2, B3, fma(r, B2, B1)));
  double w = r * 0x1p27;
  const double rhi = (r + w) - w;
  const double rlo = r - rhi;
  w = (rhi * rhi) * B0;
  const double hi = r + w;
  double lo = (r - hi) + w;
  lo = fma(B0 * rlo, rhi + r, lo);
  return fma(r3, p, lo) + hi;
}

QV_KERNEL_INLINE double log2_near_one(double x) {
  constexpr double InvLn2hi = 0x1.7154765200000p+0, InvLn2lo = 0x1.705fc2eefa200p-33;
  constexpr double B0 = -0x1.71547652b82fep-1, B1 = 0x1.ec709dc3a03f7p-2, B2 = -0x1.71547652b7c3fp-2,
                   B3 = 0x1.2776c50f05be4p-2, B4 = -0x1.ec709dd768fe5p-3, B5 = 0x1.a61761ec4e736p-3,
                   B6 = -0x1.7153fbc64a79bp-3, B7 = 0x1.484d154f01b4ap-3, B8 = -0x1.289e4a72c383cp-3,
                   B9 = 0x1.0b32f285aee66p-3;
  const double r = x - 1.0;
  const double hi = r * InvLn2hi;
  double lo = fma(r, InvLn2lo, fma(r, InvLn2hi, -hi));
  const double r2 = r * r;
  const double r4 = r2 * r2;
  const double q = fma(r, B1, B0);
  const double y = fma(r2, q, hi);
  lo = lo + fma(r2, q, hi - y);
  const double px = fma(r2, fma(r, B5, B4), fma(r, B3, B2));
  const double py = fma(r2, fma(r, B9, B8), fma(r, B7, B6));
  lo = fma(r4, fma(r4, py, px), lo);
  return lo + y;
}

}  // namespace

QV_KERNEL_DISPATCH double float_exp(double x) {
  using namespace exp_core;
  const std::uint32_t e = static_cast<std::uint32_t>(bits(x) >> 52) & 0x7ff;
  if (e < kTinyTop) return 1.0 + x;
  if (e >= kHugeTop) {
    if (x == -kInf) return 0.0;
    if (e == 0x7ff) return 1.0 + x;
    return (bits(x) >> 63) != 0 ? 0.0 : kInf;
  }
  const Reduction red = reduce(x);
  const Scaled s = evaluate(red.ki, red.r, 0);
  return e == kScaledTop ? finish_scaled(s, red.ki) : finish(s);
}

QV_KERNEL_DISPATCH double float_log(double x) {
  constexpr double Ln2hi = 0x1.62e42fefa3800p-1, Ln2lo = 0x1.ef35793c76730p-45;
  constexpr double A0 = -0x1.0000000000001p-1, A1 = 0x1.555555551305bp-2, A2 = -0x1.fffffffeb4590p-3,
                   A3 = 0x1.999b324f10111p-3, A4 = -0x1.55575e506c89fp-3;
  if (bits(x) - 0x3fee000000000000 < 0x3090000000000) {
    if (x == 1.0) return 0.0;
    return log_near_one(x);
  }
  const LogInput in = log_special_or_normalise(x);
  if (in.done) return in.result;
  const LogSplit sp = log_split(in.ix);
  const kernel_tables::LogEntry& entry = kernel_tables::kLogTable[(sp.tmp >> 45) % 128];

  const double r = fma(sp.z, entry.invc, -1.0);
  const double kd = static_cast<double>(sp.k);
  const double w = fma(kd, Ln2hi, entry.logc);
  const double hi = w + r;
  const double lo = fma(kd, Ln2lo, (w - hi) + r);

  const double r2 = r * r;
  const double p = fma(r2, fma(r, A4, A3), fma(r, A2, A1));
  return fma(r * r2, p, fma(r2, A0, lo)) + hi;
}

QV_KERNEL_DISPATCH double float_log2(double x) {
  constexpr double InvLn2hi = 0x1.7154765200000p+0, InvLn2lo = 0x1.705fc2eefa200p-33;
  constexpr double A0 = -0x1.71547652b8339p-1, A1 = 0x1.ec709dc3a04bep-2, A2 = -0x1.7154764702ffbp-2,
                   A3 = 0x1.2776c50034c48p-2, A4 = -0x1.ec7b328ea92bcp-3, A5 = 0x1.a6225e117f92ep-3;
  if (bits(x) - 0x3feea4af00000000 < 0x210aa00000000) {
    if (x == 1.0) return 0.0;
    return log2_near_one(x);
  }
  const LogInput in = log_special_or_normalise(x);
  if (in.done) return in.result;
  const LogSplit sp = log_split(in.ix);
  const kernel_tables::LogEntry& entry = kernel_tables::kLog2Table[(sp.tmp >> 46) % 64];
  const double kd = static_cast<double>(sp.k);

  const double r = fma(sp.z, entry.invc, -1.0);
  const double t1 = r * InvLn2hi;
  const double t2 = fma(r, InvLn2lo, fma(r, InvLn2hi, -t1));
  const double t3 = kd + entry.logc;
  const double hi = t3 + t1;
  const double lo = ((t3 - hi) + t1) + t2;

  const double r2 = r * r;
  const double r4 = r2 * r2;
  const double p = fma(r4, fma(r, A5, A4), fma(r2, fma(r, A3, A2), fma(r, A1, A0)));
  return fma(r2, p, lo) + hi;
}

QV_KERNEL_DISPATCH double float_log10(double x) {
  constexpr double ivln10 = 0x1.bcb7b1526e50ep-2;
  constexpr double log10_2hi = 0x1.34413509f6000p-2;
  constexpr double log10_2lo = 0x1.9fef311f12b36p-42;
  std::int64_t k = -1023;
  if (static_cast<std::int64_t>(bits(x)) < 0x0010000000000000) {
    if ((bits(x) << 1) == 0) return -kInf;
    if ((bits(x) >> 63) != 0) return kNaN;
    x = x * 0x1p54;  // subnormal: normalise
    k = -1077;
  }
  if (bits(x) > 0x7fefffffffffffff) return x + x;
  const std::int64_t e = static_cast<std::int64_t>(bits(x) >> 52) + k;
  const std::int64_t i = e < 0 ? 1 : 0;
  // 1 <= m < 2, or 0.5 <= m < 1 for a negative exponent, so that the
  // logarithm of m has the same sign as e and nothing cancels.
  const double m = from_bits((bits(x) & 0x000fffffffffffff) | (static_cast<std::uint64_t>(0x3ff - i) << 52));
  const double yk = static_cast<double>(e + i);
  return yk * log10_2hi + (float_log(m) * ivln10 + yk * log10_2lo);
}

}  // namespace qv
