// Numbers written in words become one Number token, read whole or not at
// all, and a statement of gravity is taken out of the question.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ask/index/form_reader.h"
#include "values/tokens.h"
#include "values/value_reader.h"
#include "token_shapes.h"

namespace qv::ask {
namespace {

// The tokens after the number words are read.
std::vector<std::string> read(std::string_view text) { return token_shapes(with_number_words_read(tokenize_question(text))); }

using Shape = std::vector<std::string>;

TEST(NumberWords, CardinalsAndDecimalsAreReadWhole) {
  struct Case {
    const char* text;
    Shape tokens;
  };
  const Case cases[] = {
      {"one hundred and ten km/h", {"N110", "km", "/", "h"}},
      {"ninety five km/h", {"N95", "km", "/", "h"}},
      {"seventy two kilometres per hour", {"N72", "kilometres", "per", "hour"}},
      {"three hundred fifty km/h", {"N350", "km", "/", "h"}},
      {"two hundred fifty kW", {"N250", "kW"}},
      {"twenty-five point five m", {"N25.5", "m"}},
      {"twenty five", {"N25"}},
      {"two thousand five hundred kg", {"N2500", "kg"}},
      {"a hundred m", {"N100", "m"}},
      {"a thousand and five veh", {"N1005", "veh"}},
      {"one-hundred-and-ten", {"N110"}},
      {"three million two hundred thousand", {"N3200000"}},
      {"deceleration = three point four m/s^2", {"deceleration", "=", "N3.4", "m", "/", "s", "^", "N2"}},
      {"zero point zero one five", {"N0.015"}},
      {"one and a half seconds", {"N1.5", "seconds"}},
      {"two and a quarter", {"N2.25"}},
      {"half a minute", {"N0.5", "minute"}},
      // A single word is a value before a unit or after "=", else it stays a word.
      {"twenty minutes", {"N20", "minutes"}},
      {"n = three", {"n", "=", "N3"}},
      {"two servers", {"two", "servers"}},
      {"queue: one arrival", {"queue", ":", "one", "arrival"}},
      {"one of them", {"one", "of", "them"}},
      // Nor where it stands as a value: before "%", in a run of numbers, ending a clause.
      {"a four % upgrade", {"a", "N4", "%", "upgrade"}},
      {"three percent", {"N3", "percent"}},
      {"speeds sixty, 72", {"speeds", "N60", ",", "N72"}},
      {"30, 45, twenty vehicles", {"N30", ",", "N45", ",", "N20", "vehicles"}},
      {"B-D fifteen.", {"B-D", "N15", "."}},
      {"in lane one.", {"in", "lane", "one", "."}},
      // "and" joins a cardinal only after its scale word; "point" only before a number.
      {"between five and ten cars", {"between", "five", "and", "ten", "cars"}},
      {"at one point we", {"at", "one", "point", "we"}},
      {"a car", {"a", "car"}},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.text), c.tokens) << c.text;
}

TEST(NumberWords, HundredsPastNineDozensAndRangesInWordsAreValues) {
  struct Case {
    const char* text;
    Shape tokens;
  };
  const Case cases[] = {
      // Hundreds counted past nine, as the first group of the number.
      {"eighteen hundred an hour", {"N1800", "an", "hour"}},
      {"twenty-five hundred veh", {"N2500", "veh"}},
      {"fifteen hundred and fifty kg", {"N1550", "kg"}},
      {"two thousand fifteen hundred", {"N?two thousand fifteen hundred"}},
      // Counted by twelves.
      {"a dozen trucks an hour", {"N12", "trucks", "an", "hour"}},
      {"two dozen cars", {"N24", "cars"}},
      // Both ends of a range in words, the unit written once after the second.
      {"from twenty to eighty km/h", {"from", "N20", "to", "N80", "km", "/", "h"}},
      {"from zero to sixty mph", {"from", "N0", "to", "N60", "mph"}},
      // Words that only count stay words.
      {"two to three servers", {"two", "to", "three", "servers"}},
      // The next span of time is one unit after a count too.
      {"no car comes in the next minute", {"N0", "car", "comes", "in", "the", "N1", "minute"}},
      {"500 cars in an hour", {"N500", "cars", "in", "an", "hour"}},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.text), c.tokens) << c.text;
}

// A count over a time is a rate with what it counts and its verb between
// them; "a" or "an" before a unit of time is one of it where no count in its
// clause makes it a rate's "per", and no noun after it makes it an order.
TEST(NumberWords, RatesAndLengthsOfTimeWrittenInPlainWords) {
  struct Case {
    const char* text;
    Shape tokens;
  };
  const Case cases[] = {
      {"ninety cars an hour", {"N90", "cars", "an", "hour"}},
      {"twenty cars show up every hour", {"N20", "cars", "show", "up", "every", "hour"}},
      {"people stay an hour", {"people", "stay", "N1", "hour"}},
      {"each stays about an hour, and", {"each", "stays", "about", "N1", "hour", ",", "and"}},
      {"I need a second to react", {"I", "need", "N1", "second", "to", "react"}},
      {"10 cars turn up an hour and people stay an hour",
       {"N10", "cars", "turn", "up", "an", "hour", "and", "people", "stay", "N1", "hour"}},
      // Rates, orders and counts stay as written.
      {"10 cars turn up an hour", {"N10", "cars", "turn", "up", "an", "hour"}},
      {"4 a minute", {"N4", "a", "minute"}},
      {"once an hour", {"once", "an", "hour"}},
      {"a second car", {"a", "second", "car"}},
      {"twelve cars wait", {"twelve", "cars", "wait"}},
      {"two cars turn up and leave", {"two", "cars", "turn", "up", "and", "leave"}},
      {"two vehicles in a minute", {"two", "vehicles", "in", "N1", "minute"}},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.text), c.tokens) << c.text;
}

