// Complex kernels on pairs of doubles, built on the engine's float kernels so
// that results do not depend on the platform's libm where it matters.
#include "expr/complex.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "pymath/kernels.h"

namespace qv {
namespace {

constexpr double kHalfPi = 1.5707963267948966;

bool is_integer(double x) { return std::trunc(x) == x; }

// log(i z + sqrt(1 - z^2)), shared by asin and acos off the real segment.
Complex asin_log(Complex z) {
  Complex w = z.im == 0.0 ? Complex{1.0 - z.re * z.re, 0.0}
                          : Complex{1.0 - (z.re * z.re - z.im * z.im), -2.0 * z.re * z.im};
  Complex s = complex_pow(w, {0.5, 0.0});
  return complex_log({s.re - z.im, s.im + z.re});
}

}  // namespace


Complex complex_log(Complex z) {
  if (z.re > 0.0 && z.im == 0.0) return {float_log(z.re), 0.0};
  return {float_log(float_hypot(z.re, z.im)), std::atan2(z.im, z.re)};
}

Complex complex_exp(Complex z) {
  double m = float_exp(z.re);
  if (z.im == 0.0) return {m, 0.0};
  return {m * std::cos(z.im), m * std::sin(z.im)};
}

Complex complex_sin(Complex z) {
  if (z.im == 0.0) return {std::sin(z.re), 0.0};
  return {std::sin(z.re) * float_cosh(z.im), std::cos(z.re) * float_sinh(z.im)};
}

Complex complex_cos(Complex z) {
  if (z.im == 0.0) return {std::cos(z.re), 0.0};
  return {std::cos(z.re) * float_cosh(z.im), -(std::sin(z.re) * float_sinh(z.im))};
}

Complex complex_asin(Complex z) {
  if (z.im == 0.0 && std::fabs(z.re) <= 1.0) return {std::asin(z.re), 0.0};
  Complex l = asin_log(z);
  return {l.im, -l.re};
}

Complex complex_acos(Complex z) {
  if (z.im == 0.0 && std::fabs(z.re) <= 1.0) return {std::acos(z.re), 0.0};
  Complex l = asin_log(z);
  return {kHalfPi - l.im, l.re};
}

Complex complex_pow(Complex a, Complex b) {
  if (a.im == 0.0 && b.im == 0.0) {
    if (a.re > 0.0 || is_integer(b.re)) return {float_pow(a.re, b.re), 0.0};
    if (a.re == 0.0) return b.re > 0.0 ? Complex{0.0, 0.0} : Complex{INFINITY, 0.0};
    // A negative or NaN base with a fractional exponent: through the logarithm.
  } else if (a.im == 0.0 && a.re == 0.0) {
    return b.re > 0.0 ? Complex{0.0, 0.0} : Complex{NAN, 0.0};
  }
  Complex l = complex_log(a);
  if (b.im == 0.0 && l.im == 0.0) return {float_exp(b.re * l.re), 0.0};
  double u = b.re * l.re - b.im * l.im;
  double v = b.im * l.re + b.re * l.im;
  double m = float_exp(u);
  if (v == 0.0) return {m, 0.0};
  return {m * std::cos(v), m * std::sin(v)};
}

}  // namespace qv
