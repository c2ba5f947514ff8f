#include <algorithm>
#include <map>
#include <optional>

#include "sym/construct.h"
#include "sym/ordered.h"

namespace qv {
namespace {

// The base and exponent under which a factor merges with equal bases.
std::pair<SymExpr, SymExpr> base_and_exponent(const SymExpr& f) {
  if (f.is(SymVariant::Pow)) return {f.base(), f.exponent()};
  if (f.is(SymVariant::Apply) && f.function() == FunctionKind::Exp) return {SymExpr::e(), f.argument()};
  return {f, SymExpr::integer(1)};
}

// Whether f merges under the given base, without building its exponent.
bool has_base(const SymExpr& f, const SymExpr& base) {
  if (f.is(SymVariant::Pow)) return sym_eq(f.base(), base);
  if (f.is(SymVariant::Apply) && f.function() == FunctionKind::Exp) return base.is(SymVariant::E);
  return sym_eq(f, base);
}

}  // namespace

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

namespace {

using ExponentMap = std::map<SymExpr, SymList, SymExprLess>;

// k with b = k * a when the sums a and b have the same terms up to one
// rational factor (x - y and 2*y - 2*x, k = -2), else nothing.
std::optional<Rational> sum_ratio(const SymExpr& a, const SymExpr& b) {
  count_sym_work(1);  // the pair, also when the sizes rule it out
  if (a.items().size() != b.items().size()) return std::nullopt;
  count_sym_work(a.items().size() + b.items().size());
  std::map<SymExpr, Rational, SymExprLess> terms;
  for (const auto& t : a.items()) {
    auto [c, rest] = sym_split_coefficient(t);
    terms.emplace(std::move(rest), std::move(c));
  }
  std::optional<Rational> ratio;
  for (const auto& t : b.items()) {
    auto [c, rest] = sym_split_coefficient(t);
    auto found = terms.find(rest);
    if (found == terms.end()) return std::nullopt;
    Rational k = c / found->second;
    if (ratio && *ratio != k) return std::nullopt;
    ratio = std::move(k);
  }
  return ratio;
}

bool all_integers(const SymList& exponents) {
  return std::all_of(exponents.begin(), exponents.end(),
                     [](const SymExpr& e) { return e.is_number() && is_integer(e.number_value()); });
}

// The merges among sums of one proportional key, in the order of the map:
// each sum takes every later one with integer exponents that is its
// rational multiple. Only the sums with integer exponents are tried as the
// later one, so a group of roots of sums compares none of its pairs.
void merge_proportional_group(ExponentMap& exponents, std::vector<ExponentMap::iterator>& sums,
                              Rational& coefficient) {
  std::vector<std::size_t> integral;
  for (std::size_t j = 0; j < sums.size(); ++j) {
    if (all_integers(sums[j]->second)) integral.push_back(j);
  }
  count_sym_work(sums.size());
  for (std::size_t i = 0; i < sums.size() && !integral.empty(); ++i) {
    if (sums[i] == exponents.end()) continue;
    // The later sums still standing.
    std::erase_if(integral, [&](std::size_t j) { return j <= i || sums[j] == exponents.end(); });
    for (const std::size_t j : integral) {
      auto k = sum_ratio(sums[i]->first, sums[j]->first);
      if (!k) continue;
      // b**n = k**n * a**n for every integer exponent n of b.
      Rational scale(1);
      bool exact = true;
      for (const auto& n : sums[j]->second) {
        auto factor = rational_pow(*k, n.number_value());
        exact = exact && factor && factor->is_number();
        if (exact) scale *= factor->number_value();
      }
      if (!exact) continue;
      coefficient *= scale;
      for (auto& n : sums[j]->second) sums[i]->second.push_back(std::move(n));
      exponents.erase(sums[j]);
      sums[j] = exponents.end();
    }
  }
}

// A hash of a term's rest (the term without its rational coefficient),
// formed without building the rest: equal rests have equal hashes.
std::uint64_t term_rest_hash(const SymExpr& t) {
  if (!t.is(SymVariant::Mul)) return t.is_number() ? 1 : t.hash();
  const SymList& factors = t.items();
  const std::size_t first = factors.front().is_number() ? 1 : 0;
  if (factors.size() - first == 1) return factors.back().hash();
  std::uint64_t h = 0x51ed27;
  for (std::size_t i = first; i < factors.size(); ++i) h = (h ^ factors[i].hash()) * 0x100000001b3ULL;
  return h;
}

// The rational coefficient of a term of a sum.
Rational term_coefficient(const SymExpr& t) {
  if (t.is_number()) return t.number_value();
  if (t.is(SymVariant::Mul) && t.items().front().is_number()) return t.items().front().number_value();
  return Rational(1);
}

std::uint64_t mix_key(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdULL;
}

std::uint64_t rational_key(const Rational& q) {
  auto limb = [](const mpz_class& z) {
    return mpz_size(z.get_mpz_t()) == 0 ? 0 : static_cast<std::uint64_t>(mpz_getlimbn(z.get_mpz_t(), 0));
  };
  return mix_key(mix_key(limb(q.get_num()) * 2 + (sgn(q) < 0 ? 1 : 0), limb(q.get_den())),
                 mpz_size(q.get_num_mpz_t()) * 65536 + mpz_size(q.get_den_mpz_t()));
}

// A hash of a sum up to a rational factor: the rests of its terms, each with
// its coefficient divided by that of the term whose rest hash is greatest
// (often a symbol with coefficient 1, so that nothing is divided). Sums
// that are rational multiples of each other have equal keys, so unequal
// keys rule out a merge without comparing the sums; for sums whose rests
// alone do not tell them apart (x + 1, x + 2, ...) the keys differ.
std::uint64_t proportional_key(const SymExpr& sum) {
  const SymList& terms = sum.items();
  count_sym_work(terms.size());
  std::size_t reference = 0;
  std::uint64_t greatest = term_rest_hash(terms[0]);
  bool tied = false;  // two rests with one hash: their coefficients are not told apart
  for (std::size_t i = 1; i < terms.size(); ++i) {
    const std::uint64_t h = term_rest_hash(terms[i]);
    if (h > greatest) {
      reference = i;
      greatest = h;
      tied = false;
    } else if (h == greatest) {
      tied = true;
    }
  }
  std::uint64_t key = mix_key(0x5eed, terms.size());
  if (tied) {
    for (const auto& t : terms) key += term_rest_hash(t);
    return key;
  }
  const Rational base = term_coefficient(terms[reference]);
  for (std::size_t i = 0; i < terms.size(); ++i) {
    if (i == reference) continue;
    const Rational c = term_coefficient(terms[i]);
    key += mix_key(term_rest_hash(terms[i]), rational_key(base == 1 ? c : Rational(c / base)));
  }
  return key;
}

// Sums that are rational multiples of each other merge as one base when the
// later one has integer exponents: (2*x + 2)*(x + 1)**(-1) is 2, so a
// quotient of an expression by itself is 1 even after a coefficient was
// distributed over a sum. The base that sorts first stays. Only sums of
// equal proportional key are compared, so a product of many sums (a product
// of linear factors) does not compare every pair of them.
void merge_proportional_sums(ExponentMap& exponents, Rational& coefficient) {
  std::vector<std::pair<std::uint64_t, ExponentMap::iterator>> keyed;
  for (auto it = exponents.begin(); it != exponents.end(); ++it) {
    if (it->first.is(SymVariant::Add)) keyed.emplace_back(0, it);
  }
  if (keyed.size() < 2) return;
  for (auto& [key, it] : keyed) key = proportional_key(it->first);
  // Stable: within a key the sums keep the order of the map.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t start = 0; start < keyed.size();) {
    std::size_t end = start + 1;
    while (end < keyed.size() && keyed[end].first == keyed[start].first) ++end;
    if (end - start >= 2) {
      std::vector<ExponentMap::iterator> sums;
      for (std::size_t m = start; m < end; ++m) sums.push_back(keyed[m].second);
      merge_proportional_group(exponents, sums, coefficient);
    }
    start = end;
  }
}

struct MergedFactors {
  Rational coefficient{1};
  SymList kept;
  std::optional<SymExpr> absorbing;  // ComplexInfinity or NaN ends the product
};

// Radicals of positive integers take the one form of their product
// (sqrt(2)*sqrt(3) is sqrt(6)), decided from all of them at once, so that
// equal products of roots have one form and cancel whatever their order.
void merge_radicals(MergedFactors& merged) {
  if (std::count_if(merged.kept.begin(), merged.kept.end(), is_integer_radical) < 2) return;
  SymList radicals;
  SymList others;
  for (auto& f : merged.kept) (is_integer_radical(f) ? radicals : others).push_back(std::move(f));
  if (auto root = merge_integer_radicals(radicals)) {
    merged.coefficient *= root->first;
    radicals = std::move(root->second);
  }
  for (auto& r : radicals) others.push_back(std::move(r));
  merged.kept = std::move(others);
}

// One pass of merging: equal bases add their exponents, numbers multiply into
// the coefficient.
MergedFactors merge_factors(const SymList& factors, Rational coefficient) {
  MergedFactors out;
  out.coefficient = std::move(coefficient);
  ExponentMap exponents;
  for (const auto& f : factors) {
    if (f.is_number()) {
      out.coefficient *= f.number_value();
      continue;
    }
    auto [base, exponent] = base_and_exponent(f);
    exponents[std::move(base)].push_back(std::move(exponent));
  }
  merge_proportional_sums(exponents, out.coefficient);
  for (auto& [base, list] : exponents) {
    SymExpr power = sym_pow(base, sym_add(std::move(list)));
    switch (power.variant()) {
      case SymVariant::Number: out.coefficient *= power.number_value(); break;
      case SymVariant::Mul:
        for (const auto& f : power.items()) {
          if (f.is_number()) {
            out.coefficient *= f.number_value();
          } else {
            out.kept.push_back(f);
          }
        }
        break;
      // Exponents that summed to NaN make the whole product undefined.
      case SymVariant::ComplexInfinity:
      case SymVariant::NaN: out.absorbing = std::move(power); return out;
      default: out.kept.push_back(std::move(power));
    }
  }
  merge_radicals(out);
  return out;
}

// A number under an exponent that is not a number (2**x): it stands beside
// the number's radical (sqrt(2)*2**x), the rational part of its exponent
// having been taken out.
bool is_symbolic_power_of_number(const SymExpr& f) {
  return f.is(SymVariant::Pow) && f.base().is_number() && !f.exponent().is_number();
}

// True when two kept factors share a base: a power that opened into a
// product (or changed its base) can bring back a base merged already. A
// radical and a symbolic power of one number are the canonical pair, not a
// repetition.
bool has_repeated_base(const SymList& kept) {
  if (kept.size() < 2) return false;
  std::vector<std::pair<SymExpr, bool>> bases;
  bases.reserve(kept.size());
  for (const auto& f : kept) bases.emplace_back(base_and_exponent(f).first, is_symbolic_power_of_number(f));
  std::sort(bases.begin(), bases.end(), [](const auto& a, const auto& b) {
    const auto order = sym_cmp(a.first, b.first);
    return order != 0 ? order < 0 : a.second < b.second;
  });
  for (std::size_t i = 1; i < bases.size(); ++i) {
    if (bases[i - 1].second == bases[i].second && sym_eq(bases[i - 1].first, bases[i].first)) return true;
  }
  return false;
}

SymExpr assemble_product(Rational coefficient, SymList kept, bool sorted) {
  if (sgn(coefficient) == 0) return SymExpr::integer(0);
  if (kept.empty()) return SymExpr::number(std::move(coefficient));
  if (kept.size() == 1) {
    if (coefficient == 1) return std::move(kept.front());
    if (kept.front().is(SymVariant::Add)) return sym_add(distribute_coefficient(coefficient, kept.front().items()));
    return SymExpr::raw_mul(two_members(SymExpr::number(std::move(coefficient)), std::move(kept.front())));
  }
  if (!sorted) std::stable_sort(kept.begin(), kept.end(), sym_less);
  if (coefficient != 1) kept.insert(kept.begin(), SymExpr::number(std::move(coefficient)));
  return SymExpr::raw_mul(std::move(kept));
}

// Passes beyond the first are rare (a power that opened into a product
// sharing a base); the bound only guards against a cycle of rewrites.
constexpr int kMaxMergePasses = 8;

// A hash of the rests of a sum's terms, independent of their order: sums
// that are rational multiples of each other have equal rest hashes, so
// unequal hashes rule a merge out before any coefficient is divided.
std::uint64_t rest_hash(const SymExpr& sum) {
  std::uint64_t total = 0;
  for (const auto& t : sum.items()) total += term_rest_hash(t);
  return total;
}

// Whether a factor of the product is a sum that may be a rational multiple
// of the sum base (or the same sum).
bool has_proportional_candidate(const SymList& kept, const SymExpr& base) {
  const std::uint64_t wanted = rest_hash(base);
  std::optional<std::uint64_t> key;
  std::uint64_t walked = kept.size();  // counted once, outside the scan
  const bool found = std::any_of(kept.begin(), kept.end(), [&](const SymExpr& f) {
    const SymExpr& b = f.is(SymVariant::Pow) ? f.base() : f;
    if (!b.is(SymVariant::Add) || b.items().size() != base.items().size()) return false;
    walked += b.items().size();
    if (rest_hash(b) != wanted) return false;
    if (!key) key = proportional_key(base);
    return proportional_key(b) == *key;
  });
  count_sym_work(walked);
  return found;
}

// A canonical product times one more factor f that is neither a number, a
// product nor undefined: f merges with the factor of its base, or is placed
// in order, without rebuilding the others. Nothing when the result needs
// the full merge (the merged power is not a plain factor).
std::optional<SymExpr> extend_product(const SymExpr& product, const SymExpr& f) {
  const SymList& factors = product.items();
  const bool has_coefficient = factors.front().is_number();
  Rational coefficient = has_coefficient ? factors.front().number_value() : Rational(1);
  SymList kept(factors.begin() + (has_coefficient ? 1 : 0), factors.end());
  auto [base, exponent] = base_and_exponent(f);
  if (base.is(SymVariant::Add) && has_proportional_candidate(kept, base)) return std::nullopt;  // full merge decides
  if (is_integer_radical(f)) return std::nullopt;  // roots of other integers merge with it: full merge
  std::size_t at = kept.size();
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (has_base(kept[i], base)) {
      at = i;
      break;
    }
  }
  SymExpr power = at == kept.size() ? sym_pow(base, exponent)
                                    : sym_pow(base, sym_add2(base_and_exponent(kept[at]).second, exponent));
  if (at != kept.size()) kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(at));
  if (power.is_number()) {
    coefficient *= power.number_value();
  } else if (power.is(SymVariant::Mul) || power.is(SymVariant::ComplexInfinity) || power.is(SymVariant::NaN) ||
             !has_base(power, base)) {
    return std::nullopt;
  } else if (kept.empty() || !sym_less(power, kept.back())) {
    kept.push_back(std::move(power));  // along a chain the new factor is the deepest, and sorts last
  } else {
    kept.insert(std::upper_bound(kept.begin(), kept.end(), power, sym_less), std::move(power));
  }
  return assemble_product(std::move(coefficient), std::move(kept), true);
}

