// A word beside a value is read, or the value is not placed: a documented
// question with one of its values written another way is solved with the value
// it means, or asked back naming the word; never solved as if the word were
// not there.
#include <gtest/gtest.h>

#include <string>

#include "ask_support.h"

namespace transport::question_tests {
namespace {

constexpr const char* kCrest = "transport_crest_curve_length";

TEST(ValueWords, SignsDecimalsAndGroupsWrittenOtherwiseAreSolvedWithTheValueMeant) {
  const Solved cases[] = {
      {"Crest vertical curve length with g1 = 3 %, g2 = minus 2 % and required sight distance = 185 m.", kCrest,
       R"({"S":185,"g1":0.03,"g2":-0.02})", "L"},
      {"Crest vertical curve length with g1 = 3 %, g2 = negative 2 % and required sight distance = 185 m.", kCrest,
       R"({"S":185,"g1":0.03,"g2":-0.02})", "L"},
      {"Crest vertical curve length with g1 = 3 %, g2 = - 2 % and required sight distance = 185 m.", kCrest,
       R"({"S":185,"g1":0.03,"g2":-0.02})", "L"},
      {"Crest vertical curve length with g1 = 3 %, g2 = 2 % down and required sight distance = 185 m.", kCrest,
       R"({"g1":0.03,"g2":-0.02,"S":"185 m"})", "L"},
      {"Skid mark speed with skid length = 30 m and friction = point six.", "transport_skid_speed",
       R"({"d":30,"f":0.6})", "v"},
      {"Skid mark speed with skid length = 30 m and friction = oh point six.", "transport_skid_speed",
       R"({"d":30,"f":0.6})", "v"},
      {"Skid mark speed with skid length = 30 m and friction = point 6.", "transport_skid_speed",
       R"({"d":30,"f":0.6})", "v"},
      {"Top speed with mass = 1'500 kg, engine power = 100 kW, drag coefficient = 0.3 and frontal area = 2.2 m^2.",
       "transport_top_speed", R"({"A":2.2,"C_D":0.3,"P":1e+05,"m":1500})", "v_max"},
  };
  expect_solved(cases);
}

// Asked back, never solved, and the message names what stopped the reading.
void expect_asked_back(const std::string& question, const std::string& named) {
  const qv::JsonValue answer = ask(question);
  EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "inputs");
  EXPECT_NE(member(answer, "message").find(named), std::string::npos) << question << "\n" << member(answer, "message");
}

TEST(ValueWords, AWordOrAValueTheReaderDoesNotReadIsAskedBackByName) {
  const std::pair<const char*, const char*> cases[] = {
      {"Vehicle resistance with mass = 1500 kg, speed = zorp 100 km/h, drag coefficient = 0.3 and frontal area = "
       "2.2 m^2.",
       "'zorp'"},
      {"Top speed with mass = 1500 kg, engine power = 100 kW, drag coefficient = 0.38 zorps and frontal area = 2.2 "
       "m^2.",
       "'zorps'"},
      {"Top speed with mass = 5'6 kg, engine power = 100 kW, drag coefficient = 0.3 and frontal area = 2.2 m^2.",
       "5'6"},
      {"Crest vertical curve length with g1 = 3 %, g2 = plus or minus 2 % and required sight distance = 185 m.",
       "one sign"},
      // The reader's own rule for a comma that may group thousands holds in a documented question's shape.
      {"Train acceleration with train mass = 400 t, initial speed = 0 km/h, final speed = 100 km/h, maximum "
       "tractive effort = 150 kN, power = 4000 kW, Davis coefficients A = 6 kN, B = 180 N*s/m and C = 10,368 "
       "N*s^2/m^2.",
       "10,368"},
      // A bare grade that as a fraction is no road grade names both readings.
      {"Skid mark speed with skid length = 45 m, friction = 0.5 and grade = 0.5.", "50 %"},
  };
  for (const auto& [question, named] : cases) expect_asked_back(question, named);
}

TEST(ValueWords, UnitsBesideAValueAreReadOrStopIt) {
  // "an hour" divides as "per hour" does: a speed, not a distance of 100 km.
  expect_solved(Solved{"Acceleration distance with initial speed = 40 km/h, final speed = 100 kilometres an hour and "
                       "acceleration = 1.2 m/s^2.",
                       "transport_acceleration_distance",
                       R"j({"v1":"40 km/h","v2":"100 kilometres/(hour)","a":"1.2 m/s^2"})j", "d"});
  // Per cent as many write it.
  expect_solved(Solved{"Crest vertical curve length with g1 = 3 pc, g2 = -2 % and required sight distance = 185 m.",
                       kCrest, R"({"S":185,"g1":0.03,"g2":-0.02})", "L"});
  // An angle is no grade: never read as 3 %.
  const qv::JsonValue slope = ask("Stopping sight distance with speed = 80 km/h, reaction time = 2.5 s and friction "
                                  "= 0.35 on a 3 degree slope.");
  EXPECT_NE(member(slope, "outcome"), "SOLVED") << member(slope, "inputs");
}

}  // namespace
}  // namespace transport::question_tests
