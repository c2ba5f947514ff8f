#pragma once
// Numeric evaluation of symbolic expressions in doubles. Two rule sets share
// one walk: the strict one behind float() of an expression (every non-finite
// result fails) and the lenient one behind numeric evaluation by name, which
// keeps infinities and reports why it failed. Where a step leaves the double
// range (10**400 inside a sum), the walk is repeated in multi-precision
// floats, so a finite value is found though its parts are not doubles; a
// value beyond the double range is an infinity of its sign.
#include <functional>
#include <optional>
#include <string_view>
#include <variant>

#include "sym/expr.h"

namespace qv {

using SymbolLookup = std::function<std::optional<double>(std::string_view)>;
std::optional<double> no_symbol_values(std::string_view name);

enum class EvalfFailure : std::uint8_t { Domain, Undefined };
// The value, or why there is none (strict rules).
std::variant<double, EvalfFailure> sym_evalf(const SymExpr& e, const SymbolLookup& lookup);

// Failure codes of the lenient rules. OutOfRange: a step left even the
// multi-precision range, so the value is not known.
enum class NumericFailure : std::uint8_t { DivisionByZero = 0, OutOfRange = 1, Unbound = 2, Domain = 3 };
std::variant<double, NumericFailure> numeric_value(const SymExpr& e, const SymbolLookup& lookup);

}  // namespace qv
