// The answered documented questions and the working blind questions with every
// unit written after a number spelt out in words ("5.5 m/s2" becomes "5.5
// meters per second squared", "1800 veh/h/ln" "1800 vehicles per hour per
// lane"), in American or British spelling by the question's text. Each is
// solved with the answer of the question as written or asked back; solved with
// another answer it is a wrong one. The counts are printed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/index/form_match.h"
#include "ask_support.h"
#include "lib/registry.h"
#include "pack/pack.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::is_name_char;
using question_tests::member;

// A unit symbol and its word, singular; the plural adds "s" unless given.
struct UnitWord {
  std::string_view symbol;
  std::string_view american;
  std::string_view british;
  std::string_view plural_american = {};
  std::string_view plural_british = {};
};

constexpr UnitWord kUnitWords[] = {
    {"m", "meter", "metre"},          {"km", "kilometer", "kilometre"}, {"cm", "centimeter", "centimetre"},
    {"mm", "millimeter", "millimetre"}, {"ft", "foot", "foot", "feet", "feet"}, {"mi", "mile", "mile"},
    {"s", "second", "second"},        {"sec", "second", "second"},      {"min", "minute", "minute"},
    {"h", "hour", "hour"},            {"hr", "hour", "hour"},           {"kg", "kilogram", "kilogram"},
    {"t", "tonne", "tonne"},          {"lb", "pound", "pound"},         {"N", "newton", "newton"},
    {"kN", "kilonewton", "kilonewton"}, {"W", "watt", "watt"},          {"kW", "kilowatt", "kilowatt"},
    {"J", "joule", "joule"},          {"kJ", "kilojoule", "kilojoule"}, {"veh", "vehicle", "vehicle"},
    {"ln", "lane", "lane"},
};

// Quotients written as one symbol.
struct JoinedUnit {
  std::string_view symbol;
  std::string_view spelled;  // in the unit symbols above
};
constexpr JoinedUnit kJoinedUnits[] = {{"kmh", "km/h"}, {"kph", "km/h"}, {"kmph", "km/h"}, {"mph", "mi/h"}, {"vph", "veh/h"}};

const UnitWord* unit_word(std::string_view symbol) {
  for (const UnitWord& word : kUnitWords) {
    if (word.symbol == symbol) return &word;
  }
  return nullptr;
}

std::string word_for(const UnitWord& unit, bool british, bool plural) {
  const std::string_view singular = british ? unit.british : unit.american;
  if (!plural) return std::string(singular);
  const std::string_view irregular = british ? unit.plural_british : unit.plural_american;
  return irregular.empty() ? std::string(singular) + "s" : std::string(irregular);
}

// One factor of a unit: a symbol and its power ("s^2", "m2", "m²").
std::optional<std::string> spelled_factor(std::string_view factor, bool british, bool plural) {
  int power = 1;
  for (std::string_view mark : {"^2", "\u00B2", "2"}) {
    if (factor.size() > mark.size() && factor.ends_with(mark)) {
      power = 2;
      factor.remove_suffix(mark.size());
      break;
    }
  }
  const UnitWord* word = unit_word(factor);
  if (word == nullptr) return std::nullopt;
  // "square meters" in front, "second squared" behind a "per".
  if (power == 2) return plural ? "square " + word_for(*word, british, true) : word_for(*word, british, false) + " squared";
  return word_for(*word, british, plural);
}

// The unit text in words: "m/s^2" -> "meters per second squared"; none where a
// symbol has no word here.
std::optional<std::string> spelled_unit(std::string_view symbol, bool british) {
  for (const JoinedUnit& joined : kJoinedUnits) {
    if (joined.symbol == symbol) return spelled_unit(joined.spelled, british);
  }
  std::string out;
  std::size_t from = 0;
  bool first = true;
  while (from <= symbol.size()) {
    const std::size_t slash = symbol.find('/', from);
    const std::string_view factor = symbol.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
    const std::optional<std::string> word = spelled_factor(factor, british, first);
    if (!word) return std::nullopt;
    out += (first ? "" : " per ") + *word;
    first = false;
    if (slash == std::string_view::npos) break;
    from = slash + 1;
  }
  return out;
}

// Every unit written right after a number, a space apart, spelt in words.
// Where one has no words the question is kept as it is.
struct Respelt {
  std::string question;
  std::size_t units = 0;
};

