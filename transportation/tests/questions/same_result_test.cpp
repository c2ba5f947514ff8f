// Two capabilities that compute one result from the same stated values by
// different formulas are never chosen between silently: the pairs are found
// from the model, and every phrasing that does not say which is asked back.
// Also: a question whose asked words are no result of the capability, or
// contradict the one it would lead with, is asked back rather than answered
// with a neighbouring result.
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <string>

#include "ask/index/index.h"
#include "ask_support.h"
#include "units/dimension.h"
#include "units/units.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;

// Each pair once, the capability keys in byte order: "key.output ~ rival.output".
std::set<std::string> same_result_pairs() {
  std::set<std::string> pairs;
  for (const qv::ask::SameResult& pair : qv::ask::ask_index_for_model(model_accessor())->same_results) {
    const std::string one = pair.key + "." + pair.output;
    const std::string other = pair.rival + "." + pair.rival_output;
    pairs.insert(pair.key < pair.rival ? one + " ~ " + other : other + " ~ " + one);
  }
  return pairs;
}

// A new pair needs its phrasings in the tables below.
TEST(SameResult, TheModelsPairsAreFoundFromItsResultsAndInputs) {
  const std::set<std::string> expected{
      "transport_crest_curve_length.L ~ transport_sag_curve_headlight.L",
      "transport_crest_curve_length.case ~ transport_sag_curve_headlight.case",
      "transport_curve_safe_speed.v ~ transport_simplified_curve_formula.v",
      "transport_curve_safe_speed.v ~ transport_simplified_curve_formula.v_kmh",
      "transport_curve_safe_speed.v_kmh ~ transport_simplified_curve_formula.v",
      "transport_curve_safe_speed.v_kmh ~ transport_simplified_curve_formula.v_kmh",
      "transport_greenberg_fit.kj ~ transport_greenshields_fit.kj",
      "transport_greenberg_fit.q_max ~ transport_greenshields_fit.q_max",
      "transport_greenberg_fit.r2 ~ transport_greenshields_fit.r2",
      "transport_greenberg_fit.q_max ~ transport_underwood_fit.q_max",
      "transport_greenberg_fit.r2 ~ transport_underwood_fit.r2",
      "transport_greenshields_fit.vf ~ transport_underwood_fit.vf",
      "transport_greenshields_fit.q_max ~ transport_underwood_fit.q_max",
      "transport_greenshields_fit.r2 ~ transport_underwood_fit.r2",
      "transport_md1_queue.L ~ transport_mm1_queue.L",
      "transport_md1_queue.Lq ~ transport_mm1_queue.Lq",
      "transport_md1_queue.W ~ transport_mm1_queue.W",
      "transport_md1_queue.Wq ~ transport_mm1_queue.Wq",
      "transport_minimum_curve_radius.R_min ~ transport_simplified_curve_formula.R",
  };
  EXPECT_EQ(same_result_pairs(), expected);
  // Listed both ways: each capability of a pair knows its rival.
  const auto& listed = qv::ask::ask_index_for_model(model_accessor())->same_results;
  EXPECT_EQ(listed.size(), 2 * expected.size());
}

struct Untold {
  const char* question;
  const char* first;  // both keys are named in the message
  const char* second;
};

