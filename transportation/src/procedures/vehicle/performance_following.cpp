/*
 * Finds the smallest starting gap that keeps a follower from running into a leader when both drive
 * at the same speed and the leader brakes first. Each vehicle's position is built as a function of
 * time, measured from the moment the leader starts to brake. Follower minus leader is then
 * evaluated at the few times where it can peak, and the largest value is the gap. Both functions
 * hold their own copies of the inputs, so they can be called at any candidate time and in any
 * order.
 */
#include <optional>

#include "procedures/checks.h"
#include "procedures/list_items.h"
#include "procedures/rounding.h"
#include "procedures/vehicle/performance.h"
#include "procedures/vehicle/speed_change.h"
#include "procedures/runtime_ops.h"
#include "py/containers.h"

namespace transport {

namespace {

// Distance of the leader from its start at time t: braking from t = 0 until
// it stands at T_l.
PyValue leader_position(PyValue T_l, PyValue v, PyValue a_l) {
  return qv::new_function_value([T_l = std::move(T_l), v = std::move(v), a_l = std::move(a_l)](
                                    std::span<const PyValue> args) -> ValueResult {
    const PyValue t = first_argument(args);
    // Clamping the time at T_l freezes the leader where it stopped; without it the parabola would
    // carry it backwards.
    PROC_TRY(PyValue u, min_of(t, T_l));
    PROC_TRY(PyValue cruise, py_mul(v, u));
    PROC_TRY(PyValue a_u, py_mul(a_l, u));
    PROC_TRY(PyValue a_u_u, py_mul(a_u, u));
    PROC_TRY(PyValue lost, py_div(a_u_u, PyValue::integer(2)));
    return py_sub(cruise, lost);
  });
}

// Distance of the follower: constant speed through the reaction time, then
// braking until it stands at T_f.
PyValue follower_position(PyValue t_r, PyValue v, PyValue T_f, PyValue a_f) {
  return qv::new_function_value([t_r = std::move(t_r), v = std::move(v), T_f = std::move(T_f),
                                 a_f = std::move(a_f)](std::span<const PyValue> args) -> ValueResult {
    const PyValue t = first_argument(args);
    // The two branches agree at t = t_r, where s is 0, so the position has no jump there.
    PROC_TRY(bool reacting, value_le(t, t_r));
    if (reacting) return py_mul(v, t);
    PROC_TRY(PyValue until, min_of(t, T_f));
    PROC_TRY(PyValue s, py_sub(until, t_r));
    PROC_TRY(PyValue reaction_run, py_mul(v, t_r));
    PROC_TRY(PyValue braking_run, py_mul(v, s));
    PROC_TRY(PyValue run, py_add(reaction_run, braking_run));
    PROC_TRY(PyValue a_s, py_mul(a_f, s));
    PROC_TRY(PyValue a_s_s, py_mul(a_s, s));
    PROC_TRY(PyValue lost, py_div(a_s_s, PyValue::integer(2)));
    return py_sub(run, lost);
  });
}

// The equal-speed time when the follower brakes harder and it comes while
// both still move; nothing otherwise.
PyResult<std::optional<PyValue>> equal_speed_time(const PyValue& t_r, const PyValue& a_l, const PyValue& a_f,
                                                   const PyValue& T_l, const PyValue& T_f) {
  PROC_TRY(bool follower_harder, value_lt(a_l, a_f));
  if (!follower_harder) return std::optional<PyValue>();
  // Speeds match when a_l t = a_f (t - t_r), which gives t = a_f t_r / (a_f - a_l). The test above
  // keeps the divisor positive.
  PROC_TRY(PyValue a_f_t_r, py_mul(a_f, t_r));
  PROC_TRY(PyValue difference, py_sub(a_f, a_l));
  PROC_TRY(PyValue t_eq, py_div(a_f_t_r, difference));
  PROC_TRY(bool after_reaction, value_lt(t_r, t_eq));
  if (!after_reaction) return std::optional<PyValue>();
  // Once either vehicle stands, the straight-line speeds behind the formula no longer hold, so a
  // later t_eq is dropped.
  PROC_TRY(PyValue first_stop, min_of(T_l, T_f));
  PROC_TRY(bool both_moving, value_lt(t_eq, first_stop));
  if (!both_moving) return std::optional<PyValue>();
  return std::optional<PyValue>(std::move(t_eq));
}

}  // namespace

// With v = 30, t_r = 1, a_l = 4 and a_f = 6, T_l is 7.5, T_f is 6 and t_eq is 3. The differences
// are 2 at t_r, -7.5 when both stand and 6 at t_eq, so the gap is 6.
ValueResult transport_safe_following_gap(PyValue v, PyValue t_r, PyValue a_l, PyValue a_f) {
  PROC_CHECK(check_positive({{"v", v}, {"t_r", t_r}, {"a_l", a_l}, {"a_f", a_f}}));
  PROC_TRY(PyValue T_l, py_div(v, a_l));
  PROC_TRY(PyValue follower_braking_time, py_div(v, a_f));
  // T_f counts from the leader's braking, like T_l, so the reaction time is part of it.
  PROC_TRY(PyValue T_f, py_add(t_r, follower_braking_time));
  const PyValue leader = leader_position(T_l, v, a_l);
  const PyValue follower = follower_position(t_r, v, T_f, a_f);

  PROC_TRY(PyValue both_stopped, max_of(T_l, T_f));
  qv::ValueVec candidates{t_r, std::move(both_stopped)};
  PROC_TRY(std::optional<PyValue> t_eq, equal_speed_time(t_r, a_l, a_f, T_l, T_f));
  if (t_eq) candidates.push_back(std::move(*t_eq));

  qv::ValueVec differences;
  differences.reserve(candidates.size());
  for (const PyValue& t : candidates) {
    PROC_TRY(PyValue x_follower, call_at(follower, t));
    PROC_TRY(PyValue x_leader, call_at(leader, t));
    PROC_TRY(PyValue difference, py_sub(x_follower, x_leader));
    differences.push_back(std::move(difference));
  }
  const PyValue difference_list = qv::new_list_value(std::move(differences));
  PROC_TRY(PyValue gap, largest_item(difference_list));
  PROC_TRY(PyValue gap_out, round_result(gap));
  return outputs({{"gap", gap_out}});
}

}  // namespace transport
