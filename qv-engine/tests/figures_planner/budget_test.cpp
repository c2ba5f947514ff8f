// The sampling budget: evaluation cap, step budget, per-call work limit and
// the 250 ms clock, on procedures whose work-step cost is known.
#include <gtest/gtest.h>

#include <chrono>

#include "fixture.h"
#include "figures/budget.h"

namespace qv::fig {
namespace {

using namespace std::chrono_literals;
using test::figure_pack;
using test::named;

FigureBudget budget_for(std::optional<std::uint64_t> count = std::nullopt, std::optional<double> ms = std::nullopt) {
  test::fake_now() = FigureClock::time_point{} + 1h;
  return make_figure_budget(figure_pack(), "fig_cost", std::nullopt, count, ms, &test::read_fake_clock);
}

TEST(FigureBudget, EvaluationCountFromTheRequest) {
  EXPECT_EQ(budget_for(0).max_evaluations, 1u);
  EXPECT_EQ(budget_for(1000).max_evaluations, 400u);
  EXPECT_EQ(budget_for().max_evaluations, 400u);
  EXPECT_EQ(budget_for(7).max_evaluations, 7u);
  EXPECT_FALSE(budget_for(7, -1.0).ms.has_value());
  EXPECT_FALSE(budget_for(7, INFINITY).ms.has_value());
}

TEST(FigureBudget, FirstEvaluationFixesTheCost) {
  FigureBudget cheap = budget_for();
  ASSERT_TRUE(budgeted_evaluate(cheap, named({{"n", "1500"}})));
  EXPECT_EQ(cheap.cost, 2000u);
  EXPECT_EQ(cheap.steps_used, 2000u);
  EXPECT_EQ(cheap.evaluations_made, 1u);
  EXPECT_EQ(cheap.limited_count, 0u);
  EXPECT_EQ(step_budget(cheap), 1'200'000u);  // 2000 x 400 x 3 / 2

  FigureBudget dear = budget_for();
  ASSERT_TRUE(budgeted_evaluate(dear, named({{"n", "50000"}})));
  EXPECT_EQ(dear.cost, 50000u);
  EXPECT_EQ(dear.steps_used, 50000u);
}

TEST(FigureBudget, PriorCostIsInstalledWithoutCharge) {
  FigureBudget b = budget_for(5, 7.0);
  install_prior_cost(b, 1500);
  EXPECT_EQ(b.cost, 2000u);
  EXPECT_EQ(step_budget(b), 128'571u);  // (450 / 7) x 2000
  EXPECT_EQ(evaluation_cap(b), 5u);
  install_prior_cost(b, 50000);
  EXPECT_EQ(b.steps_used, 0u);
  EXPECT_EQ(b.evaluations_made, 0u);
  EXPECT_EQ(evaluation_cap(b), 400u);  // a dear solve with "ms": the cap ignores "budget"
}

TEST(FigureBudget, LimitedEvaluationsAreStoppedAndCharged) {
  FigureBudget b = budget_for();
  install_prior_cost(b, 2000);
  // The per-call limit is the larger of 1.5 x cost and an eighth of the step budget: 150,000 here.
  ASSERT_TRUE(budgeted_evaluate(b, named({{"n", "150000"}})));
  EXPECT_FALSE(b.aborted);
  EXPECT_FALSE(budgeted_evaluate(b, named({{"n", "150001"}})));
  EXPECT_TRUE(b.aborted);
  EXPECT_EQ(b.steps_used, 300'001u);
  EXPECT_EQ(b.limited_steps, 300'001u);
  EXPECT_EQ(b.limited_count, 2u);
  // Outside an evaluation the thread's limit is unlimited and clear.
  EXPECT_EQ(work_limit(), UINT64_MAX);
  EXPECT_FALSE(work_limit_hit());
  // A refused procedure gives nothing and clears `aborted`, but its steps count.
  EXPECT_FALSE(budgeted_evaluate(b, named({{"n", "-5"}})));
  EXPECT_FALSE(b.aborted);
  EXPECT_EQ(b.steps_used, 300'006u);
  EXPECT_EQ(b.evaluations_made, 3u);
}

TEST(FigureBudget, TheStepsLeftBoundTheLastCalls) {
  FigureBudget b = budget_for(std::nullopt, 450'000.0);  // a step budget of cost / 1000
  install_prior_cost(b, 3'000'000);
  ASSERT_EQ(step_budget(b), 3000u);
  b.steps_used = 2990;
  // Ten steps are left: a call needing eleven is stopped after ten.
  EXPECT_FALSE(budgeted_evaluate(b, named({{"n", "11"}})));
  EXPECT_TRUE(b.aborted);
  EXPECT_EQ(b.steps_used, 3001u);  // the step that went past the limit counts too
  const std::uint64_t made = b.evaluations_made;
  EXPECT_FALSE(can_evaluate(b));
  EXPECT_FALSE(budgeted_evaluate(b, named({{"n", "1"}})));  // refused before solving
  EXPECT_EQ(b.evaluations_made, made);
  EXPECT_FALSE(b.aborted);
  EXPECT_EQ(remaining_evaluations(b), 0u);
}

TEST(FigureBudget, TheCapCountsEveryEvaluation) {
  FigureBudget b = budget_for(0);
  ASSERT_TRUE(budgeted_evaluate(b, named({{"n", "10"}})));
  EXPECT_EQ(remaining_evaluations(b), 0u);
  EXPECT_FALSE(budgeted_evaluate(b, named({{"n", "10"}})));
  EXPECT_EQ(b.evaluations_made, 1u);
}

TEST(FigureBudget, WallClockLimitOf250Milliseconds) {
  FigureBudget b = budget_for();
  install_prior_cost(b, 2000);
  EXPECT_EQ(remaining_evaluations(b), 400u);  // nothing evaluated yet: time per evaluation is not used
  test::fake_now() += 249'999us;
  EXPECT_TRUE(can_evaluate(b));
  ASSERT_TRUE(budgeted_evaluate(b, named({{"n", "10"}})));
  // One evaluation took the whole 249,999 us: one more microsecond left, no room for another.
  EXPECT_EQ(remaining_evaluations(b), 0u);
  test::fake_now() += 1us;
  EXPECT_FALSE(can_evaluate(b));
  EXPECT_FALSE(budgeted_evaluate(b, named({{"n", "10"}})));
  EXPECT_EQ(b.evaluations_made, 1u);
}

TEST(FigureBudget, RemainingEvaluationsFollowTheMeanCostAndTheTime) {
  FigureBudget b = budget_for();
  install_prior_cost(b, 2000);
  ASSERT_TRUE(budgeted_evaluate(b, named({{"n", "100000"}})));
  // Mean limited cost 100,000: (1,200,000 - 100,000) / 100,000 = 11.
  EXPECT_EQ(remaining_evaluations(b), 11u);
  test::fake_now() += 50ms;
  // 50 ms per evaluation so far: 200 ms left allow 4 more.
  EXPECT_EQ(remaining_evaluations(b), 4u);
}

}  // namespace
}  // namespace qv::fig
