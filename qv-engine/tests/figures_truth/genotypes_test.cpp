// Genotype bars and the genotype grid of two genotype inputs.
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

// Checks the two figures drawn when a problem has two genotype inputs: bars that change one gene
// of the last input at a time, and a three by three grid over the first gene of both.
// genotype_figures takes a request's budget and context and solves the problem again for places
// other than the user's own. Titles, captions and markup show what was drawn, and the solve log
// shows what was spent. Bars come before the grid when both are made.
TEST(GenotypeFigures, BarsForTheLastInputAndGridForTheFirstGenes) {
  // The spaces around p2 are there to be trimmed: the captions and the solve log show aaBB without
  // them.
  const auto inputs = texts({{"p1", "AaBb"}, {"p2", " aaBB "}});
  auto r = request("kt_cross", inputs);
  const std::vector<FigureBody> bodies = genotype_figures(r.budget, r.context);
  ASSERT_EQ(bodies.size(), 2u);
  const FigureBody& bars = bodies[0];
  EXPECT_EQ(bars.title, "Dominant letters for each genotype of each gene of p2");
  EXPECT_EQ(bars.caption,
            "Each bar: dominant letters with one gene of p2 changed to the genotype under it, every other gene and "
            "input as you entered them. Highlighted: your p2 = aaBB, which gives prob = 22.");
  // The expected numbers fit ten times the capital letters of p2 plus those of p1. Changing p2 to
  // AABB gives 4 * 10 + 2 = 42, and aabb gives 2. Both of the user's own genotypes, aa and BB,
  // show 22.
  for (const char* label : {">AA<", ">Aa<", ">aa<", ">BB<", ">Bb<", ">bb<", ">42<", ">32<", ">22<", ">12<", ">2<"}) {
    EXPECT_NE(bars.svg_body.find(label), std::string::npos) << label;
  }
  // The user's genotypes aa and BB highlighted, the other four grey.
  EXPECT_EQ(count_of(bars.svg_body, "<rect class=\"qvp-b\""), 2);
  EXPECT_EQ(count_of(bars.svg_body, "<rect class=\"qvp-b4\""), 4);
  EXPECT_NE(bars.svg_body.find(">Genotype of one gene of p2</text>"), std::string::npos);

  // Nine cells less the user's own make eight solves. The figures share no results: AaBb with AABB
  // and with AaBB are in the log twice, once for a bar and once for a cell.
  const FigureBody& grid = bodies[1];
  EXPECT_EQ(grid.title, "Dominant letters for every genotype of the first gene of p1 and p2");
  EXPECT_EQ(grid.caption,
            "Each cell: dominant letters with the first gene of p1 (row) and of p2 (column) as labelled, every other "
            "gene and input as you entered them (your p1 = AaBb, p2 = aaBB; prob = 22).");
  for (const char* label : {">p1 AA<", ">p1 Aa<", ">p1 aa<", ">p2 AA<", ">p2 Aa<", ">p2 aa<"}) {
    EXPECT_NE(grid.svg_body.find(label), std::string::npos) << label;
  }
  // Four bars and eight cells evaluated; the user's own cell and bars are not.
  EXPECT_EQ(solve_log(),
            (std::vector<std::string>{"AaBb|AABB", "AaBb|AaBB", "AaBb|aaBb", "AaBb|aabb", "AABb|AABB", "AABb|AaBB",
                                      "AABb|aaBB", "AaBb|AABB", "AaBb|AaBB", "aaBb|AABB", "aaBb|AaBB", "aaBb|aaBB"}));
}

TEST(GenotypeFigures, HeterozygousFormsAsWritten) {
  const auto inputs = texts({{"p1", "aA"}, {"p2", "AA"}});
  auto r = request("kt_cross", inputs);
  const std::vector<FigureBody> bodies = genotype_figures(r.budget, r.context);
  ASSERT_EQ(bodies.size(), 2u);
  // p2 written AA: its heterozygous bar reads Aa, the first bar is the user's.
  EXPECT_NE(bodies[0].svg_body.find(">Aa<"), std::string::npos);
  // The search without the closing quote also matches the grey class qvp-b4. Equal positions
  // therefore mean that the first bar drawn is the highlighted one.
  EXPECT_EQ(bodies[0].svg_body.find("<rect class=\"qvp-b\""), bodies[0].svg_body.find("<rect class=\"qvp-b"));
  // p1 written aA keeps aA as its middle row.
  EXPECT_NE(bodies[1].svg_body.find(">p1 aA<"), std::string::npos);
}

