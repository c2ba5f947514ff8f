/*
 * Integrates a function value over a list of points by adding up the integrals between neighbours.
 * The points become doubles first, then each interval goes to the tanh-sinh or the Gauss-Kronrod
 * rule, and the summed pair becomes a Float or Complex at the end. Both rules call back into
 * quad_integrand, directly or through the guarded form, so reading the integrand's result is
 * settled in one place. The first error that reaches the loop ends the whole integration.
 */
#include "pymp/quad.h"

#include <cmath>
#include <limits>

#include "pymath/kernels.h"
#include "pympf/precision.h"
#include "py/containers.h"
#include "py/convert.h"
#include "py/work_limit.h"

namespace qv {

namespace {

// 2^exponent for any exponent, 0 far below the subnormal range.
double power_of_two(double exponent) {
  // Also keeps the cast to int below in range for a huge precision; ldexp would give 0 here
  // anyway.
  if (exponent < -2000.0) return 0.0;
  return std::ldexp(1.0, static_cast<int>(exponent));
}

bool is_finite_point(double x) { return std::isfinite(x); }

PyValue pair_to_value(QuadPair total) {
  if (total.im == 0.0) return PyValue::floating(total.re);  // a NaN part counts as non-zero
  return PyValue::complex(total.re, total.im);
}

}  // namespace

double quad_abs(QuadPair x) { return std::hypot(x.re, x.im); }

QuadSettings quad_settings(std::uint64_t prec) {
  const double bits = static_cast<double>(prec);
  // One more level per doubling of the precision above 30 bits, and none taken away below it. At
  // 120 bits log2(4) = 2 gives 4 + 2 + 2 = 8 levels.
  const double extra_levels = std::fmax(0.0, float_log2(bits / 30.0));
  return QuadSettings{
      prec,
      power_of_two(-bits - 2.0),
      power_of_two(-bits - 10.0),
      static_cast<int>(std::trunc(4.0 + extra_levels)) + 2,
  };
}

PyResult<QuadPair> quad_integrand(const PyValue& f, double x) {
  const PyValue argument = PyValue::floating(x);
  auto result = value_call(f, std::span<const PyValue>(&argument, 1));
  if (!result) return std::move(result).error();
  const PyValue& v = *result;
  if (v.is(Kind::Complex)) return QuadPair{v.real(), v.imag()};
  auto real = value_to_float(v);
  if (!real) return std::move(real).error();
  return QuadPair{*real, 0.0};
}

// The ends may come in either order. On [1, 2] a node at 1 + 1e-17 rounds to 1.0, where 1 / sqrt(x
// - 1) fails; counting it as 0 lets the other nodes carry the integral.
PyResult<QuadPair> quad_integrand_guarded(const PyValue& f, double a, double b, double x) {
  const double lo = std::fmin(a, b);
  const double hi = std::fmax(a, b);
  if (lo < x && x < hi) return quad_integrand(f, x);
  // The node fell onto an end in doubles, where the integrand may be singular.
  auto value = quad_integrand(f, x);
  if (!value) {
    // Running out of work steps ends the integration wherever it happens.
    if (value.error() == work_limit_error()) return std::move(value).error();
    return QuadPair{};
  }
  if (!std::isfinite(value->re) || !std::isfinite(value->im)) return QuadPair{};
  return value;
}

PyResult<PyValue> mp_quad_points(const PyValue& f, const PyValue& points) {
  auto items = value_iter_collect(points);
  if (!items) return std::move(items).error();
  std::vector<double> ends;
  ends.reserve(items->size());
  for (const PyValue& item : *items) {
    auto x = value_to_float(item);
    if (!x) return std::move(x).error();
    ends.push_back(*x);
  }
  if (ends.size() < 2) return PyError::type("quad needs at least two points");
  // Read once, before f is first called, so that each finite interval works to the same targets.
  const QuadSettings settings = quad_settings(mp_prec());
  QuadPair total;
  for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
    const double a = ends[i];
    const double b = ends[i + 1];
    if (a == b) continue;  // an empty interval never calls f
    // Points 0, 1, inf use tanh-sinh on the first interval and Gauss-Kronrod on the second.
    if (!is_finite_point(a) || !is_finite_point(b)) {
      auto part = quad_gauss_kronrod(f, a, b);
      if (!part) return std::move(part).error();
      // The rule's error estimate is dropped; callers get only the value.
      total = total + part->value;
    } else {
      auto part = quad_tanh_sinh(f, a, b, settings);
      if (!part) return std::move(part).error();
      total = total + *part;
    }
  }
  return pair_to_value(total);
}

// Indexes without a check: the caller must pass at least two arguments.
PyResult<PyValue> mp_quad(std::span<const PyValue> args) { return mp_quad_points(args[0], args[1]); }

}  // namespace qv
