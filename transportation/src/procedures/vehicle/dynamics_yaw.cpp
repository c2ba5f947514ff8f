// Natural frequency and damping of the bicycle model's coupled lateral and
// yaw motion, from the characteristic equation of its two-state system.
#include "procedures/checks.h"
#include "procedures/rounding.h"
#include "procedures/vehicle/bicycle.h"
#include "procedures/vehicle/dynamics.h"
#include "procedures/runtime_ops.h"
#include "py/power.h"

namespace transport {

namespace {

constexpr double kPi = 3.141592653589793;

// The sum of the axles' stiffness moments C_f l_f^2 + C_r l_r^2, squares as powers.
ValueResult stiffness_moment(const PyValue& C_f, const PyValue& l_f, const PyValue& C_r, const PyValue& l_r) {
  PROC_TRY(PyValue l_f_squared, qv::value_pow(l_f, PyValue::integer(2)));
  PROC_TRY(PyValue front, py_mul(C_f, l_f_squared));
  PROC_TRY(PyValue l_r_squared, qv::value_pow(l_r, PyValue::integer(2)));
  PROC_TRY(PyValue rear, py_mul(C_r, l_r_squared));
  return py_add(front, rear);
}

}  // namespace

ValueResult transport_yaw_natural_frequency(PyValue m, PyValue Iz, PyValue L, PyValue l_f, PyValue C_f, PyValue C_r,
                                            PyValue u) {
  PROC_TRY(BicycleModel model, bicycle_model(m, L, l_f, C_f, C_r));
  PROC_CHECK(check_positive({{"Iz", Iz}, {"u", u}}));
  // wn^2 = C_f C_r L^2 / (m Iz u^2) (1 + K u^2 / L)
  PROC_TRY(PyValue C_f_C_r, py_mul(C_f, C_r));
  PROC_TRY(PyValue C_f_C_r_L, py_mul(C_f_C_r, L));
  PROC_TRY(PyValue C_f_C_r_L_L, py_mul(C_f_C_r_L, L));
  PROC_TRY(PyValue m_Iz, py_mul(m, Iz));
  PROC_TRY(PyValue m_Iz_u, py_mul(m_Iz, u));
  PROC_TRY(PyValue m_Iz_u_u, py_mul(m_Iz_u, u));
  // A speed near zero can leave nothing to divide by.
  const bool divisible = !qv::value_eq(m_Iz_u_u, PyValue::integer(0));
  PROC_CHECK(require(divisible, "m Iz u^2 is too small to compute the natural frequency"));
  PROC_TRY(PyValue A, py_div(C_f_C_r_L_L, m_Iz_u_u));
  PROC_TRY(PyValue K_u, py_mul(model.K, u));
  PROC_TRY(PyValue K_u_u, py_mul(K_u, u));
  PROC_TRY(PyValue K_u_u_over_L, py_div(K_u_u, L));
  PROC_TRY(PyValue B, py_add(PyValue::integer(1), K_u_u_over_L));
  PROC_TRY(PyValue wn_squared, py_mul(A, B));
  PROC_TRY(bool stable, value_lt(PyValue::integer(0), wn_squared));
  PROC_CHECK(require(stable, "above the critical speed: the yaw motion is unstable"));

  // The trace T = -(C_f + C_r) / (m u) - (C_f l_f^2 + C_r l_r^2) / (Iz u).
  PROC_TRY(PyValue stiffness_sum, py_add(C_f, C_r));
  PROC_TRY(PyValue negated_sum, py_neg(stiffness_sum));
  PROC_TRY(PyValue m_u, py_mul(m, u));
  PROC_TRY(PyValue lateral_term, py_div(negated_sum, m_u));
  PROC_TRY(PyValue moment, stiffness_moment(C_f, l_f, C_r, model.l_r));
  PROC_TRY(PyValue Iz_u, py_mul(Iz, u));
  PROC_TRY(PyValue yaw_term, py_div(moment, Iz_u));
  PROC_TRY(PyValue trace, py_sub(lateral_term, yaw_term));

  PROC_TRY(PyValue wn, math_call(qv::MathFunction::Sqrt, wn_squared));
  PROC_TRY(PyValue negated_trace, py_neg(trace));
  PROC_TRY(PyValue twice_wn, py_mul(PyValue::integer(2), wn));
  PROC_TRY(PyValue zeta, py_div(negated_trace, twice_wn));
  PROC_TRY(PyValue two_pi, py_mul(PyValue::integer(2), PyValue::floating(kPi)));
  PROC_TRY(PyValue f_n, py_div(wn, two_pi));

  PROC_TRY(PyValue wn_out, round_result(wn));
  PROC_TRY(PyValue zeta_out, round_result(zeta));
  PROC_TRY(PyValue f_n_out, round_result(f_n));
  return outputs({{"wn", wn_out}, {"zeta", zeta_out}, {"f_n", f_n_out}});
}

}  // namespace transport
