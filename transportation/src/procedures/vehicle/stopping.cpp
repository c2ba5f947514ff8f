#include "procedures/vehicle/stopping.h"

#include <array>

#include "procedures/checks.h"
#include "procedures/gravity.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"

namespace transport {

namespace {

// The braking deceleration of the stopping sight distance: g (f + G) from a
// friction coefficient, or a + 9.81 G from a given rate.
ValueResult sight_distance_deceleration(const PyValue& f, const PyValue& a, const PyValue& G) {
  if (!qv::value_is(f, PyValue::none())) {
    PROC_CHECK(check_positive({{"f", f}}));
    PROC_TRY(PyValue g, gravity());
    PROC_TRY(PyValue f_plus_G, py_add(f, G));
    return py_mul(g, f_plus_G);
  }
  PROC_CHECK(check_positive({{"a", a}}));
  PROC_TRY(PyValue grade_part, py_mul(PyValue::floating(9.81), G));
  return py_add(a, grade_part);
}

}  // namespace

ValueResult transport_stopping_sight_distance(PyValue v, PyValue t_r, PyValue f, PyValue a, PyValue G) {
  PROC_CHECK(check_positive({{"v", v}}));
  PROC_CHECK(check_non_negative({{"t_r", t_r}}));
  PROC_CHECK(check_finite({{"G", G}}));
  // Exactly one of f and a; a zero counts as given.
  const bool f_absent = qv::value_is(f, PyValue::none());
  const bool a_absent = qv::value_is(a, PyValue::none());
  PROC_CHECK(require(!f_absent || !a_absent,
                     "give the friction coefficient f or the deceleration a (one of them is needed)"));
  PROC_CHECK(require(f_absent || a_absent,
                     "give either the friction coefficient f or the deceleration a, not both"));
  PROC_TRY(PyValue decel, sight_distance_deceleration(f, a, G));
  PROC_TRY(bool stops, value_lt(PyValue::integer(0), decel));
  PROC_CHECK(require(stops, "the grade is too steep: the vehicle cannot stop (f + G must be positive)"));
  PROC_TRY(PyValue d_r, py_mul(v, t_r));
  PROC_TRY(PyValue v_squared, py_mul(v, v));
  PROC_TRY(PyValue twice_decel, py_mul(PyValue::integer(2), decel));
  PROC_TRY(PyValue d_b, py_div(v_squared, twice_decel));
  // SSD is the rounded sum of the unrounded parts.
  PROC_TRY(PyValue ssd, py_add(d_r, d_b));
  PROC_TRY(PyValue ssd_out, round_result(ssd));
  PROC_TRY(PyValue d_r_out, round_result(d_r));
  PROC_TRY(PyValue d_b_out, round_result(d_b));
  return outputs({{"SSD", ssd_out}, {"d_r", d_r_out}, {"d_b", d_b_out}});
}

namespace {

// The speed left when the obstacle at D lies within the braking phase, which
// begins at the reaction distance d_r: sqrt(max(0, v^2 - 2 decel (D - d_r))).
// The difference can come out below zero only by rounding.
ValueResult speed_within_braking_phase(const PyValue& v, const PyValue& D, const PyValue& decel,
                                       const PyValue& d_r) {
  PROC_TRY(PyValue v_squared, py_mul(v, v));
  PROC_TRY(PyValue twice_decel, py_mul(PyValue::integer(2), decel));
  PROC_TRY(PyValue braking_run, py_sub(D, d_r));
  PROC_TRY(PyValue speed_loss, py_mul(twice_decel, braking_run));
  PROC_TRY(PyValue remaining, py_sub(v_squared, speed_loss));
  std::array<PyValue, 2> candidates{PyValue::floating(0.0), std::move(remaining)};
  PROC_TRY(PyValue radicand, qv::builtin_minmax(candidates, /*want_max=*/true));
  return math_call(qv::MathFunction::Sqrt, radicand);
}

}  // namespace

ValueResult transport_impact_speed(PyValue v, PyValue D, PyValue t_r, PyValue f, PyValue G) {
  PROC_CHECK(check_positive({{"v", v}, {"D", D}, {"f", f}}));
  PROC_CHECK(check_non_negative({{"t_r", t_r}}));
  PROC_CHECK(check_finite({{"G", G}}));
  PROC_TRY(PyValue f_plus_G, py_add(f, G));
  PROC_TRY(PyValue decel, py_mul(PyValue::floating(9.81), f_plus_G));
  PROC_TRY(bool decelerates, value_lt(PyValue::integer(0), decel));
  PROC_CHECK(require(decelerates, "f + G must be positive"));
  PROC_TRY(PyValue d_r, py_mul(v, t_r));
  PROC_TRY(PyValue v_squared, py_mul(v, v));
  PROC_TRY(PyValue twice_decel, py_mul(PyValue::integer(2), decel));
  PROC_TRY(PyValue d_b, py_div(v_squared, twice_decel));
  PROC_TRY(PyValue d_stop, py_add(d_r, d_b));

  PyValue v_i;
  PROC_TRY(bool hit_while_reacting, value_le(D, d_r));
  if (hit_while_reacting) {
    v_i = v;
  } else {
    PROC_TRY(bool stops_in_time, value_le(d_stop, D));
    if (stops_in_time) {
      v_i = PyValue::floating(0.0);
    } else {
      PROC_TRY(PyValue remaining_speed, speed_within_braking_phase(v, D, decel, d_r));
      v_i = std::move(remaining_speed);
    }
  }
  PROC_TRY(PyValue v_i_out, round_result(v_i));
  PROC_TRY(PyValue v_i_kmh_out, to_kmh(v_i));
  PROC_TRY(PyValue d_stop_out, round_result(d_stop));
  return outputs({{"v_impact", v_i_out}, {"v_impact_kmh", v_i_kmh_out}, {"d_stop", d_stop_out}});
}

}  // namespace transport