// Terse, exam and symbol phrasings of every pair, naming neither formula.
TEST(SameResult, APhrasingThatDoesNotSayWhichIsAmbiguousBetweenThem) {
  constexpr const char* kSafe = "transport_curve_safe_speed";
  constexpr const char* kSimplified = "transport_simplified_curve_formula";
  constexpr const char* kMinimum = "transport_minimum_curve_radius";
  constexpr const char* kCrest = "transport_crest_curve_length";
  constexpr const char* kSag = "transport_sag_curve_headlight";
  constexpr const char* kGreenberg = "transport_greenberg_fit";
  constexpr const char* kGreenshields = "transport_greenshields_fit";
  constexpr const char* kUnderwood = "transport_underwood_fit";
  const Untold cases[] = {
      {"curve speed R 300 m e 0.06 f 0.12", kSimplified, kSafe},
      {"Given: R = 300 m, e = 0.06, f = 0.12. Find: the speed on the curve.", kSimplified, kSafe},
      {"v? R=300 m, e=0.06, f=0.12", kSimplified, kSafe},
      {"v_kmh for R = 300 m, e = 0.06, f = 0.12", kSimplified, kSafe},
      {"speed in km/h on a 300 m radius curve, e 0.06, f 0.12", kSimplified, kSafe},
      {"curve radius 100 km/h e 0.06 f 0.12", kSimplified, kMinimum},
      {"Given: design speed = 100 km/h, e = 0.06, f = 0.12. Find: the radius of the curve.", kSimplified, kMinimum},
      {"R? v=100 km/h, e=0.06, f=0.12", kSimplified, kMinimum},
      {"speeds 80, 60, 40 km/h at densities 20, 40, 60 veh/km: capacity?", kGreenshields, kGreenberg},
      {"Given: observed speeds 80, 60, 40 km/h and densities 20, 40, 60 veh/km. Find: the capacity of the road.",
       kGreenshields, kUnderwood},
      {"q_max? speeds [80, 60, 40] km/h, densities [20, 40, 60] veh/km", kGreenberg, kUnderwood},
      {"kj? speeds [80, 60, 40] km/h, densities [20, 40, 60] veh/km", kGreenshields, kGreenberg},
      {"vf? speeds [80, 60, 40] km/h, densities [20, 40, 60] veh/km", kGreenshields, kUnderwood},
      {"r2? speeds [80, 60, 40] km/h, densities [20, 40, 60] veh/km", kGreenberg, kUnderwood},
  };
  for (const Untold& c : cases) {
    const JsonValue answer = ask(c.question);
    const std::string message = member(answer, "message");
    EXPECT_EQ(member(answer, "outcome"), "AMBIGUOUS") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(message.find(c.first), std::string::npos) << c.question << "\n" << message;
    EXPECT_NE(message.find(c.second), std::string::npos) << c.question << "\n" << message;
  }
  std::cout << "same-result phrasings asked back: " << std::size(cases) << "\n";
  // A crest curve needs the grade to fall and a sag curve to rise: grades
  // that fall tell the crest, and the answer says why it is not the sag.
  for (const char* question : {"vertical curve length, g1 = +2%, g2 = -3%, S = 160 m",
                               "Given: grades +2% and -3%, sight distance 160 m. Find: the curve length.",
                               "L? g1 = 2%, g2 = -3%, S = 160 m"}) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
    EXPECT_EQ(member(answer, "capability"), kCrest) << question;
    EXPECT_NE(member(answer, "message").find("the values do not fit Sag vertical curve length"), std::string::npos)
        << question << "\n" << member(answer, "message");
  }
  // Rising grades ask the same of the sag curve, which reads S as its headlight sight distance.
  const JsonValue rising = ask("vertical curve length, g1 = -2%, g2 = +3%, S = 160 m");
  EXPECT_EQ(member(rising, "outcome"), "SOLVED") << qv::json_write(rising);
  EXPECT_EQ(member(rising, "capability"), kSag) << qv::json_write(rising);
}

