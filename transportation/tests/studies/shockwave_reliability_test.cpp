// The shock wave between two traffic states and the travel-time reliability
// indices, through the native dispatcher.
#include "procedures/traffic/shockwave_reliability.h"

#include <gtest/gtest.h>

#include <limits>

#include "../braking/procedure_cases.h"
#include "../helpers/test_values.h"

namespace transport::testing {
namespace {

// Checks the speed of the wave between two traffic states and the indices of travel-time
// reliability. Tables of named inputs go through the dispatcher, and a last test calls the
// reliability procedure directly with runtime values that the table's builder cannot express.
// Expected values are texts, so words such as the direction carry their JSON quotes. Several
// refusals hold two faults to fix the order of the checks.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Flows are in veh/s and densities in veh/m, so 1800 veh/h at 25 veh/km becomes 0.5 and 0.025.
NativeInputs states(double q1, double k1, double q2, double k2) {
  return {{"q1", q1}, {"k1", k1}, {"q2", q2}, {"k2", k2}};
}

TEST(ShockwaveSpeed, SpeedAndDirection) {
  // The wave speed is (q2 - q1) / (k2 - k1): -0.16667 / 0.055 = -3.03 m/s, or -10.9 km/h in u.
  // Swapping the states flips both signs and leaves the speed as it was. A negative speed is
  // "upstream", a positive one "downstream".
  const ProcedureCase cases[] = {
      // 1800 veh/h at 25 veh/km meets 1200 veh/h at 80 veh/km.
      {"worked example",
       states(0.5, 0.025, 0.3333333333333333, 0.08),
       {{"u", "-10.9090909091"}, {"u_ms", "-3.0303030303"}, {"direction", "\"upstream\""}}},
      {"the states swapped",
       states(0.3333333333333333, 0.08, 0.5, 0.025),
       {{"u", "-10.9090909091"}, {"u_ms", "-3.0303030303"}, {"direction", "\"upstream\""}}},
      {"slower, denser state with more flow",
       states(0.5, 0.025, 0.6, 0.05),
       {{"u", "14.4"}, {"u_ms", "4.0"}, {"direction", "\"downstream\""}}},
      {"equal flows", states(0.5, 0.025, 0.5, 0.05), {{"u", "0.0"}, {"u_ms", "0.0"}, {"direction", "\"stationary\""}}},
      // u is about 4.4e-15 m/s against a speed scale of 20 m/s.
      {"a shock within noise of zero",
       states(0.5, 0.025, 0.5000000000000001, 0.05),
       {{"u", "0.0"}, {"u_ms", "0.0"}, {"direction", "\"stationary\""}}},
  };
  for (const ProcedureCase& c : cases) expect_case("transport_shockwave_speed", c);
}

TEST(ShockwaveSpeed, Refusals) {
  // Speed is flow over density: 0.5 / 0.025 and 1.0 / 0.05 are both 20 m/s, so those states are
  // refused although their densities differ. With a flow of 2.0 the denser state would move at 40
  // m/s.
  const ProcedureCase cases[] = {
      refused("equal speeds", states(0.5, 0.025, 1.0, 0.05), "the two states must differ in density and speed"),
      refused("identical states", states(0.5, 0.025, 0.5, 0.025), "the two states must differ in density and speed"),
      refused("the denser state is faster", states(0.5, 0.025, 2.0, 0.05),
              "the states are inconsistent: a denser state must be slower"),
      refused("densities are tested before flows", states(-1.0, 0.025, 0.5, kInfinity), "k2 must be a finite number"),
      refused("zero density", states(0.5, 0.0, 0.5, 0.05), "k1 must be positive"),
      refused("negative flow", states(0.5, 0.025, -0.1, 0.05), "q2 must not be negative"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_shockwave_speed", c);
}

NativeInputs trip_times(qv::InputVector times, double t_free) {
  return {{"times", std::move(times)}, {"t_free", t_free}};
}

TEST(TravelTimeReliability, Cases) {
  // t95 interpolates in the sorted times at position 0.95 (n - 1): for ten times that is 8.55,
  // between 30 and 35, giving 32.75. The buffer index is (32.75 - 26.4) / 26.4, and the other two
  // divide t95 and the mean by t_free. The number of times is checked first, then their signs,
  // then t_free.
  const ProcedureCase cases[] = {
      solved("worked example", trip_times({22, 25, 24, 30, 27, 23, 35, 26, 24, 28}, 18),
             {{"mean", "26.4"},
              {"t95", "32.75"},
              {"buffer_index", "0.24053030303"},
              {"planning_time_index", "1.81944444444"},
              {"travel_time_index", "1.46666666667"}},
             32),
      // Five times: position 3.8 lies between the two largest.
      solved("five times", trip_times({10, 12, 11, 15, 20}, 9),
             {{"mean", "13.6"},
              {"t95", "19.0"},
              {"buffer_index", "0.397058823529"},
              {"planning_time_index", "2.11111111111"},
              {"travel_time_index", "1.51111111111"}}),
      refused("four times", trip_times({10, 12, 11, 15}, 9), "give at least five travel times"),
      refused("a zero time, before t_free", trip_times({10, 12, 0, 15, 20}, -9), "every travel time must be positive"),
      refused("zero free-flow time", trip_times({10, 12, 11, 15, 20}, 0), "t_free must be positive"),
      refused("infinite free-flow time", trip_times({10, 12, 11, 15, 20}, kInfinity), "t_free must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_travel_time_reliability", c);
}

TEST(TravelTimeReliability, ReadsATupleOfAnyNumbersButNothingElse) {
  using namespace testing_values;
  // Only the third item changes, so an outcome can be traced to its type or value; with 11.0 the
  // results match the five-times case above.
  const auto times = [](PyValue odd_one) { return tuple({I(10), I(12), odd_one, I(15), I(20)}); };
  EXPECT_EQ(outcome(transport_travel_time_reliability(times(F(11.0)), I(9))),
            "ok: {'mean': 13.6, 't95': 19.0, 'buffer_index': 0.397058823529, 'planning_time_index': 2.11111111111, "
            "'travel_time_index': 1.51111111111}");
  // A text that reads as a number is not converted; it gets the same message as a time that is not
  // positive.
  EXPECT_EQ(outcome(transport_travel_time_reliability(times(S("11")), I(9))),
            "Value(\"every travel time must be positive\")");
  EXPECT_EQ(outcome(transport_travel_time_reliability(times(F(kNaN)), I(9))),
            "Value(\"every travel time must be positive\")");
  // A lone number is not taken as a list of one, yet it is reported as too few times, not as a
  // wrong type.
  EXPECT_EQ(outcome(transport_travel_time_reliability(F(10.0), I(9))), "Value(\"give at least five travel times\")");
}

}  // namespace
}  // namespace transport::testing
