// Each braking and coasting capability through the whole solve: the record's
// structured example is solved with the worked example's outputs and units,
// and one refusal reaches the user as "{display name}: {message}.".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/solve_cases.h"
#include "engine/solve.h"
#include "lib/registry.h"
#include "pack/pack.h"

namespace transport::testing {
namespace {

// The table is built once, on the first call, and both loops below read it through the same
// reference. Each entry holds a key, the expected outputs of its structured example as symbol,
// text and unit, a request that must be refused, and the procedure's message without the display
// name or the full stop.
const std::vector<SolveCase>& solve_cases() {
  static const std::vector<SolveCase> cases{
      {"transport_braking_distance",
       {{"d", "113.471496006", "m"}, {"t", "8.16994117647", "s"}},
       request({{"v", "100 km/h"}, {"a", "-3 m/s^2"}}),
       "a must be positive"},
      {"transport_speed_reduction_distance",
       {{"d", "59.4485286478", "m"}, {"t", "3.29253490743", "s"}},
       request({{"v1", "40 km/h"}, {"v2", "90 km/h"}, {"f", "0.4"}}),
       "the final speed must be below the initial speed"},
      {"transport_skid_speed",
       {{"v", "18.792551716", "m/s"}, {"v_kmh", "67.6531861777", "km/h"}},
       request({{"d", "30 m"}, {"f", "-0.6"}}),
       "f must be positive"},
      {"transport_stopping_sight_distance",
       {{"SSD", "182.915996006", "m"}, {"d_r", "69.4445", "m"}, {"d_b", "113.471496006", "m"}},
       request({{"v", "100 km/h"}, {"t_r", "2.5 s"}, {"f", "0.3"}, {"G", "-0.4"}}),
       "the grade is too steep: the vehicle cannot stop (f + G must be positive)"},
      {"transport_impact_speed",
       {{"v_impact", "14.5938343145", "m/s"}, {"v_impact_kmh", "52.5378035323", "km/h"},
        {"d_stop", "78.0920829086", "m"}},
       request({{"v", "90 km/h"}, {"D", "-60 m"}, {"t_r", "1 s"}, {"f", "0.6"}}),
       "D must be positive"},
      {"transport_braking_with_air_resistance",
       {{"S", "84.8293286498", "m"}, {"t", "5.13281854785", "s"}},
       request({{"m", "1500 kg"}, {"v1", "120 km/h"}, {"mu", "0.7"}, {"C_D", "0.35"}, {"A", "2.2 m^2"},
                {"eta", "1.5"}}),
       "the braking efficiency must not exceed 1"},
      {"transport_coast_down",
       {{"t", "42.2500277934", "s"}, {"d", "917.247502842", "m"}},
       request({{"m", "1400 kg"}, {"v1", "60 km/h"}, {"v2", "100 km/h"}, {"C_D", "0.32"}, {"A", "2.2 m^2"}}),
       "the final speed must be below the initial speed"},
  };
  return cases;
}

TEST(BrakingSolve, StructuredExamplesAreSolvedWithTheWorkedExampleOutputs) {
  for (const SolveCase& c : solve_cases()) expect_structured_example_solved(c);
}

TEST(BrakingSolve, RefusalsCarryTheDisplayNameAndAFullStop) {
  for (const SolveCase& c : solve_cases()) expect_refused_with_display_name(c);
}

// Both inputs are finite and positive, but v^2 = 1e400 already exceeds the largest double, about
// 1.8e308, before the division by the tiny deceleration makes it larger still. The test leaves
// open which outcome is reported; it requires that it is not SOLVED and that no values come with
// it.
TEST(BrakingSolve, ADistanceBeyondTheFloatRangeIsNotSolved) {
  qv::SolveResponse response =
      qv::solve(model_accessor(), "transport_braking_distance", request({{"v", "1e200 m/s"}, {"a", "1e-200 m/s^2"}}));
  EXPECT_NE(response.outcome, "SOLVED");
  EXPECT_TRUE(response.values.empty());
}

// "0.7 g" on an acceleration is 0.7 standard gravity; on a mass, grams;
// "kmh" and "kph" are km/h.
TEST(BrakingSolve, GravityMultiplesAndDriversSpeedUnits) {
  // All three rows describe the same stop, since 0.7 * 9.80665 = 6.864655 m/s^2 and each speed is
  // 27.7778 m/s: 771.605 / 13.72931 = 56.2013 m.
  const struct {
    const char* v;
    const char* a;
    const char* d;
  } cases[] = {
      {"100 km/h", "0.7 g", "56.2013"},  // v^2 / (2 * 0.7 * 9.80665)
      {"100 kmh", "6.864655 m/s^2", "56.2013"},
      {"100 kph", "0.7 g", "56.2013"},
  };
  for (const auto& c : cases) {
    qv::SolveResponse response = qv::solve(model_accessor(), "transport_braking_distance", request({{"v", c.v}, {"a", c.a}}));
    ASSERT_EQ(response.outcome, "SOLVED") << c.v << ", " << c.a << ": " << response.message;
    // The value is optional and is dereferenced on the next line, so its presence has to be
    // asserted first.
    ASSERT_TRUE(response.value);
    // The tolerance is narrow enough to tell the two values of gravity apart: 9.81, which the
    // friction formulas use, would give 56.182 m here, about 0.019 m off.
    EXPECT_NEAR(*response.value, std::stod(c.d), 1e-3) << c.v << ", " << c.a;
  }
  // The same unit text is now given for a mass, where 1500000 g has to mean 1500 kg. Reading it as
  // a multiple of gravity would not yield a mass at all.
  qv::SolveResponse mass = qv::solve(model_accessor(), "transport_braking_with_air_resistance",
                                     request({{"m", "1500000 g"}, {"v1", "120 km/h"}, {"mu", "0.7"}, {"C_D", "0.35"},
                                              {"A", "2.2 m^2"}}));
  ASSERT_EQ(mass.outcome, "SOLVED") << mass.message;
  qv::SolveResponse kilograms = qv::solve(model_accessor(), "transport_braking_with_air_resistance",
                                          request({{"m", "1500 kg"}, {"v1", "120 km/h"}, {"mu", "0.7"},
                                                   {"C_D", "0.35"}, {"A", "2.2 m^2"}}));
  // The two answers are compared exactly, without a tolerance, so the conversion from grams may
  // not leave even a rounding difference in the result.
  EXPECT_EQ(mass.value, kilograms.value);
  // A length is no acceleration: "g" there stays a mass and is refused.
  EXPECT_EQ(qv::solve(model_accessor(), "transport_braking_distance", request({{"v", "0.7 g"}, {"a", "3 m/s^2"}})).outcome,
            "INVALID_INPUT");
}

}  // namespace
}  // namespace transport::testing
