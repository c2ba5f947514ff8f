/*
 * Gives running time between two stops and the headway at a station in closed form, with constant
 * acceleration a and braking b. Both procedures compare a length with the distance needed to reach
 * full speed and pick the formula for that case. Intermediate values stay unrounded until the
 * outputs are made.
 */
#include "procedures/checks.h"
#include "procedures/rounding.h"
#include "procedures/vehicle/railway.h"
#include "procedures/runtime_ops.h"

namespace transport {

namespace {

// v^2 / (2 rate), the square as a product.
ValueResult distance_to_reach(const PyValue& v, const PyValue& rate) {
  PROC_TRY(PyValue v_squared, py_mul(v, v));
  PROC_TRY(PyValue twice_rate, py_mul(PyValue::integer(2), rate));
  return py_div(v_squared, twice_rate);
}

// v / (2 rate): the time of an accelerating or braking run beyond D / v.
ValueResult half_time_to_reach(const PyValue& v, const PyValue& rate) {
  // Reaching v takes v / rate, but the distance covered meanwhile would take only half that at
  // full speed; the other half is the loss returned here.
  PROC_TRY(PyValue twice_rate, py_mul(PyValue::integer(2), rate));
  return py_div(v, twice_rate);
}

}  // namespace

ValueResult transport_train_running_time(PyValue D, PyValue v_max, PyValue a, PyValue b) {
  PROC_CHECK(check_positive({{"D", D}, {"v_max", v_max}, {"a", a}, {"b", b}}));
  PROC_TRY(PyValue d_a, distance_to_reach(v_max, a));
  PROC_TRY(PyValue d_b, distance_to_reach(v_max, b));
  PROC_TRY(PyValue d_ab, py_add(d_a, d_b));
  // Equality counts as cruising for zero distance, where both formulas agree. With v_max = 20, a =
  // b = 0.5 and D = 1000, d_ab is 800, so T = 50 + 20 + 20 = 90 s.
  PROC_TRY(bool reaches_line_speed, value_le(d_ab, D));
  PyValue T;
  PyValue peak;
  // Declared without a value, so each branch has to set it before the outputs read it.
  const char* profile;
  if (reaches_line_speed) {
    PROC_TRY(PyValue cruise, py_div(D, v_max));
    PROC_TRY(PyValue accelerating, half_time_to_reach(v_max, a));
    PROC_TRY(PyValue cruise_and_accelerating, py_add(cruise, accelerating));
    PROC_TRY(PyValue braking, half_time_to_reach(v_max, b));
    PROC_TRY(PyValue total, py_add(cruise_and_accelerating, braking));
    T = std::move(total);
    peak = v_max;
    profile = "accelerate-cruise-brake";
  } else {
    // The peak speed solves v^2 / (2a) + v^2 / (2b) = D, giving v^2 = 2 D a b / (a + b). For D =
    // 400 and a = b = 0.5 the peak is sqrt(200) = 14.14 m/s and T is 56.57 s.
    PROC_TRY(PyValue twice_D, py_mul(PyValue::integer(2), D));
    PROC_TRY(PyValue twice_D_a, py_mul(twice_D, a));
    PROC_TRY(PyValue twice_D_a_b, py_mul(twice_D_a, b));
    PROC_TRY(PyValue rates, py_add(a, b));
    PROC_TRY(PyValue peak_squared, py_div(twice_D_a_b, rates));
    PROC_TRY(PyValue v_p, math_call(qv::MathFunction::Sqrt, peak_squared));
    PROC_TRY(PyValue accelerating, py_div(v_p, a));
    PROC_TRY(PyValue braking, py_div(v_p, b));
    PROC_TRY(PyValue total, py_add(accelerating, braking));
    T = std::move(total);
    peak = std::move(v_p);
    profile = "accelerate-brake";
  }
  PROC_TRY(PyValue T_out, round_result(T));
  PROC_TRY(PyValue peak_out, round_result(peak));
  return outputs({{"T", T_out}, {"v_peak", peak_out}, {"profile", qv::new_str_value(profile)}});
}

ValueResult transport_rail_station_headway(PyValue v, PyValue a, PyValue b, PyValue L_t, PyValue t_d, PyValue s_m) {
  PROC_CHECK(check_positive({{"v", v}, {"a", a}, {"b", b}, {"L_t", L_t}}));
  PROC_CHECK(check_non_negative({{"t_d", t_d}, {"s_m", s_m}}));
  PROC_TRY(PyValue L, py_add(L_t, s_m));
  PROC_TRY(PyValue accelerating_run, distance_to_reach(v, a));
  // Decides whether the train covers L before it reaches v. With v = 20 and a = 0.5 the run is 400
  // m: L = 250 takes sqrt(1000) = 31.62 s, while L = 600 takes 20 + 30 = 50 s. At L = 400 both
  // formulas give 40 s.
  PROC_TRY(bool clears_while_accelerating, value_le(L, accelerating_run));
  PyValue t_clear;
  if (clears_while_accelerating) {
    PROC_TRY(PyValue twice_L, py_mul(PyValue::integer(2), L));
    PROC_TRY(PyValue ratio, py_div(twice_L, a));
    PROC_TRY(PyValue root, math_call(qv::MathFunction::Sqrt, ratio));
    t_clear = std::move(root);
  } else {
    PROC_TRY(PyValue accelerating, half_time_to_reach(v, a));
    PROC_TRY(PyValue cruising, py_div(L, v));
    PROC_TRY(PyValue both, py_add(accelerating, cruising));
    t_clear = std::move(both);
  }
  PROC_TRY(PyValue dwell_and_clear, py_add(t_d, t_clear));
  PROC_TRY(PyValue braking, py_div(v, b));
  PROC_TRY(PyValue h, py_add(dwell_and_clear, braking));
  PROC_TRY(PyValue h_out, round_result(h));
  // Divides by the unrounded h, so the rate does not pick up the rounding of the reported headway.
  PROC_TRY(PyValue per_hour_raw, py_div(PyValue::integer(3600), h));
  PROC_TRY(PyValue per_hour_out, round_result(per_hour_raw));
  return outputs({{"h", h_out}, {"trains_per_h", per_hour_out}});
}

}  // namespace transport
