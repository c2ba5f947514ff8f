/*
 * Computes signal timings with the runtime's Python-style arithmetic helpers. Each procedure first
 * refuses unusable inputs, then works on unrounded values and rounds only what goes into its
 * outputs. The order matters, because the checks are what keep the later divisors above zero. The
 * procedures share no state. The two that take flow ratios read them differently, one through the
 * local helpers and the other through read_number_list.
 */
#include "procedures/traffic/signals.h"

#include "procedures/checks.h"
#include "procedures/readers.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "procedures/value_kinds.h"
#include "py/builtins.h"
#include "py/containers.h"

namespace transport {

namespace {

// Webster reads its ratios itself: a List or Tuple of at least two entries,
// each a number strictly between 0 and 1 (a NaN or an infinity is neither).
PyResult<bool> has_two_or_more(const PyValue& y) {
  if (!is_sequence(y)) return false;
  PROC_TRY(PyValue length, qv::value_len(y));
  return value_le(PyValue::integer(2), length);
}

PyResult<bool> is_flow_ratio(const PyValue& x) {
  // The kind test comes first, so an entry that is not a number yields false, and with it the
  // caller's own message, without ever reaching value_lt.
  if (!is_number_kind(x)) return false;
  PROC_TRY(bool above_zero, value_lt(PyValue::integer(0), x));
  if (!above_zero) return false;
  return value_lt(x, PyValue::integer(1));
}

}  // namespace

ValueResult transport_yellow_change_interval(PyValue v, PyValue t_r, PyValue a, PyValue G) {
  PROC_CHECK(check_positive({{"v", v}, {"a", a}}));
  PROC_CHECK(check_non_negative({{"t_r", t_r}}));
  PROC_CHECK(check_finite({{"G", G}}));
  // The deceleration available on the grade, a + g G, with g a literal 9.81.
  PROC_TRY(PyValue g_G, py_mul(PyValue::floating(9.81), G));
  // G carries a sign, so a downgrade lowers d and lengthens both results: a = 3 with G = -0.1
  // gives d = 3 - 0.981 = 2.019.
  PROC_TRY(PyValue d, py_add(a, g_G));
  PROC_TRY(bool decelerates, value_lt(PyValue::integer(0), d));
  // A steep enough downgrade brings d to zero or below even though a is positive. Both divisions
  // below use 2 d, so this check has to precede them.
  PROC_CHECK(require(decelerates, "a + g G must be positive"));
  PROC_TRY(PyValue twice_d, py_mul(PyValue::integer(2), d));
  PROC_TRY(PyValue braking_time, py_div(v, twice_d));
  // With v = 15, t_r = 1, a = 3 and G = 0, Y = 1 + 15 / 6 = 3.5 and x_c = 15 + 225 / 6 = 52.5.
  PROC_TRY(PyValue Y, py_add(t_r, braking_time));
  PROC_TRY(PyValue reaction_distance, py_mul(v, t_r));
  PROC_TRY(PyValue v_squared, py_mul(v, v));
  PROC_TRY(PyValue twice_d_again, py_mul(PyValue::integer(2), d));
  PROC_TRY(PyValue braking_distance, py_div(v_squared, twice_d_again));
  PROC_TRY(PyValue x_c, py_add(reaction_distance, braking_distance));
  PROC_TRY(PyValue Y_out, round_result(Y));
  PROC_TRY(PyValue x_c_out, round_result(x_c));
  return outputs({{"Y", Y_out}, {"x_c", x_c_out}});
}

ValueResult transport_webster_optimum_cycle(PyValue L, PyValue y) {
  PROC_CHECK(check_positive({{"L", L}}));
  PROC_TRY(bool enough_phases, has_two_or_more(y));
  PROC_CHECK(require(enough_phases, "give the critical flow ratio of at least two phases"));
  PROC_TRY(qv::ValueVec ratios, qv::value_iter_collect(y));
  for (const PyValue& ratio : ratios) {
    PROC_TRY(bool in_range, is_flow_ratio(ratio));
    PROC_CHECK(require(in_range, "each flow ratio must lie between 0 and 1"));
  }
  PROC_TRY(PyValue Y, qv::builtin_sum(y));
  // The limit is stricter than Y < 1: it keeps the divisor 1 - Y of both cycle formulas above
  // about 0.05, so neither divides by zero nor grows without bound near saturation.
  PROC_TRY(bool below_capacity, value_lt(Y, PyValue::floating(0.95)));
  PROC_CHECK(require(below_capacity,
                     "the sum of the critical flow ratios must be below 0.95 (the intersection is near or over "
                     "capacity)"));
  // C0 = (1.5 L + 5) / (1 - Y)
  PROC_TRY(PyValue scaled_lost_time, py_mul(PyValue::floating(1.5), L));
  PROC_TRY(PyValue numerator, py_add(scaled_lost_time, PyValue::integer(5)));
  PROC_TRY(PyValue spare, py_sub(PyValue::integer(1), Y));
  // With L = 10 and y = [0.3, 0.4], Y = 0.7, so C0 = 20 / 0.3 = 66.67 and C_min = 10 / 0.3 = 33.33
  // before final rounding.
  PROC_TRY(PyValue C0, py_div(numerator, spare));
  PROC_TRY(PyValue C0_out, round_result(C0));
  PROC_TRY(PyValue Y_out, round_result(Y));
  PROC_TRY(PyValue spare_again, py_sub(PyValue::integer(1), Y));
  PROC_TRY(PyValue C_min, py_div(L, spare_again));
  PROC_TRY(PyValue C_min_out, round_result(C_min));
  // Taken from the unrounded C0, so the rounding of the C0 output does not carry over into the
  // green time.
  PROC_TRY(PyValue green_total, py_sub(C0, L));
  PROC_TRY(PyValue green_total_out, round_result(green_total));
  return outputs({{"C0", C0_out}, {"Y", Y_out}, {"C_min", C_min_out}, {"green_total", green_total_out}});
}

ValueResult transport_signal_green_splits(PyValue C, PyValue L, PyValue y) {
  PROC_CHECK(check_positive({{"C", C}}));
  PROC_CHECK(check_non_negative({{"L", L}}));
  PROC_TRY(PyValue ratios, read_number_list("y", y, PyValue::none(), Positive{true}, NonNegative{false}));
  PROC_TRY(PyValue count, qv::value_len(ratios));
  PROC_TRY(bool enough_phases, value_le(PyValue::integer(2), count));
  PROC_CHECK(require(enough_phases, "give the flow ratio of at least two critical phases"));
  // A strict comparison, since C - L is the green time to share out and also the divisor of X_c.
  PROC_TRY(bool cycle_longer, value_lt(L, C));
  PROC_CHECK(require(cycle_longer, "the cycle must be longer than the lost time"));
  PROC_TRY(PyValue Y, qv::builtin_sum(ratios));
  PROC_TRY(bool servable, value_lt(Y, PyValue::integer(1)));
  PROC_CHECK(require(servable, "the critical flow ratios add up to 1 or more: no cycle can serve them"));
  // Each phase gets the effective green C - L in proportion to its ratio.
  PROC_TRY(qv::ValueVec phase_ratios, qv::value_iter_collect(ratios));
  qv::ValueVec greens;
  greens.reserve(phase_ratios.size());
  for (const PyValue& ratio : phase_ratios) {
    // The shares ratio / Y add up to 1, so the greens add up to C - L apart from float rounding.
    // With C = 60, L = 10 and y = [0.3, 0.2], the shares 0.6 and 0.4 of 50 give greens of 30 and
    // 20.
    PROC_TRY(PyValue share, py_div(ratio, Y));
    PROC_TRY(PyValue effective_green, py_sub(C, L));
    PROC_TRY(PyValue green, py_mul(share, effective_green));
    greens.push_back(std::move(green));
  }
  PROC_TRY(PyValue Y_C, py_mul(Y, C));
  PROC_TRY(PyValue effective_green, py_sub(C, L));
  // For the same example X_c = 0.5 * 60 / 50 = 0.6. A short cycle can push it above 1, which is
  // reported and not refused: C = 60 and L = 40 give 30 / 20 = 1.5.
  PROC_TRY(PyValue X_c, py_div(Y_C, effective_green));
  PROC_TRY(PyValue g_out, round_result(qv::new_list_value(std::move(greens))));
  PROC_TRY(PyValue X_c_out, round_result(X_c));
  return outputs({{"g", g_out}, {"X_c", X_c_out}});
}

}  // namespace transport
