// The complex-roots locus: current roots as markers, sampled paths as lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures/kinds.h"
#include "figures/sweep_range.h"
#include "figures/text.h"
#include "kinds_pack.h"
#include "../figures_support/markup.h"

namespace qv::fig {
namespace {

using test::count_of;
using test::request;
using test::solve_log;
using test::texts;

// Written by hand rather than ranked from the request, so the name must be the input of kt_roots
// and the value must agree with the "2" these tests enter.
FigureInput gain() {
  FigureInput x;
  x.name = "k";
  x.label = "Gain";
  x.value = 2.0;
  return x;
}

TEST(RootsLocus, MarkersPathsAndTheUnitCircle) {
  const auto inputs = texts({{"k", "2"}});
  auto r = request("kt_roots", inputs);
  const std::vector<FigureInput> ranked{gain()};
  auto body = complex_roots_locus(r.budget, r.context, ranked);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->title, "The roots in the complex plane as k varies");
  // Taken from the same function as the sweep limits, so the expected caption follows if the range
  // rule changes.
  const auto [lo, hi] = sweep_range(ranked[0]);
  EXPECT_EQ(body->caption, "Your inputs give r1 = -1 + 1i, r2 = -1 - 1i. The lines trace each root as k runs from " +
                               fs4(lo) + " to " + fs4(hi) + " (the other inputs as entered). Dashed: the unit circle.");
  EXPECT_EQ(solve_log().size(), 31u);  // 400 evaluations left: the cap of 31 samples
  EXPECT_EQ(count_of(body->svg_body, "<path class=\"qvp-c\""), 1);
  EXPECT_EQ(count_of(body->svg_body, "<path class=\"qvp-c2\""), 1);
  EXPECT_EQ(count_of(body->svg_body, "stroke-dasharray=\"5 4\""), 1);
  EXPECT_EQ(count_of(body->svg_body, "<circle class=\"qvp-m\""), 2);
  EXPECT_NE(body->svg_body.find(">r1 = -1 + 1i</text>"), std::string::npos);
  // The clip group holds the circle and the paths, the markers stand outside it.
  const std::size_t group_end = body->svg_body.find("</g>");
  // The last path must come before the end of the group and the first marker after it, which
  // settles the place of all paths and all markers.
  EXPECT_LT(body->svg_body.rfind("<path"), group_end);
  EXPECT_GT(body->svg_body.find("qvp-m"), group_end);
}

TEST(RootsLocus, SampleCountFollowsTheBudget) {
  const auto inputs = texts({{"k", "2"}});
  // Each pair holds the evaluations allowed and the solves expected. With 20 the sweep takes 9
  // samples, and with a single one the figure is still drawn. The solve made by request is not in
  // these counts, as the log is cleared after it.
  for (const auto& [evaluations, solved] : std::vector<std::pair<std::uint64_t, std::size_t>>{{20, 9}, {1, 1}}) {
    SCOPED_TRACE(evaluations);
    auto r = request("kt_roots", inputs, evaluations);
    const std::vector<FigureInput> ranked{gain()};
    ASSERT_TRUE(complex_roots_locus(r.budget, r.context, ranked));
    EXPECT_EQ(solve_log().size(), solved);
  }
}

TEST(RootsLocus, WithoutRankedInputOnlyMarkers) {
  const auto inputs = texts({{"k", "2"}});
  auto r = request("kt_roots", inputs);
  // The radius is the last output of kt_roots, so pop_back removes exactly that one.
  r.context.values.pop_back();  // no radius: no circle
  for (int i = 3; i <= 5; ++i)
    r.context.values.push_back(FigureValue{"z" + std::to_string(i), "", "", r.context.values[0].value});
  auto body = complex_roots_locus(r.budget, r.context, {});
  ASSERT_TRUE(body);
  EXPECT_TRUE(solve_log().empty());
  // Three copies of r1 bring the roots to five, but the caption and the markers stop at four, so
  // z5 is missing.
  EXPECT_EQ(body->title, "The roots in the complex plane");
  EXPECT_EQ(body->caption, "Your inputs give r1 = -1 + 1i, r2 = -1 - 1i, z3 = -1 + 1i, z4 = -1 + 1i.");
  EXPECT_EQ(count_of(body->svg_body, "<circle class=\"qvp-m\""), 4);
  EXPECT_EQ(body->svg_body.find("<path"), std::string::npos);
  EXPECT_EQ(body->svg_body.find("dasharray"), std::string::npos);

  r.context.values.clear();
  // A plain number has no real and imaginary parts, so nothing is left to mark.
  r.context.values.push_back(FigureValue{"x", "", "", JsonValue::from_int(3)});
  EXPECT_FALSE(complex_roots_locus(r.budget, r.context, {}));
}

}  // namespace
}  // namespace qv::fig
