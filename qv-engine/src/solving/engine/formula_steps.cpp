// Conditions and formula outputs of procedures given by formulas.
#include "engine/formula_steps.h"

#include <charconv>
#include <cmath>

#include "expr/analysis.h"
#include "num/sigfig.h"

namespace qv {
namespace {

// The real part when the imaginary part is negligible, else NaN.
double real_or_nan(const TextResult<Complex>& z) {
  if (!z) return NAN;
  // The tolerance is relative above 1 and absolute below: a real part of 1000 lets an imaginary
  // part up to 1e-9 pass, a real part of 0.001 only up to 1e-12.
  if (std::fabs(z->im) > 1e-12 * std::fmax(1.0, std::fabs(z->re))) return NAN;
  return z->re;
}

bool is_zero_or_subnormal(double x) { return std::fabs(x) < kSmallestNormal; }

}  // namespace

bool condition_holds(const pack::Condition& condition, const SymbolValues& si_values) {
  // A NaN here makes each comparison below false. The "!=" case keeps to this because it tests a
  // magnitude with > instead of using the C++ != operator, which is true for NaN.
  double value = real_or_nan(eval_complex(condition.diff, si_values));
  const std::string& op = condition.op;
  if (op == ">") return value > 0.0;
  if (op == "<") return value < 0.0;
  if (op == ">=") return value >= 0.0;
  if (op == "<=") return value <= 0.0;
  // Differences up to 1e-12 count as equal, so rounding noise such as 1e-13 does not satisfy "!=",
  // though it would satisfy ">".
  if (op == "!=") return std::fabs(value) > 1e-12;
  return false;
}

const pack::Condition* first_failing_condition(const pack::Procedure& procedure, const SymbolValues& si_values) {
  for (const pack::Condition& condition : procedure.conditions) {
    // The pointer refers into the procedure's own list, so it is valid only while that list is
    // alive and unchanged.
    if (!condition_holds(condition, si_values)) return &condition;
  }
  return nullptr;
}

std::string failed_condition_message(const pack::Condition& condition) {
  return "the condition " + condition.text + " does not hold for these inputs";
}

FormulaOutputs evaluate_formula_outputs(const pack::Procedure& procedure, const SymbolValues& si_values) {
  // Checked before anything is evaluated, so a missing formula gives a defect even if an earlier
  // output would have been refused.
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (!output.expr) return FormulaDefect{};
  }
  std::vector<FormulaValue> values;
  for (const pack::OutputSpec& output : procedure.outputs) {
    auto z = eval_complex(*output.expr, si_values);
    if (!z) return FormulaDefect{};
    bool finite = std::isfinite(z->re) && std::isfinite(z->im);
    if (finite && std::fabs(z->im) > 1e-12 * std::fmax(1.0, std::fabs(z->re))) {
      return FormulaRefusal{output.symbol + " has no real value for these inputs"};
    }
    // A true zero passes if its magnitude is absent or not finite. A finite magnitude of -400.3 is
    // refused and shown as 1e-401, since floor rounds down.
    if (finite && is_zero_or_subnormal(z->re)) {
      // A zero that is an underflow, not a true zero, is no answer. Like
      // every refusal the text ends without a full stop: the answer adds it.
      auto m = expr_magnitude(*output.expr, si_values);
      if (m && std::isfinite(*m) && *m < -307.0) {
        return FormulaRefusal{"with these inputs, " + output.symbol + " comes out at about 1e" +
                              decimal_text(std::floor(*m), std::chars_format::fixed, 0) +
                              ", smaller than the smallest number this program can represent (about 1e-308): it "
                              "is effectively zero"};
      }
    }
    if (!finite) return FormulaDefect{};
    // Adding 0.0 turns -0.0 into 0.0, so no negative zero is returned.
    values.push_back({output.symbol, z->re + 0.0});
  }
  return values;
}

double formula_check_value(const pack::Procedure& procedure, const SymbolValues& si_values,
                           const std::vector<FormulaValue>& outputs) {
  // Works on a copy, where an output replaces an input of the same symbol.
  SymbolValues values = si_values;
  for (const FormulaValue& output : outputs) values[output.symbol] = output.value;
  double check = 0.0;
  for (const pack::Equation& equation : procedure.equations) {
    auto left = eval_complex(equation.lhs, values);
    auto right = eval_complex(equation.rhs, values);
    if (!left || !right) return INFINITY;
    double difference = float_hypot(left->re - right->re, left->im - right->im);
    // Sides 1000 and 1001 give 1/2001, about 0.0005; for small sides the floor of 1 makes the
    // residual absolute.
    double residual = difference / std::fmax(modulus(left.value()) + modulus(right.value()), 1.0);
    check = std::fmax(check, residual);  // a NaN residual leaves it unchanged
  }
  return check;
}

}  // namespace qv
