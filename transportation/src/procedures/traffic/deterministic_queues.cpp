/*
 * Works out two queues in which demand outruns capacity for a while. The first carries unserved
 * vehicles from one interval to the next; its replay exists on runtime values and on plain
 * doubles, and interval_queue picks one after it has read both lists and matched their lengths.
 * The two replays must stay in step, operation for operation, because the work limit counts each
 * one. The second is a closed formula for a single capacity drop. Both round at the very end, so
 * no rounded figure feeds a later step.
 */
#include "procedures/traffic/deterministic_queues.h"

#include <utility>
#include <vector>

#include "procedures/checks.h"
#include "procedures/list_items.h"
#include "procedures/readers.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "py/containers.h"
#include "py/methods.h"

namespace transport {

namespace {

// The flags admit zero: an interval may bring no vehicles or serve none.
ValueResult read_counts(std::string_view name, PyValue counts) {
  return read_number_list(name, std::move(counts), PyValue::none(), Positive{false}, NonNegative{true});
}

// The interval replay on runtime values: the queue and served Lists and the
// longest queue.
struct Replay {
  // queue holds what is left at the end of each interval and served what left during it, both in
  // interval order.
  PyValue queue, served, longest;
};

// With arrivals 5, 2 and capacities 3, 4, the first interval leaves 2 and serves 3; the second has
// 2 + 2 = 4 present, leaves 0 and serves 4. The longest queue is 2.
PyResult<Replay> replay_on_values(const PyValue& a, const PyValue& c) {
  PyValue carried = PyValue::floating(0.0);
  const PyValue queue = qv::new_list_value({});
  const PyValue served = qv::new_list_value({});
  PROC_TRY(PyValue pairs, qv::builtin_zip(a, c));
  PROC_TRY(qv::PyIter intervals_in_order, qv::value_iter(pairs));
  PyValue pair;
  while (qv::iter_next(intervals_in_order, pair)) {
    PROC_TRY(PyValue arrived, qv::value_getitem(pair, PyValue::integer(0)));
    PROC_TRY(PyValue cap, qv::value_getitem(pair, PyValue::integer(1)));
    PROC_TRY(PyValue present, py_add(carried, arrived));
    PROC_TRY(PyValue left_over, py_sub(present, cap));
    // 0.0 first: on a tie the queue is the positive zero.
    const PyValue candidates[] = {PyValue::floating(0.0), left_over};
    PROC_TRY(PyValue remaining, qv::builtin_minmax(candidates, true));
    // The sum is formed a second time, which costs another counted operation; the form on doubles
    // repeats it as well, so change both or neither.
    PROC_TRY(PyValue present_again, py_add(carried, arrived));
    PROC_TRY(PyValue done, py_sub(present_again, remaining));
    PROC_CHECK(append_item(served, done));
    // Replaced only now, since both sums above need the queue from the previous interval.
    carried = remaining;
    PROC_CHECK(append_item(queue, carried));
  }
  PROC_TRY(PyValue longest, largest_item(queue));
  return Replay{queue, served, std::move(longest)};
}

// The same replay on the doubles of two equally long, non-empty Float Lists.
PyResult<Replay> replay_on_doubles(const std::vector<double>& a, const std::vector<double>& c) {
  auto refused = [] { return qv::operation_step_refused(); };
  std::vector<double> queue;
  std::vector<double> served;
  queue.reserve(a.size());
  served.reserve(a.size());
  double carried = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // One refusal test stands before each operation that the other replay counts: five per
    // interval (add, subtract, maximum, add, subtract), then one per comparison in the search for
    // the longest queue. Three intervals thus take 15 + 2 = 17.
    if (refused()) return qv::work_limit_error();
    const double present = carried + a[i];
    if (refused()) return qv::work_limit_error();
    const double left_over = present - c[i];
    if (refused()) return qv::work_limit_error();
    const double remaining = 0.0 < left_over ? left_over : 0.0;
    if (refused()) return qv::work_limit_error();
    const double present_again = carried + a[i];
    if (refused()) return qv::work_limit_error();
    served.push_back(present_again - remaining);
    carried = remaining;
    queue.push_back(carried);
  }
  // Needs at least one interval; the caller sends empty lists to the other replay.
  double longest = queue.front();  // max() keeps the first of equal items
  for (std::size_t i = 1; i < queue.size(); ++i) {
    if (refused()) return qv::work_limit_error();
    if (longest < queue[i]) longest = queue[i];
  }
  return Replay{qv::new_float_list_value(queue), qv::new_float_list_value(served), PyValue::floating(longest)};
}

}  // namespace

