/*
 * Tests the steps behind a formula procedure one at a time: conditions on the inputs, evaluation
 * of the outputs, and the check of the results against the equations. Procedures are built in
 * memory from small JSON expressions, and symbol values are passed in as a map. Evaluation ends in
 * one of three ways, as a list of values, a refusal with a message for the user, or a defect, and
 * the tests tell them apart by the type held.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/formula_steps.h"
#include "fixture.h"

namespace qv {
namespace {

// A condition is stored as a difference compared with zero, so x < 10 is written as x - 10 with
// the operator <.
pack::Condition condition(std::string diff, std::string op) {
  return pack::Condition{"c", parse_expr(diff), std::move(op)};
}

TEST(Conditions, OperatorsAgainstZero) {
  struct Case {
    const char* diff;
    const char* op;
    bool holds;
  };
  // Equality with zero has a tolerance between 1e-13 and 1e-11: the smaller number counts as zero
  // for !=, the larger does not. An expression without a real value fails its condition whatever
  // the operator, even !=.
  const Case cases[] = {
      {R"({"n": 1})", ">", true},        {R"({"n": 0})", ">", false},
      {R"({"n": -1})", "<", true},       {R"({"n": 0})", ">=", true},
      {R"({"n": 0})", "<=", true},       {R"({"n": 1e-13})", "!=", false},
      {R"({"n": 1e-11})", "!=", true},   {R"({"n": 1})", "==", false},
      // A negligible imaginary part is dropped; a larger one is no value.
      {R"({"c": [1, 1e-13]})", ">", true}, {R"({"c": [1, 1e-11]})", ">", false},
      {R"({"c": [0, 1]})", "!=", false}, {R"({"s": "nothing"})", "<=", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(condition_holds(condition(c.diff, c.op), {}), c.holds) << c.diff << " " << c.op;
  }
}

TEST(Conditions, FirstFailingInOrder) {
  pack::Procedure procedure;
  procedure.conditions.push_back(pack::Condition{"x > 0", parse_expr(R"({"s": "x"})"), ">"});
  procedure.conditions.push_back(pack::Condition{"x < 10", parse_expr(R"({"+": [{"s": "x"}, {"n": -10}]})"), "<"});
  EXPECT_EQ(first_failing_condition(procedure, {{"x", 5.0}}), nullptr);
  // 12 passes x > 0 and fails the second test, since 12 - 10 = 2 is not below 0. The pointer
  // returned refers to the condition inside the procedure, which must outlive it.
  const pack::Condition* failed = first_failing_condition(procedure, {{"x", 12.0}});
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed_condition_message(*failed), "the condition x < 10 does not hold for these inputs");
}

// An empty formula leaves the output without an expression, which is how the tests build an
// unfinished procedure.
pack::Procedure formula_procedure(std::vector<std::pair<std::string, std::string>> outputs) {
  pack::Procedure procedure;
  for (auto& [symbol, formula] : outputs) {
    pack::OutputSpec output;
    output.symbol = symbol;
    if (!formula.empty()) output.expr = parse_expr(formula);
    procedure.outputs.push_back(std::move(output));
  }
  return procedure;
}

template <class T>
bool holds(const FormulaOutputs& outputs) {
  return std::holds_alternative<T>(outputs);
}

TEST(FormulaOutputs, ValuesRefusalsAndDefects) {
  // The second output is -1 * 0, which is -0 in floating point. Comparing it with 0 would not show
  // the sign, so the sign bit is tested.
  auto both = evaluate_formula_outputs(
      formula_procedure({{"y", R"({"*": [{"n": 2}, {"s": "x"}]})"}, {"z", R"({"*": [{"n": -1}, {"n": 0}]})"}}),
      {{"x", 3.0}});
  ASSERT_TRUE(holds<std::vector<FormulaValue>>(both));
  const auto& values = std::get<std::vector<FormulaValue>>(both);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].value, 6.0);
  EXPECT_FALSE(std::signbit(values[1].value));  // -0 is written as 0

  // (-1)^0.5 is the imaginary unit, so the formula can be evaluated but has no real value, which
  // is a refusal and not a defect.
  auto complex = evaluate_formula_outputs(formula_procedure({{"y", R"({"^": [{"n": -1}, {"n": 0.5}]})"}}), {});
  ASSERT_TRUE(holds<FormulaRefusal>(complex));
  EXPECT_EQ(std::get<FormulaRefusal>(complex).message, "y has no real value for these inputs");

  // 1e-200 * 1e-200 underflows to 0: magnitude -400.
  auto underflow = evaluate_formula_outputs(formula_procedure({{"y", R"({"*": [{"n": 1e-200}, {"n": 1e-200}]})"}}), {});
  ASSERT_TRUE(holds<FormulaRefusal>(underflow));
  EXPECT_EQ(std::get<FormulaRefusal>(underflow).message,
            "with these inputs, y comes out at about 1e-400, smaller than the smallest number this program can "
            "represent (about 1e-308): it is effectively zero");
  // A true zero is an answer.
  EXPECT_TRUE(holds<std::vector<FormulaValue>>(
      evaluate_formula_outputs(formula_procedure({{"y", R"({"*": [{"n": 0}, {"n": 5}]})"}}), {})));

  // One output without a formula spoils the whole result, although y = 1 could be computed. The
  // next cases reach the same outcome through a symbol with no value and through 10^400.
  EXPECT_TRUE(holds<FormulaDefect>(evaluate_formula_outputs(formula_procedure({{"y", R"({"n": 1})"}, {"z", ""}}), {})));
  EXPECT_TRUE(holds<FormulaDefect>(evaluate_formula_outputs(formula_procedure({{"y", R"({"s": "q"})"}}), {})));
  EXPECT_TRUE(holds<FormulaDefect>(
      evaluate_formula_outputs(formula_procedure({{"y", R"({"^": [{"n": 10}, {"n": 400}]})"}}), {})));
}

TEST(FormulaOutputs, CheckValueOfTheEquations) {
  pack::Procedure procedure;
  procedure.equations.push_back(pack::Equation{parse_expr(R"({"s": "y"})"),
                                               parse_expr(R"({"*": [{"n": 2}, {"s": "x"}]})")});
  SymbolValues inputs{{"x", 3.0}};
  EXPECT_EQ(formula_check_value(procedure, inputs, {{"y", 6.0}}), 0.0);
  // The check value is relative: with y = 7 against 2 * 3 = 6 the difference is 1 and the sizes
  // add up to 13.
  EXPECT_DOUBLE_EQ(formula_check_value(procedure, inputs, {{"y", 7.0}}), 1.0 / 13.0);
  // A side that cannot be evaluated counts as the worst mismatch, while a procedure with no
  // equations has nothing to contradict and gives 0.
  EXPECT_EQ(formula_check_value(procedure, inputs, {}), INFINITY);  // y has no value
  EXPECT_EQ(formula_check_value(pack::Procedure{}, inputs, {}), 0.0);
  // A NaN residual does not change the check value.
  procedure.equations.insert(procedure.equations.begin(), pack::Equation{Expr::number(NAN), Expr::number(0.0)});
  // The NaN equation stands first, so the 1/13 of the second one must still come through after it.
  EXPECT_DOUBLE_EQ(formula_check_value(procedure, inputs, {{"y", 7.0}}), 1.0 / 13.0);
}

}  // namespace
}  // namespace qv
