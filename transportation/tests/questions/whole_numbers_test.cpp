// A number is read whole, by the convention its own text writes, or asked
// back: in a text of decimal commas a dot before three digits groups
// thousands, a digit and a group of three before a unit are one number, and
// where the text cannot tell, the number is asked back. The form never holds part of a
// number, an entry's neighbour in place of a list, or a row's label.
#include <gtest/gtest.h>

#include <string>

#include "ask_support.h"
#include "json/write.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;
using question_tests::Solved;

using question_tests::input_of;

TEST(WholeNumbers, ATextOfDecimalCommasGroupsThousandsWithADotOrASpace) {
  const Solved cases[] = {
      {"Vehicle of mass 2.150 kg, engine power 110 kW, drag coefficient 0,31, frontal area 2,4 m\u00B2. Top speed?",
       "transport_top_speed", R"({"m":"2150 kg","P":"110 kW","C_D":0.31,"A":"2.4 m²"})", "v_max"},
      {"Understeer gradient: mass 1.450 kg, wheelbase 2,6 m, CG 1,2 m behind the front axle, cornering stiffness "
       "92.000 N/rad front and 88.000 N/rad rear.",
       "transport_understeer_gradient", R"({"m":"1450 kg","L":"2.6 m","l_f":"1.2 m","C_f":"92000 N/rad","C_r":"88000 N/rad"})",
       "K"},
      {"Traffic flow 1 350 veh/h, random arrivals. Probability that a headway exceeds 6,5 s?",
       "transport_headway_probability", R"({"q":"1350 veh/h","h":"6.5 s"})", "P_ge"},
      {"Lateral load transfer: vehicle 1 420 kg, lateral acceleration 4,8 m/s\u00B2, CG height 0,55 m, track 1,6 m.",
       "transport_lateral_load_transfer", R"({"m":"1420 kg","a_y":"4.8 m/s²","h":"0.55 m","t_w":"1.6 m"})", "dW"},
      // The SI way with decimal points: a single digit before a group and its unit.
      {"Lateral load transfer: vehicle 1 420 kg, lateral acceleration 4.8 m/s\u00B2, CG height 0.55 m, track 1.6 m.",
       "transport_lateral_load_transfer", R"({"m":"1420 kg","a_y":"4.8 m/s²","h":"0.55 m","t_w":"1.6 m"})", "dW"},
      // A text of decimal points keeps its dots, and a leading zero is never a group.
      {"Top speed: mass 1500 kg, power 110 kW, drag coefficient 0.310, frontal area 2.125 m\u00B2",
       "transport_top_speed", R"({"m":"1500 kg","P":"110 kW","C_D":0.31,"A":"2.125 m²"})", "v_max"},
  };
  question_tests::expect_solved(cases);
}

// Where the text does not tell how it writes its numbers, the number is
// asked back, named, and no part of it reaches the form.
TEST(WholeNumbers, ANumberWhoseConventionCannotBeToldIsAskedBack) {
  struct Asked {
    const char* question;
    const char* symbol;
    const char* says;
  };
  const Asked cases[] = {
      // Decimals written with trailing zeros, and a lone point group the text does not show to be its grouping.
      {"Vehicle of mass 2.150 kg, engine power 110 kW, drag coefficient 0,30, frontal area 2,4 m\u00B2. Top speed?",
       "m", "'2.150'"},
      {"Skid marks 1.250 m long, friction 0,7, uphill 2,0 %. Speed at the start of the skid?", "d", "'1.250'"},
      // Commas that may part entries or mark decimals.
      {"Spot speeds in km/h: 52,5,61,48,5,57. 85th percentile speed?", "speeds", "'52,5,61,48,5,57'"},
      // Decimal commas and a decimal point in one text.
      {"Vehicle of mass 2.150 kg, engine power 110 kW, drag coefficient 0,31, frontal area 2.4 m\u00B2. Top speed?",
       "m", "'2.150'"},
      // No decimal of either mark: a round group after a point may be thousands.
      {"M/M/c queue: 3 servers, arrivals 1.200 veh/h, service 500 veh/h per server. Wq?", "lam", "'1.200'"},
      // Two or three digits before a group: a number, or two of a list, whatever the decimals.
      {"Lateral load transfer: vehicle 12 420 kg, lateral acceleration 2.8 m/s\u00B2, CG height 1.55 m, track 2.1 m.",
       "m", "'12 420'"},
      {"Lateral load transfer: vehicle 12 420 kg, lateral acceleration 2,8 m/s\u00B2, CG height 1,55 m, track 2,1 m.",
       "m", "'12 420'"},
  };
  for (const Asked& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question << "\n" << member(answer, "inputs");
    EXPECT_NE(member(answer, "message").find(c.says), std::string::npos) << member(answer, "message");
    EXPECT_EQ(input_of(answer, c.symbol), "<absent>") << c.question << "\n" << member(answer, "inputs");
  }
}

// A list is read with all its entries or not at all, and a row's label is
// no value.
TEST(WholeNumbers, AListOrARowIsNeverReadInPart) {
  const JsonValue times = ask(
      "My travel times in minutes on the route: 44, 39, 51, 47, 62, 41 and 45. Free flow is 35 minutes. Buffer index "
      "please");
  const std::string read = input_of(times, "times");
  EXPECT_TRUE(read == "<absent>" || read == "[44,39,51,47,62,41,45]") << read;
  if (member(times, "outcome") == "SOLVED") {
    EXPECT_EQ(read, "[44,39,51,47,62,41,45]");
  }

  for (const char* question : {"Site\ts1\ts2\ts3\ts4\ts5\ts6\nP-07\t61\t58\t66\t54\t63\t59\nspot speeds in km/h; "
                               "time-mean speed?",
                               "spot speeds in km/h; time-mean speed?\nSite\ts1\ts2\ts3\ts4\ts5\ts6\n"
                               "P-07\t61\t58\t66\t54\t63\t59"}) {
    const JsonValue answer = ask(question);
    const std::string speeds = member(answer, "inputs");
    EXPECT_EQ(speeds.find("7,"), std::string::npos) << question << "\n" << speeds;
    if (member(answer, "outcome") == "SOLVED") {
      EXPECT_NE(speeds.find("[61,58,66,54,63,59]"), std::string::npos) << question << "\n" << speeds;
    }
  }
}

}  // namespace
}  // namespace transport
