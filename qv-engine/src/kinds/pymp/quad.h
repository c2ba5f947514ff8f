#pragma once
// Numerical integration of a Function value over consecutive intervals:
// tanh-sinh on finite intervals, adaptive Gauss-Kronrod (7/15 points) after a
// change of variable where an end is infinite. The arithmetic is double
// precision on complex pairs; the working precision mp_prec only sets the
// target accuracy and the number of tanh-sinh levels.
#include <cstdint>
#include <span>

#include "py/value.h"

namespace qv {

struct QuadPair {
  double re = 0.0;
  double im = 0.0;
};

inline QuadPair operator+(QuadPair x, QuadPair y) { return {x.re + y.re, x.im + y.im}; }
inline QuadPair operator-(QuadPair x, QuadPair y) { return {x.re - y.re, x.im - y.im}; }
inline QuadPair operator*(double s, QuadPair x) { return {s * x.re, s * x.im}; }
inline bool operator==(QuadPair x, QuadPair y) { return x.re == y.re && x.im == y.im; }
// The modulus, without overflow or underflow in between.
double quad_abs(QuadPair x);

struct QuadEstimate {
  QuadPair value;
  double error = 0.0;
};

// What the working precision fixes for one integration.
struct QuadSettings {
  std::uint64_t prec;  // mp_prec at the start of the call
  double eps;          // tanh-sinh convergence target, 2^(-prec-2)
  double tol;          // tanh-sinh node cut-off, 2^(-prec-10)
  int max_level;       // tanh-sinh levels: 6 at 53 bits, 7 at 86
};
QuadSettings quad_settings(std::uint64_t prec);

// mp_quad(f, points): args holds the integrand and an iterable of points.
PyResult<PyValue> mp_quad(std::span<const PyValue> args);

// The integral of f from the first point to the last, summed over the
// consecutive intervals; a Float when the imaginary part is exactly zero,
// otherwise a Complex.
PyResult<PyValue> mp_quad_points(const PyValue& f, const PyValue& points);

// One finite interval by tanh-sinh (b < a gives the integral its sign).
PyResult<QuadPair> quad_tanh_sinh(const PyValue& f, double a, double b, const QuadSettings& settings);

// One interval with an infinite or NaN end by the adaptive rule.
PyResult<QuadEstimate> quad_gauss_kronrod(const PyValue& f, double a, double b);

// One call of the integrand at x, its result read as a complex pair.
PyResult<QuadPair> quad_integrand(const PyValue& f, double x);

// A tanh-sinh node: strictly inside (a, b) as quad_integrand; on an end or
// beyond it, a failure or a non-finite value counts as 0.
PyResult<QuadPair> quad_integrand_guarded(const PyValue& f, double a, double b, double x);

}  // namespace qv
