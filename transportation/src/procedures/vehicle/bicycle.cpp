/*
 * Derives a two-axle vehicle's rear axle distance and K from its mass, geometry and axle
 * stiffnesses, then turns K into a behaviour and a speed. The axle check runs inside
 * bicycle_model, which the procedure calls before any arithmetic of its own, so the later
 * divisions work on inputs already tested as positive. Rounding is left to the outputs, and
 * intermediate results are carried on unrounded.
 */
#include "procedures/vehicle/bicycle.h"

#include <array>

#include "procedures/checks.h"
#include "procedures/gravity.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "py/builtins.h"

namespace transport {

PyStatus check_axle_position(const PyValue& L, const PyValue& l_f) {
  PROC_CHECK(check_positive({{"L", L}, {"l_f", l_f}}));
  // Strict, so l_f = L is refused: it would put the centre of gravity on the rear axle and make L
  // - l_f zero.
  PROC_TRY(bool inside, value_lt(l_f, L));
  return require(inside, "the distance from the front axle to the centre of gravity must be less than the wheelbase");
}

PyResult<BicycleModel> bicycle_model(const PyValue& m, const PyValue& L, const PyValue& l_f, const PyValue& C_f,
                                     const PyValue& C_r) {
  PROC_CHECK(check_positive({{"m", m}, {"C_f", C_f}, {"C_r", C_r}}));
  PROC_CHECK(check_axle_position(L, l_f));
  PROC_TRY(PyValue l_r, py_sub(L, l_f));
  // K = m ((L - l_f) / (L C_f) - l_f / (L C_r)); the rear distance is formed afresh.
  PROC_TRY(PyValue L_C_f, py_mul(L, C_f));
  PROC_TRY(PyValue rear_arm, py_sub(L, l_f));
  PROC_TRY(PyValue front_compliance, py_div(rear_arm, L_C_f));
  PROC_TRY(PyValue L_C_r, py_mul(L, C_r));
  PROC_TRY(PyValue rear_compliance, py_div(l_f, L_C_r));
  PROC_TRY(PyValue compliance_difference, py_sub(front_compliance, rear_compliance));
  // With m = 1500, L = 2.5, l_f = 1.0 and both stiffnesses 100000, the terms are 6e-6 and 4e-6, so
  // K = 0.003.
  PROC_TRY(PyValue K, py_mul(m, compliance_difference));
  return BicycleModel{std::move(l_r), std::move(K)};
}

ValueResult transport_understeer_gradient(PyValue m, PyValue L, PyValue l_f, PyValue C_f, PyValue C_r) {
  PROC_TRY(BicycleModel model, bicycle_model(m, L, l_f, C_f, C_r));
  const PyValue& K = model.K;
  // Neutral steer within rounding noise of the mass over the softer axle.
  PROC_TRY(PyValue scaled_mass, py_mul(PyValue::floating(1e-12), m));
  const std::array<PyValue, 2> stiffnesses{C_f, C_r};
  PROC_TRY(PyValue softer, qv::builtin_minmax(stiffnesses, false));
  PROC_TRY(PyValue tolerance, py_div(scaled_mass, softer));
  PROC_TRY(PyValue K_magnitude, qv::builtin_abs(K));
  // A K equal to the tolerance still counts as neutral, and passing this test guarantees a
  // non-zero divisor for L / |K|.
  PROC_TRY(bool steers, value_lt(tolerance, K_magnitude));
  PROC_CHECK(require(steers, "neutral steer (K = 0): no characteristic or critical speed"));
  // One formula for both signs: characteristic speed (K > 0) or critical speed (K < 0).
  PROC_TRY(PyValue L_over_K, py_div(L, K_magnitude));
  // L = 2.5 and K = 0.003 give sqrt(833.3), about 28.9 m/s.
  PROC_TRY(PyValue v_c, math_call(qv::MathFunction::Sqrt, L_over_K));

  PROC_TRY(PyValue K_out, round_result(K));
  PROC_TRY(PyValue g, gravity());
  PROC_TRY(PyValue K_g, py_mul(K, g));
  PROC_TRY(PyValue K_g_degrees, math_call(qv::MathFunction::Degrees, K_g));
  PROC_TRY(PyValue K_deg_per_g_out, round_result(K_g_degrees));
  // Zero was refused above, so a false result here can only mean a negative K.
  PROC_TRY(bool understeers, value_lt(PyValue::integer(0), K));
  PyValue behaviour = qv::new_str_value(understeers ? "understeer" : "oversteer");
  PROC_TRY(PyValue v_c_out, round_result(v_c));
  PROC_TRY(PyValue v_c_kmh_out, to_kmh(v_c));
  return outputs({{"K", K_out},
                  {"K_deg_per_g", K_deg_per_g_out},
                  {"behaviour", behaviour},
                  {"v_c", v_c_out},
                  {"v_c_kmh", v_c_kmh_out}});
}

}  // namespace transport
