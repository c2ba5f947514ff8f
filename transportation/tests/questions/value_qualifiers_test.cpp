// What stands after a value's unit, or in its clause before it, and says
// what the value is per, for or of belongs to the value: applied where the
// input's meaning and a count the question gives convert it, read alike where
// the input is meant so, and asked back naming the words otherwise.
#include <gtest/gtest.h>

#include <string>

#include "ask_support.h"
#include "json/write.h"
#include "lib/registry.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;

// A value written with a remark and the same question without it.
struct WrittenAndPlain {
  const char* written;
  const char* plain;
};

// Both are solved, with the same inputs and the same answer.
template <std::size_t N>
void expect_read_alike(const WrittenAndPlain (&cases)[N]) {
  for (const WrittenAndPlain& c : cases) {
    const JsonValue a = ask(c.written);
    const JsonValue b = ask(c.plain);
    EXPECT_EQ(member(b, "outcome"), "SOLVED") << c.plain << "\n" << member(b, "message");
    EXPECT_EQ(member(a, "outcome"), "SOLVED") << c.written << "\n" << member(a, "message");
    EXPECT_EQ(member(a, "inputs"), member(b, "inputs")) << c.written;
    EXPECT_EQ(member(a, "answer"), member(b, "answer")) << c.written;
  }
}

const JsonValue* result_of(const JsonValue& answer, const std::string& name) {
  const JsonValue* solved = answer.find("answer");
  const JsonValue* values = solved == nullptr ? nullptr : solved->find("values");
  if (values == nullptr || values->as_array() == nullptr) return nullptr;
  for (const JsonValue& row : *values->as_array()) {
    const qv::JsonArray& cells = *row.as_array();
    if (!cells.empty() && cells[0].as_string() != nullptr && *cells[0].as_string() == name) return &cells[1];
  }
  return nullptr;
}

struct Converted {
  const char* question;
  const char* input;
  const char* read;    // the input as read
  const char* result;  // a result that shows it
  double value;        // that result, within 1 %
  const char* note;    // what the answer says of it
};

