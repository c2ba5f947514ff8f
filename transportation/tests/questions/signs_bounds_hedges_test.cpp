// Signs written beside marks and brackets, bounds and hedges beside a value.
// A sign right before its number belongs to it whatever mark stands before the
// sign, so the question is answered as the one written with the signed number
// in digits; two signs, "±", "+/-" and a mark between a sign and its number
// give no one value and are asked back. A bound is read at its value and the answer says so; a hedge is an
// approximation.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ask_support.h"
#include "json/write.h"
#include "lib/registry.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;

// Two questions answered alike: the same outcome, capability, values read and results.
void expect_answered_alike(const std::string& written, const std::string& plain) {
  const JsonValue a = ask(written);
  const JsonValue b = ask(plain);
  EXPECT_EQ(member(a, "outcome"), member(b, "outcome")) << written << "\n" << member(a, "message");
  EXPECT_EQ(member(a, "capability"), member(b, "capability")) << written;
  EXPECT_EQ(member(a, "inputs"), member(b, "inputs")) << written;
  EXPECT_EQ(member(a, "answer"), member(b, "answer")) << written;
}

struct Alike {
  const char* written;
  const char* plain;
};

TEST(SignsBoundsHedges, ASignRightBeforeItsNumberIsReadBesideMarksAndBrackets) {
  const Alike cases[] = {
      {"How far does a car travel accelerating with initial speed = 40 km/h, final speed = \u2248-100 km/h at 1.5 m/s^2?",
       "How far does a car travel accelerating with initial speed = 40 km/h, final speed = -100 km/h at 1.5 m/s^2?"},
      {"How far does a car travel from 90 km/h to 30 km/h with acceleration = neg. 1.2 m/s^2?",
       "How far does a car travel from 90 km/h to 30 km/h with acceleration = -1.2 m/s^2?"},
      {"Stopping on a grade of ~-3 % at 80 km/h with reaction time 2.5 s and friction 0.35",
       "Stopping on a grade of -3 % at 80 km/h with reaction time 2.5 s and friction 0.35"},
      {"Stopping on a grade of minus about 3 % at 80 km/h with reaction time 2.5 s and friction 0.35",
       "Stopping on a grade of -3 % at 80 km/h with reaction time 2.5 s and friction 0.35"},
      {"Stopping on a grade = (-3) % at 80 km/h with reaction time 2.5 s and friction 0.35",
       "Stopping on a grade = -3 % at 80 km/h with reaction time 2.5 s and friction 0.35"},
  };
  for (const Alike& c : cases) expect_answered_alike(c.written, c.plain);
}

struct AskedBack {
  const char* question;
  const char* named;  // in the message
};

