// Each horizontal-curve and clothoid capability through the whole solve: the
// record's structured example is solved with its worked example's outputs
// and units, and a refusal reaches the user as "{display name}: {message}.".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/solve_cases.h"

namespace transport::testing {
namespace {

// The text carries no closing full stop, because the refusal shown to the user adds one; the last
// test therefore appends "." itself. The side friction row reaches this message with a bare 6,
// which lies outside -1 to 1.
constexpr char kRateMessage[] = "the superelevation rate must lie between -1 and 1 (a decimal or a percentage)";

// The static is built on the first call and handed out by reference, so both table tests walk the
// same rows. A row holds the record key, the expected outputs as symbol, number text and unit, a
// request that must fail, and the message it must fail with. Some refusals sit exactly on the
// limit: e = 0.5 with f = 2 gives e f = 1, and an offset of 300 m equals the radius of 300 m.
const std::vector<SolveCase>& solve_cases() {
  static const std::vector<SolveCase> cases{
      {"transport_superelevation_required",
       {{"e", "0.0536631838159", "1"}, {"e_percent", "5.36631838159", ""}},
       request({{"v", "100 km/h"}, {"R", "450 m"}, {"f", "-0.01"}}),
       "the side friction factor must not be negative"},
      {"transport_side_friction_demand",
       {{"f", "0.191907630522", "1"}},
       request({{"v", "25 m/s"}, {"R", "250 m"}, {"e", "6"}}),
       kRateMessage},
      {"transport_simplified_curve_formula",
       {{"R", "652.196829539", "m"}, {"v", "27.7777777778", "m/s"}, {"v_kmh", "100.0", "km/h"}},
       request({{"e", "6 %"}, {"f", "0.12"}, {"v", "100 km/h"}, {"R", "300 m"}}),
       "give the speed or the radius (one of them)"},
      {"transport_sight_distance_from_offset",
       {{"S", "147.339310509", "m"}},
       request({{"R", "300 m"}, {"M", "300 m"}}),
       "the offset must be less than the radius"},
      {"transport_minimum_curve_radius",
       {{"R_min", "389.499874404", "m"}},
       request({{"v", "100 km/h"}, {"e", "0.2"}, {"f", "-0.12"}}),
       "f must be positive"},
      {"transport_curve_safe_speed",
       {{"v", "23.0993893616", "m/s"}, {"v_kmh", "83.1578017018", "km/h"}},
       request({{"R", "300 m"}, {"e", "0.5"}, {"f", "2"}}),
       "e f >= 1: friction and superelevation never limit the speed"},
      {"transport_horizontal_sight_offset",
       {{"M", "10.6036064308", "m"}},
       request({{"R", "100 m"}, {"S", "400 m"}}),
       "the sight distance must be shorter than half the circumference"},
      {"transport_clothoid_coordinates",
       {{"x", "79.8578947851", "m"}, {"y", "3.55104311752", "m"}, {"theta", "7.63943726841", "deg"}},
       request({{"R", "300 m"}, {"L_s", "80 m"}, {"s", "120 m"}}),
       "the station must lie on the spiral (s <= L_s)"},
  };
  return cases;
}

TEST(GeometrySolve, StructuredExamplesAreSolvedWithTheWorkedExampleOutputs) {
  for (const SolveCase& c : solve_cases()) {
    EXPECT_EQ(record(c.key).topic, "highway geometry");
    expect_structured_example_solved(c);
  }
}

TEST(GeometrySolve, RefusalsCarryTheDisplayNameAndAFullStop) {
  for (const SolveCase& c : solve_cases()) expect_refused_with_display_name(c);
}

TEST(GeometrySolve, ASuperelevationInPercentIsReadAsADecimal) {
  // 8 % arrives as 0.08; a bare 8 arrives as 8 and is refused.
  qv::SolveResponse percent = qv::solve(model_accessor(), "transport_minimum_curve_radius",
                                        request({{"v", "100 km/h"}, {"e", "8 %"}, {"f", "0.12"}}));
  // This has to be an ASSERT: after a refusal the list of values may be empty, and front() on an
  // empty list is undefined.
  ASSERT_EQ(percent.outcome, "SOLVED") << percent.message;
  ASSERT_NE(percent.values.front().value.number_text(), nullptr);
  // The figure agrees with v^2 (1 - e f) / (g (e + f)): 27.7778 squared is 771.605, times 1 -
  // 0.0096, divided by 9.81 * 0.2, gives 389.499 m. Had the 8 not been scaled to 0.08, the range
  // rule would have refused it, as below.
  EXPECT_EQ(*percent.values.front().value.number_text(), "389.499251205");

  qv::SolveResponse bare = qv::solve(model_accessor(), "transport_minimum_curve_radius",
                                     request({{"v", "100 km/h"}, {"e", "8"}, {"f", "0.12"}}));
  EXPECT_EQ(bare.outcome, "INVALID_INPUT");
  EXPECT_EQ(bare.message, "Minimum radius of a horizontal curve: " + std::string(kRateMessage) + ".");
}

}  // namespace
}  // namespace transport::testing
