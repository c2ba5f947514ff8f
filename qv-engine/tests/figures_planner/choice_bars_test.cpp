// The answer for every option of a choice or true/false input.
#include <gtest/gtest.h>

#include "figures/kinds.h"
#include "figures/planner.h"
#include "fixture.h"
#include "../figures_support/markup.h"

namespace qv::fig {
namespace {

using test::named;

FigureBudget budget_of(std::optional<std::uint64_t> count) {
  FigureBudget b = make_figure_budget(test::figure_pack(), "fig_choice", std::nullopt, count, std::nullopt);
  install_prior_cost(b, 2000);
  return b;
}

FigureContext prepared(const std::vector<NamedInput>& inputs) {
  const SolveResponse solved = solve(test::figure_pack(), "fig_choice", inputs);
  EXPECT_EQ(solved.outcome, "SOLVED") << solved.message;
  return *figure_context(test::figure_pack(), "fig_choice", inputs, solved);
}

using test::count_of;

TEST(ChoiceBars, EveryChoiceOfTheFirstInputThatMatters) {
  const std::vector<NamedInput> inputs = named({{"x", "4"}, {"same", "a"}, {"mode", "BUS"}, {"peak", "false"}});
  const FigureContext context = prepared(inputs);
  FigureBudget budget = budget_of(std::nullopt);
  std::optional<FigureBody> body = choice_bars(budget, context);
  ASSERT_TRUE(body);
  // "same" gives one answer everywhere and is passed over, its evaluation spent.
  EXPECT_EQ(budget.evaluations_made, 1u + 2u);
  EXPECT_EQ(body->title, "Cost for each choice of travel mode");
  EXPECT_EQ(body->caption,
            "Cost for every choice of mode, every other input as you entered it (highlighted: your choice). "
            "Car: 4; bus: 8; train: 12.");
  // The user's choice, written in capitals, is the highlighted bar.
  EXPECT_EQ(count_of(body->svg_body, "<rect class=\"qvp-b\""), 1);
  EXPECT_EQ(count_of(body->svg_body, "<rect class=\"qvp-b4\""), 2);
  EXPECT_NE(body->svg_body.find(">Travel mode</text>"), std::string::npos);
}

TEST(ChoiceBars, TrueAndFalse) {
  const std::vector<NamedInput> inputs = named({{"x", "4"}, {"same", "a"}, {"mode", "Car"}, {"peak", "true"}});
  FigureContext context = prepared(inputs);
  // Only the boolean input is left to try once "mode" is not a choice input.
  context.input_specs.erase(context.input_specs.begin() + 2);
  FigureBudget budget = budget_of(std::nullopt);
  std::optional<FigureBody> body = choice_bars(budget, context);
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->caption.ends_with(" true: 14; false: 4.")) << body->caption;
  EXPECT_EQ(budget.evaluations_made, 2u);  // "same" once, "false" once; "true" is the result itself
}

TEST(ChoiceBars, TooFewEvaluationsOrNothingToPlot) {
  const std::vector<NamedInput> inputs = named({{"x", "4"}, {"same", "a"}, {"mode", "bus"}, {"peak", "false"}});
  const FigureContext context = prepared(inputs);
  // One evaluation left: two-way inputs qualify, the three-way mode does not; none of them changes y.
  FigureBudget one = budget_of(1);
  FigureContext without_peak = context;
  without_peak.input_specs.pop_back();
  EXPECT_FALSE(choice_bars(one, without_peak));
  EXPECT_EQ(one.evaluations_made, 1u);

  FigureContext no_series = context;
  no_series.series.clear();
  FigureBudget budget = budget_of(std::nullopt);
  EXPECT_FALSE(choice_bars(budget, no_series));
  EXPECT_EQ(budget.evaluations_made, 0u);
}

}  // namespace
}  // namespace qv::fig
