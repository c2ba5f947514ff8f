// The question tokenizer, its trimming of request phrases, and the word rules
// that the index and every lookup share.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "values/tokens.h"
#include "ask/words/words.h"

namespace qv::ask {
namespace {

// Tokens written as kind letter + text: W word, N number, L list, S symbol.
std::vector<std::string> shape(std::string_view text) {
  std::vector<std::string> out;
  for (const Token& token : tokenize_question(text)) {
    static constexpr char kLetters[] = {'W', 'N', 'L', 'S'};
    out.push_back(std::string(1, kLetters[static_cast<int>(token.kind)]) + token.text);
  }
  return out;
}

using Shape = std::vector<std::string>;

TEST(Tokenizer, ReadsWordsNumbersListsAndSymbols) {
  struct Case {
    const char* text;
    Shape tokens;
  };
  const Case cases[] = {
      {"", {}},
      {" \t\n\u3000 ", {}},
      {"a \u2264 b", {"Wa", "S<", "S=", "Wb"}},
      {"5 \u00D7 3", {"N5", "S*", "N3"}},
      {"(1, 2, 3)", {"L(1, 2, 3)"}},
      {"( 1 ,2,3 )", {"L(1, 2, 3)"}},
      {"(1)", {"S(", "N1", "S)"}},
      {"(1, a)", {"S(", "N1", "S,", "Wa", "S)"}},
      {"(1, (2, 3))", {"S(", "N1", "S,", "L(2, 3)", "S)"}},
      {"(1e3, 2E5)", {"L(1e3, 2E5)"}},
      {"[1, [2, 3]]", {"L[1, [2, 3]]"}},
      {"[1, 2", {"S[", "N1", "S,", "N2"}},
      {"-3", {"N-3"}},
      {"x=-3", {"Wx", "S=", "N-3"}},
      {"(-2, 4)", {"L(-2, 4)"}},
      {"x-3", {"Wx", "S-", "N3"}},
      {"3-4", {"N3", "S-", "N4"}},
      // A second decimal point leaves one number that reads no value.
      {"1.2.3", {"N1.2.3"}},
      {"5.", {"N5", "S."}},
      {"-.5 here", {"N-.5", "Where"}},
      {"1,600 vph", {"N1600", "Wvph"}},  // grouping commas
      {"1,200,000.5", {"N1200000.5"}},
      {"1,60 and 1,6000", {"N1.60", "Wand", "N1.6000"}},  // no thousands group: decimal commas
      {"2, 1,600", {"N2", "S,", "N1", "S,", "N600"}},  // an entry of a list
      {"1,600,70", {"N1", "S,", "N600", "S,", "N70"}},
      {"1e", {"N1", "We"}},
      {"3e8m", {"N3", "We8m"}},
      {"2E5kg", {"N2", "WE5kg"}},
      {"m\u00B2", {"Wm\u00B2"}},
      {"don't x-ray", {"Wdon't", "Wx-ray"}},
      {"speed-2", {"Wspeed", "S-", "N2"}},
      {"'quoted'", {"S'", "Wquoted", "S'"}},
      {"\u201Cq\u201D \u2013 1", {"S\"", "Wq", "S\"", "S-", "N1"}},
      {"snake_case _x", {"Wsnake_case", "W_x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(shape(c.text), c.tokens) << c.text;
}

// Read as (text, value), an unreadable number as its text and "?".
std::vector<std::pair<std::string, std::string>> numbers(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const Token& token : tokenize_question(text)) {
    if (token.kind != TokenKind::Number) continue;
    char value[32];
    std::snprintf(value, sizeof value, "%g", token.number);
    out.emplace_back(token.text, token.unreadable ? "?" : value);
  }
  return out;
}

// A name joined to its number, as the model would tell its letters: here
// "R", "v", "tr", "m", "f", "e", "s", "y", "k", "Q" and "MD" name values, and "k1" is a symbol.
TEST(Tokenizer, ANameJoinedToItsNumberIsPartedFromIt) {
  const GluedNameTest names = [](std::string_view letters, const Token& word, const Token*) {
    const std::string& lower = word.lower;
    if (lower.starts_with("k1") && lower.size() > 2 && lower[2] >= '1' && lower[2] <= '9') return false;
    for (const std::string_view name : {"R", "v", "tr", "m", "f", "e", "s", "y", "k", "Q", "MD"}) {
      if (letters == name) return true;
    }
    return false;
  };
  struct Case {
    const char* text;
    Shape tokens;
  };
  const Case cases[] = {
      {"R250 e.08", {"WR", "N250", "We", "N.08"}},
      {"v100kmh", {"Wv", "N100", "Wkmh"}},
      {"tr1.2, m1500kg", {"Wtr", "N1.2", "S,", "Wm", "N1500", "Wkg"}},
      {"f0.72", {"Wf", "N0.72"}},
      {"e6%", {"We", "N6", "S%"}},
      // A lone digit is an index; a unit, a piece of a unit, a queue and a
      // label stay whole; "k150" may be k1 of 50.
      {"y1 .35", {"Wy1", "N.35"}},
      {"A 2.2 m2", {"WA", "N2.2", "Wm2"}},
      {"10 N s2/m2", {"N10", "WN", "Ws2", "S/", "Wm2"}},
      {"MD1", {"WMD1"}},
      {"Q12: a", {"WQ12", "S:", "Wa"}},
      {"k150", {"Wk150"}},
  };
  for (const Case& c : cases) {
    Shape got;
    for (const Token& token : with_glued_names_parted(tokenize_question(c.text), names)) {
      static constexpr char kLetters[] = {'W', 'N', 'L', 'S'};
      got.push_back(std::string(1, kLetters[static_cast<int>(token.kind)]) + token.text);
    }
    EXPECT_EQ(got, c.tokens) << c.text;
  }
  const TokenList parted = with_glued_names_parted(tokenize_question("r30 g30"), names);
  ASSERT_EQ(parted.size(), 2u);  // "r" and "g" name nothing here
}

TEST(Tokenizer, DecimalCommasAndThousandsGroups) {
  using Numbers = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* text;
    Numbers numbers;
  };
  const Case cases[] = {
      // A comma after a lone zero, or before other than three digits, is decimal.
      {"f = 0,008", {{"0.008", "0.008"}}},
      {"rolling resistance 0,015 and 0,35", {{"0.015", "0.015"}, {"0.35", "0.35"}}},
      {"a = 2,75 m/s2", {{"2.75", "2.75"}}},
      {"-0,5 %", {{"-0.5", "-0.5"}}},
      {"1500,5 kg", {{"1500.5", "1500.5"}}},
      // Lists stay lists, with or without spaces.
      {"60, 70, 80", {{"60", "60"}, {"70", "70"}, {"80", "80"}}},
      {"60,70,80", {{"60", "60"}, {"70", "70"}, {"80", "80"}}},
      {"0,5,7,12", {{"0", "0"}, {"5", "5"}, {"7", "7"}, {"12", "12"}}},
      {"1-3,5", {{"1", "1"}, {"3", "3"}, {"5", "5"}}},
      // Three digits after the comma: thousands where the question writes a
      // decimal point, or the decimal would end in two zeros.
      {"1,500 kg, Cd 0.3", {{"1500", "1500"}, {"0.3", "0.3"}}},
      {"10,368 N and 2.7 m", {{"10368", "10368"}, {"2.7", "2.7"}}},
      {"1,800 veh/h", {{"1800", "1800"}}},
      {"1,200,500 veh", {{"1200500", "1.2005e+06"}}},
      {"1,500.5 kg", {{"1500.5", "1500.5"}}},
      // Nothing tells them apart, or the question writes decimal commas.
      {"C = 10,368", {{"10,368", "?"}}},
      {"1,250 kg", {{"1,250", "?"}}},
      {"1,500 kg and f = 0,7", {{"1,500", "?"}, {"0.7", "0.7"}}},
      // After a list's comma, a decimal only where the question writes decimal commas.
      {"utilities 1,2, 0,4", {{"1.2", "1.2"}, {"0.4", "0.4"}}},
      {"times 3, 0,5", {{"3", "3"}, {"0", "0"}, {"5", "5"}}},
      // A signed entry is an entry: the commas beside it stay a list's.
      {"speeds 38,42,+45,41,50 km/h", {{"38", "38"}, {"42", "42"}, {"+45", "45"}, {"41", "41"}, {"50", "50"}}},
      {"speeds 38,-42", {{"38", "38"}, {"-42", "-42"}}},
      // A decimal comma in a question that writes decimal points elsewhere,
      // as often or more, may be another convention or two entries, in a list
      // after a lone zero too; alone after a lone zero it can only be a
      // decimal, and where commas write most decimals they are the text's.
      {"utilities 0,2, -0.4, -1.1", {{"0,2", "?"}, {"-0.4", "-0.4"}, {"-1.1", "-1.1"}}},
      {"utilities -0.4, 0,2", {{"-0.4", "-0.4"}, {"0,2", "?"}}},
      {"service 10.5 s per car, arrivals 4,5 per minute", {{"10.5", "10.5"}, {"4,5", "?"}}},
      {"green 12,5 s, cycle 90.5 s", {{"12,5", "?"}, {"90.5", "90.5"}}},
      {"f 0,35 and v 100.5", {{"0.35", "0.35"}, {"100.5", "100.5"}}},
      {"arrivals 0,008 per s and 2.5 s", {{"0.008", "0.008"}, {"2.5", "2.5"}}},
      {"cW 0,31, area 2,1 m2, f_r 0,012, eta 0.9", {{"0.31", "0.31"}, {"2.1", "2.1"}, {"0.012", "0.012"}, {"0.9", "0.9"}}},
      {"green 12,5 s and 30,5 s, cycle 90.5 s, lost 4.5 s", {{"12,5", "?"}, {"30,5", "?"}, {"90.5", "90.5"}, {"4.5", "4.5"}}},
      // A question that parts entries by a comma with no space cannot also
      // write decimal commas in its lists.
      {"speeds 56,61, 49,+58 ,63,70,52", {{"56,61", "?"}, {"49", "49"}, {"+58", "58"}, {"63", "63"}, {"70", "70"}, {"52", "52"}}},
      {"speeds 60,70,80 and 2,5, 3,5", {{"60", "60"}, {"70", "70"}, {"80", "80"}, {"2,5", "?"}, {"3,5", "?"}}},
      {"1,600,000 veh and 2,5, 3,5", {{"1600000", "1.6e+06"}, {"2.5", "2.5"}, {"3.5", "3.5"}}},
      // A thousand as a letter joined to the number; "M" may be millions or metres.
      {"trips A-D 1k and B-C 250", {{"1000", "1000"}, {"250", "250"}}},
      {"1.5k veh/h, -0.25k, 1.2345k", {{"1500", "1500"}, {"-250", "-250"}, {"1234.5", "1234.5"}}},
      {"2M trips", {{"2M", "?"}}},
      {"1km, 3kph, 5 k", {{"1", "1"}, {"3", "3"}, {"5", "5"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(numbers(c.text), c.numbers) << c.text;
}

TEST(Tokenizer, ANumberTimesAPowerOfTenIsOneNumber) {
  using Numbers = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* text;
    Numbers numbers;
  };
  const Case cases[] = {
      // Every times mark, spaced or not, a caret or superscripts; the point
      // moves in text, so the digits stay as written.
      {"q = 1.44\u00D710^3 veh/h", {{"1440", "1440"}}},
      {"v = 2.5\u00B710^1 m/s", {{"25", "25"}}},
      {"k = 4.5 x 10^-2 veh/m", {{"0.045", "0.045"}}},
      {"k = 4.5 X 10^\u22122", {{"0.045", "0.045"}}},
      {"2.5*10^(+2) and 6 \u22C5 10^ 3", {{"250", "250"}, {"6000", "6000"}}},
      {"1.50\u00D710\u00B3 and 6x10\u207B\u00B3", {{"1500", "1500"}, {"0.006", "0.006"}}},
      {"-3.2 \u00D7 10\u207A\u00B9\u2070 m", {{"-32000000000", "-3.2e+10"}}},
      {"f 0,35\u00D710^-1", {{"0.035", "0.035"}}},
      {"1.44\u00D710^3veh/h", {{"1440", "1440"}}},
      // The exponent forms the number rule reads already.
      {"3.4E0, 1.44E3, 2e+2, 5e-1", {{"3.4E0", "3.4"}, {"1.44E3", "1440"}, {"2e+2", "200"}, {"5e-1", "0.5"}}},
      // A mark and "10" with no exponent: no one value where a caret stands,
      // as before where none does ("3 x 3.5 m" may be three lanes).
      {"1.44\u00D710^ veh/h", {{"1.44*10^", "?"}}},
      {"1.44\u00D710^x", {{"1.44*10^", "?"}}},
      {"2 x 10^-2.5", {{"2 x 10^-2.5", "?"}}},
      {"2 x 10^(3", {{"2 x 10^(3", "?"}}},
      {"2 x 10^123", {{"2 x 10^123", "?"}}},
      {"2\u00D710\u207B m", {{"2*10\u207B", "?"}}},
      // A number with groups or its own exponent takes no second power.
      {"1,500\u00D710^3 and 2e3\u00D710^2 in 1.5 x 10", {{"1,500*10^3", "?"}, {"2e3*10^2", "?"}, {"1.5", "1.5"}, {"10", "10"}}},
      {"2 x 10 m and 3 x 100^2", {{"2", "2"}, {"10", "10"}, {"3", "3"}, {"100", "100"}, {"2", "2"}}},
      // A number after a caret is an exponent itself: "s^2 x 10^3" leaves the
      // unit whole, and the power after it stands alone.
      {"m/s^2 x 10^3", {{"2", "2"}, {"1000", "1000"}}},
      // A power of ten with no number before it is one times that power.
      {"k = 10^-2 veh/m, 10\u00B3 veh and -10^2", {{"0.01", "0.01"}, {"1000", "1000"}, {"-100", "-100"}}},
      {"10^ and 10^x", {{"10^", "?"}, {"10^", "?"}}},
      {"2e, 3E, Node 3E and 1E-2E", {{"2", "2"}, {"3", "3"}, {"3", "3"}, {"1", "1"}, {"2", "2"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(numbers(c.text), c.numbers) << c.text;
  // The words after a power are words: "x" stays a word where no power follows it.
  EXPECT_EQ(shape("3 x 10^2 km and 2 x width"), (Shape{"N300", "Wkm", "Wand", "N2", "Wx", "Wwidth"}));
  // After a caret a sign is the exponent's: "s^-2" holds no value of its own.
  EXPECT_EQ(shape("3.4 m s^-2"), (Shape{"N3.4", "Wm", "Ws", "S^", "N-2"}));
}

TEST(Tokenizer, ABracketedListIsUnreadableForAnEntryItsCommasReadTwoWays) {
  for (const char* text : {"[0,2, -0.4, -1.1]", "[-0.4, 0,2]", "[2M, 3]"}) {
    const TokenList tokens = tokenize_question(text);
    ASSERT_EQ(tokens.size(), 1u) << text;
    EXPECT_TRUE(tokens.front().unreadable) << text;
  }
  for (const char* text : {"[1,2]", "[60,70,80]", "[2,5, 3,5]", "[0.2, -0.4]", "[A-B 4, B-C 1k]", "[[1,2],[0,3]]"}) {
    const TokenList tokens = tokenize_question(text);
    ASSERT_EQ(tokens.size(), 1u) << text;
    EXPECT_FALSE(tokens.front().unreadable) << text;
  }
  // "[1,2]": the brackets make its comma a list's.
  const TokenList entries = tokenize_list_entries("[1,2]");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].text, "1");
  EXPECT_EQ(entries[2].text, "2");
  EXPECT_TRUE(tokenize_list_entries("1, 2").empty());
}

TEST(Tokenizer, QueueNotationIsOneWord) {
  // Kendall notation names a queue; its server count is no stated value.
  struct Case {
    const char* text;
    Shape tokens;
    std::string lower;  // of the first token
  };
  const Case cases[] = {
      {"M/M/1 queue", {"WM/M/1", "Wqueue"}, "mm1"},
      {"m/d/1", {"Wm/d/1"}, "md1"},
      {"(M/M/c, Erlang C)", {"S(", "WM/M/c", "S,", "WErlang", "WC", "S)"}, "("},
      {"M/M/c", {"WM/M/c"}, "mmc"},
      {"M/M/3", {"WM/M/3"}, "mmc"},
      {"M/M/s", {"WM/M/s"}, "mmc"},
      {"D/D/1.", {"WD/D/1", "S."}, "dd1"},
      {"MM1", {"WMM1"}, "mm1"},
      {"md1", {"Wmd1"}, "md1"},
      {"mmc", {"Wmmc"}, "mmc"},
      {"mms", {"Wmms"}, "mms"},              // letters other than c only with slashes
      {"M/M/1x", {"WM", "S/", "WM", "S/", "N1", "Wx"}, "m"},
      {"M/M", {"WM", "S/", "WM"}, "m"},
      {"M/M1", {"WM", "S/", "WM1"}, "m"},
      {"km/m/1", {"Wkm", "S/", "Wm", "S/", "N1"}, "km"},
      {"m/s", {"Wm", "S/", "Ws"}, "m"},
      {"mm", {"Wmm"}, "mm"},
      {"dm3", {"Wdm3"}, "dm3"},
      {"1.5 mm2", {"N1.5", "Wmm2"}, "1.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shape(c.text), c.tokens) << c.text;
    const Token first = tokenize_question(c.text).front();
    EXPECT_EQ(first.lower, c.lower) << c.text;
    const bool notation = c.lower == "mm1" || c.lower == "md1" || c.lower == "mmc" || c.lower == "dd1";
    EXPECT_EQ(is_queue_notation(first), notation) << c.text;
  }
}

TEST(Tokenizer, KeepsValuesLowerCaseAndSpacing) {
  const TokenList tokens = tokenize_question("Speed 1e-3 5\u00B73 \u039F\u03A3 2E5kg");
  ASSERT_EQ(tokens.size(), 8u);
  EXPECT_EQ(tokens[0].lower, "speed");
  EXPECT_TRUE(std::isnan(tokens[0].number));
  EXPECT_DOUBLE_EQ(tokens[1].number, 0.001);
  EXPECT_TRUE(tokens[2].space_before);
  EXPECT_FALSE(tokens[3].space_before);  // the multiplication dot
  EXPECT_EQ(tokens[3].text, "*");
  EXPECT_FALSE(tokens[4].space_before);
  EXPECT_EQ(tokens[5].lower, "\u03BF\u03C2");  // final sigma
  EXPECT_EQ(tokens[7].lower, "e5kg");
  EXPECT_TRUE(tokenize_question("x")[0].space_before);
}

TEST(Tokenizer, BoundsCharactersAndTokens) {
  std::string many;
  for (int k = 0; k < 450; ++k) many += "a ";
  EXPECT_EQ(tokenize_question(many).size(), kMaxTokens);

  std::string long_word(1999, 'a');
  EXPECT_EQ(tokenize_question(long_word + " b").front().text.size(), 1999u);
  EXPECT_EQ(tokenize_question(long_word + " b").size(), 1u);  // the "b" is the 2001st character
  EXPECT_EQ(tokenize_question(long_word + "b c").front().text.size(), 2000u);

  // A stray byte reads as one replacement character, never as broken text.
  const TokenList stray = tokenize_question("ab\xFF");
  ASSERT_EQ(stray.size(), 2u);
  EXPECT_EQ(stray[1].text, "\uFFFD");
}

TEST(Tokenizer, TrimsRequestPhrasesAndEndMarks) {
  struct Case {
    const char* text;
    std::size_t start, end;
  };
  const Case cases[] = {
      {"the", 0, 1},
      {"please.", 1, 1},
      {"what is what is x?", 4, 5},
      {"Please, can you find the stopping distance?", 1, 8},
      {"Can you please tell me the braking distance.", 6, 8},
      {"find", 0, 1},
      {"x?!.", 0, 1},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trim_question_tokens(tokenize_question(c.text)), std::make_pair(c.start, c.end)) << c.text;
  }
}

TEST(Tokenizer, FirstCharsCountsCharacters) {
  EXPECT_EQ(first_chars("abc", 2), "ab");
  EXPECT_EQ(first_chars("ab", 5), "ab");
  EXPECT_EQ(first_chars("\U0001F600\u00E9x", 2), "\U0001F600\u00E9");
}

TEST(Words, NormalizeWord) {
  const std::pair<const char*, const char*> cases[] = {
      {"speeds", "speed"}, {"queries", "query"}, {"series", "sery"}, {"ties", "tie"},   {"class", "class"},
      {"radius", "radius"}, {"axis", "axis"},    {"gas", "gas"},     {"times", "times"}, {"lanes", "lane"},
      {"\u03BC", "mu"},     {"\u00B5", "mu"},    {"\u0394", "delta"}, {"\u03BCs", "\u03BCs"}, {"pies", "pie"},
  };
  for (const auto& [word, normal] : cases) EXPECT_EQ(normalize_word(word), normal) << word;
}

TEST(Words, ContentWords) {
  using Words = std::vector<std::string>;
  const std::pair<const char*, Words> cases[] = {
      {"What's the stopping distance of the vehicles?", {"stopping", "distance", "vehicle"}},
      {"The driver's reaction-time", {"driver", "reaction-time", "reaction", "time"}},
      {"per-lane flow", {"per-lane", "lane", "flow"}},
      {"values and 3 results", {}},
      {"stop-line stop-line", {"stop-line", "stop", "line", "stop-line", "stop", "line"}},
  };
  for (const auto& [text, words] : cases) EXPECT_EQ(content_words(text), words) << text;
}

TEST(Words, StringSetInsertTellsARepeat) {
  StringSet set;
  EXPECT_FALSE(string_set_insert(set, "flow"));
  EXPECT_TRUE(string_set_insert(set, "flow"));
  EXPECT_EQ(set.size(), 1u);
  EXPECT_TRUE(is_stop_word("what's"));
  EXPECT_FALSE(is_stop_word("What"));
}

}  // namespace
}  // namespace qv::ask
