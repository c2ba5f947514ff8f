/*
 * Fits trips against predictors by least squares with an intercept, scores the fit, and can
 * predict one new zone. The entry procedure checks its inputs, puts a column of ones before the
 * predictors and solves for the coefficients; the same matrix and the unrounded coefficients then
 * go to the r2 calculation, and the coefficients to the forecast. Rounding happens only on the way
 * into the result. The r2 calculation has a form on doubles and a form on runtime values, which
 * must be changed together because they promise equal values, errors and counted steps.
 */
#include "procedures/network/regression.h"

#include <algorithm>
#include <vector>

#include "procedures/checks.h"
#include "procedures/deviations.h"
#include "procedures/network/least_squares.h"
#include "procedures/network/sequences.h"
#include "procedures/readers.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "py/builtins.h"
#include "py/compare.h"
#include "py/containers.h"
#include "py/power.h"

namespace transport {

namespace {

// sum(a * c) over the pairs of zip(values, coefficients), exactly rounded.
ValueResult dot(const PyValue& values, const PyValue& coefficients) {
  // Pairs stop at the shorter of the two, so a length mismatch gives no error here; callers pass
  // sequences of matching length.
  PROC_TRY(qv::ValueVec products,
           zip_map(values, coefficients, [](const PyValue& a, const PyValue& c) { return py_mul(a, c); }));
  return fsum_of(std::move(products));
}

// Each zone's row with a leading 1.0 for the intercept.
ValueResult design_matrix(const PyValue& X) {
  PROC_TRY(qv::ValueVec rows, qv::value_iter_collect(X));
  for (PyValue& row : rows) {
    // List addition builds a new List, so the caller's row stays as it was: [1.0] + [2.0, 3.0]
    // gives [1.0, 2.0, 3.0].
    PROC_TRY(PyValue with_one, py_add(qv::new_list_value({PyValue::floating(1.0)}), row));
    row = std::move(with_one);
  }
  return qv::new_list_value(std::move(rows));
}

// sum((a_i - b_i)^2) over the pairs of zip(a, b).
ValueResult sum_of_squared_differences(const PyValue& a, const PyValue& b) {
  PROC_TRY(qv::ValueVec squares, zip_map(a, b, [](const PyValue& x, const PyValue& y) -> ValueResult {
             // The difference and the power both go through the runtime's operators, which
             // fsum_of_squared_differences has to mirror step by step.
             PROC_TRY(PyValue difference, py_sub(x, y));
             return qv::value_pow(difference, PyValue::integer(2));
           }));
  return fsum_of(std::move(squares));
}

// Declared ahead because the function that chooses between the two forms stands before this one's
// definition.
ValueResult coefficient_of_determination_on_values(const PyValue& A, const PyValue& y, const PyValue& coef);

// Shared by both forms of r2, so that equal trips give the same error whichever form runs.
constexpr const char* kTripsEqual = "the trips must not all be equal";

// sum((v - mean)^2) over the first `count` values as the runtime form computes
// it: a counted subtraction each, Python's float power, then fsum.
PyResult<double> fsum_of_squared_differences(const std::vector<double>& values, const std::vector<double>& others,
                                             std::size_t count, std::vector<double>& terms) {
  // The buffer belongs to the caller and is reused between sums; clearing it drops the previous
  // sum's terms.
  terms.clear();
  for (std::size_t i = 0; i < count; ++i) {
    if (qv::operation_step_refused()) return qv::work_limit_error();
    PROC_TRY(const double square, qv::float_square(values[i] - others[i]));
    terms.push_back(square);
  }
  return qv::fsum_of_doubles(terms);
}

// coefficient_of_determination on doubles, for rows, trips and coefficients
// that are Lists of Floats: the same value, errors and counted operations.
ValueResult r2_on_doubles(const qv::ValueVec& rows, const std::vector<double>& y, const std::vector<double>& coef) {
  // Scratch buffers, declared outside the loop so that their storage is reused from row to row.
  std::vector<double> row;
  std::vector<double> terms;
  std::vector<double> fitted;
  fitted.reserve(rows.size());
  for (const PyValue& values : rows) {
    row.clear();
    // The returned flag can be ignored because float_rows has already accepted each of these rows.
    qv::float_list_items(values, row);
    terms.clear();
    // The shorter length bounds the loop, as zip does in dot, and each product takes one step
    // before it is computed.
    for (std::size_t i = 0; i < std::min(row.size(), coef.size()); ++i) {
      if (qv::operation_step_refused()) return qv::work_limit_error();
      terms.push_back(row[i] * coef[i]);
    }
    PROC_TRY(const double dot, qv::fsum_of_doubles(terms));
    fitted.push_back(dot);
  }
  PROC_TRY(const double y_total, qv::fsum_of_doubles(y));
  // The step of the division by the number of zones. That number is not zero, since the caller
  // sends empty trips to the runtime form.
  if (qv::operation_step_refused()) return qv::work_limit_error();
  const double mean = y_total / static_cast<double>(y.size());
  // The mean is repeated once per zone so that one helper serves both sums of squares.
  const std::vector<double> means(y.size(), mean);
  PROC_TRY(const double ss_tot, fsum_of_squared_differences(y, means, y.size(), terms));
  // The step of the comparison 0 < ss_tot. It comes before the check, so a work limit reached here
  // is reported ahead of the equal trips.
  if (qv::operation_step_refused()) return qv::work_limit_error();
  PROC_CHECK(require(0.0 < ss_tot, kTripsEqual));
  PROC_TRY(const double ss_res, fsum_of_squared_differences(y, fitted, std::min(y.size(), fitted.size()), terms));
  if (qv::operation_step_refused()) return qv::work_limit_error();
  // For trips 1, 2, 3 and fitted values 1, 2, 4 the mean is 2, ss_tot is 2 and ss_res is 1, so r2
  // is 1 - 1/2 = 0.5.
  const double unexplained = ss_res / ss_tot;
  if (qv::operation_step_refused()) return qv::work_limit_error();
  return PyValue::floating(1.0 - unexplained);
}

// Whether every row is a List of Floats.
bool float_rows(const qv::ValueVec& rows) {
  std::vector<double> row;
  for (const PyValue& values : rows) {
    row.clear();
    if (!qv::float_list_items(values, row)) return false;
  }
  return true;
}

}  // namespace

// Chooses the form of the calculation. All the conditions are tested before the doubles form
// starts, so a fallback never leaves half of a calculation's steps already counted.
ValueResult detail::coefficient_of_determination(const PyValue& A, const PyValue& y, const PyValue& coef,
                                                 bool doubles_allowed) {
  if (doubles_allowed && A.is(Kind::List)) {
    std::vector<double> trips;
    std::vector<double> coefficients;
    const qv::ValueVec& rows = A.payload<qv::ListObject>().items;
    if (qv::float_list_items(y, trips) && !trips.empty() && qv::float_list_items(coef, coefficients) &&
        float_rows(rows)) {
      return r2_on_doubles(rows, trips, coefficients);
    }
  }
  return coefficient_of_determination_on_values(A, y, coef);
}

namespace {

// 1 - SS_res / SS_tot; the trips must vary for it to mean anything.
ValueResult coefficient_of_determination_on_values(const PyValue& A, const PyValue& y, const PyValue& coef) {
  PROC_TRY(qv::ValueVec rows, qv::value_iter_collect(A));
  qv::ValueVec fitted_items;
  fitted_items.reserve(rows.size());
  for (const PyValue& row : rows) {
    PROC_TRY(PyValue fitted, dot(row, coef));
    fitted_items.push_back(std::move(fitted));
  }
  PyValue fitted = qv::new_list_value(std::move(fitted_items));
  PROC_TRY(PyValue y_total, qv::math_fsum(y));
  PROC_TRY(PyValue zones, qv::value_len(y));
  PROC_TRY(PyValue mean, py_div(y_total, zones));
  PROC_TRY(PyValue spread, squared_deviations(y, mean));
  PROC_TRY(PyValue ss_tot, qv::math_fsum(spread));
  // Tested before the division below, which needs a spread above zero.
  PROC_TRY(bool varies, value_lt(PyValue::integer(0), ss_tot));
  PROC_CHECK(require(varies, kTripsEqual));
  PROC_TRY(PyValue ss_res, sum_of_squared_differences(y, fitted));
  PROC_TRY(PyValue unexplained, py_div(ss_res, ss_tot));
  return py_sub(PyValue::integer(1), unexplained);
}

// b0 + sum(x_new_j b_j) with the unrounded coefficients.
ValueResult forecast(const PyValue& xn, const PyValue& coef) {
  // Drops the intercept at index 0, leaving one slope for each predictor to pair with the new
  // zone's values.
  PROC_TRY(PyValue slopes, qv::value_slice(coef, 1, std::nullopt));
  PROC_TRY(PyValue weighted, dot(xn, slopes));
  PROC_TRY(PyValue intercept, qv::value_getitem(coef, PyValue::integer(0)));
  // With coefficients [2.0, 0.5, 3.0] and a new zone [4.0, 1.0] the weighted sum is 2.0 + 3.0 and
  // the forecast 7.0.
  return py_add(intercept, weighted);
}

}  // namespace

ValueResult transport_trip_generation_regression(PyValue X, PyValue y, PyValue x_new) {
  PROC_TRY(PyValue predictors,
           read_matrix("X", std::move(X), PyValue::none(), PyValue::none(), NonNegative{false}, Positive{false}));
  PROC_TRY(PyValue n, qv::value_len(predictors));
  PROC_TRY(PyValue trips, read_number_list("y", std::move(y), n, Positive{false}, NonNegative{false}));
  PROC_TRY(PyValue first_row, qv::value_getitem(predictors, PyValue::integer(0)));
  PROC_TRY(PyValue k, qv::value_len(first_row));
  PROC_TRY(PyValue coefficient_count, py_add(k, PyValue::integer(1)));
  // The comparison is strict: two predictors make three coefficients and so need at least four
  // zones. With only as many zones as coefficients the fit could pass through each point and r2
  // would say nothing.
  PROC_TRY(bool enough_zones, value_lt(coefficient_count, n));
  PROC_CHECK(require(enough_zones, "need more zones than coefficients"));

  PROC_TRY(PyValue A, design_matrix(predictors));
  PROC_TRY(PyValue coef, least_squares_qr(A, trips));
  // Takes the coefficients before rounding, as the forecast does, so rounding errors do not enter
  // r2 or y_new.
  PROC_TRY(PyValue r2, detail::coefficient_of_determination(A, trips, coef, true));
  PROC_TRY(PyValue coef_out, round_result(coef));
  PROC_TRY(PyValue r2_out, round_result(r2));
  PyValue out = outputs({{"coef", coef_out}, {"r2", r2_out}});
  if (!qv::value_is(x_new, PyValue::none())) {
    // The new zone must have k values, one per predictor and none for the intercept.
    PROC_TRY(PyValue xn, read_number_list("x_new", std::move(x_new), k, Positive{false}, NonNegative{false}));
    PROC_TRY(PyValue y_new, forecast(xn, coef));
    PROC_TRY(PyValue y_new_out, round_result(y_new));
    PROC_CHECK(qv::py_set_item(out, qv::new_str_value("y_new"), std::move(y_new_out)));
  }
  return out;
}

}  // namespace transport
