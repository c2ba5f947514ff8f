// The truth-table figure over assignment lists and boolean formulas.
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

TEST(TruthTableFigure, AssignmentListRewritesEachRowInTheUsersForm) {
  // Each case pairs one spelling of the assignment list with the solves it must cause. The log is
  // compared as a whole, so it also fixes the row order: rows count up in binary with the first
  // variable as the high bit, and the user's own row is left out.
  struct Case {
    std::string bits;
    std::vector<std::string> solved;  // the texts of every row but the user's
  };
  // Each variable keeps its own style of value. From "x=T, y=false" the x values become t and f
  // while y stays with true and false. Separators and spacing are copied as typed, as in "x: 0 y
  // :TRUE", but a replaced value is written in lower case.
  const std::vector<Case> cases = {
      {"x=1, y=0", {"x=0, y=0", "x=0, y=1", "x=1, y=1"}},
      {"x=T, y=false", {"x=f, y=false", "x=f, y=true", "x=t, y=true"}},
      {"x: 0 y :TRUE", {"x: 0 y :false", "x: 1 y :false", "x: 1 y :true"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    const auto inputs = texts({{"bits", c.bits.c_str()}});
    auto r = request("kt_assign", inputs);
    auto body = truth_table_figure(r.budget, r.context);
    ASSERT_TRUE(body);
    // For "x=1, y=0" the user's row is row 2, so rows 0, 1 and 3 are solved and the known answer
    // is reused for the ring.
    EXPECT_EQ(solve_log(), c.solved);
    EXPECT_EQ(body->title, "Truth table: count for every value of x, y");
    EXPECT_EQ(count_of(body->svg_body, "qvp-k"), 1);
  }
  const auto inputs = texts({{"bits", "x=1, y=0"}});
  auto r = request("kt_assign", inputs);
  auto body = truth_table_figure(r.budget, r.context);
  ASSERT_TRUE(body);
  // The counts for the rows 00, 01, 10 and 11 are 0, 1, 1 and 2, which gives the "3 of 4" nonzero
  // values.
  EXPECT_EQ(body->caption,
            "Number of switches on for each of the 4 assignments of 0 and 1 to x, y, each computed with that "
            "assignment as bits and your other inputs as entered; 3 of 4 give a nonzero value. Ringed row: your "
            "bits (x=1, y=0) gives count = 1.");
  // Ring on row 2 (x true, y false): three columns of 72 from x 152, rows of 24 from y 124.
  EXPECT_NE(body->svg_body.find("<rect class=\"qvp-k\" x=\"150.0\" y=\"196.0\" width=\"220.0\" height=\"24.0\"/>"),
            std::string::npos);
}

TEST(TruthTableFigure, AssignmentBudgetsAndKarnaughMap) {
  const auto two = texts({{"bits", "x=1, y=0"}});
  // Two variables leave three rows to solve besides the user's. A budget of 2 must be turned down
  // before the first solve, hence the empty log, and a budget of 3 is just enough.
  auto short_budget = request("kt_assign", two, 2);
  EXPECT_FALSE(truth_table_figure(short_budget.budget, short_budget.context));
  EXPECT_TRUE(solve_log().empty());
  auto enough = request("kt_assign", two, 3);
  EXPECT_TRUE(truth_table_figure(enough.budget, enough.context));

  const auto five = texts({{"bits", "a=1 b=0 c=1 d=0 e=1"}});
  auto map = request("kt_assign", five);
  auto body = truth_table_figure(map.budget, map.context);
  ASSERT_TRUE(body);
  // Five variables make 32 cells, and the user's own cell is not solved again.
  EXPECT_EQ(solve_log().size(), 31u);
  EXPECT_NE(body->caption.find(" to a, b, c, d, e (cells ordered as a Karnaugh map), each"), std::string::npos);
  EXPECT_NE(body->caption.find("Ringed cell: your bits (a=1 b=0 c=1 d=0 e=1) gives count = 3."), std::string::npos);
  EXPECT_EQ(count_of(body->svg_body, "qvp-k"), 1);

  // Seven assignments are no list, and no formula either.
  const auto seven = texts({{"bits", "a=1 b=0 c=1 d=0 e=1 f=0 g=1"}});
  // The refusal comes from the solve itself, before a figure could be asked for.
  SolveResponse refused = solve(test::kinds_pack(), "kt_assign", seven);
  EXPECT_NE(refused.outcome, "SOLVED");
}

// The variables are found in the formula text, and each row is solved by putting literals in their
// place.
TEST(TruthTableFigure, OneFormulaGivesItsColumnAndRingsTheNamedAssignment) {
  const auto inputs = texts({{"p", "a and b"}});
  auto r = request("kt_formula", inputs);
  auto body = truth_table_figure(r.budget, r.context);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->title, "Truth table of p over a, b");
  // Only the row 1, 1 makes "a and b" true. The ring marks the witness of the answer, row 1, 0,
  // where the formula is false, so ringed and true are separate matters.
  EXPECT_EQ(body->caption,
            "Every assignment of true (1) and false (0) to a, b (4 rows), each computed with the variables of p "
            "replaced by those values. Column p: the formula's value in that row; 1 of 4 rows make it true. "
            "Ringed: witness (a = 1, b = 0).");
  // The literal probe, the test whether p matters, then one row each.
  EXPECT_EQ(solve_log(), (std::vector<std::string>{"1", "0", "0 and 0", "0 and 1", "1 and 0", "1 and 1"}));
  EXPECT_EQ(count_of(body->svg_body, "qvp-k"), 1);
}

TEST(TruthTableFigure, TwoFormulasGiveTheirColumnsAndTheAnswer) {
  const auto inputs = texts({{"p", "a or b"}, {"q", "not c"}});
  auto r = request("kt_formula", inputs);
  auto body = truth_table_figure(r.budget, r.context);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->title, "Truth table of p and q over a, b, c");
  // With p = "a or b" and q = "not c", both hold when c is 0 and at least one of a and b is 1.
  // That is three of the eight rows, matching the count for the answer column.
  EXPECT_EQ(body->caption,
            "Every assignment of true (1) and false (0) to a, b, c (8 rows), each computed with the variables of p "
            "and q replaced by those values. Columns p, q: each formula's value in that row; column rule holds (ok): "
            "the answer for that row's values alone; 3 of 8 rows give true. Ringed: witness (a = 1, b = 0, c = 0).");
  // Headers a, b, c, p, q, ok.
  EXPECT_NE(body->svg_body.find(">q</text><text class=\"qvp-bt\""), std::string::npos);
  EXPECT_NE(body->svg_body.find(">ok</text>"), std::string::npos);
}

