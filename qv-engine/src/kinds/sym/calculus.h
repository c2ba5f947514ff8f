#pragma once
// Derivatives, expansion and antiderivatives of symbolic expressions; every
// result is rebuilt through the canonical constructors.
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "sym/expr.h"

namespace qv {

SymExpr sym_diff(const SymExpr& e, std::string_view name);
SymExpr sym_expand(const SymExpr& e);
SymExpr expand_product(const SymExpr& a, const SymExpr& b);

// The state of one kind of bound on this thread.
struct BoundState {
  bool active = false;
  bool exceeded = false;
  bool work_limit_hit = false;
  std::uint64_t remaining = 0;
  std::uint64_t mark = 0;  // the work count last charged up to
};

// Charges the symbolic work (expressions made and compared, and the work
// count_sym_work adds) of the runtime's operations to its work limit. The
// outermost charge on a thread starts the count; every charge adds the work
// done since the one before, so nested operations count each step once and a
// long operation that charges on its way is stopped on its way.
class SymWorkCharge {
 public:
  SymWorkCharge();
  ~SymWorkCharge();
  SymWorkCharge(const SymWorkCharge&) = delete;
  SymWorkCharge& operator=(const SymWorkCharge&) = delete;
};
// Charges the work since the last charge (nothing outside every
// SymWorkCharge); true when it passed the work limit.
bool charge_sym_work();

// A bound on the work of one operation whose result may grow beyond any
// use. Past the bound the operation stops forming its result and the bound
// reports the overflow, for the operation to refuse its result. Only the
// outermost bound of a kind on a thread counts; without one nothing is bounded.
class ScopedBound {
 public:
  ScopedBound(const ScopedBound&) = delete;
  ScopedBound& operator=(const ScopedBound&) = delete;
  bool exceeded() const { return state_.exceeded; }

 protected:
  ScopedBound(BoundState& state, std::uint64_t limit, std::uint64_t mark);
  ~ScopedBound();
  BoundState& state_;

 private:
  bool outermost_;
};

// Bounds the products of terms that one operation multiplies out: nested
// powers of sums expand beyond any use ((((x + 1)^64 + 1)^64 + 1)^64 would
// take hours).
class ExpansionBound : public ScopedBound {
 public:
  static constexpr std::uint64_t kMaxTermProducts = 100000;
  ExpansionBound();
};
// Takes n products of terms from the active bound; false once it is exceeded.
bool take_term_products(std::uint64_t n);

// Bounds the symbolic work (expressions made and compared) of every
// derivative of one request: repeated derivatives grow without end (the
// k-th derivative of cos(x)*sec(x) has about k*k/4 terms of five factors).
// The same work is counted on the runtime's work limit.
class DerivativeBound : public ScopedBound {
 public:
  static constexpr std::uint64_t kMaxWorkSteps = 150000000;
  DerivativeBound();
  // True when the runtime's work limit, not this bound, stopped the derivative.
  bool work_limit_hit() const { return state_.work_limit_hit; }

 private:
  SymWorkCharge charge_;
};
// Charges the symbolic work done since the last charge to the active
// derivative bound and the work limit, and checks that `planned` more steps
// (the factors of the products of a product rule, the comparisons of
// collecting a large sum) still fit in both; false once either is exceeded.
bool take_derivative_work(std::uint64_t planned);
// What is left of the active derivative bound (all when there is none).
std::uint64_t derivative_work_left();

// Why an antiderivative was not found: a term is neither a polynomial nor a
// constant multiple of sin, cos and exp of a linear argument, or a term is a
// polynomial with a power above the polynomial limit.
enum class IntegrationFailure { NotPolynomial, PowerTooLarge };
// The antiderivative in one variable of a polynomial plus constant multiples
// of sin, cos and exp of a linear argument.
std::variant<SymExpr, IntegrationFailure> sym_antiderivative(const SymExpr& e, std::string_view name);
SymExpr integrate_coeff_exprs(const SymList& coefficients, std::string_view name);

}  // namespace qv
