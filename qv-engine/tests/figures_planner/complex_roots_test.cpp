// Complex values in the complex plane, traced as the best input varies.
#include <gtest/gtest.h>

#include "../figures_support/markup.h"
#include "figures/kinds.h"
#include "fixture.h"

namespace qv::fig {
namespace {

using test::count_of;
using test::named;

// Keeps the inputs, context and budget of one fig_roots request together, so a test can hand them
// to the builder one by one. With k = 4 the imaginary parts are plus and minus sqrt(4) = 2.
struct Roots {
  std::vector<NamedInput> inputs = named({{"k", "4"}});
  FigureContext context;
  FigureBudget budget;
};

// The solve that fills the context is not charged to the budget made after it, so a test below can
// expect 0 evaluations.
Roots roots(std::optional<std::uint64_t> count) {
  Roots r;
  r.context = test::context_of("fig_roots", r.inputs);
  r.budget = make_figure_budget(test::figure_pack(), "fig_roots", std::nullopt, count, std::nullopt);
  install_prior_cost(r.budget, 2000);
  return r;
}

// Written by hand in place of a ranked result, so no probing is spent here. Its name and value
// must agree with the k in Roots.
FigureInput gain() {
  FigureInput k;
  k.name = "k";
  k.value = 4;
  k.label = "Gain";
  return k;
}

TEST(ComplexRoots, TracedAsTheBestInputVaries) {
  Roots r = roots(20);
  const std::vector<FigureInput> ranked{gain()};
  std::optional<FigureBody> body = complex_roots_locus(r.budget, r.context, ranked);
  ASSERT_TRUE(body);
  EXPECT_EQ(r.budget.evaluations_made, 9u);  // 20 left: 9 sample points
  EXPECT_EQ(body->title, "The roots in the complex plane as k varies");
  // The range 1 to 7 is 4 minus and plus 3. It stays above zero, where the runner has an answer
  // for k.
  EXPECT_EQ(body->caption,
            "Your inputs give s1 = -1 + 2i, s2 = -2 - 2i, s3 = -3 + 2i, s4 = -4 - 2i. The lines trace each root as k "
            "runs from 1 to 7 (the other inputs as entered). Dashed: the unit circle.");
  EXPECT_EQ(count_of(body->svg_body, "<path class=\"qvp-c"), 4);  // the fifth root is left out
  EXPECT_EQ(count_of(body->svg_body, "<circle class=\"qvp-m\""), 4);
  EXPECT_EQ(count_of(body->svg_body, "stroke-dasharray=\"5 4\""), 1);
}

TEST(ComplexRoots, WithoutARankedInputOnlyTheRoots) {
  Roots r = roots(std::nullopt);
  // With an empty list there is nothing to vary, so the drawing rests on the values already
  // solved.
  std::optional<FigureBody> body = complex_roots_locus(r.budget, r.context, {});
  ASSERT_TRUE(body);
  EXPECT_EQ(r.budget.evaluations_made, 0u);
  EXPECT_EQ(body->title, "The roots in the complex plane");
  EXPECT_EQ(body->caption.find("The lines"), std::string::npos);
  EXPECT_EQ(count_of(body->svg_body, "<path"), 0);
}

// A large budget is not used up: 200 left gives 31 points. A single evaluation left still gives a
// figure.
TEST(ComplexRoots, SamplePointsFollowTheBudget) {
  for (const auto& [left, made] : std::vector<std::pair<std::uint64_t, std::uint64_t>>{{200, 31}, {1, 1}}) {
    Roots r = roots(left);
    const std::vector<FigureInput> ranked{gain()};
    ASSERT_TRUE(complex_roots_locus(r.budget, r.context, ranked));
    EXPECT_EQ(r.budget.evaluations_made, made) << left;
  }
}

}  // namespace
}  // namespace qv::fig
