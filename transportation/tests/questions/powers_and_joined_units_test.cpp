// Numbers written in scientific notation and units typed joined to their
// number, as questions pasted from reports and typed on phones hold them:
// each is read whole and solved with the value meant, and a form that makes
// no one value is asked back, never solved with another value.
#include <gtest/gtest.h>

#include <string>

#include "ask_support.h"
#include "json/read.h"
#include "json/write.h"
#include "ask/index/form_match.h"

namespace transport::question_tests {
namespace {

constexpr const char* kHeadway = "transport_headway_probability";
constexpr const char* kBraking = "transport_braking_distance";
constexpr const char* kUnderwood = "transport_underwood_capacity";
constexpr const char* kStopping = "transport_stopping_sight_distance";
constexpr const char* kCurve = "transport_curve_safe_speed";

TEST(PowersAndJoinedUnits, ANumberTimesAPowerOfTenIsReadAsOneNumber) {
  const Solved cases[] = {
      {"Headway probability with flow q = 1.44\u00D710^3 veh/h and headway h = 8 s.", kHeadway,
       R"({"q":"1440 veh/h","h":"8 s"})", "P_ge"},
      {"Headway probability with flow q = 1.44\u00D710\u00B3 veh/h and headway h = 8 s.", kHeadway,
       R"({"q":"1440 veh/h","h":"8 s"})", "P_ge"},
      {"Braking distance with v = 2.5\u00B710^1 m/s and a = 3.4E0 m/s^2.", kBraking, R"({"v":"25 m/s","a":"3.4E0 m/s^2"})",
       "d"},
      {"Underwood capacity with free flow speed = 100 km/h and optimum density k0 = 4.5 x 10^-2 veh/m.", kUnderwood,
       R"({"vf":"100 km/h","k0":"0.045 veh/m"})", "q_max"},
      {"Underwood capacity with free flow speed = 1.0 X 10^2 km/h and optimum density k0 = 4.5\u00D710\u207B\u00B2 veh/m.",
       kUnderwood, R"({"vf":"100 km/h","k0":"0.045 veh/m"})", "q_max"},
      // A power of ten with no number before it, and a signed exponent of a
      // unit, are no values of their own.
      {"Underwood capacity with free flow speed = 100 km/h and optimum density 10^-2 veh/m.", kUnderwood,
       R"({"vf":"100 km/h","k0":"0.01 veh/m"})", "q_max"},
      {"Braking distance at 100 km/h and 3.4 m s^-2 deceleration.", kBraking, R"({"v":"100 km/h","a":"3.4 m*s^-2"})",
       "d"},
      // In a documented question's slots, without a unit too.
      {"Maximum safe speed on a curve with curve radius = 3\u00D710^2 m, superelevation = 6 % and side friction = "
       "1.2\u00D710^-1.",
       kCurve, R"({"R":300,"e":0.06,"f":0.12})", "v"},
  };
  expect_solved(cases);
}

TEST(PowersAndJoinedUnits, AUnitJoinedToItsNumberIsReadAsASpacedOne) {
  const Solved cases[] = {
      {"braking distance at 88kmh decel 5.0ms2", kBraking, R"({"v":"88 kmh","a":"5.0 ms2"})", "d"},
      {"Headway probability with flow 1800vph and headway 8 s.", kHeadway, R"({"q":"1800 vph","h":"8 s"})", "P_ge"},
      {"Stopping sight distance with speed = 100kmh, reaction time = 2.5s and deceleration = 3.4m/s2.", kStopping,
       R"({"v":"100 kmh","t_r":"2.5 s","a":"3.4 m/s2"})", "SSD"},
      {"stopping sight distance at 60mph, reaction 2.5s, decel 11.2ft/s2", kStopping,
       R"({"v":"60 mph","t_r":"2.5 s","a":"11.2 ft/s2"})", "SSD"},
      // "ms" alone stays the millisecond.
      {"stopping sight distance at 88kmh, reaction 1500ms, decel 5.0ms2", kStopping,
       R"({"v":"88 kmh","t_r":"1500 ms","a":"5.0 ms2"})", "SSD"},
      {"Curve safe speed with radius 300m, superelevation 6%, side friction 0.12", kCurve,
       R"({"R":"300 m","e":0.06,"f":0.12})", "v"},
  };
  expect_solved(cases);
}

// A list and a pasted table read their entries as prose does.
TEST(PowersAndJoinedUnits, PowersOfTenAreReadInListsAndTables) {
  const qv::JsonValue list =
      ask("Spot speed percentiles with spot speeds = [5.2\u00D710^1, 61, 48, 70, 55, 63, 58, 66, 49, 72].");
  ASSERT_EQ(member(list, "outcome"), "SOLVED") << member(list, "message");
  EXPECT_EQ(member(list, "inputs"), R"({"speeds":[52,61,48,70,55,63,58,66,49,72]})");
  const qv::JsonValue table =
      ask("speed_kmh,density_vpkm\n8.5\u00D710^1,16\n72,30\n60,44\n45,62\n30,80\nfit greenshields");
  ASSERT_EQ(member(table, "outcome"), "SOLVED") << member(table, "message");
  EXPECT_TRUE(qv::ask::values_agree(*table.find("inputs")->find("speeds"), qv::json_read("[85, 72, 60, 45, 30]").value,
                                    false))
      << member(table, "inputs");
}

// Malformed powers, exponents with no digits, and joined letter runs the unit
// table does not read: asked back, never solved with another value.
TEST(PowersAndJoinedUnits, AFormThatMakesNoOneValueIsAskedBack) {
  const char* const questions[] = {
      "Headway probability with flow q = 1.44\u00D710^ veh/h and headway h = 8 s.",
      "Headway probability with flow q = 1.44 x 10 veh/h and headway h = 8 s.",
      "Headway probability with flow q = 2e veh/h and headway h = 8 s.",
      "Headway probability with flow q = 2E veh/h and headway h = 8 s.",
      "Headway probability with flow q = 1.44E3veh/h and headway h = 8 s.",
      "Headway probability with flow q = 1.44e3\u00D710^0 veh/h and headway h = 8 s.",
      "Maximum safe speed on a curve with curve radius = 300 m, superelevation = 6 % and side friction = 1.2 x 10.",
      "Maximum safe speed on a curve with curve radius = 300 m, superelevation = 6 % and side friction = 1.2 x 10^-1.5.",
      "Maximum safe speed on a curve with curve radius = 300 m, superelevation = 6 % and side friction = 12 x 10\u207B.",
      "Maximum safe speed on a curve with curve radius = 3e m, superelevation = 6 % and side friction = 0.12.",
      "Maximum safe speed on a curve with curve radius = 300 m, superelevation = 6 % and side friction = 10^.",
      "Braking distance with v = 100 km/h and a = 3.4 m/s\u00B2 x 10^0.",
      "braking distance at 88kmhr decel 5.0ms2",
      "braking distance at 88kmhdecel 5.0ms2",
      "braking distance at 88kmh decel 5.0mss",
      // Milliseconds, or a millisecond squared, are no deceleration.
      "braking distance at 88kmh decel 5.0ms",
      "Stopping sight distance with speed = 100 km/h, reaction time = 2.5 s and deceleration = 3.4 ms^2.",
      "Stopping sight distance with speed = 100 km/h, reaction time = 2.5 s and deceleration = 3.4 ms-2.",
      "Stopping sight distance with speed = 100 km/h, reaction time = 2.5 s and deceleration = 3.4 ms\u207B\u00B2.",
  };
  for (const char* question : questions) {
    const qv::JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
  }
  // The one value a malformed power leaves is named.
  const qv::JsonValue caret = ask(questions[0]);
  EXPECT_NE(member(caret, "message").find("'1.44*10^' cannot be read as one number"), std::string::npos)
      << member(caret, "message");
}

}  // namespace
}  // namespace transport::question_tests
