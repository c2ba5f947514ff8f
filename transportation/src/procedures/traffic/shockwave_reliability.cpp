/*
 * Computes the speed and direction of the boundary between two measured traffic states, and
 * summary indices for a list of observed travel times. The two procedures are independent; the
 * helpers above them name the shock's direction and validate the list. Validation of the list runs
 * in a fixed order, length before entries, so that the later iteration and division by the count
 * have a sequence of at least five items to work on.
 */
#include "procedures/traffic/shockwave_reliability.h"

#include "procedures/checks.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "procedures/traffic/speed_samples.h"
#include "procedures/value_kinds.h"
#include "py/builtins.h"
#include "py/containers.h"

namespace transport {

namespace {

// Zero is tested first because the flag is false for a standing shock as well as for one moving
// upstream.
const char* shock_direction(const PyValue& u, bool moves_downstream) {
  if (value_eq(u, PyValue::integer(0))) return "stationary";
  return moves_downstream ? "downstream" : "upstream";
}

// "give at least five travel times" unless a List or Tuple of five or more.
PyStatus require_five_times(const PyValue& times) {
  // Anything that is not a sequence leaves this false and gets the same refusal as a short list,
  // without its length being asked for.
  bool enough = false;
  if (is_sequence(times)) {
    PROC_TRY(PyValue count, qv::value_len(times));
    PROC_TRY(enough, value_le(PyValue::integer(5), count));
  }
  return require(enough, "give at least five travel times");
}

// Stops at the first bad entry. It iterates directly, so the value must already have passed
// require_five_times.
PyStatus require_positive_times(const PyValue& times) {
  PROC_TRY(qv::PyIter entries, qv::value_iter(times));
  PyValue t;
  while (qv::iter_next(entries, t)) {
    // A non-numeric entry stays false and is refused with the same message, never reaching the
    // comparison.
    bool positive = false;
    if (is_number_kind(t)) {
      PROC_TRY(positive, value_lt(PyValue::integer(0), t));
    }
    PROC_CHECK(require(positive, "every travel time must be positive"));
  }
  return qv::ok_status();
}

}  // namespace

// The shock speed is the flow change over the density change. From q1 = 0.4, k1 = 0.02 to q2 =
// 0.2, k2 = 0.08 the speeds are 20 and 2.5 m/s, and u = -0.2 / 0.06, about -3.33 m/s or -12 km/h,
// so upstream. Swapping the states flips both differences and leaves u unchanged.
ValueResult transport_shockwave_speed(PyValue q1, PyValue k1, PyValue q2, PyValue k2) {
  PROC_CHECK(check_positive({{"k1", k1}, {"k2", k2}}));
  PROC_CHECK(check_non_negative({{"q1", q1}, {"q2", q2}}));
  PROC_TRY(PyValue speed1, py_div(q1, k1));
  PROC_TRY(PyValue speed2, py_div(q2, k2));
  // Equal densities would make the divisor of u zero.
  const bool two_states = !value_eq(k1, k2) && !value_eq(speed1, speed2);
  PROC_CHECK(require(two_states, "the two states must differ in density and speed"));
  // Positive exactly when the denser state is the slower one.
  PROC_TRY(PyValue speed_drop, py_sub(speed1, speed2));
  PROC_TRY(PyValue density_rise, py_sub(k2, k1));
  PROC_TRY(PyValue agreement, py_mul(speed_drop, density_rise));
  PROC_TRY(bool consistent, value_lt(PyValue::integer(0), agreement));
  PROC_CHECK(require(consistent, "the states are inconsistent: a denser state must be slower"));
  PROC_TRY(PyValue flow_change, py_sub(q2, q1));
  PROC_TRY(PyValue density_change, py_sub(k2, k1));
  PROC_TRY(PyValue u_raw, py_div(flow_change, density_change));
  // A shock this slow against the states' own speeds is a standing one.
  const PyValue flows[] = {q1, q2};
  const PyValue densities[] = {k1, k2};
  PROC_TRY(PyValue most_flow, qv::builtin_minmax(flows, true));
  PROC_TRY(PyValue least_density, qv::builtin_minmax(densities, false));
  // The largest flow over the smallest density is at least as large as either state's speed, which
  // makes it a scale for judging u; in the example it is 0.4 / 0.02 = 20.
  PROC_TRY(PyValue speed_scale, py_div(most_flow, least_density));
  PROC_TRY(PyValue u, chop(u_raw, speed_scale));
  bool downstream = false;
  if (!value_eq(u, PyValue::integer(0))) {
    PROC_TRY(downstream, value_lt(PyValue::integer(0), u));
  }
  PROC_TRY(PyValue u_kmh_out, to_kmh(u));
  PROC_TRY(PyValue u_ms_out, round_result(u));
  return outputs(
      {{"u", u_kmh_out}, {"u_ms", u_ms_out}, {"direction", qv::new_str_value(shock_direction(u, downstream))}});
}

// Times 10, 10, 10, 10, 20 with t_free = 10 have mean 12. The type 7 percentile sits 0.8 of the
// way from the fourth to the fifth value, so t95 = 18, buffer_index = 0.5, planning_time_index =
// 1.8 and travel_time_index = 1.2.
ValueResult transport_travel_time_reliability(PyValue times, PyValue t_free) {
  PROC_CHECK(require_five_times(times));
  PROC_CHECK(require_positive_times(times));
  PROC_CHECK(check_positive({{"t_free", t_free}}));
  PROC_TRY(PyValue total, qv::builtin_sum(times));
  PROC_TRY(PyValue count, qv::value_len(times));
  PROC_TRY(PyValue mean, py_div(total, count));
  PROC_TRY(PyValue t95, percentile_type7(times, PyValue::integer(95)));
  PROC_TRY(PyValue excess, py_sub(t95, mean));
  // The buffer is relative to the mean, while the two indices below are relative to t_free.
  PROC_TRY(PyValue buffer_index, py_div(excess, mean));
  PROC_TRY(PyValue planning_time_index, py_div(t95, t_free));
  PROC_TRY(PyValue travel_time_index, py_div(mean, t_free));
  PROC_TRY(PyValue mean_out, round_result(mean));
  PROC_TRY(PyValue t95_out, round_result(t95));
  PROC_TRY(PyValue buffer_out, round_result(buffer_index));
  PROC_TRY(PyValue planning_out, round_result(planning_time_index));
  PROC_TRY(PyValue travel_out, round_result(travel_time_index));
  return outputs({{"mean", mean_out},
                  {"t95", t95_out},
                  {"buffer_index", buffer_out},
                  {"planning_time_index", planning_out},
                  {"travel_time_index", travel_out}});
}

}  // namespace transport
