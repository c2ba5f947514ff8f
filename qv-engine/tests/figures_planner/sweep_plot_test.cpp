// The one-input sweep plot: sampled positions, refinement, walks, gaps,
// stopped positions, shading and its texts.
#include <gtest/gtest.h>

#include <string>

#include "figures/sweep_plot.h"
#include "fixture.h"

namespace qv::fig {
namespace {

using test::context_of;
using test::named;

// Each test takes a fresh budget, because evaluations_made counts up inside it and the tests
// compare it with exact numbers. A count caps the evaluations.
FigureBudget limited_budget(std::string_view key, std::optional<std::uint64_t> count = std::nullopt) {
  FigureBudget b = make_figure_budget(test::figure_pack(), key, std::nullopt, count, std::nullopt);
  install_prior_cost(b, 2000);
  return b;
}

// The value has to repeat the one given to the context under the same name: the caption marks it
// as the user's own point. The integer flags, the lower bound and the text output keep their
// defaults unless a test sets them afterwards.
FigureInput varied(std::string name, double value, std::vector<ValueRef> tracked, std::string label = "Load") {
  FigureInput in;
  in.name = std::move(name);
  in.value = value;
  in.label = std::move(label);
  in.tracked = std::move(tracked);
  return in;
}

// The first pass finds too little of the curve, so a second one samples more densely around the
// user's value.
TEST(SweepPlot, RefinesWhereTheAnswersExist) {
  const std::vector<NamedInput> inputs = named({{"x", "20"}});
  const FigureContext context = context_of("fig_window", inputs);
  FigureBudget budget = limited_budget("fig_window");
  const FigureInput x = varied("x", 20, {ValueRef::whole("y")}, "Position");
  std::optional<FigureBody> body = sweep_plot(budget, context, x, 9);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->title, "Square as position varies");
  // The numbers fit a first pass over 5, 8.75, ..., 35, where 20 has the neighbours 16.25 and
  // 23.75. Cutting that stretch into 25 steps of 0.3 gives 24 inner positions, of which 18.05 to
  // 21.95 are 14; with 20 itself that makes the 15 points.
  EXPECT_EQ(body->caption,
            "Square as x runs from 18.05 to 21.95, every other input as you entered it (15 points). "
            "Marked: your x = 20 gives y = 400.");
  // Eight first-pass positions and 24 refined ones were solved.
  EXPECT_EQ(budget.evaluations_made, 32u);
}

// Both ends are solved before the inner positions, so three evaluations already reach from 1 to 7.
// Going from left to right, they would end at 2.5.
TEST(SweepPlot, ABudgetCutShortStillSpansTheRange) {
  const std::vector<NamedInput> inputs = named({{"x", "4"}, {"k", "1"}});
  FigureContext context = context_of("fig_lines", inputs);
  FigureBudget budget = limited_budget("fig_lines", 3);
  const FigureInput x = varied("x", 4, {ValueRef::whole("d")});
  std::optional<FigureBody> body = sweep_plot(budget, context, x, 9);
  ASSERT_TRUE(body);
  // Positions 0, 8 and 2 of 1, 1.75, ..., 7 were solved; 4 is the user's own.
  EXPECT_EQ(body->caption,
            "Deflection as x runs from 1 to 7, every other input as you entered it (4 points). "
            "Marked: your x = 4 gives d = 9.");
  // The fourth point costs nothing, as the answer at the user's own value comes from the context.
  EXPECT_EQ(budget.evaluations_made, 3u);
  EXPECT_NE(body->svg_body.find("<path class=\"qvp-c\" d=\"M"), std::string::npos);
}

// Thirteen positions lie closer together than nine over the same range, so a second one falls
// among those that are stopped. The two cases cover the singular and the plural sentence.
TEST(SweepPlot, StoppedPositionsAreCountedInTheCaption) {
  const std::vector<NamedInput> inputs = named({{"x", "400"}, {"k", "1"}});
  const FigureContext context = context_of("fig_lines", inputs);
  struct Case {
    std::size_t points;
    std::string sentence;
  };
  for (const Case& c : {Case{9, " 1 value that would take too long to compute here is left out."},
                        Case{13, " 2 values that would take too long to compute here are left out."}}) {
    // The limit of 20 is above the 12 positions that the larger case has besides the user's own,
    // so the count of evaluations is not what leaves values out.
    FigureBudget budget = limited_budget("fig_lines", 20);
    std::optional<FigureBody> body = sweep_plot(budget, context, varied("x", 400, {ValueRef::whole("d")}), c.points);
    ASSERT_TRUE(body);
    EXPECT_NE(body->caption.find(c.sentence), std::string::npos) << body->caption;
  }
}

// A whole-number input is sampled by stepping outwards from the value, below and above in turn,
// instead of at even spacing over a range.
TEST(SweepPlot, WalkTakesWholeStepsAroundTheValue) {
  const std::vector<NamedInput> inputs = named({{"x", "4"}, {"k", "3"}});
  const FigureContext context = context_of("fig_lines", inputs);
  FigureBudget budget = limited_budget("fig_lines");
  FigureInput k = varied("k", 3, {ValueRef::whole("d")}, "Count");
  k.integer = true;
  k.integer_steps = true;
  // This bound ends the downward side at 1; from there on the walk only goes up.
  k.lower = 1.0;
  // The 9 does not limit the walk, which goes on to 16 samples: the user's own 3 and the 15 that
  // are solved.
  std::optional<FigureBody> body = sweep_plot(budget, context, k, 9);
  ASSERT_TRUE(body);
  // 2, 4, 1, 5, then 6 to 16 (0 and below skipped uncounted): 16 useful samples end the walk.
  EXPECT_EQ(budget.evaluations_made, 15u);
  // A match at position 0 checks the start of the caption only; what follows the point count is
  // left open.
  EXPECT_EQ(body->caption.rfind("Deflection as k runs from 1 to 16, every other input as you entered it (16 points).", 0),
            0u)
      << body->caption;
  EXPECT_NE(body->svg_body.find("<circle class=\"qvp-d\""), std::string::npos);  // whole steps show dots
}

TEST(SweepPlot, TextAnswersShadeTheRange) {
  const std::vector<NamedInput> inputs = named({{"x", "4"}, {"k", "1"}});
  const FigureContext context = context_of("fig_lines", inputs);
  FigureBudget budget = limited_budget("fig_lines");
  // Two tracked values share one vertical axis, so its title is the neutral "Value" with their
  // common unit, and a legend has to tell the lines apart.
  FigureInput x = varied("x", 4, {ValueRef::whole("d"), ValueRef::whole("e")});
  x.text_output = "level";
  std::optional<FigureBody> body = sweep_plot(budget, context, x, 9);
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->caption.ends_with(" Shaded by load level: low, high.")) << body->caption;
  EXPECT_NE(body->svg_body.find("rotate(-90)\" text-anchor=\"middle\">Value (m)</text>"), std::string::npos);
  // The second shade appears only if the text answer changes within the range.
  EXPECT_NE(body->svg_body.find("<rect class=\"qvp-s2\""), std::string::npos);
  EXPECT_NE(body->svg_body.find(">e</text>"), std::string::npos);  // legend of two series
}

// The two refusals differ in cost: a constant answer shows itself only after sampling, while an
// input with nothing to track is turned down beforehand.
TEST(SweepPlot, NothingToDraw) {
  const std::vector<NamedInput> inputs = named({{"x", "4"}});
  const FigureContext context = context_of("fig_constant", inputs);
  FigureBudget budget = limited_budget("fig_constant");
  // A constant answer without a text answer gives no figure.
  EXPECT_FALSE(sweep_plot(budget, context, varied("x", 4, {ValueRef::whole("y")}), 9));
  // Nothing tracked and no text answer: nothing is even sampled.
  const std::uint64_t made = budget.evaluations_made;
  // The counter is compared with its value after the first call, since that call may have spent
  // evaluations on the same budget.
  EXPECT_FALSE(sweep_plot(budget, context, varied("x", 4, {}), 9));
  EXPECT_EQ(budget.evaluations_made, made);
}

}  // namespace
}  // namespace qv::fig
