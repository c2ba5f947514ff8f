/*
 * Checks the numeric analysis of expression trees: decimal magnitude and sign where a double would
 * overflow, whether a value or magnitude outweighs its error bound, the search for log1p, and a
 * sum with one symbol replaced. Each test writes its formula as JSON, parse_expr turns that into
 * an Expr, and the analysis function receives it with a table of symbol values. An empty optional
 * means that no answer can be given, so EXPECT_FALSE on a magnitude or sign tests for a missing
 * answer, not for the number zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "expr/analysis.h"
#include "expr_json.h"

namespace qv {
namespace {

std::optional<double> magnitude(std::string_view json, const SymbolValues& values = {}) {
  return expr_magnitude(parse_expr(json), values);
}

std::optional<double> sign(std::string_view json, const SymbolValues& values = {}) {
  return expr_sign(parse_expr(json), values);
}

// A term whose value overflows, with a known magnitude: 10^m.
std::string power_of_ten(int m) {
  // For m = 400 this gives {"^": [{"n": 10}, {"n": 400}]}, a complete node that can be spliced
  // into a larger formula as an operand.
  return R"({"^": [{"n": 10}, {"n": )" + std::to_string(m) + "}]}";
}

TEST(ExprMagnitude, BeyondTheRangeOfADouble) {
  // The product is 1e616, far above the double limit near 1.8e308, so 616 has to come from adding
  // the logarithms of the factors.
  EXPECT_NEAR(*magnitude(R"({"*": [{"n": 1e308}, {"n": 1e308}]})"), 616.0, 1e-12);
  EXPECT_NEAR(*magnitude(R"({"f": "exp", "a": [{"n": 5000}]})"), 5000.0 / std::log(10.0), 1e-9);
  EXPECT_NEAR(*magnitude(power_of_ten(400)), 400.0, 1e-12);
  EXPECT_NEAR(*magnitude(R"({"+": [{"n": 1e30}, {"n": 1}]})"), 30.0, 1e-12);
  // A tiny value is known directly; zero has no magnitude.
  EXPECT_NEAR(*magnitude(R"({"n": 1e-310})"), -310.0, 1e-9);
  EXPECT_FALSE(magnitude(R"({"n": 0})"));
  EXPECT_FALSE(magnitude(R"({"*": [{"n": 0}, {"n": 5}]})"));
  EXPECT_EQ(*magnitude(R"({"*": []})"), 0.0);
  // An empty product is 1 and its logarithm is zero. EXPECT_EQ takes 0.0 and -0.0 as equal, so the
  // negative sign of that zero needs its own check.
  EXPECT_TRUE(std::signbit(*magnitude(R"({"*": []})")));
  EXPECT_FALSE(magnitude(R"({"^": [{"n": 10}, {"c": [1, 1]}]})"));
  EXPECT_FALSE(magnitude(R"({"f": "exp", "a": []})"));
}

TEST(ExprMagnitude, SumsOfOverflowingTerms) {
  auto sum = [](int a, int b) { return R"({"+": [)" + power_of_ten(a) + "," + power_of_ten(b) + "]}"; };
  // The gap of 20 decades is above 17, so the smaller term cannot change the digits a double holds
  // and the larger one decides alone.
  EXPECT_NEAR(*magnitude(sum(400, 380)), 400.0, 1e-12);
  EXPECT_FALSE(magnitude(sum(400, 390)));  // the gap is not above 17 decades
  EXPECT_FALSE(magnitude(sum(400, 400)));  // two equal largest terms
  EXPECT_FALSE(magnitude(R"({"+": []})"));
}

TEST(ExprSign, FromValuesAndStructure) {
  EXPECT_EQ(sign(R"({"^": [{"n": -2}, {"n": 3}]})"), -1.0);
  EXPECT_EQ(sign(R"({"^": [{"n": -2}, {"n": 2}]})"), 1.0);
  EXPECT_FALSE(sign(R"({"^": [{"n": -2}, {"n": 0.5}]})"));
  // exp of a real argument is positive whatever the argument is, so the sign is known although the
  // symbol has no value.
  EXPECT_EQ(sign(R"({"f": "exp", "a": [{"s": "nowhere"}]})"), 1.0);
  EXPECT_EQ(sign(R"({"*": []})"), 1.0);
  EXPECT_FALSE(sign(R"({"n": 0})"));
  EXPECT_FALSE(sign(R"({"c": [1, 1]})"));
  // An overflowing sum takes the sign of its dominant term.
  std::string negative_huge = R"({"*": [{"n": -1}, )" + power_of_ten(400) + "]}";
  // The terms are -10^400 and 10^380, 20 decades apart, so the negative one decides. With 10^395
  // the gap is only 5 decades and no sign is given.
  EXPECT_EQ(sign(R"({"+": [)" + negative_huge + "," + power_of_ten(380) + "]}"), -1.0);
  EXPECT_FALSE(sign(R"({"+": [)" + negative_huge + "," + power_of_ten(395) + "]}"));
}

TEST(Reliability, ValuesAndMagnitudes) {
  SymbolValues values{{"x", 1.0}, {"y", 1.0000000000000002}};
  EXPECT_TRUE(value_is_reliable(values, parse_expr(R"({"s": "x"})")));
  EXPECT_TRUE(value_is_reliable(values, parse_expr(R"({"n": 0})")));  // exact zero, bound 0
  // y - x: the value 2^-52 is no larger than its bound.
  Expr difference = parse_expr(R"({"+": [{"s": "y"}, {"*": [{"n": -1}, {"s": "x"}]}]})");
  EXPECT_FALSE(value_is_reliable(values, difference));
  // Its magnitude stands on terms whose own magnitudes are reliable.
  EXPECT_TRUE(magnitude_is_reliable(difference, values));
  // A cancelled sum has no magnitude at all.
  EXPECT_FALSE(magnitude_is_reliable(parse_expr(R"({"+": [{"s": "y"}, {"*": [{"n": -1}, {"s": "y"}]}]})"), values));
  EXPECT_FALSE(value_is_reliable(values, parse_expr(R"({"s": "z"})")));
  // 10^400 overflows as a double, so its value is not reliable, while its magnitude of 400 is.
  EXPECT_FALSE(value_is_reliable(values, parse_expr(power_of_ten(400))));

  EXPECT_TRUE(magnitude_is_reliable(parse_expr(power_of_ten(400)), values));
  EXPECT_TRUE(magnitude_is_reliable(parse_expr(R"({"f": "exp", "a": [{"n": 5000}]})"), values));
  EXPECT_TRUE(magnitude_is_reliable(parse_expr(R"({"*": [{"n": 1e308}, {"n": 1e308}]})"), values));
  // An exponent whose value is uncertain by more than half a decade.
  Expr shaky = parse_expr(R"({"^": [{"n": 10}, )"
                          R"({"*": [{"n": 1e20}, {"+": [{"s": "y"}, {"*": [{"n": -1}, {"s": "x"}]}]}]}]})");
  // The exponent is 1e20 * 2^-52, about 22204, and its bound is at least as large, so the power of
  // ten is uncertain by thousands of decades.
  EXPECT_FALSE(magnitude_is_reliable(shaky, values));
}

TEST(ContainsLog1p, WalksEveryChild) {
  EXPECT_TRUE(contains_log1p(parse_expr(R"({"^": [{"n": 2}, {"f": "log1p", "a": [{"s": "x"}]}]})")));
  EXPECT_TRUE(contains_log1p(parse_expr(R"({"f": "exp", "a": [{"+": [{"f": "log1p", "a": [{"n": 1}]}]}]})")));
  EXPECT_FALSE(contains_log1p(parse_expr(R"({"f": "log", "a": [{"n": 1}]})")));
}

TEST(PerturbedSum, SetsOneSymbolOnACopy) {
  SymbolValues values{{"a", 2.0}};
  std::vector<Expr> terms;
  terms.push_back(parse_expr(R"({"s": "a"})"));
  terms.push_back(parse_expr(R"({"*": [{"n": -1}, {"s": "t"}]})"));
  auto sum = perturbed_sum(terms, values, "t", 0.5);
  ASSERT_TRUE(sum);
  EXPECT_EQ(sum->sum, 1.5);
  EXPECT_GT(sum->bound, 0.0);
  // The trial value of t must stay in the copy: a caller that tries several values in turn keeps
  // its own table unchanged.
  EXPECT_EQ(values.count("t"), 0u);

  auto empty = perturbed_sum({}, values, "t", 1.0);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->sum, 0.0);
  EXPECT_EQ(empty->bound, 0.0);

  std::vector<Expr> complex_term;
  complex_term.push_back(parse_expr(R"({"c": [1, 1]})"));
  EXPECT_FALSE(perturbed_sum(complex_term, values, "t", 1.0));
}

}  // namespace
}  // namespace qv
