// Word inputs: the answer for growing prefixes of one word, or of two.
#include <gtest/gtest.h>

#include "../figures_support/markup.h"
#include "figures/kinds.h"
#include "figures/planner.h"
#include "fixture.h"

namespace qv::fig {
namespace {

using test::count_of;
using test::named;

// The count is the evaluation limit; it decides how many prefixes a figure may use, and for two
// words whether there is a figure at all.
test::PreparedRequest words(const char* name, const char* other, std::uint64_t count) {
  return test::prepared_request("fig_word", named({{"name", name}, {"other", other}}), count);
}

// Lengths are spread evenly from 1 to the full word: 10 letters in 4 lengths gives steps of 9 / 3
// = 3. A word shorter than the number asked for yields every length once, and a single length
// means the full word.
TEST(TextPrefix, SpacedLengths) {
  EXPECT_EQ(spaced_prefix_lengths(10, 4), (std::vector<std::size_t>{1, 4, 7, 10}));
  EXPECT_EQ(spaced_prefix_lengths(5, 9), (std::vector<std::size_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(spaced_prefix_lengths(7, 1), (std::vector<std::size_t>{7}));
  EXPECT_EQ(spaced_prefix_lengths(3, 2), (std::vector<std::size_t>{1, 3}));
}

TEST(TextPrefix, OneWordGivesALine) {
  test::PreparedRequest w = words("Gothenburg C", "x1", 8);  // "x1" is no word: it has a digit
  std::optional<FigureBody> body = text_prefix_figure(w.budget, w.context);
  ASSERT_TRUE(body);
  EXPECT_EQ(w.budget.evaluations_made, 7u);  // eight lengths, the full word free
  // The dots include the full word, so there is one more than the evaluations made.
  EXPECT_EQ(count_of(body->svg_body, "<circle class=\"qvp-d\""), 8);
  EXPECT_EQ(body->title, "Score for growing prefixes of name");
  EXPECT_EQ(body->caption,
            "Score for the first 1, 2, ... letters of name; the last point is your full input (y = 32).");
  EXPECT_NE(body->svg_body.find(">your full input</text>"), std::string::npos);
}

// The grid is refused at a limit of 8 and drawn at 9, although it then spends only 8: the limit is
// held against all nine cells, the free one included.
TEST(TextPrefix, TwoWordsGiveAGrid) {
  test::PreparedRequest eight = words("Gothenburg", "Malmo", 8);
  EXPECT_FALSE(text_prefix_figure(eight.budget, eight.context));
  test::PreparedRequest nine = words("Gothenburg", "Malmo", 9);
  std::optional<FigureBody> body = text_prefix_figure(nine.budget, nine.context);
  ASSERT_TRUE(body);
  EXPECT_EQ(nine.budget.evaluations_made, 8u);  // 3 x 3, the full pair free
  EXPECT_EQ(count_of(body->svg_body, "<rect class=\"qvp-hp\""), 9);
  EXPECT_NE(body->svg_body.find(">..burg</text>"), std::string::npos);  // the full word, its last letters
  EXPECT_EQ(body->title, "Score for the prefixes of name and other");
}

// The limit of 40 is ample, so the refusal comes from the words themselves: "ab" is only two
// letters long and "x1" has a digit. It happens before anything is solved.
TEST(TextPrefix, NoWordsNoFigure) {
  test::PreparedRequest w = words("ab", "x1", 40);
  EXPECT_FALSE(text_prefix_figure(w.budget, w.context));
  EXPECT_EQ(w.budget.evaluations_made, 0u);
}

}  // namespace
}  // namespace qv::fig
