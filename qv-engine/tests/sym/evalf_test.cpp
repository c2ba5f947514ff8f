// Numeric evaluation: the strict rules behind float() and the lenient ones
// behind numeric evaluation by name.
#include <gtest/gtest.h>

#include <cmath>

#include "sym/evalf.h"
#include "sym_support.h"

namespace qv {
namespace {

using namespace symtest;

std::string strict(const SymExpr& e) {
  auto v = sym_evalf(e, no_symbol_values);
  if (const double* d = std::get_if<double>(&v)) return std::to_string(*d);
  return std::get<EvalfFailure>(v) == EvalfFailure::Domain ? "domain" : "undefined";
}

std::string lenient(const SymExpr& e) {
  auto v = numeric_value(e, no_symbol_values);
  if (const double* d = std::get_if<double>(&v)) return std::to_string(*d);
  return "code " + std::to_string(static_cast<int>(std::get<NumericFailure>(v)));
}

TEST(SymEvalf, StrictAndLenientRules) {
  SymExpr x = s("x");
  struct Case {
    const char* what;
    SymExpr e;
    const char* strict;
    const char* lenient;
  };
  std::vector<Case> cases{
      {"sqrt(-1)", SymExpr::raw_pow(n(-1), n(1, 2)), "domain", "code 3"},
      {"0**-1", SymExpr::raw_pow(n(0), n(-1)), "undefined", "code 0"},
      {"log(0)", SymExpr::raw_apply(FunctionKind::Log, n(0)), "undefined", "-inf"},
      {"log(-1)", fn(FunctionKind::Log, n(-1)), "domain", "code 3"},
      {"sqrt(2)", sym_sqrt(n(2)), "1.414214", "1.414214"},
      {"x", x, "undefined", "code 2"},
      {"zoo", zoo(), "undefined", "code 2"},
      {"csc(0)", SymExpr::raw_apply(FunctionKind::Csc, n(0)), "undefined", "code 0"},
      {"asin(2)", fn(FunctionKind::Asin, n(2)), "domain", "code 3"},
      {"(-8)**(1/3)", pw(n(-8), n(1, 3)), "domain", "code 3"},
      {"2**(2**40)", SymExpr::raw_pow(n(2), SymExpr::number(Rational(mpz_class("1099511627776")))), "undefined",
       "inf"},
      {"pi - 4", add({SymExpr::pi(), n(-4)}), "-0.858407", "-0.858407"},
      {"exp(1/2)", fn(FunctionKind::Exp, n(1, 2)), "1.648721", "1.648721"},
      {"2**x unknown", pw(n(2), x), "undefined", "code 2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(strict(c.e), c.strict) << c.what;
    EXPECT_EQ(lenient(c.e), c.lenient) << c.what;
  }
  auto with_x = [](std::string_view name) -> std::optional<double> {
    if (name == "x") return 3.0;
    return std::nullopt;
  };
  EXPECT_EQ(std::get<double>(sym_evalf(add({pw(s("x"), n(2)), n(1)}), with_x)), 10.0);
}

// Merged roots have radicands far beyond the double range, and roots of
// fractions coefficients far below it; their values are finite all the same
// and right to 12 digits, by the strict and the lenient rules.
TEST(SymEvalf, RootsBeyondTheDoubleRangeHaveTheirValue) {
  auto exact = [](double v) { return SymExpr::number(Rational(v)); };  // a float's exact binary fraction
  mpz_class ten400;
  mpz_ui_pow_ui(ten400.get_mpz_t(), 10, 400);
  mpz_class three700;
  mpz_ui_pow_ui(three700.get_mpz_t(), 3, 700);
  struct Case {
    const char* what;
    SymExpr e;
    double want;
  };
  const std::vector<Case> cases{
      {"2**(1/500)*3**(1/499)", mul({pw(n(2), n(1, 500)), pw(n(3), n(1, 499))}), 1.0035943664918656603},
      {"its reciprocal", pw(mul({pw(n(2), n(1, 500)), pw(n(3), n(1, 499))}), n(-1)), 0.99641850670761532882},
      {"2**(1/1013)*3**(1/1019)", mul({pw(n(2), n(1, 1013)), pw(n(3), n(1, 1019))}), 1.0017639336690658478},
      {"x**(5/6)*y**(7/8) at 0.3 and 0.7", mul({pw(exact(0.3), n(5, 6)), pw(exact(0.7), n(7, 8))}),
       0.26836662054150066964},
      {"(10**400 + 7)**(1/3)", pw(SymExpr::number(Rational(ten400 + 7)), n(1, 3)), 2.1544346900318837218e133},
      {"sqrt((10**400 + 1)/(10**400 + 3))", pw(SymExpr::number(Rational(ten400 + 1, ten400 + 3)), n(1, 2)), 1.0},
      {"sqrt(3**1400 + 1)/3**700",
       mul({sym_sqrt(SymExpr::number(Rational(three700 * three700 + 1))), SymExpr::number(Rational(mpz_class(1), three700))}),
       1.0},
      {"-2**(1/500)*3**(1/499)", mul({n(-1), pw(n(2), n(1, 500)), pw(n(3), n(1, 499))}), -1.0035943664918656603},
  };
  for (const auto& c : cases) {
    auto lenient_value = numeric_value(c.e, no_symbol_values);
    auto strict_value = sym_evalf(c.e, no_symbol_values);
    ASSERT_TRUE(std::holds_alternative<double>(lenient_value)) << c.what;
    ASSERT_TRUE(std::holds_alternative<double>(strict_value)) << c.what;
    EXPECT_NEAR(std::get<double>(lenient_value), c.want, 1e-12 * std::fabs(c.want)) << c.what << ": " << tree(c.e);
    EXPECT_EQ(std::get<double>(strict_value), std::get<double>(lenient_value)) << c.what;
  }
}

// Each factor of a product is evaluated once, also where the product fails:
// a nesting of products and roots 80 deep evaluates, or fails for want of a
// symbol's value, in steps linear in its depth.
TEST(SymEvalf, NestedProductsEvaluateEachFactorOnce) {
  SymExpr e = s("x");
  for (int k = 0; k < 80; ++k) e = sym_sqrt(mul({s("y"), e}));
  ASSERT_GE(e.depth(), 80u) << tree(e).substr(0, 60);
  EXPECT_EQ(strict(e), "undefined");
  EXPECT_EQ(lenient(e), "code 2");
  auto with_x_and_y = [](std::string_view name) -> std::optional<double> {
    if (name == "x" || name == "y") return 3.0;
    return std::nullopt;
  };
  EXPECT_NEAR(std::get<double>(numeric_value(e, with_x_and_y)), 3.0, 1e-12);  // 3 is the fixed point of sqrt(3*x)
}

}  // namespace
}  // namespace qv