TEST(TruthTableFigure, WordLiteralsLimitsAndRefusals) {
  const auto words = texts({{"p", "a and not b"}});
  auto w = request("kt_formula_words", words);
  auto body = truth_table_figure(w.budget, w.context);
  ASSERT_TRUE(body);
  EXPECT_EQ(solve_log()[0], "1");  // refused: this procedure reads words only
  EXPECT_EQ(solve_log()[1], "true");
  // Only the variable names are replaced. The operators stay as typed, so the last row of "a and
  // not b" reads "true and not true".
  EXPECT_EQ(solve_log().back(), "true and not true");

  const auto five = texts({{"p", "a and b and c"}, {"q", "d or e"}});
  // The variables of both formulas are pooled: three from p and two from q give 2^5 = 32 cells,
  // which moves the figure from table to map. A map has no columns, so the caption must not
  // describe them.
  auto map = request("kt_formula", five);
  auto map_body = truth_table_figure(map.budget, map.context);
  ASSERT_TRUE(map_body);
  EXPECT_NE(map_body->caption.find("(32 cells, ordered as a Karnaugh map)"), std::string::npos);
  EXPECT_EQ(map_body->caption.find("Columns"), std::string::npos);

  const auto seven = texts({{"p", "a and b and c and d"}, {"q", "e or f or g"}});
  auto too_many = request("kt_formula", texts({{"p", "1 and 1"}}));  // any solved context
  // The inputs are swapped after the request, so it is the figure and not the solve that meets
  // seven variables and declines.
  too_many.context.inputs = seven;
  EXPECT_FALSE(truth_table_figure(too_many.budget, too_many.context));

  const auto two = texts({{"p", "a and b"}});
  // The limit for two variables lies between 4 and 5, more than the four rows alone. A change in
  // which probes count against the budget shows up here.
  auto short_budget = request("kt_formula", two, 4);
  EXPECT_FALSE(truth_table_figure(short_budget.budget, short_budget.context));
  auto enough = request("kt_formula", two, 5);
  EXPECT_TRUE(truth_table_figure(enough.budget, enough.context));

  // A formula over other names rings nothing.
  const auto other = texts({{"p", "x or y"}});
  // The witness names a and b, which "x or y" does not contain, so there is no row to ring and the
  // caption must not mention one.
  auto unringed = request("kt_formula", other);
  auto unringed_body = truth_table_figure(unringed.budget, unringed.context);
  ASSERT_TRUE(unringed_body);
  EXPECT_EQ(unringed_body->svg_body.find("qvp-k"), std::string::npos);
  EXPECT_EQ(unringed_body->caption.find("Ringed"), std::string::npos);
}

}  // namespace
}  // namespace qv::fig