bool plain_factor(const SymExpr& f) {
  switch (f.variant()) {
    case SymVariant::Number:
    case SymVariant::Mul:
    case SymVariant::ComplexInfinity:
    case SymVariant::NaN: return false;
    default: return true;
  }
}

// Factors beside a long product that are folded into it one by one.
constexpr std::size_t kMaxFoldedFactors = 4;
constexpr std::size_t kMinFoldedProduct = 4;

// Adds f to the numbers or the plain factors to fold; false when it is
// neither (zero, a product, undefined).
bool collect_folded(const SymExpr& f, Rational& numbers, SymList& plain) {
  if (f.is_number() && !is_zero(f)) {
    numbers *= f.number_value();
    return true;
  }
  if (!plain_factor(f)) return false;
  plain.push_back(f);
  return true;
}

// A long canonical product times a few plain factors and numbers (a
// derivative along a chain, a product built step by step), extended factor
// by factor instead of merging every factor again. Nothing when a step
// leaves no product, so that the full merge decides.
std::optional<SymExpr> fold_into_product(const SymList& input) {
  std::size_t longest = input.size();
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i].is(SymVariant::Mul) && (longest == input.size() || input[i].items().size() > input[longest].items().size())) {
      longest = i;
    }
  }
  if (longest == input.size() || input.size() > kMaxFoldedFactors + 1) return std::nullopt;
  if (input.size() > 2 && input[longest].items().size() < kMinFoldedProduct) return std::nullopt;
  Rational numbers(1);
  SymList plain;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (i == longest) continue;
    // A short product beside the long one (the outer derivative -sin(u) of
    // a chain) is folded factor by factor.
    if (input[i].is(SymVariant::Mul) && input[longest].items().size() >= kMinFoldedProduct) {
      for (const auto& f : input[i].items()) {
        if (!collect_folded(f, numbers, plain)) return std::nullopt;
      }
    } else if (!collect_folded(input[i], numbers, plain)) {
      return std::nullopt;
    }
  }
  if (plain.size() > kMaxFoldedFactors) return std::nullopt;
  SymExpr product = input[longest];
  for (const auto& f : plain) {
    auto extended = extend_product(product, f);
    if (!extended || !extended->is(SymVariant::Mul)) return std::nullopt;
    product = std::move(*extended);
  }
  if (numbers == 1) return product;
  const SymList& factors = product.items();
  const bool has_coefficient = factors.front().is_number();
  Rational coefficient = numbers * (has_coefficient ? factors.front().number_value() : Rational(1));
  return assemble_product(std::move(coefficient), SymList(factors.begin() + (has_coefficient ? 1 : 0), factors.end()),
                          true);
}

}  // namespace