// A mark or a bracket between a sign and its number may stand for something
// left out: the value is asked back, naming the mark, however the sign is
// written and wherever the value stands.
TEST(SignsBoundsHedges, AMarkBetweenASignAndItsNumberIsAskedBack) {
  const std::string yellow = "Yellow change interval with approach speed = 60 km/h, perception-reaction time = 1 s, "
                             "deceleration rate = 3.05 m/s^2 and grade = ";
  const std::string sight = "Stopping sight distance at 80 km/h, reaction time 2.5 s, f 0.35, grade of ";
  const AskedBack cases[] = {
      {"Top speed of a car of 1.3 tonnes with 80 kW, drag coefficient = -(0.32) and frontal area 2.0 m2", "'('"},
      {"How far does a car travel accelerating with initial speed = \u2212 ~40 km/h, final speed = 90 km/h at 1.5 m/s^2?",
       "'~'"},
  };
  const std::pair<const char*, const char*> grades[] = {
      {"-~2 %", "'~'"},   {"-(2) %", "'('"},     {"+ ~3%", "'~'"},          {"- \u22482 %", "'\u2248'"},
      {"-<2 %", "'<'"},   {"minus ~2 %", "'~'"}, {"minus \u2248 2 %", "'\u2248'"}, {"negative (2) %", "'('"},
  };
  std::vector<AskedBack> all(std::begin(cases), std::end(cases));
  std::vector<std::string> written;
  for (const auto& [grade, mark] : grades) {
    written.push_back(yellow + grade + ".");
    written.push_back(sight + grade);
  }
  for (std::size_t k = 0; k < written.size(); ++k) all.push_back({written[k].c_str(), grades[k / 2].second});
  for (const AskedBack& c : all) {
    const JsonValue answer = ask(c.question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << c.question;
    EXPECT_NE(member(answer, "message").find(c.named), std::string::npos) << c.question << "\n" << member(answer, "message");
  }
  // "-(approx) 2 %": the sign reaches no number through the bracket.
  const JsonValue answer = ask(sight + "-(approx) 2 %");
  EXPECT_NE(member(answer, "outcome"), "SOLVED");
  EXPECT_NE(member(answer, "message").find("'-(approx)'"), std::string::npos) << member(answer, "message");
}

TEST(SignsBoundsHedges, TwoSignsAndPlusOrMinusAreAskedBack) {
  const AskedBack cases[] = {
      {"Braking distance at \u00B1 40 km/h with deceleration 3.4 m/s^2", "\u00B1"},
      {"Braking distance at +/-40 km/h with deceleration 3.4 m/s^2", "+/-40"},
      {"Stopping sight distance at 80 km/h, reaction time 2.5 s, f 0.35, grade +-3 %", "+-3"},
      {"Stopping sight distance at 80 km/h, reaction time 2.5 s, f 0.35, grade --3 %", "--3"},
      {"Stopping sight distance at 80 km/h, reaction time 2.5 s, f 0.35, grade \u2212\u22123 %", "--3"},
      {"Stopping sight distance at 80 km/h, reaction time 2.5 s, f 0.35, grade - -3 %", "- -3"},
      {"Stopping sight distance at 80 km/h, reaction time 2.5 s, f 0.35, grade minus -3 %", "minus -3"},
      {"Stopping sight distance at 80 km/h, reaction time 2.5 s, f 0.35, grade \u2213 3 %", "\u2213"},
  };
  for (const AskedBack& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << c.question;
    EXPECT_NE(member(answer, "message").find(c.named), std::string::npos) << c.question << "\n" << member(answer, "message");
  }
}

using question_tests::notes_of;

TEST(SignsBoundsHedges, ABoundIsReadAtItsValueAndSaid) {
  const struct {
    const char* bound;
    const char* written;  // as the note quotes it
  } cases[] = {
      {"at more than 100 km/h", "more than 100 km/h"}, {"at less than 100 km/h", "less than 100 km/h"},
      {"at over 100 km/h", "over 100 km/h"},           {"at under 100 km/h", "under 100 km/h"},
      {"at up to 100 km/h", "up to 100 km/h"},         {"at at least 100 km/h", "at least 100 km/h"},
      {"below 100 km/h", "below 100 km/h"},            {"at 100 km/h or more", "100 km/h or more"},
      {"at > 100 km/h", "> 100 km/h"},                 {"at < 100 km/h", "< 100 km/h"},
      {"at a speed above 100 km/h", "above 100 km/h"}, {"at \u2265 100 km/h", ">= 100 km/h"},
      // Words that elsewhere name a quantity bound the number they stand before.
      {"at max 100 km/h", "max 100 km/h"},             {"at max. 100 km/h", "max. 100 km/h"},
      {"at a maximum of 100 km/h", "a maximum of 100 km/h"}, {"at minimum 100 km/h", "minimum 100 km/h"},
      {"at min 100 km/h", "min 100 km/h"},             {"at 100 km/h max,", "100 km/h max"},
  };
  const JsonValue plain = ask("braking distance at 100 km/h with decel 3.4 m/s2");
  ASSERT_EQ(member(plain, "outcome"), "SOLVED");
  for (const auto& c : cases) {
    const std::string question = std::string("braking distance ") + c.bound + " with decel 3.4 m/s2";
    const JsonValue answer = ask(question);
    ASSERT_EQ(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "answer"), member(plain, "answer")) << question;
    const std::string note = std::string("v = 100 km/h read from '") + c.written + "': the answer is for 100 km/h";
    EXPECT_NE(notes_of(answer).find(note), std::string::npos) << question << "\n" << notes_of(answer);
    EXPECT_NE(member(answer, "message").find(note), std::string::npos) << question;
  }
  // A bound beside another input than the one a result bounds is that input's own, said as any.
  {
    const char* question = "The major road carries 900 veh/h with shifted exponential headways, a minimum of 1 s. "
                           "What is the chance that a gap is shorter than 4 s?";
    const JsonValue answer = ask(question);
    ASSERT_EQ(member(answer, "outcome"), "SOLVED") << member(answer, "message");
    EXPECT_NE(notes_of(answer).find("read from 'a minimum of 1 s'"), std::string::npos) << notes_of(answer);
    EXPECT_EQ(notes_of(answer).find("shorter than"), std::string::npos) << notes_of(answer);
  }
  // Where a result reads the bound as its own, it is no assumption.
  for (const char* question : {"Probability of a headway over 4 s at a flow of 600 veh/h",
                               "Probability of more than 3 arrivals in 1 min at 120 veh/h"}) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(notes_of(answer).find("read from"), std::string::npos) << question << "\n" << notes_of(answer);
  }
}

