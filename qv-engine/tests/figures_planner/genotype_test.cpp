// Genotypes written as allele letters: bars per gene and the first-gene grid.
#include <gtest/gtest.h>

#include "../figures_support/markup.h"
#include "figures/kinds.h"
#include "figures/planner.h"
#include "fixture.h"

namespace qv::fig {
namespace {

using test::count_of;
using test::named;

// Solves the cross through the planner's context. The count left out means no limit on
// evaluations.
test::PreparedRequest cross(const char* p1, const char* p2, std::optional<std::uint64_t> count = std::nullopt) {
  return test::prepared_request("fig_cross", named({{"p1", p1}, {"p2", p2}}), count);
}

TEST(GenotypeFigures, BarsForTheLastParentAndTheFirstGeneGrid) {
  // The second parent is written with spaces around it, while the caption below must show it as
  // plain aaBB.
  test::PreparedRequest c = cross("AaBb", " aaBB ");
  const std::vector<FigureBody> bodies = genotype_figures(c.budget, c.context);
  ASSERT_EQ(bodies.size(), 2u);
  const FigureBody& bars = bodies[0];
  EXPECT_EQ(bars.title, "Share of dominant alleles for each genotype of each gene of p2");
  for (const char* category : {">AA<", ">Aa<", ">aa<", ">BB<", ">Bb<", ">bb<"}) {
    EXPECT_NE(bars.svg_body.find(category), std::string::npos) << category;
  }
  EXPECT_EQ(count_of(bars.svg_body, "<rect class=\"qvp-b\""), 2);  // aa and BB, the user's own
  EXPECT_EQ(bars.caption,
            "Each bar: share of dominant alleles with one gene of p2 changed to the genotype under it, every other "
            "gene and input as you entered them. Highlighted: your p2 = aaBB, which gives share = 0.5.");
  const FigureBody& grid = bodies[1];
  EXPECT_NE(grid.svg_body.find(">p1 AA</text>"), std::string::npos);
  EXPECT_NE(grid.svg_body.find(">p2 aa</text>"), std::string::npos);
  EXPECT_TRUE(grid.caption.ends_with("(your p1 = AaBb, p2 = aaBB; share = 0.5).")) << grid.caption;
  // The user's own genotype is not evaluated again. Two genes with two other genotypes each make 4
  // for the bars, and the grid needs 3 * 3 - 1 = 8.
  EXPECT_EQ(c.budget.evaluations_made, 4u + 8u);
}

// AA shows no heterozygous form of its own, so its label is the usual Aa; the first parent wrote
// aA, and the grid repeats that spelling.
TEST(GenotypeFigures, HeterozygousFormsKeepTheirWriting) {
  test::PreparedRequest c = cross("aA", "AA");
  const std::vector<FigureBody> bodies = genotype_figures(c.budget, c.context);
  ASSERT_FALSE(bodies.empty());
  EXPECT_NE(bodies[0].svg_body.find(">Aa<"), std::string::npos);  // AA's heterozygous label
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_NE(bodies[1].svg_body.find(">p1 aA</text>"), std::string::npos);
}

// The pairs cover unequal numbers of genes, an odd number of letters, two different letters in one
// gene, a digit among the letters, and nine genes against one. Each has a solved answer, since the
// runner merely counts capitals, but gives an empty list of figures.
TEST(GenotypeFigures, NoFigureWithoutTwoLikeGenotypes) {
  for (const auto& [p1, p2] : std::vector<std::pair<const char*, const char*>>{
           {"AaBb", "Aa"}, {"AaB", "Aa"}, {"Ab", "Aa"}, {"Aa1b", "Aa"}, {"AaBbCcDdEeFfGgHhIi", "Aa"}}) {
    test::PreparedRequest c = cross(p1, p2);
    EXPECT_TRUE(genotype_figures(c.budget, c.context).empty()) << p1 << " " << p2;
  }
}

TEST(GenotypeFigures, BudgetDecidesWhichFiguresStart) {
  // The grid needs eight, so it is not started with seven left, and the bars already made are
  // kept.
  test::PreparedRequest short_of_grid = cross("AaBb", "aaBB", 11);  // four bars leave seven
  const std::vector<FigureBody> bars_only = genotype_figures(short_of_grid.budget, short_of_grid.context);
  ASSERT_EQ(bars_only.size(), 1u);
  EXPECT_NE(bars_only[0].title.find("each gene"), std::string::npos);
  // Each figure is weighed on its own: the bars are skipped without spending anything, which
  // leaves all ten for a grid that needs eight whatever the number of genes.
  test::PreparedRequest grid_only = cross("AaBbCcDdEeFfGgHh", "aaBBccDDeeFFggHH", 10);  // eight genes need 16 for the bars
  const std::vector<FigureBody> grid = genotype_figures(grid_only.budget, grid_only.context);
  ASSERT_EQ(grid.size(), 1u);
  EXPECT_NE(grid[0].title.find("first gene"), std::string::npos);
}

}  // namespace
}  // namespace qv::fig
