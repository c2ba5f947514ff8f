/*
 * Reads paired observations and fits a straight line to them by least squares. read_speed_density
 * validates the two lists, and fit_line takes any two lists and picks one of two implementations:
 * plain doubles when both hold only Floats, runtime values otherwise. The two must stay in step,
 * with the same operations in the same order, the same step counting and the same refusals, so a
 * change to one needs the matching change in the other. The work limit is tested before an
 * operation is carried out on doubles, which is why those tests sit between almost all the lines.
 */
#include "procedures/traffic/speed_density.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "procedures/checks.h"
#include "procedures/deviations.h"
#include "procedures/readers.h"
#include "procedures/runtime_ops.h"
#include "py/builtins.h"
#include "py/containers.h"
#include "py/power.h"

namespace transport {

namespace {

// The List of (xi - mx) * (yi - my) over the pairs of zip(x, y).
ValueResult cross_deviations(const PyValue& x, const PyValue& mx, const PyValue& y, const PyValue& my) {
  // The pairs as zip reads them, without making the pair Tuples.
  PROC_TRY(qv::ValueVec xs, qv::value_iter_collect(x));
  PROC_TRY(qv::ValueVec ys, qv::value_iter_collect(y));
  // Like zip, this stops at the end of the shorter list, so lists of different lengths raise no
  // error here.
  const std::size_t pairs = std::min(xs.size(), ys.size());
  qv::ValueVec products;
  products.reserve(pairs);
  for (std::size_t i = 0; i < pairs; ++i) {
    PROC_TRY(PyValue dx, py_sub(xs[i], mx));
    PROC_TRY(PyValue dy, py_sub(ys[i], my));
    PROC_TRY(PyValue product, py_mul(dx, dy));
    products.push_back(std::move(product));
  }
  return qv::new_list_value(std::move(products));
}

// sum(values) / n, the compensated sum of the runtime.
ValueResult mean_of(const PyValue& values, const PyValue& n) {
  PROC_TRY(PyValue total, qv::builtin_sum(values));
  return py_div(total, n);
}

}  // namespace

ValueResult read_speed_density(PyValue speeds, PyValue densities) {
  // Speeds are read first, so when both lists are bad the refusal is about the speeds.
  PROC_TRY(PyValue v, read_number_list("speeds", std::move(speeds), PyValue::none(), Positive{true}, NonNegative{}));
  PROC_TRY(PyValue k,
           read_number_list("densities", std::move(densities), PyValue::none(), Positive{true}, NonNegative{}));
  PROC_TRY(PyValue v_count, qv::value_len(v));
  PROC_TRY(PyValue k_count, qv::value_len(k));
  PROC_CHECK(require(value_eq(v_count, k_count), "give one density for every speed"));
  // Equal lengths are already established, so counting the speeds covers the densities too.
  PROC_TRY(bool enough, value_le(PyValue::integer(3), v_count));
  PROC_CHECK(require(enough, "give at least three observations"));
  return qv::new_tuple_value({std::move(v), std::move(k)});
}

namespace {

// Both implementations refuse with these constants, which keeps their messages identical.
constexpr const char* kNoDensitySpread = "the densities must not all be equal";
constexpr const char* kNoSpeedSpread = "the speeds must not all be equal";

// sum((v - mean)^2) as squared_deviations and sum() compute it: one counted
// subtraction per item, each square Python's float power (which may overflow).
PyResult<double> sum_of_squared_deviations(const std::vector<double>& values, double mean,
                                           std::vector<double>& squares) {
  // The caller lends one buffer for several sums, so anything left from the previous one must go
  // first.
  squares.clear();
  for (const double v : values) {
    if (qv::operation_step_refused()) return qv::work_limit_error();
    PROC_TRY(const double square, qv::float_square(v - mean));
    squares.push_back(square);
  }
  return qv::sum_of_doubles(squares);
}

// fit_line for two equally long, non-empty lists of Floats held as doubles.
ValueResult fit_line_on_doubles(const std::vector<double>& x, const std::vector<double>& y) {
  // The length of x divides both sums, which is right only because fit_line has checked that the
  // lists are equally long. It has also ruled out empty lists, so n is not zero.
  const auto n = static_cast<double>(x.size());
  if (qv::operation_step_refused()) return qv::work_limit_error();
  const double mx = qv::sum_of_doubles(x) / n;
  if (qv::operation_step_refused()) return qv::work_limit_error();
  const double my = qv::sum_of_doubles(y) / n;
  std::vector<double> terms;
  terms.reserve(x.size());
  PROC_TRY(const double sxx, sum_of_squared_deviations(x, mx, terms));
  PROC_TRY(const double syy, sum_of_squared_deviations(y, my, terms));
  terms.clear();
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (qv::operation_step_refused()) return qv::work_limit_error();
    // Three counted operations per pair, two subtractions and a product, as in cross_deviations.
    const double dx = x[i] - mx;
    if (qv::operation_step_refused()) return qv::work_limit_error();
    const double dy = y[i] - my;
    if (qv::operation_step_refused()) return qv::work_limit_error();
    terms.push_back(dx * dy);
  }
  const double sxy = qv::sum_of_doubles(terms);
  if (qv::operation_step_refused()) return qv::work_limit_error();
  // The spread checks wait until all three sums are done, as in the runtime form. Testing earlier
  // would change which error appears when a sum fails or the work limit is hit.
  PROC_CHECK(require(0.0 < sxx, kNoDensitySpread));
  if (qv::operation_step_refused()) return qv::work_limit_error();
  PROC_CHECK(require(0.0 < syy, kNoSpeedSpread));
  if (qv::operation_step_refused()) return qv::work_limit_error();
  // For x = [10, 20, 30] and y = [80, 60, 40], the means are 20 and 60, sxx = 200, syy = 800 and
  // sxy = -400. That gives b = -2, a = 60 + 40 = 100 and r2 = 160000 / 160000 = 1.
  const double b = sxy / sxx;
  if (qv::operation_step_refused()) return qv::work_limit_error();
  const double b_mx = b * mx;
  if (qv::operation_step_refused()) return qv::work_limit_error();
  const double a = my - b_mx;
  if (qv::operation_step_refused()) return qv::work_limit_error();
  const double sxy_squared = sxy * sxy;
  if (qv::operation_step_refused()) return qv::work_limit_error();
  const double spreads = sxx * syy;
  if (qv::operation_step_refused()) return qv::work_limit_error();
  // Two positive spreads can still multiply to zero by underflow, for example 1e-200 * 1e-200.
  // Division of doubles would then give an infinity or a NaN, where Python raises an error.
  if (spreads == 0.0) return PyError::zero_division();
  const double r2 = sxy_squared / spreads;
  return qv::new_tuple_value({PyValue::floating(a), PyValue::floating(b), PyValue::floating(r2)});
}

}  // namespace