TEST(SameResult, APhrasingThatNamesOneGetsItAndOneThatNamesBothIsAmbiguous) {
  const struct {
    const char* question;
    const char* key;
  } named[] = {
      {"max safe speed R 300 m e 0.06 f 0.12", "transport_curve_safe_speed"},
      {"speed by the simplified formula, R 300 m, e 0.06, f 0.12", "transport_simplified_curve_formula"},
      {"minimum radius 100 km/h e 0.06 f 0.12", "transport_minimum_curve_radius"},
      {"min radius 100 km/h emax 8% fmax .12", "transport_minimum_curve_radius"},
      {"R_min for v=100 km/h, e_max=0.08, f_max=0.12", "transport_minimum_curve_radius"},
      {"curve radius by e + f for 100 km/h, e 0.06, f 0.12", "transport_simplified_curve_formula"},
      // The extreme a result is asked as is one every formula gives: the formula named reads it.
      {"max speed by the e + f formula, R 300 m, e 0.06, f 0.12", "transport_simplified_curve_formula"},
      {"Simplified e + f: highest speed on R 250 m, 7% super, f 0.14", "transport_simplified_curve_formula"},
      {"smallest radius by the simplified formula for 90 km/h, e 0.08, f 0.12", "transport_simplified_curve_formula"},
      {"the simplified formula: what is the minimum radius for 90 km/h, e 0.08, f 0.12?",
       "transport_simplified_curve_formula"},
      {"M/D/1 queue, lam 300 veh/h, mu 400 veh/h: Lq?", "transport_md1_queue"},
      {"constant service time, arrivals 300 veh/h, service 400 veh/h: mean wait?", "transport_md1_queue"},
      {"exponential service times, arrivals 300 veh/h, service 400 veh/h: mean wait?", "transport_mm1_queue"},
      {"crest curve length, g1 = +2%, g2 = -3%, S = 160 m", "transport_crest_curve_length"},
      {"sag curve length, g1 = -2%, g2 = +3%, headlight sight distance 160 m", "transport_sag_curve_headlight"},
      {"Greenberg fit: speeds 80, 60, 40 km/h at densities 20, 40, 60 veh/km: capacity?", "transport_greenberg_fit"},
      {"Underwood fit: speeds 80, 60, 40 km/h at densities 20, 40, 60 veh/km: capacity?", "transport_underwood_fit"},
      // Greenshields' model is the linear one.
      {"Linear speed-density fit: speeds 80, 60, 40 km/h at densities 20, 40, 60 veh/km: capacity?",
       "transport_greenshields_fit"},
      {"Fit a straight line to speeds 80, 60, 40 km/h at densities 20, 40, 60 veh/km. Free-flow speed?",
       "transport_greenshields_fit"},
      // An adverb says its adjective: speed falling "linearly" is the linear model.
      {"highest flow the road can carry? free flow 100 km/h, bumper to bumper 120 veh/km, speed drops linearly as "
       "it fills",
       "transport_greenshields_capacity"},
  };
  for (const auto& c : named) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
    EXPECT_EQ(member(answer, "capability"), c.key) << c.question;
  }
  // "safe" names the exact formula's result and "e + f" or "simplified" the simplified formula.
  for (const char* question : {"safe speed by e + f, R 300 m, e 0.06, f 0.12",
                               "max safe speed by the simplified formula, R 300 m, e 0.06, f 0.12"}) {
    const JsonValue both = ask(question);
    EXPECT_EQ(member(both, "outcome"), "AMBIGUOUS") << question << "\n" << qv::json_write(both);
    EXPECT_NE(member(both, "message").find("transport_simplified_curve_formula"), std::string::npos) << question;
  }
}

// Of the single-server queues the random one is what holds where the
// question says nothing of the service, and the constant one only where it
// says the service is constant; several servers are never the single one.
TEST(SameResult, TheRandomQueueHoldsWhereNothingSaysTheServiceIsConstant) {
  constexpr const char* kMd1 = "transport_md1_queue";
  constexpr const char* kMm1 = "transport_mm1_queue";
  const struct {
    const char* question;
    const char* key;  // none: neither single-server queue answers
  } cases[] = {
      {"A kiosk serves 45 customers an hour and 36 arrive each hour. Mean time in the system?", kMm1},
      {"lam = 0.2 veh/s, mu = 0.25 veh/s, mean number in the system?", kMm1},
      {"Lq for lambda 300 veh/h and mu 400 veh/h", kMm1},
      {"Given: arrival rate 300 veh/h, service rate 400 veh/h. Find: the mean waiting time.", kMm1},
      {"single toll booth, 300 vph arriving, service rate 400 vph: average wait in line?", kMm1},
      {"At the one pay station about 30 cars arrive an hour and it can handle 40 an hour: how long does a driver "
       "wait in line on average?",
       kMm1},
      {"every car takes exactly 20 s at the gate and 120 arrive an hour at random: average wait in line?", kMd1},
      {"deterministic service at 150 veh/h, arrivals 100 veh/h: mean number waiting?", kMd1},
      // Both named, or no result of both asked.
      {"M/M/1 or M/D/1? lam 100 veh/h, mu 150 veh/h, mean wait?", nullptr},
      {"a single booth serves 400 veh/h and 300 veh/h arrive", nullptr},
      // A count of servers in words is no single server.
      {"three booths each serving 150 veh/h, 300 veh/h arrive at random: mean wait?", nullptr},
      {"four check-in desks, 200 passengers an hour arrive, each desk handles 80 an hour: average wait in line?",
       nullptr},
      {"A border post has five lanes with a combined service rate of 1000 veh/h. Vehicles arrive at 800 veh/h. "
       "What is the mean number of vehicles there, queued or being served?",
       nullptr},
  };
  for (const auto& c : cases) {
    const JsonValue answer = ask(c.question);
    if (c.key == nullptr) {
      const std::string key = member(answer, "capability");
      EXPECT_FALSE(member(answer, "outcome") == "SOLVED" && (key == kMm1 || key == kMd1))
          << c.question << "\n" << qv::json_write(answer);
      continue;
    }
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
    EXPECT_EQ(member(answer, "capability"), c.key) << c.question;
  }
}

