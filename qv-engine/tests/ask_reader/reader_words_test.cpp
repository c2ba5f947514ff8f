// The word routines the question readers share: the asked phrase, the words
// around a stated value, their score and the assignment with a margin.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ask/reader/reader_sets.h"
#include "ask/reader/reading.h"
#include "ask/words/reader_words.h"

namespace qv::ask {
namespace {

using Words = std::vector<std::string>;

TEST(ReaderWords, QuestionWordAndAskedPhrase) {
  struct Case {
    const char* question;
    Words head;
    Words qualifiers;
  };
  const Case cases[] = {
      {"What is the total braking distance of a car given speed = 100 km/h?", {"braking", "distance"}, {"car"}},
      {"How far does a truck travel before it stops?", {"far"}, {}},
      {"Calculate the flow rate and what is the density?", {"density"}, {}},
      {"Is 100 km/h too fast?", {}, {}},
      {"Braking distance with speed = 90 km/h", {"braking", "distance"}, {}},
      {"what is a b c d e f g h i j", {"b", "c", "d", "e", "f", "g", "h", "i"}, {}},
      {"what is x of a b c d e f g h", {"x"}, {"b", "c", "d", "e", "f", "g"}},
      {"what is the distance of the car given its speed", {"distance"}, {"car"}},
      // Results listed at the end of a question without a question word: the first leads.
      {"bottleneck: 3000 veh/h, 20 min, max queue, total delay", {"max", "queue"}, {}},
  };
  for (const Case& c : cases) {
    const TokenList tokens = tokenize_question(c.question);
    EXPECT_EQ(asked_words(tokens), c.head) << c.question;
    const auto [q, e] = find_question_word(tokens);
    const std::size_t skip = q < tokens.size() && is_question_word(tokens[q].lower) ? 1 : 0;
    if (!c.head.empty()) {
      EXPECT_EQ(asked_phrase_words(tokens, q + skip, e).qualifiers, c.qualifiers) << c.question;
    }
  }
  EXPECT_EQ(find_question_word(tokenize_question("")), std::make_pair(std::size_t{0}, std::size_t{0}));
  EXPECT_EQ(find_question_word(tokenize_question("find x. what is y; z")), std::make_pair(std::size_t{3}, std::size_t{6}));
  // What a later sentence adds with "also", or as a list of results, keeps the first ask.
  EXPECT_EQ(find_question_word(tokenize_question("what is x? also give y")), std::make_pair(std::size_t{0}, std::size_t{3}));
  EXPECT_EQ(find_question_word(tokenize_question("find x. give y, z and w")), std::make_pair(std::size_t{0}, std::size_t{2}));
}

// After the last value and before the question mark: a symbol, past an
// arrow, the sign its value would follow and the unit it is asked in, or a
// short name with that unit; a name without one is the value's own.
TEST(ReaderWords, AResultAskedAfterTheValues) {
  const struct {
    const char* question;
    Words head;
  } cases[] = {
      {"R = 180 m, e = 0.07, f = 0.14 \u2192 v_max \u2248 ? km/h", {"v_max"}},
      {"R = 180 m, e = 0.07, f = 0.14 -> v = ?", {"v"}},
      {"R = 180 m, e = 0.07, f = 0.14 => v = ?", {"v"}},
      {"R 180 m e 0.07 f 0.14 v km/h?", {"v"}},
      {"mu 400 vph Wq?", {"wq"}},
      {"curve R=180m e=7% f=0.15 safe speed km/h?", {"safe", "speed"}},
      {"on a 200 m radius curve?", {}},
      {"at 60 mph on a 1000 ft radius, 5% super?", {}},
  };
  for (const auto& c : cases) {
    const TokenList tokens = tokenize_question(c.question);
    const std::optional<std::size_t> start = asked_phrase_start(tokens);
    Words head;
    if (start && *start > 0) head = asked_words(tokens);
    EXPECT_EQ(head, c.head) << c.question;
  }
}

TEST(ReaderWords, TokenAndPhraseWords) {
  EXPECT_EQ(token_words(tokenize_question("counter-clockwise, doesn't 5 m")), (Words{"counter", "clockwise", "doesnt", "m"}));
  EXPECT_EQ(phrase_words("free-fall_acceleration"), (Words{"free", "fall", "acceleration"}));
}

TEST(ReaderWords, ContextAroundAValue) {
  const TokenList tokens = tokenize_question("the initial speed of 20 m/s and a final speed of 30 m/s");
  const std::vector<ContextWord> words = context_words_around(tokens, 4, 3);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].word, "speed");
  EXPECT_EQ(words[0].weight, 1.0f);
  EXPECT_EQ(words[1].word, "initial");
  EXPECT_EQ(words[1].weight, 0.8f);

