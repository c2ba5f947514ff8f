/*
 * Gives tests short builders for symbolic expressions and a recursive dump of the resulting tree.
 * The builders add, mul, pw and fn go through the kernel's sym_ functions, so the tree can differ
 * from what was written; the dump shows which nodes really came out.
 */
#pragma once
// Builders and a structural dump for the symbolic kernel tests.
#include <string>

#include "sym/construct.h"
#include "sym/print.h"

namespace qv::symtest {

// The denominator is cast to unsigned, so it must be positive and the sign belongs in the
// numerator: n(-1, 2) is -1/2.
inline SymExpr n(long a, long b = 1) { return SymExpr::number(rational_from_ints(a, static_cast<unsigned long>(b))); }
inline SymExpr s(const char* name) { return SymExpr::symbol(name); }
inline SymExpr add(SymList t) { return sym_add(std::move(t)); }
inline SymExpr mul(SymList f) { return sym_mul(std::move(f)); }
inline SymExpr pw(SymExpr b, SymExpr e) { return sym_pow(std::move(b), std::move(e)); }
inline SymExpr fn(FunctionKind k, SymExpr x) { return sym_apply(k, std::move(x)); }
inline SymExpr zoo() { return SymExpr::complex_infinity(); }
inline SymExpr nan() { return SymExpr::nan(); }

// The tree with its variants spelled out: Add[...], Mul[...], Pow(b, e), sin(x).
inline std::string tree(const SymExpr& e) {
  auto list = [](const char* head, const SymList& items) {
    std::string out = head;
    out += "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + tree(items[i]);
    return out + "]";
  };
  switch (e.variant()) {
    case SymVariant::Add: return list("Add", e.items());
    case SymVariant::Mul: return list("Mul", e.items());
    case SymVariant::Pow: return "Pow(" + tree(e.base()) + ", " + tree(e.exponent()) + ")";
    case SymVariant::Apply: return std::string(function_kind_name(e.function())) + "(" + tree(e.argument()) + ")";
    // Numbers, symbols and constants have no children to descend into, so the recursion ends here.
    default: return sym_to_string(e);
  }
}

}  // namespace qv::symtest
