// A sign or a direction word belongs to one value's clause: it reaches its
// value through every word of that clause, or the value is doubted; a word of
// another value's clause ("upwards of 70 km/h") never signs or directs it.
#include <gtest/gtest.h>

#include <string>

#include "ask_support.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;

TEST(SignDirectionClause, ABoundOfAnotherValueNeverDirectsAGrade) {
  const std::string plain = "Impact speed: a van at 70 km/h on a grade of -5 %, obstacle 60 m ahead, PRT 1.5 s, f = 0.5";
  const JsonValue expected = ask(plain);
  ASSERT_EQ(member(expected, "outcome"), "SOLVED") << member(expected, "message");
  const char* const written[] = {
      "Impact speed: a van at upwards of 70 km/h is going down a 5 % grade, obstacle 60 m ahead, PRT 1.5 s, f = 0.5",
      "Impact speed: a van at up to 70 km/h is going down a 5 % grade, obstacle 60 m ahead, PRT 1.5 s, f = 0.5",
      "Impact speed: a van going down a 5 % grade at upwards of 70 km/h, obstacle 60 m ahead, PRT 1.5 s, f = 0.5",
  };
  for (const char* question : written) {
    const JsonValue answer = ask(question);
    ASSERT_EQ(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "inputs"), member(expected, "inputs")) << question;
    EXPECT_EQ(member(answer, "answer"), member(expected, "answer")) << question;
  }
}

// A direction that "and" or "then" parts from a grade is the other grade's:
// each grade takes the direction of its own part of the sentence.
TEST(SignDirectionClause, EachGradeTakesTheDirectionOfItsOwnPart) {
  const struct {
    const char* question;
    double g1;
    double g2;
  } cases[] = {
      {"Crest curve: the road climbs at 4 percent and then falls at 3 percent; 200 m of sight distance. Length?", 0.04,
       -0.03},
      {"crest: 2.5 % up then 1.5 % down, 250 m of sight distance required. how long must the curve be?", 0.025,
       -0.015},
      {"crest curve length: grades +2.5 % going up and -1.5 % coming down, 250 m of sight distance", 0.025, -0.015},
      // The direction word joined by "of" to the value before is that value's.
      {"A crest vertical curve 180 m long connects an upgrade of 2.5 % with a downgrade of 1.5 %. What sight "
       "distance is available?",
       0.025, -0.015},
  };
  for (const auto& c : cases) {
    const JsonValue answer = ask(c.question);
    ASSERT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
    const JsonValue* inputs = answer.find("inputs");
    ASSERT_NE(inputs, nullptr);
    for (const auto& [symbol, stated] : {std::pair{"g1", c.g1}, std::pair{"g2", c.g2}}) {
      const JsonValue* read = inputs->find(symbol);
      ASSERT_NE(read, nullptr) << c.question << ": " << symbol;
      EXPECT_NEAR(read->as_double().value_or(0.0), stated, 1e-12) << c.question << ": " << symbol;
    }
  }
}

// Read with its sign, or asked back; never read without it.
TEST(SignDirectionClause, AMinusThatReachesItsNumberOnlyThroughAnAsideIsAskedBack) {
  auto crest = [](const std::string& g2) {
    return "Minimum length of a crest curve, grades plus 3 percent and " + g2 + " percent, sight distance 150 m";
  };
  const JsonValue signed_answer = ask(crest("-1.5"));
  ASSERT_EQ(member(signed_answer, "outcome"), "SOLVED") << member(signed_answer, "message");
  for (const char* g2 : {"minus I think 1.5", "minus, I believe, 1.5", "negative we reckon 1.5", "minus i'd guess 1.5"}) {
    const std::string question = crest(g2);
    const JsonValue answer = ask(question);
    if (member(answer, "outcome") == "SOLVED") {
      EXPECT_EQ(member(answer, "inputs"), member(signed_answer, "inputs")) << question;
    } else {
      EXPECT_NE(member(answer, "message").find("1.5"), std::string::npos) << question << "\n" << member(answer, "message");
    }
  }
  // A minus in words that names a thing is prose, not a sign.
  const JsonValue prose = ask("Negative exponential headways with a flow of 900 veh/h: probability of a headway over 4 s?");
  EXPECT_EQ(member(prose, "outcome"), "SOLVED") << member(prose, "message");
}

TEST(SignDirectionClause, ASignBeforeAWrittenListIsAskedBack) {
  const char* const questions[] = {
      "10-minute counts of 120, 160, 140 vehicles, capacity -[95] veh per interval: queue after each interval?",
      "10-minute counts of 120, 160, 140 vehicles, capacity minus [95] veh per interval: queue after each interval?",
  };
  for (const char* question : questions) {
    const JsonValue answer = ask(question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "inputs");
    EXPECT_NE(member(answer, "message").find("[95]"), std::string::npos) << question << "\n" << member(answer, "message");
  }
  const JsonValue plain = ask("10-minute counts of 120, 160, 140 vehicles, capacity [95] veh per interval: queue after each interval?");
  EXPECT_EQ(member(plain, "outcome"), "SOLVED") << member(plain, "message");
}

}  // namespace
}  // namespace transport
