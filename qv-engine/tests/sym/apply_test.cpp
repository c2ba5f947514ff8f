// Function application: exact values, inverse pairs and odd/even symmetry.
#include <gtest/gtest.h>

#include "sym_support.h"

namespace qv {
namespace {

using namespace symtest;
using K = FunctionKind;

// Builds (a/b)*pi as a product, so the function under test has to recognise the rational
// coefficient of pi.
SymExpr pi_times(long a, long b) { return mul({n(a, b), SymExpr::pi()}); }

TEST(SymApply, CircularValuesAtMultiplesOfPi) {
  // Rows c = 0, 1/6, 1/4, 1/3, 1/2; columns sin, cos, tan, sec, csc, cot.
  const char* table[5][6] = {
      {"0", "1", "0", "1", "zoo", "zoo"},
      {"1/2", "sqrt(3)/2", "sqrt(3)/3", "2*sqrt(3)/3", "2", "sqrt(3)"},
      {"sqrt(2)/2", "sqrt(2)/2", "1", "sqrt(2)", "sqrt(2)", "1"},
      {"sqrt(3)/2", "1/2", "sqrt(3)", "2", "2*sqrt(3)/3", "sqrt(3)/3"},
      {"1", "0", "zoo", "zoo", "1", "0"},
  };
  // The first entry is a placeholder, since row 0 uses the number 0 as its argument; the others
  // are the denominators of pi/6, pi/4, pi/3 and pi/2.
  const long dens[5] = {1, 6, 4, 3, 2};
  for (int row = 0; row < 5; ++row) {
    SymExpr arg = row == 0 ? n(0) : pi_times(1, dens[row]);
    for (int k = 0; k < 6; ++k) {
      // The column number is cast straight to FunctionKind, so the first six enumerators must stay
      // in the order sin, cos, tan, sec, csc, cot. Inserting one before them would shift the whole
      // table.
      EXPECT_EQ(sym_to_string(fn(static_cast<K>(k), arg)), table[row][k]) << "row " << row << " kind " << k;
    }
  }
  struct Case {
    SymExpr e;
    const char* text;
  };
  // Angles outside the first quadrant reduce to a table row and a sign: 7*pi/6 is pi + pi/6, so
  // its sine is -1/2. A fifth of pi matches no row, so that sine stays unevaluated.
  std::vector<Case> cases{
      {fn(K::Sin, pi_times(5, 6)), "1/2"},
      {fn(K::Sin, pi_times(7, 6)), "-1/2"},
      {fn(K::Cos, SymExpr::pi()), "-1"},
      {fn(K::Sin, SymExpr::pi()), "0"},
      {fn(K::Cos, pi_times(3, 2)), "0"},
      {fn(K::Sin, pi_times(-1, 4)), "-sqrt(2)/2"},
      {fn(K::Tan, pi_times(3, 4)), "-1"},
      {fn(K::Sin, pi_times(1, 5)), "sin(pi/5)"},
  };
  for (const auto& c : cases) EXPECT_EQ(sym_to_string(c.e), c.text);
  // The printed form sqrt(2)/2 hides the stored one, a rational coefficient times a power, so the
  // tree is checked as well.
  EXPECT_EQ(tree(fn(K::Sin, pi_times(1, 4))), "Mul[1/2, Pow(2, 1/2)]");
}

TEST(SymApply, SymmetriesAndSpecialArguments) {
  SymExpr x = s("x");
  SymExpr uv = mul({s("u"), s("v")});
  SymExpr wz = mul({s("w"), s("z")});
  struct Case {
    const char* what;
    SymExpr e;
    const char* tree;
  };
  // Odd functions pull a minus out and even ones drop it. For a sum the first term in canonical
  // order decides: 1 - x contains Mul[-1, x] yet flips to -sin(-1 + x), while x - y keeps its form
  // because x leads. Dropping Abs from x**2, or log from exp(y), holds for real symbols. Arguments
  // without an exact value, such as acos(-2) or asin(1/2), stay as function nodes.
  std::vector<Case> cases{
      {"sin(zoo)", fn(K::Sin, zoo()), "nan"},
      {"exp(zoo)", fn(K::Exp, zoo()), "nan"},
      {"log(zoo)", fn(K::Log, zoo()), "zoo"},
      {"Abs(zoo)", fn(K::Abs, zoo()), "zoo"},
      {"cos(nan)", fn(K::Cos, nan()), "nan"},
      {"sin(-x)", fn(K::Sin, sym_neg(x)), "Mul[-1, sin(x)]"},
      {"cos(-x)", fn(K::Cos, sym_neg(x)), "cos(x)"},
      {"tan(-2)", fn(K::Tan, n(-2)), "Mul[-1, tan(2)]"},
      {"sin(-pi/5)", fn(K::Sin, pi_times(-1, 5)), "Mul[-1, sin(Mul[1/5, pi])]"},
      {"sin(1 - x)", fn(K::Sin, add({n(1), sym_neg(x)})), "Mul[-1, sin(Add[-1, x])]"},
      {"sin(x - y)", fn(K::Sin, add({x, sym_neg(s("y"))})), "sin(Add[x, Mul[-1, y]])"},
      {"sin(uv - wz)", fn(K::Sin, add({uv, sym_neg(wz)})), "Mul[-1, sin(Add[Mul[-1, u, v], Mul[w, z]])]"},
      {"sin(-uv + wz)", fn(K::Sin, add({sym_neg(uv), wz})), "sin(Add[Mul[-1, u, v], Mul[w, z]])"},
      {"asin(1)", fn(K::Asin, n(1)), "Mul[1/2, pi]"},
      {"asin(-1)", fn(K::Asin, n(-1)), "Mul[-1/2, pi]"},
      {"acos(0)", fn(K::Acos, n(0)), "Mul[1/2, pi]"},
      {"acos(-1)", fn(K::Acos, n(-1)), "pi"},
      {"acos(1)", fn(K::Acos, n(1)), "0"},
      {"acos(-2)", fn(K::Acos, n(-2)), "acos(-2)"},
      {"atan(-1)", fn(K::Atan, n(-1)), "Mul[-1/4, pi]"},
      {"asin(-1/2)", fn(K::Asin, n(-1, 2)), "Mul[-1, asin(1/2)]"},
      {"sinh(0)", fn(K::Sinh, n(0)), "0"},
      {"tanh(0)", fn(K::Tanh, n(0)), "0"},
      {"cosh(0)", fn(K::Cosh, n(0)), "1"},
      {"cosh(-x)", fn(K::Cosh, sym_neg(x)), "cosh(x)"},
      {"sinh(-x)", fn(K::Sinh, sym_neg(x)), "Mul[-1, sinh(x)]"},
      {"exp(0)", fn(K::Exp, n(0)), "1"},
      {"exp(1)", fn(K::Exp, n(1)), "E"},
      {"exp(log(y))", fn(K::Exp, fn(K::Log, s("y"))), "y"},
      {"log(exp(y))", fn(K::Log, fn(K::Exp, s("y"))), "y"},
      {"log(1)", fn(K::Log, n(1)), "0"},
      {"log(0)", fn(K::Log, n(0)), "zoo"},
      {"log(E)", fn(K::Log, SymExpr::e()), "1"},
      {"log(-1)", fn(K::Log, n(-1)), "log(-1)"},
      {"Abs(-7/2)", fn(K::Abs, n(-7, 2)), "7/2"},
      {"Abs(-x)", fn(K::Abs, sym_neg(x)), "Abs(x)"},
      {"Abs(Abs(x))", fn(K::Abs, fn(K::Abs, x)), "Abs(x)"},
      {"Abs(x**2)", fn(K::Abs, pw(x, n(2))), "Pow(x, 2)"},
      {"Abs(x**-2)", fn(K::Abs, pw(x, n(-2))), "Pow(x, -2)"},
      {"Abs(x**3)", fn(K::Abs, pw(x, n(3))), "Abs(Pow(x, 3))"},
      {"Abs(pi)", fn(K::Abs, SymExpr::pi()), "Abs(pi)"},
  };
  for (const auto& c : cases) EXPECT_EQ(tree(c.e), c.tree) << c.what;
  // A number sorts before a symbol, so the negated product leads both in -uv + wz and in its
  // negation uv - wz. Both sums therefore report a leading minus, and pulling it out on that test
  // alone would flip between them without end. The sine cases above fix which of the two is kept:
  // sin(-uv + wz) stays and sin(uv - wz) becomes its negative.
  EXPECT_TRUE(has_leading_minus(add({sym_neg(uv), wz})));
  EXPECT_TRUE(has_leading_minus(add({uv, sym_neg(wz)})));
}

}  // namespace
}  // namespace qv
