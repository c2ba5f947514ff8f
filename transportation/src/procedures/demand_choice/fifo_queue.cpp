#include "procedures/demand_choice/fifo_queue.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "procedures/checks.h"
#include "procedures/list_items.h"
#include "procedures/demand_choice/server_count.h"
#include "procedures/readers.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "py/builtins.h"
#include "py/compare.h"
#include "py/containers.h"
#include "py/merge_sort.h"

namespace transport {

namespace {

using qv::ValueVec;

// op(x, y) for the items of two lists of this procedure's own taken in step,
// as zip pairs them (up to the shorter), without building the pairs.
template <class Op>
PyStatus for_each_pair(const ValueVec& first, const ValueVec& second, Op op) {
  const std::size_t count = std::min(first.size(), second.size());
  for (std::size_t i = 0; i < count; ++i) PROC_CHECK(op(first[i], second[i]));
  return qv::ok_status();
}

// Every neighbouring pair compared first, then all must hold: equal times pass.
PyResult<bool> is_non_decreasing(const PyValue& arrivals) {
  const ValueVec& times = list_items(arrivals);
  bool ordered = true;
  for (std::size_t i = 1; i < times.size(); ++i) {
    PROC_TRY(bool le, value_le(times[i - 1], times[i]));
    ordered = ordered && le;
  }
  return ordered;
}

// Servers beyond the number of arrivals are never busy when a customer
// comes, so the free-time list needs at most one entry per arrival; this
// also keeps a huge count (such as 10^10) from being built at all.
PyValue held_servers(const PyValue& c, const PyValue& arrival_count) {
  if (c.is(Kind::Bool)) return PyValue::integer(1);  // only true passes the count check
  if (c.is(Kind::Int) && c.as_int() < arrival_count.as_int()) return c;
  return arrival_count;
}

struct Replay {
  ValueVec waits;
  ValueVec departures;
  ValueVec starts;  // service starts, for the line's events
};

// The free times form a binary min-heap, free[0] the earliest. Once free[0]
// is replaced by a later time, sifting it down restores that in O(log c)
// uncounted comparisons, as a sort's are; sorting the whole list again for
// every customer would cost O(c log c) each and stall on long inputs.
PyStatus restore_earliest_first(const PyValue& free) {
  ValueVec& times = free.payload<qv::ListObject>().items;
  std::size_t at = 0;
  while (true) {
    std::size_t earliest = at;
    for (const std::size_t child : {2 * at + 1, 2 * at + 2}) {
      if (child >= times.size()) break;
      PROC_TRY(qv::Ordering order, qv::value_cmp(times[child], times[earliest]));
      if (order == qv::Ordering::Less) earliest = child;
    }
    if (earliest == at) return qv::ok_status();
    std::swap(times[at], times[earliest]);
    at = earliest;
  }
}

// Each customer in arrival order starts at the later of its arrival and the
// earliest free time and takes that server; servers are known only by
// their free times, so which of equally early ones serves is immaterial.
PyResult<Replay> serve_in_order(const PyValue& arrivals, const PyValue& service, const PyValue& servers) {
  PROC_TRY(PyValue first_arrival, qv::value_getitem(arrivals, PyValue::integer(0)));
  PROC_TRY(PyValue free, py_mul(qv::new_list_value({first_arrival}), servers));
  // At least one server: free[0] always exists.
  PyValue& earliest_free = free.payload<qv::ListObject>().items[0];
  Replay replay;
  auto serve = [&](const PyValue& a, const PyValue& s) -> PyStatus {
    PROC_TRY(PyValue start, max_of(a, earliest_free));
    PROC_TRY(PyValue wait, py_sub(start, a));
    replay.waits.push_back(std::move(wait));
    PROC_TRY(PyValue departure, py_add(start, s));
    replay.departures.push_back(std::move(departure));
    PROC_TRY(PyValue next_free, py_add(start, s));
    earliest_free = std::move(next_free);
    replay.starts.push_back(std::move(start));
    return restore_earliest_first(free);
  };
  PROC_CHECK(for_each_pair(list_items(arrivals), list_items(service), serve));
  return replay;
}

// A change of the line: +1 when a waiting customer arrives, -1 when it
// starts service.
struct QueueEvent {
  PyValue time;
  std::int64_t change;
};

// Orders the events as sorting the tuples (time, change) would, in
// uncounted comparisons; keeps the first error of comparing two times.
class EventOrder {
 public:
  bool operator()(const QueueEvent& x, const QueueEvent& y) {
    if (x.time.is(Kind::Float) && y.time.is(Kind::Float)) {
      if (x.time.as_float() != y.time.as_float()) return x.time.as_float() < y.time.as_float();
      return x.change < y.change;
    }
    PyResult<qv::Ordering> order = qv::value_cmp(x.time, y.time);
    if (!order) {
      if (!error_) error_ = std::move(order).error();
      return false;
    }
    if (*order != qv::Ordering::Equal) return *order == qv::Ordering::Less;
    return x.change < y.change;
  }
  std::optional<PyError>& error() { return error_; }

