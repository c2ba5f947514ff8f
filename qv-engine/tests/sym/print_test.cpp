// Text forms: terms by decreasing degree with the number last, products with
// their denominators, powers with their parentheses.
#include <gtest/gtest.h>

#include "sym_support.h"

namespace qv {
namespace {

using namespace symtest;

TEST(SymPrint, TermsByDegreeThenNumberLast) {
  SymExpr x = s("x");
  struct Case {
    SymExpr e;
    const char* text;
  };
  // Degree decides the place, and a plain number comes last only among the terms of degree 0: 1/x
  // has degree -1, so it follows the 1. sin(x) counts as degree 0, which puts it behind x but
  // before the 1.
  std::vector<Case> cases{
      {add({n(1), x, pw(x, n(2))}), "x**2 + x + 1"},
      {add({n(1), sym_neg(x)}), "-x + 1"},
      {add({s("y"), x}), "x + y"},
      {add({n(1), SymExpr::pi()}), "pi + 1"},
      {add({x, fn(FunctionKind::Sin, x)}), "x + sin(x)"},
      {add({n(1), fn(FunctionKind::Sin, x)}), "sin(x) + 1"},
      {add({mul({n(2), x}), sym_sqrt(x), pw(x, n(2))}), "x**2 + 2*x + sqrt(x)"},
      {add({n(1), pw(x, n(-1))}), "1 + 1/x"},
      {add({SymExpr::pi(), SymExpr::e(), fn(FunctionKind::Sin, x)}), "pi + E + sin(x)"},
      {add({n(-3), mul({n(-1), x})}), "-x - 3"},
  };
  for (const auto& c : cases) EXPECT_EQ(sym_to_string(c.e), c.text);

  // The 7 goes in first and the powers from the lowest up, so the expected order cannot simply be
  // the input order. Calling rfind with position 0 makes it a starts-with test.
  SymList many{n(7)};
  for (long k = 1; k <= 30; ++k) many.push_back(pw(x, n(k)));
  std::string text = sym_to_string(add(many));
  EXPECT_EQ(text.rfind("x**30 + x**29", 0), 0u) << text;
  EXPECT_EQ(text.substr(text.size() - 8), " + x + 7") << text;

  // Exponents of symbols add up and the coefficient counts nothing: 3*x**2*y gives 2 + 1 = 3. The
  // function sin(x) and the power (x + 1)**2 add 0, although both contain x.
  EXPECT_EQ(term_degree(mul({n(3), pw(x, n(2)), s("y")})), 3);
  EXPECT_EQ(term_degree(sym_sqrt(x)), rational_from_ints(1, 2));
  EXPECT_EQ(term_degree(mul({x, fn(FunctionKind::Sin, x)})), 1);
  EXPECT_EQ(term_degree(pw(add({x, n(1)}), n(2))), 0);
}

TEST(SymPrint, ProductsAndPowers) {
  SymExpr x = s("x");
  SymExpr y = s("y");
  struct Case {
    SymExpr e;
    const char* text;
  };
  // Exponents -1 and -1/2 are written as a quotient, while x**(-2) stays a power. Some texts
  // differ from the input because the builders simplify before anything is printed: the root of
  // 3/2 is already sqrt(6)/2.
  std::vector<Case> cases{
      {mul({n(2), x}), "2*x"},
      {sym_neg(x), "-x"},
      {sym_quotient(x, n(2)), "x/2"},
      {sym_quotient(mul({n(3), x}), mul({n(2), y})), "3*x/(2*y)"},
      {sym_quotient(n(2), x), "2/x"},
      {sym_quotient(n(1), mul({n(2), x})), "1/(2*x)"},
      {sym_quotient(n(-1), x), "-1/x"},
      {mul({x, add({n(1), y})}), "x*(y + 1)"},
      {pw(x, n(2)), "x**2"},
      {pw(add({x, n(1)}), n(2)), "(x + 1)**2"},
      {sym_sqrt(add({x, n(1)})), "sqrt(x + 1)"},
      {pw(x, n(-1)), "1/x"},
      {pw(x, n(-1, 2)), "1/sqrt(x)"},
      {pw(x, n(-2)), "x**(-2)"},
      {pw(x, n(1, 3)), "x**(1/3)"},
      {pw(n(-2), x), "(-2)**x"},
      {pw(x, add({y, n(1)})), "x**(y + 1)"},
      {pw(n(3, 2), n(1, 2)), "sqrt(6)/2"},
      {mul({n(1, 2), sym_sqrt(n(2)), sym_sqrt(x)}), "sqrt(2)*sqrt(x)/2"},
      {mul({n(-1, 2), sym_sqrt(n(2))}), "-sqrt(2)/2"},
      {n(-7, 2), "-7/2"},
      {fn(FunctionKind::Abs, x), "Abs(x)"},
      {zoo(), "zoo"},
      {nan(), "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(sym_to_string(c.e), c.text);

  std::vector<std::string> texts;
  SymList factors{x, add({n(1), y})};
  // The two pointers mark a half-open range, and each factor in it yields one text. The sum gets
  // parentheses even though it is printed separately, so the texts can be joined into a product.
  sym_factor_texts(factors.data(), factors.data() + 2, texts);
  EXPECT_EQ(texts, (std::vector<std::string>{"x", "(y + 1)"}));
}

}  // namespace
}  // namespace qv