Respelt respelt(const std::string& text, bool british) {
  Respelt out;
  std::size_t copied = 0;
  for (const question_tests::WrittenNumber& number : question_tests::stated_numbers(text)) {
    std::size_t at = number.at + number.length;
    if (at + 1 >= text.size() || text[at] != ' ') continue;
    std::size_t end = at + 1;
    while (end < text.size() && (is_name_char(text[end]) || std::string_view("/^*").find(text[end]) != std::string_view::npos ||
                                 text.compare(end, 2, "\u00B2") == 0)) {
      end += text.compare(end, 2, "\u00B2") == 0 ? 2 : 1;
    }
    // A product ("N s/m", "kg m²", "N·s/m") is kept as written.
    if (end < text.size() && (std::string_view(".*").find(text[end]) != std::string_view::npos ||
                              text.compare(end, 2, "\u00B7") == 0)) {
      continue;
    }
    if (end + 1 < text.size() && text[end] == ' ') {
      const std::size_t next_end = text.find_first_of(" ,;", end + 1);
      const std::string next = text.substr(end + 1, next_end == std::string::npos ? std::string::npos : next_end - end - 1);
      if (next.find_first_of("/^") != std::string::npos || next.find("\u00B2") != std::string::npos ||
          (next.size() >= 2 && question_tests::is_digit(next.back()) && !question_tests::is_digit(next.front()))) {
        continue;
      }
    }
    const std::optional<std::string> words = spelled_unit(std::string_view(text).substr(at + 1, end - at - 1), british);
    if (!words) continue;
    out.question += text.substr(copied, at + 1 - copied) + *words;
    copied = end;
    ++out.units;
  }
  out.question += text.substr(copied);
  return out;
}

bool british_for(const std::string& question) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : question) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return (hash & 1u) != 0;
}

// Two solved answers alike: one capability, one asked result, every value agreeing.
bool same_answer(const JsonValue& a, const JsonValue& b) {
  if (member(a, "capability") != member(b, "capability") || member(a, "target") != member(b, "target")) return false;
  const JsonValue* x = a.find("answer");
  const JsonValue* y = b.find("answer");
  const JsonValue* xs = x != nullptr ? x->find("values") : nullptr;
  const JsonValue* ys = y != nullptr ? y->find("values") : nullptr;
  if (xs == nullptr || ys == nullptr || xs->as_array()->size() != ys->as_array()->size()) return false;
  for (std::size_t k = 0; k < xs->as_array()->size(); ++k) {
    const qv::JsonArray& p = *(*xs->as_array())[k].as_array();
    const qv::JsonArray& q = *(*ys->as_array())[k].as_array();
    if (*p[0].as_string() != *q[0].as_string() || !qv::ask::values_agree(p[1], q[1], false)) return false;
  }
  return true;
}

struct Counts {
  std::size_t questions = 0;
  std::size_t read_right = 0;
  std::size_t asked_back = 0;
  std::size_t wrong = 0;
  std::vector<std::string> wrong_ones;
  std::vector<std::string> asked_back_ones;  // listed with TORVYN_UNIT_WORDS_VERBOSE
};

void judge(const std::string& question, Counts& counts) {
  const JsonValue first = ask(question);
  if (member(first, "outcome") != "SOLVED") return;
  const Respelt variant = respelt(question, british_for(question));
  if (variant.units == 0) return;
  ++counts.questions;
  const JsonValue answer = ask(variant.question);
  if (member(answer, "outcome") != "SOLVED") {
    ++counts.asked_back;
    counts.asked_back_ones.push_back(variant.question + "\n    " + member(answer, "message"));
  } else if (same_answer(first, answer)) {
    ++counts.read_right;
  } else {
    ++counts.wrong;
    counts.wrong_ones.push_back(variant.question + "\n    read " + member(answer, "inputs") + ", first " +
                                member(first, "inputs"));
  }
}

void report(const Counts& counts, const char* label) {
  std::printf("%s, units in words: %zu questions: read right %zu, asked back %zu, solved otherwise %zu\n", label,
              counts.questions, counts.read_right, counts.asked_back, counts.wrong);
  if (std::getenv("TORVYN_UNIT_WORDS_VERBOSE") != nullptr) {
    for (const std::string& asked : counts.asked_back_ones) std::printf("  asked back: %s\n", asked.c_str());
  }
  std::string listed;
  for (const std::string& wrong : counts.wrong_ones) listed += "  " + wrong + "\n";
  EXPECT_EQ(counts.wrong, 0u) << listed;
}

