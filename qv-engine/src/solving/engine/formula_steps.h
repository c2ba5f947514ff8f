#pragma once
// The formula steps of a procedure solve: its validity conditions, the
// outputs of a formula procedure and the check value of its equations, all
// evaluated over the inputs in SI units.
#include <string>
#include <variant>
#include <vector>

#include "expr/eval.h"
#include "pack/pack.h"

namespace qv {

// The condition's difference compared with 0 by its operator; a value that
// is not real, or fails to evaluate, holds under no operator.
bool condition_holds(const pack::Condition& condition, const SymbolValues& si_values);
// The first condition of the procedure that does not hold, or null.
const pack::Condition* first_failing_condition(const pack::Procedure& procedure, const SymbolValues& si_values);
// "the condition {} does not hold for these inputs"
std::string failed_condition_message(const pack::Condition& condition);

struct FormulaValue {
  std::string symbol;
  double value = 0.0;  // real and finite
};
// The inputs refused, with the message for the user (without a full stop,
// as every refusal of a procedure).
struct FormulaRefusal {
  std::string message;
};
// An output without a formula, a formula that fails, or a non-finite value:
// a defect of the document or the engine, not of the inputs.
struct FormulaDefect {};

using FormulaOutputs = std::variant<std::vector<FormulaValue>, FormulaRefusal, FormulaDefect>;

// Every output's formula in the procedure's order; the first failure ends.
FormulaOutputs evaluate_formula_outputs(const pack::Procedure& procedure, const SymbolValues& si_values);

// The largest relative residual |left - right| / max(|left| + |right|, 1) of
// the procedure's equations over the inputs and outputs; 0 without
// equations, infinite when a side fails to evaluate.
double formula_check_value(const pack::Procedure& procedure, const SymbolValues& si_values,
                           const std::vector<FormulaValue>& outputs);

}  // namespace qv
