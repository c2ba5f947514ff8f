// Interval and bottleneck queues through the native dispatcher.
#include <gtest/gtest.h>

#include <limits>

#include "../braking/procedure_cases.h"

namespace transport::testing {
namespace {

// Checks two deterministic queue models against tables of inputs, expected output texts and
// refusals. One carries a queue from interval to interval, the other follows a single spell of
// reduced capacity until its queue has gone. Small builders turn plain numbers into named inputs,
// and the tables then go through the dispatcher one case at a time. Refusal cases often hold two
// faults at once, which fixes the order of the checks.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A capacity list of one entry applies to all intervals; otherwise it must be as long as the
// arrivals.
NativeInputs counts(qv::InputVector arrivals, qv::InputVector capacity) {
  return {{"arrivals", std::move(arrivals)}, {"capacity", std::move(capacity)}};
}

TEST(IntervalQueue, QueueAndServedPerInterval) {
  // The queue after an interval is the old queue plus arrivals minus capacity, but not below zero,
  // and what leaves is served. In the worked example 90 against 100 leaves 0 and serves 90, not
  // 100; then 120 leaves 20 and 140 leaves 60. Spare capacity is not carried forward.
  const ProcedureCase cases[] = {
      {"worked example, one capacity for all",
       counts({90, 120, 140, 110, 80, 60}, {100}),
       {{"queue", "[0.0,20.0,60.0,70.0,50.0,10.0]"},
        {"Q_max", "70.0"},
        {"served", "[90.0,100.0,100.0,100.0,100.0,100.0]"}}},
      {"a capacity per interval",
       counts({30, 55, 70, 40, 20}, {45, 45, 30, 45, 45}),
       {{"queue", "[0.0,10.0,50.0,45.0,20.0]"}, {"Q_max", "50.0"}, {"served", "[30.0,45.0,30.0,45.0,45.0]"}}},
      {"no capacity keeps every vehicle",
       counts({10, 20, 30}, {0}),
       {{"queue", "[10.0,30.0,60.0]"}, {"Q_max", "60.0"}, {"served", "[0.0,0.0,0.0]"}}},
      {"one interval, one capacity", counts({5}, {7}), {{"queue", "[0.0]"}, {"Q_max", "0.0"}, {"served", "[5.0]"}}},
      // The unrounded floats differ in their last bits; each item is rounded.
      {"fractional counts",
       counts({0.1, 0.2, 0.3}, {0.15}),
       {{"queue", "[0.0,0.05,0.2]"}, {"Q_max", "0.2"}, {"served", "[0.1,0.15,0.15]"}}},
  };
  for (const ProcedureCase& c : cases) expect_case("transport_interval_queue", c);
}

TEST(IntervalQueue, Refusals) {
  // The second case has a negative arrival and an empty capacity list, and must report the
  // arrival.
  const ProcedureCase cases[] = {
      refused("two capacities for three intervals", counts({90, 120, 140}, {100, 90}),
              "give one capacity for every interval (or a single capacity for all)"),
      refused("arrivals are read before capacities", counts({10, -5}, {}),
              "every entry of arrivals must be zero or positive"),
      refused("no arrivals", counts({}, {100}), "arrivals must be a list of numbers"),
      refused("a negative capacity", counts({10, 20}, {-1}), "every entry of capacity must be zero or positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_interval_queue", c);
}

// Flows are in veh/s and the reduced capacity lasts t_r seconds, so hourly flows are divided by
// 3600 in the cases.
NativeInputs bottleneck(double lam, double mu, double mu_r, double t_r) {
  return {{"lam", lam}, {"mu", mu}, {"mu_r", mu_r}, {"t_r", t_r}};
}

TEST(BottleneckQueue, Cases) {
  // The queue grows at arrival flow minus reduced capacity: (0.8889 - 0.5) * 1800 = 700. It then
  // drains at 1.1111 - 0.8889 veh/s in 3150 s, so T = 1800 + 3150 = 4950 s, or 82.5 min. The delay
  // is the triangle 700 * 4950 / 2, divided by 3600 to give 481.25 veh h. Both inequalities are
  // strict: with arrival flow equal to full capacity the queue would not drain.
  const ProcedureCase cases[] = {
      // 3200, 4000 and 1800 veh/h for 30 min.
      solved("worked example", bottleneck(0.8888888888888888, 1.1111111111111112, 0.5, 1800),
             {{"Q_max", "700.0"}, {"T", "4950.0"}, {"T_min", "82.5"}, {"D_total", "481.25"}}, 19),
      solved("1500, 2000 and 1000 veh/h for 20 min", bottleneck(1500.0 / 3600, 2000.0 / 3600, 1000.0 / 3600, 1200),
             {{"Q_max", "166.666666667"}, {"T", "2400.0"}, {"T_min", "40.0"}, {"D_total", "55.5555555556"}}),
      refused("capacity below the arrival flow", bottleneck(3200.0 / 3600, 3000.0 / 3600, 0.5, 1800),
              "need reduced capacity < arrival flow < full capacity"),
      refused("reduced capacity equal to the arrival flow", bottleneck(0.5, 1.0, 0.5, 1800),
              "need reduced capacity < arrival flow < full capacity"),
      refused("arrival flow equal to the capacity", bottleneck(1.0, 1.0, 0.5, 1800),
              "need reduced capacity < arrival flow < full capacity"),
      refused("finiteness of all before any sign", bottleneck(-1.0, 1.0, 0.5, kInfinity),
              "t_r must be a finite number"),
      refused("zero reduced capacity", bottleneck(0.8, 1.0, 0.0, 1800), "mu_r must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_bottleneck_queue", c);
}

}  // namespace
}  // namespace transport::testing
