// Canonical sums, products and powers: the tree each construction must give.
#include <gtest/gtest.h>

#include <cmath>

#include "sym/evalf.h"
#include "sym_support.h"

namespace qv {
namespace {

using namespace symtest;

// The expression is built when the table is, so a case tests the constructor itself; the tree text
// is then compared, which shows structure that normal printing would hide.
struct Case {
  const char* what;
  SymExpr got;
  const char* tree;
};

void expect_trees(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(tree(c.got), c.tree) << c.what;
}

TEST(SymOrder, VariantsThenValues) {
  // The order is first by variant and only then by content. It decides how terms and factors are
  // laid out, so a change here would alter the expected trees throughout these tests.
  EXPECT_TRUE(sym_cmp(SymExpr::pi(), SymExpr::pi()) == 0);
  EXPECT_TRUE(sym_cmp(nan(), nan()) == 0);
  EXPECT_TRUE(sym_cmp(n(0), SymExpr::pi()) < 0);
  EXPECT_TRUE(sym_cmp(s("b"), s("a")) > 0);
  // Names compare by character code, which puts capitals before small letters, and a prefix before
  // the longer name.
  EXPECT_TRUE(sym_cmp(s("X"), s("x")) < 0);
  EXPECT_TRUE(sym_cmp(s("x"), s("xy")) < 0);
  // The function kind is compared before the argument: sine comes first although y sorts after x.
  EXPECT_TRUE(sym_cmp(fn(FunctionKind::Sin, s("y")), fn(FunctionKind::Cos, s("x"))) < 0);
  EXPECT_TRUE(sym_cmp(mul({n(-1), s("x")}), mul({n(2), s("x")})) < 0);
  // When one item list is the start of the other, the shorter one comes first.
  EXPECT_TRUE(sym_cmp(mul({s("x"), s("y")}), mul({s("x"), s("y"), s("z")})) < 0);
  EXPECT_TRUE(sym_cmp(add({s("x"), s("y")}), mul({n(2), s("x")})) < 0);  // any Add before any Mul
}

TEST(SymOrder, SplitCoefficientAndNames) {
  // A plain number is all coefficient, leaving 1 as the rest; a product without a leading number
  // has coefficient 1. Either way, coefficient times rest is the original expression.
  auto [c1, r1] = sym_split_coefficient(n(3));
  EXPECT_EQ(c1, 3);
  EXPECT_EQ(tree(r1), "1");
  auto [c2, r2] = sym_split_coefficient(mul({n(5), s("x"), s("y")}));
  EXPECT_EQ(c2, 5);
  EXPECT_EQ(tree(r2), "Mul[x, y]");
  auto [c3, r3] = sym_split_coefficient(mul({s("x"), s("y")}));
  EXPECT_EQ(c3, 1);
  EXPECT_EQ(tree(r3), "Mul[x, y]");

  std::vector<std::string> names;
  free_symbol_names(add({s("y"), mul({s("x"), fn(FunctionKind::Sin, s("y"))})}), names);
  // Names come in the order they are first met, not sorted, and the second y inside the sine adds
  // nothing.
  EXPECT_EQ(names, (std::vector<std::string>{"y", "x"}));
  EXPECT_TRUE(is_symbol_free(mul({n(2), SymExpr::pi()})));
  // The conversion cuts towards zero: -3.5 becomes -3, where a floor would give -4.
  EXPECT_EQ(rational_to_integer(rational_from_ints(-7, 2)), -3);
}

TEST(SymAdd, CollectsAndSorts) {
  // Terms that differ only in their rational coefficient are collected, so 2x - 2x + 3 leaves just
  // 3, and a sum inside a sum is opened first. The number leads the result. Two zoo terms make
  // nan, since unsigned infinities may cancel, while a single zoo absorbs finite terms and nan
  // absorbs everything.
  expect_trees({
      {"empty", add({}), "0"},
      {"one term", add({s("x")}), "x"},
      {"a sum again", add({add({n(1), s("x")})}), "Add[1, x]"},
      {"x + x", add({s("x"), s("x")}), "Mul[2, x]"},
      {"x - x", add({s("x"), mul({n(-1), s("x")})}), "0"},
      {"2x - 2x + 3", add({mul({n(2), s("x")}), mul({n(-2), s("x")}), n(3)}), "3"},
      {"1 + x + 2", add({n(1), s("x"), n(2)}), "Add[3, x]"},
      {"1/2 + 1/3", add({n(1, 2), n(1, 3)}), "5/6"},
      {"pi + pi", add({SymExpr::pi(), SymExpr::pi()}), "Mul[2, pi]"},
      {"y + x", add({s("y"), s("x")}), "Add[x, y]"},
      {"x**2 + x", add({pw(s("x"), n(2)), s("x")}), "Add[x, Pow(x, 2)]"},
      {"sin(x) + x", add({fn(FunctionKind::Sin, s("x")), s("x")}), "Add[x, sin(x)]"},
      {"2x + y", add({mul({n(2), s("x")}), s("y")}), "Add[y, Mul[2, x]]"},
      {"(x+1) + (x-1)", add({add({s("x"), n(1)}), add({s("x"), n(-1)})}), "Mul[2, x]"},
      {"x + zoo", add({s("x"), zoo()}), "zoo"},
      {"zoo + zoo", add({zoo(), zoo()}), "nan"},
      {"nan + zoo", add({nan(), zoo()}), "nan"},
      {"1 + nan", add({n(1), nan()}), "nan"},
  });
}

TEST(SymMul, MergesBasesAndCoefficients) {
  SymExpr x = s("x");
  SymExpr sqrt2 = sym_sqrt(n(2));
  // Equal bases add their exponents, and E counts as a base together with exp: exp(a)*E is exp(1 +
  // a). A number is multiplied into a sum only when the two are the whole product, so 2*(x + y)
  // opens but 2*x*(x + y) does not. For the roots of 12 and 3, 12**(1/3 + 1/6) is sqrt(12) =
  // 2*sqrt(3), and 1/2 + 1/3 gives 3**(5/6); the merge must therefore run again after a root has
  // opened.
  expect_trees({
      {"2 x 3", mul({n(2), x, n(3)}), "Mul[6, x]"},
      {"x 0", mul({x, n(0)}), "0"},
      {"zoo 0", mul({zoo(), n(0)}), "nan"},
      {"zoo x", mul({zoo(), x}), "zoo"},
      {"nan 0", mul({nan(), n(0)}), "nan"},
      {"1/2 2", mul({n(1, 2), n(2)}), "1"},
      {"2 1/2 x", mul({n(2), n(1, 2), x}), "x"},
      {"-1 -1", mul({n(-1), n(-1)}), "1"},
      {"y x", mul({s("y"), x}), "Mul[x, y]"},
      {"2 (x+y)", mul({n(2), add({x, s("y")})}), "Add[Mul[2, x], Mul[2, y]]"},
      {"2 x (x+y)", mul({n(2), x, add({x, s("y")})}), "Mul[2, x, Add[x, y]]"},
      {"x x", mul({x, x}), "Pow(x, 2)"},
      {"x / x", mul({x, pw(x, n(-1))}), "1"},
      {"x x**y", mul({x, pw(x, s("y"))}), "Pow(x, Add[1, y])"},
      {"x**y x**z", mul({pw(x, s("y")), pw(x, s("z"))}), "Pow(x, Add[y, z])"},
      {"exp(x) exp(-x)", mul({fn(FunctionKind::Exp, x), fn(FunctionKind::Exp, sym_neg(x))}), "1"},
      {"E E", mul({SymExpr::e(), SymExpr::e()}), "exp(2)"},
      {"exp(a) E", mul({fn(FunctionKind::Exp, s("a")), SymExpr::e()}), "exp(Add[1, a])"},
      {"sqrt2 sqrt2", mul({sqrt2, sqrt2}), "2"},
      {"sqrt2 sqrt8", mul({sqrt2, sym_sqrt(n(8))}), "4"},
      {"2 sqrt2", mul({n(2), sqrt2}), "Mul[2, Pow(2, 1/2)]"},
      // The root of 12 opens into 2*sqrt(3), whose base merges with 3**(1/3).
      {"roots of 12 and 3", mul({pw(n(12), n(1, 3)), pw(n(12), n(1, 6)), pw(n(3), n(1, 3))}), "Mul[2, Pow(3, 5/6)]"},
      {"x**2 x**3", mul({pw(x, n(2)), pw(x, n(3))}), "Pow(x, 5)"},
      {"neg of a sum", sym_neg(add({x, s("y")})), "Add[Mul[-1, x], Mul[-1, y]]"},
      {"neg of -x", sym_neg(sym_neg(x)), "x"},
      {"x / 0", sym_quotient(x, n(0)), "zoo"},
      {"0 / 0", sym_quotient(n(0), n(0)), "nan"},
  });
}

// Sums that are rational multiples of each other merge as one base when the
// later has integer exponents, also among many sums that are not multiples
// of each other (only sums with one key up to a rational factor are
// compared), and in whatever order the product was built.
TEST(SymMul, ProportionalSumsMergeAmongManySums) {
  const SymExpr x = s("x");
  const SymExpr y = s("y");
  // Builds a*x + b, so linear(3, 6) is 3 times linear(1, 2).
  auto linear = [&](long a, long b) { return add({mul({n(a), x}), n(b)}); };
  // The rational factor between two sums moves into the coefficient, raised to the exponent of the
  // sum it came from. In (2x - 2y)*(y - x)**-3 the first sum is -2*(y - x), which leaves -2*(y -
  // x)**-2. In (x + 1)(x + 2)/(3x + 3) the factor 1/3 remains beside the single sum x + 2 and is
  // then multiplied into it.
  expect_trees({
      {"(2x+2)/(x+1)", mul({linear(2, 2), pw(linear(1, 1), n(-1))}), "2"},
      {"(x-y)(2y-2x)", mul({add({x, sym_neg(y)}), add({mul({n(2), y}), mul({n(-2), x})})}),
       "Mul[-2, Pow(Add[x, Mul[-1, y]], 2)]"},
      {"(x+1)(x+2)/(3x+3)", mul({linear(1, 1), linear(1, 2), pw(linear(3, 3), n(-1))}), "Add[2/3, Mul[1/3, x]]"},
      {"(2x-2y)(y-x)**-3", mul({add({mul({n(2), x}), mul({n(-2), y})}), pw(add({y, sym_neg(x)}), n(-3))}),
       "Mul[-2, Pow(Add[y, Mul[-1, x]], -2)]"},
      // Roots of multiples stay apart: only integer exponents merge.
      {"sqrt(x+1) sqrt(2x+2)", mul({sym_sqrt(linear(1, 1)), sym_sqrt(linear(2, 2))}),
       "Mul[Pow(Add[1, x], 1/2), Pow(Add[2, Mul[2, x]], 1/2)]"},
      {"sqrt(x+1) (2x+2)", mul({sym_sqrt(linear(1, 1)), linear(2, 2)}), "Mul[2, Pow(Add[1, x], 3/2)]"},
  });
  // 60 linear factors x + k, then 3x + 6 and 1/(x + 2): the quotient is 3,
  // whether the product is made at once or one factor at a time.
  SymList factors;
  // The factor x + 2 is already among these sixty.
  for (long k = 1; k <= 60; ++k) factors.push_back(linear(1, k));
  const SymExpr plain = mul(factors);
  factors.push_back(linear(3, 6));
  factors.push_back(pw(linear(1, 2), n(-1)));
  const SymExpr at_once = mul(factors);
  SymExpr stepwise = n(1);
  for (const auto& f : factors) stepwise = sym_mul2(stepwise, f);
  // 3x + 6 is 3*(x + 2), which raises x + 2 to the second power, and 1/(x + 2) takes that back to
  // the first. So the product is three times the plain one.
  EXPECT_EQ(tree(at_once), tree(sym_mul2(n(3), plain)));
  // In the stepwise build each partial product is taken apart and merged again, so this also
  // checks that a finished product is accepted as input without changing form.
  EXPECT_EQ(tree(stepwise), tree(at_once));
}

TEST(SymPow, SpecialValuesAndNesting) {
  SymExpr x = s("x");
  // An exponent of 0 gives 1 even for 0 and zoo, but not for nan. Nested powers join only where
  // the value is kept for real x: (x**2)**(1/2) is Abs(x), and (x**4)**(1/2) needs no Abs because
  // x**2 is never negative. (x**2)**(1/3) stays nested, since at x = -1 it is 1 while the
  // principal value of x**(2/3) is complex.
  expect_trees({
      {"x**0", pw(x, n(0)), "1"},
      {"zoo**0", pw(zoo(), n(0)), "1"},
      {"0**0", pw(n(0), n(0)), "1"},
      {"nan**0", pw(nan(), n(0)), "nan"},
      {"x**1", pw(x, n(1)), "x"},
      {"E**0", pw(SymExpr::e(), n(0)), "1"},
      {"E**1", pw(SymExpr::e(), n(1)), "E"},
      {"E**2", pw(SymExpr::e(), n(2)), "exp(2)"},
      {"E**x", pw(SymExpr::e(), x), "exp(x)"},
      {"1**x", pw(n(1), x), "1"},
      {"zoo**2", pw(zoo(), n(2)), "zoo"},
      {"zoo**-1", pw(zoo(), n(-1)), "0"},
      {"zoo**x", pw(zoo(), x), "nan"},
      {"0**2", pw(n(0), n(2)), "0"},
      {"0**-1", pw(n(0), n(-1)), "zoo"},
      {"0**(1/2)", pw(n(0), n(1, 2)), "0"},
      {"0**(-1/2)", pw(n(0), n(-1, 2)), "zoo"},
      {"0**x", pw(n(0), x), "Pow(0, x)"},
      {"(x**(1/2))**2", pw(pw(x, n(1, 2)), n(2)), "x"},
      {"(x**2)**(1/2)", pw(pw(x, n(2)), n(1, 2)), "Abs(x)"},
      {"(x**4)**(1/2)", pw(pw(x, n(4)), n(1, 2)), "Pow(x, 2)"},
      {"(x**3)**(1/2)", pw(pw(x, n(3)), n(1, 2)), "Pow(Pow(x, 3), 1/2)"},
      {"(x**2)**(1/3)", pw(pw(x, n(2)), n(1, 3)), "Pow(Pow(x, 2), 1/3)"},
      {"(2x)**2", pw(mul({n(2), x}), n(2)), "Mul[4, Pow(x, 2)]"},
      {"(2x)**(1/2)", pw(mul({n(2), x}), n(1, 2)), "Mul[Pow(2, 1/2), Pow(x, 1/2)]"},
      {"exp(x)**2", pw(fn(FunctionKind::Exp, x), n(2)), "exp(Mul[2, x])"},
      {"Abs(x)**2", pw(fn(FunctionKind::Abs, x), n(2)), "Pow(x, 2)"},
      {"Abs(x)**3", pw(fn(FunctionKind::Abs, x), n(3)), "Pow(Abs(x), 3)"},
      {"(pi**2)**(1/2)", pw(pw(SymExpr::pi(), n(2)), n(1, 2)), "Pow(Pow(pi, 2), 1/2)"},
      {"(x+1)**2", pw(add({x, n(1)}), n(2)), "Pow(Add[1, x], 2)"},
  });
}

TEST(SymPow, ExactRationalPowersAndRoots) {
  // Whole powers come out of the root and the denominator is made rational: 3/4 is 6/8, so its
  // cube root is 6**(1/3)/2, and 72 is 8*9, so its cube root is 2*9**(1/3), kept as 2*3**(2/3). A
  // perfect-power base is reduced, which turns 4**(1/4) into 2**(1/2). Negative bases stay as they
  // are, because the principal cube root of -8 is complex and not -2.
  expect_trees({
      {"4**(1/2)", pw(n(4), n(1, 2)), "2"},
      {"8**(2/3)", pw(n(8), n(2, 3)), "4"},
      {"8**(-2/3)", pw(n(8), n(-2, 3)), "1/4"},
      {"4**(-1/2)", pw(n(4), n(-1, 2)), "1/2"},
      {"(4/9)**(1/2)", pw(n(4, 9), n(1, 2)), "2/3"},
      {"(1/8)**(1/3)", pw(n(1, 8), n(1, 3)), "1/2"},
      {"2**-2", pw(n(2), n(-2)), "1/4"},
      {"(2/3)**-2", pw(n(2, 3), n(-2)), "9/4"},
      {"(-2)**3", pw(n(-2), n(3)), "-8"},
      {"12**(1/2)", pw(n(12), n(1, 2)), "Mul[2, Pow(3, 1/2)]"},
      {"2**(1/2)", pw(n(2), n(1, 2)), "Pow(2, 1/2)"},
      {"2**(3/2)", pw(n(2), n(3, 2)), "Mul[2, Pow(2, 1/2)]"},
      {"2**(-1/2)", pw(n(2), n(-1, 2)), "Mul[1/2, Pow(2, 1/2)]"},
      // A root of a fraction has the one form of a root of an integer: one
      // radical in the numerator, with an exponent between 0 and 1.
      {"(1/2)**(1/2)", pw(n(1, 2), n(1, 2)), "Mul[1/2, Pow(2, 1/2)]"},
      {"(3/2)**(1/2)", pw(n(3, 2), n(1, 2)), "Mul[1/2, Pow(6, 1/2)]"},
      {"(3/4)**(1/3)", pw(n(3, 4), n(1, 3)), "Mul[1/2, Pow(6, 1/3)]"},
      {"(1/3)**(3/2)", pw(n(1, 3), n(3, 2)), "Mul[1/9, Pow(3, 1/2)]"},
      // Perfect-power bases and what remains after a root is taken out.
      {"4**(1/4)", pw(n(4), n(1, 4)), "Pow(2, 1/2)"},
      {"8**(1/5)", pw(n(8), n(1, 5)), "Pow(2, 3/5)"},
      {"72**(1/3)", pw(n(72), n(1, 3)), "Mul[2, Pow(3, 2/3)]"},
      {"(1/4)**(1/4)", pw(n(1, 4), n(1, 4)), "Mul[1/2, Pow(2, 1/2)]"},
      {"(-8)**(1/3)", pw(n(-8), n(1, 3)), "Pow(-8, 1/3)"},
      {"(-4)**(1/2)", pw(n(-4), n(1, 2)), "Pow(-4, 1/2)"},
  });
}

// Roots of positive integers in one product are one radical of their common
// degree, reduced; roots of negative numbers and of symbols stay apart.
TEST(SymMul, RadicalsOfIntegersMergeIntoOne) {
  SymExpr x = s("x");
  // Each root is already canonical when it enters a product, so cbrt4 arrives as 2**(2/3).
  auto root = [](long c, long num, long den) { return pw(n(c), n(num, den)); };
  // To merge, the roots are raised to the least common degree. For sqrt(2)*cbrt(3) that is 6, with
  // radicand 2**3 * 3**2 = 72. Whole powers then come out: sqrt(2)*sqrt(6) is sqrt(12) =
  // 2*sqrt(3). Fractions end in the same form, as 5/3 is 45/27 and its cube root is 45**(1/3)/3.
  expect_trees({
      {"sqrt2 sqrt3", mul({root(2, 1, 2), root(3, 1, 2)}), "Pow(6, 1/2)"},
      {"sqrt2 sqrt6", mul({root(2, 1, 2), root(6, 1, 2)}), "Mul[2, Pow(3, 1/2)]"},
      {"sqrt2 sqrt3 sqrt6", mul({root(2, 1, 2), root(3, 1, 2), root(6, 1, 2)}), "6"},
      {"sqrt37 sqrt15", mul({root(37, 1, 2), root(15, 1, 2)}), "Pow(555, 1/2)"},
      {"cbrt4 cbrt3", mul({root(4, 1, 3), root(3, 1, 3)}), "Pow(12, 1/3)"},
      {"cbrt4 cbrt2", mul({root(4, 1, 3), root(2, 1, 3)}), "2"},
      {"sqrt2 cbrt3", mul({root(2, 1, 2), root(3, 1, 3)}), "Pow(72, 1/6)"},
      {"sqrt2 cbrt2", mul({root(2, 1, 2), root(2, 1, 3)}), "Pow(2, 5/6)"},
      {"sqrt6 cbrt6 over 6", mul({root(6, 1, 2), root(6, 1, 3), n(1, 6)}), "Mul[1/6, Pow(6, 5/6)]"},
      {"3 sqrt2 x sqrt3", mul({n(3), root(2, 1, 2), x, root(3, 1, 2)}), "Mul[3, x, Pow(6, 1/2)]"},
      {"sqrt2 sqrt3 x, step by step", mul({mul({x, root(2, 1, 2)}), root(3, 1, 2)}), "Mul[x, Pow(6, 1/2)]"},
      {"cbrt(-8) cbrt2", mul({root(-8, 1, 3), root(2, 1, 3)}), "Mul[Pow(-8, 1/3), Pow(2, 1/3)]"},
      {"sqrt2 sqrt x", mul({root(2, 1, 2), sym_sqrt(x)}), "Mul[Pow(2, 1/2), Pow(x, 1/2)]"},
      {"sqrt(5/3)", pw(n(5, 3), n(1, 2)), "Mul[1/3, Pow(15, 1/2)]"},
      {"(5/3)**(1/3)", pw(n(5, 3), n(1, 3)), "Mul[1/3, Pow(45, 1/3)]"},
      {"(2/9)**(1/3)", pw(n(2, 9), n(1, 3)), "Mul[1/3, Pow(6, 1/3)]"},
      {"(5/3)**(-1/2)", pw(n(5, 3), n(-1, 2)), "Mul[1/5, Pow(15, 1/2)]"},
      {"1/(sqrt2 sqrt3)", pw(mul({root(2, 1, 2), root(3, 1, 2)}), n(-1)), "Mul[1/6, Pow(6, 1/2)]"},
  });
  // A common radicand beyond the size bound leaves the roots apart.
  const SymExpr far = mul({pw(n(3), n(1, 1000003)), pw(n(5), n(1, 1000033))});
  // The two degrees share no factor, so the common radicand would be 3**1000033 * 5**1000003, a
  // number of nearly four million bits.
  EXPECT_TRUE(far.is(SymVariant::Mul)) << tree(far);
}

// Equal products of roots have one form whatever order and grouping built
// them, also past the size bound where the roots stay apart and for powers
// of the product: the form is decided from all the roots at once.
TEST(SymMul, RootProductsHaveOneFormWhateverTheirOrder) {
  struct Root {
    long base, num, den;
  };
  // The factors are listed as base and exponent num/den. Where tree is null, the test checks only
  // that the different constructions agree with each other.
  struct Case {
    const char* what;
    std::vector<Root> roots;
    const char* tree;  // nullptr: too long to spell out
  };
  // In the case within the bound, 2**(1/2) * 3**(1/3) * 6**(1/6) has degree 6 and radicand 2**4 *
  // 3**3 = 432. In the common factor case 200006 is 2*100003, so the large prime is found twice
  // under the square root and leaves it whole. The first case would need the common degree 61*67*2
  // = 8174, and its roots stay apart.
  const std::vector<Case> cases{
      {"merged radicand past the bound", {{2, 1, 61}, {3, 1, 67}, {5, 1, 2}},
       "Mul[Pow(2, 1/61), Pow(3, 1/67), Pow(5, 1/2)]"},
      {"five primes",
       {{2, 1, 2}, {3, 1, 3}, {5, 1, 5}, {7, 1, 7}, {11, 1, 11}},
       "Mul[Pow(2, 1/2), Pow(3, 1/3), Pow(5, 1/5), Pow(7, 1/7), Pow(11, 1/11)]"},
      {"two large degrees", {{2, 1, 1013}, {3, 1, 1019}}, nullptr},
      {"shared primes past the bound", {{6, 1, 61}, {10, 1, 67}, {15, 1, 2}, {2, 3, 4}}, nullptr},
      {"reciprocal roots", {{2, -1, 61}, {3, 1, 67}, {5, -1, 2}, {12, 1, 2}}, nullptr},
      {"within the bound", {{2, 1, 2}, {3, 1, 3}, {6, 1, 6}}, "Pow(432, 1/6)"},
      {"a common factor above the trial bound", {{200006, 1, 2}, {100003, 1, 2}}, "Mul[100003, Pow(2, 1/2)]"},
      {"large primes under one exponent", {{100003, 1, 2}, {100019, 1, 2}, {2, 1, 3}},
       "Mul[Pow(2, 1/3), Pow(10002200057, 1/2)]"},
      {"large and small primes", {{500015, 1, 3}, {2500075, 2, 3}, {7, 1, 2}, {100003, 1, 5}}, nullptr},
  };
  for (const auto& c : cases) {
    SymList roots;
    for (const auto& r : c.roots) roots.push_back(pw(n(r.base), n(r.num, r.den)));
    // The product made at once is the reference for the other constructions below.
    const SymExpr whole = mul(roots);
    if (c.tree != nullptr) {
      EXPECT_EQ(tree(whole), c.tree) << c.what;
    }
    std::vector<std::pair<std::string, SymExpr>> built;
    built.emplace_back("reversed", mul(SymList(roots.rbegin(), roots.rend())));
    for (std::size_t start = 0; start < roots.size(); ++start) {
      SymExpr one_by_one = n(1);
      // The index wraps around, so three roots started at 1 are multiplied in the order 1, 2, 0.
      // Each partial product is made canonical before the next root joins, which is where an early
      // merge could hide a prime from a later one.
      for (std::size_t k = 0; k < roots.size(); ++k) one_by_one = mul({one_by_one, roots[(start + k) % roots.size()]});
      built.emplace_back("one by one from " + std::to_string(start), one_by_one);
      const SymList head(roots.begin(), roots.begin() + static_cast<std::ptrdiff_t>(start));
      const SymList tail(roots.begin() + static_cast<std::ptrdiff_t>(start), roots.end());
      // The tail goes first, so the two finished groups meet out of order. At start 0 the head is
      // empty, so an empty product must act as 1.
      built.emplace_back("split at " + std::to_string(start), mul({mul(tail), mul(head)}));
    }
    SymList squares;
    SymList powers;
    for (const auto& r : roots) {
      squares.push_back(pw(r, n(2)));
      powers.push_back(pw(r, n(3, 2)));
    }
    // The square root undoes the square without an Abs because all the bases are positive.
    built.emplace_back("root of the square", pw(pw(whole, n(2)), n(1, 2)));
    for (const auto& [how, e] : built) {
      EXPECT_TRUE(sym_eq(e, whole)) << c.what << ", " << how << ": " << tree(e) << " against " << tree(whole);
      // Equal trees should also cancel in a sum, where they are collected as like terms with
      // coefficients 1 and -1.
      EXPECT_TRUE(is_zero(add({e, sym_neg(whole)}))) << c.what << ", " << how;
    }
    // Raising the product must match raising each root and multiplying afterwards. That holds for
    // fractional exponents too, again because the bases are positive.
    EXPECT_TRUE(sym_eq(pw(whole, n(2)), mul(squares))) << c.what << ": " << tree(pw(whole, n(2)));
    EXPECT_TRUE(sym_eq(pw(whole, n(3, 2)), mul(powers))) << c.what << ": " << tree(pw(whole, n(3, 2)));
  }
}

TEST(SymPow, RootsOfPowersMultiplyTheirExponents) {
  SymExpr x = s("x");
  // Exponents multiply when the inner one lies strictly between -1 and 1: the angle of x then
  // stays within half a turn and the outer root sees the same principal value. With an inner 3/2,
  // a negative x turns by 270 degrees, which wraps to -90, and the short form would differ.
  // Positive numbers have no such limit: 8**(2/3) to the 3/4 is 8**(1/2) = 2*sqrt(2). From -2*x
  // only the 2 leaves the root, and the sign stays with x.
  expect_trees({
      {"(2**(1/2))**(1/2)", pw(sym_sqrt(n(2)), n(1, 2)), "Pow(2, 1/4)"},
      {"(2**(1/3))**(1/2)", pw(pw(n(2), n(1, 3)), n(1, 2)), "Pow(2, 1/6)"},
      {"(12**(1/2))**(1/2)", pw(sym_sqrt(n(12)), n(1, 2)), "Pow(12, 1/4)"},
      {"(2**(3/2))**(1/3)", pw(pw(n(2), n(3, 2)), n(1, 3)), "Pow(2, 1/2)"},
      {"(8**(2/3))**(3/4)", pw(pw(n(8), n(2, 3)), n(3, 4)), "Mul[2, Pow(2, 1/2)]"},
      {"(sqrt(5/3))**(1/2)", pw(pw(n(5, 3), n(1, 2)), n(1, 2)), "Mul[1/3, Pow(135, 1/4)]"},
      {"sqrt(sqrt(x))", sym_sqrt(sym_sqrt(x)), "Pow(x, 1/4)"},
      {"(x**(2/3))**(1/2)", pw(pw(x, n(2, 3)), n(1, 2)), "Pow(x, 1/3)"},
      {"(x**(-1/2))**(1/3)", pw(pw(x, n(-1, 2)), n(1, 3)), "Pow(x, -1/6)"},
      {"((x+1)**(1/2))**(3/2)", pw(sym_sqrt(add({x, n(1)})), n(3, 2)), "Pow(Add[1, x], 3/4)"},
      {"((-8)**(1/3))**(1/2)", pw(pw(n(-8), n(1, 3)), n(1, 2)), "Pow(-8, 1/6)"},
      // A positive factor leaves the power of a product for every value.
      {"(sqrt2 x)**(1/2)", pw(mul({sym_sqrt(n(2)), x}), n(1, 2)), "Mul[Pow(2, 1/4), Pow(x, 1/2)]"},
      {"(-2 x)**(1/2)", pw(mul({n(-2), x}), n(1, 2)), "Mul[Pow(2, 1/2), Pow(Mul[-1, x], 1/2)]"},
      {"(2**x)**(1/2)", pw(pw(n(2), x), n(1, 2)), "Pow(2, Mul[1/2, x])"},
      {"(2**(1/2))**x", pw(sym_sqrt(n(2)), x), "Pow(2, Mul[1/2, x])"},
      // Not for every value: an inner exponent of 1 or more, or a product
      // of numbers that is negative.
      {"(x**(3/2))**(1/3)", pw(pw(x, n(3, 2)), n(1, 3)), "Pow(Pow(x, 3/2), 1/3)"},
      {"(x**(-1))**(1/2)", pw(pw(x, n(-1)), n(1, 2)), "Pow(Pow(x, -1), 1/2)"},
      {"(-2 sqrt3)**(1/2)", pw(mul({n(-2), sym_sqrt(n(3))}), n(1, 2)), "Pow(Mul[-2, Pow(3, 1/2)], 1/2)"},
      {"(x**2 y)**(1/2)", pw(mul({pw(x, n(2)), s("y")}), n(1, 2)), "Pow(Mul[y, Pow(x, 2)], 1/2)"},
  });
}

TEST(SymPow, PerfectPowerSplitting) {
  struct Split {
    const char* n;
    std::uint32_t d;
    const char* a;
    const char* c;
  };
  // Each row satisfies n = a**d * c, with the largest possible a taken out: 12 is 2**2 * 3 and 16
  // is 2**3 * 2. Since 1024 is 2**10, it has nothing to give at degree 1000000, and a is 1.
  for (const auto& t : std::vector<Split>{{"12", 2, "2", "3"},
                                          {"8", 3, "2", "1"},
                                          {"16", 3, "2", "2"},
                                          {"1", 2, "1", "1"},
                                          {"10000600009", 2, "100003", "1"},  // a prime above the trial bound, squared
                                          {"1024", 1000000, "1", "1024"}}) {
    // The number is built from text, so a row is not limited to the width of a machine integer.
    auto [a, c] = split_perfect_power(mpz_class(t.n), t.d);
    EXPECT_EQ(a.get_str(), t.a) << t.n;
    EXPECT_EQ(c.get_str(), t.c) << t.n;
  }
}

// Every root of a positive fraction has the value of the power and is its own
// canonical form: rebuilding its factors, negating it twice or multiplying
// it by its reciprocal changes nothing.
TEST(SymPow, RootsOfFractionsAreFixedPoints) {
  for (long p = 1; p <= 40; ++p) {
    // The step of 3 keeps the run at 40 * 14 * 5 = 2800 roots while still mixing primes, squares
    // and composite denominators.
    for (long q = 1; q <= 40; q += 3) {
      // The exponents cover both signs and sizes on both sides of 1, so whole powers, reciprocals
      // and radicals all occur.
      for (const auto& e : {rational_from_ints(1, 2), rational_from_ints(-2, 3), rational_from_ints(5, 4),
                            rational_from_ints(-7, 6), rational_from_ints(3, 10)}) {
        const Rational b = rational_from_ints(p, static_cast<unsigned long>(q));
        const SymExpr root = pw(SymExpr::number(b), SymExpr::number(e));
        const std::string what = b.get_str() + "**" + e.get_str();
        auto value = numeric_value(root, no_symbol_values);
        // Must stop the test here, because std::get on another alternative would throw.
        ASSERT_TRUE(std::holds_alternative<double>(value)) << what;
        const double want = std::pow(b.get_d(), e.get_d());
        // The tolerance is relative to the wanted value, which is positive since both the base and
        // its power are.
        EXPECT_NEAR(std::get<double>(value), want, 1e-12 * want) << what;
        // A root can come out as a product, a single power or a plain number, as 4/1 to the 1/2
        // does; a number has no parts to rebuild and skips both checks.
        if (root.is(SymVariant::Mul)) {
          EXPECT_TRUE(sym_eq(mul(root.items()), root)) << what;
        }
        if (root.is(SymVariant::Pow)) {
          EXPECT_TRUE(sym_eq(pw(root.base(), root.exponent()), root)) << what;
        }
        EXPECT_TRUE(sym_eq(sym_neg(sym_neg(root)), root)) << what;
        // For 2**(1/2) the reciprocal is stored as 1/2 * 2**(1/2), so this passes only if the two
        // radicals merge to 2 and cancel the 1/2.
        EXPECT_TRUE(is_one(mul({root, pw(root, n(-1))}))) << what;
        EXPECT_TRUE(is_zero(add({root, sym_neg(root)}))) << what;
      }
    }
  }
}

TEST(SymPow, HugeExactPowersStayUnevaluated) {
  // An exact result of billions of bits is not formed; the power stays symbolic.
  SymExpr big = pw(n(3), SymExpr::number(Rational(mpz_class("4000000000"))));
  // 3**4000000000 would take more than six billion bits.
  EXPECT_TRUE(big.is(SymVariant::Pow));
  // The exponent does not fit in 64 bits, so it has to be kept and printed as a big integer,
  // without being narrowed on the way.
  EXPECT_EQ(tree(pw(n(2), SymExpr::number(Rational(mpz_class("100000000000000000000"))))),
            "Pow(2, 100000000000000000000)");
}

}  // namespace
}  // namespace qv