  const TokenList after = tokenize_question("give 5 lanes wide road-width plus more");
  const std::vector<ContextWord> around = context_words_around(after, 1, 0);
  ASSERT_EQ(around.size(), 4u);  // "give" is a stop word; three words after, the hyphenated one in pieces
  EXPECT_EQ(around[0].word, "lane");
  EXPECT_EQ(around[0].weight, 1.5f);
  EXPECT_EQ(around[2].word, "road");
  EXPECT_EQ(around[3].word, "width");
  EXPECT_EQ(around[3].weight, 0.5f);

  const TermWeights weights{{"speed", 2.0f}, {"initial", 0.1f}};
  EXPECT_EQ(context_score(words, StringSet{"speed", "initial"}, weights), 1.0f * 2.0f + 0.8f * 0.5f);
  EXPECT_EQ(context_score(words, StringSet{"initial"}, {}), 0.8f);
  EXPECT_EQ(context_score({}, StringSet{"speed"}, weights), 0.0f);
  std::vector<ContextWord> twice{{"speed", 1.0f}, {"speed", 1.5f}};
  EXPECT_EQ(context_score(twice, StringSet{"speed"}, {}), 1.0f);  // a word scores once
}

TEST(ReaderWords, AssignmentWithAMargin) {
  struct Case {
    ScoreMatrix matrix;
    float margin;
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::vector<std::size_t> rows_left, columns_left;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {{{1.0f, 0.9f}}, 1.25f, {}, {0}, {0, 1}},
      {{{1.0f, 0.5f}, {0.5f, 1.0f}}, 1.25f, {{0, 0}, {1, 1}}, {}, {}},
      {{{1.0f}, {0.9f}}, 1.25f, {}, {0, 1}, {0}},
      {{{0.0f, 0.0f}}, 1.5f, {}, {0}, {0, 1}},
      {{{nan, 1.0f}, {2.0f, nan}}, 1.5f, {{1, 0}, {0, 1}}, {}, {}},
      {{}, 1.5f, {}, {}, {}},
      // Column 0 is set aside for its runner-up, then each row for its better cell there.
      {{{3.0f, 1.0f}, {2.9f, 0.5f}}, 1.5f, {}, {0, 1}, {0, 1}},
      {{{3.0f, 1.0f}, {1.0f, 0.5f}}, 1.5f, {{0, 0}}, {1}, {1}},
  };
  for (const Case& c : cases) {
    const Assignment a = assign_by_margin(c.matrix, c.margin);
    EXPECT_EQ(a.pairs, c.pairs);
    EXPECT_EQ(a.unassigned_rows, c.rows_left);
    EXPECT_EQ(a.unassigned_columns, c.columns_left);
  }
  EXPECT_EQ(repeat_score_row({1.0f, 2.0f}, 2), (ScoreMatrix{{1.0f, 2.0f}, {1.0f, 2.0f}}));
  EXPECT_TRUE(repeat_score_row({1.0f}, 0).empty());
}