// Stated values that complete both capabilities of a pair and name neither,
// and the capability they tell where only one of the two takes them (a crest
// curve needs the grade to fall, a sag curve to rise).
struct StatedValues {
  const char* values = nullptr;
  const char* told = nullptr;
};

StatedValues untold_values(const std::string& key, const std::string& rival) {
  const struct {
    const char* one;
    const char* other;
    const char* values;
    const char* told = nullptr;
  } stated[] = {
      {"transport_curve_safe_speed", "transport_simplified_curve_formula", "R = 180 m, e = 0.07, f = 0.14"},
      {"transport_minimum_curve_radius", "transport_simplified_curve_formula", "v = 100 km/h, e = 0.06, f = 0.12"},
      // The random queue holds where nothing says the service is constant.
      {"transport_md1_queue", "transport_mm1_queue", "lam = 300 veh/h, mu = 400 veh/h", "transport_mm1_queue"},
      {"transport_crest_curve_length", "transport_sag_curve_headlight", "g1 = +2%, g2 = -3%, S = 160 m",
       "transport_crest_curve_length"},
      {"transport_greenberg_fit", "transport_greenshields_fit", "speeds [80, 60, 40] km/h, densities [20, 40, 60] veh/km"},
      {"transport_greenberg_fit", "transport_underwood_fit", "speeds [80, 60, 40] km/h, densities [20, 40, 60] veh/km"},
      {"transport_greenshields_fit", "transport_underwood_fit", "speeds [80, 60, 40] km/h, densities [20, 40, 60] veh/km"},
  };
  for (const auto& s : stated) {
    if ((key == s.one && rival == s.other) || (key == s.other && rival == s.one)) return {s.values, s.told};
  }
  return {};
}

// The units a question may ask a result in, each read by the unit parser:
// those of the result's dimension are asked.
std::vector<std::string> units_of_dimension(const qv::units::Dimension& dim) {
  static const char* const kAsked[] = {"m/s", "km/h", "kph", "mph", "ft/s", "m",      "km",    "ft",
                                       "mi",  "s",    "min", "h",   "veh/h", "vph",   "veh/min", "veh/km", "veh/mi"};
  std::vector<std::string> units;
  for (const char* text : kAsked) {
    const auto unit = qv::units::parse_unit(text);
    if (unit.ok() && qv::units::dimension_eq(unit.value().dim, dim)) units.emplace_back(text);
  }
  return units;
}

// The result's dimension, or none for a count, a share or a text.
std::optional<qv::units::Dimension> result_dimension(const std::string& key, const std::string& symbol) {
  const qv::pack::Pack& pack = model_accessor();
  const qv::pack::Procedure* procedure = qv::pack::find_procedure(pack.procedures, key);
  for (const qv::pack::OutputSpec& output : procedure->outputs) {
    if (output.symbol != symbol) continue;
    const auto kind = pack.kinds.find(output.kind);
    if (kind != pack.kinds.end() && !qv::units::is_dimensionless(kind->second.dim)) return kind->second.dim;
  }
  return std::nullopt;
}