TEST(NumberWords, AFractionAfterTheUnitNounOfACountIsReadWithIt) {
  struct Case {
    const char* text;
    Shape tokens;
  };
  const Case cases[] = {
      {"It takes me a second and a half to hit the brakes", {"It", "takes", "me", "N1.5", "second", "to", "hit", "the", "brakes"}},
      {"a minute and a half of green", {"N1.5", "minute", "of", "green"}},
      {"stays an hour and a quarter", {"stays", "N1.25", "hour"}},
      {"two minutes and a half", {"N2.5", "minutes"}},
      {"1 second and a quarter.", {"N1.25", "second", "."}},
      {"one mile and a half away", {"N1.5", "mile", "away"}},
      {"1 and a half seconds", {"N1.5", "seconds"}},
      {"2 and a quarter hours", {"N2.25", "hours"}},
      // Fractions before the unit are read as they were.
      {"one and a half seconds", {"N1.5", "seconds"}},
      {"two and a half minutes", {"N2.5", "minutes"}},
      {"half a second", {"N0.5", "second"}},
      // A fraction that opens a value of its own, of counted things, or
      // joined to no count stays as written.
      {"3 seconds and a quarter mile", {"N3", "seconds", "and", "a", "quarter", "mile"}},
      {"two cars and a half", {"two", "cars", "and", "a", "half"}},
      {"2 and a half cars", {"N2", "and", "a", "half", "cars"}},
      {"4 a minute and a half", {"N4", "a", "minute", "and", "a", "half"}},
      {"the second and a half", {"the", "second", "and", "a", "half"}},
      {"a mile and a half away", {"a", "mile", "and", "a", "half", "away"}},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.text), c.tokens) << c.text;
}

TEST(NumberWords, WordsThatMakeNoOneNumberAreUnreadable) {
  struct Case {
    const char* text;
    Shape tokens;
  };
  const Case cases[] = {
      {"five twenty km/h", {"N?five twenty", "km", "/", "h"}},
      {"twenty ten vehicles", {"N?twenty ten", "vehicles"}},
      {"one two three", {"N?one two three"}},
      {"twenty hundred", {"N?twenty hundred"}},
      {"three point fifteen m", {"N?three point fifteen", "m"}},
      {"two thousand three thousand", {"N?two thousand three thousand"}},
      {"zero five", {"N?zero five"}},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.text), c.tokens) << c.text;
  EXPECT_EQ(unreadable_number_doubt(with_number_words_read(tokenize_question("five twenty")).front()),
            "'five twenty' cannot be read as one number: write it in digits");
  EXPECT_EQ(unreadable_number_doubt(tokenize_question("C = 10,368")[2]),
            "'10,368' may be 10368 or 10.368: write it without the comma, or with a decimal point");
  EXPECT_EQ(unreadable_number_doubt(tokenize_question("V = [0,2, -0.4]")[2]),
            "'0,2' may be 0.2 or the two entries 0 and 2: write the decimal with a point, or the entries with ', ' "
            "between them");
  EXPECT_EQ(unreadable_number_doubt(tokenize_question("2M trips")[0]),
            "'2M' cannot be read as one number: write it in digits");
  EXPECT_EQ(unreadable_number_doubt(tokenize_question("C = 10.368")[2]), std::nullopt);
}

// The question's text after gravity statements are taken out, and the doubts raised.
std::pair<std::string, std::vector<std::string>> without_gravity(std::string_view text) {
  std::vector<std::string> doubts;
  std::string out;
  for (const Token& token : without_gravity_statements(tokenize_question(text), doubts)) {
    out += (out.empty() || !token.space_before ? "" : " ") + token.text;
  }
  return {out, doubts};
}

TEST(GravityStatements, AreTakenOutWithTheWordsThatLeadToThem) {
  struct Case {
    const char* text;
    const char* left;
  };
  const Case cases[] = {
      {"braking distance at 100 km/h, f 0.7 (g = 9.8)", "braking distance at 100 km/h, f 0.7"},
      {"braking distance at 100 km/h, with g = 9.81 m/s2.", "braking distance at 100 km/h."},
      {"braking distance at 100 km/h; g = 32.2 ft/s2", "braking distance at 100 km/h"},
      {"braking distance at 100 km/h, gravity 9.81", "braking distance at 100 km/h"},
      {"with g = 9.81 m/s^2, speed = 100 km/h", "with speed = 100 km/h"},
      {"taking the acceleration due to gravity as 9.81 m/s2, d?", "d?"},
      {"g = 32.2 and v = 60 mph", "v = 60 mph"},
      // Not gravity: a green time, a grade, a symbol with another unit.
      {"effective green g = 30 s", "effective green g = 30 s"},
      {"g = 30", "g = 30"},
      {"G = 9.81", "G = 9.81"},
  };
  for (const Case& c : cases) {
    const auto [left, doubts] = without_gravity(c.text);
    EXPECT_EQ(left, c.left) << c.text;
    EXPECT_TRUE(doubts.empty()) << c.text;
  }
}

TEST(GravityStatements, FarFromStandardGravityIsAskedBack) {
  for (const char* text : {"d at 100 km/h, g = 10 m/s2", "d at 100 km/h (g = 10)", "gravity = 12 m/s2, d?",
                           "d, with g = 30 ft/s^2"}) {
    const auto [left, doubts] = without_gravity(text);
    ASSERT_EQ(doubts.size(), 1u) << text;
    EXPECT_NE(doubts.front().find("is not the standard gravity"), std::string::npos) << doubts.front();
    EXPECT_EQ(left.find("g ="), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace qv::ask
