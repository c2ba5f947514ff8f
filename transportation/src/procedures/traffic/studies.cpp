/*
 * Summarises a list of speeds by its means and spread, or by three percentiles. Both procedures
 * read the speeds through read_speeds, compute on unrounded values and round at the end. The means
 * and the variance come from detail::speed_means, which chooses between a version on doubles and
 * one on runtime values. Those two have to match step for step, including where errors arise and
 * how operations are counted.
 */
#include "procedures/traffic/studies.h"

#include <utility>
#include <vector>

#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "procedures/traffic/speed_samples.h"
#include "py/builtins.h"
#include "py/containers.h"
#include "py/power.h"

namespace transport {

namespace {

// A new List of term(x) for every item x of a List, in order.
template <class Term>
ValueResult map_items(const PyValue& list, Term term) {
  PROC_TRY(qv::PyIter items, qv::value_iter(list));
  qv::ValueVec mapped;
  PyValue x;
  while (qv::iter_next(items, x)) {
    // The first item whose term fails ends the whole mapping with that error, and no partial list
    // is returned.
    PROC_TRY(PyValue y, term(x));
    mapped.push_back(std::move(y));
  }
  return qv::new_list_value(std::move(mapped));
}


// The means and variance on runtime values.
PyResult<detail::SpeedMeans> speed_means_on_values(const PyValue& v, const PyValue& n) {
  // Exactly rounded sums: the order of the speeds changes nothing.
  PROC_TRY(PyValue total, qv::math_fsum(v));
  PROC_TRY(PyValue tms, py_div(total, n));
  PROC_TRY(PyValue reciprocals, map_items(v, [](const PyValue& x) { return py_div(PyValue::integer(1), x); }));
  PROC_TRY(PyValue reciprocal_total, qv::math_fsum(reciprocals));
  // The harmonic mean is n over the sum of reciprocals. For speeds 40 and 60, tms = 50, while sms
  // = 2 / (0.025 + 0.016667) = 48.
  PROC_TRY(PyValue sms, py_div(n, reciprocal_total));
  // tms is captured by reference and is moved into the result only after the mapping has finished.
  // Deviations are taken from the unrounded mean.
  auto squared_deviation = [&](const PyValue& x) -> ValueResult {
    PROC_TRY(PyValue deviation, py_sub(x, tms));
    return qv::value_pow(deviation, PyValue::integer(2));
  };
  PROC_TRY(PyValue squares, map_items(v, squared_deviation));
  PROC_TRY(PyValue square_total, qv::math_fsum(squares));
  PROC_TRY(PyValue n_less_one, py_sub(n, PyValue::integer(1)));
  // Dividing by n - 1 gives the sample variance and needs n of at least 2. For 40 and 60 it is
  // (100 + 100) / 1 = 200.
  PROC_TRY(PyValue variance, py_div(square_total, n_less_one));
  return detail::SpeedMeans{std::move(tms), std::move(sms), std::move(variance)};
}

// The same on the doubles of a List of Floats, n of them (n >= 2).
PyResult<detail::SpeedMeans> speed_means_on_doubles(const std::vector<double>& v) {
  const auto n = static_cast<double>(v.size());
  auto refused = [] { return qv::operation_step_refused(); };
  PROC_TRY(const double total, qv::fsum_of_doubles(v));
  if (refused()) return qv::work_limit_error();
  const double tms = total / n;
  std::vector<double> terms;
  terms.reserve(v.size());
  for (const double x : v) {
    if (refused()) return qv::work_limit_error();
    // Division of doubles would quietly give an infinity here, so the error that the runtime
    // division raises is returned explicitly.
    if (x == 0.0) return PyError::zero_division();
    terms.push_back(1.0 / x);
  }
  PROC_TRY(const double reciprocal_total, qv::fsum_of_doubles(terms));
  if (refused()) return qv::work_limit_error();
  // Reciprocals of opposite sign can cancel, as for 10 and -10. Speeds from read_speeds are all
  // positive, but this function does not check that itself.
  if (reciprocal_total == 0.0) return PyError::zero_division();
  const double sms = n / reciprocal_total;
  // The buffer held the reciprocals and now takes the squares; their sum has already been read.
  terms.clear();
  for (const double x : v) {
    if (refused()) return qv::work_limit_error();
    PROC_TRY(const double square, qv::float_square(x - tms));
    terms.push_back(square);
  }
  PROC_TRY(const double square_total, qv::fsum_of_doubles(terms));
  if (refused()) return qv::work_limit_error();  // n - 1
  if (refused()) return qv::work_limit_error();
  const double variance = square_total / (n - 1.0);
  return detail::SpeedMeans{PyValue::floating(tms), PyValue::floating(sms), PyValue::floating(variance)};
}

}  // namespace

PyResult<detail::SpeedMeans> detail::speed_means(const PyValue& speeds, const PyValue& n, bool doubles_allowed) {
  std::vector<double> v;
  // n is tested to be at least 2 before the cast to an unsigned size and before the division by n
  // - 1. If n disagrees with the list's length, the runtime version does the work with n as given.
  if (doubles_allowed && n.is(Kind::Int) && n.as_int() >= 2 && qv::float_list_items(speeds, v) &&
      v.size() == static_cast<std::size_t>(n.as_int())) {
    return speed_means_on_doubles(v);
  }
  return speed_means_on_values(speeds, n);
}

ValueResult transport_time_and_space_mean_speed(PyValue speeds) {
  PROC_TRY(PyValue v, read_speeds(std::move(speeds)));
  PROC_TRY(PyValue n, qv::value_len(v));
  PROC_TRY(detail::SpeedMeans means, detail::speed_means(v, n, true));
  const PyValue& tms = means.tms;
  const PyValue& sms = means.sms;
  const PyValue& variance = means.variance;
  // The variance is a sum of squares over n - 1 with n at least 2, so the root is never taken of a
  // negative number.
  PROC_TRY(PyValue s, math_call(qv::MathFunction::Sqrt, variance));
  // Equal speeds leave rounding noise in s; it is zero against the mean.
  PROC_TRY(PyValue s_chopped, chop(s, tms));
  PROC_TRY(PyValue tms_out, round_result(tms));
  PROC_TRY(PyValue sms_out, round_result(sms));
  PROC_TRY(PyValue s_out, round_result(s_chopped));
  return outputs({{"TMS", tms_out}, {"SMS", sms_out}, {"s", s_out}});
}

ValueResult transport_spot_speed_percentiles(PyValue speeds) {
  PROC_TRY(PyValue v, read_speeds(std::move(speeds)));
  // percentile needs ascending order and read_speeds keeps input order, so one sorted list is made
  // and serves all three calls. For 80, 40, 60, 50, 70 the results are p85 = 74, p50 = 60 and p15
  // = 46.
  PROC_TRY(PyValue w, qv::sorted_values(v, false));
  PROC_TRY(PyValue p85, percentile(w, PyValue::integer(85)));
  PROC_TRY(PyValue p50, percentile(w, PyValue::integer(50)));
  PROC_TRY(PyValue p15, percentile(w, PyValue::integer(15)));
  PROC_TRY(PyValue p85_out, round_result(p85));
  PROC_TRY(PyValue p50_out, round_result(p50));
  PROC_TRY(PyValue p15_out, round_result(p15));
  return outputs({{"p85", p85_out}, {"p50", p50_out}, {"p15", p15_out}});
}

}  // namespace transport
