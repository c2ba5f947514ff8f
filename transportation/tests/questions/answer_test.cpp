// Questions typed in words, answered over the bundled model: documented
// questions, the generic reader, the choice between readings and refusals.
#include <gtest/gtest.h>

#include <string>

#include "ask/answer/answer.h"
#include "ask_support.h"
#include "json/write.h"
#include "lib/registry.h"

namespace transport {
namespace {

using qv::JsonValue;

using question_tests::ask;
using question_tests::member;

// An entry of the answer's "values" is an array whose first item is the output's symbol. Nothing
// is checked here, so the entry must be a non-empty array that starts with a string.
std::string member_name(const JsonValue& triple) { return *triple.as_array()->front().as_string(); }

// Rows that differ by one detail show what moves the outcome: the same two quantities with a
// deceleration of -3 keep the capability and inputs when the speed comes first, but give a null
// capability and empty inputs when the deceleration comes first.
TEST(AnswerQuestion, OutcomesOfTypicalQuestions) {
  struct Case {
    std::string question;
    const char* outcome;
    // "null" is the text of a JSON null, which member() writes out; a key missing from the record
    // would give "<absent>" instead, as the last rows expect for the reading.
    const char* capability;
    const char* reading;
    // Compared as exact JSON text, so key order and number format count. The "form" rows hold SI
    // numbers with a before v: 100 km/h is 100 / 3.6 = 27.77777777777778 m/s. The "reader" rows
    // keep each quantity as typed, in the order of the question.
    const char* inputs;
  };
  const Case cases[] = {
      {"Braking distance with speed = 100 km/h and deceleration = 3.4 m/s^2.", "SOLVED", "transport_braking_distance",
       "form", R"({"a":3.4,"v":27.77777777777778})"},
      {"Please compute the braking distance with speed = 120 km/h and deceleration = 3.4 m/s^2?", "SOLVED",
       "transport_braking_distance", "form", R"({"a":3.4,"v":33.333333333333336})"},
      {"Braking distance with speed = 100 km/h.", "NEEDS_INPUT", "null", "form", "{}"},
      {"Braking distance with speed = 100 km/h and deceleration = 3.4 m/s^2 and colour = 3.", "UNRECOGNIZED_FORMAT",
       "null", "form", "{}"},
      // A refused value in the slot of an answered question is refused by the capability.
      {"Braking distance with speed = 100 km/h and deceleration = -3 m/s^2.", "INVALID_INPUT",
       "transport_braking_distance", "form", R"({"a":-3,"v":27.77777777777778})"},
      {"Braking distance with deceleration = -3 m/s^2 and speed = 100 km/h.", "INVALID_INPUT", "null", "form", "{}"},
      {"What is the braking distance with v = 100 km/h and a = 3.4 m/s^2?", "SOLVED", "transport_braking_distance",
       "reader", R"({"v":"100 km/h","a":"3.4 m/s^2"})"},
      {"What is the braking distance with a = 3.4 m/s^2?", "NEEDS_INPUT", "transport_braking_distance", "reader",
       R"({"a":"3.4 m/s^2"})"},
      {"Without rounding, what is the braking distance with v = 100 km/h and a = 3.4 m/s^2?", "NEEDS_INPUT",
       "transport_braking_distance", "reader", R"({"v":"100 km/h","a":"3.4 m/s^2"})"},
      {"the of and", "UNRECOGNIZED_FORMAT", "null", "<absent>", "{}"},
      {"please compute?", "UNRECOGNIZED_FORMAT", "null", "<absent>", "{}"},
      {"   ", "UNRECOGNIZED_FORMAT", "null", "<absent>", "{}"},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    // Only this check prints the whole record, since a wrong outcome usually needs the message and
    // the other members to explain it.
    EXPECT_EQ(member(answer, "outcome"), c.outcome) << c.question << "\n" << qv::json_write(answer);
    EXPECT_EQ(member(answer, "capability"), c.capability) << c.question;
    EXPECT_EQ(member(answer, "reading"), c.reading) << c.question;
    EXPECT_EQ(member(answer, "inputs"), c.inputs) << c.question;
  }
}

TEST(AnswerQuestion, MessagesSayWhatToChange) {
  EXPECT_EQ(member(ask("Braking distance with speed = 100 km/h and deceleration = 3.4 m/s^2."), "message"),
            "Braking distance from speed and deceleration.");
  EXPECT_EQ(member(ask("Braking distance with speed = 100 km/h and deceleration = -3 m/s^2."), "message"),
            "Braking distance from speed and deceleration: a must be positive.");
  EXPECT_EQ(member(ask("Braking distance with speed = 100 km/h."), "message"),
            "This documented question is not answered by the package: see the capability's guide for what it "
            "computes.");
  const JsonValue negated = ask("Without rounding, what is the braking distance with v = 100 km/h and a = 3.4 m/s^2?");
  EXPECT_EQ(member(negated, "message"),
            "This looks like Braking distance from speed and deceleration, but the question could not be read "
            "completely (the word 'without' changes the meaning in a way this reader does not read). Check the "
            "inputs and solve it from the form.");
  // Both inputs were read, so none is listed as needed even though the outcome is NEEDS_INPUT: the
  // word "without" is what holds the solve back.
  EXPECT_EQ(member(negated, "needs"), "[]");
  EXPECT_EQ(member(ask("What is the braking distance with a = 3.4 m/s^2?"), "needs"), R"(["v"])");
}

TEST(AnswerQuestion, RefusesOverlongQuestions) {
  // One character over the limit of 2000.
  EXPECT_EQ(member(ask(std::string(2001, 'a')), "message"), "The question is longer than 2000 characters.");
  EXPECT_EQ(member(ask(std::string(2001, 'a')), "outcome"), "INVALID_INPUT");
  std::string accented;
  // Each of these letters takes two bytes in UTF-8, so the text is 4000 bytes long but exactly
  // 2000 characters.
  for (int k = 0; k < 2000; ++k) accented += "\u00E9";
  EXPECT_NE(member(ask(accented), "outcome"), "INVALID_INPUT");  // characters are counted, not bytes
  std::string many;
  // 400 words of two characters each make 800 characters, far below the character limit, so the
  // refusal comes from a separate limit with its own message.
  for (int k = 0; k < 400; ++k) many += "x ";
  EXPECT_EQ(member(ask(many), "message"), "The question is too long to read.");
  // Dropping the first "x " leaves 399 words, which pins the boundary between 399 and 400.
  EXPECT_NE(member(ask(many.substr(2)), "message"), "The question is too long to read.");
}

TEST(AnswerQuestion, RecordKeysKeepTheirOrder) {
  const JsonValue solved = ask("What is the braking distance with v = 100 km/h and a = 3.4 m/s^2?");
  std::string keys;
  // The loop variable hides the helper member() inside the loop only; the call after it reaches
  // the helper again. Each key adds a trailing space, hence the one that ends the expected text.
  for (const auto& member : *solved.as_object()) keys += member.first + " ";
  EXPECT_EQ(keys, "capability name kind inputs target request reading outcome message answer ");
  EXPECT_EQ(member(solved, "request"),
            R"({"key":"transport_braking_distance","inputs":{"v":"100 km/h","a":"3.4 m/s^2"},"target":null})");
  const JsonValue plain = ask("the of and");
  // Without this the first record's keys would stay in front of the second's.
  keys.clear();
  for (const auto& member : *plain.as_object()) keys += member.first + " ";
  EXPECT_EQ(keys, "outcome capability inputs target message ");
}

// The solved answer opens with the output the question asked for, as its
// headline and first value; the other outputs follow in the procedure's order,
// so a question that asks for the primary output keeps that order whole.
TEST(AnswerQuestion, TheAskedOutputLeadsTheSolvedAnswer) {
  const std::pair<const char*, const char*> cases[] = {
      {"Toll booth M/M/1, arrivals 400 veh/hr and service 500 veh/hr: average time in the system?", "W"},
      {"M/M/1 queue: arrivals 360 veh/h, service rate 450 veh/h. How many cars will be queued?", "Lq"},
      {"space mean speed speeds = [42, 48, 55, 61]", "SMS"},
      {"time mean speed of spot speeds 45, 52, 58, 61, 49", "TMS"},
      // The primary output asked for: the procedure's own order.
      {"What is the utilisation of a toll booth that serves 240 veh/h when 200 veh/h arrive?", "rho"},
  };
  for (const auto& [question, asked] : cases) {
    const JsonValue record = ask(question);
    // An ASSERT, because the lines below dereference the answer and the procedure without a null
    // check; the first unsolved row therefore ends the test.
    ASSERT_EQ(member(record, "outcome"), "SOLVED") << question << "\n" << qv::json_write(record);
    EXPECT_EQ(member(record, "target"), asked) << question;
    const JsonValue& answer = *record.find("answer");
    const qv::pack::Procedure& procedure =
        *qv::pack::find_procedure(model_accessor().procedures, member(record, "capability"));
    // The expected order is built from the model's own procedure, so the table names just the
    // asked output. With outputs A, B, C and B asked, it becomes B, A, C.
    std::vector<std::string> expected{asked};
    for (const qv::pack::OutputSpec& output : procedure.outputs)
      if (output.symbol != asked) expected.push_back(output.symbol);
    std::vector<std::string> shown;
    for (const JsonValue& triple : *answer.find("values")->as_array()) shown.push_back(member_name(triple));
    EXPECT_EQ(shown, expected) << question;
    // A triple holds symbol, value and unit at positions 0, 1 and 2. The headline members
    // solved_for, value and unit must repeat the first triple.
    const qv::JsonArray& first = *answer.find("values")->as_array()->front().as_array();
    EXPECT_EQ(member(answer, "solved_for"), shown.front()) << question;
    EXPECT_EQ(member(answer, "unit"), *first[2].as_string()) << question;
    // Compared exactly, with no tolerance: the headline has to be the same number as the listed
    // value, not a rounded one.
    EXPECT_EQ(answer.find("value")->as_double(), first[1].as_double()) << question;
  }
}

}  // namespace
}  // namespace transport
