/*
 * Validates a sample of speeds and finds percentiles by linear interpolation between neighbouring
 * sorted items. percentile expects a list that is already sorted and sends it either to a version
 * on doubles or to one on runtime values; those two must keep the same steps in the same order.
 * percentile_type7 sorts a copy for itself and handles the top end by clamping an index instead of
 * branching.
 */
#include "procedures/traffic/speed_samples.h"

#include <cmath>
#include <cstdint>

#include "procedures/checks.h"
#include "procedures/readers.h"
#include "procedures/runtime_ops.h"
#include "py/builtins.h"
#include "py/containers.h"

namespace transport {

ValueResult read_speeds(PyValue speeds) {
  PROC_TRY(PyValue v,
           read_number_list("speeds", std::move(speeds), PyValue::none(), Positive{true}, NonNegative{false}));
  PROC_TRY(PyValue n, qv::value_len(v));
  // Two is the least that a sample variance can use, since it divides by n - 1.
  PROC_TRY(bool enough, value_le(PyValue::integer(2), n));
  PROC_CHECK(require(enough, "give at least two speeds"));
  return v;
}

namespace {

// percentile for n >= 1 Float items and p in [0, 100]: every counted
// operation of the runtime form in the same order (none can fail but on the
// work limit), the Int position and index arithmetic on 64 bits.
ValueResult percentile_on_doubles(const qv::ValueVec& items, std::int64_t p) {
  auto refused = [] { return qv::operation_step_refused(); };
  const auto n = static_cast<std::int64_t>(items.size());
  if (refused()) return qv::work_limit_error();  // n - 1
  if (refused()) return qv::work_limit_error();  // (n - 1) p
  if (refused()) return qv::work_limit_error();  // / 100, two Ints of at most 53 bits
  // For the five items 40, 50, 60, 70, 80 and p = 85, position = 4 * 85 / 100 = 3.4, so lower = 3
  // and fraction is about 0.4. The result is 70 + 0.4 * 10 = 74.
  const double position = static_cast<double>((n - 1) * p) / 100.0;
  const auto lower = static_cast<std::int64_t>(std::floor(position));
  if (refused()) return qv::work_limit_error();
  const double fraction = position - static_cast<double>(lower);
  if (refused()) return qv::work_limit_error();  // lower + 1
  if (refused()) return qv::work_limit_error();  // n <= lower + 1
  // There is no item above lower when p is 100 or the list has a single item. Returning the last
  // item here keeps the read at lower + 1 inside the list.
  if (n <= lower + 1) return items.back();
  if (refused()) return qv::work_limit_error();  // lower + 1
  const double low_value = items[static_cast<std::size_t>(lower)].as_float();
  const double high_value = items[static_cast<std::size_t>(lower + 1)].as_float();
  if (refused()) return qv::work_limit_error();
  const double gap = high_value - low_value;
  if (refused()) return qv::work_limit_error();
  const double share = fraction * gap;
  if (refused()) return qv::work_limit_error();
  return PyValue::floating(low_value + share);
}

// An empty list gives true, so the caller has to test for emptiness separately.
bool all_floats(const qv::ValueVec& items) {
  for (const PyValue& item : items) {
    if (!item.is(Kind::Float)) return false;
  }
  return true;
}

}  // namespace

ValueResult percentile(const PyValue& sorted, const PyValue& p) {
  // The range test on p keeps position between 0 and n - 1, which makes the unchecked indexing on
  // doubles valid. Any other kind of list or p goes to the runtime version.
  if (sorted.is(Kind::List) && p.is(Kind::Int) && p.as_int() >= 0 && p.as_int() <= 100) {
    const qv::ValueVec& items = sorted.payload<qv::ListObject>().items;
    if (!items.empty() && all_floats(items)) return percentile_on_doubles(items, p.as_int());
  }
  return detail::percentile_on_values(sorted, p);
}

ValueResult detail::percentile_on_values(const PyValue& sorted, const PyValue& p) {
  PROC_TRY(PyValue n, qv::value_len(sorted));
  PROC_TRY(PyValue n_less_one, py_sub(n, PyValue::integer(1)));
  PROC_TRY(PyValue scaled, py_mul(n_less_one, p));
  PROC_TRY(PyValue position, py_div(scaled, PyValue::integer(100)));
  PROC_TRY(PyValue floor, math_call(qv::MathFunction::Floor, position));
  PROC_TRY(PyValue lower, qv::builtin_int(floor));
  PROC_TRY(PyValue fraction, py_sub(position, lower));
  PROC_TRY(PyValue above_lower, py_add(lower, PyValue::integer(1)));
  PROC_TRY(bool at_or_past_last, value_le(n, above_lower));
  if (at_or_past_last) {
    // Index -1 selects the last item, as in Python indexing.
    PROC_TRY(PyValue last_index, py_neg(PyValue::integer(1)));
    return qv::value_getitem(sorted, last_index);
  }
  PROC_TRY(PyValue upper, py_add(lower, PyValue::integer(1)));
  PROC_TRY(PyValue low_value, qv::value_getitem(sorted, lower));
  PROC_TRY(PyValue high_value, qv::value_getitem(sorted, upper));
  PROC_TRY(PyValue gap, py_sub(high_value, low_value));
  PROC_TRY(PyValue share, py_mul(fraction, gap));
  return py_add(low_value, share);
}

// With values [30, 10, 20] and p = 25, the sorted copy is 10, 20, 30 and position = 2 * 25 / 100 =
// 0.5, so the result is 10 + 0.5 * 10 = 15.
ValueResult percentile_type7(const PyValue& values, const PyValue& p) {
  PROC_TRY(PyValue s, qv::sorted_values(values, false));
  PROC_TRY(PyValue n, qv::value_len(s));
  PROC_TRY(PyValue n_less_one, py_sub(n, PyValue::integer(1)));
  PROC_TRY(PyValue scaled, py_mul(n_less_one, p));
  PROC_TRY(PyValue position, py_div(scaled, PyValue::floating(100.0)));
  PROC_TRY(PyValue lower, math_call(qv::MathFunction::Floor, position));
  PROC_TRY(PyValue next, py_add(lower, PyValue::integer(1)));
  PROC_TRY(PyValue n_again, qv::value_len(s));
  PROC_TRY(PyValue last, py_sub(n_again, PyValue::integer(1)));
  const PyValue candidates[] = {next, last};
  // Takes the smaller of the two indices. At p = 100, lower is already the last index, so upper
  // becomes the same item, gap is zero and the last value comes back. Only upper is clamped, so p
  // must not exceed 100.
  PROC_TRY(PyValue upper, qv::builtin_minmax(candidates, false));
  PROC_TRY(PyValue low_value, qv::value_getitem(s, lower));
  PROC_TRY(PyValue high_value, qv::value_getitem(s, upper));
  PROC_TRY(PyValue gap, py_sub(high_value, low_value));
  PROC_TRY(PyValue fraction, py_sub(position, lower));
  PROC_TRY(PyValue share, py_mul(fraction, gap));
  return py_add(low_value, share);
}

}  // namespace transport
