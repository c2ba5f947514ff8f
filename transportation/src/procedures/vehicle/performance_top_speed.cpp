#include <array>
#include <cstdint>
#include <initializer_list>

#include "procedures/checks.h"
#include "procedures/rounding.h"
#include "procedures/vehicle/performance.h"
#include "procedures/vehicle/speed_change.h"
#include "procedures/runtime_ops.h"
#include "py/builtins.h"
#include "py/containers.h"
#include "py/power.h"

namespace transport {

namespace {

// The power balance (K v^3 + F0 v) - eta P, negative below the top speed.
// Only this procedure evaluates it, so it is a plain function object rather
// than a Function value called through the runtime.
struct PowerBalance {
  PyValue K;
  PyValue F0;
  PyValue etaP;

  ValueResult operator()(const PyValue& v) const {
    PROC_TRY(PyValue v_cubed, qv::value_pow(v, PyValue::integer(3)));
    PROC_TRY(PyValue drag_power, py_mul(K, v_cubed));
    PROC_TRY(PyValue resistance_power, py_mul(F0, v));
    PROC_TRY(PyValue absorbed, py_add(drag_power, resistance_power));
    return py_sub(absorbed, etaP);
  }
};

PyResult<bool> negative_at(const PowerBalance& f, const PyValue& v) {
  PROC_TRY(PyValue value, f(v));
  return value_lt(value, PyValue::integer(0));
}

ValueResult midpoint(const PyValue& lo, const PyValue& hi) {
  PROC_TRY(PyValue sum, py_add(lo, hi));
  return py_mul(PyValue::floating(0.5), sum);
}

// Doubles the upper end until the balance is no longer negative there, then
// halves the bracket until its midpoint meets an end; the midpoint of the
// final bracket.
ValueResult bisect_top_speed(const PowerBalance& balance, PyValue lo, PyValue hi, std::int64_t halvings) {
  for (;;) {
    PROC_TRY(bool below_root, negative_at(balance, hi));
    if (!below_root) break;
    PROC_TRY(PyValue doubled, py_mul(hi, PyValue::integer(2)));
    hi = std::move(doubled);
  }
  for (std::int64_t i = 0; i < halvings; ++i) {
    PROC_TRY(PyValue mid, midpoint(lo, hi));
    // The bracket is two adjacent floats once the midpoint meets an end.
    if (qv::value_eq(mid, lo) || qv::value_eq(mid, hi)) break;
    PROC_TRY(bool below_root, negative_at(balance, mid));
    if (below_root) {
      lo = std::move(mid);
    } else {
      hi = std::move(mid);
    }
  }
  return midpoint(lo, hi);
}

// The same search on the doubles of Float values, for when every value in it
// is a Float: each counted operation spends its step first, as the operators
// do, and gives the double they give.
class FloatTopSpeedSearch {
 public:
  FloatTopSpeedSearch(double K, double F0, double etaP) : K_(K), F0_(F0), etaP_(etaP) {}

