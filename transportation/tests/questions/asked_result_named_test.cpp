// The asked result is found by the output its words name, whatever verb,
// courtesy or comparison asks for it and wherever the question stands: under
// a reply's greeting and lead-in, after a pasted column, after a heading that
// names the capability.
#include <gtest/gtest.h>

#include <string>

#include "ask_support.h"
#include "json/write.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;

// A question, the capability that reads it and the result that leads its answer.
struct Led {
  const char* question;
  const char* capability;
  const char* target;
};

void expect_led(const Led& c) {
  const JsonValue answer = ask(c.question);
  EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << member(answer, "message");
  EXPECT_EQ(member(answer, "capability"), c.capability) << c.question;
  EXPECT_EQ(member(answer, "target"), c.target) << c.question;
}

constexpr const char* kBraking = "transport_braking_distance";

TEST(AskedResultNamed, ARequestAsksForWhatItsWordsNameWhateverTheVerb) {
  const Led cases[] = {
      {"could you work out the braking distance of a car at 88 km/h that decelerates at 3.2 m/s^2?", kBraking, "d"},
      {"can you figure out the braking distance of a car at 88 km/h that decelerates at 3.2 m/s^2?", kBraking, "d"},
      {"Would you please sort out the braking time for a car at 88 km/h decelerating at 3.2 m/s^2?", kBraking, "t"},
      {"please work out the braking distance of a car at 88 km/h that decelerates at 3.2 m/s^2", kBraking, "d"},
  };
  for (const Led& c : cases) expect_led(c);
  // Read alike: the values too.
  EXPECT_EQ(member(ask(cases[0].question), "inputs"),
            member(ask("braking distance of a car at 88 km/h that decelerates at 3.2 m/s^2?"), "inputs"));
}

// A request to verify asks for no result, and is asked back saying so: the
// quantity is named, only to be checked, which this program does not do.
TEST(AskedResultNamed, ARequestToVerifyAsksForNoResultAndSaysSo) {
  const char* requests[] = {
      "could you check the braking distance of 60 m for a car at 88 km/h at 3.2 m/s^2?",
      "Could you check the stopping sight distance for a design speed of 100 km/h with a reaction time of 2.5 s?",
      "Could you please verify the braking distance of a car at 88 km/h that decelerates at 3.2 m/s^2?",
  };
  for (const char* request : requests) {
    const JsonValue answer = ask(request);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << request << "\n" << member(answer, "answer");
    const std::string message = member(answer, "message");
    EXPECT_NE(message.find("asks to verify a value, which this program does not do"), std::string::npos)
        << request << "\n" << message;
    EXPECT_EQ(message.find("does not say which quantity"), std::string::npos) << request << "\n" << message;
  }
}

TEST(AskedResultNamed, AReplysGreetingAndLeadInAreNoPartOfTheQuestion) {
  const std::string quoted = "> could you work out the braking distance of a car at 88 km/h that decelerates at 3.2 m/s^2?\n";
  const std::string replies[] = {
      "Hi Sam,\nthanks for the quick reply - here is what you asked about, see below.\n" + quoted +
          "\n-- \nSam Reed\nTraffic Engineering",
      "Hello Jo,\nas promised, what the client wrote is below, which result do you want first\n" + quoted,
  };
  for (const std::string& reply : replies) {
    const JsonValue answer = ask(reply);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << reply << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "capability"), kBraking) << reply;
    EXPECT_EQ(member(answer, "target"), "d") << reply;
  }
  // A reply whose own line asks is read with it.
  const JsonValue asked = ask("Hi Sam,\nand the braking time too?\n> braking distance of a car at 88 km/h, decel 3.2 m/s^2\n");
  EXPECT_NE(member(asked, "target"), "d") << member(asked, "message");
}

TEST(AskedResultNamed, AVerbOrComparisonThatNamesAnOutputsEventAsksForIt) {
  const Led cases[] = {
      {"Flow 900 veh/h; what fraction of headways exceed 5 seconds?", "transport_headway_probability", "P_ge"},
      {"Flow 900 veh/h; what share of headways exceeds 5 s?", "transport_headway_probability", "P_ge"},
      {"Flow 900 veh/h; what fraction of headways are longer than 5 seconds?", "transport_headway_probability", "P_ge"},
      {"Time to clear an intersection: yellow interval for 40 mph approach, reaction time 1 s, deceleration 10 ft/s^2, "
       "grade 0 %",
       "transport_yellow_change_interval", "Y"},
  };
  for (const Led& c : cases) expect_led(c);
}

