/*
 * Checks the two evaluators of expression trees and the real functions beneath them, float_hypot
 * and lambert_w_real. eval_complex gives a complex value or an error text, and eval_bounded gives
 * a value together with a bound on its error. Most tests write a formula as JSON and go through
 * value_of or error_of, which parse and evaluate it with a table of symbol values. Results that
 * must be exact are compared with EXPECT_EQ, the others within a tolerance. One test reads its
 * cases from a JSON table in the test data directory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "expr/eval.h"
#include "expr_json.h"
#include "json/read.h"

namespace qv {
namespace {

// A failed evaluation is reported together with its formula but does not stop the test. The NaN
// pair returned then equals no number, so an equality check on the result fails too.
Complex value_of(std::string_view json, const SymbolValues& values = {}) {
  auto z = eval_complex(parse_expr(json), values);
  EXPECT_TRUE(z.ok()) << json << ": " << (z.ok() ? "" : z.error());
  return z.ok() ? z.value() : Complex{NAN, NAN};
}

// A formula that evaluates without error gives "(no error)", so an unexpected success shows up as
// a text mismatch.
std::string error_of(std::string_view json, const SymbolValues& values = {}) {
  auto z = eval_complex(parse_expr(json), values);
  return z.ok() ? "(no error)" : z.error();
}

TEST(FloatHypot, SpecialValuesAndScaling) {
  EXPECT_EQ(float_hypot(3.0, 4.0), 5.0);
  EXPECT_EQ(float_hypot(-3.0, 0.0), 3.0);
  // Infinity wins over NaN on either side, as in the standard hypot: the length is infinite
  // whatever the other part is.
  EXPECT_EQ(float_hypot(INFINITY, NAN), INFINITY);
  EXPECT_EQ(float_hypot(NAN, -INFINITY), INFINITY);
  EXPECT_TRUE(std::isnan(float_hypot(NAN, 1.0)));
  // Squaring 1e300 overflows and squaring 3e-310 underflows to zero, so the inputs have to be
  // scaled first. The results must match std::hypot to the last bit.
  EXPECT_EQ(float_hypot(1e300, 1e300), std::hypot(1e300, 1e300));
  EXPECT_EQ(float_hypot(3e-310, 4e-310), std::hypot(3e-310, 4e-310));
  EXPECT_EQ(float_hypot(1.0, 1e-30), 1.0);  // exponents far apart
}

TEST(EvalComplex, CubeRootRule) {
  // The principal cube root of -8 has modulus 2 and angle 60 degrees: 2 cos 60 = 1 and 2 sin 60 =
  // 1.732..., not the real root -2.
  Complex negative = value_of(R"({"^": [{"n": -8}, {"q": [1, 3]}]})");
  EXPECT_NEAR(negative.re, 1.0, 1e-15);
  EXPECT_NEAR(negative.im, 1.7320508075688772, 1e-15);
  // These are exact comparisons: a power with a rounded 1/3 as exponent need not land on 2 or 0.5.
  EXPECT_EQ(value_of(R"({"^": [{"n": 8}, {"q": [1, 3]}]})"), (Complex{2.0, 0.0}));
  EXPECT_EQ(value_of(R"({"^": [{"n": 8}, {"q": [-1, 3]}]})"), (Complex{0.5, 0.0}));
  // Only a Rational exponent node takes the rule; 1/3 as a Number does not.
  EXPECT_NE(value_of(R"({"^": [{"n": 1000}, {"n": 0.3333333333333333}]})").re, 10.0);
  // The exponent node is not evaluated under the rule, the base is.
  EXPECT_EQ(error_of(R"({"^": [{"s": "x"}, {"q": [1, 3]}]})"), "no value for x");
}

TEST(EvalComplex, LogOfPowerAvoidsOverflow) {
  SymbolValues values{{"x", 10.0}, {"y", 400.0}};
  // The logarithm is taken as y * log(x), here 400 * 2.302585 or about 921.03, without forming
  // 10^400.
  Complex z = value_of(R"({"f": "log", "a": [{"^": [{"s": "x"}, {"s": "y"}]}]})", values);
  EXPECT_NEAR(z.re, 400.0 * std::log(10.0), 1e-12);
  EXPECT_EQ(z.im, 0.0);
  // The power alone overflows.
  EXPECT_EQ(value_of(R"({"^": [{"s": "x"}, {"s": "y"}]})", values).re, INFINITY);
}

TEST(EvalComplex, ArithmeticAndFunctions) {
  SymbolValues values{{"x", 2.0}};
  EXPECT_EQ(value_of(R"({"+": []})"), (Complex{0.0, 0.0}));
  EXPECT_EQ(value_of(R"({"*": []})"), (Complex{1.0, 0.0}));
  EXPECT_EQ(value_of(R"({"*": [{"c": [0, 1]}, {"c": [0, 1]}]})"), (Complex{-1.0, 0.0}));
  EXPECT_EQ(value_of(R"({"+": [{"s": "x"}, {"q": [1, 4]}, {"c": [0, 2]}]})", values), (Complex{2.25, 2.0}));
  EXPECT_EQ(value_of(R"({"k": "pi"})").re, 3.141592653589793);
  EXPECT_NEAR(value_of(R"({"f": "tan", "a": [{"n": 0.5}]})").re, std::tan(0.5), 1e-16);
  EXPECT_EQ(value_of(R"({"f": "Abs", "a": [{"c": [3, -4]}]})"), (Complex{5.0, 0.0}));
  // The true value is x + x^2/2 = 1e-10 + 5e-21. Computing exp(x) - 1 would lose about ten digits
  // to cancellation and miss the tolerance.
  EXPECT_NEAR(value_of(R"({"f": "expm1", "a": [{"n": 1e-10}]})").re, 1.00000000005e-10, 1e-25);
  // log1p(-2) is log(-1), whose imaginary part is pi.
  EXPECT_NEAR(value_of(R"({"f": "log1p", "a": [{"n": -2}]})").im, 3.141592653589793, 1e-15);
  Complex asin2 = value_of(R"({"f": "asin", "a": [{"n": 2}]})");
  EXPECT_NEAR(asin2.re, 1.5707963267948966, 1e-15);
  // Beyond 1 the arcsine is complex, with imaginary part ln(2 + sqrt 3) in size. Its sign depends
  // on the side of the branch cut, so only the size is checked.
  EXPECT_NEAR(std::fabs(asin2.im), 1.3169578969248166, 1e-15);
  EXPECT_NEAR(value_of(R"({"f": "acos", "a": [{"n": 0.5}]})").re, std::acos(0.5), 0.0);
  // The hyperbolic functions read the real part only.
  EXPECT_EQ(value_of(R"({"f": "cosh", "a": [{"c": [0, 5]}]})"), (Complex{1.0, 0.0}));
  EXPECT_EQ(value_of(R"({"^": [{"n": 0}, {"n": -1}]})").re, INFINITY);
  EXPECT_EQ(value_of(R"({"^": [{"n": 0}, {"c": [1, 1]}]})"), (Complex{0.0, 0.0}));
}

TEST(EvalComplex, ErrorTexts) {
  EXPECT_EQ(error_of(R"({"s": "v"})"), "no value for v");
  EXPECT_EQ(error_of(R"({"f": "atan", "a": [{"c": [1, 2]}]})"), "complex atan");
  // An imaginary part of 1e-11 is already too large to ignore, whereas the 1e-13 used in
  // NamedValues is dropped.
  EXPECT_EQ(error_of(R"({"f": "LambertW", "a": [{"c": [1, 1e-11]}]})"), "LambertW of a complex number");
  EXPECT_EQ(error_of(R"({"f": "LambertW", "a": [{"n": -0.4}]})"), "LambertW below -1/e has no real value");
  // The second argument -1 selects the lower branch, which has no real value at 0.5.
  EXPECT_EQ(error_of(R"({"f": "LambertW", "a": [{"n": 0.5}, {"n": -1}]})"),
            "the lower branch of LambertW is real only for -1/e <= x < 0");
  EXPECT_EQ(error_of(R"({"f": "exp", "a": []})"), kMissingArgumentError);
  EXPECT_FALSE(eval_bounded(parse_expr(R"({"f": "exp", "a": []})"), {}).ok());
  // The first failing term ends the evaluation.
  EXPECT_EQ(error_of(R"({"+": [{"s": "a"}, {"s": "b"}]})"), "no value for a");
}

TEST(LambertW, NamedValues) {
  // W(1) is the number w with w * e^w = 1.
  EXPECT_NEAR(value_of(R"({"f": "LambertW", "a": [{"n": 1}]})").re, 0.56714329040978, 5e-15);
  EXPECT_NEAR(value_of(R"({"f": "LambertW", "a": [{"n": -0.1}, {"n": -1}]})").re, -3.5771520639573, 5e-14);
  // A tiny imaginary part is ignored.
  EXPECT_NEAR(value_of(R"({"f": "LambertW", "a": [{"c": [1, 1e-13]}]})").re, 0.56714329040978, 5e-15);
  // This is -1/e as a double. Both branches meet there, and each must return exactly -1 instead of
  // failing on the rounding of the argument.
  const double minus_inverse_e = -0.36787944117144233;
  EXPECT_EQ(lambert_w_real(minus_inverse_e, false).value(), -1.0);
  EXPECT_EQ(lambert_w_real(minus_inverse_e, true).value(), -1.0);
  EXPECT_EQ(lambert_w_real(0.0, false).value(), 0.0);
  EXPECT_EQ(lambert_w_real(INFINITY, false).value(), INFINITY);
  EXPECT_EQ(lambert_w_real(NAN, false).error(), "LambertW of NaN");
  EXPECT_EQ(lambert_w_real(0.0, true).error(), "the lower branch of LambertW is real only for -1/e <= x < 0");
  EXPECT_EQ(lambert_w_real(-INFINITY, false).error(), "LambertW below -1/e has no real value");
}

TEST(LambertW, AgreesWithHighPrecisionTable) {
  // The build has to define TORVYN_TEST_DATA_DIR as a string literal for this path to compile.
  std::ifstream in(std::string(TORVYN_TEST_DATA_DIR) + "/lambert_w_cases.json");
  ASSERT_TRUE(in) << "lambert_w_cases.json";
  std::stringstream text;
  text << in.rdbuf();
  JsonReadResult table = json_read(text.str());
  ASSERT_TRUE(table.ok());
  const JsonArray* cases = table.value.as_array();
  // An empty table would let the loop pass without checking anything, so it counts as a failure.
  ASSERT_TRUE(cases != nullptr && !cases->empty());
  for (const JsonValue& c : *cases) {
    double x = *c.find("x")->as_double();
    bool lower = *c.find("branch")->as_double() == -1.0;
    double expected = *c.find("w")->as_double();
    // The floor of 1e-300 keeps the tolerance above zero where the expected value is 0.
    double tolerance = *c.find("rel_tol")->as_double() * std::fmax(std::fabs(expected), 1e-300);
    auto w = lambert_w_real(x, lower);
    ASSERT_TRUE(w.ok()) << x << ": " << w.error();
    EXPECT_NEAR(w.value(), expected, tolerance) << "W" << (lower ? "-1" : "0") << "(" << x << ")";
  }
}

// The real part is compared exactly and the bound to within a few units in the last place; the
// imaginary part is not compared.
struct BoundedCase {
  const char* json;
  double re;
  double bound;
};

TEST(EvalBounded, BoundsOfLeavesAndEmptyNodes) {
  const double eps = kExprEps;
  // A leaf has its modulus times eps as bound: 3+4i has modulus 5, hence 5 eps although the real
  // part is 3. The product gives 6 * (1 + 1 + 1) eps = 18 eps.
  const BoundedCase cases[] = {
      {R"({"n": -4})", -4.0, 4.0 * eps},
      {R"({"q": [1, 4]})", 0.25, 0.25 * eps},
      {R"({"c": [3, 4]})", 3.0, 5.0 * eps},
      {R"({"+": []})", 0.0, 0.0},
      {R"({"*": []})", 1.0, eps},
      // 1 + 2: bounds eps + 2 eps, plus eps for the 3 of the moduli.
      {R"({"+": [{"n": 1}, {"n": 2}]})", 3.0, 6.0 * eps},
      // 2 * 3: relative eps + eps, plus eps for the product.
      {R"({"*": [{"n": 2}, {"n": 3}]})", 6.0, 18.0 * eps},
  };
  for (const BoundedCase& c : cases) {
    auto v = eval_bounded(parse_expr(c.json), {});
    ASSERT_TRUE(v.ok()) << c.json;
    EXPECT_EQ(v->re, c.re) << c.json;
    EXPECT_DOUBLE_EQ(v->bound, c.bound) << c.json;
  }
}

TEST(EvalBounded, PowersFunctionsAndZeros) {
  SymbolValues values{{"x", 0.0}, {"y", 2.0}};
  // A negative power of a base that may be zero has no bound.
  auto inverse = eval_bounded(parse_expr(R"({"^": [{"s": "x"}, {"n": -1}]})"), values);
  ASSERT_TRUE(inverse.ok());
  // Evaluation still succeeds here: an infinite bound, not an error, says that nothing is known
  // about the accuracy.
  EXPECT_EQ(inverse->bound, INFINITY);
  // A zero factor carries its absolute error times the other factors.
  auto product = eval_bounded(parse_expr(R"({"*": [{"+": [{"n": 1e-16}, {"n": -1e-16}]}, {"n": 4}]})"), {});
  ASSERT_TRUE(product.ok());
  EXPECT_EQ(product->re, 0.0);
  // The two terms cancel to 0 but keep their rounding errors. A relative error means nothing at
  // zero, so the absolute one has to be carried into the product.
  EXPECT_GT(product->bound, 0.0);
  // The cube-root rule is not used here: (-8)^(1/3) is the principal root.
  auto root = eval_bounded(parse_expr(R"({"^": [{"n": -8}, {"q": [1, 3]}]})"), {});
  ASSERT_TRUE(root.ok());
  EXPECT_NEAR(root->im, 1.7320508075688772, 1e-15);
  // log of an exact 2: 1/|z| times the argument's bound, plus the rounding.
  auto log2 = eval_bounded(parse_expr(R"({"f": "log", "a": [{"s": "y"}]})"), values);
  ASSERT_TRUE(log2.ok());
  // The argument's bound is 2 eps and the slope at 2 is 0.5, which gives 1 eps; the second part
  // adds 2 * ln 2 eps, about 2.39 eps together.
  EXPECT_DOUBLE_EQ(log2->bound, 0.5 * 2.0 * kExprEps + std::log(2.0) * 2.0 * kExprEps);
  // Next to the branch point the square-root estimate keeps the bound finite.
  auto w = eval_bounded(parse_expr(R"({"f": "LambertW", "a": [{"n": -0.36787944117144233}]})"), {});
  ASSERT_TRUE(w.ok());
  EXPECT_TRUE(std::isfinite(w->bound));
  // The slope of W is unlimited at the branch point, but an argument error near 1e-16 moves W only
  // by about its square root, in the order of 1e-8. The arcsine at 1 behaves the same way.
  EXPECT_LT(w->bound, 1e-7);
  auto asin1 = eval_bounded(parse_expr(R"({"f": "asin", "a": [{"n": 1}]})"), {});
  ASSERT_TRUE(asin1.ok());
  EXPECT_LT(asin1->bound, 1e-7);
}

}  // namespace
}  // namespace qv
