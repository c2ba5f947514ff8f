/*
 * Checks how JSON expression nodes become Expr trees and which exact error text a malformed node
 * gives. JSON text is parsed first and then passed to the node reader, which picks the node type
 * from the keys present and reads child nodes recursively. An error in a child becomes the error
 * of the whole expression.
 */
#include <gtest/gtest.h>

#include <string>

#include "expr/expr.h"
#include "json/read.h"

namespace qv {
namespace {

// A JSON syntax error is recorded as a test failure here, so it is not mistaken for an error of
// the expression reader, whose result is returned unchanged.
TextResult<Expr> read(std::string_view json) {
  JsonReadResult parsed = json_read(json);
  EXPECT_TRUE(parsed.ok()) << json << ": " << parsed.error;
  return read_expr_node(parsed.value);
}

TEST(ReadExprNode, KeysDecideInTheirOrder) {
  // Both keys are usable, and "n" is tried before "s", so the symbol is ignored.
  auto number = read(R"({"n": 2, "s": "x"})");
  ASSERT_TRUE(number.ok());
  EXPECT_EQ(number->tag, ExprTag::Number);
  EXPECT_EQ(number->x, 2.0);

  auto symbol = read(R"({"k": 1, "s": "x"})");  // a "k" that is no text is passed over
  ASSERT_TRUE(symbol.ok());
  EXPECT_EQ(symbol->tag, ExprTag::Symbol);
  EXPECT_EQ(symbol->symbol, "x");

  // A "q" that holds no list is passed over in the same way, and "c" decides.
  auto complex = read(R"({"q": "x", "c": [1, 2]})");
  ASSERT_TRUE(complex.ok());
  EXPECT_EQ(complex->tag, ExprTag::Complex);
  EXPECT_EQ(complex->x, 1.0);
  EXPECT_EQ(complex->y, 2.0);
}

TEST(ReadExprNode, UnusableListItemsTakeDefaults) {
  // Each position has its own default. A rational's second item falls back to 1, so the value
  // stays 1/1 instead of dividing by zero.
  auto rational = read(R"({"q": [1, "a"]})");
  ASSERT_TRUE(rational.ok());
  EXPECT_EQ(rational->tag, ExprTag::Rational);
  EXPECT_EQ(rational->x, 1.0);
  EXPECT_EQ(rational->y, 1.0);

  // The real part of a complex number falls back to 0, and the usable second item keeps its place.
  auto complex = read(R"({"c": ["a", 2]})");
  ASSERT_TRUE(complex.ok());
  EXPECT_EQ(complex->x, 0.0);
  EXPECT_EQ(complex->y, 2.0);

  // Short lists are outside the format; they read with defaults, never crash.
  auto short_rational = read(R"({"q": [3]})");
  ASSERT_TRUE(short_rational.ok());
  EXPECT_EQ(short_rational->x, 3.0);
  EXPECT_EQ(short_rational->y, 1.0);
}

TEST(ReadExprNode, Constants) {
  auto e = read(R"({"k": "e"})");
  auto pi = read(R"({"k": "pi"})");
  ASSERT_TRUE(e.ok() && pi.ok());
  // Compared exactly, so the reader must give the double nearest to each constant.
  EXPECT_EQ(e->x, 2.718281828459045);
  EXPECT_EQ(pi->x, 3.141592653589793);
}

TEST(ReadExprNode, Trees) {
  auto sum = read(R"({"+": [{"s": "x"}, {"*": [{"n": 2}, {"s": "y"}]}]})");
  ASSERT_TRUE(sum.ok());
  ASSERT_EQ(sum->tag, ExprTag::Add);
  ASSERT_EQ(sum->children.size(), 2u);
  EXPECT_EQ(sum->children[1].tag, ExprTag::Mul);
  EXPECT_EQ(sum->children[1].children[1].symbol, "y");

  // Only the last two nodes of a power count.
  auto power = read(R"({"^": [{"n": 1}, {"n": 2}, {"n": 3}]})");
  ASSERT_TRUE(power.ok());
  ASSERT_EQ(power->tag, ExprTag::Pow);
  EXPECT_EQ(power->base().x, 2.0);
  EXPECT_EQ(power->exponent().x, 3.0);

  auto function = read(R"({"f": "log1p", "a": [{"s": "x"}]})");
  ASSERT_TRUE(function.ok());
  EXPECT_EQ(function->tag, ExprTag::Function);
  EXPECT_EQ(function->function, ExprFunction::Log1p);

  // The reader does not check the argument count of sin, so code that uses the tree cannot assume
  // a first child exists.
  auto empty_call = read(R"({"f": "sin", "a": []})");
  ASSERT_TRUE(empty_call.ok());
  EXPECT_TRUE(empty_call->children.empty());
}

TEST(ReadExprNode, LambertWBranches) {
  auto principal = read(R"({"f": "LambertW", "a": [{"s": "x"}]})");
  ASSERT_TRUE(principal.ok());
  EXPECT_EQ(principal->function, ExprFunction::LambertW);

  // An explicit branch 0 gives the same function as leaving the branch out.
  auto zero = read(R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 0}]})");
  ASSERT_TRUE(zero.ok());
  EXPECT_EQ(zero->function, ExprFunction::LambertW);

  // Branch -1 is told apart by the function value, not by the number of children: branch 0 may be
  // written out too.
  auto lower = read(R"({"f": "LambertW", "a": [{"s": "x"}, {"n": -1}]})");
  ASSERT_TRUE(lower.ok());
  EXPECT_EQ(lower->function, ExprFunction::LambertWLower);
  EXPECT_EQ(lower->children.size(), 2u);  // the branch node stays in the list
}

