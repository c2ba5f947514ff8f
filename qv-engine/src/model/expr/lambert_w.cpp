// The real LambertW function on its two real branches: a start value from the
// branch-point series or the asymptotic expansion, then Halley's iteration.
#include <cmath>

#include "expr/eval.h"
#include "pymath/kernels.h"

namespace qv {
namespace {

// e as a double-double, so that 1 + e x is exact enough near the branch point.
constexpr double kEHigh = 2.718281828459045;
constexpr double kELow = 1.4456468917292502e-16;
constexpr double kBranchPointSlack = -1.7763568394002505e-15;  // -2^-49
constexpr double kHalleyTolerance = 8.881784197001252e-16;     // 2^-50

// W around the branch point -1/e as a series in p = +-sqrt(2 (1 + e x)).
double branch_point_series(double p) {
  return -1.0 + p - p * p / 3.0 + 0.1527777777777778 * p * p * p - 0.07962962962962963 * p * p * p * p;
}

// L1 - L2 + L2 / L1: the asymptotic start for large |x| (or x near 0 on the
// lower branch, where L1 = log(-x)).
double asymptotic_start(double l1, double l2) { return l1 - l2 + l2 / l1; }

double start_value(double x, double p, bool lower_branch) {
  if (std::fabs(p) < 0.5) return branch_point_series(p);
  if (lower_branch) {
    double l1 = float_log(-x);
    return asymptotic_start(l1, float_log(-l1));
  }
  if (x < 3.0) return float_log(1.0 + x);
  double l1 = float_log(x);
  return asymptotic_start(l1, float_log(l1));
}

}  // namespace

TextResult<double> lambert_w_real(double x, bool lower_branch) {
  if (std::isnan(x)) return text_failure("LambertW of NaN");
  double q = (kEHigh * x + 1.0) + kELow * x;
  if (q < 0.0) {
    if (q >= kBranchPointSlack) return -1.0;
    return text_failure("LambertW below -1/e has no real value");
  }
  if (lower_branch && x >= 0.0) {
    return text_failure("the lower branch of LambertW is real only for -1/e <= x < 0");
  }
  if (x == 0.0) return 0.0;
  if (x == INFINITY) return INFINITY;

  double p = std::sqrt(2.0 * q);
  if (lower_branch) p = -p;
  if (std::fabs(p) < 0.001) return branch_point_series(p);

  double w = start_value(x, p, lower_branch);
  for (int step = 0; step < 64; ++step) {
    double t = float_exp(w);
    double f = w * t - x;
    double d = t * (w + 1.0) - (w + 2.0) * f / (2.0 * (w + 1.0));
    if (d == 0.0 || !std::isfinite(d)) break;
    double delta = f / d;
    w = w - delta;
    if ((std::fabs(w) + 1.0) * kHalleyTolerance >= std::fabs(delta)) return w;
  }
  if (std::isfinite(w) && std::fabs(float_exp(w) * w - x) <= std::fmax(std::fabs(x), 1e-300) * 1e-13) return w;
  return text_failure("LambertW did not converge");
}

}  // namespace qv
