/*
 * Computes the time and distance to change speed under constant engine power against rolling,
 * grade and air resistance. It first finds the equilibrium speed, where the wheel power is just
 * used up, and refuses a speed change that would have to reach or cross it. The net force is then
 * built from the same F0 and K and integrated over speed from v1 to v2. The equilibrium test has
 * to come before the integration, because the force falls to zero at that speed.
 */
#include <array>
#include <string>

#include "procedures/checks.h"
#include "procedures/vehicle/performance.h"
#include "procedures/vehicle/resistance.h"
#include "procedures/vehicle/speed_change.h"
#include "py/arith.h"
#include "py/compare.h"
#include "py/power.h"
#include "pyfmt/format.h"

namespace transport {

using qv::py_div;
using qv::py_mul;
using qv::py_sub;
using qv::value_le;
using qv::value_lt;

namespace {

// The power left over at speed v: eta P - F0 v - K v^3.
PyValue power_balance(PyValue eta, PyValue P, PyValue F0, PyValue K) {
  // The balance is kept as power, not force, so it can be evaluated at v = 0, where it equals eta
  // P.
  return qv::new_function_value([eta = std::move(eta), P = std::move(P), F0 = std::move(F0), K = std::move(K)](
                                    std::span<const PyValue> args) -> ValueResult {
    const PyValue v = first_argument(args);
    PROC_TRY(PyValue wheel_power, py_mul(eta, P));
    PROC_TRY(PyValue resistance_power, py_mul(F0, v));
    PROC_TRY(PyValue left, py_sub(wheel_power, resistance_power));
    PROC_TRY(PyValue v_cubed, qv::value_pow(v, PyValue::integer(3)));
    PROC_TRY(PyValue drag_power, py_mul(K, v_cubed));
    return py_sub(left, drag_power);
  });
}

// The net force at speed v: eta P / v - F0 - K v^2.
PyValue net_tractive_force(PyValue eta, PyValue P, PyValue F0, PyValue K) {
  return qv::new_function_value([eta = std::move(eta), P = std::move(P), F0 = std::move(F0), K = std::move(K)](
                                    std::span<const PyValue> args) -> ValueResult {
    const PyValue v = first_argument(args);
    PROC_TRY(PyValue wheel_power, py_mul(eta, P));
    // The division needs a nonzero speed; the caller admits only positive v1 and v2.
    PROC_TRY(PyValue tractive, py_div(wheel_power, v));
    PROC_TRY(PyValue after_resistance, py_sub(tractive, F0));
    PROC_TRY(PyValue K_v, py_mul(K, v));
    PROC_TRY(PyValue drag, py_mul(K_v, v));
    return py_sub(after_resistance, drag);
  });
}

// Carries K and F0 along with the speed, so the force integrated later uses the same coefficients
// as the balance that was solved.
struct Equilibrium {
  PyValue K;
  PyValue F0;
  PyValue v_eq;
};

// The speed at which the power at the wheels balances the resistance.
PyResult<Equilibrium> equilibrium_speed(const PyValue& m, const PyValue& P, const PyValue& C_D, const PyValue& A,
                                        const PyValue& rho, const PyValue& f_r, const PyValue& G, const PyValue& eta) {
  PROC_TRY(PyValue rho_C_D, py_mul(rho, C_D));
  PROC_TRY(PyValue rho_C_D_A, py_mul(rho_C_D, A));
  PROC_TRY(PyValue K, py_div(rho_C_D_A, PyValue::integer(2)));
  PROC_TRY(PyValue F0, constant_resistance(m, f_r, G, PyValue::floating(0.0), PyValue::floating(1.0)));
  const PyValue balance = power_balance(eta, P, F0, K);
  // Double until the balance is no longer positive; the cube overflows the
  // float range at 2^342 at the latest, which ends the search with an error.
  PyValue hi = PyValue::floating(1.0);
  // With eta P and K positive the balance has one positive root, even when a descent makes F0
  // negative, so the first hi without power left lies at or beyond it. A root at 40 stops the
  // doubling at 64.
  for (;;) {
    PROC_TRY(PyValue at_hi, call_at(balance, hi));
    PROC_TRY(bool power_left, value_lt(PyValue::integer(0), at_hi));
    if (!power_left) break;
    PROC_TRY(PyValue doubled, py_mul(hi, PyValue::integer(2)));
    hi = std::move(doubled);
  }
  PROC_TRY(PyValue v_eq, bisect_root(balance, PyValue::floating(0.0), std::move(hi), PyValue::integer(400)));
  return Equilibrium{std::move(K), std::move(F0), std::move(v_eq)};
}

// Speeding up with both speeds below v_eq, or slowing down with both above
// it, each with a margin of one part in 10^9.
PyResult<bool> driven_by_the_power(const PyValue& v1, const PyValue& v2, const PyValue& v_eq) {
  const std::array<PyValue, 2> speeds{v1, v2};
  PROC_TRY(PyValue v_low, qv::builtin_minmax(speeds, false));
  PROC_TRY(PyValue v_high, qv::builtin_minmax(speeds, true));
  PROC_TRY(bool speeding_up, value_lt(v1, v2));
  if (speeding_up) {
    PROC_TRY(PyValue below_factor, py_sub(PyValue::integer(1), PyValue::floating(1e-9)));
    PROC_TRY(PyValue upper_limit, py_mul(v_eq, below_factor));
    PROC_TRY(bool below, value_lt(v_high, upper_limit));
    if (below) return true;
  }
  PROC_TRY(bool slowing_down, value_lt(v2, v1));
  if (!slowing_down) return false;
  PROC_TRY(PyValue above_factor, qv::py_add(PyValue::integer(1), PyValue::floating(1e-9)));
  PROC_TRY(PyValue lower_limit, py_mul(v_eq, above_factor));
  // For a slowdown the lower speed is the one nearest v_eq, so testing it covers both.
  return value_lt(lower_limit, v_low);
}

}  // namespace

ValueResult transport_acceleration_under_power(PyValue m, PyValue P, PyValue v1, PyValue v2, PyValue C_D, PyValue A,
                                               PyValue rho, PyValue f_r, PyValue G, PyValue eta, PyValue gamma) {
  PROC_CHECK(check_positive({{"m", m},
                             {"P", P},
                             {"v1", v1},
                             {"v2", v2},
                             {"C_D", C_D},
                             {"A", A},
                             {"rho", rho},
                             {"eta", eta},
                             {"gamma", gamma}}));
  PROC_CHECK(check_non_negative({{"f_r", f_r}}));
  PROC_CHECK(check_finite({{"G", G}}));
  PROC_TRY(bool efficiency_valid, value_le(eta, PyValue::integer(1)));
  PROC_CHECK(require(efficiency_valid, "the drivetrain efficiency must not exceed 1"));
  // Equal speeds are refused here with their own message; otherwise they would fail the
  // reachability test and get a misleading one.
  PROC_CHECK(require(!qv::value_eq(v1, v2), "the two speeds must differ"));
  PROC_TRY(Equilibrium equilibrium, equilibrium_speed(m, P, C_D, A, rho, f_r, G, eta));
  PROC_TRY(bool reachable, driven_by_the_power(v1, v2, equilibrium.v_eq));
  // Built on every path, as the refusal names the equilibrium speed.
  PROC_TRY(std::string v_eq_text, qv::format_value(equilibrium.v_eq, ".6g"));
  const std::string message =
      "the vehicle cannot go from v1 to v2: its equilibrium speed under this power is " + v_eq_text + " m/s";
  PROC_CHECK(require(reachable, message));

  // This force is positive below v_eq and negative above it, so its sign matches the direction of
  // travel from v1 to v2 that was just accepted.
  const PyValue F = net_tractive_force(eta, P, equilibrium.F0, equilibrium.K);
  // The points keep the order of travel, so a slowdown runs from the higher speed to the lower.
  const PyValue points = qv::new_list_value({v1, v2});
  // The first integral is read as the time and the second as the distance; the two must stay in
  // step with the order requested here.
  PROC_TRY(auto integrals, speed_change_integrals(gamma, m, F, points, IntegralOrder::TimeFirst));
  return outputs({{"t", integrals.first}, {"d", integrals.second}});
}

}  // namespace transport
