// Which inputs a figure varies: candidates from every input type, node
// identifiers left out, probing and ranking under the budget.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures/discovery.h"
#include "fixture.h"

namespace qv::fig {
namespace {

using test::figure_pack;
using test::named;

// Fills in the specs and the raw inputs without solving, so a test may give just some of the
// inputs. This matters for fig_many and fig_twelve, for which the runner has no branch and so no
// answer.
FigureContext unsolved_context(std::string_view key, const std::vector<NamedInput>& inputs) {
  FigureContext context;
  context.input_specs = figure_input_specs(figure_pack(), key);
  context.inputs = inputs;
  return context;
}

std::vector<std::string> labels(const std::vector<FigureInput>& candidates) {
  std::vector<std::string> out;
  for (const FigureInput& in : candidates) out.push_back(in.label);
  return out;
}

// Builds the text of a vector that counts up from 1: numbers(3) gives "1, 2, 3". Entry i therefore
// has the value i, which lets a test tell entries apart by value.
std::string numbers(std::size_t count) {
  std::string out;
  for (std::size_t i = 1; i <= count; ++i) out += (i > 1 ? ", " : "") + std::to_string(i);
  return out;
}

TEST(SweepDiscovery, NumberInputsKeepTheirWrittenUnit) {
  // The last text begins with the Unicode minus sign, not the ASCII hyphen, and must still be read
  // as -4.5.
  const std::vector<NamedInput> inputs = named({{"s", "100 km/h"}, {"n", "3"}, {"src", "\u22124.5"}});
  const std::vector<FigureInput> c = sweep_candidates(unsolved_context("fig_many", inputs));
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].value, 100);
  EXPECT_EQ(c[0].request_unit, "km/h");
  EXPECT_EQ(c[0].unit, "km/h");
  EXPECT_FALSE(c[0].integer);
  // The flag follows the declared type of the input, not the text: n is declared integer, while s
  // is a number even though 100 is whole.
  EXPECT_TRUE(c[1].integer);
  EXPECT_EQ(c[1].unit, "");
  EXPECT_EQ(c[2].value, -4.5);
  EXPECT_EQ(c[2].unit, "");  // the input's own kind is plain
  EXPECT_EQ(c[2].label, "Source");
}

// An expression, a number followed by a word that is no unit, and a plain word are each passed
// over without an error. In the second part 2.5 is a good number, but n is declared integer.
TEST(SweepDiscovery, InputsThatAreNotQuantitiesGiveNoCandidate) {
  const std::vector<NamedInput> inputs = named({{"s", "2*3"}, {"n", "3 cars"}, {"src", "north"}});
  EXPECT_TRUE(sweep_candidates(unsolved_context("fig_many", inputs)).empty());
  const std::vector<NamedInput> half = named({{"n", "2.5"}});
  EXPECT_TRUE(sweep_candidates(unsolved_context("fig_many", half)).empty());
}

TEST(SweepDiscovery, VectorEntries) {
  struct Case {
    std::size_t length;
    std::size_t candidates;
  };
  // Short vectors give one candidate per entry, longer ones stop at six. A length of 64 is still
  // accepted, while 70 gives no candidates at all rather than the first six.
  for (const Case& c : {Case{3, 3}, Case{10, 6}, Case{64, 6}, Case{70, 0}}) {
    const std::string text = numbers(c.length);
    const std::vector<NamedInput> inputs = named({{"vec", text.c_str()}});
    const std::vector<FigureInput> found = sweep_candidates(unsolved_context("fig_many", inputs));
    ASSERT_EQ(found.size(), c.candidates) << c.length;
    if (found.empty()) continue;
    // Labels count from 1 while the list counts from 0, so found[2] is entry 3. Its value is 3
    // because the text counts up from 1.
    EXPECT_EQ(found[2].label, "Volumes, entry 3");
    EXPECT_EQ(found[2].value, 3);
    // The candidate carries the whole vector, not just the six entries that may vary: for length
    // 10 it holds 10 values.
    EXPECT_EQ(found[2].entries.size(), c.length);
  }
}