// "max", "min" where they name no bound: a quantity's name, a unit.
TEST(SignsBoundsHedges, MaxAndMinElsewhereAreNoBound) {
  const char* const questions[] = {
      "Braking distance with v max = 100 km/h and decel 3.4 m/s2",
      "Stopping sight distance at 80 km/h, reaction time 1 min 30 s, f 0.35",
      "braking distance at 100 km/h max with decel 3.4 m/s2",
  };
  for (const char* question : questions) {
    EXPECT_EQ(notes_of(ask(question)).find("read from"), std::string::npos) << question << "\n" << notes_of(ask(question));
  }
}

// A bound beside an entry of a list may bound that entry or the whole list.
TEST(SignsBoundsHedges, ABoundOnAListEntryIsAskedBack) {
  const std::string plain = "Webster optimum cycle with lost time = 12 s and flow ratios = [0.3, 0.25, 0.15].";
  ASSERT_EQ(member(ask(plain), "outcome"), "SOLVED");
  const AskedBack cases[] = {
      {"Webster optimum cycle with lost time = 12 s and flow ratios = [max 0.3, 0.25, 0.15].", "max"},
      {"Webster optimum cycle with lost time = 12 s and flow ratios = [at least 0.3, 0.25, 0.15].", "least"},
      {"Webster optimum cycle with lost time = 12 s and flow ratios = [> 0.3, 0.25, 0.15].", ">"},
      {"Webster optimum cycle with lost time 12 s and flow ratios over 0.3, 0.25, 0.15", "over 0.3"},
      {"Webster optimum cycle with lost time 12 s and flow ratios max 0.3, 0.25, 0.15", "max 0.3"},
      {"Webster optimum cycle with lost time 12 s and flow ratios 0.3, 0.25, 0.15 or more", "or more"},
  };
  for (const AskedBack& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << c.question << "\n" << member(answer, "answer");
    EXPECT_NE(member(answer, "message").find(c.named), std::string::npos) << c.question << "\n" << member(answer, "message");
  }
}

// A sign reaches its number through every approximation, hedge and bound the
// reader knows, or the question is asked back: never read without it.
TEST(SignsBoundsHedges, ASignReachesItsNumberThroughHedgesAndBounds) {
  auto sag = [](const std::string& g1) {
    return "Minimum length of a sag vertical curve between grades of " + g1 + " % and plus 2 % for a sight distance of 130 m?";
  };
  const std::string plain = sag("-3");
  ASSERT_EQ(member(ask(plain), "outcome"), "SOLVED");
  for (const char* between : {"c. ", "say ", "roughly ", "ca. ", "approx. ", "circa ", "exactly "}) {
    expect_answered_alike(sag("minus " + std::string(between) + "3"), plain);
  }
  // At its bound, and said.
  for (const char* bound : {"at least ", "up to ", "max ", "over ", "below "}) {
    const std::string question = sag("minus " + std::string(bound) + "3");
    const JsonValue answer = ask(question);
    ASSERT_EQ(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "answer"), member(ask(plain), "answer")) << question;
    EXPECT_NE(notes_of(answer).find("-3 %': the answer is for -3 %"), std::string::npos) << question << "\n"
                                                                                        << notes_of(answer);
  }
  // A shortened word it cannot pass.
  const JsonValue answer = ask(sag("minus n. 3"));
  EXPECT_NE(member(answer, "outcome"), "SOLVED");
  EXPECT_NE(member(answer, "message").find("'minus n. 3'"), std::string::npos) << member(answer, "message");
  // A minus joined to a bracket after a name reaches no number through it: never read without its sign.
  for (const char* grade : {"grade -(~)3 %", "grade -(~) 3 %", "grade -(?)3 %"}) {
    const std::string question = "Stopping sight distance at 80 km/h, reaction 2.5 s, f 0.35, " + std::string(grade);
    EXPECT_EQ(member(ask(question), "outcome"), "NEEDS_INPUT") << question;
  }
}

