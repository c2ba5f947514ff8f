/*
 * Solves motion at constant deceleration in three independent procedures: distance and time to a
 * stop, the same between two speeds, and the initial speed recovered from a skid length. Each
 * checks its inputs, computes on unrounded values and rounds only what it returns. The two that
 * take a grade accept G of either sign, and test that f + G leaves a positive deceleration before
 * it reaches a divisor or a square root.
 */
#include "procedures/vehicle/braking.h"

#include "procedures/checks.h"
#include "procedures/gravity.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"

namespace transport {

ValueResult transport_braking_distance(PyValue v, PyValue a) {
  PROC_CHECK(check_positive({{"v", v}, {"a", a}}));
  PROC_TRY(PyValue v_squared, py_mul(v, v));
  PROC_TRY(PyValue twice_a, py_mul(PyValue::integer(2), a));
  // v = 20 and a = 5 give 400 / 10 = 40 m, with t = 4 s.
  PROC_TRY(PyValue d, py_div(v_squared, twice_a));
  PROC_TRY(PyValue t, py_div(v, a));
  PROC_TRY(PyValue d_out, round_result(d));
  PROC_TRY(PyValue t_out, round_result(t));
  return outputs({{"d", d_out}, {"t", t_out}});
}

ValueResult transport_speed_reduction_distance(PyValue v1, PyValue v2, PyValue f, PyValue G) {
  PROC_CHECK(check_positive({{"v1", v1}, {"f", f}}));
  // Zero is accepted for v2, which makes this a full stop.
  PROC_CHECK(check_non_negative({{"v2", v2}}));
  PROC_CHECK(check_finite({{"G", G}}));
  PROC_TRY(bool slower, value_lt(v2, v1));
  PROC_CHECK(require(slower, "the final speed must be below the initial speed"));
  // The deceleration g (f + G), with g written in as Float 9.81.
  PROC_TRY(PyValue f_plus_G, py_add(f, G));
  PROC_TRY(PyValue decel, py_mul(PyValue::floating(9.81), f_plus_G));
  PROC_TRY(bool decelerates, value_lt(PyValue::integer(0), decel));
  PROC_CHECK(require(decelerates, "f + G must be positive"));
  PROC_TRY(PyValue v1_squared, py_mul(v1, v1));
  PROC_TRY(PyValue v2_squared, py_mul(v2, v2));
  PROC_TRY(PyValue squares_difference, py_sub(v1_squared, v2_squared));
  PROC_TRY(PyValue twice_decel, py_mul(PyValue::integer(2), decel));
  // v1 = 20, v2 = 10, f = 0.3 and G = -0.05 give a deceleration of 2.4525, so d = 300 / 4.905,
  // about 61.2 m.
  PROC_TRY(PyValue d, py_div(squares_difference, twice_decel));
  PROC_TRY(PyValue speed_drop, py_sub(v1, v2));
  PROC_TRY(PyValue t, py_div(speed_drop, decel));
  PROC_TRY(PyValue d_out, round_result(d));
  PROC_TRY(PyValue t_out, round_result(t));
  return outputs({{"d", d_out}, {"t", t_out}});
}

ValueResult transport_skid_speed(PyValue d, PyValue f, PyValue G) {
  PROC_CHECK(check_positive({{"d", d}, {"f", f}}));
  PROC_CHECK(check_finite({{"G", G}}));
  PROC_TRY(PyValue f_plus_G, py_add(f, G));
  // A downhill grade as large as the friction (G = -f) is refused too; a steeper one would make
  // the radicand negative.
  PROC_TRY(bool grips, value_lt(PyValue::integer(0), f_plus_G));
  PROC_CHECK(require(grips, "f + G must be positive"));
  PROC_TRY(PyValue g, gravity());
  // v = sqrt(((2 g) (f + G)) d), the sum f + G formed again as written.
  PROC_TRY(PyValue twice_g, py_mul(PyValue::integer(2), g));
  PROC_TRY(PyValue f_plus_G_again, py_add(f, G));
  PROC_TRY(PyValue twice_decel, py_mul(twice_g, f_plus_G_again));
  PROC_TRY(PyValue radicand, py_mul(twice_decel, d));
  PROC_TRY(PyValue v, math_call(qv::MathFunction::Sqrt, radicand));
  PROC_TRY(PyValue v_out, round_result(v));
  // Converted from the unrounded v, so the rounding of v_out does not carry into the km/h figure.
  PROC_TRY(PyValue v_kmh_out, to_kmh(v));
  return outputs({{"v", v_out}, {"v_kmh", v_kmh_out}});
}

}  // namespace transport
