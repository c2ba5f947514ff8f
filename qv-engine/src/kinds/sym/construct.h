#pragma once
// The canonical constructors: every sum, product, power and function
// application of symbolic expressions is made here, so that equal
// computations give structurally equal trees. None of them fails: undefined
// results are ComplexInfinity ("zoo") and NaN.
#include <cstdint>
#include <optional>
#include <utility>

#include "sym/expr.h"

namespace qv {

// Sums.
SymExpr sym_add(SymList terms);
SymExpr sym_add2(SymExpr a, SymExpr b);
SymExpr sym_sub2(SymExpr a, SymExpr b);
// The term c * rest, distributing c over a sum.
SymExpr sym_with_coefficient(Rational c, SymExpr rest);

// Products and powers.
SymExpr sym_mul(SymList factors);
SymExpr sym_mul2(SymExpr a, SymExpr b);
SymExpr sym_neg(SymExpr x);
SymExpr sym_quotient(SymExpr a, SymExpr b);
SymExpr sym_sqrt(SymExpr x);
SymExpr sym_pow(SymExpr base, SymExpr exponent);
SymList distribute_coefficient(const Rational& c, const SymList& terms);
SymList pow_each(const SymList& factors, const SymExpr& exponent);

// The exact value of b**e, or nothing when it has none (a fractional power of
// a negative number, a root that is not exact, an exponent out of range).
std::optional<SymExpr> rational_pow(const Rational& b, const Rational& e);
// b**e for a positive rational b other than 1 and an exponent e that is not
// a number, in the one form its value has for real e: the base above 1 and
// no perfect power ((1/4)**x is 2**(-2*x)), the rational part of the
// exponent evaluated (2**(x + 1/2) is sqrt(2)*2**x).
SymExpr positive_rational_power(const Rational& b, SymExpr e);
// A radical c**(r/d) of an integer c > 1 with 0 < r/d < 1, the form
// rational_pow gives the irrational part of a root.
bool is_integer_radical(const SymExpr& f);
// The exact product of such radicals in the one form its value has: a
// rational times one reduced radical of their least common degree
// (sqrt(2)*sqrt(6) is 2*sqrt(3), 2**(2/3)*3**(1/3) is 12**(1/3)), or, when
// that radicand would be too large, one radical per distinct exponent. The
// coefficient and the radicals in order, or nothing when a part is out of range.
std::optional<std::pair<Rational, SymList>> merge_integer_radicals(const SymList& radicals);
// (a, c) with n = a**d * c, taking out every exact d-th power factor.
std::pair<mpz_class, mpz_class> split_perfect_power(const mpz_class& n, std::uint32_t d);

// Function application with its exact values and symmetries.
SymExpr sym_apply(FunctionKind kind, SymExpr x);
std::optional<SymExpr> exact_sin_pi(const Rational& c);
bool has_leading_minus(const SymExpr& x);
std::optional<SymExpr> negated_argument(const SymExpr& x);

}  // namespace qv
