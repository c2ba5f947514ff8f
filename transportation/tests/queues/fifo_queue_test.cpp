// The first-come-first-served replay of given arrivals and service times,
// and the sort key of its queue events.
#include <gtest/gtest.h>

#include <limits>

#include "procedure_cases.h"
#include "procedures/demand_choice/fifo_queue.h"
#include "py/compare.h"
#include "py/containers.h"
#include "py/repr.h"

namespace transport::testing {
namespace {

// Replays arrivals and service times through a first-come-first-served queue and checks the waits,
// their mean and maximum, the last departure and the longest line. Small builders supply inputs
// and expected outputs that several table entries share, and the table is then run entry by entry
// against the procedure. A separate test stops the worked example one step short of its full
// count. The last test takes the sort key by itself and checks the order it gives to queue events,
// on which the longest line depends when a start and an arrival fall at the same time.
NativeInputs worked_example(std::initializer_list<std::pair<const std::string, qv::InputValue>> more = {}) {
  NativeInputs inputs{{"arrivals", vec({0, 5, 7, 12, 14, 20, 21})}, {"service", vec({8, 6, 9, 4, 7, 5, 6})}};
  // Extra entries are added after the two lists, which is how a case sets c; with no extras, c
  // stays absent and the default of one server applies. An insert into a standard map keeps the
  // value already stored under a key, so use this for new names, not to replace arrivals or
  // service.
  inputs.insert(more);
  return inputs;
}

NativeInputs busy_spell(std::int64_t servers) {
  return {{"arrivals", vec({3.8, 7.4, 12.1, 18.1, 18.6, 20.3, 20.5, 22.4, 23.5, 25.2, 31.7, 37.0})},
          {"service", vec({6.4, 17.1, 15.4, 5.6, 19.7, 19.5, 14.8, 14.2, 7.4, 5.2, 12.9, 5.9})},
          {"c", whole(servers)}};
}

// Three arrivals at time 0 with a service time of 5 start at 0, 5 and 10. Adding the service to
// the mean wait of 5 gives a mean time of 10, and the last leaves at 15. The longest line is 2,
// not 3, because the first customer goes straight into service.
std::vector<ExpectedOutput> three_at_once_one_server() {
  return {{"waits", "[0.0,5.0,10.0]"}, {"mean_wait", "5.0"},      {"max_wait", "10.0"},
          {"mean_time_in_system", "10.0"}, {"last_departure", "15.0"}, {"max_queue", "2.0"}};
}

// Fits cases with exactly three arrivals, since the waits are written out. Without waiting, the
// mean time in the system equals the mean service time, and the last departure is the latest
// arrival plus service: 5 when all come at 0, and 20 + 5 = 25 for arrivals ten apart.
std::vector<ExpectedOutput> nobody_waits(const char* mean_time, const char* last) {
  return {{"waits", "[0.0,0.0,0.0]"},    {"mean_wait", "0.0"},     {"max_wait", "0.0"},
          {"mean_time_in_system", mean_time}, {"last_departure", last}, {"max_queue", "0.0"}};
}

TEST(FifoQueueSimulation, Cases) {
  // Where solved ends in a number, that is the count of steps the call must take, so a change to
  // the replay's loops can fail a case whose outputs are still right. Refused entries give the
  // error message instead. An entry with two bad inputs, such as the negative service time with c
  // = 0, fixes which check comes first.
  const ProcedureCase cases[] = {
      // At time 14 one customer starts service as another arrives: the start
      // counts first, so the line goes 2, 1, 2 there and peaks at 4 later.
      solved("worked example, one server by default", worked_example(),
             {{"waits", "[0.0,3.0,7.0,11.0,13.0,14.0,18.0]"},
              {"mean_wait", "9.42857142857"},
              {"max_wait", "18.0"},
              {"mean_time_in_system", "15.8571428571"},
              {"last_departure", "45.0"},
              {"max_queue", "4.0"}},
             122),
      solved("worked example at two servers", worked_example({{"c", whole(2)}}),
             {{"waits", "[0.0,0.0,1.0,0.0,2.0,0.0,2.0]"},
              {"mean_wait", "0.714285714286"},
              {"max_wait", "2.0"},
              {"mean_time_in_system", "7.14285714286"},
              {"last_departure", "29.0"},
              {"max_queue", "1.0"}}),
      // Uneven services keep the servers' free times apart, so the earliest
      // of three or four must be found anew after every customer.
      solved("a busy spell at three servers", busy_spell(3),
             {{"waits", "[0.0,0.0,0.0,0.0,5.1,4.2,7.0,19.9,19.9,18.8,17.5,13.8]"},
              {"mean_wait", "8.85"},
              {"max_wait", "19.9"},
              {"mean_time_in_system", "20.8583333333"},
              {"last_departure", "62.1"},
              {"max_queue", "5.0"}},
             192),
      solved("the busy spell at four servers", busy_spell(4),
             {{"waits", "[0.0,0.0,0.0,0.0,0.0,3.4,4.0,5.1,14.8,14.1,10.0,6.2]"},
              {"mean_wait", "4.8"},
              {"max_wait", "14.8"},
              {"mean_time_in_system", "16.8083333333"},
              {"last_departure", "54.6"},
              {"max_queue", "4.0"}},
             187),
      solved("one service time for all at two servers",
             {{"arrivals", vec({0, 2, 3, 5, 9, 10, 11, 15})}, {"service", vec({12})}, {"c", whole(2)}},
             {{"waits", "[0.0,0.0,9.0,9.0,15.0,16.0,25.0,23.0]"},
              {"mean_wait", "12.125"},
              {"max_wait", "25.0"},
              {"mean_time_in_system", "24.125"},
              {"last_departure", "50.0"},
              {"max_queue", "5.0"}},
             128),
      solved("equal arrival times", {{"arrivals", vec({0, 0, 0})}, {"service", vec({5})}, {"c", whole(1)}},
             three_at_once_one_server(), 53),
      solved("as many servers as arrivals", {{"arrivals", vec({0, 0, 0})}, {"service", vec({5})}, {"c", whole(3)}},
             nobody_waits("5.0", "5.0"), 41),
      // Servers beyond the arrivals are never busy: the same replay, and the
      // same counted steps, however many there are.
      solved("more servers than arrivals", {{"arrivals", vec({0, 0, 0})}, {"service", vec({5})}, {"c", whole(4)}},
             nobody_waits("5.0", "5.0"), 41),
      solved("ten billion servers", {{"arrivals", vec({0, 0, 0})}, {"service", vec({5})}, {"c", whole(10'000'000'000)}},
             nobody_waits("5.0", "5.0"), 41),
      solved("the largest count", {{"arrivals", vec({0, 0, 0})}, {"service", vec({5})},
                                   {"c", whole(std::numeric_limits<std::int64_t>::max())}},
             nobody_waits("5.0", "5.0"), 41),
      // 2.9 - 0.7 + 0.7 is one bit above 2.9: the second customer's start,
      // taken as served, still comes before the third one's arrival at 2.9,
      // so the line never holds more than one.
      solved("a start and an arrival at the same decimal instant",
             {{"arrivals", vec({0, 0.7, 2.9})}, {"service", vec({2.9, 1, 1})}},
             {{"waits", "[0.0,2.2,1.0]"},
              {"mean_wait", "1.06666666667"},
              {"max_wait", "2.2"},
              {"mean_time_in_system", "2.7"},
              {"last_departure", "4.9"},
              {"max_queue", "1.0"}},
             54),
      solved("nobody waits: no queue events", {{"arrivals", vec({0, 10, 20})}, {"service", vec({5})}},
             nobody_waits("5.0", "25.0")),
      solved("a single arrival", {{"arrivals", vec({4.5})}, {"service", vec({2.25})}},
             {{"waits", "[0.0]"},
              {"mean_wait", "0.0"},
              {"max_wait", "0.0"},
              {"mean_time_in_system", "2.25"},
              {"last_departure", "6.75"},
              {"max_queue", "0.0"}}),
      refused("no arrivals", {{"arrivals", vec({})}, {"service", vec({1})}}, "arrivals must be a list of numbers"),
      refused("arrivals out of order", {{"arrivals", vec({5, 0, 7})}, {"service", vec({8, 6, 9})}},
              "arrival times must be in increasing order"),
      refused("two service times for three arrivals", {{"arrivals", vec({0, 1, 2})}, {"service", vec({3, 4})}},
              "give one service time for every arrival (or one for all)"),
      refused("a service time of zero", {{"arrivals", vec({0, 1})}, {"service", vec({0, 1})}},
              "every entry of service must be positive"),
      refused("a negative arrival time", {{"arrivals", vec({-1, 1})}, {"service", vec({1})}},
              "every entry of arrivals must be zero or positive"),
      refused("an infinite arrival time", {{"arrivals", vec({0, std::numeric_limits<double>::infinity()})},
                                           {"service", vec({1})}},
              "arrivals must hold finite numbers"),
      refused("no server", {{"arrivals", vec({0, 1})}, {"service", vec({1})}, {"c", whole(0)}},
              "the number of servers must be a whole number >= 1"),
      refused("a count that is not a whole number", {{"arrivals", vec({0, 1})}, {"service", vec({1})}, {"c", 2.0}},
              "the number of servers must be a whole number >= 1"),
      refused("the lists are read before the count",
              {{"arrivals", vec({0, 1})}, {"service", vec({-1})}, {"c", whole(0)}},
              "every entry of service must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_fifo_queue_simulation", c);
}

TEST(FifoQueueSimulation, TheWorkLimitStopsTheReplayAsAnInternalFailure) {
  // The worked example takes 122 counted steps in the table above, so an allowance of 121 is short
  // by one. If that count changes, this number has to change with it.
  expect_stopped_by_work_limit("transport_fifo_queue_simulation", worked_example(), 121);
}

TEST(QueueEventKey, OrdersByTimeThenByChange) {
  using qv::PyValue;
  const PyValue key = queue_event_key();
  // An event is a time and a change to the length of the line: -1 when a customer starts service
  // and leaves the line, 1 when one arrives.
  auto event = [](double time, std::int64_t change) {
    return qv::new_tuple_value({PyValue::floating(time), PyValue::integer(change)});
  };
  const PyValue start_at_14 = event(14.0, -1);
  // The callable takes its arguments as a span, which views start_at_14 without copying it, so the
  // event must outlive the call.
  const PyValue keyed = *qv::value_call(key, std::span<const PyValue>(&start_at_14, 1));
  EXPECT_EQ(qv::value_repr(keyed), "(14.0, -1)");

  // The arrival at 14 is listed before the start at 14 on purpose. A key of the time alone would
  // tie them, and a stable sort would leave the arrival first. With the change as second part, -1
  // sorts before 1, so a line of 2 goes 2, 1, 2 and not 2, 3, 2, which would overstate its peak.
  const PyValue events = qv::new_list_value({event(14.0, 1), event(7.0, 1), start_at_14, event(5.0, -1)});
  ValueResult ordered = qv::builtin_sorted(events, key, false);
  // Stops the test here on failure, because the next line reads the sorted list out of the result.
  ASSERT_TRUE(ordered.ok());
  EXPECT_EQ(qv::value_repr(*ordered), "[(5.0, -1), (7.0, 1), (14.0, -1), (14.0, 1)]");

  // An item that cannot be subscripted, or none at all, fails as the
  // subscript does.
  const PyValue number = PyValue::floating(3.0);
  EXPECT_FALSE(qv::value_call(key, std::span<const PyValue>(&number, 1)).ok());
  EXPECT_FALSE(qv::value_call(key, {}).ok());
}

}  // namespace
}  // namespace transport::testing
