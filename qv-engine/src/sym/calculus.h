#pragma once
// Derivatives, expansion and antiderivatives of symbolic expressions; every
// result is rebuilt through the canonical constructors.
#include <optional>
#include <string_view>

#include "sym/expr.h"

namespace qv {

SymExpr sym_diff(const SymExpr& e, std::string_view name);
SymExpr sym_expand(const SymExpr& e);
SymExpr expand_product(const SymExpr& a, const SymExpr& b);
// The antiderivative in one variable, or nothing when the expression is not
// a polynomial plus constant multiples of sin, cos and exp of a linear argument.
std::optional<SymExpr> sym_antiderivative(const SymExpr& e, std::string_view name);
SymExpr integrate_coeff_exprs(const SymList& coefficients, std::string_view name);

}  // namespace qv
