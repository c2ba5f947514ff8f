/*
 * Builds simplified products and powers of symbolic expressions. A product is flattened, its
 * numbers multiplied into one coefficient and equal bases merged by adding their exponents; each
 * merged pair is then rebuilt as a power. Powers of products go back through the product builder,
 * so the two recurse into each other, and raw nodes are made once no rule applies. Negation,
 * quotients and square roots are phrased as these two operations and inherit their rules.
 */
#include <algorithm>
#include <map>

#include "sym/construct.h"
#include "sym/ordered.h"

namespace qv {
namespace {

// The base and exponent under which a factor merges with equal bases.
std::pair<SymExpr, SymExpr> base_and_exponent(const SymExpr& f) {
  if (f.is(SymVariant::Pow)) return {f.base(), f.exponent()};
  // Reading exp(x) as e**x lets exp(x)*exp(y) merge into one exponent x + y, which sym_pow turns
  // back into an Exp.
  if (f.is(SymVariant::Apply) && f.function() == FunctionKind::Exp) return {SymExpr::e(), f.argument()};
  return {f, SymExpr::integer(1)};
}

}  // namespace

// Multiplying 2 into the terms x and 3 gives 2*x and 6, which the caller adds up again.
SymList distribute_coefficient(const Rational& c, const SymList& terms) {
  SymList out;
  out.reserve(terms.size());
  for (const auto& t : terms) out.push_back(sym_mul2(SymExpr::number(c), t));
  return out;
}

SymList pow_each(const SymList& factors, const SymExpr& exponent) {
  SymList out;
  out.reserve(factors.size());
  for (const auto& f : factors) out.push_back(sym_pow(f, exponent));
  return out;
}

SymExpr sym_mul(SymList input) {
  SymList factors = flatten_one_level(std::move(input), SymVariant::Mul);
  bool infinite = false;
  bool zero = false;
  for (const auto& f : factors) {
    // NaN wins over zero and infinity, so it returns before either flag is used.
    if (f.is(SymVariant::NaN)) return SymExpr::nan();
    infinite = infinite || f.is(SymVariant::ComplexInfinity);
    zero = zero || is_zero(f);
  }
  // Infinity must be tested before zero, or 0 times infinity would come out as 0 instead of nan.
  if (infinite) return zero ? SymExpr::nan() : SymExpr::complex_infinity();
  if (zero) return SymExpr::integer(0);

  Rational coefficient(1);
  // Each base collects its exponents: x * x**2 is stored as x with [1, 2] and becomes x**3.
  std::map<SymExpr, SymList, SymExprLess> exponents;
  for (const auto& f : factors) {
    if (f.is_number()) {
      coefficient *= f.number_value();
      continue;
    }
    auto [base, exponent] = base_and_exponent(f);
    exponents[std::move(base)].push_back(std::move(exponent));
  }

  SymList kept;
  for (auto& [base, list] : exponents) {
    // The merged power may no longer be a Pow: x * x**-1 has exponent 0 and gives the Number 1,
    // hence the switch.
    SymExpr power = sym_pow(base, sym_add(std::move(list)));
    switch (power.variant()) {
      case SymVariant::Number: coefficient *= power.number_value(); break;
      case SymVariant::Mul:
        // Splicing in the factors keeps a Mul from nesting inside the result.
        for (const auto& f : power.items()) {
          if (f.is_number()) {
            coefficient *= f.number_value();
          } else {
            kept.push_back(f);
          }
        }
        break;
      case SymVariant::ComplexInfinity: return power;
      // Exponents that summed to NaN make the whole product undefined.
      case SymVariant::NaN: return power;
      default: kept.push_back(std::move(power));
    }
  }
  if (sgn(coefficient) == 0) return SymExpr::integer(0);
  if (kept.empty()) return SymExpr::number(std::move(coefficient));
  if (kept.size() == 1) {
    if (coefficient == 1) return std::move(kept.front());
    // A number times a lone sum is distributed, so negating x + 1 gives -x - 1. With further
    // factors the sum stays whole.
    if (kept.front().is(SymVariant::Add)) return sym_add(distribute_coefficient(coefficient, kept.front().items()));
    return SymExpr::raw_mul(two_members(SymExpr::number(std::move(coefficient)), std::move(kept.front())));
  }
  // The map ordered bases, not the powers built from them, so the factors need their own sort.
  std::stable_sort(kept.begin(), kept.end(), sym_less);
  // Inserted after the sort so that the coefficient stays in front; a coefficient of 1 is left
  // out.
  if (coefficient != 1) kept.insert(kept.begin(), SymExpr::number(std::move(coefficient)));
  return SymExpr::raw_mul(std::move(kept));
}

SymExpr sym_mul2(SymExpr a, SymExpr b) { return sym_mul(two_members(std::move(a), std::move(b))); }

SymExpr sym_neg(SymExpr x) { return sym_mul2(SymExpr::integer(-1), std::move(x)); }

SymExpr sym_quotient(SymExpr a, SymExpr b) { return sym_mul2(std::move(a), sym_pow(std::move(b), SymExpr::integer(-1))); }

SymExpr sym_sqrt(SymExpr x) { return sym_pow(std::move(x), SymExpr::number(rational_from_ints(1, 2))); }

namespace {

bool is_even_integer(const SymExpr& e) {
  if (!e.is_number() || !is_integer(e.number_value())) return false;
  // The numerator is the whole value here because the denominator was just found to be 1. Zero and
  // negative even numbers pass too.
  return mpz_even_p(e.number_value().get_num_mpz_t()) != 0;
}

bool is_half(const SymExpr& e) { return e.is_number() && e.number_value() == rational_from_ints(1, 2); }

// Rules for a base and exponent that are both defined and the exponent a Number.
SymExpr pow_with_number_exponent(const SymExpr& b, const SymExpr& e) {
  const Rational& n = e.number_value();
  if (b.is(SymVariant::Apply) && b.function() == FunctionKind::Abs && is_even_integer(e)) return sym_pow(b.argument(), e);
  // For sqrt(x**4) this builds Abs(x)**2, which the rule above reduces to x**2; sqrt(x**2) ends as
  // Abs(x).
  if (b.is(SymVariant::Pow) && is_half(e) && is_even_integer(b.exponent()) && sgn(b.exponent().number_value()) > 0 &&
      !is_symbol_free(b.base())) {
    return sym_pow(sym_apply(FunctionKind::Abs, b.base()), SymExpr::number(b.exponent().number_value() / 2));
  }
  if (b.is_number()) {
    if (auto exact = rational_pow(b.number_value(), n)) return std::move(*exact);
    if (sgn(b.number_value()) == 0) return sgn(n) < 0 ? SymExpr::complex_infinity() : SymExpr::integer(0);
  }
  // Multiplying exponents is sound for an integer n but not for a fraction: ((-1)**2)**(1/2) is 1,
  // not -1.
  if (is_integer(n)) {
    if (b.is(SymVariant::Apply) && b.function() == FunctionKind::Exp) {
      return sym_apply(FunctionKind::Exp, sym_mul2(b.argument(), e));
    }
    if (b.is(SymVariant::Pow)) return sym_pow(b.base(), sym_mul2(b.exponent(), e));
    if (b.is(SymVariant::Mul)) return sym_mul(pow_each(b.items(), e));
  }
  return SymExpr::raw_pow(b, e);
}

}  // namespace

SymExpr sym_pow(SymExpr b, SymExpr e) {
  if (b.is(SymVariant::NaN) || e.is(SymVariant::NaN)) return SymExpr::nan();
  // Tested after NaN but before the other bases, so nan**0 is nan while 0**0 and infinity**0 are
  // 1.
  if (is_zero(e)) return SymExpr::integer(1);
  if (is_one(e)) return b;
  if (b.is(SymVariant::E)) return sym_apply(FunctionKind::Exp, std::move(e));
  if (b.is(SymVariant::ComplexInfinity)) {
    if (!e.is_number()) return SymExpr::nan();
    return sgn(e.number_value()) < 0 ? SymExpr::integer(0) : SymExpr::complex_infinity();
  }
  if (is_one(b)) return SymExpr::integer(1);
  if (!e.is_number()) return SymExpr::raw_pow(std::move(b), std::move(e));
  return pow_with_number_exponent(b, e);
}

}  // namespace qv
