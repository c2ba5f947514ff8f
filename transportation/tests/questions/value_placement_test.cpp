// A value is placed by the words of its own clause, written before it or after
// it, and a rate is read however people write one: as a period ("a vehicle
// every 5 s"), as the reciprocal named ("1/μ = 5 s") or in words ("70 an
// hour"). Where the words do not tell, the value is not placed, never placed
// on an input its words do not name.
#include <gtest/gtest.h>

#include <string>

#include "ask_support.h"

namespace transport::question_tests {
namespace {

constexpr const char* kLogit = "transport_logit_mode_shares";
constexpr const char* kUniformDelay = "transport_signal_queue_uniform_delay";
constexpr const char* kMM1 = "transport_mm1_queue";

TEST(ValuePlacement, AValueIsPlacedByTheWordsAfterItAsByThoseBefore) {
  const Solved cases[] = {
      {"Logit shares with -0.7 as the car's utility, -1.2 as the bus's and -1.5 as rail's", kLogit,
       R"({"V":[-0.7,-1.2,-1.5]})", "P"},
      {"Logit mode shares: utility -0.7 for car, -1.2 for bus, -1.5 for rail", kLogit, R"({"V":[-0.7,-1.2,-1.5]})",
       "P"},
      // The words between two values are the earlier one's: "effective red" is not the green's name.
      {"Arrivals 360 veh/h, saturation flow 1800 veh/h, a 35 s effective red and a 25 s effective green. Uniform "
       "delay?",
       kUniformDelay, R"({"lam":"360 veh/h","s":"1800 veh/h","r":"35 s","g":"25 s"})", "d_uniform"},
      // A symbol of another capability names what the list holds where its unit fits one list.
      {"spot speeds: v = 61, 55, 49 km/h; time-mean and space-mean speed?", "transport_time_and_space_mean_speed",
       R"({"speeds":[61,55,49]})", "TMS"},
  };
  expect_solved(cases);
}

TEST(ValuePlacement, ARateWrittenAsAPeriodAReciprocalOrInWordsIsARate) {
  const Solved cases[] = {
      // The mean period of the vehicles is their flow, not the minimum headway.
      {"Headways: a vehicle every 5 s on average. Chance that the next gap exceeds 7 s?",
       "transport_headway_probability", R"({"q":"0.20000000000000001 1/s","h":"7 s"})", "P_ge"},
      {"M/M/1 queue, arrivals 10 per minute, 1/μ = 5 s. Mean wait in queue?", kMM1,
       R"({"lam":"10 1/minute","mu":"0.20000000000000001 1/s"})", "Wq"},
      {"M/M/1 with λ = 6 per min and 1/mu: 8 s. Time in system?", kMM1, R"({"lam":"6 1/min","mu":"0.125 1/s"})", "W"},
      {"Toll booth: cars arrive 70 an hour and it can serve 90 an hour. Utilisation?", kMM1,
       R"({"lam":"70 1/hour","mu":"90 1/hour"})", "rho"},
  };
  expect_solved(cases);
}

// Solved or not, the value never lands on the input named.
void expect_never_read_as(const std::string& question, const std::string& symbol, const std::string& value) {
  const qv::JsonValue answer = ask(question);
  if (member(answer, "outcome") != "SOLVED") return;
  EXPECT_NE(input_of(answer, symbol), value) << question;
}

TEST(ValuePlacement, WordsThatDoNotTellLeaveTheValueUnplaced) {
  // The same label twice is no list of labelled values.
  const qv::JsonValue twice = ask("Logit mode shares: utility -0.7 for car, -1.2 for car, -1.5 for rail");
  EXPECT_NE(member(twice, "outcome"), "SOLVED") << member(twice, "inputs");
  // A reciprocal of an input that takes no inverse of what is written is asked back by name.
  const qv::JsonValue inverse = ask("Braking distance from 100 km/h with 1/a = 0.25");
  EXPECT_NE(member(inverse, "outcome"), "SOLVED") << member(inverse, "inputs");
  EXPECT_NE(member(inverse, "message").find("1/a"), std::string::npos) << member(inverse, "message");
  // The inverse of something no input is, is placed nowhere, never as written.
  const qv::JsonValue unknown = ask("M/M/1 queue: arrivals 10 per minute, 1/x = 5 s. Mean wait in queue?");
  EXPECT_NE(member(unknown, "outcome"), "SOLVED") << member(unknown, "inputs");
  EXPECT_EQ(input_of(unknown, "mu"), "<absent>") << member(unknown, "inputs");
  // A cycle is no lost time, a red no green, however near their words stand.
  expect_never_read_as("Webster: a 90 s cycle, flow ratios 0.3, 0.2 and 0.25. Optimum cycle?", "L", R"("90 s")");
  expect_never_read_as("Uniform delay: arrivals 360 veh/h, saturation 1800 veh/h, effective green and red 25 s", "g",
                       R"("25 s")");
  // "every 90 s" of no arriving thing stays a time.
  expect_never_read_as("Signal cycles every 90 s; arrivals 400 veh/h, saturation flow 1800 veh/h, green 40 s. Uniform "
                       "delay?",
                       "lam", R"("0.011111111111111112 1/s")");
}

}  // namespace
}  // namespace transport::question_tests
