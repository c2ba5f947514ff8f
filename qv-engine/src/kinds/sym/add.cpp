/*
 * Builds sums in canonical form: one number at most, like terms merged under one coefficient,
 * terms in sym_less order, and no sum around fewer than two terms. sym_add flattens its input,
 * settles undefined and infinite terms, then collects coefficients in a map keyed by the rest of
 * the term. A sum plus one plain term goes through extend_sum instead, which relies on that sum
 * being canonical and hands back to the full collection when the merged term is itself a sum.
 */
#include <algorithm>
#include <map>
#include <optional>

#include "sym/construct.h"
#include "sym/ordered.h"

namespace qv {

// Puts a split term back together. The rest must not carry a number of its own, because the
// factors go to raw_mul as they are: 3 and x*y give the factors 3, x, y.
SymExpr sym_with_coefficient(Rational c, SymExpr rest) {
  if (sgn(c) == 0) return SymExpr::integer(0);
  if (is_one(rest)) return SymExpr::number(std::move(c));
  if (c == 1) return rest;
  // A sum takes the coefficient into its terms, so the result can be an Add rather than one
  // product; extend_sum tests for that.
  if (rest.is(SymVariant::Add)) return sym_add(distribute_coefficient(c, rest.items()));
  SymList factors;
  factors.push_back(SymExpr::number(std::move(c)));
  if (rest.is(SymVariant::Mul)) {
    factors.insert(factors.end(), rest.items().begin(), rest.items().end());
  } else {
    factors.push_back(std::move(rest));
  }
  return SymExpr::raw_mul(std::move(factors));
}

namespace {

// Whether a term of a canonical sum is c * rest for some coefficient c,
// compared factor by factor without building the term's rest.
bool term_has_rest(const SymExpr& term, const SymExpr& rest) {
  if (!term.is(SymVariant::Mul) || !term.items().front().is_number()) return sym_eq(term, rest);
  const SymList& factors = term.items();
  if (!rest.is(SymVariant::Mul)) return factors.size() == 2 && sym_eq(factors[1], rest);
  const SymList& wanted = rest.items();
  // The extra factor is the coefficient in front: 3*x*y has three factors against two in x*y,
  // hence the offset of one below.
  if (factors.size() != wanted.size() + 1) return false;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (!sym_eq(factors[i + 1], wanted[i])) return false;
  }
  return true;
}

SymExpr assemble_sum(SymList terms) {
  if (terms.empty()) return SymExpr::integer(0);
  if (terms.size() == 1) return std::move(terms.front());
  return SymExpr::raw_add(std::move(terms));
}

// A canonical sum plus one term that is neither a sum nor undefined: the
// term is collected with its like term, or placed in order, without
// rebuilding the others (a sum built term by term stays near-linear).
std::optional<SymExpr> extend_sum(const SymExpr& sum, const SymExpr& t) {
  SymList terms = sum.items();
  if (t.is_number()) {
    Rational total = t.number_value();
    // A canonical sum holds its number at the front, so no other place is searched. Adding -3 to 3
    // + x leaves x alone.
    if (terms.front().is_number()) {
      total += terms.front().number_value();
      terms.erase(terms.begin());
    }
    if (sgn(total) != 0) terms.insert(terms.begin(), SymExpr::number(std::move(total)));
    return assemble_sum(std::move(terms));
  }
  auto [c, rest] = sym_split_coefficient(t);
  for (std::size_t i = 0; i < terms.size(); ++i) {
    if (terms[i].is_number() || !term_has_rest(terms[i], rest)) continue;
    // Like terms are already merged in the sum, so the first match is the last. Adding 3*x to 2*x
    // + y removes 2*x and places 5*x; a total of zero places nothing.
    c += sym_split_coefficient(terms[i]).first;
    terms.erase(terms.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  if (sgn(c) != 0) {
    SymExpr term = sym_with_coefficient(std::move(c), std::move(rest));
    if (term.is(SymVariant::Add)) return std::nullopt;  // not a canonical term: full collection
    terms.insert(std::upper_bound(terms.begin(), terms.end(), term, sym_less), std::move(term));
  }
  return assemble_sum(std::move(terms));
}

bool plain_term(const SymExpr& t) {
  return !t.is(SymVariant::Add) && !t.is(SymVariant::ComplexInfinity) && !t.is(SymVariant::NaN);
}

}  // namespace

SymExpr sym_add(SymList input) {
  if (input.size() == 2) {
    const bool first_sum = input[0].is(SymVariant::Add) && plain_term(input[1]);
    const bool second_sum = input[1].is(SymVariant::Add) && plain_term(input[0]);
    if (first_sum || second_sum) {
      if (auto extended = extend_sum(input[first_sum ? 0 : 1], input[first_sum ? 1 : 0])) return std::move(*extended);
    }
  }
  SymList terms = flatten_one_level(std::move(input), SymVariant::Add);
  std::size_t infinities = 0;
  for (const auto& t : terms) {
    if (t.is(SymVariant::NaN)) return SymExpr::nan();
    if (t.is(SymVariant::ComplexInfinity)) ++infinities;
  }
  // Decided after the loop, so that a NaN behind an infinity still wins. One infinity absorbs the
  // finite terms, two have no defined sum.
  if (infinities >= 2) return SymExpr::nan();
  if (infinities == 1) return SymExpr::complex_infinity();

  Rational total(0);
  std::map<SymExpr, Rational, SymExprLess> collected;
  for (auto& t : terms) {
    if (t.is_number()) {
      total += t.number_value();
      continue;
    }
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
  if (built.size() == 1) return std::move(built.front());
  // The map ordered the bare rests; with their coefficients on, the terms need sorting again, and
  // the upper_bound in extend_sum depends on this order.
  std::stable_sort(built.begin(), built.end(), sym_less);
  return SymExpr::raw_add(std::move(built));
}

SymExpr sym_add2(SymExpr a, SymExpr b) { return sym_add(two_members(std::move(a), std::move(b))); }

SymExpr sym_sub2(SymExpr a, SymExpr b) { return sym_add2(std::move(a), sym_neg(std::move(b))); }

}  // namespace qv