// The symbol and the unit a question asks its result by are no words of
// either formula: for every pair the model has, the result asked by the
// symbol of either side, bare or in each unit of its dimension, is asked back
// between the two, never answered by the one whose output it happens to be.
TEST(SameResult, AnAskedSymbolOrUnitNeverChoosesASide) {
  const auto& pairs = qv::ask::ask_index_for_model(model_accessor())->same_results;
  std::size_t asked = 0;
  std::size_t between_them = 0;
  for (const qv::ask::SameResult& pair : pairs) {
    const StatedValues stated = untold_values(pair.key, pair.rival);
    const char* values = stated.values;
    ASSERT_NE(values, nullptr) << "no stated values for " << pair.key << " ~ " << pair.rival;
    std::vector<std::string> questions;
    for (const std::string& symbol : {pair.output, pair.rival_output}) {
      questions.push_back(std::string(values) + " -> " + symbol + " = ?");
      questions.push_back(symbol + "? " + values);
      const std::optional<qv::units::Dimension> dim = result_dimension(pair.key, pair.output);
      if (!dim) continue;
      for (const std::string& unit : units_of_dimension(*dim)) {
        questions.push_back(std::string(values) + " \u2192 " + symbol + " \u2248 ? " + unit);
        questions.push_back(std::string(values) + ": " + symbol + " in " + unit + "?");
        questions.push_back(std::string(values) + ", " + symbol + " " + unit + "?");
      }
    }
    for (const std::string& question : questions) {
      const JsonValue answer = ask(question);
      ++asked;
      if (stated.told != nullptr) {
        // The values choose the side, whichever side's symbol asks.
        if (member(answer, "outcome") == "SOLVED") {
          EXPECT_EQ(member(answer, "capability"), stated.told) << question << "\n" << qv::json_write(answer);
        }
        continue;
      }
      EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
      if (member(answer, "outcome") != "AMBIGUOUS") continue;
      ++between_them;
      // Both are offered: the one read and the alternatives.
      const std::string offered = member(answer, "capability") + " " + member(answer, "alternatives");
      EXPECT_NE(offered.find(pair.key), std::string::npos) << question << "\n" << qv::json_write(answer);
      EXPECT_NE(offered.find(pair.rival), std::string::npos) << question << "\n" << qv::json_write(answer);
    }
  }
  std::cout << "same-result questions asked by a symbol or a unit: " << asked << ", AMBIGUOUS between the two: "
            << between_them << ", the rest not answered\n";
  // A symbol qualified by an extreme says it as the word does: of the two,
  // only the maximum safe speed is named so; the bare letter is both sides'.
  const JsonValue qualified = ask("R = 180 m, e = 0.07, f = 0.14 \u2192 v_max \u2248 ? km/h");
  EXPECT_EQ(member(qualified, "capability"), "transport_curve_safe_speed") << qv::json_write(qualified);
  const JsonValue bare = ask("R = 180 m, e = 0.07, f = 0.14 \u2192 v \u2248 ? km/h");
  EXPECT_EQ(member(bare, "outcome"), "AMBIGUOUS") << qv::json_write(bare);
  // A word of one side still tells it ("safe"), written after the values as before them.
  const JsonValue safe = ask("curve R=180m e=7% f=0.15 safe speed km/h?");
  EXPECT_EQ(member(safe, "outcome"), "SOLVED") << qv::json_write(safe);
  EXPECT_EQ(member(safe, "capability"), "transport_curve_safe_speed");
}

// Asked results that no output of the capability is: never answered with a
// neighbouring output, and where the reader would lead with one, or can tell
// no result, the nearest outputs are named for the user to choose.
TEST(AskedResult, AResultNoOutputIsIsAskedBackNamingTheNearest) {
  const std::string queue = "M/M/1 queue, arrival rate 5 per minute, service rate 7 per minute: ";
  const struct {
    std::string question;
    const char* names;  // in the message, or empty
  } asked[] = {
      {queue + "probability a customer has to wait?", "Wq (mean waiting time)"},
      {queue + "average number served per minute?", "L (mean number in the system)"},
      {queue + "probability of waiting?", "P0 (probability the system is empty)"},
      {queue + "throughput?", "say which one is meant, e.g. rho ("},
      {queue + "probability of exactly 3 customers in the system?", ""},
      {queue + "probability that 3 customers are in the system?", ""},
      {queue + "probability the server is busy?", ""},
      {queue + "what fraction of time is the server idle?", ""},
      {queue + "variance of the number in the system?", "say which one is meant, e.g. L (mean number in the system)"},
      {queue + "how many customers are served per hour?", "say which one is meant, e.g. "},
      {queue + "average service time?", ""},
      {queue + "average number being served?", ""},
      {queue + "probability the queue is empty?", ""},
      {"braking distance from 100 km/h at 4 m/s2: kinetic energy?", "say which one is meant, e.g. d (braking distance)"},
      {"A car brakes from 100 km/h at 4 m/s2. What is the braking force?", "say which one is meant, e.g. d (braking distance)"},
      {"Erlang B, 40 spaces, 90 veh/h arriving, stay 25 min: probability a car has to wait?", ""},
      {"Erlang B, 40 spaces, 90 veh/h arriving, stay 25 min: average number of cars waiting?", ""},
  };
  for (const auto& c : asked) {
    const JsonValue answer = ask(c.question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(member(answer, "message").find(c.names), std::string::npos) << c.question << "\n" << member(answer, "message");
  }
  std::cout << "asked results that no output is, asked back: " << std::size(asked) << "\n";
  // The words of the output itself, wherever they stand, still ask for it.
  const struct {
    std::string question;
    const char* target;
  } kept[] = {
      {queue + "probability the system is empty?", "P0"},
      {queue + "average number in the system?", "L"},
      {queue + "what is the probability that an arriving car finds the system empty?", "P0"},
  };
  for (const auto& c : kept) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
    EXPECT_EQ(member(answer, "target"), c.target) << c.question;
  }
}

