// Steady turning on the bicycle model: the steer angle a turn needs, and the
// response to a given steer angle.
#include "procedures/checks.h"
#include "procedures/rounding.h"
#include "procedures/vehicle/bicycle.h"
#include "procedures/vehicle/dynamics.h"
#include "procedures/runtime_ops.h"
#include "py/builtins.h"

namespace transport {

namespace {

// D = L + K u^2, as L + ((K u) u); at or below zero there is no steady turn.
ValueResult turning_denominator(const PyValue& L, const PyValue& K, const PyValue& u) {
  PROC_TRY(PyValue K_u, py_mul(K, u));
  PROC_TRY(PyValue K_u_u, py_mul(K_u, u));
  return py_add(L, K_u_u);
}

}  // namespace

ValueResult transport_steer_angle_for_radius(PyValue m, PyValue L, PyValue l_f, PyValue C_f, PyValue C_r, PyValue u,
                                             PyValue R) {
  PROC_TRY(BicycleModel model, bicycle_model(m, L, l_f, C_f, C_r));
  PROC_CHECK(check_positive({{"u", u}, {"R", R}}));
  PROC_TRY(PyValue D, turning_denominator(L, model.K, u));
  PROC_TRY(PyValue delta, py_div(D, R));
  PROC_TRY(bool below_critical, value_lt(PyValue::integer(0), D));
  PROC_CHECK(require(below_critical, "above the critical speed: no steady turn"));
  PROC_TRY(PyValue delta_degrees, math_call(qv::MathFunction::Degrees, delta));
  PROC_TRY(PyValue delta_out, round_result(delta_degrees));
  return outputs({{"delta", delta_out}});
}

ValueResult transport_steady_state_cornering(PyValue m, PyValue L, PyValue l_f, PyValue C_f, PyValue C_r, PyValue u,
                                             PyValue delta) {
  PROC_TRY(BicycleModel model, bicycle_model(m, L, l_f, C_f, C_r));
  PROC_CHECK(check_positive({{"u", u}}));
  // Either sign turns, to one side or the other.
  PROC_CHECK(check_finite({{"delta", delta}}));
  PROC_CHECK(require(!qv::value_eq(delta, PyValue::integer(0)), "give a non-zero steer angle"));
  PROC_TRY(PyValue D, turning_denominator(L, model.K, u));
  PROC_TRY(bool below_critical, value_lt(PyValue::integer(0), D));
  PROC_CHECK(require(below_critical, "above the critical speed: the vehicle has no steady turn"));

  PROC_TRY(PyValue u_delta, py_mul(u, delta));
  PROC_TRY(PyValue r, py_div(u_delta, D));
  // An extreme speed or stiffness can leave no yaw rate to divide the speed by.
  PROC_CHECK(require(!qv::value_eq(r, PyValue::integer(0)), "the yaw rate is too small to compute the turn radius"));
  // beta = delta (l_r - m l_f u^2 / (L C_r)) / D
  PROC_TRY(PyValue m_l_f, py_mul(m, l_f));
  PROC_TRY(PyValue m_l_f_u, py_mul(m_l_f, u));
  PROC_TRY(PyValue m_l_f_u_u, py_mul(m_l_f_u, u));
  PROC_TRY(PyValue L_C_r, py_mul(L, C_r));
  PROC_TRY(PyValue rear_slip_term, py_div(m_l_f_u_u, L_C_r));
  PROC_TRY(PyValue slip_arm, py_sub(model.l_r, rear_slip_term));
  PROC_TRY(PyValue delta_slip_arm, py_mul(delta, slip_arm));
  PROC_TRY(PyValue beta, py_div(delta_slip_arm, D));

  PROC_TRY(PyValue r_out, round_result(r));
  PROC_TRY(PyValue a_y, py_mul(u, r));
  PROC_TRY(PyValue a_y_out, round_result(a_y));
  // The radius is a magnitude, whichever way the vehicle turns.
  PROC_TRY(PyValue u_over_r, py_div(u, r));
  PROC_TRY(PyValue radius, qv::builtin_abs(u_over_r));
  PROC_TRY(PyValue R_out, round_result(radius));
  PROC_TRY(PyValue beta_degrees, math_call(qv::MathFunction::Degrees, beta));
  PROC_TRY(PyValue beta_out, round_result(beta_degrees));
  return outputs({{"r", r_out}, {"a_y", a_y_out}, {"R", R_out}, {"beta", beta_out}});
}

}  // namespace transport
