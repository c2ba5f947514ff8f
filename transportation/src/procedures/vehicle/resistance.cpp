/*
 * Solves slowing under F0 + K v^2 without numerical integration, for a braked and for a coasting
 * vehicle. Both procedures check their inputs, get F0 from constant_resistance and K from
 * drag_factor, and pass them to coast_down_integrals. Its Tuple is taken apart by position and
 * rounded only in the procedures. The closed form needs F0 and K positive: the input checks cover
 * the factors of K, and F0 is tested once it is known.
 */
#include "procedures/vehicle/resistance.h"

#include "procedures/checks.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"

namespace transport {

ValueResult constant_resistance(PyValue m, PyValue f_r, PyValue G, PyValue mu, PyValue eta) {
  PROC_TRY(PyValue theta, math_call(qv::MathFunction::Atan, G));
  PROC_TRY(PyValue weight, py_mul(m, PyValue::floating(9.81)));
  // Braking and rolling resistance both act through the normal force, so they share the cosine,
  // while the grade acts through the sine. For m = 1000, eta = 0.9, mu = 0.7, f_r = 0.01 on the
  // level, F0 = 9810 * 0.64 = 6278.4 N.
  PROC_TRY(PyValue braking_share, py_mul(eta, mu));
  PROC_TRY(PyValue coefficient, py_add(braking_share, f_r));
  PROC_TRY(PyValue cos_theta, math_call(qv::MathFunction::Cos, theta));
  PROC_TRY(PyValue sin_theta, math_call(qv::MathFunction::Sin, theta));
  PROC_TRY(PyValue normal_part, py_mul(coefficient, cos_theta));
  PROC_TRY(PyValue per_weight, py_add(normal_part, sin_theta));
  return py_mul(weight, per_weight);
}

ValueResult coast_down_integrals(PyValue m, PyValue F0, PyValue K, PyValue gamma, PyValue v1, PyValue v2) {
  PROC_TRY(PyValue gm, py_mul(gamma, m));
  // Distance: gm / (2K) ln((F0 + K v1^2) / (F0 + K v2^2)), the logarithm taken
  // as log1p of the quotient's excess over 1 so that a small speed change
  // keeps its digits.
  PROC_TRY(PyValue twice_K, py_mul(PyValue::integer(2), K));
  PROC_TRY(PyValue distance_scale, py_div(gm, twice_K));
  PROC_TRY(PyValue v1_squared, py_mul(v1, v1));
  PROC_TRY(PyValue v2_squared, py_mul(v2, v2));
  // The force quotient equals 1 + K (v1^2 - v2^2) / (F0 + K v2^2). With F0 = 200, K = 0.5, v1 =
  // 20, v2 = 10 the excess is 150 / 250 = 0.6, and for gm = 1000 the distance is 1000 * ln(1.6) =
  // 470 m.
  PROC_TRY(PyValue squares_difference, py_sub(v1_squared, v2_squared));
  PROC_TRY(PyValue excess_force, py_mul(K, squares_difference));
  PROC_TRY(PyValue K_v2, py_mul(K, v2));
  PROC_TRY(PyValue drag_at_v2, py_mul(K_v2, v2));
  PROC_TRY(PyValue force_at_v2, py_add(F0, drag_at_v2));
  PROC_TRY(PyValue excess_ratio, py_div(excess_force, force_at_v2));
  PROC_TRY(PyValue log_ratio, math_call(qv::MathFunction::Log1p, excess_ratio));
  PROC_TRY(PyValue distance, py_mul(distance_scale, log_ratio));
  // Time: gm / sqrt(K F0) (atan(v1 s) - atan(v2 s)), s = sqrt(K / F0).
  PROC_TRY(PyValue K_over_F0, py_div(K, F0));
  // s turns the speeds into pure numbers for the arctangent. With the same figures s = 0.05, the
  // angles are atan(1) and atan(0.5), and the time is 100 * 0.3217 = 32.2 s. F0 is a divisor here
  // and a factor under the next root, hence the need for a positive value.
  PROC_TRY(PyValue s, math_call(qv::MathFunction::Sqrt, K_over_F0));
  PROC_TRY(PyValue K_F0, py_mul(K, F0));
  PROC_TRY(PyValue root_K_F0, math_call(qv::MathFunction::Sqrt, K_F0));
  PROC_TRY(PyValue time_scale, py_div(gm, root_K_F0));
  PROC_TRY(PyValue v1_s, py_mul(v1, s));
  PROC_TRY(PyValue angle1, math_call(qv::MathFunction::Atan, v1_s));
  PROC_TRY(PyValue v2_s, py_mul(v2, s));
  PROC_TRY(PyValue angle2, math_call(qv::MathFunction::Atan, v2_s));
  PROC_TRY(PyValue angle_difference, py_sub(angle1, angle2));
  PROC_TRY(PyValue time, py_mul(time_scale, angle_difference));
  qv::ValueVec pair;
  pair.reserve(2);
  pair.push_back(std::move(distance));
  pair.push_back(std::move(time));
  return qv::new_tuple_value(std::move(pair));
}

namespace {

// K = rho C_D A / 2, the drag factor of drag = K v^2.
ValueResult drag_factor(const PyValue& rho, const PyValue& C_D, const PyValue& A) {
  // For rho = 1.2, C_D = 0.3 and A = 2.2 this gives K = 0.792 / 2 = 0.396.
  PROC_TRY(PyValue rho_C_D, py_mul(rho, C_D));
  PROC_TRY(PyValue rho_C_D_A, py_mul(rho_C_D, A));
  return py_div(rho_C_D_A, PyValue::integer(2));
}

// The (distance, time) Tuple of coast_down_integrals, taken apart.
struct DistanceAndTime {
  // The field order has to match the Tuple, because take_apart fills the struct by position.
  PyValue distance;
  PyValue time;
};

// Reads two items without looking at the length, so it fits only a Tuple with at least two, such
// as coast_down_integrals builds.
PyResult<DistanceAndTime> take_apart(const PyValue& pair) {
  PROC_TRY(qv::ValueVec items, qv::value_iter_collect(pair));
  return DistanceAndTime{std::move(items[0]), std::move(items[1])};
}

}  // namespace

ValueResult transport_braking_with_air_resistance(PyValue m, PyValue v1, PyValue mu, PyValue C_D, PyValue A,
                                                  PyValue rho, PyValue f_r, PyValue G, PyValue eta, PyValue gamma,
                                                  PyValue v2) {
  PROC_CHECK(check_positive({{"m", m}, {"v1", v1}, {"mu", mu}, {"C_D", C_D}, {"A", A}, {"rho", rho},
                             {"eta", eta}, {"gamma", gamma}}));
  PROC_CHECK(check_non_negative({{"f_r", f_r}, {"v2", v2}}));
  PROC_CHECK(check_finite({{"G", G}}));
  PROC_TRY(bool slower, value_lt(v2, v1));
  PROC_CHECK(require(slower, "the final speed must be below the initial speed"));
  // Together with the positive check this keeps eta in (0, 1]; exactly 1 is accepted.
  PROC_TRY(bool efficiency_in_range, value_le(eta, PyValue::integer(1)));
  PROC_CHECK(require(efficiency_in_range, "the braking efficiency must not exceed 1"));
  PROC_TRY(PyValue F0, constant_resistance(m, f_r, G, mu, eta));
  // With mu and eta positive and f_r not negative, only a downhill grade can bring F0 to zero or
  // below. The test comes before the integrals, which divide by F0.
  PROC_TRY(bool retards, value_lt(PyValue::integer(0), F0));
  PROC_CHECK(require(retards, "the constant retarding force must be positive (the grade is too steep)"));
  PROC_TRY(PyValue K, drag_factor(rho, C_D, A));
  PROC_TRY(PyValue pair, coast_down_integrals(m, F0, K, gamma, v1, v2));
  PROC_TRY(DistanceAndTime run, take_apart(pair));
  PROC_TRY(PyValue S_out, round_result(run.distance));
  PROC_TRY(PyValue t_out, round_result(run.time));
  return outputs({{"S", S_out}, {"t", t_out}});
}

ValueResult transport_coast_down(PyValue m, PyValue v1, PyValue v2, PyValue C_D, PyValue A, PyValue rho,
                                 PyValue f_r, PyValue G, PyValue gamma) {
  PROC_CHECK(check_positive({{"m", m}, {"v1", v1}, {"C_D", C_D}, {"A", A}, {"rho", rho}, {"gamma", gamma}}));
  PROC_CHECK(check_non_negative({{"f_r", f_r}, {"v2", v2}}));
  PROC_CHECK(check_finite({{"G", G}}));
  PROC_TRY(bool slower, value_lt(v2, v1));
  PROC_CHECK(require(slower, "the final speed must be below the initial speed"));
  // Coasting: no braking force.
  PROC_TRY(PyValue F0, constant_resistance(m, f_r, G, PyValue::floating(0.0), PyValue::floating(1.0)));
  // With no braking term, F0 rests on f_r and the grade alone. On the level with f_r = 0 it is
  // exactly zero and the case is refused, even though air drag would still slow the vehicle. A
  // grade of -0.05 with f_r = 0.01 is refused too, since the sine outweighs the rolling part.
  PROC_TRY(bool retards, value_lt(PyValue::integer(0), F0));
  PROC_CHECK(require(retards, "rolling resistance plus grade must retard the vehicle (F0 > 0)"));
  PROC_TRY(PyValue K, drag_factor(rho, C_D, A));
  PROC_TRY(PyValue pair, coast_down_integrals(m, F0, K, gamma, v1, v2));
  PROC_TRY(DistanceAndTime run, take_apart(pair));
  // The outputs lead with the time here and with the distance in the braking procedure; the named
  // fields keep the two from being swapped.
  PROC_TRY(PyValue t_out, round_result(run.time));
  PROC_TRY(PyValue d_out, round_result(run.distance));
  return outputs({{"t", t_out}, {"d", d_out}});
}

}  // namespace transport
