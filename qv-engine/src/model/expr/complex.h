#pragma once
// Complex kernels of the formula evaluators, on pairs of doubles. None of them
// fails: out-of-range results are infinities or NaNs.

#include "pymath/hypot.h"

namespace qv {

struct Complex {
  double re = 0.0;
  double im = 0.0;
  bool operator==(const Complex&) const = default;
};

inline double modulus(Complex z) { return float_hypot(z.re, z.im); }

// The running product of a formula: real factors stay exactly real.
inline Complex complex_mul(Complex a, Complex b) {
  if (a.im == 0.0 && b.im == 0.0) return {a.re * b.re, 0.0};
  return {a.re * b.re - a.im * b.im, b.re * a.im + a.re * b.im};
}

Complex complex_pow(Complex base, Complex exponent);
Complex complex_log(Complex z);
Complex complex_exp(Complex z);
Complex complex_sin(Complex z);
Complex complex_cos(Complex z);
Complex complex_asin(Complex z);
Complex complex_acos(Complex z);

}  // namespace qv