SymExpr sym_mul(SymList input) {
  if (auto folded = fold_into_product(input)) return std::move(*folded);
  SymList factors = flatten_one_level(std::move(input), SymVariant::Mul);
  bool infinite = false;
  bool zero = false;
  for (const auto& f : factors) {
    if (f.is(SymVariant::NaN)) return SymExpr::nan();
    infinite = infinite || f.is(SymVariant::ComplexInfinity);
    zero = zero || is_zero(f);
  }
  if (infinite) return zero ? SymExpr::nan() : SymExpr::complex_infinity();
  if (zero) return SymExpr::integer(0);

  MergedFactors merged = merge_factors(factors, Rational(1));
  for (int pass = 1; !merged.absorbing && pass < kMaxMergePasses && has_repeated_base(merged.kept); ++pass) {
    merged = merge_factors(merged.kept, std::move(merged.coefficient));
  }
  if (merged.absorbing) return std::move(*merged.absorbing);
  return assemble_product(std::move(merged.coefficient), std::move(merged.kept), false);
}

SymExpr sym_mul2(SymExpr a, SymExpr b) { return sym_mul(two_members(std::move(a), std::move(b))); }

SymExpr sym_neg(SymExpr x) { return sym_mul2(SymExpr::integer(-1), std::move(x)); }

