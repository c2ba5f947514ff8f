#include "sym/coeffs.h"

#include <algorithm>
#include <limits>

#include "sym/calculus.h"
#include "sym/construct.h"

namespace qv {
namespace {

enum class Shape { Free, Polynomial, NotPolynomial };

// The shape of e in the named symbol, in one walk: free of it, a polynomial
// in it with no power above max_power, or neither. Checked before any
// coefficient is formed, so that an expression that is refused costs no
// multiplication.
[[gnu::noinline]] Shape polynomial_shape(const SymExpr& e, std::string_view name, long max_power) {
  switch (e.variant()) {
    case SymVariant::Symbol: return e.name() == name ? Shape::Polynomial : Shape::Free;
    case SymVariant::Add:
    case SymVariant::Mul: {
      Shape shape = Shape::Free;
      for (const auto& item : e.items()) {
        const Shape s = polynomial_shape(item, name, max_power);
        if (s == Shape::NotPolynomial) return s;
        if (s == Shape::Polynomial) shape = s;
      }
      return shape;
    }
    case SymVariant::Pow: {
      const Shape base = polynomial_shape(e.base(), name, max_power);
      const Shape exponent = polynomial_shape(e.exponent(), name, max_power);
      if (base == Shape::NotPolynomial || exponent != Shape::Free) return Shape::NotPolynomial;
      if (base == Shape::Free) return Shape::Free;
      const SymExpr& x = e.exponent();
      const bool small_power = x.is_number() && is_integer(x.number_value()) && sgn(x.number_value()) >= 0 &&
                               x.number_value() <= max_power;
      return small_power ? Shape::Polynomial : Shape::NotPolynomial;
    }
    case SymVariant::Apply:
      return polynomial_shape(e.argument(), name, max_power) == Shape::Free ? Shape::Free : Shape::NotPolynomial;
    default: return Shape::Free;
  }
}

bool all_numbers(const SymList& list) {
  return std::all_of(list.begin(), list.end(), [](const SymExpr& e) { return e.is_number(); });
}

// Products of rationals cost a fraction of products of terms in the bound.
constexpr std::uint64_t kNumberProductsPerTerm = 4;

std::uint64_t nonzero_count(const SymList& list) {
  return static_cast<std::uint64_t>(std::count_if(list.begin(), list.end(), [](const SymExpr& e) { return !is_zero(e); }));
}

// The product of two lists of rational coefficients, in exact rationals.
SymList mul_number_lists(const SymList& a, const SymList& b) {
  if (!take_term_products(nonzero_count(a) * nonzero_count(b) / kNumberProductsPerTerm)) {
    return SymList(a.size() + b.size() - 1, SymExpr::integer(0));  // refused by the caller's bound
  }
  std::vector<Rational> product(a.size() + b.size() - 1, Rational(0));
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Rational& ai = a[i].number_value();
    if (sgn(ai) == 0) continue;
    for (std::size_t j = 0; j < b.size(); ++j) {
      if (sgn(b[j].number_value()) != 0) product[i + j] += ai * b[j].number_value();
    }
  }
  const SymExpr zero = SymExpr::integer(0);
  SymList out;
  out.reserve(product.size());
  for (auto& q : product) out.push_back(sgn(q) == 0 ? zero : SymExpr::number(std::move(q)));
  return out;
}

// One sum per degree from the contributions collected for it.
SymList sum_buckets(std::vector<SymList> buckets) {
  const SymExpr zero = SymExpr::integer(0);
  SymList out;
  out.reserve(buckets.size());
  for (auto& bucket : buckets) out.push_back(bucket.empty() ? zero : sym_add(std::move(bucket)));
  return out;
}

// The coefficients of an expression known to be a polynomial in the symbol,
// or nothing for a part free of it (its list would be itself alone): one
// walk, no test of freedom repeated at every level.
std::optional<SymList> coeffs_of(const SymExpr& e, std::string_view name);

SymList own_list(const SymExpr& e, std::optional<SymList> coeffs) {
  if (coeffs) return std::move(*coeffs);
  return SymList{e};
}

[[gnu::noinline]] std::optional<SymList> coeffs_of_sum(const SymExpr& e, std::string_view name) {
  std::vector<SymList> buckets(1);
  bool free = true;
  for (const auto& term : e.items()) {
    auto coeffs = coeffs_of(term, name);
    if (!coeffs) {
      buckets[0].push_back(term);
      continue;
    }
    free = false;
    SymList& r = *coeffs;
    if (r.size() > buckets.size()) buckets.resize(r.size());
    for (std::size_t k = 0; k < r.size(); ++k) {
      if (!is_zero(r[k])) buckets[k].push_back(std::move(r[k]));
    }
  }
  if (free) return std::nullopt;
  return sum_buckets(std::move(buckets));
}

[[gnu::noinline]] std::optional<SymList> coeffs_of_product(const SymExpr& e, std::string_view name) {
  std::vector<std::optional<SymList>> lists;
  lists.reserve(e.items().size());
  bool free = true;
  for (const auto& factor : e.items()) {
    lists.push_back(coeffs_of(factor, name));
    free = free && !lists.back();
  }
  if (free) return std::nullopt;
  SymList acc{SymExpr::integer(1)};
  for (std::size_t i = 0; i < lists.size(); ++i) acc = mul_coeff_lists(acc, own_list(e.items()[i], std::move(lists[i])));
  return acc;
}

[[gnu::noinline]] std::optional<SymList> coeffs_of_power(const SymExpr& e, std::string_view name) {
  auto base = coeffs_of(e.base(), name);
  if (!base) return std::nullopt;  // the shape check leaves no symbol in the exponent
  const long n = e.exponent().number_value().get_num().get_si();
  if (e.base().is(SymVariant::Symbol)) {
    // The symbol itself to the power n: a single coefficient 1 at degree n.
    SymList out(static_cast<std::size_t>(n) + 1, SymExpr::integer(0));
    out.back() = SymExpr::integer(1);
    return out;
  }
  SymList acc{SymExpr::integer(1)};
  for (long i = 0; i < n; ++i) acc = mul_coeff_lists(acc, *base);
  return acc;
}

std::optional<SymList> coeffs_of(const SymExpr& e, std::string_view name) {
  switch (e.variant()) {
    case SymVariant::Symbol:
      if (e.name() != name) return std::nullopt;
      return SymList{SymExpr::integer(0), SymExpr::integer(1)};
    case SymVariant::Add: return coeffs_of_sum(e, name);
    case SymVariant::Mul: return coeffs_of_product(e, name);
    case SymVariant::Pow: return coeffs_of_power(e, name);
    default: return std::nullopt;  // free of the symbol (the shape check refused the rest)
  }
}

}  // namespace

