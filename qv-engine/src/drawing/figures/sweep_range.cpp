/*
 * Turns one input's value and traits into a list of positions to try. sweep_values takes the
 * bounds from sweep_range, spaces positions between them unless the input brings its own, and adds
 * the user's value if none is close enough. coarse_to_fine_order works on indices alone, so it
 * fits a list of any origin.
 */
#include "figures/sweep_range.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>

#include "figures/values.h"

namespace qv::fig {

std::pair<double, double> sweep_range(const FigureInput& input) {
  const double v = input.value;
  double lo = 0.0;
  double hi = 0.0;
  // The order of the cases matters: a step outranks the other traits, and a logarithmic input with
  // v <= 0 falls through to a later case.
  if (input.step) {
    lo = v - 8.0 * *input.step;
    hi = v + 8.0 * *input.step;
  } else if (input.logarithmic && v > 0.0) {
    lo = v / 10.0;
    hi = v * 10.0;
  } else if (input.symmetric) {
    const double d = v == 0.0 ? 3.0 : 2.0 * std::fabs(v);
    lo = v - d;
    hi = v + d;
  } else if (input.integer && v >= 10.0) {
    lo = v - 20.0;
    hi = v + 20.0;
  } else if (input.integer) {
    // Small whole numbers get at least 4 on each side, and a non-negative value does not run below
    // zero: v = 3 gives 0 to 7, v = -2 gives -6 to 2.
    const double d = std::max(std::ceil(0.75 * std::fabs(v)), 4.0);
    lo = v < 0.0 ? v - d : std::max(v - d, 0.0);
    hi = v + d;
  } else if (v == 0.0) {
    lo = -1.0;
    hi = 1.0;
  } else {
    // min and max keep the order for negative values: v = -4 gives -7 to -1.
    lo = std::min(0.25 * v, 1.75 * v);
    hi = std::max(0.25 * v, 1.75 * v);
  }
  if (input.lower) lo = std::max(lo, *input.lower);
  if (input.upper) hi = std::min(hi, *input.upper);
  // Limits that meet or cross would leave an empty range, and later code relies on lo < hi.
  if (!(lo < hi)) hi = lo + (input.integer ? 4.0 : 1.0);
  return {lo, hi};
}

// The floor keeps the tolerance above zero when v is 0.
double user_value_tolerance(double v) { return std::max(std::fabs(v), 1e-300) * 1e-12; }

namespace {

std::vector<double> raw_positions(const FigureInput& input, std::size_t n, double lo, double hi) {
  std::vector<double> xs;
  const double v = input.value;
  if (input.samples) {
    for (double s : *input.samples) {
      if (xs.size() == 64) break;
      if (std::isfinite(s)) xs.push_back(s);
    }
    return xs;
  }
  if (input.step) {
    // At most 8 steps on each side: n = 5 gives 5 positions, n = 25 gives 17 before the bounds are
    // applied.
    const long long h = std::max<long long>(std::min<long long>(static_cast<long long>(n / 2), 8), 1);
    for (long long k = -h; k <= h; ++k) {
      const double x = v + static_cast<double>(k) * *input.step;
      if (lo <= x && x <= hi) xs.push_back(x);
    }
    return xs;
  }
  if (input.integer) {
    const std::uint64_t whole = count_from_float(std::floor(hi - lo));
    // Adding 1 to the largest count would wrap to 0.
    const std::uint64_t span = whole == UINT64_MAX ? whole : whole + 1;
    // The stride is rounded up so that no more than n positions result: 0 to 40 with n = 25 has
    // span 41 and stride 2, giving 21.
    const std::uint64_t m = std::max<std::uint64_t>(span / n + (span % n != 0 ? 1 : 0), 1);
    for (std::uint64_t j = 0; j < span; j += m) xs.push_back(lo + static_cast<double>(j));
    return xs;
  }
  const double last = static_cast<double>(n - 1);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i);
    // Equal ratios on a logarithmic range: 1 to 100 with n = 3 gives 1, 10, 100.
    xs.push_back(input.logarithmic && lo > 0.0 ? lo * std::pow(hi / lo, t / last) : lo + t * (hi - lo) / last);
  }
  return xs;
}

}  // namespace

std::vector<double> sweep_values(const FigureInput& input, std::size_t n) {
  if (n < 2) n = 2;
  const auto [lo, hi] = sweep_range(input);
  std::vector<double> xs = raw_positions(input, n, lo, hi);
  const double v = input.value;
  const double tol = user_value_tolerance(v);
  const bool has_user = std::any_of(xs.begin(), xs.end(), [&](double x) { return std::fabs(x - v) <= tol; });
  // The list may thus grow by one. It is sorted only on this path, so given samples otherwise keep
  // their order.
  if (!has_user) {
    xs.push_back(v);
    std::stable_sort(xs.begin(), xs.end());
  }
  return xs;
}

std::vector<std::size_t> coarse_to_fine_order(std::size_t n) {
  std::vector<std::size_t> order;
  if (n == 0) return order;
  order.push_back(0);
  if (n == 1) return order;
  order.push_back(n - 1);
  std::deque<std::pair<std::size_t, std::size_t>> queue{{0, n - 1}};
  while (!queue.empty()) {
    const auto [a, b] = queue.front();
    queue.pop_front();
    const std::size_t m = (a + b) / 2;
    // Neighbouring indices have nothing between them, which is what ends the splitting.
    if (m == a || m == b) continue;
    order.push_back(m);
    queue.emplace_back(a, m);
    queue.emplace_back(m, b);
  }
  return order;
}

}  // namespace qv::fig
