// Reaction then braking: stopping sight distance and impact speed, through
// the native dispatcher.
#include <gtest/gtest.h>

#include "procedure_cases.h"

namespace transport::testing {
namespace {

// Messages are compared as whole texts, so a changed word or comma in the procedure's wording
// fails the cases that expect it.
constexpr const char* kEitherFrictionOrDeceleration =
    "give either the friction coefficient f or the deceleration a, not both";
constexpr const char* kFrictionOrDeceleration =
    "give the friction coefficient f or the deceleration a (one of them is needed)";
// The text speaks of f + G, yet it is also expected when the rate a is given: 3.4 + 9.81 * -0.4 =
// -0.524 leaves no deceleration either.
constexpr const char* kTooSteepToStop = "the grade is too steep: the vehicle cannot stop (f + G must be positive)";

// SSD is the reaction distance v * t_r plus the braking distance v^2 / (2 * decel). In the worked
// example that is 27.7778 * 2.5 = 69.4445 plus 771.606 / 6.8 = 113.4715, together 182.916. With
// friction, decel is 9.81 * (f + G), so 0.35 on a 3 % downhill gives 3.1392. With a rate it is a +
// 9.81 * G, so 3.4 on a 5 % uphill gives 3.8905 and the braking distance shrinks from 113.47 to
// 99.17.
TEST(StoppingSightDistance, Cases) {
  // The case with f = 0.0 and a = -3.4 fixes the order of the checks: giving both is reported
  // before either sign is looked at. Each of the two values is also refused for its sign when it
  // stands alone.
  const ProcedureCase cases[] = {
      solved("worked example", {{"v", 27.7778}, {"t_r", 2.5}, {"a", 3.4}},
             {{"SSD", "182.915996006"}, {"d_r", "69.4445"}, {"d_b", "113.471496006"}}, 14),
      solved("100 km/h at 3.4 m/s^2", {{"v", kmh(100)}, {"t_r", 2.5}, {"a", 3.4}},
             {{"SSD", "182.915758896"}, {"d_r", "69.4444444444"}, {"d_b", "113.471314452"}}),
      solved("friction on a downhill grade", {{"v", kmh(80)}, {"t_r", 2.5}, {"f", 0.35}, {"G", -0.03}},
             {{"SSD", "134.210493198"}, {"d_r", "55.5555555556"}, {"d_b", "78.6549376424"}}),
      solved("friction on level ground", {{"v", kmh(100)}, {"t_r", 2.5}, {"f", 0.35}},
             {{"SSD", "181.808641076"}, {"d_r", "69.4444444444"}, {"d_b", "112.364196632"}}),
      solved("deceleration rate uphill", {{"v", kmh(100)}, {"t_r", 2.5}, {"a", 3.4}, {"G", 0.05}},
             {{"SSD", "168.609710898"}, {"d_r", "69.4444444444"}, {"d_b", "99.1652664531"}}),
      solved("no reaction time", {{"v", kmh(100)}, {"t_r", 0.0}, {"a", 3.4}},
             {{"SSD", "113.471314452"}, {"d_r", "0.0"}, {"d_b", "113.471314452"}}),
      refused("both f and a", {{"v", kmh(100)}, {"t_r", 2.5}, {"f", 0.35}, {"a", 3.4}},
              kEitherFrictionOrDeceleration),
      refused("neither f nor a", {{"v", kmh(100)}, {"t_r", 2.5}}, kFrictionOrDeceleration),
      refused("both, before their signs", {{"v", kmh(100)}, {"t_r", 2.5}, {"f", 0.0}, {"a", -3.4}},
              kEitherFrictionOrDeceleration),
      refused("zero friction", {{"v", kmh(100)}, {"t_r", 2.5}, {"f", 0.0}}, "f must be positive"),
      refused("negative deceleration", {{"v", kmh(100)}, {"t_r", 2.5}, {"a", -3.4}}, "a must be positive"),
      refused("friction on a 40 % downhill", {{"v", kmh(100)}, {"t_r", 2.5}, {"f", 0.3}, {"G", -0.4}},
              kTooSteepToStop),
      refused("deceleration rate on a 40 % downhill", {{"v", kmh(100)}, {"t_r", 2.5}, {"a", 3.4}, {"G", -0.4}},
              kTooSteepToStop),
      refused("negative reaction time", {{"v", kmh(100)}, {"t_r", -1.0}, {"a", 3.4}}, "t_r must not be negative"),
  };
  // The expected numbers are JSON texts of at most twelve significant digits, so a difference in
  // the last bits of a double does not show, but one in the twelfth digit does.
  for (const ProcedureCase& c : cases) expect_case("transport_stopping_sight_distance", c);
}

// The car covers v * t_r at full speed and brakes over what is left of D, so v_impact^2 = v^2 - 2
// * decel * (D - v * t_r). In the worked example 60 - 25 = 35 m remain, and 625 - 11.772 * 35 =
// 212.98 gives 14.594 m/s.
TEST(ImpactSpeed, Cases) {
  // The unrounded stopping distance of the worked example, formed as the
  // procedure forms it.
  const double decel = 9.81 * (0.6 + 0.0);
  // D has to equal the procedure's own stopping distance to the last bit, so the order of
  // operations matters here. A D one rounding step short could leave a tiny speed where the case
  // expects exactly 0.0.
  const double d_stop = 25.0 * 1.0 + (25.0 * 25.0) / (2 * decel);
  // The cases step across both boundaries. Up to and including D = 25 m the car has not begun to
  // brake and hits at the full 25 m/s; from D = 78.092 m on it has stopped. Just below that, D =
  // 78 leaves 625 - 11.772 * 53 = 1.084, hence 1.041 m/s. d_stop does not depend on D, so it stays
  // the same in these rows.
  const ProcedureCase cases[] = {
      solved("worked example", {{"v", 25.0}, {"D", 60.0}, {"t_r", 1.0}, {"f", 0.6}},
             {{"v_impact", "14.5938343145"}, {"v_impact_kmh", "52.5378035323"}, {"d_stop", "78.0920829086"}}, 24),
      solved("60 km/h", {{"v", kmh(60)}, {"D", 30.0}, {"t_r", 1.5}, {"f", 0.7}},
             {{"v_impact", "14.4605593868"}, {"v_impact_kmh", "52.0580137923"}, {"d_stop", "45.2255553938"}}),
      solved("within the reaction distance", {{"v", 25.0}, {"D", 20.0}, {"t_r", 1.0}, {"f", 0.6}},
             {{"v_impact", "25.0"}, {"v_impact_kmh", "90.0"}, {"d_stop", "78.0920829086"}}),
      solved("at the reaction distance", {{"v", 25.0}, {"D", 25.0}, {"t_r", 1.0}, {"f", 0.6}},
             {{"v_impact", "25.0"}, {"v_impact_kmh", "90.0"}, {"d_stop", "78.0920829086"}}),
      solved("stops well before", {{"v", 25.0}, {"D", 100.0}, {"t_r", 1.0}, {"f", 0.6}},
             {{"v_impact", "0.0"}, {"v_impact_kmh", "0.0"}, {"d_stop", "78.0920829086"}}),
      solved("stops exactly at it", {{"v", 25.0}, {"D", d_stop}, {"t_r", 1.0}, {"f", 0.6}},
             {{"v_impact", "0.0"}, {"v_impact_kmh", "0.0"}, {"d_stop", "78.0920829086"}}),
      solved("just short of the stop", {{"v", 25.0}, {"D", 78.0}, {"t_r", 1.0}, {"f", 0.6}},
             {{"v_impact", "1.04115320679"}, {"v_impact_kmh", "3.74815154443"}, {"d_stop", "78.0920829086"}}),
      solved("no reaction time", {{"v", 25.0}, {"D", 60.0}, {"t_r", 0.0}, {"f", 0.6}},
             {{"v_impact", "0.0"}, {"v_impact_kmh", "0.0"}, {"d_stop", "53.0920829086"}}),
      solved("downhill", {{"v", 25.0}, {"D", 60.0}, {"t_r", 1.0}, {"f", 0.6}, {"G", -0.05}},
             {{"v_impact", "15.7262519374"}, {"v_impact_kmh", "56.6145069748"}, {"d_stop", "82.9186359003"}}),
      refused("negative distance", {{"v", kmh(90)}, {"D", -60.0}, {"t_r", 1.0}, {"f", 0.6}}, "D must be positive"),
      refused("f + G exactly zero", {{"v", 25.0}, {"D", 60.0}, {"t_r", 1.0}, {"f", 0.3}, {"G", -0.3}},
              "f + G must be positive"),
      refused("negative reaction time", {{"v", 25.0}, {"D", 60.0}, {"t_r", -1.0}, {"f", 0.6}},
              "t_r must not be negative"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_impact_speed", c);
}

}  // namespace
}  // namespace transport::testing