SymList mul_coeff_lists(const SymList& a, const SymList& b) {
  if (all_numbers(a) && all_numbers(b)) return mul_number_lists(a, b);
  // Coefficients are multiplied out as they are formed: kept as products of
  // sums, a power's coefficients would grow without bound.
  std::vector<SymList> buckets(a.size() + b.size() - 1);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (is_zero(a[i])) continue;
    for (std::size_t j = 0; j < b.size(); ++j) {
      if (!is_zero(b[j])) buckets[i + j].push_back(expand_product(a[i], b[j]));
    }
  }
  return sum_buckets(std::move(buckets));
}

std::optional<SymList> coeff_exprs(const SymExpr& e, std::string_view name) {
  if (polynomial_shape(e, name, kMaxPolynomialPower) == Shape::NotPolynomial) return std::nullopt;
  return own_list(e, coeffs_of(e, name));
}

bool is_polynomial_in(const SymExpr& e, std::string_view name, long max_power) {
  return polynomial_shape(e, name, max_power) != Shape::NotPolynomial;
}

bool is_polynomial_past_power_limit(const SymExpr& e, std::string_view name) {
  return polynomial_shape(e, name, kMaxPolynomialPower) == Shape::NotPolynomial &&
         polynomial_shape(e, name, std::numeric_limits<long>::max()) != Shape::NotPolynomial;
}

std::variant<Poly, PolyFailure> expr_to_poly(const SymExpr& e, const std::string& generator) {
  auto c = coeff_exprs(e, generator);
  if (!c) return is_polynomial_past_power_limit(e, generator) ? PolyFailure::PowerTooLarge : PolyFailure::NotPolynomial;
  RationalList coeffs;
  coeffs.reserve(c->size());
  for (const auto& entry : *c) {
    if (!entry.is_number()) return PolyFailure::IrrationalCoefficient;
    coeffs.push_back(entry.number_value());
  }
  return poly_from_coeffs(generator, std::move(coeffs));
}

SymExpr sym_subs(const SymExpr& e, const std::vector<SubsPair>& pairs) {
  auto each = [&pairs](const SymList& items) {
    SymList out;
    out.reserve(items.size());
    for (const auto& item : items) out.push_back(sym_subs(item, pairs));
    return out;
  };
  switch (e.variant()) {
    case SymVariant::Symbol:
      for (const auto& pair : pairs) {
        if (pair.name == e.name()) return pair.replacement;
      }
      return e;
    case SymVariant::Add: return sym_add(each(e.items()));
    case SymVariant::Mul: return sym_mul(each(e.items()));
    case SymVariant::Pow: return sym_pow(sym_subs(e.base(), pairs), sym_subs(e.exponent(), pairs));
    case SymVariant::Apply: return sym_apply(e.function(), sym_subs(e.argument(), pairs));
    default: return e;
  }
}

}  // namespace qv
