/*
 * Finds the distance and time a train needs to change speed when the force on it varies with the
 * speed. Each procedure checks its inputs, then builds a net force F(v) as a Function value from
 * the brake or traction force, the Davis resistance and the grade force. It evaluates F at the
 * critical end of the speed range before integrating, because the integrands divide by F and need
 * it positive throughout. speed_change_integrals then does the integration and the rounding, so
 * the procedures return its values as they are.
 */
#include "procedures/checks.h"
#include "procedures/gravity.h"
#include "procedures/vehicle/railway.h"
#include "procedures/vehicle/speed_change.h"
#include "procedures/runtime_ops.h"

namespace transport {

namespace {

// Brake force, resistance and gradient together against the motion.
PyValue train_retarding_force(PyValue F_b, PyValue R, PyValue F_grade) {
  // The captures are moved in by value, so the Function value owns its operands and stays valid
  // after this call returns.
  return qv::new_function_value([F_b = std::move(F_b), R = std::move(R), F_grade = std::move(F_grade)](
                                    std::span<const PyValue> args) -> ValueResult {
    const PyValue v = first_argument(args);
    PROC_TRY(PyValue resistance, call_at(R, v));
    PROC_TRY(PyValue braking, py_add(F_b, resistance));
    return py_add(braking, F_grade);
  });
}

// Tractive effort less resistance and gradient: constant effort up to the
// break speed v_b, constant power above it (so P / v is never formed at 0).
PyValue train_net_force(PyValue v_b, PyValue F_max, PyValue P, PyValue R, PyValue F_grade) {
  return qv::new_function_value([v_b = std::move(v_b), F_max = std::move(F_max), P = std::move(P), R = std::move(R),
                                 F_grade = std::move(F_grade)](std::span<const PyValue> args) -> ValueResult {
    const PyValue v = first_argument(args);
    // Both laws agree at v_b, so the effort has no jump there, only a kink. With P = 3,000,000 W
    // and F_max = 300,000 N, v_b is 10 m/s: at 8 m/s the effort is 300,000 N, at 20 m/s it is
    // 150,000 N.
    PROC_TRY(bool constant_effort, value_le(v, v_b));
    PyValue effort = F_max;
    if (!constant_effort) {
      PROC_TRY(PyValue power_limited, py_div(P, v));
      effort = std::move(power_limited);
    }
    PROC_TRY(PyValue resistance, call_at(R, v));
    PROC_TRY(PyValue after_resistance, py_sub(effort, resistance));
    return py_sub(after_resistance, F_grade);
  });
}

// The along-track part of the weight on grade G, positive uphill.
ValueResult grade_force(const PyValue& m, const PyValue& G) {
  // G is a slope ratio, so the weight is scaled by sin(atan(G)), slightly less than G itself.
  // Downhill the result is negative: it weakens the retarding force when braking and adds to the
  // net force when accelerating.
  PROC_TRY(PyValue g, gravity());
  PROC_TRY(PyValue weight, py_mul(m, g));
  PROC_TRY(PyValue theta, math_call(qv::MathFunction::Atan, G));
  PROC_TRY(PyValue sin_theta, math_call(qv::MathFunction::Sin, theta));
  return py_mul(weight, sin_theta);
}

// Two samples are enough: the effort never rises with speed and the resistance never falls for B,
// C >= 0, so F is least at v2. The surplus there must exceed 1e-9 of F_max, for example 0.0003 N
// for 300,000 N, since a force near zero makes the integrands blow up.
PyResult<bool> enough_tractive_effort(const PyValue& F, const PyValue& F_max, const PyValue& v1, const PyValue& v2) {
  PROC_TRY(PyValue least_surplus, py_mul(PyValue::floating(1e-9), F_max));
  PROC_TRY(PyValue at_v2, call_at(F, v2));
  PROC_TRY(bool above_at_v2, value_lt(least_surplus, at_v2));
  if (!above_at_v2) return false;
  PROC_TRY(PyValue at_v1, call_at(F, v1));
  return value_lt(PyValue::integer(0), at_v1);
}

PyValue single_item_list(const PyValue& x) { return qv::new_list_value({x}); }

// [v1], [v_b] when it lies strictly inside (v1, v2), [v2], concatenated.
ValueResult acceleration_points(const PyValue& v1, const PyValue& v_b, const PyValue& v2) {
  // The kink at v_b becomes an end point, so each piece of the integral sees one smooth law. From
  // 0 to 20 m/s, v_b = 10 gives [0, 10, 20] and v_b = 25 gives [0, 20]. The strict comparisons
  // also keep out a piece of zero width.
  PyValue middle = qv::new_list_value(qv::ValueVec{});
  PROC_TRY(bool above_start, value_lt(v1, v_b));
  if (above_start) {
    PROC_TRY(bool below_end, value_lt(v_b, v2));
    if (below_end) middle = single_item_list(v_b);
  }
  PROC_TRY(PyValue head, py_add(single_item_list(v1), middle));
  return py_add(head, single_item_list(v2));
}

}  // namespace

ValueResult davis_resistance(PyValue A, PyValue B, PyValue C) {
  // The coefficients are checked once, when the function is built, and not at each evaluation.
  // Callers rely on the signs: they make the resistance non-decreasing in speed.
  PROC_CHECK(check_non_negative({{"A", A}, {"B", B}, {"C", C}}));
  return qv::new_function_value([A = std::move(A), B = std::move(B), C = std::move(C)](
                                    std::span<const PyValue> args) -> ValueResult {
    const PyValue v = first_argument(args);
    PROC_TRY(PyValue B_v, py_mul(B, v));
    PROC_TRY(PyValue linear, py_add(A, B_v));
    PROC_TRY(PyValue C_v, py_mul(C, v));
    PROC_TRY(PyValue C_v_v, py_mul(C_v, v));
    return py_add(linear, C_v_v);
  });
}

ValueResult transport_train_braking_distance(PyValue m, PyValue v1, PyValue F_b, PyValue A, PyValue B, PyValue C,
                                             PyValue G, PyValue gamma, PyValue v2) {
  PROC_CHECK(check_positive({{"m", m}, {"v1", v1}, {"F_b", F_b}, {"gamma", gamma}}));
  PROC_CHECK(check_non_negative({{"v2", v2}}));
  PROC_CHECK(check_finite({{"G", G}}));
  // Equal speeds are refused as well, while v2 = 0, a full stop, is allowed.
  PROC_TRY(bool slower, value_lt(v2, v1));
  PROC_CHECK(require(slower, "the final speed must be below the initial speed"));
  PROC_TRY(PyValue R, davis_resistance(A, B, C));
  PROC_TRY(PyValue F_grade, grade_force(m, G));
  const PyValue F = train_retarding_force(F_b, R, F_grade);
  // With B, C >= 0 the force is least at the final speed.
  PROC_TRY(PyValue at_v2, call_at(F, v2));
  // Only a negative grade force can fail this test. A 400 t train on G = -0.03 is pulled downhill
  // by roughly 118 kN, so 100 kN of braking plus 5 kN of resistance is refused.
  PROC_TRY(bool slows, value_lt(PyValue::integer(0), at_v2));
  PROC_CHECK(require(slows, "the train does not slow down on this downgrade with this braking force"));
  // The list rises from v2 to v1 although the train slows from v1 to v2; this gives positive
  // integrals over a positive retarding force.
  const PyValue points = qv::new_list_value({v2, v1});
  PROC_TRY(auto integrals, speed_change_integrals(gamma, m, F, points, IntegralOrder::DistanceFirst));
  // DistanceFirst changes only the order of evaluation. The pair is still (time, distance), so S
  // is the second member.
  return outputs({{"S", integrals.second}, {"t", integrals.first}});
}

ValueResult transport_train_acceleration(PyValue m, PyValue v1, PyValue v2, PyValue F_max, PyValue P, PyValue A,
                                         PyValue B, PyValue C, PyValue G, PyValue gamma) {
  PROC_CHECK(check_positive({{"m", m}, {"v2", v2}, {"F_max", F_max}, {"P", P}, {"gamma", gamma}}));
  PROC_CHECK(check_non_negative({{"v1", v1}}));
  PROC_CHECK(check_finite({{"G", G}}));
  PROC_TRY(bool faster, value_lt(v1, v2));
  PROC_CHECK(require(faster, "the final speed must exceed the initial speed"));
  PROC_TRY(PyValue R, davis_resistance(A, B, C));
  PROC_TRY(PyValue F_grade, grade_force(m, G));
  // F_max has passed the positive check, so this division has a non-zero divisor.
  PROC_TRY(PyValue v_b, py_div(P, F_max));
  const PyValue F = train_net_force(v_b, F_max, P, R, F_grade);
  PROC_TRY(bool accelerates, enough_tractive_effort(F, F_max, v1, v2));
  PROC_CHECK(require(accelerates, "the tractive effort does not exceed the resistance up to the final speed"));
  PROC_TRY(PyValue points, acceleration_points(v1, v_b, v2));
  PROC_TRY(auto integrals, speed_change_integrals(gamma, m, F, points, IntegralOrder::TimeFirst));
  return outputs({{"t", integrals.first}, {"d", integrals.second}});
}

}  // namespace transport