TEST(ValueQualifiers, AConvertingQualifierIsAppliedWithTheCountTheQuestionGives) {
  const Converted cases[] = {
      {"Webster optimum cycle, four phases, lost time 3 s per phase, critical flow ratios 0.2, 0.2, 0.15, 0.1", "L",
       "\"12 s\"", "C0", 65.7, "L = 12 s read from '3 s per phase' \u00D7 4 phases"},
      {"Webster optimum cycle, four phases, lost time 3 s a phase, critical flow ratios 0.2, 0.2, 0.15, 0.1", "L",
       "\"12 s\"", "C0", 65.7, "'3 s a phase'"},
      {"Webster optimum cycle, four phases, lost time 3 s/phase, critical flow ratios 0.2, 0.2, 0.15, 0.1", "L",
       "\"12 s\"", "C0", 65.7, "'3 s/phase'"},
      {"Webster optimum cycle, four phases, lost time 3 s in each phase, critical flow ratios 0.2, 0.2, 0.15, 0.1",
       "L", "\"12 s\"", "C0", 65.7, "'3 s in each phase'"},
      {"Webster optimum cycle, four phases, lost time per phase = 3 s, critical flow ratios 0.2, 0.2, 0.15, 0.1", "L",
       "\"12 s\"", "C0", 65.7, "'lost time per phase = 3 s'"},
      {"Webster optimum cycle, four phases, each phase loses 3 s, critical flow ratios 0.2, 0.2, 0.15, 0.1", "L",
       "\"12 s\"", "C0", 65.7, "\u00D7 4 phases"},
      // "each" without an item of its own, or after the items' word and a
      // verb: of the items counted before the value.
      {"Four phases, 3 s lost each; critical ratios 0.20, 0.15, 0.18, 0.12. Optimum cycle?", "L", "\"12 s\"", "C0",
       65.7, "L = 12 s read from '3 s lost each' \u00D7 4 phases"},
      {"4 phases, 4.5 s lost in each; y = 0.20, 0.18, 0.15, 0.12. optimum cycle length?", "L", "\"18 s\"", "C0",
       91.43, "\u00D7 4 phases"},
      {"optimum cycle for three phases losing 4 s each with flow ratios 0.3, 0.2, 0.25", "L", "\"12 s\"", "C0",
       92.0, "\u00D7 3 phases"},
      {"Webster: four phases each losing 4 s, flow ratios 0.2, 0.15, 0.18, 0.12. optimum cycle?", "L", "\"16 s\"",
       "C0", 82.86, "'phases each losing 4 s' \u00D7 4 phases"},
      // The count is the number of critical flow ratios where no other is written.
      // The qualifier further on in the value's clause, past words that are none.
      {"Webster optimum cycle, four phases, 3 s lost each phase, critical flow ratios 0.2, 0.2, 0.15, 0.1", "L",
       "\"12 s\"", "C0", 65.7, "'3 s lost each phase'"},
      {"Webster optimum cycle for four phases with 3 s of lost time per phase and critical flow ratios 0.2, 0.2, "
       "0.15, 0.1",
       "L", "\"12 s\"", "C0", 65.7, "'3 s of lost time per phase'"},
      {"Webster optimum cycle with lost time 4 s per phase and critical flow ratios 0.25, 0.3, 0.2", "L", "\"12 s\"",
       "C0", 92.0, "\u00D7 3 phases"},
      {"Green splits with cycle 90 s, lost time 3 s per phase, critical flow ratios 0.3, 0.2, 0.25", "L", "\"9 s\"",
       "X_c", 0.8333, "L = 9 s read from '3 s per phase' \u00D7 3 phases"},
      {"Erlang B blocking with 20 parking spaces, arrivals 30 veh/h, service rate 60 veh/h in total", "mu",
       "\"3 veh/h\"", "P_block", 0.00187, "mu = 3 veh/h read from '60 veh/h in total' \u00F7 20 servers"},
      {"M/M/c toll plaza with 5 booths, 900 veh/h arriving at random, and the booths together serve 1100 veh/h; "
       "mean wait in queue?",
       "mu", "\"220 veh/h\"", "Wq", 10.6, "mu = 220 veh/h read from 'the booths together serve 1100 veh/h' \u00F7 5 servers"},
      {"M/M/c toll plaza with 5 booths, 900 veh/h arriving at random, and the booths serve 1100 veh/h combined; "
       "mean wait in queue?",
       "mu", "\"220 veh/h\"", "Wq", 10.6, "'1100 veh/h combined'"},
      {"M/M/c toll plaza with 5 booths, 900 veh/h arriving at random, and the booths serve 1100 veh/h in total; "
       "mean wait in queue?",
       "mu", "\"220 veh/h\"", "Wq", 10.6, "'1100 veh/h in total'"},
      {"M/M/c toll plaza with 5 booths, 900 veh/h arriving at random, service 1100 veh/h for the whole group; "
       "mean wait in queue?",
       "mu", "\"220 veh/h\"", "Wq", 10.6, "'1100 veh/h for the whole group'"},
  };
  for (const Converted& c : cases) {
    const JsonValue answer = ask(c.question);
    ASSERT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << member(answer, "message");
    const JsonValue* read = answer.find("inputs")->find(c.input);
    EXPECT_EQ(read == nullptr ? "<absent>" : qv::json_write(*read), c.read) << c.question;
    const JsonValue* result = result_of(answer, c.result);
    ASSERT_NE(result, nullptr) << c.question;
    EXPECT_NEAR(result->as_double().value_or(0.0), c.value, 0.01 * c.value) << c.question;
    EXPECT_NE(member(answer, "notes").find(c.note), std::string::npos) << c.question << "\n" << member(answer, "notes");
  }
}