TEST(ReadExprNode, ErrorTexts) {
  // Constant and function names are case-sensitive, and a call without "a" is no known node.
  // LambertW checks its arguments itself, so an object there gives its own message where sin gives
  // "bad list". Refused branches are printed without an exponent: 1e20 in full, 1.5e-7 as
  // 0.00000015 and -2.0 as -2. In the last case the second child fails first, so the unknown
  // constant after it is not reported.
  const std::pair<const char*, const char*> cases[] = {
      {R"([1])", "an expression node must be an object"},
      {R"({"n": "1"})", "bad number"},
      {R"({"n": 1e999})", "bad number"},
      {R"({"k": "E"})", "unknown constant E"},
      {R"({"c": 1})", "bad complex"},
      {R"({"s": 1})", "bad symbol"},
      {R"({"+": {}})", "bad list"},
      {R"({"*": 3})", "bad list"},
      {R"({"^": [{"n": 1}]})", "bad power"},
      {R"({"^": [{"n": 1}, {}]})", "unknown expression node"},
      {R"({})", "unknown expression node"},
      {R"({"f": "sin"})", "unknown expression node"},
      {R"({"f": "Sin", "a": []})", "unsupported function Sin"},
      {R"({"f": 3, "a": []})", "unsupported function "},
      {R"({"f": "sin", "a": 1})", "bad list"},
      {R"({"f": "LambertW", "a": []})", "bad LambertW arguments"},
      {R"({"f": "LambertW", "a": [{"n": 1}, {"n": 0}, {"n": 0}]})", "bad LambertW arguments"},
      {R"({"f": "LambertW", "a": {"n": 1}})", "bad LambertW arguments"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"s": "k"}]})", "bad LambertW branch"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 1}]})", "unsupported LambertW branch 1"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 0.5}]})", "unsupported LambertW branch 0.5"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": -2.0}]})", "unsupported LambertW branch -2"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 1e20}]})", "unsupported LambertW branch 100000000000000000000"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 1.5e-7}]})", "unsupported LambertW branch 0.00000015"},
      {R"({"+": [{"n": 1}, {"s": 2}, {"k": "x"}]})", "bad symbol"},
  };
  for (const auto& [json, message] : cases) {
    auto node = read(json);
    // ASSERT ends the test here, so error() is not asked of a node that was read successfully.
    ASSERT_FALSE(node.ok()) << json;
    EXPECT_EQ(node.error(), message) << json;
  }
}

TEST(ReadExprList, RequiresAList) {
  JsonReadResult parsed = json_read(R"([{"n": 1}, {"s": "x"}])");
  ASSERT_TRUE(parsed.ok());
  auto nodes = read_expr_list(parsed.value);
  ASSERT_TRUE(nodes.ok());
  EXPECT_EQ(nodes->size(), 2u);
  // The list reader takes the array itself, not a node around it, and gives the same text as a bad
  // list inside a node.
  EXPECT_EQ(read_expr_list(JsonValue::text("x")).error(), "bad list");
}

}  // namespace
}  // namespace qv
