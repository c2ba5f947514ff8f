#pragma once
// Derivatives, expansion and antiderivatives of symbolic expressions; every
// result is rebuilt through the canonical constructors.
#include <optional>
#include <string_view>
#include <variant>

#include "sym/expr.h"

namespace qv {

SymExpr sym_diff(const SymExpr& e, std::string_view name);
SymExpr sym_expand(const SymExpr& e);
SymExpr expand_product(const SymExpr& a, const SymExpr& b);

// Bounds the products of terms that one operation multiplies out: nested
// powers of sums expand beyond any use ((((x + 1)^64 + 1)^64 + 1)^64 would
// take hours). Past the bound a product is left as it is and the bound
// reports the overflow, for the operation to refuse its result. Only the
// outermost bound of a thread counts; without one nothing is bounded.
class ExpansionBound {
 public:
  static constexpr std::uint64_t kMaxTermProducts = 100000;
  ExpansionBound();
  ~ExpansionBound();
  ExpansionBound(const ExpansionBound&) = delete;
  ExpansionBound& operator=(const ExpansionBound&) = delete;
  bool exceeded() const;

 private:
  bool outermost_;
};
// Takes n products of terms from the active bound; false once it is exceeded.
bool take_term_products(std::uint64_t n);
// Why an antiderivative was not found: a term is neither a polynomial nor a
// constant multiple of sin, cos and exp of a linear argument, or a term is a
// polynomial with a power above the polynomial limit.
enum class IntegrationFailure { NotPolynomial, PowerTooLarge };
// The antiderivative in one variable of a polynomial plus constant multiples
// of sin, cos and exp of a linear argument.
std::variant<SymExpr, IntegrationFailure> sym_antiderivative(const SymExpr& e, std::string_view name);
SymExpr integrate_coeff_exprs(const SymList& coefficients, std::string_view name);

}  // namespace qv
