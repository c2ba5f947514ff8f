// The two-input grid: text answers over a grid of two varied inputs.
#include <gtest/gtest.h>

#include "figures/kinds.h"
#include "fixture.h"
#include "../figures_support/markup.h"

namespace qv::fig {
namespace {

using test::named;

using test::count_of;

FigureInput varied(std::string name, double value, std::string label) {
  FigureInput in;
  in.name = std::move(name);
  in.value = value;
  in.label = std::move(label);
  in.text_output = "zone";
  return in;
}

struct Grid {
  std::vector<NamedInput> inputs;
  FigureContext context;
  FigureBudget budget;
};

Grid grid(std::optional<std::uint64_t> count, const char* labels = "2") {
  Grid g{named({{"x", "4"}, {"y", "2"}, {"labels", labels}}), {}, {}};
  g.context = test::context_of("fig_zone", g.inputs);
  g.budget = make_figure_budget(test::figure_pack(), "fig_zone", std::nullopt, count, std::nullopt);
  install_prior_cost(g.budget, 2000);
  return g;
}

std::optional<FigureBody> draw(Grid& g) {
  g.context.inputs = g.inputs;
  return two_input_grid(g.budget, g.context, varied("x", 4, "East"), varied("y", 2, "North"));
}

TEST(TwoInputGrid, SizeFollowsTheEvaluationsLeft) {
  Grid too_few = grid(24);
  EXPECT_FALSE(draw(too_few));
  EXPECT_EQ(too_few.budget.evaluations_made, 0u);

  Grid five = grid(25);
  std::optional<FigureBody> body = draw(five);
  ASSERT_TRUE(body);
  EXPECT_EQ(five.budget.evaluations_made, 25u);
  EXPECT_EQ(body->title, "Zone of the point over x and y");
  // x runs 1 to 7 and y 0.5 to 3.5; the two answers share the 25 cells.
  EXPECT_EQ(body->caption,
            "Zone of the point for 25 combinations (5 × 5) of x and y around your inputs (the other inputs as "
            "entered); the ring marks your inputs, which give inside. Blank cells admit no answer.");
  EXPECT_EQ(count_of(body->svg_body, "<rect class=\"qvp-b\"") + count_of(body->svg_body, "<rect class=\"qvp-b2\""),
            25 + 2);
  EXPECT_NE(body->svg_body.find("<circle class=\"qvp-k\""), std::string::npos);
  EXPECT_NE(body->svg_body.find(">outside</text>"), std::string::npos);
  // Edge cells reach half a step beyond the outer samples: on 5 x 5 they fill the frame.
  EXPECT_NE(body->svg_body.find("<rect class=\"qvp-b\" x=\"96.0\" y=\""), std::string::npos);

  Grid largest = grid(std::nullopt);
  ASSERT_TRUE(draw(largest));
  EXPECT_EQ(largest.budget.evaluations_made, 121u);
}

TEST(TwoInputGrid, TooManyOrTooFewAnswers) {
  Grid many = grid(std::nullopt, "3");  // rings 0 to 7: more than four labels
  EXPECT_FALSE(draw(many));
  Grid one = grid(std::nullopt);
  FigureInput far = varied("x", 40, "East");
  one.context.inputs = one.inputs;
  EXPECT_FALSE(two_input_grid(one.budget, one.context, far, varied("y", 2, "North")));  // outside everywhere
}

}  // namespace
}  // namespace qv::fig
