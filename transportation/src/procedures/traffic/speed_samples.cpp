#include "procedures/traffic/speed_samples.h"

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
  PROC_TRY(bool enough, value_le(PyValue::integer(2), n));
  PROC_CHECK(require(enough, "give at least two speeds"));
  return v;
}

ValueResult percentile(const PyValue& sorted, const PyValue& p) {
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
  PROC_TRY(PyValue upper, qv::builtin_minmax(candidates, false));
  PROC_TRY(PyValue low_value, qv::value_getitem(s, lower));
  PROC_TRY(PyValue high_value, qv::value_getitem(s, upper));
  PROC_TRY(PyValue gap, py_sub(high_value, low_value));
  PROC_TRY(PyValue fraction, py_sub(position, lower));
  PROC_TRY(PyValue share, py_mul(fraction, gap));
  return py_add(low_value, share);
}

}  // namespace transport