SymExpr sym_quotient(SymExpr a, SymExpr b) { return sym_mul2(std::move(a), sym_pow(std::move(b), SymExpr::integer(-1))); }

SymExpr sym_sqrt(SymExpr x) { return sym_pow(std::move(x), SymExpr::number(rational_from_ints(1, 2))); }

namespace {

bool is_even_integer(const SymExpr& e) {
  if (!e.is_number() || !is_integer(e.number_value())) return false;
  return mpz_even_p(e.number_value().get_num_mpz_t()) != 0;
}

// 1/2 or -1/2: the square root and its reciprocal.
bool is_plus_or_minus_half(const SymExpr& e) {
  return e.is_number() && e.number_value().get_den() == 2 && abs(e.number_value().get_num()) == 1;
}

bool is_positive_number(const SymExpr& e) { return e.is_number() && sgn(e.number_value()) > 0; }

// A power of a positive number: the one factor whose value is positive for
// every real exponent.
bool is_power_of_positive_number(const SymExpr& f) { return f.is(SymVariant::Pow) && is_positive_number(f.base()); }

// A power of a product takes its positive numeric factors out, so that a
// root of a number beside symbols meets the same root written apart
// (sqrt(2*x) is sqrt(2)*sqrt(x), (8*x)**(1/3) is 2*x**(1/3)): for c > 0,
// (c*y)**e is c**e * y**e for every y and exponent on the principal branch.
// A negative coefficient leaves its sign with the rest (sqrt(-2*x) is
// sqrt(2)*sqrt(-x)); a product of numbers only that is negative stays whole.
std::optional<SymExpr> take_out_positive_factors(const SymExpr& b, const SymExpr& e) {
  if (!b.is(SymVariant::Mul)) return std::nullopt;
  SymList positive;
  SymList rest;
  for (const auto& f : b.items()) {
    if (f.is_number() && sgn(f.number_value()) < 0) {
      rest.push_back(SymExpr::integer(-1));
      if (f.number_value() != -1) positive.push_back(SymExpr::number(-f.number_value()));
    } else if (f.is_number() || is_power_of_positive_number(f)) {
      positive.push_back(f);
    } else {
      rest.push_back(f);
    }
  }
  if (positive.empty() || (rest.size() == 1 && rest.front().is_number())) return std::nullopt;
  SymList powers = pow_each(positive, e);
  powers.push_back(sym_pow(sym_mul(std::move(rest)), e));
  return sym_mul(std::move(powers));
}

// A power of a power multiplies the exponents where that holds for every
// real value: for a positive base, whatever the exponents
// ((2**(1/2))**(1/2) is 2**(1/4), sqrt(2**x) is 2**(x/2)), and for an inner
// exponent strictly between -1 and 1, whose power keeps every argument
// within the principal branch (sqrt(sqrt(x)) is x**(1/4), while
// (x**3)**(1/2) stays).
std::optional<SymExpr> power_of_power(const SymExpr& b, const SymExpr& e) {
  if (!b.is(SymVariant::Pow)) return std::nullopt;
  if (is_positive_number(b.base())) return sym_pow(b.base(), sym_mul2(b.exponent(), e));
  if (e.is_number() && b.exponent().is_number() && rational_abs(b.exponent().number_value()) < 1) {
    return sym_pow(b.base(), SymExpr::number(b.exponent().number_value() * e.number_value()));
  }
  return std::nullopt;
}

// A non-integer exponent, or one that is not a number: the rules that hold
// for every real value of the symbols.
std::optional<SymExpr> root_of_power(const SymExpr& b, const SymExpr& e) {
  if (auto nested = power_of_power(b, e)) return nested;
  return take_out_positive_factors(b, e);
}

// Rules for a base and exponent that are both defined and the exponent a Number.
SymExpr pow_with_number_exponent(const SymExpr& b, const SymExpr& e) {
  const Rational& n = e.number_value();
  if (b.is(SymVariant::Apply) && b.function() == FunctionKind::Abs && is_even_integer(e)) return sym_pow(b.argument(), e);
  // The reciprocal root follows the root: 1/sqrt(z**4) is 1/z**2, one form
  // with the value the printer shows for it.
  if (b.is(SymVariant::Pow) && is_plus_or_minus_half(e) && is_even_integer(b.exponent()) &&
      sgn(b.exponent().number_value()) > 0 && !is_symbol_free(b.base())) {
    return sym_pow(sym_apply(FunctionKind::Abs, b.base()), SymExpr::number(b.exponent().number_value() * n));
  }
  if (b.is_number()) {
    if (auto exact = rational_pow(b.number_value(), n)) return std::move(*exact);
    if (sgn(b.number_value()) == 0) return sgn(n) < 0 ? SymExpr::complex_infinity() : SymExpr::integer(0);
  }
  if (!is_integer(n)) {
    if (auto root = root_of_power(b, e)) return std::move(*root);
  }
  if (is_integer(n)) {
    if (b.is(SymVariant::Apply) && b.function() == FunctionKind::Exp) {
      return sym_apply(FunctionKind::Exp, sym_mul2(b.argument(), e));
    }
    if (b.is(SymVariant::Pow)) return sym_pow(b.base(), sym_mul2(b.exponent(), e));
    if (b.is(SymVariant::Mul)) return sym_mul(pow_each(b.items(), e));
  }
  return SymExpr::raw_pow(b, e);
}

// Rules for an exponent that is not a number. A symbolic exponent is real
// for these rules, as for the root of a square (sqrt(x**2) is Abs(x)).
SymExpr pow_with_symbolic_exponent(const SymExpr& b, const SymExpr& e) {
  if (is_positive_number(b) && !e.is(SymVariant::ComplexInfinity)) return positive_rational_power(b.number_value(), e);
  if (auto root = root_of_power(b, e)) return std::move(*root);
  return SymExpr::raw_pow(b, e);
}

}  // namespace

SymExpr sym_pow(SymExpr b, SymExpr e) {
  if (b.is(SymVariant::NaN) || e.is(SymVariant::NaN)) return SymExpr::nan();
  if (is_zero(e)) return SymExpr::integer(1);
  if (is_one(e)) return b;
  if (b.is(SymVariant::E)) return sym_apply(FunctionKind::Exp, std::move(e));
  if (b.is(SymVariant::ComplexInfinity)) {
    if (!e.is_number()) return SymExpr::nan();
    return sgn(e.number_value()) < 0 ? SymExpr::integer(0) : SymExpr::complex_infinity();
  }
  if (is_one(b)) return SymExpr::integer(1);
  if (!e.is_number()) return pow_with_symbolic_exponent(b, e);
  return pow_with_number_exponent(b, e);
}

}  // namespace qv
