/*
 * Creates the nodes of symbolic expressions and provides the ordering, equality and search
 * functions that walk them. Sums, products, powers and function applications all keep their
 * operands in one child list, which lets the recursive walks treat them alike. Comparison is
 * structural: expressions of equal value but different shape count as different, so callers need
 * canonical forms before comparing. A few helpers for exact rationals close the file.
 */
#include "sym/expr.h"

#include <algorithm>

namespace qv {

// The kind's numeric value indexes the table, so the names must stay in the order of the
// enumerators.
const char* function_kind_name(FunctionKind kind) {
  static const char* const names[kFunctionKindCount] = {"sin",  "cos",  "tan",  "sec", "csc",
                                                        "cot",  "asin", "acos", "atan", "sinh",
                                                        "cosh", "tanh", "exp",  "log", "Abs"};
  return names[static_cast<unsigned>(kind)];
}

// Expects q in lowest terms, since GMP compares rationals correctly only in canonical form.
SymExpr SymExpr::number(Rational q) {
  auto* node = new Node(SymVariant::Number);
  node->number = std::move(q);
  return SymExpr(node);
}

SymExpr SymExpr::integer(long n) { return number(Rational(n)); }
SymExpr SymExpr::pi() { return SymExpr(new Node(SymVariant::Pi)); }
SymExpr SymExpr::e() { return SymExpr(new Node(SymVariant::E)); }
SymExpr SymExpr::complex_infinity() { return SymExpr(new Node(SymVariant::ComplexInfinity)); }
SymExpr SymExpr::nan() { return SymExpr(new Node(SymVariant::NaN)); }

SymExpr SymExpr::symbol(std::string name) {
  auto* node = new Node(SymVariant::Symbol);
  node->name = std::move(name);
  return SymExpr(node);
}

// Stores the terms as given, without flattening, merging or sorting. sym_add does that beforehand;
// otherwise x + y and y + x would compare as different.
SymExpr SymExpr::raw_add(SymList terms) {
  auto* node = new Node(SymVariant::Add);
  node->children = std::move(terms);
  return SymExpr(node);
}

// A numeric factor has to be the first one, because sym_split_coefficient looks nowhere else.
SymExpr SymExpr::raw_mul(SymList factors) {
  auto* node = new Node(SymVariant::Mul);
  node->children = std::move(factors);
  return SymExpr(node);
}

// The base is child 0 and the exponent child 1.
SymExpr SymExpr::raw_pow(SymExpr base, SymExpr exponent) {
  auto* node = new Node(SymVariant::Pow);
  node->children.reserve(2);
  node->children.push_back(std::move(base));
  node->children.push_back(std::move(exponent));
  return SymExpr(node);
}

SymExpr SymExpr::raw_apply(FunctionKind kind, SymExpr argument) {
  auto* node = new Node(SymVariant::Apply);
  node->function = kind;
  node->children.push_back(std::move(argument));
  return SymExpr(node);
}

namespace {

// The first differing member decides; if one list is a prefix of the other, the shorter comes
// first, so [x, y] precedes [x, y, z].
std::strong_ordering list_cmp(const SymList& a, const SymList& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto c = sym_cmp(a[i], b[i]);
    if (c != 0) return c;
  }
  return a.size() <=> b.size();
}

std::strong_ordering bytes_cmp(const std::string& a, const std::string& b) {
  // std::string compares chars through char_traits, which orders as unsigned bytes.
  const int c = a.compare(b);
  return c < 0 ? std::strong_ordering::less : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

}  // namespace

std::strong_ordering sym_cmp(const SymExpr& a, const SymExpr& b) {
  // A shared node equals itself, which saves walking the whole subtree.
  if (a.same_node(b)) return std::strong_ordering::equal;
  // Different kinds of node rank by their enumerator values, so reordering SymVariant would change
  // this order.
  if (a.variant() != b.variant()) return a.variant() <=> b.variant();
  switch (a.variant()) {
    case SymVariant::Number: {
      const int c = cmp(a.number_value(), b.number_value());
      // GMP promises only the sign of the result, so it is compared with 0 to obtain an ordering.
      return c <=> 0;
    }
    case SymVariant::Symbol: return bytes_cmp(a.name(), b.name());
    case SymVariant::Add:
    case SymVariant::Mul: return list_cmp(a.items(), b.items());
    case SymVariant::Pow: {
      // The exponent matters only for equal bases: x^2 comes before x^3, and both come before y^2.
      auto c = sym_cmp(a.base(), b.base());
      return c != 0 ? c : sym_cmp(a.exponent(), b.exponent());
    }
    case SymVariant::Apply: {
      if (a.function() != b.function()) return a.function() <=> b.function();
      return sym_cmp(a.argument(), b.argument());
    }
    // The remaining variants carry no data, so equal variants mean equal nodes. Unlike a
    // floating-point NaN, a NaN node equals itself, which a consistent ordering needs.
    default: return std::strong_ordering::equal;
  }
}

// Agrees with sym_cmp returning equal, but lists of different length are rejected before any child
// is visited.
bool sym_eq(const SymExpr& a, const SymExpr& b) {
  if (a.same_node(b)) return true;
  if (a.variant() != b.variant()) return false;
  switch (a.variant()) {
    case SymVariant::Number: return a.number_value() == b.number_value();
    case SymVariant::Symbol: return a.name() == b.name();
    case SymVariant::Add:
    case SymVariant::Mul: {
      if (a.items().size() != b.items().size()) return false;
      for (std::size_t i = 0; i < a.items().size(); ++i) {
        if (!sym_eq(a.items()[i], b.items()[i])) return false;
      }
      return true;
    }
    case SymVariant::Pow: return sym_eq(a.base(), b.base()) && sym_eq(a.exponent(), b.exponent());
    case SymVariant::Apply: return a.function() == b.function() && sym_eq(a.argument(), b.argument());
    default: return true;
  }
}

// Splits a term into its number and the rest: 5 gives 5 and 1, 3*x gives 3 and x, x*y gives 1 and
// x*y. Only the front factor is checked, and a product must have at least one.
std::pair<Rational, SymExpr> sym_split_coefficient(const SymExpr& term) {
  if (term.is_number()) return {term.number_value(), SymExpr::integer(1)};
  if (term.is(SymVariant::Mul) && term.items().front().is_number()) {
    const SymList& factors = term.items();
    // Returns the single remaining factor bare. Wrapped in a one-factor product, the x of 3*x
    // would not match a plain x when sym_add collects terms.
    if (factors.size() == 2) return {factors[0].number_value(), factors[1]};
    return {factors[0].number_value(), SymExpr::raw_mul(SymList(factors.begin() + 1, factors.end()))};
  }
  return {Rational(1), term};
}

void free_symbol_names(const SymExpr& e, std::vector<std::string>& names) {
  switch (e.variant()) {
    case SymVariant::Symbol:
      // Names are appended in order of first appearance. Those already in the vector count as
      // seen, so one vector can gather names over several calls.
      if (std::find(names.begin(), names.end(), e.name()) == names.end()) names.push_back(e.name());
      return;
    case SymVariant::Add:
    case SymVariant::Mul:
    case SymVariant::Pow:
    case SymVariant::Apply:
      for (const auto& child : e.items()) free_symbol_names(child, names);
      return;
    default: return;
  }
}

bool is_symbol_free(const SymExpr& e) {
  switch (e.variant()) {
    case SymVariant::Symbol: return false;
    case SymVariant::Add:
    case SymVariant::Mul:
    case SymVariant::Pow:
    case SymVariant::Apply:
      return std::all_of(e.items().begin(), e.items().end(), [](const SymExpr& c) { return is_symbol_free(c); });
    default: return true;
  }
}

// The symbol counts wherever it occurs, including in an exponent or a function argument, so 2^x
// contains x.
bool contains_symbol(const SymExpr& e, std::string_view name) {
  switch (e.variant()) {
    case SymVariant::Symbol: return e.name() == name;
    case SymVariant::Add:
    case SymVariant::Mul:
    case SymVariant::Pow:
    case SymVariant::Apply:
      return std::any_of(e.items().begin(), e.items().end(),
                         [name](const SymExpr& c) { return contains_symbol(c, name); });
    default: return false;
  }
}

// Tests for a literal number node and evaluates nothing; an expression that merely equals n gives
// false.
bool is_number_value(const SymExpr& e, long n) { return e.is_number() && e.number_value() == n; }
bool is_one(const SymExpr& e) { return is_number_value(e, 1); }
bool is_zero(const SymExpr& e) { return is_number_value(e, 0); }

// Matches whole subtrees only: x + y is not found in x + y + z, whose children are the three
// separate terms.
bool sym_has(const SymExpr& e, const SymExpr& target) {
  if (sym_eq(e, target)) return true;
  switch (e.variant()) {
    case SymVariant::Add:
    case SymVariant::Mul:
    case SymVariant::Pow:
    case SymVariant::Apply:
      return std::any_of(e.items().begin(), e.items().end(),
                         [&target](const SymExpr& c) { return sym_has(c, target); });
    default: return false;
  }
}

Rational rational_from_ints(std::int64_t n, std::uint64_t d) {
  Rational q;
  mpz_set_si(q.get_num_mpz_t(), n);
  mpz_set_ui(q.get_den_mpz_t(), d);
  // Writing the two parts directly bypasses reduction, so 6/4 becomes 3/2 only here. The
  // denominator must not be zero.
  q.canonicalize();
  return q;
}

Rational rational_to_integer(const Rational& q) {
  Rational r;
  // Truncates toward zero, so -7/2 gives -3 where a floor would give -4. The denominator of r is
  // already 1 from its default value.
  mpz_tdiv_q(r.get_num_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
  return r;
}

// Negation yields a lazy GMP expression; the explicit Rational evaluates it and gives both
// branches the same type.
Rational rational_abs(const Rational& q) { return sgn(q) < 0 ? Rational(-q) : q; }

// Relies on lowest terms: an unreduced 4/2 would not be recognized as an integer.
bool is_integer(const Rational& q) { return q.get_den() == 1; }

}  // namespace qv