TEST(SignsBoundsHedges, AHedgeIsAnApproximation) {
  const Alike cases[] = {
      {"Stopping sight distance at 80 km/h with a reaction time of maybe 1.5 s and f 0.35",
       "Stopping sight distance at 80 km/h with a reaction time of about 1.5 s and f 0.35"},
      {"Stopping sight distance at 80 km/h, reaction time 2.5 s and f 0.35 on a grade of maybe 4 %",
       "Stopping sight distance at 80 km/h, reaction time 2.5 s and f 0.35 on a grade of about 4 %"},
      {"Braking distance at perhaps 100 km/h with decel 3.4 m/s2", "Braking distance at 100 km/h with decel 3.4 m/s2"},
      {"Braking distance at 100 km/h with decel probably 3.4 m/s2", "Braking distance at 100 km/h with decel 3.4 m/s2"},
  };
  for (const Alike& c : cases) {
    expect_answered_alike(c.written, c.plain);
    EXPECT_EQ(member(ask(c.plain), "outcome"), "SOLVED") << c.plain;
  }
}

// "friction approx. 0.35": the point of a shortened hedge ends no clause, so
// the name before the hedge still names a value that has no unit to place it.
TEST(SignsBoundsHedges, AShortenedHedgeWithItsPointKeepsItsName) {
  const Alike cases[] = {
      {"Stopping sight distance at 80 km/h, reaction 2.5 s, friction approx. 0.35",
       "Stopping sight distance at 80 km/h, reaction 2.5 s, friction 0.35"},
      {"Stopping sight distance at 80 km/h, reaction 2.5 s, friction ca. 0.35, grade approx. -2 %",
       "Stopping sight distance at 80 km/h, reaction 2.5 s, friction 0.35, grade -2 %"},
      {"skid marks 32 m, drag factor approx. 0.7 - how fast was the car going in km/h?",
       "skid marks 32 m, drag factor 0.7 - how fast was the car going in km/h?"},
  };
  for (const Alike& c : cases) {
    expect_answered_alike(c.written, c.plain);
    EXPECT_EQ(member(ask(c.written), "outcome"), "SOLVED") << c.written << "\n" << member(ask(c.written), "message");
  }
}

// "incl.?", "approx.?": the point of a shortened word right before the
// question mark is the word's, and the question ends at the mark; an
// approximation says how closely the result is wanted, not which.
TEST(SignsBoundsHedges, AShortenedWordsPointBeforeTheQuestionMarkEndsNoSentence) {
  const std::string greenshields = "Greenshields, free speed 100 km/h, jam density 150 veh/km, capacity";
  const std::string stopping = "What is the stopping distance at 80 km/h, f 0.35, reaction 2.5 s, reaction distance";
  const std::pair<std::string, std::string> cases[] = {
      {greenshields + " approx.?", greenshields + "?"},
      {greenshields + " roughly?", greenshields + "?"},
      {greenshields + ", approx.!", greenshields + "!"},
      {stopping + " incl.?", stopping + "?"},
      {stopping + " incl.?", stopping + " incl?"},
  };
  for (const auto& [written, plain] : cases) {
    expect_answered_alike(written, plain);
    EXPECT_EQ(member(ask(written), "outcome"), "SOLVED") << written << "\n" << member(ask(written), "message");
  }
}

// "minus one point two for the bus, ..., minus two for walking": a signed
// number word after a value of its sentence is one more entry of the list, so
// the list is read whole; without a value before it, it is not taken alone.
TEST(SignsBoundsHedges, ASignedNumberWordAfterAValueIsOneMoreEntry) {
  const std::pair<const char*, const char*> read_whole[] = {
      {"three options: utilities minus one point two for the bus, minus zero point eight for car and minus two for "
       "walking. what are the shares?",
       "[-1.2,-0.8,-2]"},
      {"Mode shares with utilities -0.5 for rail, minus three for the ferry and -1 for the bus?", "[-0.5,-3,-1]"},
      {"Utilities: car -1.1, bus negative two, bike -0.4. What are the mode shares?", "[-1.1,-2,-0.4]"},
  };
  for (const auto& [question, list] : read_whole) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "message");
    EXPECT_EQ(question_tests::input_of(answer, "V"), list) << question;
  }
  // Near misses: entries left unread keep the list from being read short.
  const char* const not_whole[] = {
      "utilities: car minus a half, bus minus one, bike minus two. mode shares?",
      "Utilities: minus one for the car, minus one and a half for the bus, zero for walking. Shares?",
  };
  for (const char* question : not_whole) {
    EXPECT_NE(member(ask(question), "outcome"), "SOLVED") << question;
  }
}

}  // namespace
}  // namespace transport