TEST(GenotypeFigures, NoFigureWithoutTwoMatchingGenotypes) {
  // The pairs fail for different reasons: unequal gene counts, an odd length, two different
  // letters in one gene, a digit, an inner space, nine genes, and a word that is no genotype.
  // Eight genes are still accepted, as the budget test below shows.
  for (const auto& [p1, p2] :
       std::vector<std::pair<const char*, const char*>>{{"AaBb", "Aa"},
                                                        {"AaB", "Aa"},
                                                        {"Ab", "Aa"},
                                                        {"Aa1b", "Aa1b"},
                                                        {"Aa Bb", "AaBb"},
                                                        {"AaBbCcDdEeFfGgHhIi", "AaBbCcDdEeFfGgHhIi"},
                                                        {"AaBb", "walk"}}) {
    SCOPED_TRACE(std::string(p1) + " " + p2);
    const auto inputs = texts({{"p1", p1}, {"p2", p2}});
    auto r = request("kt_cross", inputs);
    EXPECT_TRUE(genotype_figures(r.budget, r.context).empty());
    // Unsuitable inputs must be turned down before any solve, so that they use none of the budget.
    EXPECT_TRUE(solve_log().empty());
  }
  const auto inputs = texts({{"p1", "AaBb"}, {"p2", "aaBB"}});
  auto no_series = request("kt_cross", inputs);
  // These two genotypes are accepted in the first test, so the missing series alone is what
  // prevents the figures here.
  no_series.context.series.clear();
  EXPECT_TRUE(genotype_figures(no_series.budget, no_series.context).empty());
}

TEST(GenotypeFigures, BudgetDecidesWhichFiguresStart) {
  struct Case {
    const char* p1;
    const char* p2;
    std::uint64_t evaluations;
    std::vector<std::string> titles_start;
  };
  // The table keeps pointers into this string, so it must be declared before the cases and outlive
  // them.
  const std::string eight = "AaBbCcDdEeFfGgHh";
  // Bars need two solves per gene and the grid needs eight. With one gene, 10 pays for both, while
  // 9 leaves 7 after the bars and the grid is not started. With eight genes the bars would need
  // 16, so they are skipped without spending anything and the grid still fits into 10.
  const std::vector<Case> cases = {
      {"Aa", "aa", 9, {"Dominant letters for each genotype"}},
      {"Aa", "aa", 10, {"Dominant letters for each genotype", "Dominant letters for every genotype"}},
      {eight.c_str(), eight.c_str(), 10, {"Dominant letters for every genotype"}},
      {eight.c_str(), eight.c_str(), 7, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.p1) + " " + std::to_string(c.evaluations));
    const auto inputs = texts({{"p1", c.p1}, {"p2", c.p2}});
    auto r = request("kt_cross", inputs, c.evaluations);
    const std::vector<FigureBody> bodies = genotype_figures(r.budget, r.context);
    // Stops the case on a wrong count, because the loop below uses the same index for bodies and
    // expected titles.
    ASSERT_EQ(bodies.size(), c.titles_start.size());
    for (std::size_t i = 0; i < bodies.size(); ++i) EXPECT_TRUE(bodies[i].title.starts_with(c.titles_start[i]));
  }
}

TEST(GenotypeFigures, MainValueWithoutNumberLeavesTheUsersPlacesEmpty) {
  const auto inputs = texts({{"p1", "Aa"}, {"p2", "aa"}});
  auto r = request("kt_cross", inputs);
  // The user's own places take their number from this value and are not solved again, so a text
  // leaves them empty. It has to be replaced before the figures are made.
  r.context.values[0].value = JsonValue::text("n/a");
  const std::vector<FigureBody> bodies = genotype_figures(r.budget, r.context);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_TRUE(bodies[0].caption.ends_with("which gives prob = ."));
  EXPECT_TRUE(bodies[1].caption.ends_with("; prob = )."));
  // One gene gives three bars, and the pattern without its closing quote counts both colours, so
  // two means that one bar is missing.
  EXPECT_EQ(count_of(bodies[0].svg_body, "<rect class=\"qvp-b"), 2);    // the user's bar has no value
  EXPECT_EQ(count_of(bodies[1].svg_body, "<rect class=\"qvp-f\""), 1);  // nor the user's cell
}

}  // namespace
}  // namespace qv::fig