TEST(ReaderWords, SetsAndTheReadInputMap) {
  EXPECT_EQ(count_common_words(StringSet{"a", "b", "c"}, StringSet{"b", "c", "d"}), 2u);
  EXPECT_EQ(count_common_words(StringSet{"a"}, StringSet{}), 0u);
  StringSet split;
  insert_split_words("F_maxs_", split);
  EXPECT_EQ(split, (StringSet{"F", "max", ""}));
  ReadInputMap map;
  EXPECT_FALSE(put_input(map, "v", raw_int(1)).has_value());
  EXPECT_EQ(std::get<std::int64_t>(*put_input(map, "v", raw_int(2))), 1);
  EXPECT_EQ(std::get<std::int64_t>(*take_input(map, "v")), 2);
  EXPECT_FALSE(take_input(map, "v").has_value());
}

TEST(ReaderWords, UnitsWrittenInWordsWithPer) {
  struct Case {
    const char* text;      // a number, then what follows it
    const char* unit;      // the unit text read, or "" for none
    std::size_t used;      // tokens the unit takes
  };
  const Case cases[] = {
      {"30 per hour arrive", "1/hour", 2},
      {"400 vehicles per hour", "1/hour", 3},
      {"2 per min", "1/min", 2},
      {"5 per cent", "%", 2},
      {"1200 veh/h", "veh/h", 3},
      {"0.4 per dollar", "", 0},  // not a time
      {"3 cars arrive", "", 0},
      {"12 per", "", 0},
  };
  for (const Case& c : cases) {
    const TokenList tokens = tokenize_question(c.text);
    const std::optional<UnitReading> unit = read_stated_unit(tokens, 0);
    EXPECT_EQ(unit ? unit->text : "", c.unit) << c.text;
    EXPECT_EQ(unit ? unit->used : 0, c.used) << c.text;
  }
  // The words of a unit after a number are unit text, never asked words.
  const TokenList tokens = tokenize_question("arrivals 30 per hour");
  EXPECT_EQ(unit_text_tokens(tokens), (std::vector<bool>{false, false, true, true}));
}

TEST(ReaderWords, QualifiersNumberWordsAndNearMisses) {
  for (const char* word : {"max", "minimum", "required", "avg", "tightest", "how", "many", "twelve", "twenty"}) {
    EXPECT_TRUE(is_result_qualifier(word)) << word;
  }
  for (const char* word : {"speed", "distance", "twentyone", "maxi"}) EXPECT_FALSE(is_result_qualifier(word)) << word;
  const StringSet words{"distance", "capacity", "cycle", "speed"};
  // A dropped, added, changed or swapped letter, in words of five letters or more.
  for (const char* word : {"distnace", "capacitty", "cylce", "distace", "distancee", "cycel"}) {
    EXPECT_TRUE(has_near_word(words, word)) << word;
  }
  EXPECT_EQ(*near_word(words, "capacty"), "capacity");
  // Two edits, short words, and words near only a short word are not forgiven.
  for (const char* word : {"dsitnace", "sped", "spd", "bicycle", "distancing"}) {
    EXPECT_FALSE(has_near_word(words, word)) << word;
  }
  EXPECT_FALSE(has_near_word(StringSet{"rate"}, "rates"));
}

TEST(ReaderWords, TheLeadingClauseOfSeveralAskedResults) {
  struct Case {
    const char* question;
    const char* leading;  // the text of the leading clause's last token
  };
  const Case cases[] = {
      {"How long does it take and how far does it travel?", "take"},
      {"How long does the overtaking take, how far does the car travel and what speed does it reach?", "take"},
      {"What is the capacity and at what speed does it occur?", "capacity"},
      {"Find the stability factor and the speed at which it would roll over", "speed"},
      // One question word, or question words in separate sentences: the whole question.
      {"How far does it travel?", "?"},
      {"The car is fast. How far does it travel and what speed?", "travel"},
      {"What is x. What is y?", "?"},
  };
  for (const Case& c : cases) {
    const TokenList tokens = tokenize_question(c.question);
    const TokenList leading = leading_asked_clause(tokens);
    ASSERT_FALSE(leading.empty()) << c.question;
    EXPECT_EQ(leading.back().text, c.leading) << c.question;
  }
}

}  // namespace
}  // namespace qv::ask