// Of the nine cells the first four are taken, row by row. As soon as s also qualifies, the cells
// are dropped altogether instead of being listed after it.
TEST(SweepDiscovery, MatrixCellsOnlyWhenNothingElseQualifies) {
  const std::vector<NamedInput> alone = named({{"mat", "1 2 3; 4 5 6; 7 8 9"}});
  EXPECT_EQ(labels(sweep_candidates(unsolved_context("fig_many", alone))),
            (std::vector<std::string>{"Trips, row 1 column 1", "Trips, row 1 column 2", "Trips, row 1 column 3",
                                      "Trips, row 2 column 1"}));
  const std::vector<FigureInput> cell = sweep_candidates(unsolved_context("fig_many", alone));
  // The index counts cells from 0 along the rows: row 2 column 1 of a matrix with three columns is
  // 1 * 3 + 0 = 3.
  EXPECT_EQ(cell[3].index, 3u);
  EXPECT_EQ(cell[3].columns, 3u);
  const std::vector<NamedInput> with_number = named({{"mat", "1 2; 3 4"}, {"s", "5"}});
  EXPECT_EQ(labels(sweep_candidates(unsolved_context("fig_many", with_number))), std::vector<std::string>{"Speed"});
}

TEST(SweepDiscovery, NumbersInsideTexts) {
  const std::vector<NamedInput> inputs = named({{"route", "R12 north 3.5 km via 1234567 and 7 then 8"}});
  const std::vector<FigureInput> c = sweep_candidates(unsolved_context("fig_many", inputs));
  // The 8 at the end is a short whole number like 12 and 7, yet it is not taken: this text gives
  // two candidates.
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].value, 12);
  // The label quotes the first 20 characters of the text and marks the cut with dots.
  EXPECT_EQ(c[0].label, "the number 12 in route (R12 north 3.5 km via...)");
  ASSERT_TRUE(c[0].text_number);
  // Offsets count from 0 and the end is exclusive: in "R12" the digits stand at 1 and 2, so the
  // span is 1 to 3.
  EXPECT_EQ(c[0].text_number->start, 1u);
  EXPECT_EQ(c[0].text_number->end, 3u);
  EXPECT_EQ(c[1].value, 7);  // 3.5 and the seven-digit run do not count
  EXPECT_EQ(c[1].lower, 0.0);

  // Truth values and formulas belong to the truth-table figure, not to a sweep.
  for (const char* text : {"a=1, b=0", "x1 and not x2"}) {
    const std::vector<NamedInput> truth = named({{"route", text}});
    EXPECT_TRUE(sweep_candidates(unsolved_context("fig_many", truth)).empty()) << text;
  }
}

// Twelve numbers and three vector entries compete for ten places. Numbers fill them in input
// order, so x11, x12 and the whole vector fall away.
TEST(SweepDiscovery, AtMostTenCandidatesNumbersFirst) {
  std::vector<std::pair<std::string, std::string>> texts;
  for (int i = 1; i <= 12; ++i) texts.emplace_back("x" + std::to_string(i), std::to_string(i));
  texts.emplace_back("vec", "1 2 3");
  std::vector<NamedInput> inputs;
  for (auto& [name, text] : texts) inputs.emplace_back(name, raw_text(text));
  const std::vector<FigureInput> c = sweep_candidates(unsolved_context("fig_twelve", inputs));
  ASSERT_EQ(c.size(), 10u);
  EXPECT_EQ(c.back().name, "x10");

  inputs.erase(inputs.begin() + 8, inputs.begin() + 12);  // eight numbers leave room for two entries
  const std::vector<FigureInput> mixed = sweep_candidates(unsolved_context("fig_twelve", inputs));
  // Eight numbers and three entries make eleven, so the third entry is the one cut.
  ASSERT_EQ(mixed.size(), 10u);
  EXPECT_EQ(mixed.back().label, "Volumes, entry 2");
}

