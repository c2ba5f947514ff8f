// The value reader reads each number with the words that touch it: signs in
// words or set apart, directions of a grade, decimals without their zero,
// thousands groups, units in words; a word it does not know beside a value
// stops that value and is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "values/number_words.h"
#include "values/tokens.h"
#include "values/value_reader.h"
#include "token_shapes.h"

namespace qv::ask {
namespace {

// A vocabulary of a few names and joining words, as a model's would hold.
bool known(const Token& word) {
  static const std::vector<std::string> kWords{"final", "speed", "friction", "drag", "coefficient", "grade",
                                               "mass",  "g1",    "g2",       "beta", "the",         "a",
                                               "of",    "is",    "and",      "on",   "slope",       "percentile",
                                               "km",    "h",     "kg",       "m",    "upstream",    "to",
                                               "point", "vehicles", "per",    "hour",   "booths", "lane", "off"};
  for (const std::string& w : kWords) {
    if (w == word.lower) return true;
  }
  return false;
}

// The tokens as the value reader leaves them.
std::vector<std::string> read(std::string_view text) {
  std::vector<std::string> doubts;
  return token_shapes(with_values_read(with_number_words_read(tokenize_question(text)), known, doubts));
}

using Shape = std::vector<std::string>;

struct Case {
  const char* text;
  Shape tokens;
};

template <std::size_t N>
void expect_read(const Case (&cases)[N]) {
  for (const Case& c : cases) EXPECT_EQ(read(c.text), c.tokens) << c.text;
}

TEST(ValueReader, SignsInWordsAndSetApartAreRead) {
  const Case cases[] = {
      {"final speed = minus 100 km/h", {"final", "speed", "=", "N-100", "km", "/", "h"}},
      {"g2 = negative 2 %", {"g2", "=", "N-2", "%"}},
      {"g2 = neg 2 %", {"g2", "=", "N-2", "%"}},
      {"g2 = - 2 %", {"g2", "=", "N-2", "%"}},
      {"beta = minus 0.04", {"beta", "=", "N-0.04"}},
      {"g2 = plus 2 %", {"g2", "=", "N2", "%"}},
      {"g2 = positive 2 %", {"g2", "=", "N2", "%"}},
      {"beta is - 0.04", {"beta", "is", "N-0.04"}},
      // Between two values a dash is a range, never a sign.
      {"speed 40 - 60 km/h", {"speed", "N40", "-", "N60", "km", "/", "h"}},
      // A word joined by a dash keeps it ("A-2").
      {"grade A-2", {"grade", "A", "-", "N2"}},
      // A sign right before its number, whatever stands before the sign.
      {"beta = (-0.32)", {"beta", "=", "(", "N-0.32", ")"}},
      {"final speed = \u2248-100 km/h", {"final", "speed", "=", "\u2248", "N-100", "km", "/", "h"}},
      {"g2 = ~-3 %", {"g2", "=", "~", "N-3", "%"}},
      {"beta = neg. 1.2", {"beta", "=", "N-1.2"}},
      {"beta = minus about 1.2", {"beta", "=", "about", "N-1.2"}},
      // ... and through hedges, "c." and bounds, which stay for the bound's line.
      {"g2 = minus say 3 %", {"g2", "=", "say", "N-3", "%"}},
      {"g2 = minus c. 3 %", {"g2", "=", "N-3", "%"}},
      {"g2 = minus at least 3 %", {"g2", "=", "at", "least", "N-3", "%"}},
      {"g2 = - no more than 3 %", {"g2", "=", "no", "more", "than", "N-3", "%"}},
      {"g2 = minus max. 3 %", {"g2", "=", "max", ".", "N-3", "%"}},
      // A sign set apart from what stands before it, joined to a number in words.
      {"g2 = \u2212two %", {"g2", "=", "N-2", "%"}},
      // ... and joined to an opening bracket, which is no name a dash could join.
      {"grade (\u2212four %)", {"grade", "(", "N-4", "%", ")"}},
      // An arrow is no sign.
      {"speed 100 -> 60 km/h", {"speed", "N100", "-", ">", "N60", "km", "/", "h"}},
  };
  expect_read(cases);
}

TEST(ValueReader, ADirectionAfterAGradeSignsIt) {
  const Case cases[] = {
      {"g1 = 3 % down", {"g1", "=", "N-3", "%", "down"}},
      {"a 3 % downgrade", {"a", "N-3", "%", "downgrade"}},
      {"grade 5 downhill", {"grade", "N-5", "downhill"}},
      {"g1 = 3 % uphill", {"g1", "=", "N3", "%", "uphill"}},
      {"g1 = -3 % downhill", {"g1", "=", "N-3", "%", "downhill"}},
      // A speed is no grade; "down to" is of a speed.
      {"speed 60 km/h downhill", {"speed", "N60", "km", "/", "h", "downhill"}},
      {"speed 60 down to 40 km/h", {"speed", "N60", "down", "to", "N40", "km", "/", "h"}},
  };
  expect_read(cases);
}

TEST(ValueReader, AValueWithoutOneSignIsStopped) {
  const Case cases[] = {
      {"beta = minus -0.04", {"beta", "=", "minus", "N?-0.04"}},
      {"grade plus or minus 5 %", {"grade", "plus", "or", "minus", "N?5", "%"}},
      {"speed = minus minus 5", {"speed", "=", "minus", "minus", "N?5"}},
      {"g2 = negative - 2 %", {"g2", "=", "negative", "-", "N?2", "%"}},
      {"g2 = --3 %", {"g2", "=", "-", "-", "N?3", "%"}},
      {"g2 = - -3 %", {"g2", "=", "-", "N?-3", "%"}},
      {"g2 = +-3 %", {"g2", "=", "+", "-", "N?3", "%"}},
      {"final speed = +/-40 km/h", {"final", "speed", "=", "+", "/", "-", "N?40", "km", "/", "h"}},
      {"final speed = \u00B1 40 km/h", {"final", "speed", "=", "\u00B1", "N?40", "km", "/", "h"}},
      {"g2 = - ~-3 %", {"g2", "=", "-", "~", "-", "N?3", "%"}},
      {"g1 = -3 % uphill", {"g1", "=", "N?-3", "%", "uphill"}},
      // After a name a minus set apart may be a dash.
      {"speed - 100 km/h", {"speed", "-", "N?100", "km", "/", "h"}},
  };
  expect_read(cases);
}

// A sign stands right before its number or apart from it by a space: a mark
// or a bracket between them may stand for something left out, so the value
// is stopped and its doubt names the mark.
TEST(ValueReader, AMarkBetweenASignAndItsNumberStopsTheValue) {
  const std::pair<const char*, const char*> cases[] = {
      {"g2 = -~2 %", "~"},          {"g2 = -(2) %", "("},           {"g2 = + ~3%", "~"},
      {"g2 = \u2212 ~40 %", "~"},   {"g2 = -\u22482 %", "\u2248"},
      {"g2 = - <3 %", "<"},         {"g2 = minus \u2248 3 %", "\u2248"}, {"g2 = minus (3) %", "("},
      {"g2 = plus ~3 %", "~"},      {"g2 = -\u2264 3 %", "<"},
  };
  for (const auto& [text, mark] : cases) {
    std::vector<std::string> doubts;
    const TokenList tokens = with_values_read(with_number_words_read(tokenize_question(text)), known, doubts);
    const auto number = std::find_if(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == TokenKind::Number; });
    ASSERT_NE(number, tokens.end()) << text;
    EXPECT_TRUE(number->stopped) << text;
    ASSERT_EQ(doubts.size(), 1u) << text;
    EXPECT_NE(doubts.front().find("with '" + std::string(mark) + "'"), std::string::npos) << text << ": " << doubts.front();
  }
  // Words and the point of a shortened word are no marks.
  for (const char* text : {"g2 = -3 %", "g2 = - 3 %", "g2 = ~-3 %", "g2 = (-3) %", "g2 = neg. 3 %", "g2 = minus c. 3 %",
                           "g2 = minus about 3 %"}) {
    const Shape shape = read(text);
    EXPECT_NE(std::find(shape.begin(), shape.end(), "N-3"), shape.end()) << text;
  }
}

// A sign that goes on through a bracket or an approximation must reach a
// number it reads, else the question is asked back; a dash before a word
// (a list's bullet, a hyphen) is no sign.
TEST(ValueReader, ASignThroughAMarkThatReachesNoNumberIsADoubt) {
  const auto doubts_of = [](std::string_view text) {
    std::vector<std::string> doubts;
    with_values_read(with_number_words_read(tokenize_question(text)), known, doubts);
    return doubts;
  };
  for (const char* text : {"g2 = -(two) %", "g2 = \u2212(x) %", "speed = minus about the limit", "g2 = - ~ grade",
                           "g2 = - # 3 %", "g2 = -{3} %", "g2 = - * 3 %", "g2 = -\"3\" %"}) {
    const std::vector<std::string> doubts = doubts_of(text);
    ASSERT_EQ(doubts.size(), 1u) << text;
    EXPECT_NE(doubts.front().find("gives its sign no number in digits"), std::string::npos) << doubts.front();
  }
  for (const char* text : {"Data:\n- speed 100 km/h\n- grade 3 %", "speed 40 - 60 km/h", "free-flow speed 100 km/h",
                           "grade - (see below)", "the speed minus the limit", "a speed of 100 km/h, plus, a 3 % grade"}) {
    EXPECT_TRUE(doubts_of(text).empty()) << text;
  }
}

TEST(ValueReader, AWordItDoesNotKnowBesideAValueStopsItAndIsNamed) {
  const Case cases[] = {
      {"speed = zorp 100 km/h", {"speed", "=", "zorp", "N?100", "km", "/", "h"}},
      {"drag coefficient = 0.38 zorps", {"drag", "coefficient", "=", "N?0.38", "zorps"}},
      // Known words, approximations, units and an ordinal's suffix let it stand.
      {"speed = about 100 km/h", {"speed", "=", "about", "N100", "km", "/", "h"}},
      {"speed = maybe 100 km/h", {"speed", "=", "maybe", "N100", "km", "/", "h"}},
      {"a car at perhaps 100 km/h", {"a", "car", "at", "perhaps", "N100", "km", "/", "h"}},
      // A bound before a value is the readers' to read and say.
      {"a car exceeding 100 km/h", {"a", "car", "exceeding", "N100", "km", "/", "h"}},
      {"the 85th percentile", {"the", "N85", "th", "percentile"}},
      {"mass = 1500 kg and", {"mass", "=", "N1500", "kg", "and"}},
  };
  expect_read(cases);
  std::vector<std::string> doubts;
  const TokenList tokens = with_values_read(tokenize_question("speed = zorp 100 km/h"), known, doubts);
  ASSERT_EQ(doubts.size(), 1u);
  EXPECT_NE(doubts[0].find("'zorp'"), std::string::npos) << doubts[0];
}

// In prose as after "=": the word right before the number and the word right
// after it or its unit must be known, or the value is stopped.
TEST(ValueReader, InProseTheWordsOnEitherSideOfAValueMustBeKnown) {
  const Case cases[] = {
      {"a car at 100 km/h zorp", {"a", "car", "at", "N?100", "km", "/", "h", "zorp"}},
      {"a car at zorp 100 km/h", {"a", "car", "at", "zorp", "N?100", "km", "/", "h"}},
      {"speed 100 km/h faster", {"speed", "N?100", "km", "/", "h", "faster"}},
      // A rate written in words ends after its "per" unit.
      {"a flow of 900 vehicles per hour zorp", {"a", "flow", "of", "N?900", "vehicles", "per", "hour", "zorp"}},
      {"a flow of 900 zorps per hour and", {"a", "flow", "of", "N?900", "zorps", "per", "hour", "and"}},
      {"a flow of 900 vehicles per hour and", {"a", "flow", "of", "N900", "vehicles", "per", "hour", "and"}},
      // Verbs in any form and joining words begin what follows the value.
      {"upstream 40 km/h meets", {"upstream", "N40", "km", "/", "h", "meets"}},
      {"speed 100 km/h but only", {"speed", "N100", "km", "/", "h", "but", "only"}},
      {"mass 1500 kg measured on", {"mass", "N1500", "kg", "measured", "on"}},
      {"speed 25 m/s decelerating at", {"speed", "N25", "m", "/", "s", "decelerating", "at"}},
      {"speed 60 km/h went", {"speed", "N60", "km", "/", "h", "went"}},
      // A number word, a link, a word shortened with an apostrophe, a heading.
      {"in three 5 min and", {"in", "three", "N5", "min", "and"}},
      {"links: Home-Mall 6 km", {"links", ":", "Home-Mall", "N6", "km"}},
      {"speed req'd 65 km/h", {"speed", "req'd", "N65", "km", "/", "h"}},
      {"Homework 8, grade 3 %", {"Homework", "N8", ",", "grade", "N3", "%"}},
      // A heading word labels a number only where it opens a clause.
      {"friction = problem 0.6", {"friction", "=", "problem", "N?0.6"}},
  };
  expect_read(cases);
}

// A word the model does not know may name a thing that stands a length from
// a place. Anywhere else it stops the value: after a value a made-up word and
// a real one are alike ("a 2800 lb zorp car", "3 zorp booths"), so both are
// asked back; and so is a minus set apart that may be a dash, before a mass too.
TEST(ValueReader, AWordNamingTheThingAValueIsOfLetsItStand) {
  const Case cases[] = {
      {"billboard 20 ft off the lane", {"billboard", "N20", "ft", "off", "the", "lane"}},
      {"speed 50 km/h, a deer 60 m ahead", {"speed", "N50", "km", "/", "h", ",", "a", "deer", "N60", "m", "ahead"}},
      // After an article the word names the thing wherever the phrase stands.
      {"driver sees a deer 60 m ahead", {"driver", "sees", "a", "deer", "N60", "m", "ahead"}},
      {"driver sees zorp 60 m ahead", {"driver", "sees", "zorp", "N?60", "m", "ahead"}},
      // Not the thing: after a value, before a value that is no length from a place.
      {"top speed of a 2800 lb coupe, 150 kW", {"top", "speed", "of", "a", "N?2800", "lb", "coupe", ",", "N150", "kW"}},
      {"a 1500 kg zorp car", {"a", "N?1500", "kg", "zorp", "car"}},
      {"a lane of 3 cashier booths", {"a", "lane", "of", "N?3", "cashier", "booths"}},
      {"a lane of 3 zorp booths", {"a", "lane", "of", "N?3", "zorp", "booths"}},
      {"top speed - 1300 kg, 85 kW", {"top", "speed", "-", "N?1300", "kg", ",", "N85", "kW"}},
      {"a car at 100 km/h zorp", {"a", "car", "at", "N?100", "km", "/", "h", "zorp"}},
      {"a 1.8 m roof", {"a", "N?1.8", "m", "roof"}},
      {"speed = zorp 20 m off the lane", {"speed", "=", "zorp", "N?20", "m", "off", "the", "lane"}},
      {"billboard 20 s off the lane", {"billboard", "N?20", "s", "off", "the", "lane"}},
      {"billboard 20 ft in the lane", {"billboard", "N?20", "ft", "in", "the", "lane"}},
      {"friction 0.7 blarf booths", {"friction", "N?0.7", "blarf", "booths"}},
      {"a lane of 3 zorps per hour", {"a", "lane", "of", "N?3", "zorps", "per", "hour"}},
      {"a lane of 3 zorp blarf", {"a", "lane", "of", "N?3", "zorp", "blarf"}},
      {"top speed - 100 km/h", {"top", "speed", "-", "N?100", "km", "/", "h"}},
  };
  expect_read(cases);
}

// "down" after a value that is no grade, a sign word after a value or after a
// unit the reader did not take with it, and "point" after a name give no one
// value.
TEST(ValueReader, WordsThatWouldSignOrCutAValueTheyDoNotFitStopIt) {
  const Case cases[] = {
      {"speed 100 km/h down.", {"speed", "N?100", "km", "/", "h", "down", "."}},
      {"speed 100 km/h negative", {"speed", "N?100", "km", "/", "h", "negative"}},
      {"grade 3 % negative", {"grade", "N?3", "%", "negative"}},
      {"speed 900 zorps per h down.", {"speed", "N?900", "zorps", "per", "h", "down", "."}},
      {"friction point 7", {"friction", "point", "N?7"}},
      {"accelerates at point 8 m/s2", {"accelerates", "at", "point", "N?8", "m", "/", "s2"}},
      // A place, a decimal after a sign, and directions that go on or name the road.
      {"the spiral, point 40 m along", {"the", "spiral", ",", "point", "N40", "m", "along"}},
      {"beta = minus point 3", {"beta", "=", "N-0.3"}},
      {"speed 60 km/h downhill", {"speed", "N60", "km", "/", "h", "downhill"}},
      {"speed 60 km/h down to 40 km/h", {"speed", "N60", "km", "/", "h", "down", "to", "N40", "km", "/", "h"}},
      {"friction 0.30 downgrade 4 %", {"friction", "N0.3", "downgrade", "N4", "%"}},
      {"mass 1.5 m up", {"mass", "N1.5", "m", "up"}},
  };
  expect_read(cases);
}

TEST(ValueReader, DecimalsWithoutTheirZeroAndThousandsGroupsAreReadWhole) {
  const Case cases[] = {
      {"friction = point seven", {"friction", "=", "N0.7"}},
      {"friction = nought point seven", {"friction", "=", "N0.7"}},
      {"friction = oh point seven", {"friction", "=", "N0.7"}},
      {"friction = point 7", {"friction", "=", "N0.7"}},
      {"drag coefficient = point 35", {"drag", "coefficient", "=", "N0.35"}},
      {"friction = point oh five", {"friction", "=", "N0.05"}},
      {"friction = three point 5", {"friction", "=", "N3.5"}},
      // After an article "point" is a place.
      {"a point 200 m upstream", {"a", "point", "N200", "m", "upstream"}},
      {"mass = 1'500 kg", {"mass", "=", "N1500", "kg"}},
      {"mass = 12'000'000 kg", {"mass", "=", "N12000000", "kg"}},
      // Groups that make no one number are asked back.
      {"mass = 5'6 kg", {"mass", "=", "N?5'6", "kg"}},
      {"mass = 1500'000 kg", {"mass", "=", "N?1500'000", "kg"}},
      {"mass = 1.500.000 kg", {"mass", "=", "N?1.500.000", "kg"}},
      // A power of ten is part of its number, and the number's words are read as any value's.
      {"mass = minus 1.5\u00D710^3 kg", {"mass", "=", "N-1500", "kg"}},
      {"mass = about 1.5 x 10\u00B3 kg", {"mass", "=", "about", "N1500", "kg"}},
      {"mass = 1.5\u00D710^3 zorp kg", {"mass", "=", "N?1500", "zorp", "kg"}},
  };
  expect_read(cases);
}

TEST(ValueReader, OneValueTextIsReadWithItsSignAndUnit) {
  struct TextCase {
    const char* text;
    double number;
    const char* unit;  // "" for none
  };
  const TextCase cases[] = {
      {"minus 2 %", -2.0, "%"},          {"- 2 %", -2.0, "%"},       {"point 7", 0.7, ""},
      {"1'500 kg", 1500.0, "kg"},        {"3 pc", 3.0, "%"},         {"-0.04", -0.04, ""},
      {"100 kilometres an hour", 100.0, "kilometres/(hour)"},        {"3 degree", 3.0, "degree"},
      {"minus c. 3 %", -3.0, "%"},       {"neg. 1.2", -1.2, ""},      {"\u2212 40 km/h", -40.0, "km/h"},
      {"-2.5\u00B710^1 m/s", -25.0, "m/s"}, {"88kmh", 88.0, "kmh"},     {"5.0ms2", 5.0, "ms2"},
  };
  for (const TextCase& c : cases) {
    const ValueTextReading reading = read_value_text(c.text);
    ASSERT_TRUE(reading.value.has_value()) << c.text << ": " << reading.doubt;
    EXPECT_EQ(reading.value->number, c.number) << c.text;
    EXPECT_EQ(reading.value->unit ? reading.value->unit->text : "", c.unit) << c.text;
  }
  for (const char* text : {"0.38 zorps", "zorp 5", "5 km/h 6", "1,368", "", "minus -2", "+/-40", "\u00B1 40", "--3 %",
                           "-(3) %", "\u2212 ~40 km/h",
                           "1.44\u00D710^ veh/h", "2 x 10^-2.5 m"}) {
    const ValueTextReading reading = read_value_text(text);
    EXPECT_FALSE(reading.value.has_value()) << text;
    EXPECT_FALSE(reading.doubt.empty()) << text;
  }
  EXPECT_NE(read_value_text("0.38 zorps").doubt.find("'zorps'"), std::string::npos);
}

// After a name (a link's weight): one separator mark is passed over; a bound
// bounds the value and two signs give none, and both are named.
TEST(ValueReader, AValueAfterANameReadsTheMarkBetweenThem) {
  const std::pair<const char*, double> read[] = {
      {"3", 3.0},  {": 3", 3.0},  {"= 3", 3.0},         {"\u2192 3", 3.0}, {"-> 3", 3.0},
      {"=> 3", 3.0}, {":-3", -3.0}, {"= about 3", 3.0},  {"minus c. 3", -3.0},
  };
  for (const auto& [text, number] : read) {
    const ValueTextReading reading = read_value_after_name(text);
    ASSERT_TRUE(reading.value.has_value()) << text << ": " << reading.doubt;
    EXPECT_EQ(reading.value->number, number) << text;
  }
  const std::pair<const char*, const char*> refused[] = {
      {"< 3", "'<' before 3 bounds"},    {"\u2265 3", "'>=' before 3 bounds"}, {": at least 3", "'at least' before 3"},
      {"max 3", "'max' before 3"},        {"\u00B1 3", "\u00B1"},             {": : 3", "':'"},
  };
  for (const auto& [text, named] : refused) {
    const ValueTextReading reading = read_value_after_name(text);
    EXPECT_FALSE(reading.value.has_value()) << text;
    EXPECT_NE(reading.doubt.find(named), std::string::npos) << text << ": " << reading.doubt;
  }
}

}  // namespace
}  // namespace qv::ask