TEST(ValueQualifiers, AQualifierTheInputIsMeantWithReadsAlike) {
  const WrittenAndPlain cases[] = {
      {"M/M/c toll plaza with 5 booths, 900 veh/h arriving at random, each booth serves 220 veh/h; mean wait in queue?",
       "M/M/c toll plaza with 5 booths, 900 veh/h arriving at random, service rate 220 veh/h; mean wait in queue?"},
      {"M/M/c toll plaza: 5 toll booths each serving 220 veh/h, 900 veh/h arriving at random; mean wait in queue?",
       "M/M/c toll plaza with 5 booths, 900 veh/h arriving at random, service rate 220 veh/h; mean wait in queue?"},
      {"M/M/c toll plaza with 5 booths, 900 veh/h arriving at random, service rate 220 veh/h per booth; mean wait in queue?",
       "M/M/c toll plaza with 5 booths, 900 veh/h arriving at random, service rate 220 veh/h; mean wait in queue?"},
      {"A bus upgrade changes the utilities from [-1.0, -1.8] to [-1.0, -1.3] for car and bus; the cost coefficient "
       "is -0.25 per dollar. What is the user benefit per trip from the logsum?",
       "A bus upgrade changes the utilities from [-1.0, -1.8] to [-1.0, -1.3] for car and bus; the cost coefficient "
       "is -0.25. What is the user benefit per trip from the logsum?"},
      {"Webster optimum cycle with lost time 12 s in total and critical flow ratios 0.2, 0.2, 0.15, 0.1",
       "Webster optimum cycle with lost time 12 s and critical flow ratios 0.2, 0.2, 0.15, 0.1"},
      {"Webster optimum cycle with lost time 12 s per cycle, critical flow ratios 0.2, 0.2, 0.15, 0.1",
       "Webster optimum cycle with lost time 12 s, critical flow ratios 0.2, 0.2, 0.15, 0.1"},
      {"Webster optimum cycle with lost time 12 s as per Table 3, critical flow ratios 0.2, 0.2, 0.15, 0.1",
       "Webster optimum cycle with lost time 12 s, critical flow ratios 0.2, 0.2, 0.15, 0.1"},
      {"Webster optimum cycle with lost time 12 s per the manual, critical flow ratios 0.2, 0.2, 0.15, 0.1",
       "Webster optimum cycle with lost time 12 s, critical flow ratios 0.2, 0.2, 0.15, 0.1"},
      // A value of one item where the result is asked of one such item.
      {"free flow speed is 65 mph and jam density 200 veh/mi per lane, whats the max flow the lane can carry with "
       "greenshields?",
       "free flow speed is 65 mph and jam density 200 veh/mi, whats the max flow the lane can carry with greenshields?"},
      {"Underwood model, vf about 105 km/h, optimum density 42 veh/km - per lane. Capacity per lane?",
       "Underwood model, vf about 105 km/h, optimum density 42 veh/km. Capacity?"},
      {"Free-flow speed is 65 mph and jam density is 190 veh/mi per lane. What's the most vehicles per hour a lane "
       "can carry, and at what speed?",
       "Free-flow speed is 65 mph and jam density is 190 veh/mi. What's the most vehicles per hour a lane can carry, "
       "and at what speed?"},
      // A number written on its own is the value of the input holding it
      // alone, not of a list holding an equal entry written elsewhere.
      {"What queue remains after each 5-minute interval with arrivals 150, 190, 210, 170, 120 veh and a capacity of "
       "170 veh per interval?",
       "What queue remains after each 5-minute interval with arrivals 150, 190, 210, 170, 120 veh and a capacity of "
       "170 veh?"},
      {"arrivals per 5 min interval: 30, 45, 50, 40, 20 vehicles, capacity 40 per interval, longest queue?",
       "arrivals per 5 min interval: 30, 45, 50, 40, 20 vehicles, capacity 40, longest queue?"},
  };
  expect_read_alike(cases);
}

// The item a value is per ends where a phrase of the clause opens ("on
// average", "at the counter"), and whoever is served is such an item.
TEST(ValueQualifiers, TheItemAValueIsPerEndsBeforeAPhraseOfTheClause) {
  const WrittenAndPlain cases[] = {
      {"M/M/1 booth: cars arrive at 400 veh/h, the booth takes 6 s per car on average. Mean wait in queue?",
       "M/M/1 booth: cars arrive at 400 veh/h, the booth takes 6 s per car. Mean wait in queue?"},
      {"M/M/1 pay booth: 45 drivers an hour arrive at random, paying takes 60 s per driver on average; utilisation?",
       "M/M/1 pay booth: 45 drivers an hour arrive at random, paying takes 60 s each; utilisation?"},
      {"M/M/c: 3 counters, 100 passengers an hour, 90 s per person at the desk on average; chance of waiting?",
       "M/M/c: 3 counters, 100 passengers an hour, 90 s each; chance of waiting?"},
  };
  expect_read_alike(cases);
}

// What a value is per, written in the clause of the value before, stays
// there: a word that opens the next thought ("when", "while") begins the
// clause of the value after it.
TEST(ValueQualifiers, AnItemBeforeTheNextThoughtIsNotTheNextValues) {
  const WrittenAndPlain cases[] = {
      {"M/M/1 booth: the booth takes 6 s per car when 400 cars an hour arrive. Mean wait in queue?",
       "M/M/1 booth: the booth takes 6 s per car; 400 cars an hour arrive. Mean wait in queue?"},
      {"What is the average wait at an M/D/1 gate that takes 8 s per car when 360 cars per hour arrive at random?",
       "What is the average wait at an M/D/1 gate that takes 8 s per car; 360 cars per hour arrive at random?"},
      {"M/M/1: service takes 60 s per driver while 45 drivers an hour arrive. Utilisation?",
       "M/M/1: service takes 60 s per driver; 45 drivers an hour arrive. Utilisation?"},
  };
  expect_read_alike(cases);
}

