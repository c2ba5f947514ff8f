// A value the reader doubts is no input's: the answer record leaves it out of
// "inputs" and names it in "doubted" with its reason, and a question read as a
// capability the user chose is solved only where that reading is complete.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ask/answer/answer.h"
#include "ask_support.h"
#include "json/write.h"
#include "lib/registry.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;
using question_tests::reason_for;

JsonValue ask_as(const std::string& question, const std::string& key) {
  return qv::ask::answer_question_as(model_accessor(), question, key);
}

std::set<std::string> names_of(const JsonValue& record, const char* member_name) {
  std::set<std::string> names;
  if (const JsonValue* object = record.find(member_name); object != nullptr && object->is_object()) {
    for (const auto& [name, value] : *object->as_object()) names.insert(name);
  }
  return names;
}

const char* const kCapacityQuestion = "capacity of a lane with free flow speed 100 km/h and jam density 120 veh/km";

TEST(DoubtedValues, AreLeftOutOfTheInputsAndNamedWithTheirReason) {
  struct Case {
    std::string question;
    std::string doubted;       // the input whose read value is doubted
    std::string kept;          // an input read without doubt, or empty
    std::string reason_holds;  // a piece of the reason
  };
  const Case cases[] = {
      // A value named as another quantity of its kind.
      {"Underwood capacity with free flow speed 100 km/h and jam density 120 veh/km", "k0", "vf",
       "120 veh/km was given as the jam density; this capability takes the optimum density k0"},
      {"Greenberg capacity with free flow speed 100 km/h and jam density 120 veh/km", "v0", "kj",
       "100 km/h was given as the free-flow speed"},
      // A run of values next to one placed nowhere (a word no reader reads stops 350) may not be the whole list.
      {"utility -0.5, bus -1.2, bike -1.8, what share goes by each mode", "V", "", "may leave out -0.5"},
      {"Arrivals in four consecutive 15-minute periods are 400, 550, 600 and 350 zorps and the capacity is 500 "
       "vehicles per period. Find the maximum queue.",
       "arrivals", "", "may leave out 350"},
      // A named value without its unit: no later reading of the number takes its place.
      {"poisson arrivals q = 0.15 1/s, t = 30 s, n = 4", "q", "t", "q needs a unit of its kind"},
      // Words that describe a result, not the input the value was put on ("over a 400 m crest
      // vertical curve" would name the curve: the article opens the noun the value is of).
      {"What sight distance is available 400 m over a crest vertical curve joining grades of +2.5% and -1.5%?", "L",
       "g1", "describe a result"},
      // Lists the words do not tell apart, placed in order only for the checks.
      // (Named and with their units, "speeds 60, 45 km/h at densities 20, 35 veh/km", they are told apart.)
      {"Fit a Greenberg logarithmic model to these speed-density pairs: 60, 45, 32, 20, 12 and 20, 35, 55, 80, "
       "110. What capacity does it give?",
       "speeds", "", "which list is which"},
      // A value given twice.
      {"braking distance with v = 100 km/h, a = 3.4 m/s^2 and v = 80 km/h", "v", "a", "v is given twice"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question << "\n" << qv::json_write(answer);
    EXPECT_EQ(names_of(answer, "inputs").count(c.doubted), 0u) << c.question << "\n" << qv::json_write(answer);
    if (!c.kept.empty()) {
      EXPECT_EQ(names_of(answer, "inputs").count(c.kept), 1u) << c.question;
    }
    EXPECT_NE(reason_for(answer, c.doubted).find(c.reason_holds), std::string::npos)
        << c.question << "\n" << qv::json_write(answer);
  }
}

TEST(DoubtedValues, AValueInDoubtIsNotHandedOnAtAll) {
  // A labelled line whose value contradicts its label's unit gives no value to any input.
  const JsonValue answer = ask("Speed (km/h): 100 m\nDeceleration (m/s^2): 3.4\nWhat is the braking distance?");
  EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT");
  EXPECT_EQ(member(answer, "inputs"), R"({"a":"3.4 m/s^2"})");
  // A comma list ends with its value after "and": all four ratios are read.
  const JsonValue webster = ask(
      "Four-phase signal: critical flow ratios 0.3, 0.22, 0.18 and 0.1, total lost time 14 s. What is Webster's "
      "optimum cycle length?");
  EXPECT_EQ(member(webster, "outcome"), "SOLVED") << qv::json_write(webster);
  EXPECT_EQ(member(webster, "inputs"), R"({"L":"14 s","y":[0.3,0.22,0.18,0.1]})");
}

TEST(ChosenCapability, ReadsTheQuestionAsThatCapability) {
  struct Case {
    std::string key;
    const char* outcome;
    const char* inputs;
    const char* doubted;  // empty: no member
  };
  const Case cases[] = {
      {"transport_greenshields_capacity", "SOLVED", R"({"vf":"100 km/h","kj":"120 veh/km"})", ""},
      {"transport_underwood_capacity", "NEEDS_INPUT", R"({"vf":"100 km/h"})", "k0"},
      {"transport_greenberg_capacity", "NEEDS_INPUT", R"({"kj":"120 veh/km"})", "v0"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask_as(kCapacityQuestion, c.key);
    EXPECT_EQ(member(answer, "outcome"), c.outcome) << c.key << "\n" << qv::json_write(answer);
    EXPECT_EQ(member(answer, "capability"), c.key);
    EXPECT_EQ(member(answer, "inputs"), c.inputs) << c.key;
    if (*c.doubted != '\0') {
      EXPECT_EQ(names_of(answer, "doubted"), std::set<std::string>{c.doubted}) << c.key;
    }
  }
  // A reading incomplete for other reasons still holds back a value named as another input.
  const JsonValue other = ask_as("Underwood capacity with free flow speed 100 km/h and jam density 120 veh/km",
                                 "transport_greenberg_capacity");
  EXPECT_EQ(member(other, "outcome"), "NEEDS_INPUT");
  EXPECT_EQ(member(other, "inputs"), R"({"kj":"120 veh/km"})") << qv::json_write(other);
  EXPECT_EQ(names_of(other, "doubted"), std::set<std::string>{"v0"});
  // Chosen by name, M/M/1 is told from M/D/1: the choice is the telling word.
  const JsonValue queue = ask_as("How many cars are waiting in line on average? Arrival rate 10 veh/h, service rate "
                                 "12 veh/h.",
                                 "transport_mm1_queue");
  EXPECT_EQ(member(queue, "outcome"), "SOLVED") << qv::json_write(queue);
  EXPECT_EQ(member(ask_as(kCapacityQuestion, "no_such_capability"), "outcome"), "INVALID_INPUT");
}

// Over the questions of the typed table and two blind tables: no record ever
// hands a doubted value on, and every capability offered, chosen, is solved
// only where its reading is whole, and as asked directly.
TEST(ChosenCapability, EveryAlternativeKeepsToWhatItsReadingPlaced) {
  std::vector<question_tests::TypedQuestion> rows =
      question_tests::load_questions(std::string(TORVYN_TEST_DATA_DIR) + "/typed_questions.tsv");
  for (const char* table : {"set_i.tsv", "set_u.tsv"}) {
    auto more = question_tests::load_questions(std::string(TORVYN_TEST_DATA_DIR) + "/blind/" + table);
    rows.insert(rows.end(), more.begin(), more.end());
  }
  std::size_t alternatives = 0;
  auto check_record = [](const JsonValue& record, const std::string& context) {
    for (const std::string& doubted : names_of(record, "doubted")) {
      EXPECT_EQ(names_of(record, "inputs").count(doubted), 0u) << context << "\n" << qv::json_write(record);
    }
    const std::string outcome = member(record, "outcome");
    EXPECT_NE(outcome, "INTERNAL_ERROR") << context;
    if (outcome == "SOLVED") {
      EXPECT_EQ(record.find("doubted"), nullptr) << context;
    }
  };
  for (const question_tests::TypedQuestion& row : rows) {
    const JsonValue answer = ask(row.question);
    check_record(answer, row.question);
    const std::string own = member(answer, "capability");
    const std::string outcome = member(answer, "outcome");
    // A solved question, asked as the capability it was solved by, reads the same.
    if (outcome == "SOLVED" && own != "null") {
      const JsonValue chosen = ask_as(row.question, own);
      EXPECT_EQ(member(chosen, "outcome"), "SOLVED") << row.question << "\n" << qv::json_write(chosen);
      EXPECT_EQ(member(chosen, "inputs"), member(answer, "inputs")) << row.question;
    }
    const JsonValue* offered = answer.find("alternatives");
    if (offered == nullptr || !offered->is_array()) continue;
    for (const JsonValue& alternative : *offered->as_array()) {
      const std::string key = member(alternative, "capability");
      const JsonValue chosen = ask_as(row.question, key);
      ++alternatives;
      check_record(chosen, row.question + " as " + key);
      EXPECT_EQ(member(chosen, "capability"), key);
      // A NEEDS_INPUT choice says what it needs or doubts.
      if (member(chosen, "outcome") == "NEEDS_INPUT") {
        EXPECT_NE(member(chosen, "message").find("could not be read completely"), std::string::npos) << key;
      }
    }
  }
  EXPECT_GT(alternatives, 100u);
}

}  // namespace
}  // namespace transport