ValueResult fit_line(const PyValue& x, const PyValue& y) {
  std::vector<double> xs;
  std::vector<double> ys;
  // Empty lists and lists of unequal length also take the runtime path, so their errors come from
  // there and the double version can rely on matched, non-empty input.
  if (qv::float_list_items(x, xs) && qv::float_list_items(y, ys) && !xs.empty() && xs.size() == ys.size()) {
    return fit_line_on_doubles(xs, ys);
  }
  return detail::fit_line_on_values(x, y);
}

ValueResult detail::fit_line_on_values(const PyValue& x, const PyValue& y) {
  PROC_TRY(PyValue n, qv::value_len(x));
  PROC_TRY(PyValue mx, mean_of(x, n));
  // n is the length of x here as well, so the mean of y is right only for equally long lists.
  PROC_TRY(PyValue my, mean_of(y, n));
  PROC_TRY(PyValue x_squares, squared_deviations(x, mx));
  PROC_TRY(PyValue sxx, qv::builtin_sum(x_squares));
  PROC_TRY(PyValue y_squares, squared_deviations(y, my));
  PROC_TRY(PyValue syy, qv::builtin_sum(y_squares));
  PROC_TRY(PyValue cross, cross_deviations(x, mx, y, my));
  PROC_TRY(PyValue sxy, qv::builtin_sum(cross));
  PROC_TRY(bool x_spread, value_lt(PyValue::integer(0), sxx));
  PROC_CHECK(require(x_spread, kNoDensitySpread));
  PROC_TRY(bool y_spread, value_lt(PyValue::integer(0), syy));
  PROC_CHECK(require(y_spread, kNoSpeedSpread));
  PROC_TRY(PyValue b, py_div(sxy, sxx));
  PROC_TRY(PyValue b_mx, py_mul(b, mx));
  PROC_TRY(PyValue a, py_sub(my, b_mx));
  PROC_TRY(PyValue sxy_squared, py_mul(sxy, sxy));
  PROC_TRY(PyValue spreads, py_mul(sxx, syy));
  PROC_TRY(PyValue r2, py_div(sxy_squared, spreads));
  return qv::new_tuple_value({std::move(a), std::move(b), std::move(r2)});
}

}  // namespace transport
