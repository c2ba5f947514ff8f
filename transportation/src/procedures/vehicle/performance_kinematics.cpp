/*
 * Solves two constant-acceleration problems in closed form: the distance and time between two
 * speeds, and an overtaking move that gains a given distance on traffic holding the initial speed.
 * Rounding is applied to the outputs only, after the last arithmetic step.
 */
#include "procedures/checks.h"
#include "procedures/rounding.h"
#include "procedures/vehicle/performance.h"
#include "procedures/runtime_ops.h"

namespace transport {

// Uses d = (v2^2 - v1^2) / (2 a) and t = (v2 - v1) / a. From 10 to 20 at a = 2 this gives d = 300
// / 4 = 75 and t = 5.
ValueResult transport_acceleration_distance(PyValue v1, PyValue v2, PyValue a) {
  PROC_CHECK(check_non_negative({{"v1", v1}}));  // a standing start is allowed
  PROC_CHECK(check_positive({{"v2", v2}, {"a", a}}));
  PROC_TRY(bool faster, value_lt(v1, v2));
  PROC_CHECK(require(faster, "the final speed must exceed the initial speed"));
  PROC_TRY(PyValue v2_squared, py_mul(v2, v2));
  PROC_TRY(PyValue v1_squared, py_mul(v1, v1));
  PROC_TRY(PyValue squares_difference, py_sub(v2_squared, v1_squared));
  PROC_TRY(PyValue twice_a, py_mul(PyValue::integer(2), a));
  PROC_TRY(PyValue d, py_div(squares_difference, twice_a));
  PROC_TRY(PyValue gain, py_sub(v2, v1));
  PROC_TRY(PyValue t, py_div(gain, a));
  PROC_TRY(PyValue d_out, round_result(d));
  PROC_TRY(PyValue t_out, round_result(t));
  return outputs({{"d", d_out}, {"t", t_out}});
}

// The gain s = a t^2 / 2 fixes the time, whatever v is. With v = 20, a = 2 and s = 16, t = 4, d =
// 80 + 16 = 96 and v_f = 28.
ValueResult transport_overtaking_manoeuvre(PyValue v, PyValue a, PyValue s) {
  PROC_CHECK(check_non_negative({{"v", v}}));
  PROC_CHECK(check_positive({{"a", a}, {"s", s}}));
  PROC_TRY(PyValue twice_s, py_mul(PyValue::integer(2), s));
  PROC_TRY(PyValue t_squared, py_div(twice_s, a));
  PROC_TRY(PyValue t, math_call(qv::MathFunction::Sqrt, t_squared));
  // Both the distance and the final speed use the unrounded time.
  PROC_TRY(PyValue cruise, py_mul(v, t));
  PROC_TRY(PyValue a_t, py_mul(a, t));
  PROC_TRY(PyValue a_t_t, py_mul(a_t, t));
  PROC_TRY(PyValue gained, py_div(a_t_t, PyValue::integer(2)));
  PROC_TRY(PyValue d, py_add(cruise, gained));
  PROC_TRY(PyValue a_t_again, py_mul(a, t));
  PROC_TRY(PyValue v_f, py_add(v, a_t_again));
  PROC_TRY(PyValue t_out, round_result(t));
  PROC_TRY(PyValue d_out, round_result(d));
  PROC_TRY(PyValue v_f_out, round_result(v_f));
  return outputs({{"t", t_out}, {"d", d_out}, {"v_f", v_f_out}});
}

}  // namespace transport