ValueResult transport_interval_queue(PyValue arrivals, PyValue capacity) {
  return detail::interval_queue(std::move(arrivals), std::move(capacity), true);
}

ValueResult detail::interval_queue(PyValue arrivals, PyValue capacity, bool doubles_allowed) {
  PROC_TRY(PyValue a, read_counts("arrivals", std::move(arrivals)));
  PROC_TRY(PyValue c, read_counts("capacity", std::move(capacity)));
  PROC_TRY(PyValue capacities, qv::value_len(c));
  // A lone capacity is repeated as a list: [4] with three intervals becomes [4, 4, 4].
  if (value_eq(capacities, PyValue::integer(1))) {
    PROC_TRY(PyValue intervals, qv::value_len(a));
    PROC_TRY(c, py_mul(c, intervals));
  }
  PROC_TRY(PyValue capacities_now, qv::value_len(c));
  PROC_TRY(PyValue intervals, qv::value_len(a));
  // Tested after the repetition, so a lone capacity passes. Without this test, zip would stop at
  // the shorter list and silently drop the remaining intervals.
  PROC_CHECK(require(value_eq(capacities_now, intervals),
                     "give one capacity for every interval (or a single capacity for all)"));

  std::vector<double> a_doubles;
  std::vector<double> c_doubles;
  // Unless both lists yield doubles, the replay runs on runtime values.
  const bool on_doubles = doubles_allowed && qv::float_list_items(a, a_doubles) && qv::float_list_items(c, c_doubles) &&
                          !a_doubles.empty() && a_doubles.size() == c_doubles.size();
  PROC_TRY(Replay replay, on_doubles ? replay_on_doubles(a_doubles, c_doubles) : replay_on_values(a, c));
  PROC_TRY(PyValue queue_out, round_result(replay.queue));
  PROC_TRY(PyValue longest_out, round_result(replay.longest));
  PROC_TRY(PyValue served_out, round_result(replay.served));
  return outputs({{"queue", queue_out}, {"Q_max", longest_out}, {"served", served_out}});
}

// For lam 0.5, mu 0.75, mu_r 0.25 and t_r 600, the queue grows at 0.25 to 150 vehicles and clears
// in another 600 s. T is 1200 s or 20 min, and D_total is 150 * 1200 / 2 / 3600 = 25 vehicle
// hours.
ValueResult transport_bottleneck_queue(PyValue lam, PyValue mu, PyValue mu_r, PyValue t_r) {
  PROC_CHECK(check_positive({{"lam", lam}, {"mu", mu}, {"mu_r", mu_r}, {"t_r", t_r}}));
  bool ordered = false;
  // Both comparisons are strict: the first makes the queue grow, the second keeps the divisor mu -
  // lam above zero.
  PROC_TRY(bool overloaded, value_lt(mu_r, lam));
  if (overloaded) {
    PROC_TRY(ordered, value_lt(lam, mu));
  }
  PROC_CHECK(require(ordered, "need reduced capacity < arrival flow < full capacity"));
  // The queue grows at lam - mu_r during the reduction and clears at mu - lam.
  PROC_TRY(PyValue growth, py_sub(lam, mu_r));
  PROC_TRY(PyValue q_max, py_mul(growth, t_r));
  PROC_TRY(PyValue clearing, py_sub(mu, lam));
  PROC_TRY(PyValue clearing_time, py_div(q_max, clearing));
  PROC_TRY(PyValue duration, py_add(t_r, clearing_time));
  PROC_TRY(PyValue minutes, py_div(duration, PyValue::integer(60)));
  // The triangle under the queue, in vehicle seconds, then vehicle hours.
  PROC_TRY(PyValue area, py_mul(q_max, duration));
  PROC_TRY(PyValue half_area, py_div(area, PyValue::integer(2)));
  PROC_TRY(PyValue delay_hours, py_div(half_area, PyValue::integer(3600)));
  PROC_TRY(PyValue q_out, round_result(q_max));
  PROC_TRY(PyValue t_out, round_result(duration));
  PROC_TRY(PyValue t_min_out, round_result(minutes));
  PROC_TRY(PyValue delay_out, round_result(delay_hours));
  return outputs({{"Q_max", q_out}, {"T", t_out}, {"T_min", t_min_out}, {"D_total", delay_out}});
}

}  // namespace transport