TEST(AskedResultNamed, AResultListedAfterTheCapabilitysNameLeads) {
  for (const char* table : {"Greenberg fit \u2014 jam density?\ndensity (veh/km),speed (km/h)\n20,62\n40,44\n70,31\n100,21",
                            "Greenberg fit, jam density?\ndensity_vpkm\tspeed_kmh\n20\t62\n40\t44\n70\t31\n100\t21"}) {
    const JsonValue answer = ask(table);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << table << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "capability"), "transport_greenberg_fit") << table;
    EXPECT_EQ(member(answer, "target"), "kj") << table;
  }
}

// A question without a question word or mark whose layout puts first a
// heading, an input's words ("level grade") or a pasted column's heading asks
// for the result that a phrase elsewhere names, after the data as before it.
TEST(AskedResultNamed, APhraseThatNamesAResultLeadsOverAnInputsClauseOrAColumnsHeading) {
  constexpr const char* kYellow = "transport_yellow_change_interval";
  constexpr const char* kSpot = "transport_spot_speed_percentiles";
  const std::string column = "speed_kmh\n54\n61\n58\n66\n49\n63\n57\n";
  const std::string requests[] = {
      "Time to clear an intersection: yellow interval for 40 mph approach, reaction 1 s, decel 10 ft/s^2, level grade",
      "Signal timing note: yellow interval for 40 mph approach, reaction 1 s, decel 10 ft/s^2, on the flat",
      "Stopping on a wet road: braking distance for a car at 88 km/h, decel 3.2 m/s^2, level road",
      column + "median speed please",
      column + "give the median speed",
      column + "median speed and 85th percentile please",
      column + "median speed?",
  };
  const Led cases[] = {
      {requests[0].c_str(), kYellow, "Y"},        {requests[1].c_str(), kYellow, "Y"},
      {requests[2].c_str(), kBraking, "d"},       {requests[3].c_str(), kSpot, "p50"},
      {requests[4].c_str(), kSpot, "p50"},        {requests[5].c_str(), kSpot, "p50"},
      {requests[6].c_str(), kSpot, "p50"},
      {"Queue study: critical stopping distance for a 45 mph approach, reaction 1 s, decel 10 ft/s^2, level grade",
       kYellow, "x_c"},
  };
  for (const Led& c : cases) expect_led(c);
  // The request after the column reads as the same request before it.
  EXPECT_EQ(member(ask(requests[3]), "answer"), member(ask("median speed please\n" + column), "answer"));
}

// A name written before its value states it, whatever result its words name.
TEST(AskedResultNamed, AResultsNameBeforeAValueAsksNothing) {
  for (const char* question : {"impact speed check: initial speed = 55 mph, distance to obstacle = 200 ft, PRT = 2.5 s, "
                               "f = 0.35, grade = -3%",
                               "Spot study: speed_kmh 54 61 58 66 49 63 57, median speed 58"}) {
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "answer");
  }
}

// What the rules above pass over is never a result the question asks first.
TEST(AskedResultNamed, ARequestOrANameThatIsAResultKeepsTheResultItNames) {
  // A later sentence asks: the request's own phrase does not lead.
  const JsonValue later = ask("could you fit the Greenberg model to speeds 60, 45, 30, 18 km/h at densities 20, 40, 70, "
                              "100 veh/km? I would mainly like the jam density");
  EXPECT_NE(member(later, "target"), "v0") << member(later, "message");
  // A first result's name is no name of the capability to pass over.
  const Led cases[] = {
      {"static stability factor, then the rollover speed, for a track of 1.5 m, CG height 0.65 m, curve radius 120 m?",
       "transport_rollover_threshold", "SSF"},
  };
  for (const Led& c : cases) {
    const JsonValue answer = ask(c.question);
    if (member(answer, "outcome") == "SOLVED") {
      EXPECT_EQ(member(answer, "target"), c.target) << c.question;
    }
  }
}

}  // namespace
}  // namespace transport