TEST(UnitWords, TheGeneratorSpellsUnitsOut) {
  EXPECT_EQ(respelt("decelerating at 5.5 m/s^2 from 80 km/h", false).question,
            "decelerating at 5.5 meters per second squared from 80 kilometers per hour");
  EXPECT_EQ(respelt("a flow of 1800 veh/h/ln over 2 km", true).question,
            "a flow of 1800 vehicles per hour per lane over 2 kilometres");
  EXPECT_EQ(respelt("area 2.2 m2, mass 350 kg, 60 mph, 9.81 N/m", false).question,
            "area 2.2 square meters, mass 350 kilograms, 60 miles per hour, 9.81 newtons per meter");
  EXPECT_EQ(respelt("200 ft and 3 s, then 12 pc/h, B = 180 N*s/m, 100 N s/m, Iz 2500 kg m2, 6 N\u00B7s/m", false).question,
            "200 feet and 3 seconds, then 12 pc/h, B = 180 N*s/m, 100 N s/m, Iz 2500 kg m2, 6 N\u00B7s/m");
  EXPECT_EQ(respelt("speeds = [50, 60] km/h, grade 3 %", false).units, 0u);
}

TEST(UnitWords, DocumentedQuestionsAreSolvedAlikeOrAskedBack) {
  Counts counts;
  for (const JsonValue& form : model_accessor().forms) {
    if (qv::pack::member_text(form, "outcome") == "SOLVED") judge(qv::pack::member_text(form, "q"), counts);
  }
  report(counts, "Documented questions");
}

TEST(UnitWords, BlindQuestionsAreSolvedAlikeOrAskedBack) {
  Counts counts;
  for (const std::string& table : question_tests::blind_working_tables()) {
    for (const question_tests::TypedQuestion& row :
         question_tests::load_questions(std::string(TORVYN_TEST_DATA_DIR) + "/blind/" + table)) {
      if (row.key != "-") judge(row.question, counts);
    }
  }
  report(counts, "Blind questions");
}

// A unit's name, one word or two, is the unit its symbol is, and a quotient of
// names is read as the symbols' is; "newtons per metre" stays a stiffness.
TEST(UnitWords, NamedUnitsAreTheirSymbols) {
  const question_tests::Solved cases[] = {
      {"Passenger train 550 short tons, braking from 79 mph, brake force 90,000 lbf, Davis A 1,800 lbf, B 30 lbf per "
       "mph, C 0.25 lbf per mph\u00B2. Stopping distance in ft?",
       "transport_train_braking_distance",
       R"j({"m":"550 tn","v1":"79 mph","F_b":"90000 lbf","A":"1800 lbf","B":"30 lbf/(mph)","C":"0.25 lbf/(mph²)"})j", "S"},
      {"quarter car: sprung mass 350 kilograms, unsprung 40 kilograms, suspension spring 22000 newtons per metre, tyre "
       "200000 newtons per metre. body bounce frequency?",
       "transport_quarter_car_frequencies", R"({"m_s":"350 kg","m_u":"40 kg","k_s":"22000 N/m","k_t":"200000 N/m"})",
       "f_body"},
      {"Braking distance from 60 miles an hour with deceleration 20 feet per second squared?", "transport_braking_distance",
       R"j({"v":"60 miles/(hour)","a":"20 ft/s^2"})j", "d"},
  };
  question_tests::expect_solved(cases);
}

// A rate of speed change written as one word, the speed and "ps" ("2.5 mphps"),
// is an acceleration; a bare "mps" is no speed and stays unread.
TEST(UnitWords, ASpeedPerSecondInOneWordIsAnAcceleration) {
  const question_tests::Solved cases[] = {
      {"Stations 2 km apart, line speed 45 mph, accel 2.5 mphps, decel 3 mphps. Running time?",
       "transport_train_running_time", R"({"D":"2 km","v_max":"45 mph","a":"2.5 mphps","b":"3 mphps"})", "T"},
      {"Metro run time: stop spacing 1200 m, top speed 72 km/h, acc 4 kphps, brake 4.5 kphps",
       "transport_train_running_time", R"({"D":"1200 m","v_max":"72 km/h","a":"4 kphps","b":"4.5 kphps"})", "T"},
  };
  question_tests::expect_solved(cases);
  const qv::JsonValue answer =
      ask("Running time between stations 2 km apart, top speed 80 km/h, acceleration 3 mps, braking 3 mps?");
  EXPECT_NE(member(answer, "outcome"), "SOLVED") << member(answer, "inputs");
}

