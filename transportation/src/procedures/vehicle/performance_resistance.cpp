/*
 * Works out the road load on a vehicle as rolling, aerodynamic and grade forces, then their sum
 * and the power needed to hold the speed. The force calculation is kept apart from the input
 * checks, so a caller that uses it directly has to validate its own values. Results stay unrounded
 * until the output step.
 */
#include "procedures/checks.h"
#include "procedures/gravity.h"
#include "procedures/rounding.h"
#include "procedures/vehicle/performance.h"
#include "procedures/runtime_ops.h"
#include "py/builtins.h"

namespace transport {

ValueResult resistance_forces(PyValue m, PyValue v, PyValue C_D, PyValue A, PyValue rho, PyValue f_r, PyValue G) {
  // G is rise over run, so the slope angle is its arctangent. At G = 0.3 the sine is about 0.287,
  // a little below the grade itself.
  PROC_TRY(PyValue theta, math_call(qv::MathFunction::Atan, G));
  PROC_TRY(PyValue g, gravity_alt());
  PROC_TRY(PyValue f_r_m, py_mul(f_r, m));
  PROC_TRY(PyValue f_r_m_g, py_mul(f_r_m, g));
  PROC_TRY(PyValue cos_theta, math_call(qv::MathFunction::Cos, theta));
  PROC_TRY(PyValue rolling, py_mul(f_r_m_g, cos_theta));
  // The square of the speed as two multiplications.
  PROC_TRY(PyValue half_rho, py_mul(PyValue::floating(0.5), rho));
  PROC_TRY(PyValue half_rho_C_D, py_mul(half_rho, C_D));
  PROC_TRY(PyValue drag_factor, py_mul(half_rho_C_D, A));
  PROC_TRY(PyValue drag_per_speed, py_mul(drag_factor, v));
  PROC_TRY(PyValue aerodynamic, py_mul(drag_per_speed, v));
  PROC_TRY(PyValue g_grade, gravity_alt());
  PROC_TRY(PyValue weight, py_mul(m, g_grade));
  PROC_TRY(PyValue sin_theta, math_call(qv::MathFunction::Sin, theta));
  // The sine keeps the sign of G, so a descent gives a negative force that pushes the vehicle
  // along.
  PROC_TRY(PyValue grade, py_mul(weight, sin_theta));
  qv::ValueVec forces;
  forces.reserve(3);
  forces.push_back(std::move(rolling));
  forces.push_back(std::move(aerodynamic));
  forces.push_back(std::move(grade));
  return qv::new_tuple_value(std::move(forces));
}

ValueResult transport_vehicle_resistance(PyValue m, PyValue v, PyValue C_D, PyValue A, PyValue rho, PyValue f_r,
                                         PyValue G) {
  PROC_CHECK(check_positive({{"m", m}, {"C_D", C_D}, {"A", A}, {"rho", rho}}));
  PROC_CHECK(check_finite({{"v", v}, {"f_r", f_r}, {"G", G}}));
  // Zero is accepted: the aerodynamic force and both powers are then 0, while rolling and grade
  // forces remain.
  PROC_TRY(bool moving_forward, value_le(PyValue::integer(0), v));
  PROC_CHECK(require(moving_forward, "the speed must be zero or positive"));
  PROC_TRY(bool f_r_in_range, value_le(PyValue::integer(0), f_r));
  if (f_r_in_range) {
    PROC_TRY(bool below_upper, value_le(f_r, PyValue::floating(0.1)));
    f_r_in_range = below_upper;
  }
  PROC_CHECK(require(f_r_in_range, "the rolling resistance coefficient must lie between 0 and 0.1"));
  // The limit applies to the size of the grade, so climbs and descents share it.
  PROC_TRY(PyValue grade_size, qv::builtin_abs(G));
  PROC_TRY(bool grade_in_range, value_le(grade_size, PyValue::floating(0.3)));
  PROC_CHECK(require(grade_in_range, "the grade must lie between -30% and 30%"));

  PROC_TRY(PyValue forces, resistance_forces(m, v, C_D, A, rho, f_r, G));
  // The reference points into the tuple held by forces, which must outlive its uses below. Items
  // 0, 1 and 2 are rolling, aerodynamic and grade.
  const qv::ValueVec& parts = forces.payload<qv::TupleObject>().items;
  PROC_TRY(PyValue rolling_and_aero, py_add(parts[0], parts[1]));
  // The total may be negative. With f_r = 0.01 and G = -0.05 the grade force is five times the
  // rolling force and opposite to it, so at low speed both F_total and P fall below zero.
  PROC_TRY(PyValue total, py_add(rolling_and_aero, parts[2]));
  // P and P_kW both from the unrounded total; P_kW is not derived from P.
  PROC_TRY(PyValue power, py_mul(total, v));
  PROC_TRY(PyValue power_again, py_mul(total, v));
  PROC_TRY(PyValue power_kw, py_div(power_again, PyValue::floating(1000.0)));
  PROC_TRY(PyValue roll_out, round_result(parts[0]));
  PROC_TRY(PyValue aero_out, round_result(parts[1]));
  PROC_TRY(PyValue grade_out, round_result(parts[2]));
  PROC_TRY(PyValue total_out, round_result(total));
  PROC_TRY(PyValue power_out, round_result(power));
  PROC_TRY(PyValue power_kw_out, round_result(power_kw));
  return outputs({{"F_roll", roll_out},
                  {"F_aero", aero_out},
                  {"F_grade", grade_out},
                  {"F_total", total_out},
                  {"P", power_out},
                  {"P_kW", power_kw_out}});
}

}  // namespace transport
