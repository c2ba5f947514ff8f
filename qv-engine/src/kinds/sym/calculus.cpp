#include "sym/calculus.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

#include "py/work_limit.h"
#include "sym/coeffs.h"
#include "sym/construct.h"

namespace qv {
namespace {

// A term of an expansion counts as one product of terms more for every this
// many bits of its largest possible coefficient.
constexpr double kCoefficientBitsPerProduct = 256.0;

SymExpr minus_half() { return SymExpr::number(rational_from_ints(-1, 2)); }

// The derivative of f(u) with respect to u.
[[gnu::noinline]] SymExpr outer_derivative(FunctionKind kind, const SymExpr& u) {
  auto f = [&u](FunctionKind k) { return sym_apply(k, u); };
  auto square = [](SymExpr x) { return sym_pow(std::move(x), SymExpr::integer(2)); };
  const SymExpr one = SymExpr::integer(1);
  switch (kind) {
    case FunctionKind::Sin: return f(FunctionKind::Cos);
    case FunctionKind::Cos: return sym_neg(f(FunctionKind::Sin));
    case FunctionKind::Tan: return sym_add2(one, square(f(FunctionKind::Tan)));
    case FunctionKind::Sec: return sym_mul2(f(FunctionKind::Sec), f(FunctionKind::Tan));
    case FunctionKind::Csc: return sym_neg(sym_mul2(f(FunctionKind::Cot), f(FunctionKind::Csc)));
    case FunctionKind::Cot: return sym_neg(sym_add2(one, square(f(FunctionKind::Cot))));
    case FunctionKind::Asin: return sym_pow(sym_sub2(one, square(u)), minus_half());
    case FunctionKind::Acos: return sym_neg(sym_pow(sym_sub2(one, square(u)), minus_half()));
    case FunctionKind::Atan: return sym_pow(sym_add2(one, square(u)), SymExpr::integer(-1));
    case FunctionKind::Sinh: return f(FunctionKind::Cosh);
    case FunctionKind::Cosh: return f(FunctionKind::Sinh);
    case FunctionKind::Tanh: return sym_sub2(one, square(f(FunctionKind::Tanh)));
    case FunctionKind::Exp: return f(FunctionKind::Exp);
    case FunctionKind::Log: return sym_pow(u, SymExpr::integer(-1));
    case FunctionKind::Abs: return sym_mul2(u, sym_pow(f(FunctionKind::Abs), SymExpr::integer(-1)));
  }
  return SymExpr::integer(0);
}

// One differentiation: the variable, and the derivatives of the shared
// subtrees already differentiated. A subtree shared by many terms (the
// tan(x)**2 + 1 in every term of a derivative of tan(x)) is differentiated once.
struct DiffContext {
  std::string_view name;
  std::unordered_map<const void*, SymExpr> done;
};

SymExpr derivative(const SymExpr& e, DiffContext& context);

// The work of collecting n terms of about `width` factors into a sum: a
// sort of them, each comparison walking about half the factors of two
// terms, and at least the 16 steps per comparison that the terms of
// repeated derivatives take (measured on those of x**x). The sum of a
// derivative whose collection would pass what is left of the bound is
// refused before it is formed: it is the one large piece of work between
// the bound's checks.
std::uint64_t collection_work(std::uint64_t n, std::uint64_t width) {
  return n * std::bit_width(n) * std::max<std::uint64_t>(width / 2, 16);
}

// Each variant's rule has its own function, so that the recursion through
// nested expressions costs one small frame per level.
[[gnu::noinline]] SymExpr diff_sum(const SymExpr& e, DiffContext& context) {
  if (!take_derivative_work(e.items().size())) return SymExpr::integer(0);
  SymList terms;
  terms.reserve(e.items().size());
  for (const auto& t : e.items()) terms.push_back(derivative(t, context));
  std::uint64_t collected = 0;
  for (const auto& t : terms) collected += t.is(SymVariant::Add) ? t.items().size() : 1;
  if (!take_derivative_work(collection_work(collected, 0))) return SymExpr::integer(0);
  return sym_add(std::move(terms));
}

// The factors of the products the product rule will form: one product of
// every factor for each factor that varies. Counted only for a product wide
// enough to pass what is left of the bound, so that it is refused before any
// product is formed.
std::uint64_t planned_product_factors(const SymList& factors, DiffContext& context) {
  const std::uint64_t n = factors.size();
  if (n * n <= derivative_work_left()) return 0;
  std::uint64_t varying = 0;
  for (const auto& f : factors) varying += is_zero(derivative(f, context)) ? 0 : 1;
  return varying * n;
}

[[gnu::noinline]] SymExpr diff_product(const SymExpr& e, DiffContext& context) {
  const SymList& factors = e.items();
  if (!take_derivative_work(planned_product_factors(factors, context))) return SymExpr::integer(0);
  SymList terms;
  for (std::size_t i = 0; i < factors.size(); ++i) {
    SymExpr d = derivative(factors[i], context);
    if (is_zero(d)) continue;
    if (!take_derivative_work(factors.size())) return SymExpr::integer(0);
    SymList product;
    for (std::size_t j = 0; j < factors.size(); ++j) {
      if (j != i) product.push_back(factors[j]);
    }
    product.push_back(std::move(d));
    terms.push_back(sym_mul(std::move(product)));
  }
  if (!take_derivative_work(collection_work(terms.size(), factors.size()))) return SymExpr::integer(0);
  return sym_add(std::move(terms));
}

[[gnu::noinline]] SymExpr power_derivative(const SymExpr& e, SymExpr db, SymExpr dx) {
  const SymExpr& b = e.base();
  const SymExpr& x = e.exponent();
  if (!take_derivative_work(3)) return SymExpr::integer(0);
  if (is_zero(dx)) {
    SymList factors;
    factors.reserve(3);
    factors.push_back(x);
    factors.push_back(sym_pow(b, sym_add2(x, SymExpr::integer(-1))));
    factors.push_back(std::move(db));
    return sym_mul(std::move(factors));
  }
  SymExpr log_b = sym_apply(FunctionKind::Log, b);
  return sym_mul2(sym_pow(b, x), sym_add2(sym_mul2(std::move(dx), std::move(log_b)),
                                          sym_quotient(sym_mul2(x, std::move(db)), b)));
}

[[gnu::noinline]] SymExpr diff_power(const SymExpr& e, DiffContext& context) {
  SymExpr db = derivative(e.base(), context);
  SymExpr dx = derivative(e.exponent(), context);
  return power_derivative(e, std::move(db), std::move(dx));
}

[[gnu::noinline]] SymExpr apply_derivative(const SymExpr& e, SymExpr du) {
  if (!take_derivative_work(2)) return SymExpr::integer(0);
  return sym_mul2(outer_derivative(e.function(), e.argument()), std::move(du));
}

[[gnu::noinline]] SymExpr diff_apply(const SymExpr& e, DiffContext& context) {
  SymExpr du = derivative(e.argument(), context);
  if (is_zero(du)) return SymExpr::integer(0);
  return apply_derivative(e, std::move(du));
}

// The terms of a sum (or factors of a product), or the expression alone.
const SymList& members_or_self(const SymExpr& e, SymVariant list_variant, SymList& single) {
  if (e.is(list_variant)) return e.items();
  single = {e};
  return single;
}

// c * F(u) / a for one term c * f(a*x + b0) with f among sin, cos and exp.
std::optional<SymExpr> function_term_antiderivative(const SymExpr& t, std::string_view name) {
  SymList single;
  const SymList& factors = members_or_self(t, SymVariant::Mul, single);
  SymList constants;
  std::optional<SymExpr> variable;
  for (const auto& f : factors) {
    if (!contains_symbol(f, name)) {
      constants.push_back(f);
    } else if (variable) {
      return std::nullopt;
    } else {
      variable = f;
    }
  }
  if (!variable) return std::nullopt;
  SymExpr c = constants.empty() ? SymExpr::integer(1) : sym_mul(std::move(constants));
  std::optional<FunctionKind> kind;
  std::optional<SymExpr> u;
  if (variable->is(SymVariant::Pow) && sym_eq(variable->base(), SymExpr::e())) {
    kind = FunctionKind::Exp;
    u = variable->exponent();
  } else if (variable->is(SymVariant::Apply) &&
             (variable->function() == FunctionKind::Sin || variable->function() == FunctionKind::Cos ||
              variable->function() == FunctionKind::Exp)) {
    kind = variable->function();
    u = variable->argument();
  } else {
    return std::nullopt;
  }
  auto linear = coeff_exprs(sym_expand(*u), name);
  if (!linear || linear->size() != 2 || is_zero((*linear)[1])) return std::nullopt;
  SymExpr antiderivative = *kind == FunctionKind::Sin   ? sym_neg(sym_apply(FunctionKind::Cos, *u))
                           : *kind == FunctionKind::Cos ? sym_apply(FunctionKind::Sin, *u)
                                                        : sym_apply(FunctionKind::Exp, *u);
  return sym_quotient(sym_mul2(std::move(c), std::move(antiderivative)), (*linear)[1]);
}

}  // namespace

namespace {

[[gnu::noinline]] SymExpr composite_derivative(const SymExpr& e, DiffContext& context) {
  switch (e.variant()) {
    case SymVariant::Add: return diff_sum(e, context);
    case SymVariant::Mul: return diff_product(e, context);
    case SymVariant::Pow: return diff_power(e, context);
    default: return diff_apply(e, context);
  }
}

SymExpr derivative(const SymExpr& e, DiffContext& context) {
  switch (e.variant()) {
    case SymVariant::Number:
    case SymVariant::Pi:
    case SymVariant::E: return SymExpr::integer(0);
    case SymVariant::Symbol: return SymExpr::integer(e.name() == context.name ? 1 : 0);
    case SymVariant::ComplexInfinity:
    case SymVariant::NaN: return SymExpr::nan();
    default: break;
  }
  if (auto found = context.done.find(e.identity()); found != context.done.end()) return found->second;
  SymExpr d = composite_derivative(e, context);
  context.done.emplace(e.identity(), d);
  return d;
}

}  // namespace

SymExpr sym_diff(const SymExpr& e, std::string_view name) {
  DiffContext context{name, {}};
  return derivative(e, context);
}

namespace {

thread_local BoundState tls_expansion;
thread_local BoundState tls_derivative;

bool take_from(BoundState& state, std::uint64_t n) {
  if (!state.active) return true;
  if (state.exceeded || n > state.remaining) {
    state.exceeded = true;
    return false;
  }
  state.remaining -= n;
  return true;
}

}  // namespace

ScopedBound::ScopedBound(BoundState& state, std::uint64_t limit, std::uint64_t mark)
    : state_(state), outermost_(!state.active) {
  if (outermost_) state_ = BoundState{true, false, false, limit, mark};
}

ScopedBound::~ScopedBound() {
  if (outermost_) state_ = BoundState{};
}

ExpansionBound::ExpansionBound() : ScopedBound(tls_expansion, kMaxTermProducts, 0) {}

bool take_term_products(std::uint64_t n) { return take_from(tls_expansion, n); }

namespace {

// Expressions made and compared on this thread: the work of canonical forms.
std::uint64_t symbolic_work() { return sym_work_steps() + sym_compare_steps(); }

// The open charges on this thread, and the work count charged up to.
thread_local std::uint32_t tls_charge_depth = 0;
thread_local std::uint64_t tls_charged_up_to = 0;

}  // namespace

SymWorkCharge::SymWorkCharge() {
  if (tls_charge_depth++ == 0) tls_charged_up_to = symbolic_work();
}

SymWorkCharge::~SymWorkCharge() {
  charge_sym_work();
  --tls_charge_depth;
}

bool charge_sym_work() {
  if (tls_charge_depth == 0) return false;
  const std::uint64_t now = symbolic_work();
  const std::uint64_t used = now - tls_charged_up_to;
  tls_charged_up_to = now;
  return work_steps_exceed_limit(used);
}

DerivativeBound::DerivativeBound() : ScopedBound(tls_derivative, kMaxWorkSteps, symbolic_work()) {}

std::uint64_t derivative_work_left() {
  const BoundState& state = tls_derivative;
  if (!state.active) return std::numeric_limits<std::uint64_t>::max();
  return state.exceeded ? 0 : state.remaining;
}

bool take_derivative_work(std::uint64_t planned) {
  BoundState& state = tls_derivative;
  if (!state.active) return true;
  if (state.exceeded) return false;
  const std::uint64_t now = symbolic_work();
  const std::uint64_t used = now - state.mark;
  state.mark = now;
  if (charge_sym_work()) {
    state.exceeded = true;
    state.work_limit_hit = true;
    return false;
  }
  if (!take_from(state, used)) return false;
  // Work planned beyond what is left of the bound or of the work limit is
  // refused before it is done.
  if (planned > state.remaining) {
    state.exceeded = true;
  } else if (planned > 0 && work_steps_would_exceed_limit(planned)) {
    state.exceeded = true;
    state.work_limit_hit = true;
  }
  return !state.exceeded;
}

SymExpr expand_product(const SymExpr& a, const SymExpr& b) {
  SymList single_a;
  SymList single_b;
  const SymList& ta = members_or_self(a, SymVariant::Add, single_a);
  const SymList& tb = members_or_self(b, SymVariant::Add, single_b);
  if (!take_term_products(static_cast<std::uint64_t>(ta.size()) * tb.size())) return sym_mul2(a, b);
  SymList products;
  products.reserve(ta.size() * tb.size());
  for (const auto& s : ta) {
    for (const auto& t : tb) products.push_back(sym_mul2(s, t));
  }
  return sym_add(std::move(products));
}

namespace {

[[gnu::noinline]] SymExpr expand_sum(const SymExpr& e) {
  SymList terms;
  terms.reserve(e.items().size());
  for (const auto& t : e.items()) terms.push_back(sym_expand(t));
  return sym_add(std::move(terms));
}

[[gnu::noinline]] SymExpr expand_mul(const SymExpr& e) {
  SymExpr acc = SymExpr::integer(1);
  for (const auto& f : e.items()) acc = expand_product(acc, sym_expand(f));
  return acc;
}

// Bits of the numbers a term brings to the coefficients of its powers: its
// coefficient and the numeric bases of its factors (a power of sqrt(2) is a
// power of 2).
double term_number_bits(const SymExpr& t) {
  auto bits = [](const Rational& q) {
    return static_cast<double>(mpz_sizeinbase(q.get_num_mpz_t(), 2) + mpz_sizeinbase(q.get_den_mpz_t(), 2));
  };
  if (t.is_number()) return bits(t.number_value());
  double total = 0.0;
  SymList single;
  for (const auto& f : members_or_self(t, SymVariant::Mul, single)) {
    if (f.is_number()) total += bits(f.number_value());
    if (f.is(SymVariant::Pow) && f.base().is_number()) total += bits(f.base().number_value());
  }
  return total;
}

// The cost of a multinomial expansion in term products: one per term of the
// result, and one more per kCoefficientBitsPerProduct bits of the largest
// coefficient a term can have, so that the bound limits the size of the
// result and not only its number of terms. Nothing beyond any bound.
std::optional<std::uint64_t> multinomial_cost(const SymList& terms, unsigned long n) {
  mpz_class count;
  mpz_bin_uiui(count.get_mpz_t(), n + terms.size() - 1, terms.size() - 1);
  if (count > ExpansionBound::kMaxTermProducts) return std::nullopt;
  double number_bits = 0.0;
  for (const auto& t : terms) number_bits = std::max(number_bits, term_number_bits(t));
  const double coefficient_bits = static_cast<double>(n) * (std::log2(static_cast<double>(terms.size())) + number_bits);
  const double cost = count.get_d() * (1.0 + coefficient_bits / kCoefficientBitsPerProduct);
  if (cost > static_cast<double>(ExpansionBound::kMaxTermProducts)) return std::nullopt;
  return static_cast<std::uint64_t>(cost);
}

// The next vector of k counts with the same sum, running from (n, 0, ..., 0)
// to (0, ..., 0, n); false after the last.
bool next_composition(std::vector<unsigned long>& a) {
  const unsigned long last = a.back();
  a.back() = 0;
  for (std::size_t i = a.size() - 1; i-- > 0;) {
    if (a[i] == 0) continue;
    --a[i];
    a[i + 1] = last + 1;
    return true;
  }
  return false;
}

bool is_positive_power_of_sum(const SymExpr& f) {
  return f.is(SymVariant::Pow) && f.base().is(SymVariant::Add) && f.exponent().is_number() &&
         is_integer(f.exponent().number_value()) && sgn(f.exponent().number_value()) > 0;
}

// Whether a term still holds a sum that expansion multiplies out.
bool holds_sum(const SymExpr& term) {
  if (term.is(SymVariant::Add) || is_positive_power_of_sum(term)) return true;
  if (!term.is(SymVariant::Mul)) return false;
  return std::any_of(term.items().begin(), term.items().end(),
                     [](const SymExpr& f) { return f.is(SymVariant::Add) || is_positive_power_of_sum(f); });
}

// (t1 + ... + tk)**n by the multinomial formula: the sum over every vector a
// of counts with sum n of n!/(a1!...ak!) * t1**a1 * ... * tk**ak. The number
// of terms is known before any is formed, so the bound is charged at once.
SymExpr multinomial_power(const SymExpr& base, unsigned long n) {
  const SymList& terms = base.items();
  auto cost = multinomial_cost(terms, n);
  if (!take_term_products(cost ? *cost : std::numeric_limits<std::uint64_t>::max()) || !cost) {
    return sym_pow(base, SymExpr::number(Rational(n)));
  }
  std::vector<SymList> powers(terms.size());
  for (std::size_t i = 0; i < terms.size(); ++i) {
    powers[i].reserve(n + 1);
    for (unsigned long a = 0; a <= n; ++a) powers[i].push_back(sym_pow(terms[i], SymExpr::number(Rational(a))));
  }
  std::vector<unsigned long> counts(terms.size(), 0);
  counts.front() = n;
  SymList products;
  mpz_class coefficient;
  mpz_class binomial;
  do {
    SymList factors;
    factors.reserve(terms.size() + 1);
    coefficient = 1;
    unsigned long remaining = n;
    for (std::size_t i = 0; i < terms.size(); ++i) {
      mpz_bin_uiui(binomial.get_mpz_t(), remaining, counts[i]);
      coefficient *= binomial;
      remaining -= counts[i];
      if (counts[i] > 0) factors.push_back(powers[i][counts[i]]);
    }
    factors.push_back(SymExpr::number(Rational(coefficient)));
    SymExpr product = sym_mul(std::move(factors));
    // Powers of roots of sums give sums again ((x + 1)**(1/2) squared):
    // such a term is multiplied out too.
    products.push_back(holds_sum(product) ? sym_expand(product) : std::move(product));
  } while (next_composition(counts));
  return sym_add(std::move(products));
}

[[gnu::noinline]] SymExpr expanded_power(SymExpr base, const SymExpr& x) {
  if (base.is(SymVariant::Add) && x.is_number() && is_integer(x.number_value()) && sgn(x.number_value()) > 0) {
    // A power of a sum whose result would pass the bound is left as it is;
    // the bound reports the overflow.
    if (!x.number_value().get_num().fits_ulong_p()) {
      take_term_products(std::numeric_limits<std::uint64_t>::max());
      return sym_pow(std::move(base), x);
    }
    return multinomial_power(base, x.number_value().get_num().get_ui());
  }
  return sym_pow(std::move(base), x);
}

[[gnu::noinline]] SymExpr expand_pow(const SymExpr& e) { return expanded_power(sym_expand(e.base()), e.exponent()); }

[[gnu::noinline]] SymExpr expand_apply(const SymExpr& e) { return sym_apply(e.function(), sym_expand(e.argument())); }

}  // namespace

SymExpr sym_expand(const SymExpr& e) {
  switch (e.variant()) {
    case SymVariant::Add: return expand_sum(e);
    case SymVariant::Mul: return expand_mul(e);
    case SymVariant::Pow: return expand_pow(e);
    case SymVariant::Apply: return expand_apply(e);
    default: return e;
  }
}

SymExpr integrate_coeff_exprs(const SymList& coefficients, std::string_view name) {
  const SymExpr variable = SymExpr::symbol(std::string(name));
  SymList terms;
  for (std::size_t k = 0; k < coefficients.size(); ++k) {
    const auto next = static_cast<std::int64_t>(k + 1);
    SymExpr scaled = sym_mul2(coefficients[k], SymExpr::number(rational_from_ints(1, static_cast<std::uint64_t>(next))));
    terms.push_back(sym_mul2(std::move(scaled), sym_pow(variable, SymExpr::integer(next))));
  }
  return sym_add(std::move(terms));
}

std::variant<SymExpr, IntegrationFailure> sym_antiderivative(const SymExpr& expr, std::string_view name) {
  SymExpr e = sym_expand(expr);
  if (auto c = coeff_exprs(e, name)) return integrate_coeff_exprs(*c, name);
  SymList single;
  const SymList& terms = members_or_self(e, SymVariant::Add, single);
  SymList polynomial_terms;
  SymList results;
  for (const auto& t : terms) {
    if (coeff_exprs(t, name)) {
      polynomial_terms.push_back(t);
      continue;
    }
    auto integrated = function_term_antiderivative(t, name);
    if (!integrated) {
      return is_polynomial_past_power_limit(t, name) ? IntegrationFailure::PowerTooLarge
                                                     : IntegrationFailure::NotPolynomial;
    }
    results.push_back(std::move(*integrated));
  }
  if (!polynomial_terms.empty()) {
    auto c = coeff_exprs(sym_add(std::move(polynomial_terms)), name);
    if (!c) return IntegrationFailure::NotPolynomial;
    results.push_back(integrate_coeff_exprs(*c, name));
  }
  return sym_add(std::move(results));
}

}  // namespace qv
