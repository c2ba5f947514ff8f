#include "pymath/hypot.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

namespace qv {
namespace {

// x*x as an exact head and tail (Dekker's split).
void exact_square(double x, double& head, double& tail) {
  constexpr double kSplit = 134217729.0;  // 2^27 + 1
  double xc = x * kSplit;
  double xh = x - xc + xc;
  double xl = x - xh;
  head = x * x;
  tail = xh * xh - head + 2 * xh * xl + xl * xl;
}

}  // namespace

double float_hypot(double x, double y) {
  std::uint64_t ux = std::bit_cast<std::uint64_t>(x) & (~0ULL >> 1);
  std::uint64_t uy = std::bit_cast<std::uint64_t>(y) & (~0ULL >> 1);
  if (ux < uy) std::swap(ux, uy);
  int ex = static_cast<int>(ux >> 52);
  int ey = static_cast<int>(uy >> 52);
  x = std::bit_cast<double>(ux);
  y = std::bit_cast<double>(uy);
  if (ey == 0x7ff) return y;  // an infinite or NaN smaller part
  if (ex == 0x7ff || uy == 0) return x;
  if (ex - ey > 64) return x + y;

  // Keep the squares clear of overflow and their tails clear of underflow.
  double scale = 1.0;
  if (ex > 0x3ff + 510) {
    scale = 0x1p700;
    x *= 0x1p-700;
    y *= 0x1p-700;
  } else if (ey < 0x3ff - 450) {
    scale = 0x1p-700;
    x *= 0x1p700;
    y *= 0x1p700;
  }
  double hx, lx, hy, ly;
  exact_square(x, hx, lx);
  exact_square(y, hy, ly);
  return scale * std::sqrt(ly + lx + hy + hx);
}

}  // namespace qv
