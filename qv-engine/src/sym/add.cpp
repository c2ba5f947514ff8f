/*
 * Builds sums in one canonical form, so that like terms meet and cancel. sym_add flattens its
 * input, adds the plain numbers into one rational, collects the other terms by what remains
 * without their coefficient, and sorts the result. For example, 2*x + 3 + x becomes the number 3
 * and the term 3*x. sym_with_coefficient puts each collected term back together.
 */
#include <algorithm>
#include <map>

#include "sym/construct.h"
#include "sym/ordered.h"

namespace qv {

SymExpr sym_with_coefficient(Rational c, SymExpr rest) {
  if (sgn(c) == 0) return SymExpr::integer(0);
  if (is_one(rest)) return SymExpr::number(std::move(c));
  if (c == 1) return rest;
  // A number times a sum is spread over its terms, so the result is a sum and not a product.
  if (rest.is(SymVariant::Add)) return sym_add(distribute_coefficient(c, rest.items()));
  SymList factors;
  factors.push_back(SymExpr::number(std::move(c)));
  // Splices the factors in to keep the product flat with its number in front, where
  // sym_split_coefficient looks for it. A number already in `rest` would not be merged with c.
  if (rest.is(SymVariant::Mul)) {
    factors.insert(factors.end(), rest.items().begin(), rest.items().end());
  } else {
    factors.push_back(std::move(rest));
  }
  return SymExpr::raw_mul(std::move(factors));
}

SymExpr sym_add(SymList input) {
  SymList terms = flatten_one_level(std::move(input), SymVariant::Add);
  std::size_t infinities = 0;
  for (const auto& t : terms) {
    if (t.is(SymVariant::NaN)) return SymExpr::nan();
    if (t.is(SymVariant::ComplexInfinity)) ++infinities;
  }
  // One infinity absorbs the finite terms, but two have no defined sum. A NaN has already returned
  // from the loop, so it wins over both.
  if (infinities >= 2) return SymExpr::nan();
  if (infinities == 1) return SymExpr::complex_infinity();

  Rational total(0);
  std::map<SymExpr, Rational, SymExprLess> collected;
  for (auto& t : terms) {
    if (t.is_number()) {
      total += t.number_value();
      continue;
    }
    // x splits into 1 and x, 2*x into 2 and x; both land on the key x, whose coefficient becomes
    // 3.
    auto [c, rest] = sym_split_coefficient(t);
    auto found = collected.find(rest);
    if (found != collected.end()) {
      found->second += c;
    } else {
      collected.emplace(std::move(rest), std::move(c));
    }
  }
  SymList built;
  if (sgn(total) != 0) built.push_back(SymExpr::number(std::move(total)));
  for (auto& [rest, c] : collected) {
    if (sgn(c) == 0) continue;
    // A rest is never a sum, so each collected term stays one term.
    auto term = sym_with_coefficient(c, rest);
    if (!is_zero(term)) built.push_back(std::move(term));
  }
  if (built.empty()) return SymExpr::integer(0);
  // A lone term is returned bare, so a sum built here has at least two members.
  if (built.size() == 1) return std::move(built.front());
  std::stable_sort(built.begin(), built.end(), sym_less);
  return SymExpr::raw_add(std::move(built));
}

SymExpr sym_add2(SymExpr a, SymExpr b) { return sym_add(two_members(std::move(a), std::move(b))); }

SymExpr sym_sub2(SymExpr a, SymExpr b) { return sym_add2(std::move(a), sym_neg(std::move(b))); }

}  // namespace qv