 private:
  std::optional<PyError> error_;
};

// The longest line: at equal times starts come first. A start is taken as
// served, not as arrival plus wait: that sum can land one bit late and put
// a start after an arrival at the same instant, counting one vehicle too many.
ValueResult longest_line(const PyValue& arrivals, const Replay& replay) {
  const PyValue zero = PyValue::integer(0);
  // The joins, then the starts: each list picks the waiting customers by
  // its own test of the wait.
  std::vector<QueueEvent> events;
  auto join = [&](const PyValue& a, const PyValue& wait) -> PyStatus {
    PROC_TRY(bool waited, value_lt(zero, wait));
    if (waited) events.push_back({a, 1});
    return qv::ok_status();
  };
  PROC_CHECK(for_each_pair(list_items(arrivals), replay.waits, join));
  auto start = [&](const PyValue& start_time, const PyValue& wait) -> PyStatus {
    PROC_TRY(bool waited, value_lt(zero, wait));
    if (waited) events.push_back({start_time, -1});
    return qv::ok_status();
  };
  PROC_CHECK(for_each_pair(replay.starts, replay.waits, start));
  // The two lists joined by + are one counted operation.
  if (qv::operation_step_refused()) return qv::work_limit_error();
  // Stable, as sorted() is: the sweep reads only the changes, which equal
  // events share, so the order of the line is that of the tuples.
  EventOrder order;
  qv::stable_merge_sort(events, std::ref(order));
  if (order.error()) return std::move(*order.error());
  PyValue q = PyValue::integer(0);
  PyValue peak = PyValue::integer(0);
  for (const QueueEvent& event : events) {
    PROC_TRY(q, qv::value_iadd(q, PyValue::integer(event.change)));
    PROC_TRY(peak, max_of(peak, q));
  }
  return peak;
}

ValueResult mean_of(const PyValue& values, const PyValue& count) {
  PROC_TRY(PyValue total, qv::math_fsum(values));
  return py_div(total, count);
}

// Wait plus service, customer by customer.
ValueResult times_in_system(const ValueVec& waits, const PyValue& service) {
  ValueVec times;
  times.reserve(waits.size());
  PROC_CHECK(for_each_pair(waits, list_items(service), [&times](const PyValue& w, const PyValue& s) -> PyStatus {
    PROC_TRY(PyValue time, py_add(w, s));
    times.push_back(std::move(time));
    return qv::ok_status();
  }));
  return qv::new_list_value(std::move(times));
}

}  // namespace

PyValue queue_event_key() {
  return qv::new_function_value([](std::span<const PyValue> args) -> PyResult<PyValue> {
    const PyValue item = args.empty() ? PyValue::none() : args[0];
    PROC_TRY(PyValue time, qv::value_getitem(item, PyValue::integer(0)));
    PROC_TRY(PyValue change, qv::value_getitem(item, PyValue::integer(1)));
    return qv::new_tuple_value({std::move(time), std::move(change)});
  });
}

ValueResult transport_fifo_queue_simulation(PyValue arrivals, PyValue service, PyValue c) {
  PROC_TRY(arrivals, read_number_list("arrivals", arrivals, PyValue::none(), Positive{false}, NonNegative{true}));
  PROC_TRY(service, read_number_list("service", service, PyValue::none(), Positive{true}, NonNegative{false}));
  PROC_TRY(bool whole, is_server_count(c, PyValue::none()));
  PROC_CHECK(require(whole, "the number of servers must be a whole number >= 1"));
  PROC_TRY(PyValue n, qv::value_len(arrivals));
  PROC_TRY(PyValue service_count, qv::value_len(service));
  if (value_eq(service_count, PyValue::integer(1))) {
    PROC_TRY(service, py_mul(service, n));
  }
  PROC_TRY(PyValue paired_count, qv::value_len(service));
  PROC_CHECK(require(value_eq(paired_count, n), "give one service time for every arrival (or one for all)"));
  PROC_TRY(bool ordered, is_non_decreasing(arrivals));
  PROC_CHECK(require(ordered, "arrival times must be in increasing order"));

  PROC_TRY(Replay replay, serve_in_order(arrivals, service, held_servers(c, n)));
  PROC_TRY(PyValue peak, longest_line(arrivals, replay));
  const PyValue waits = qv::new_list_value(replay.waits);
  const PyValue departures = qv::new_list_value(std::move(replay.departures));

  PROC_TRY(PyValue waits_out, round_result(waits));
  PROC_TRY(PyValue mean_wait, mean_of(waits, n));
  PROC_TRY(PyValue mean_wait_out, round_result(mean_wait));
  PROC_TRY(PyValue max_wait, largest_item(waits));
  PROC_TRY(PyValue max_wait_out, round_result(max_wait));
  PROC_TRY(PyValue in_system, times_in_system(replay.waits, service));
  PROC_TRY(PyValue mean_time, mean_of(in_system, n));
  PROC_TRY(PyValue mean_time_out, round_result(mean_time));
  PROC_TRY(PyValue last_departure, largest_item(departures));
  PROC_TRY(PyValue last_departure_out, round_result(last_departure));
  PROC_TRY(PyValue max_queue, qv::builtin_float(peak));
  return outputs({{"waits", waits_out},
                  {"mean_wait", mean_wait_out},
                  {"max_wait", max_wait_out},
                  {"mean_time_in_system", mean_time_out},
                  {"last_departure", last_departure_out},
                  {"max_queue", max_queue}});
}

}  // namespace transport
