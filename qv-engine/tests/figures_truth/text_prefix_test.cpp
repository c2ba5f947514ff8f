// Text-prefix figures: a line over the prefixes of one word, a grid over
// the prefixes of two.
#include "figures/kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures/kinds.h"
#include "kinds_pack.h"
#include "../figures_support/markup.h"

namespace qv::fig {
namespace {

using test::count_of;
using test::request;
using test::solve_log;
using test::texts;

// The lengths are evenly spaced from 1 to n and rounded down. For 12 and 8 the step is 11 / 7, so
// the second is 2.57, taken as 2, and the fourth 5.71, taken as 5. A count above n gives each
// length once, and a count of 0 or 1 gives the full length alone.
TEST(TextPrefix, SpacedLengthsAndLabels) {
  struct Case {
    std::size_t n, count;
    std::vector<std::size_t> lengths;
  };
  for (const Case& c : std::vector<Case>{{10, 4, {1, 4, 7, 10}},
                                         {5, 9, {1, 2, 3, 4, 5}},
                                         {7, 1, {7}},
                                         {7, 0, {7}},
                                         {3, 2, {1, 3}},
                                         {12, 8, {1, 2, 4, 5, 7, 8, 10, 12}}}) {
    EXPECT_EQ(spaced_prefix_lengths(c.n, c.count), c.lengths) << c.n << " " << c.count;
  }
}

TEST(TextPrefix, OneWordGivesALineEndingAtTheFullInput) {
  const auto inputs = texts({{"word", "crossing"}});
  auto r = request("kt_word", inputs);
  auto body = text_prefix_figure(r.budget, r.context);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->title, "Word score for growing prefixes of word");
  EXPECT_EQ(body->caption,
            "Word score for the first 1, 2, ... letters of word; the last point is your full input (score = 8).");
  // Seven solves serve eight points: the full word is absent because its answer is already in the
  // context.
  EXPECT_EQ(solve_log(), (std::vector<std::string>{"c", "cr", "cro", "cros", "cross", "crossi", "crossin"}));
  EXPECT_EQ(count_of(body->svg_body, "<circle class=\"qvp-d\""), 8);
  EXPECT_NE(body->svg_body.find(">your full input</text>"), std::string::npos);
  EXPECT_NE(body->svg_body.find(">Length of the prefix of word</text>"), std::string::npos);
}

TEST(TextPrefix, BudgetWordsAndFlatAnswers) {
  // Eight evaluations left: eight lengths of a twelve-letter word, the last free.
  const auto twelve = texts({{"word", "intersection"}});
  auto r = request("kt_word", twelve, 8);
  ASSERT_TRUE(text_prefix_figure(r.budget, r.context));
  EXPECT_EQ(solve_log().size(), 7u);

  // None of these makes a useful line: "ab" has just two prefixes, "lane 2" contains a digit, and
  // "Flat road" scores 5 at every prefix.
  for (const char* word : {"ab", "lane 2", "Flat road"}) {
    SCOPED_TRACE(word);
    const auto inputs = texts({{"word", word}});
    auto none = request("kt_word", inputs);
    EXPECT_FALSE(text_prefix_figure(none.budget, none.context));
  }
  // Letters beyond ASCII are word characters.
  const auto umlaut = texts({{"word", "Ölfeld"}});
  // kt_word counts bytes, so the umlaut adds two to the score in UTF-8 and the scores still grow
  // along the word.
  auto u = request("kt_word", umlaut);
  EXPECT_TRUE(text_prefix_figure(u.budget, u.context));
}

TEST(TextPrefix, TwoWordsGiveAGridOfPrefixes) {
  const auto inputs = texts({{"word", "abcdef"}, {"second", "xyz"}});
  // Three prefixes of each word make nine cells. With eight evaluations the figure is refused
  // before anything is solved, so the log stays empty.
  auto eight = request("kt_word", inputs, 8);
  EXPECT_FALSE(text_prefix_figure(eight.budget, eight.context));
  EXPECT_TRUE(solve_log().empty());

  auto nine = request("kt_word", inputs, 9);
  auto body = text_prefix_figure(nine.budget, nine.context);
  ASSERT_TRUE(body);
  // Nine evaluations are enough, yet only eight solves run, since the cell for both full words
  // takes the known answer.
  EXPECT_EQ(solve_log().size(), 8u);
  // The grid starts with the shortest prefix of each word; the bar is the separator kt_word puts
  // between its two inputs in the log.
  EXPECT_EQ(solve_log().front(), "a|x");
  EXPECT_EQ(body->title, "Word score for the prefixes of word and second");
  EXPECT_EQ(body->caption,
            "Each cell: word score for the first letters of word (row, its last letters shown) and of second "
            "(column); the bottom-right cell is your full input.");
  // The rows use lengths 1, 3 and 6 of the first word: the middle one is 3.5 rounded down. The
  // second word has three letters, so each of its prefixes gets a column.
  for (const char* label : {">a<", ">abc<", ">abcdef<", ">x<", ">xy<", ">xyz<"}) {
    EXPECT_NE(body->svg_body.find(label), std::string::npos) << label;
  }
  EXPECT_NE(body->svg_body.find(">36<"), std::string::npos);  // the full input: 6 + 10 x 3
}

}  // namespace
}  // namespace qv::fig
