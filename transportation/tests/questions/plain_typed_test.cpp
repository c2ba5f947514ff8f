// The plainest typed questions: a count written before the items a value is
// per, a count of things per time as a rate, a level road as a grade of 0,
// and values the chosen capability takes no input for, said as not used.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "ask_support.h"
#include "json/write.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;
using question_tests::solved_si_value;

bool holds(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

using question_tests::notes_of;

struct SolvedWith {
  const char* question;
  const char* key;
  const char* input;
  double si;          // the input as solved, in SI
  const char* noted;  // what the answer's notes say, or empty
};

void expect_solved_with(const SolvedWith& c) {
  const JsonValue answer = ask(c.question);
  const std::string shown = qv::json_write(answer);
  EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << shown;
  EXPECT_EQ(member(answer, "capability"), c.key) << c.question << "\n" << shown;
  const std::optional<double> value = solved_si_value(answer, c.input);
  ASSERT_TRUE(value.has_value()) << c.question << "\n" << shown;
  EXPECT_NEAR(*value, c.si, std::fabs(c.si) * 1e-6 + 1e-12) << c.question << "\n" << shown;
  if (*c.noted != '\0') {
    EXPECT_TRUE(holds(notes_of(answer), c.noted)) << c.question << "\n" << shown;
  }
}

void expect_asked_back(const char* question, const char* words) {
  const JsonValue answer = ask(question);
  EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
  EXPECT_TRUE(holds(member(answer, "message"), words)) << question << "\n" << member(answer, "message");
}

// Wherever the count stands, in digits or in words, it counts the items a
// value per item needs; a count the list's entries speak against is asked back.
TEST(PlainTyped, ACountAnywhereIsTheCountItsPerItemValueNeeds) {
  const SolvedWith cases[] = {
      {"Webster cycle for 3 phases, lost time 4 s per phase, critical flow ratios 0.25, 0.30 and 0.20",
       "transport_webster_optimum_cycle", "L", 12.0, "4 s per phase"},
      {"Webster cycle for three phases, lost time 4 s per phase, critical flow ratios 0.25, 0.30 and 0.20",
       "transport_webster_optimum_cycle", "L", 12.0, "4 s per phase"},
      {"Lost time 4 s per phase, flow ratios 0.25, 0.30 and 0.20 on 3 phases: Webster optimum cycle?",
       "transport_webster_optimum_cycle", "L", 12.0, "4 s per phase"},
      {"Webster optimum cycle, a 3-phase signal, y = 0.25, 0.30, 0.20, L = 12 s", "transport_webster_optimum_cycle",
       "L", 12.0, ""},
      {"Erlang B: 25 spaces, arrival rate 40 veh/h, mean parking time 30 min. Blocking probability?",
       "transport_erlang_b_blocking", "c", 25.0, ""},
      {"Erlang B: 25 spaces, arrival rate 40 veh/h, mean parking time 30 min. Blocking probability?",
       "transport_erlang_b_blocking", "mu", 1.0 / 1800.0, ""},
  };
  for (const SolvedWith& c : cases) expect_solved_with(c);
  // Three entries for four phases, or two for three: which is meant is not told.
  expect_asked_back("Webster cycle for 4 phases, lost time 4 s per phase, critical flow ratios 0.25, 0.30 and 0.20",
                    "4 phases");
  expect_asked_back("Webster cycle for three phases, lost time 4 s per phase, critical flow ratios 0.25 and 0.30",
                    "three phases");
  // A count no value is per and no list is of stays a stated value placed nowhere.
  expect_asked_back("Greenshields capacity, free-flow speed 100 km/h, jam density 120 veh/km on 3 lanes",
                    "could not be placed");
}

// "40 arrivals per hour" says what is counted: the arrival rate, as "arrivals
// 40 per hour" is.
TEST(PlainTyped, ACountOfThingsPerTimeIsARate) {
  const SolvedWith cases[] = {
      {"Erlang B with 25 spaces, 40 arrivals per hour, mean parking time 30 min: blocking?",
       "transport_erlang_b_blocking", "lam", 40.0 / 3600.0, ""},
      {"Erlang B with 25 spaces, arrivals 40 per hour, mean parking time 30 min: blocking?",
       "transport_erlang_b_blocking", "lam", 40.0 / 3600.0, ""},
      {"Erlang B with 25 spaces, 40 cars per hour arrive, mean parking time 30 min: blocking?",
       "transport_erlang_b_blocking", "lam", 40.0 / 3600.0, ""},
  };
  for (const SolvedWith& c : cases) expect_solved_with(c);
}

// Words for a level road give the road's grade 0, said with the answer;
// "level of service" and a road's two grades are no such words.
TEST(PlainTyped, ALevelRoadIsAGradeOfZero) {
  const char* const level[] = {
      "Stopping sight distance at 60 mph, reaction 1 s, decel 10 ft/s^2, level grade",
      "Stopping sight distance at 60 mph, reaction 1 s, decel 10 ft/s^2, flat road",
      "Stopping sight distance at 60 mph, reaction 1 s, decel 10 ft/s^2, on the level",
      "Stopping sight distance at 60 mph, reaction 1 s, decel 10 ft/s^2; the road is level",
      "Stopping sight distance at 60 mph, reaction 1 s, decel 10 ft/s^2 on a flat-grade section",
  };
  for (const char* question : level) {
    expect_solved_with({question, "transport_stopping_sight_distance", "G", 0.0, "G = 0 read from"});
  }
  // Stated as a number the grade is that number, and the words of service levels are no grade.
  expect_solved_with({"Stopping sight distance at 60 mph, reaction 1 s, decel 10 ft/s^2, grade -3 % on the level stretch",
                      "transport_stopping_sight_distance", "G", -0.03, ""});
  // A zero stated beside the words is the same value, not one placed nowhere.
  expect_solved_with({"Stopping sight distance at 60 mph, reaction 1 s, decel 10 ft/s^2, on the flat, 0 % grade",
                      "transport_stopping_sight_distance", "G", 0.0, ""});
  const JsonValue service = ask("Stopping sight distance at 60 mph, reaction 1 s, decel 10 ft/s^2, level of service C");
  EXPECT_FALSE(holds(notes_of(service), "G = 0")) << qv::json_write(service);
}

// The capability that uses the values given and names the asked result is
// chosen over one that only shares a value; a value it takes no input for is
// listed as not used, never dropped and never read into another input.
TEST(PlainTyped, AValueNoInputTakesIsListedAsNotUsed) {
  const SolvedWith cases[] = {
      {"Car 1,450 kg brakes from 100 km/h to rest at 7.5 m/s\u00B2. How far?", "transport_braking_distance", "v",
       100.0 / 3.6, "Not used: mass 1450 kg"},
      {"A 1,450 kg car brakes from 100 km/h at 7.5 m/s^2. Braking distance?", "transport_braking_distance", "a", 7.5,
       "Not used: mass 1450 kg"},
  };
  for (const SolvedWith& c : cases) {
    expect_solved_with(c);
    const JsonValue answer = ask(c.question);
    EXPECT_TRUE(holds(member(answer, "message"), "Not used: mass 1450 kg")) << member(answer, "message");
  }
  // A value of a unit an input takes is never set aside, nor a bare number:
  // each may be the value the question means.
  expect_asked_back("Braking distance from 100 km/h at 7.5 m/s^2, car 1,450 kg, 80 km/h", "could not be placed");
  expect_asked_back("Braking distance from 100 km/h at 7.5 m/s^2, car 1,450 kg, 4", "could not be placed");
  // A value another capability takes with all the others may be that capability's question.
  expect_asked_back("Greenshields, vf 65 mph, kj 190 veh/mi, volume 1400 veh/h - speed and density?", "");
  // Nothing is set aside where the result asked is not named.
  expect_asked_back("Car 1,450 kg brakes from 100 km/h to rest at 7.5 m/s^2.", "");
}

}  // namespace
}  // namespace transport
