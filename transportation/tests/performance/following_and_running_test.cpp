// The safe following gap, train running time and station headway, through
// the native dispatcher.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <variant>

#include "../braking/procedure_cases.h"

namespace transport::testing {
namespace {

// Tables of inputs go to three native procedures by key, and each row states either the exact
// output texts or the refusal message expected. The gap and headway tables pass straight to the
// shared case helper. The running-time test unpacks the result itself, because its third output is
// a text and not a number, and uses the helper only for its refusals. Rows sit on both sides of
// the points where a formula changes branch, so a wrong comparison shows up as a wrong digit.
TEST(SafeFollowingGap, Cases) {
  // The gap is the largest lead the follower gains on the leader while both brake from v. In the
  // worked example that is at standstill: 27.7778 + 27.7778^2/12 - 27.7778^2/16 = 43.853. With a_l
  // = 5, a_f = 7 and t_r = 1.2 the speeds are equal at t = 4.2 s, before the leader stops at 4.44
  // s, and the gap there is 44.1 - 31.5 = 12.6. The standstill formula alone would give only about
  // 12.557.
  const ProcedureCase cases[] = {
      solved("worked example: the largest difference at the end",
             {{"v", 27.7778}, {"t_r", 1.0}, {"a_l", 8.0}, {"a_f", 6.0}}, {{"gap", "43.8529286008"}}),
      solved("harder follower: largest at the equal-speed time",
             {{"v", kmh(80)}, {"t_r", 1.2}, {"a_l", 5.0}, {"a_f", 7.0}}, {{"gap", "12.6"}}),
      solved("follower stops far short", {{"v", 27.7778}, {"t_r", 1.0}, {"a_l", 3.0}, {"a_f", 6.0}},
             {{"gap", "3.0"}}),
      solved("equal decelerations: the reaction distance", {{"v", 20.0}, {"t_r", 1.0}, {"a_l", 5.0}, {"a_f", 5.0}},
             {{"gap", "20.0"}}),
      solved("leader stopped before the follower reacts", {{"v", 10.0}, {"t_r", 5.0}, {"a_l", 10.0}, {"a_f", 1.0}},
             {{"gap", "95.0"}}),
      refused("zero speed", {{"v", 0.0}, {"t_r", 1.0}, {"a_l", 8.0}, {"a_f", 6.0}}, "v must be positive"),
      refused("zero reaction", {{"v", 20.0}, {"t_r", 0.0}, {"a_l", 8.0}, {"a_f", 6.0}}, "t_r must be positive"),
      refused("negative leader rate", {{"v", 20.0}, {"t_r", 1.0}, {"a_l", -8.0}, {"a_f", 6.0}},
              "a_l must be positive"),
      refused("zero follower rate", {{"v", 20.0}, {"t_r", 1.0}, {"a_l", 8.0}, {"a_f", 0.0}}, "a_f must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_safe_following_gap", c);
}

// One solved running-time row. The two numbers are held as texts because they are compared digit
// for digit with the output's number text.
struct RunningCase {
  std::string label;
  NativeInputs inputs;
  std::string T;
  std::string v_peak;
  std::string profile;  // a text output: a JSON string
};

TEST(TrainRunningTime, Cases) {
  // With a cruise, T = D/v_max + (v_max/2)(1/a + 1/b). Without one, the peak is sqrt(2 D a b/(a +
  // b)), for example sqrt(533.33) = 23.094 for D = 600. At D = 400, 200 m of speeding up and 200 m
  // of braking use the whole distance, and this limit still reports the cruise profile with a
  // cruise of zero length. One millimetre less switches the profile.
  const RunningCase cases[] = {
      {"worked example", {{"D", 1500.0}, {"v_max", 22.2222}, {"a", 1.0}, {"b", 1.2}}, "87.8704175001", "22.2222",
       "accelerate-cruise-brake"},
      {"80 km/h exactly", {{"D", 1500.0}, {"v_max", 22.22222222222222}, {"a", 1.0}, {"b", 1.2}}, "87.8703703704",
       "22.2222222222", "accelerate-cruise-brake"},
      {"line speed not reached", {{"D", 600.0}, {"v_max", kmh(100)}, {"a", 0.8}, {"b", 1.0}}, "51.9615242271",
       "23.0940107676", "accelerate-brake"},
      {"no cruise at all", {{"D", 400.0}, {"v_max", 20.0}, {"a", 1.0}, {"b", 1.0}}, "40.0", "20.0",
       "accelerate-cruise-brake"},
      {"just too short", {{"D", 399.999}, {"v_max", 20.0}, {"a", 1.0}, {"b", 1.0}}, "39.99995", "19.999975",
       "accelerate-brake"},
  };
  for (const RunningCase& c : cases) {
    SCOPED_TRACE(c.label);
    qv::NativeResult result = dispatch("transport_train_running_time", c.inputs);
    const auto* outputs = std::get_if<qv::NativeOutputs>(&result.state);
    // A failed ASSERT leaves the whole test, so the pointer and the three indexes below are never
    // used unchecked, but the later rows and the refusals then do not run.
    ASSERT_NE(outputs, nullptr);
    ASSERT_EQ(outputs->records.size(), 3u);
    EXPECT_EQ(outputs->records[0].name, "T");
    ASSERT_NE(outputs->records[0].value.number_text(), nullptr);
    EXPECT_EQ(*outputs->records[0].value.number_text(), c.T);
    EXPECT_EQ(outputs->records[1].name, "v_peak");
    ASSERT_NE(outputs->records[1].value.number_text(), nullptr);
    EXPECT_EQ(*outputs->records[1].value.number_text(), c.v_peak);
    EXPECT_EQ(outputs->records[2].name, "profile");
    ASSERT_NE(outputs->records[2].value.as_string(), nullptr);
    EXPECT_EQ(*outputs->records[2].value.as_string(), c.profile);
  }
  const ProcedureCase refusals[] = {
      refused("no distance", {{"D", 0.0}, {"v_max", 20.0}, {"a", 1.0}, {"b", 1.0}}, "D must be positive"),
      refused("negative distance", {{"D", -5.0}, {"v_max", 20.0}, {"a", 1.0}, {"b", 1.0}}, "D must be positive"),
      refused("no braking", {{"D", 500.0}, {"v_max", 20.0}, {"a", 1.0}, {"b", 0.0}}, "b must be positive"),
  };
  for (const ProcedureCase& c : refusals) expect_case("transport_train_running_time", c);
}

TEST(RailStationHeadway, Cases) {
  // The headway is v/b + t_d + the time to clear L_t + s_m from rest. For 200 m at a = 1 that is
  // 20.202 + 30 + sqrt(400) = 70.202 s, and 3600/70.202 gives the trains per hour. With 250 m the
  // train reaches v after 246.9 m and covers the rest at constant speed. The row without s_m
  // matches a margin of 0: 16.667 + 20 + 11.180 = 47.847.
  const ProcedureCase cases[] = {
      solved("worked example",
             {{"v", 22.2222}, {"a", 1.0}, {"b", 1.1}, {"L_t", 150.0}, {"t_d", 30.0}, {"s_m", 50.0}},
             {{"h", "70.202"}, {"trains_per_h", "51.2805902966"}}),
      solved("80 km/h exactly",
             {{"v", 22.22222222222222}, {"a", 1.0}, {"b", 1.1}, {"L_t", 150.0}, {"t_d", 30.0}, {"s_m", 50.0}},
             {{"h", "70.202020202"}, {"trains_per_h", "51.2805755396"}}),
      solved("default margin", {{"v", kmh(60)}, {"a", 1.2}, {"b", 1.0}, {"L_t", 75.0}, {"t_d", 20.0}},
             {{"h", "47.8470065542"}, {"trains_per_h", "75.2398166419"}}),
      solved("line speed before the platform is clear",
             {{"v", 22.2222}, {"a", 1.0}, {"b", 1.1}, {"L_t", 200.0}, {"t_d", 30.0}, {"s_m", 50.0}},
             {{"h", "72.56311125"}, {"trains_per_h", "49.6119851807"}}),
      solved("clearing length exactly the accelerating run",
             {{"v", 20.0}, {"a", 1.0}, {"b", 1.0}, {"L_t", 150.0}, {"t_d", 30.0}, {"s_m", 50.0}},
             {{"h", "70.0"}, {"trains_per_h", "51.4285714286"}}),
      solved("no dwell, no margin", {{"v", 20.0}, {"a", 1.0}, {"b", 1.0}, {"L_t", 200.0}, {"t_d", 0.0}, {"s_m", 0.0}},
             {{"h", "40.0"}, {"trains_per_h", "90.0"}}),
      refused("negative dwell", {{"v", 20.0}, {"a", 1.0}, {"b", 1.0}, {"L_t", 150.0}, {"t_d", -1.0}},
              "t_d must not be negative"),
      refused("no train before the dwell", {{"v", 20.0}, {"a", 1.0}, {"b", 1.0}, {"L_t", 0.0}, {"t_d", -1.0}},
              "L_t must be positive"),
      refused("NaN margin",
              {{"v", 20.0}, {"a", 1.0}, {"b", 1.0}, {"L_t", 150.0}, {"t_d", 30.0},
               {"s_m", std::numeric_limits<double>::quiet_NaN()}},
              "s_m must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_rail_station_headway", c);
}

}  // namespace
}  // namespace transport::testing