TEST(ValueQualifiers, AQualifierNotAppliedIsAskedBackNamingItAndFillsNoField) {
  const struct {
    const char* question;
    const char* named;  // what the message quotes
    const char* input;  // left out of the inputs handed to the form
  } cases[] = {
      {"Acceleration distance with initial speed = 40 km/h, final speed = 100 km/h per lap and acceleration = "
       "1.2 m/s^2.",
       "'100 km/h per lap'", "v2"},
      {"Acceleration under constant power with vehicle mass = 1500 kg/wheel, engine power = 75 kW, initial speed = "
       "20 km/h, final speed = 100 km/h, drag coefficient = 0.32 and frontal area = 2.2 m^2.",
       "'1500 kg/wheel'", "m"},
      {"Acceleration distance with initial speed = 40 km/h, final speed = 100 km/h and acceleration = 1.2 m/s^2 each "
       "run.",
       "'1.2 m/s^2 each run'", "a"},
      // A converting qualifier with no count of its items.
      {"Webster optimum cycle with lost time 3 s per approach, critical flow ratios 0.2, 0.2, 0.15, 0.1",
       "'3 s per approach'", "L"},
      {"Webster optimum cycle with lost time 3 s each, critical flow ratios 0.2, 0.2, 0.15, 0.1", "'3 s each'", "L"},
      // "each" after a count of items no input is of, or with another value between.
      {"Webster optimum cycle: 2 lanes, 3 s lost each; critical flow ratios 0.2, 0.3", "'3 s lost each'", "L"},
      {"Webster optimum cycle for four phases, cycle 90 s and 3 s lost each, flow ratios 0.2, 0.15, 0.18, 0.12",
       "'3 s lost each'", "L"},
      // The item is the last word of its run: a tyre is a part of the axle the stiffness is of.
      {"Steer angle for a 200 m radius at 90 km/h: mass 1500 kg, wheelbase 2.7 m, l_f 1.2 m, cornering stiffness "
       "40 kN/rad for each front tyre, C_r = 90 kN/rad.",
       "'40 kN/rad for each front tyre'", "C_f"},
      {"Steer angle for a 200 m radius at 90 km/h: mass 1500 kg, wheelbase 2.7 m, l_f 1.2 m; each front tyre gives "
       "40 kN/rad of cornering stiffness, C_r = 90 kN/rad.",
       "front tyre", "C_f"},
      // Each item of a whole the input is of, a car of a train: the item's value is not the whole's.
      {"each car weighs 45 t. total brake force 240 kN, from 120 km/h, level, Davis A 4000 N, B 80 N s/m, C 5 N "
       "s2/m2. stopping distance?",
       "each car", "m"},
      // A value per lane where the result is not asked of one lane, or where
      // lanes are counted; per a thing served, whoever the question speaks of.
      {"Greenshields: free-flow speed 60 mph, jam density 200 veh/mi per lane. capacity?", "'200 veh/mi per lane'",
       "kj"},
      {"Free-flow speed 90 km/h, jam density 125 veh/km per lane, three lanes in this direction. Capacity per lane?",
       "'125 veh/km per lane'", "kj"},
      {"Underwood model: free-flow speed 95 km/h per lane and optimum density 45 veh/km per lane. What is the "
       "capacity per lane?",
       "'95 km/h per lane'", "vf"},
      {"Headway probability: flow 900 veh/h, headway 20 s per car. Probability that an arriving car has a headway "
       "of at least that?",
       "'20 s per car'", "h"},
      // A qualified entry of a run, with an equal value written elsewhere: whose it is is not told.
      {"What queue remains after each interval with arrivals 150, 170 per interval and 120, and a capacity of 170?",
       "more than one input holds 170", "capacity"},
      // Any value asked back about is left out of the inputs the form is filled from.
      {"Skid marks 22 m long on a grade = 0.5, f = 0.55: initial speed?", "G = 0.5 may be 0.5 % or 50 %", "G"},
  };
  for (const auto& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question << "\n" << member(answer, "message");
    EXPECT_NE(member(answer, "message").find(c.named), std::string::npos) << c.question << "\n" << member(answer, "message");
    EXPECT_EQ(answer.find("inputs")->find(c.input), nullptr) << c.question << "\n" << member(answer, "inputs");
  }
}

}  // namespace
}  // namespace transport