// Words people use for an input, kept in its meaning: a rail "consist" is the
// train, an obstacle "ahead" is the distance to it, drivers slow "comfortably"
// at the comfortable rate, and an alternative's "appeal" is its utility.
TEST(UnitWords, EverydayNamesOfInputsFromTheirMeanings) {
  const question_tests::Solved cases[] = {
      {"Station headway: line speed 60 km/h, acceleration 1.1 m/s², braking 1.0 m/s², consist 180 m, dwell 40 s?",
       "transport_rail_station_headway", R"({"v":"60 km/h","a":"1.1 m/s²","b":"1.0 m/s²","L_t":"180 m","t_d":"40 s"})",
       "h"},
      {"Cars at 60 km/h. A fallen branch lies 50 m ahead; reaction 1.2 s, friction 0.7. Impact speed?",
       "transport_impact_speed", R"({"v":"60 km/h","D":"50 m","t_r":"1.2 s","f":0.7})", "v_impact"},
      {"Approach at 60 km/h, reaction 1.0 s, drivers slow at 3.0 m/s² comfortably, level. Yellow interval?",
       "transport_yellow_change_interval", R"({"v":"60 km/h","t_r":"1.0 s","a":"3.0 m/s²"})", "Y"},
  };
  question_tests::expect_solved(cases);
  const qv::JsonValue shares = ask("Mode shares for car, bus and bike with appeal -0.5, -1.1 and -1.6?");
  EXPECT_EQ(member(shares, "outcome"), "SOLVED");
  EXPECT_EQ(member(shares, "capability"), "transport_logit_mode_shares");
}

// A count over a length after "per" is a density, as "veh/km" is, whether the
// count names what it counts or not; a count over a time is a rate.
TEST(UnitWords, ACountPerLengthIsADensity) {
  const question_tests::Solved cases[] = {
      {"traffic upstream is moving 1200 vehicles an hour at 20 per km, and further ahead it's 1600 an hour at 60 per "
       "km. shock wave speed?",
       "transport_shockwave_speed", R"({"q1":"1200 1/hour","k1":"20 1/km","q2":"1600 1/hour","k2":"60 1/km"})", "u"},
      {"upstream flow 2000 veh/h at density 30 cars per kilometre, downstream 800 veh/h at density 110 cars per "
       "kilometre. shock wave speed?",
       "transport_shockwave_speed",
       R"({"q1":"2000 veh/h","k1":"30 1/kilometre","q2":"800 veh/h","k2":"110 1/kilometre"})", "u"},
  };
  question_tests::expect_solved(cases);
}

// "in a whole minute", "no car in a minute": a span of one unit, also after a
// zero count, which makes no rate; a period of arrivals is their rate, and a
// headway asked of stays a time.
TEST(UnitWords, ASpanOfOneUnitAndAPeriodOfArrivals) {
  const question_tests::Solved cases[] = {
      {"roughly 180 cars an hour use this lane. what are the chances nobody comes by in a whole minute?",
       "transport_poisson_arrivals", R"({"q":"180 1/hour","t":"1 minute","n":0})", "P_n"},
      {"If a car comes along every 12 seconds on average, what are the chances that not a single car passes in a whole "
       "minute?",
       "transport_poisson_arrivals", R"({"q":"0.083333333333333329 1/s","t":"1 minute","n":0})", "P_n"},
      {"Cars pass at random, one every 6 s on average. Probability that a headway is longer than 10 s?",
       "transport_headway_probability", R"({"q":"0.16666666666666666 1/s","h":"10 s"})", "P_ge"},
  };
  question_tests::expect_solved(cases);
}

// "80 litres per minute" is a volume flow, no count of arrivals: no queue reads it as a rate.
TEST(UnitWords, AUnitsNameIsNoCountedThingsVerb) {
  const qv::JsonValue answer =
      ask("Single fuel lane at the depot, buses arrive 12/h, the pump delivers 80 litres per minute. Average wait?");
  EXPECT_NE(member(answer, "outcome"), "SOLVED") << member(answer, "inputs");
}

}  // namespace
}  // namespace transport