// The edge list uses the nodes 1, 3 and 4. The value 3 of src is one of them, so src is left out
// although it is declared a number; the 5 of s is no node and stays.
TEST(SweepDiscovery, NodeNumbersAreIdentifiers) {
  const std::vector<NamedInput> inputs = named({{"src", "3"}, {"s", "5"}, {"net", "1-3 2, 3-4 1"}});
  EXPECT_EQ(labels(sweep_candidates(unsolved_context("fig_many", inputs))), std::vector<std::string>{"Speed"});
}

// Makes a budget in which the count alone is limited. The cost per evaluation is installed up
// front, so it need not be measured first.
FigureBudget limited(std::string_view key, std::optional<std::uint64_t> count) {
  FigureBudget b = make_figure_budget(figure_pack(), key, std::nullopt, count, std::nullopt);
  install_prior_cost(b, 2000);
  return b;
}

TEST(SweepDiscovery, FewEvaluationsLeftRankWithoutProbing) {
  const std::vector<NamedInput> inputs = named({{"x", "4"}, {"k", "2"}});
  const FigureContext context = test::context_of("fig_lines", inputs);
  FigureBudget nine = limited("fig_lines", 9);
  // Both x and k could be varied, but with nine evaluations left one input is kept and the budget
  // is untouched, leaving all nine for the figure itself.
  std::vector<FigureInput> ranked = discover_sweep_inputs(context, nine);
  ASSERT_EQ(ranked.size(), 1u);
  EXPECT_EQ(ranked[0].name, "x");
  EXPECT_FALSE(ranked[0].samples);
  EXPECT_EQ(nine.evaluations_made, 0u);

  FigureBudget five = limited("fig_lines", 5);
  ranked = discover_sweep_inputs(context, five);
  ASSERT_EQ(ranked.size(), 1u);
  // With five left the input comes with its two sample points already fixed, 2.8 and 5.2. The
  // expected values are written as products because the doubles are compared exactly.
  EXPECT_EQ(ranked[0].samples, (std::vector<double>{0.7 * 4, 1.3 * 4}));
}

TEST(SweepDiscovery, ProbingRanksByResponseAndDropsInertInputs) {
  const std::vector<NamedInput> inputs = named({{"x", "4"}, {"k", "20"}});
  const FigureContext context = test::context_of("fig_lines", inputs);
  FigureBudget budget = limited("fig_lines", std::nullopt);
  const std::vector<FigureInput> ranked = discover_sweep_inputs(context, budget);
  ASSERT_EQ(ranked.size(), 2u);
  // d = 2x + k = 28: k moves it by 8 in 48, x only by 3.2 in 52.8, but x also
  // turns the text answer from high to low, which counts one more.
  EXPECT_EQ(ranked[0].name, "x");
  // The runner says "low" below x = 3, so a probe must go that far down to see the change. The
  // numbers above fit a probe at 0.6 times the value: x = 2.4 gives d = 24.8, a change of 3.2
  // against 24.8 + 28 = 52.8. The text depends on x alone, so k has no text output.
  EXPECT_EQ(ranked[0].text_output, "level");
  EXPECT_EQ(ranked[1].name, "k");
  EXPECT_EQ(ranked[1].text_output, std::nullopt);

  const std::vector<NamedInput> constant_inputs = named({{"x", "4"}});
  const FigureContext constant = test::context_of("fig_constant", constant_inputs);
  FigureBudget other = limited("fig_constant", std::nullopt);
  // The runner returns 7 whatever x is, so probing finds no response and x is dropped, leaving an
  // empty list.
  EXPECT_TRUE(discover_sweep_inputs(constant, other).empty());
}

}  // namespace
}  // namespace qv::fig
