// The spot-speed studies through the native dispatcher: speeds in km/h as
// entered, summaries in km/h.
#include <gtest/gtest.h>

#include "../braking/procedure_cases.h"

namespace transport::testing {
namespace {

// Wraps a list of speeds as the single named input of a call, then runs tables of solved and
// refused cases for the two spot-speed capabilities. Requests here skip the record's own limits,
// so a list of one speed gets the procedure's own message.
NativeInputs speeds(qv::InputVector values) { return {{"speeds", std::move(values)}}; }

TEST(TimeAndSpaceMeanSpeed, Cases) {
  // TMS is the plain mean, 349 / 6 = 58.1667, and SMS the harmonic mean, which is lower unless all
  // speeds are equal. The deviation s divides by n - 1: the squares sum to about 322.83, and the
  // root of 322.83 / 5 is 8.035.
  const ProcedureCase cases[] = {
      solved("worked example", speeds({52, 61, 48, 70, 55, 63}),
             {{"TMS", "58.1666666667"}, {"SMS", "57.2529499157"}, {"s", "8.03533861556"}}, 29),
      solved("the order of the speeds changes nothing", speeds({63, 55, 70, 48, 61, 52}),
             {{"TMS", "58.1666666667"}, {"SMS", "57.2529499157"}, {"s", "8.03533861556"}}),
      solved("two equal speeds", speeds({60, 60}), {{"TMS", "60.0"}, {"SMS", "60.0"}, {"s", "0.0"}}),
      // The deviation of about 1.7e-17 is noise against the mean: exactly 0.
      solved("equal speeds with rounding noise", speeds({0.1, 0.1, 0.1}),
             {{"TMS", "0.1"}, {"SMS", "0.1"}, {"s", "0.0"}}),
      refused("one speed", speeds({52}), "give at least two speeds"),
      refused("a negative speed before the count", speeds({-61}), "every entry of speeds must be positive"),
      refused("a negative speed", speeds({52, -61, 48}), "every entry of speeds must be positive"),
      refused("no speeds", speeds({}), "speeds must be a list of numbers"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_time_and_space_mean_speed", c);
}

TEST(SpotSpeedPercentiles, Cases) {
  // Each position splits the gap between two neighbours: 7.65 gives 66 + 0.65 * 4 = 68.6, and 1.35
  // gives 49 + 0.35 * 3 = 50.05. The pair 100, 80 is entered in falling order, so 97.0 for p85
  // depends on sorting first.
  const ProcedureCase cases[] = {
      // Sorted 48 49 52 55 58 61 63 66 70 72: positions 7.65, 4.5 and 1.35.
      solved("worked example", speeds({52, 61, 48, 70, 55, 63, 58, 66, 49, 72}),
             {{"p85", "68.6"}, {"p50", "59.5"}, {"p15", "50.05"}}, 45),
      solved("the order of the speeds changes nothing", speeds({72, 49, 66, 58, 63, 55, 70, 48, 61, 52}),
             {{"p85", "68.6"}, {"p50", "59.5"}, {"p15", "50.05"}}),
      solved("two speeds", speeds({100, 80}), {{"p85", "97.0"}, {"p50", "90.0"}, {"p15", "83.0"}}),
      refused("one speed", speeds({50}), "give at least two speeds"),
      refused("a zero speed", speeds({50, 0, 60}), "every entry of speeds must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_spot_speed_percentiles", c);
}

}  // namespace
}  // namespace transport::testing
