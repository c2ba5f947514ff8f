#pragma once
// Solving a relation (an equation between symbols, given as solved forms for
// each symbol) for its one missing symbol: the candidate search with its
// verification, and the user-facing words for its failures.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "expr/eval.h"
#include "pack/pack.h"

namespace qv {

namespace outcome {
struct Solved {
  double value = 0.0;  // SI units
  double error = 0.0;  // estimate of the absolute error, possibly infinite
};
// A known quantity breaks its symbol's sign rule.
struct SignViolation {
  std::string name;
  double value = 0.0;
};
// Every candidate broke the target's sign rule.
struct NoAdmissible {
  std::string name;
  std::vector<double> rejected;
};
struct NoRealValue {
  std::string name;
};
struct Ambiguous {
  std::string name;
  std::vector<double> values;
};
// The value lies beyond the range of a double, or underflows it.
struct OutOfRange {
  std::string name;
  double magnitude = 0.0;  // decimal
};
struct Unreliable {
  std::string name;
};
// An overflowing value whose sign the target's rule forbids.
struct ImpossibleSign {
  std::string name;
  double sign = 1.0;
  double magnitude = 0.0;
};
}  // namespace outcome

// The failures in their tag order, then Solved.
using RelationOutcome =
    std::variant<outcome::SignViolation, outcome::NoAdmissible, outcome::NoRealValue, outcome::Ambiguous,
                 outcome::OutOfRange, outcome::Unreliable, outcome::ImpossibleSign, outcome::Solved>;

// Finds the target's value from its solved forms. `values` holds every other
// symbol of the relation.
RelationOutcome check_assumptions(const pack::Relation& relation, std::string_view target,
                                  const SymbolValues& values);

struct ResidualCheck {
  double residual = 0.0;  // |sum of the residual terms| relative to their scale
  double bound = 0.0;     // the rounding bound of that sum, on the same scale
};
// None when a term fails to evaluate or is not finite.
std::optional<ResidualCheck> residual_check(const pack::Relation& relation, const SymbolValues& values);
// A residual that is zero to within 1e-9 or to within its rounding.
inline bool residual_passes(const ResidualCheck& check) {
  return check.residual <= 1e-9 || check.residual <= 4.0 * check.bound;
}

// The symbol that an input name or a target text designates: its name, its
// kind (with "kind/role"), a label phrase or its description.
std::optional<std::string> resolve_kind_role(std::span<const pack::RelationSymbol> symbols, const pack::Pack& pack,
                                             std::string_view text);

// The explanation of a failed outcome in the words of the user's quantities;
// empty when the outcome names no symbol of the relation. `shown` holds the
// text that stands for each given value.
std::string explain_domain_failure(std::span<const pack::RelationSymbol> symbols, const pack::Pack& pack,
                                   const RelationOutcome& failed, const std::map<std::string, std::string>& shown);

}  // namespace qv
