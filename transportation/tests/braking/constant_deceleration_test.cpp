// Braking at a constant deceleration: braking distance, speed reduction
// distance and skid speed, through the native dispatcher.
#include <gtest/gtest.h>

#include <limits>
#include <variant>

#include "procedure_cases.h"
#include "procedures/dispatch.h"

namespace transport::testing {
namespace {

// Checks three braking procedures by name through the dispatcher, using tables of solved and
// refused inputs. Solved rows give the expected outputs as decimal strings, refused rows the exact
// message. Several refused rows break more than one rule, which fixes the order of the checks as
// well as their wording. Two further tests cover a result too large for a double and a run that
// exhausts its work allowance.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Comparisons with NaN are false, so a plain test for a <= 0 would not catch it; the row using it
// expects the finiteness message.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(BrakingDistance, Cases) {
  // The first two rows differ only in the speed, 27.7778 against the unrounded 100 / 3.6, which
  // already shifts the distance in the fourth decimal. The trailing 8 matches the eight counted
  // operations of the work-limit test.
  const ProcedureCase cases[] = {
      solved("worked example", {{"v", 27.7778}, {"a", 3.4}}, {{"d", "113.471496006"}, {"t", "8.16994117647"}},
             8),
      solved("100 km/h", {{"v", kmh(100)}, {"a", 3.4}}, {{"d", "113.471314452"}, {"t", "8.16993464052"}}),
      solved("50 km/h at 7 m/s^2", {{"v", kmh(50)}, {"a", 7.0}}, {{"d", "13.778659612"}, {"t", "1.98412698413"}}),
      refused("negative deceleration", {{"v", kmh(100)}, {"a", -3.0}}, "a must be positive"),
      refused("zero deceleration", {{"v", kmh(100)}, {"a", 0.0}}, "a must be positive"),
      refused("zero speed", {{"v", 0.0}, {"a", 3.4}}, "v must be positive"),
      refused("finiteness of all before any sign", {{"v", kInfinity}, {"a", -3.0}}, "v must be a finite number"),
      refused("NaN deceleration", {{"v", 20.0}, {"a", kNaN}}, "a must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_braking_distance", c);
}

// Both inputs are finite and positive, so the refusal has to come from the size of the result: v
// squared alone is past the double limit of about 1.8e308.
TEST(BrakingDistance, AnOverflowingDistanceIsRefusedNamingTheInputs) {
  // 1e400 m does not fit a double: the distance is infinite, never solved.
  expect_case("transport_braking_distance",
              refused("1e400 m", {{"v", 1e200}, {"a", 1e-200}},
                      "the result is too large for these inputs: use a smaller v or a larger a"));
}

TEST(BrakingDistance, TheWorkLimitStopsItAsAnInternalFailure) {
  // Eight counted operations; with seven allowed the last rounding fails
  // with the Unsupported work-limit error, which is no message for the user.
  LimitedDispatch run = dispatch_with_allowance("transport_braking_distance", {{"v", 27.7778}, {"a", 3.4}}, 7);
  // Both conditions matter: the limit was reached, and the result is the not-handled state instead
  // of a refusal with a message.
  EXPECT_TRUE(run.limit_hit);
  EXPECT_TRUE(std::holds_alternative<qv::NativeNotHandled>(run.result.state));
}

TEST(SpeedReductionDistance, Cases) {
  // The values follow (v1^2 - v2^2) / (2 * 9.81 * (f + G)): the row slowing from 20 m/s to a stop
  // gives 400 / 9.81 = 40.77 m. The speeding-up row also has f + G = -0.1, so it passes only if
  // the speeds are compared first.
  const ProcedureCase cases[] = {
      solved("worked example", {{"v1", 25.0}, {"v2", 11.1111}, {"f", 0.4}, {"G", 0.03}},
             {{"d", "59.4485286478"}, {"t", "3.29253490743"}}, 16),
      solved("90 to 40 km/h uphill", {{"v1", kmh(90)}, {"v2", kmh(40)}, {"f", 0.4}, {"G", 0.03}},
             {{"d", "59.4484993809"}, {"t", "3.2925322734"}}),
      solved("120 to 60 km/h downhill", {{"v1", kmh(120)}, {"v2", kmh(60)}, {"f", 0.3}, {"G", -0.04}},
             {{"d", "163.360255103"}, {"t", "6.53441020413"}}),
      solved("slowing to a stop, level by default", {{"v1", 20.0}, {"v2", 0.0}, {"f", 0.5}},
             {{"d", "40.7747196738"}, {"t", "4.07747196738"}}),
      refused("equal speeds", {{"v1", 20.0}, {"v2", 20.0}, {"f", 0.5}},
              "the final speed must be below the initial speed"),
      refused("speeding up, before the grade test", {{"v1", kmh(40)}, {"v2", kmh(90)}, {"f", 0.3}, {"G", -0.4}},
              "the final speed must be below the initial speed"),
      refused("f + G exactly zero", {{"v1", 20.0}, {"v2", 10.0}, {"f", 0.3}, {"G", -0.3}},
              "f + G must be positive"),
      refused("f + G negative", {{"v1", 20.0}, {"v2", 10.0}, {"f", 0.3}, {"G", -0.4}}, "f + G must be positive"),
      refused("negative final speed", {{"v1", 20.0}, {"v2", -1.0}, {"f", 0.5}}, "v2 must not be negative"),
      refused("zero friction", {{"v1", 20.0}, {"v2", 10.0}, {"f", 0.0}}, "f must be positive"),
      refused("infinite grade", {{"v1", 20.0}, {"v2", 10.0}, {"f", 0.5}, {"G", -kInfinity}},
              "G must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_speed_reduction_distance", c);
}

TEST(SkidSpeed, Cases) {
  // The speed is sqrt(2 * 9.81 * (f + G) * d): for d = 30 and f = 0.6 that is sqrt(353.16) = 18.79
  // m/s, and v_kmh is 3.6 times as much. The row with f + G = 0 shows that the limit itself is
  // refused.
  const ProcedureCase cases[] = {
      solved("worked example", {{"d", 30.0}, {"f", 0.6}}, {{"v", "18.792551716"}, {"v_kmh", "67.6531861777"}}, 11),
      solved("downhill", {{"d", 45.0}, {"f", 0.5}, {"G", -0.02}},
             {{"v", "20.5862089759"}, {"v_kmh", "74.1103523133"}}),
      refused("negative friction", {{"d", 30.0}, {"f", -0.6}}, "f must be positive"),
      refused("zero length", {{"d", 0.0}, {"f", 0.6}}, "d must be positive"),
      refused("f + G exactly zero", {{"d", 30.0}, {"f", 0.2}, {"G", -0.2}}, "f + G must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_skid_speed", c);
}

}  // namespace
}  // namespace transport::testing
