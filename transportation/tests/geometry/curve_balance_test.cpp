// A vehicle on a superelevated horizontal curve: the rate, the friction
// demand, the simplified e + f form, the minimum radius and the safe speed,
// through the native dispatcher.
#include <gtest/gtest.h>

#include <limits>
#include <variant>

#include "../braking/procedure_cases.h"

namespace transport::testing {
namespace {

// Checks five procedures built on the balance of a vehicle in a curve, (e + f) / (1 - e f) = v^2 /
// (g R) with g = 9.81. Four of them solve it for a different unknown: the rate e, the friction f,
// the radius or the speed. The fifth drops the product e f and works either way between speed and
// radius. The tests share no state, and the order in which faults are reported differs between the
// procedures, so a row with two faults holds for its own procedure.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Shared by the friction demand, minimum radius and safe speed tests. The rates reach the
// dispatcher as decimals, so 8.0 means 800 % and is refused, as are the bounds -1 and 1
// themselves.
constexpr char kRateMessage[] = "the superelevation rate must lie between -1 and 1 (a decimal or a percentage)";

// With a = v^2 / (g R) the rate is (a - f) / (1 + a f). The worked example has a = 0.17479, so e =
// 0.05479 / 1.02097 = 0.05366. A negative rate is a valid answer when friction more than holds the
// car, but the range is open at both ends: a = 1 with f = 0 gives exactly 1, and a = 0.5 with f =
// 3 gives -2.5 / 2.5 = -1. f is looked at after the signs of v and R, so a negative R hides a NaN
// friction.
TEST(SuperelevationRequired, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example, 100 km/h on 450 m", {{"v", kmh(100)}, {"R", 450.0}, {"f", 0.12}},
             {{"e", "0.0536631838159"}, {"e_percent", "5.36631838159"}}),
      solved("slow enough that friction alone more than holds", {{"v", 10.0}, {"R", 450.0}, {"f", 0.12}},
             {{"e", "-0.0970834745284"}, {"e_percent", "-9.70834745284"}}),
      // v^2/(g R) equals f but for the last bit: both outputs read 0.0.
      solved("a rate that is only rounding noise", {{"v", 23.016081334579958}, {"R", 450.0}, {"f", 0.12}},
             {{"e", "0.0"}, {"e_percent", "0.0"}}),
      refused("far too fast for the radius", {{"v", 50.0}, {"R", 100.0}, {"f", 0.0}},
              "the required superelevation is outside -1 .. 1"),
      refused("a rate of exactly 1", {{"v", 9.81}, {"R", 9.81}, {"f", 0.0}},
              "the required superelevation is outside -1 .. 1"),
      refused("a rate of exactly -1", {{"v", 9.81}, {"R", 19.62}, {"f", 3.0}},
              "the required superelevation is outside -1 .. 1"),
      refused("negative friction", {{"v", 20.0}, {"R", 450.0}, {"f", -0.01}},
              "the side friction factor must not be negative"),
      refused("finiteness of v and R before their signs", {{"v", -1.0}, {"R", kInfinity}, {"f", 0.12}},
              "R must be a finite number"),
      refused("zero speed", {{"v", 0.0}, {"R", 450.0}, {"f", 0.12}}, "v must be positive"),
      refused("the signs of v and R before f", {{"v", 20.0}, {"R", -450.0}, {"f", kNaN}}, "R must be positive"),
      refused("NaN friction", {{"v", 20.0}, {"R", 450.0}, {"f", kNaN}}, "f must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_superelevation_required", c);
}

// The demand is (a - e) / (1 + a e) with a = v^2 / (g R): for 25 m/s on 250 m, a = 0.25484 and f =
// 0.19484 / 1.01529 = 0.19191. A negative e can bring the divisor to zero or below, which has its
// own refusal: v = R = 19.62 gives a = 2, and 1 - 0.5 * 2 = 0.
TEST(SideFrictionDemand, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example", {{"v", 25.0}, {"R", 250.0}, {"e", 0.06}}, {{"f", "0.191907630522"}}),
      solved("flat curve", {{"v", 10.0}, {"R", 450.0}, {"e", 0.0}}, {{"f", "0.022652622041"}}),
      solved("adverse crown", {{"v", kmh(100)}, {"R", 400.0}, {"e", -0.02}}, {{"f", "0.217492687796"}}),
      solved("superelevation that exactly carries the demand", {{"v", 12.130539971493437}, {"R", 250.0}, {"e", 0.06}},
             {{"f", "0.0"}}),
      refused("a rate of 1", {{"v", 25.0}, {"R", 250.0}, {"e", 1.0}}, kRateMessage),
      refused("a rate of -1", {{"v", 25.0}, {"R", 250.0}, {"e", -1.0}}, kRateMessage),
      refused("8 meant as 8 %", {{"v", 25.0}, {"R", 250.0}, {"e", 8.0}}, kRateMessage),
      refused("infinite rate", {{"v", 25.0}, {"R", 250.0}, {"e", -kInfinity}}, "e must be a finite number"),
      refused("the signs of v and R before the rate", {{"v", 0.0}, {"R", 250.0}, {"e", 8.0}}, "v must be positive"),
      // On an outward slope fast enough that the normal force vanishes
      // (1 + e v^2/(g R) = 0) or turns negative, no friction holds the car.
      refused("normal force exactly zero", {{"v", 19.62}, {"R", 19.62}, {"e", -0.5}},
              "the speed is too high for this negative superelevation: the vehicle would leave the road surface "
              "(1 + e v^2/(g R) must be positive)"),
      refused("normal force negative", {{"v", 40.0}, {"R", 19.62}, {"e", -0.5}},
              "the speed is too high for this negative superelevation: the vehicle would leave the road surface "
              "(1 + e v^2/(g R) must be positive)"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_side_friction_demand", c);
}

TEST(SimplifiedCurveFormula, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example, radius for a speed", {{"e", 0.0006}, {"f", 0.12}, {"v", kmh(100)}},
             {{"R", "652.196829539"}, {"v", "27.7777777778"}, {"v_kmh", "100.0"}}),
      solved("speed for a radius", {{"e", 0.06}, {"f", 0.12}, {"R", 300.0}},
             {{"R", "300.0"}, {"v", "23.0160813346"}, {"v_kmh", "82.8578928045"}}),
      solved("the bounds themselves are accepted", {{"e", 0.2}, {"f", 0.5}, {"R", 100.0}},
             {{"R", "100.0"}, {"v", "26.2049613623"}, {"v_kmh", "94.3378609043"}}),
      solved("the lowest rate with enough friction", {{"e", -0.1}, {"f", 0.2}, {"v", 20.0}},
             {{"R", "407.747196738"}, {"v", "20.0"}, {"v_kmh", "72.0"}}),
      refused("both speed and radius", {{"e", 0.06}, {"f", 0.12}, {"v", 20.0}, {"R", 300.0}},
              "give the speed or the radius (one of them)"),
      refused("neither speed nor radius", {{"e", 0.06}, {"f", 0.12}}, "give the speed or the radius (one of them)"),
      refused("rate above 20 %", {{"e", 0.25}, {"f", 0.12}, {"v", 20.0}},
              "the superelevation must lie between -10% and 20%"),
      refused("rate below -10 %", {{"e", -0.11}, {"f", 0.12}, {"v", 20.0}},
              "the superelevation must lie between -10% and 20%"),
      refused("no friction", {{"e", 0.06}, {"f", 0.0}, {"v", 20.0}}, "the side friction factor must lie in (0, 0.5]"),
      refused("friction above 0.5", {{"e", 0.06}, {"f", 0.51}, {"v", 20.0}},
              "the side friction factor must lie in (0, 0.5]"),
      refused("e + f zero", {{"e", -0.1}, {"f", 0.1}, {"v", 20.0}}, "e + f must be positive"),
      refused("the bounds come before the speed's sign", {{"e", 0.25}, {"f", 0.12}, {"v", -5.0}},
              "the superelevation must lie between -10% and 20%"),
      refused("negative speed", {{"e", 0.06}, {"f", 0.12}, {"v", -5.0}}, "v must be positive"),
      refused("a zero speed counts as given", {{"e", 0.06}, {"f", 0.12}, {"v", 0.0}}, "v must be positive"),
      refused("zero radius", {{"e", 0.06}, {"f", 0.12}, {"R", 0.0}}, "R must be positive"),
      refused("infinite radius", {{"e", 0.06}, {"f", 0.12}, {"R", kInfinity}}, "R must be a finite number"),
      refused("NaN friction before the rate's bounds", {{"e", 0.5}, {"f", kNaN}, {"v", 20.0}},
              "f must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_simplified_curve_formula", c);
}

// The radius is v^2 (1 - e f) / (g (e + f)), here 771.6 * 0.9904 / (9.81 * 0.2) = 389.5 m. At e f
// = 1 it would shrink to zero, and a negative e + f would make it negative, so both are refused.
// Without the limit on the rate, e = 8.0 with f = 0.12 would pass those two checks, since e f is
// 0.96, and give a radius of about 0.4 m. Finiteness of the three inputs comes before any sign,
// unlike in the superelevation test.
TEST(MinimumCurveRadius, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example", {{"v", kmh(100)}, {"e", 0.08}, {"f", 0.12}}, {{"R_min", "389.499251205"}}),
      solved("no superelevation: v^2 / (g f)", {{"v", kmh(100)}, {"e", 0.0}, {"f", 0.12}},
             {{"R_min", "655.457813686"}}),
      solved("adverse crown held by friction", {{"v", kmh(100)}, {"e", -0.02}, {"f", 0.15}},
             {{"R_min", "606.85309581"}}),
      refused("8 meant as 8 %", {{"v", kmh(100)}, {"e", 8.0}, {"f", 0.12}}, kRateMessage),
      refused("a rate of 1", {{"v", kmh(100)}, {"e", 1.0}, {"f", 0.12}}, kRateMessage),
      refused("a rate of -1", {{"v", kmh(100)}, {"e", -1.0}, {"f", 0.12}}, kRateMessage),
      refused("NaN rate", {{"v", kmh(100)}, {"e", kNaN}, {"f", 0.12}}, "e must be a finite number"),
      refused("e f exactly 1", {{"v", kmh(100)}, {"e", 0.5}, {"f", 2.0}},
              "e f >= 1: friction and superelevation never limit the speed"),
      refused("e + f negative", {{"v", kmh(100)}, {"e", -0.2}, {"f", 0.1}}, "e + f must be positive"),
      refused("the speed's sign before the rate", {{"v", 0.0}, {"e", 5.0}, {"f", 0.12}}, "v must be positive"),
      refused("finiteness before any sign", {{"v", -1.0}, {"e", 0.08}, {"f", kInfinity}}, "f must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_minimum_curve_radius", c);
}

// The speed is the root of g R (e + f) / (1 - e f), here sqrt(2943 * 0.18 / 0.9928) = 23.099 m/s.
// The simplified form gives 23.016 for the same curve, because it leaves out the divisor. With e f
// = 1.8 the value under the root would be negative. Friction must be above zero here, whereas the
// superelevation procedure accepts f = 0.
TEST(CurveSafeSpeed, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example", {{"R", 300.0}, {"e", 0.06}, {"f", 0.12}},
             {{"v", "23.0993893616"}, {"v_kmh", "83.1578017018"}}),
      // 3.6 times the rounded speed would give 73.6179789215.
      solved("km/h from the unrounded speed", {{"R", 250.0}, {"e", 0.02}, {"f", 0.15}},
             {{"v", "20.4494385893"}, {"v_kmh", "73.6179789213"}}),
      refused("e f above 1", {{"R", 300.0}, {"e", 0.9}, {"f", 2.0}},
              "e f >= 1: friction and superelevation never limit the speed"),
      refused("e + f zero", {{"R", 300.0}, {"e", -0.12}, {"f", 0.12}}, "e + f must be positive"),
      refused("8 meant as 8 %", {{"R", 300.0}, {"e", 8.0}, {"f", 0.12}}, kRateMessage),
      refused("negative radius", {{"R", -300.0}, {"e", 0.06}, {"f", 0.12}}, "R must be positive"),
      refused("zero friction", {{"R", 300.0}, {"e", 0.06}, {"f", 0.0}}, "f must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_curve_safe_speed", c);
}

}  // namespace
}  // namespace transport::testing
