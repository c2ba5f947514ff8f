// Tanh-sinh quadrature on one finite interval, level by level: each level
// evaluates only the nodes new to it and reuses the previous level's result.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "pymp/quad.h"
#include "pymath/kernels.h"

namespace qv {

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kSmallestNormal = 2.2250738585072014e-308;
constexpr double kAgreementLastTwo = 1e-14;
constexpr double kAgreementLastThree = 1e-13;

// A sum with Neumaier's compensation.
struct CompensatedSum {
  double sum = 0.0;
  double compensation = 0.0;
  void add(double x) {
    const double t = sum + x;
    if (std::fabs(sum) >= std::fabs(x)) {
      compensation += (sum - t) + x;
    } else {
      compensation += (x - t) + sum;
    }
    sum = t;
  }
  double value() const { return sum + compensation; }
};

struct CompensatedPair {
  CompensatedSum re, im;
  void add(QuadPair x) {
    re.add(x.re);
    im.add(x.im);
  }
  QuadPair value() const { return {re.value(), im.value()}; }
};

// base^n by binary powering; a negative n takes the reciprocal at the end.
double integer_power(double base, long long n) {
  unsigned long long bits = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  double result = 1.0;
  while (bits != 0) {
    if (bits & 1ULL) result *= base;
    base *= base;
    bits >>= 1;
  }
  return n < 0 ? 1.0 / result : result;
}

// The larger operand, ignoring a NaN.
double max_ignoring_nan(double x, double y) {
  if (std::isnan(x)) return y;
  if (std::isnan(y)) return x;
  return x > y ? x : y;
}

int truncate_to_int32(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return INT_MAX;
  if (x <= -2147483648.0) return INT_MIN;
  return static_cast<int>(std::trunc(x));
}

// The error estimate after level k (k >= 2) from the level results so far.
double level_error(const std::vector<QuadPair>& results, double absolute_sum, const QuadSettings& settings) {
  const std::size_t k = results.size();
  const QuadPair last = results[k - 1];
  const QuadPair previous = results[k - 2];
  if (k == 2) return quad_abs(last - previous);
  const QuadPair third = results[k - 3];
  if (last == previous && last == third) return 0.0;
  const double diff1 = quad_abs(last - previous);
  const double diff2 = quad_abs(last - third);
  const double d1 = float_log10(diff1);
  const double d2 = float_log10(diff2);
  const double d4 = std::min(0.0, max_ignoring_nan(max_ignoring_nan(d1 * d1 / d2, 2.0 * d1),
                                                   -static_cast<double>(settings.prec)));
  double err = integer_power(10.0, truncate_to_int32(d4));
  // Double precision cannot show agreement beyond its own digits: results
  // that agree to them count as converged.
  const double scale = std::max({quad_abs(last), absolute_sum, kSmallestNormal});
  if (diff1 <= kAgreementLastTwo * scale && diff2 <= kAgreementLastThree * scale) err = std::min(err, settings.eps);
  return err;
}

}  // namespace

PyResult<QuadPair> quad_tanh_sinh(const PyValue& f, double a, double b, const QuadSettings& settings) {
  double mid = (a + b) * 0.5;
  double half = (b - a) * 0.5;  // negative when b < a
  // Ends far apart or both near the largest double: halve before adding.
  if (std::isinf(mid)) mid = a * 0.5 + b * 0.5;
  if (std::isinf(half)) half = b * 0.5 - a * 0.5;
  std::vector<QuadPair> results;
  double previous_absolute = 0.0;
  for (int k = 1; k <= settings.max_level; ++k) {
    const double t0 = std::ldexp(1.0, -k);
    const double h = k == 1 ? t0 : 2.0 * t0;
    CompensatedPair sum;
    double absolute = 0.0;
    if (k == 1) {
      auto centre = quad_integrand(f, mid);
      if (!centre) return std::move(centre).error();
      sum.add(QuadPair{centre->re * half * kHalfPi, centre->im * half * kHalfPi});
      absolute = quad_abs(*centre) * std::fabs(half * kHalfPi);
    }
    const long long nodes = 20LL << k;
    for (long long j = 0; j <= nodes; ++j) {
      const double t = t0 + static_cast<double>(j) * h;
      const double u = kHalfPi * float_sinh(t);
      const double d = 2.0 / (float_exp(2.0 * u) + 1.0);  // 1 - tanh(u)
      if (d <= settings.tol) break;
      const double cu = float_cosh(u);
      double w = half * kHalfPi * float_cosh(t) / (cu * cu);
      // Over an interval near the width of the double range the product
      // overflows before the division brings it back; an infinite weight
      // times a zero (the imaginary part of a real integrand) would make the
      // integral NaN. A weight that is itself beyond the range is Overflow.
      if (std::isinf(w)) w = half * (kHalfPi * float_cosh(t) / (cu * cu));
      if (std::isinf(w)) return PyError::overflow();
      const double s = half * d;
      auto upper = quad_integrand_guarded(f, a, b, b - s);
      if (!upper) return std::move(upper).error();
      auto lower = quad_integrand_guarded(f, a, b, a + s);
      if (!lower) return std::move(lower).error();
      sum.add(w * (*upper + *lower));
      absolute += std::fabs(w) * (quad_abs(*upper) + quad_abs(*lower));
    }
    QuadPair level = sum.value();
    if (k > 1) {
      level = level + (1.0 / (2.0 * t0)) * results.back();
      absolute += previous_absolute / (2.0 * t0);
    }
    results.push_back(t0 * level);
    previous_absolute = t0 * absolute;
    if (k >= 2 && level_error(results, previous_absolute, settings) <= settings.eps) break;
  }
  return results.back();
}

}  // namespace qv