// An asked quantity that is no output of the capability read: an input of
// it or of another capability ("the time the driver needs to react" of a
// braking question), asked by a verb as by a noun, or a value the question
// states. Never answered with the output of that kind; asked back naming
// the outputs there are.
TEST(AskedResult, AQuantityThatNoOutputIsIsAskedBackNamingTheOutputs) {
  const struct {
    const char* question;
    const char* names;  // in the message
  } asked[] = {
      {"Braking at 100 km/h with 3.4 m/s^2: how much time does the driver need to react?", "t (braking time), d (braking distance)"},
      {"A car brakes from 90 km/h at 5 m/s2. How long does the driver take to react?", "t (braking time)"},
      {"Braking distance from 100 km/h at 3.4 m/s2: how far does the car go while the driver reacts?", "d (braking distance)"},
      {"Speed reduction from 100 km/h to 60 km/h, friction 0.35: how much time does the driver need to react?", "t (braking time)"},
      {"Yellow interval for a 50 km/h approach, reaction time 1 s, deceleration 3 m/s2: how long does the driver take to react?",
       "Y (yellow change interval)"},
      {"Stopping sight distance at 100 km/h, reaction time 2.5 s, deceleration 3.4 m/s2: how far does the car go while the "
       "driver reacts?", "SSD (stopping sight distance)"},
      {"SSD at 100 km/h, reaction time 2.5 s, decel 3.4 m/s2: how much time does the driver need to react?",
       "SSD (stopping sight distance)"},
      {"curve R 180 m e 0.07 f 0.14: what is R?", "R (curve radius), v (speed)"},
      {"curve speed by e + f, R = 180 m, e = 0.07, f = 0.14: what is the curve radius?", "v (speed)"},
      {"R = 180 m, e = 0.07, f = 0.14 by the e + f formula: R?", "v (speed)"},
      {"M/M/1 queue, arrival rate 5 per minute, service rate 7 per minute: what is the arrival rate?", "rho (utilisation"},
      {"Skid marks of 40 m, friction 0.7: how long were the skid marks?", "v (initial speed)"},
  };
  for (const auto& c : asked) {
    const JsonValue answer = ask(c.question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
    const std::string message = member(answer, "message");
    EXPECT_NE(message.find("say which one is meant, e.g. "), std::string::npos) << c.question << "\n" << message;
    EXPECT_NE(message.find(c.names), std::string::npos) << c.question << "\n" << message;
  }
  // The phase the result is of, by its own word or one the model names it by, still asks for it.
  const question_tests::Solved kept[] = {
      {"Braking at 100 km/h with 3.4 m/s^2: how long does it take to stop?", "transport_braking_distance",
       R"({"v":"100 km/h","a":"3.4 m/s^2"})", "t"},
      {"Braking at 100 km/h with 3.4 m/s^2: how far does the car travel before it stops?", "transport_braking_distance",
       R"({"v":"100 km/h","a":"3.4 m/s^2"})", "d"},
      {"Stopping sight distance at 100 km/h, reaction time 2.5 s, deceleration 3.4 m/s2: how far does the car go while "
       "braking?", "transport_stopping_sight_distance", R"({"v":"100 km/h","t_r":"2.5 s","a":"3.4 m/s2"})", "d_b"},
  };
  question_tests::expect_solved(kept);
}

}  // namespace
}  // namespace transport
