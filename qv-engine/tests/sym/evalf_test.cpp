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

}  // namespace
}  // namespace qv