  PyResult<double> bisect(double lo, double hi, std::int64_t halvings) const {
    for (;;) {
      PROC_TRY(bool below_root, negative_at(hi));
      if (!below_root) break;
      if (qv::operation_step_refused()) return qv::work_limit_error();
      hi = hi * 2.0;
    }
    for (std::int64_t i = 0; i < halvings; ++i) {
      PROC_TRY(double mid, midpoint(lo, hi));
      if (mid == lo || mid == hi) break;
      PROC_TRY(bool below_root, negative_at(mid));
      if (below_root) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    return midpoint(lo, hi);
  }

 private:
  static PyResult<double> midpoint(double lo, double hi) {
    if (qv::operation_step_refused()) return qv::work_limit_error();
    const double sum = lo + hi;
    if (qv::operation_step_refused()) return qv::work_limit_error();
    return 0.5 * sum;
  }

  PyResult<bool> negative_at(double v) const {
    PROC_TRY(PyValue v_cubed, qv::py_float_pow(v, 3.0));  // a Float or Overflow
    if (qv::operation_step_refused()) return qv::work_limit_error();
    const double drag_power = K_ * v_cubed.as_float();
    if (qv::operation_step_refused()) return qv::work_limit_error();
    const double resistance_power = F0_ * v;
    if (qv::operation_step_refused()) return qv::work_limit_error();
    const double absorbed = drag_power + resistance_power;
    if (qv::operation_step_refused()) return qv::work_limit_error();
    const double value = absorbed - etaP_;
    if (qv::operation_step_refused()) return qv::work_limit_error();
    return value < 0.0;
  }

  double K_;
  double F0_;
  double etaP_;
};

bool all_floats(std::initializer_list<const PyValue*> values) {
  for (const PyValue* v : values) {
    if (!v->is(Kind::Float)) return false;
  }
  return true;
}

PyResult<bool> inclusive_unit_range(const PyValue& f_r, const PyValue& G) {
  PROC_TRY(bool f_r_not_negative, value_le(PyValue::integer(0), f_r));
  if (!f_r_not_negative) return false;
  PROC_TRY(bool f_r_small, value_le(f_r, PyValue::floating(0.1)));
  if (!f_r_small) return false;
  PROC_TRY(PyValue grade_size, qv::builtin_abs(G));
  return value_le(grade_size, PyValue::floating(0.3));
}

PyResult<bool> efficiency_in_range(const PyValue& eta) {
  PROC_TRY(bool positive, value_lt(PyValue::integer(0), eta));
  if (!positive) return false;
  return value_le(eta, PyValue::integer(1));
}

}  // namespace

ValueResult transport_top_speed(PyValue m, PyValue P, PyValue C_D, PyValue A, PyValue rho, PyValue f_r, PyValue G,
                                PyValue eta) {
  PROC_CHECK(check_positive({{"m", m}, {"P", P}, {"C_D", C_D}, {"A", A}, {"rho", rho}}));
  PROC_CHECK(check_finite({{"f_r", f_r}, {"G", G}, {"eta", eta}}));
  PROC_TRY(bool coefficients_valid, inclusive_unit_range(f_r, G));
  PROC_CHECK(require(coefficients_valid, "need 0 <= f_r <= 0.1 and |G| <= 0.3"));
  PROC_TRY(bool eta_valid, efficiency_in_range(eta));
  PROC_CHECK(require(eta_valid, "the drivetrain efficiency must lie in (0, 1]"));

  PROC_TRY(PyValue theta, math_call(qv::MathFunction::Atan, G));
  PROC_TRY(PyValue half_rho, py_mul(PyValue::floating(0.5), rho));
  PROC_TRY(PyValue half_rho_C_D, py_mul(half_rho, C_D));
  PROC_TRY(PyValue K, py_mul(half_rho_C_D, A));
  // g is written in here as Float 9.81, not read from the gravity slots.
  PROC_TRY(PyValue weight, py_mul(m, PyValue::floating(9.81)));
  PROC_TRY(PyValue cos_theta, math_call(qv::MathFunction::Cos, theta));
  PROC_TRY(PyValue rolling_share, py_mul(f_r, cos_theta));
  PROC_TRY(PyValue sin_theta, math_call(qv::MathFunction::Sin, theta));
  PROC_TRY(PyValue per_weight, py_add(rolling_share, sin_theta));
  PROC_TRY(PyValue F0, py_mul(weight, per_weight));
  PROC_TRY(PyValue etaP, py_mul(eta, P));

  // Bracket: below lo the balance is negative (at lo too, unevaluated); the
  // closed-form upper end seldom needs doubling.
  PyValue lo = PyValue::floating(0.0);
  PROC_TRY(bool downhill_pull, value_lt(F0, PyValue::integer(0)));
  if (downhill_pull) {
    PROC_TRY(PyValue minus_F0, qv::py_neg(F0));
    PROC_TRY(PyValue three_K, py_mul(PyValue::integer(3), K));
    PROC_TRY(PyValue ratio, py_div(minus_F0, three_K));
    PROC_TRY(PyValue minimum_at, math_call(qv::MathFunction::Sqrt, ratio));
    lo = std::move(minimum_at);
  }
  PROC_TRY(PyValue twice_lo, py_mul(PyValue::integer(2), lo));
  PROC_TRY(PyValue drag_only_power, py_div(etaP, K));
  PROC_TRY(PyValue third, py_div(PyValue::integer(1), PyValue::integer(3)));
  PROC_TRY(PyValue drag_only_speed, qv::value_pow(drag_only_power, third));
  const std::array<PyValue, 3> candidates{PyValue::floating(1.0), twice_lo, drag_only_speed};
  PROC_TRY(PyValue hi, qv::builtin_minmax(candidates, true));
  PROC_TRY(const std::int64_t halvings, qv::value_as_index(PyValue::integer(300)));
  PyValue v;
  if (all_floats({&K, &F0, &etaP, &lo, &hi})) {
    const FloatTopSpeedSearch search(K.as_float(), F0.as_float(), etaP.as_float());
    PROC_TRY(const double root, search.bisect(lo.as_float(), hi.as_float(), halvings));
    v = PyValue::floating(root);
  } else {
    PROC_TRY(v, bisect_top_speed(PowerBalance{K, F0, etaP}, lo, hi, halvings));
  }
  PROC_TRY(bool moves, value_lt(PyValue::floating(0.5), v));
  PROC_CHECK(require(moves, "no steady top speed (the power does not overcome the resistance)"));
  PROC_TRY(PyValue v_out, round_result(v));
  PROC_TRY(PyValue v_kmh_out, to_kmh(v));
  return outputs({{"v_max", v_out}, {"v_max_kmh", v_kmh_out}});
}

}  // namespace transport
