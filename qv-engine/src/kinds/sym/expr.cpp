/*
 * Makes and frees the shared nodes of expression trees, and compares, splits and searches those
 * trees. A node's hash and depth are fixed from its parts while it is built; later sym_eq rejects
 * by hash, and destroy picks its way of freeing by depth. sym_cmp orders by content alone, so
 * canonical order does not hang on hash values. Hashing and equality of numbers rely on lowest
 * terms, which rational_from_ints establishes for a raw pair of integers. Two counters per thread
 * record the work of making and comparing.
 */
#include "sym/expr.h"

#include <algorithm>
#include <functional>

namespace qv {

const char* function_kind_name(FunctionKind kind) {
  // Indexed by the enumerator's value, so the order must follow FunctionKind exactly.
  static const char* const names[kFunctionKindCount] = {"sin",  "cos",  "tan",  "sec", "csc",
                                                        "cot",  "asin", "acos", "atan", "sinh",
                                                        "cosh", "tanh", "exp",  "log", "Abs"};
  return names[static_cast<unsigned>(kind)];
}

namespace {

// Nothing here resets either counter, so a cost is the difference between two readings on one
// thread.
thread_local std::uint64_t tls_work_steps = 0;
thread_local std::uint64_t tls_compare_steps = 0;

// Below this depth a node is freed by plain recursion; deeper ones through an
// explicit list, so freeing never depends on the stack.
constexpr std::uint32_t kRecursiveFreeDepth = 64;

// Not symmetric in its arguments: the same members mixed in another order generally give another
// hash.
std::uint64_t mix_hash(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdULL;
}

// Only the lowest limb, the limb count and the sign enter, so huge numbers cost no more to hash. 5
// and -5 share the limb 5 but mix in 1*2 + 0 = 2 and 1*2 + 1 = 3. With 64-bit limbs 2**64 and
// 2**65 collide (low limb 0, two limbs); sym_eq settles that by comparing values.
std::uint64_t mpz_hash(const mpz_class& z) {
  const std::uint64_t low = mpz_size(z.get_mpz_t()) == 0 ? 0 : mpz_getlimbn(z.get_mpz_t(), 0);
  return mix_hash(low, static_cast<std::uint64_t>(mpz_size(z.get_mpz_t())) * 2 + (sgn(z) < 0 ? 1 : 0));
}

// The arithmetic that forms a number grows with its size: an integer's sum
// or product runs over its limbs, and a fraction's reduction takes a gcd of
// numerator and denominator, far dearer per limb. Beyond the first limbs
// (whose cost the node's own step covers) a number counts as this many more
// steps; so a derivative whose coefficients grow (repeated derivatives of
// roots) is bounded by the work of its arithmetic, not by its nodes alone.
constexpr std::size_t kIntegerLimbsPerStep = 8;
std::uint64_t number_size_steps(const Rational& q) {
  const std::size_t num = mpz_size(q.get_num_mpz_t());
  const std::size_t den = mpz_size(q.get_den_mpz_t());
  if (num + den <= 2) return 0;  // the common case: numerator and denominator of one limb
  // An integer of 20 limbs counts 20 / 8 = 2 steps, while a fraction of 3 and 2 limbs counts 3 + 2
  // - 2 = 3.
  if (den == 1 && mpz_cmp_ui(q.get_den_mpz_t(), 1) == 0) return num / kIntegerLimbsPerStep;
  return num + den - 2;
}

}  // namespace

std::uint64_t sym_work_steps() { return tls_work_steps; }
void count_sym_work_step() { ++tls_work_steps; }
void count_sym_work(std::uint64_t n) { tls_work_steps += n; }
std::uint64_t sym_compare_steps() { return tls_compare_steps; }

// The variant seeds the hash, which is all that tells leaves without content, such as pi and E,
// apart.
SymExpr::Node::Node(SymVariant v) : variant(v), hash(mix_hash(0, static_cast<std::uint64_t>(v) + 1)) { ++tls_work_steps; }

void SymExpr::destroy(Node* node) noexcept {
  // delete runs the destructors of the children, which come back here through release, so the
  // recursion goes as deep as the tree.
  if (node->depth < kRecursiveFreeDepth) {
    delete node;
    return;
  }
  // Holds only nodes whose count has reached zero; each is deleted once, after its children were
  // detached.
  std::vector<Node*> pending{node};
  while (!pending.empty()) {
    Node* next = pending.back();
    pending.pop_back();
    for (auto& child : next->children) {
      // The handle is emptied first, so that deleting the parent does not release the child a
      // second time. A child still held elsewhere just loses one reference.
      Node* c = std::exchange(child.node_, nullptr);
      if (c != nullptr && --c->refcount == 0) pending.push_back(c);
    }
    delete next;
  }
}

SymExpr SymExpr::with_children(SymVariant v, SymList children) {
  auto* node = new Node(v);
  std::uint32_t deepest = 0;
  for (const auto& c : children) {
    deepest = std::max(deepest, c.depth());
    node->hash = mix_hash(node->hash, c.hash());
  }
  // Saturates instead of wrapping to 0, which would make destroy take a very deep node for a
  // shallow one.
  node->depth = deepest == UINT32_MAX ? deepest : deepest + 1;
  node->children = std::move(children);
  // The handle takes over the count of 1 that a new node starts with, so nothing is incremented.
  return SymExpr(node);
}

SymExpr SymExpr::number(Rational q) {
  // Size and hash are read before q is moved into the node.
  tls_work_steps += number_size_steps(q);
  auto* node = new Node(SymVariant::Number);
  node->hash = mix_hash(mix_hash(node->hash, mpz_hash(q.get_num())), mpz_hash(q.get_den()));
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
  node->hash = mix_hash(node->hash, std::hash<std::string>{}(name));
  node->name = std::move(name);
  return SymExpr(node);
}

SymExpr SymExpr::raw_add(SymList terms) { return with_children(SymVariant::Add, std::move(terms)); }

SymExpr SymExpr::raw_mul(SymList factors) { return with_children(SymVariant::Mul, std::move(factors)); }

SymExpr SymExpr::raw_pow(SymExpr base, SymExpr exponent) {
  SymList children;
  children.reserve(2);
  // Base first, exponent second: base() and exponent() read these positions.
  children.push_back(std::move(base));
  children.push_back(std::move(exponent));
  return with_children(SymVariant::Pow, std::move(children));
}

SymExpr SymExpr::raw_apply(FunctionKind kind, SymExpr argument) {
  SymList children;
  children.push_back(std::move(argument));
  SymExpr e = with_children(SymVariant::Apply, std::move(children));
  e.node_->function = kind;
  // with_children sees only the argument, so without this sin(x) and cos(x) would share a hash.
  // Changing the node is allowed here because no other handle holds it yet.
  e.node_->hash = mix_hash(e.node_->hash, static_cast<std::uint64_t>(kind) + 1);
  return e;
}

namespace {

// Lexicographic: the first differing member decides, and a list that is a prefix of the other
// sorts first.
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
  if (a.same_node(b)) return std::strong_ordering::equal;
  ++tls_compare_steps;
  // Number is the lowest variant, so a numeric coefficient sorts to the front of a list.
  if (a.variant() != b.variant()) return a.variant() <=> b.variant();
  switch (a.variant()) {
    case SymVariant::Number: {
      const int c = cmp(a.number_value(), b.number_value());
      return c <=> 0;
    }
    case SymVariant::Symbol: return bytes_cmp(a.name(), b.name());
    case SymVariant::Add:
    case SymVariant::Mul: return list_cmp(a.items(), b.items());
    case SymVariant::Pow: {
      auto c = sym_cmp(a.base(), b.base());
      return c != 0 ? c : sym_cmp(a.exponent(), b.exponent());
    }
    case SymVariant::Apply: {
      if (a.function() != b.function()) return a.function() <=> b.function();
      return sym_cmp(a.argument(), b.argument());
    }
    // Pi, E, ComplexInfinity and NaN carry no content. NaN equals itself here, unlike a double,
    // which keeps the order total.
    default: return std::strong_ordering::equal;
  }
}

bool sym_eq(const SymExpr& a, const SymExpr& b) {
  if (a.same_node(b)) return true;
  ++tls_compare_steps;
  // Different hashes prove the trees differ; equal ones prove nothing, so the walk below still
  // decides.
  if (a.hash() != b.hash() || a.variant() != b.variant()) return false;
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

// 3*x gives (3, x), 3*x*y gives (3, x*y), x gives (1, x) and 5 gives (5, 1). A Mul must have at
// least one factor, since the first is read unchecked.
std::pair<Rational, SymExpr> sym_split_coefficient(const SymExpr& term) {
  if (term.is_number()) return {term.number_value(), SymExpr::integer(1)};
  if (term.is(SymVariant::Mul) && term.items().front().is_number()) {
    const SymList& factors = term.items();
    if (factors.size() == 2) return {factors[0].number_value(), factors[1]};
    return {factors[0].number_value(), SymExpr::raw_mul(SymList(factors.begin() + 1, factors.end()))};
  }
  return {Rational(1), term};
}

// Names already in the list stay, so calls on several expressions with one list collect their
// union.
void free_symbol_names(const SymExpr& e, std::vector<std::string>& names) {
  switch (e.variant()) {
    case SymVariant::Symbol:
      if (std::find(names.begin(), names.end(), e.name()) == names.end()) names.push_back(e.name());
      return;
    case SymVariant::Add:
    case SymVariant::Mul:
    case SymVariant::Pow:
    case SymVariant::Apply:
      // items() holds the base and exponent of a Pow and the argument of an Apply as well, so one
      // loop serves all four variants.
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
      for (const auto& c : e.items()) {
        if (!is_symbol_free(c)) return false;
      }
      return true;
    default: return true;
  }
}

bool contains_symbol(const SymExpr& e, std::string_view name) {
  switch (e.variant()) {
    case SymVariant::Symbol: return e.name() == name;
    case SymVariant::Add:
    case SymVariant::Mul:
    case SymVariant::Pow:
    case SymVariant::Apply:
      for (const auto& c : e.items()) {
        if (contains_symbol(c, name)) return true;
      }
      return false;
    default: return false;
  }
}

bool is_number_value(const SymExpr& e, long n) { return e.is_number() && e.number_value() == n; }
bool is_one(const SymExpr& e) { return is_number_value(e, 1); }
bool is_zero(const SymExpr& e) { return is_number_value(e, 0); }

// Matches whole nodes only: x + y is not found in x + y + z, whose children are x, y and z.
bool sym_has(const SymExpr& e, const SymExpr& target) {
  if (sym_eq(e, target)) return true;
  switch (e.variant()) {
    case SymVariant::Add:
    case SymVariant::Mul:
    case SymVariant::Pow:
    case SymVariant::Apply:
      for (const auto& c : e.items()) {
        if (sym_has(c, target)) return true;
      }
      return false;
    default: return false;
  }
}

// d must not be zero. -2 and 4 become -1/2; without the reduction, equal values would hash and
// compare as different.
Rational rational_from_ints(std::int64_t n, std::uint64_t d) {
  Rational q;
  mpz_set_si(q.get_num_mpz_t(), n);
  mpz_set_ui(q.get_den_mpz_t(), d);
  q.canonicalize();
  return q;
}

// Only the numerator is written; the denominator keeps its initial 1, so the result is already in
// lowest terms. -7/2 gives -3.
Rational rational_to_integer(const Rational& q) {
  Rational r;
  mpz_tdiv_q(r.get_num_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
  return r;
}

// Negation yields a GMP expression object; the explicit Rational gives both branches one type.
Rational rational_abs(const Rational& q) { return sgn(q) < 0 ? Rational(-q) : q; }

// Holds only for lowest terms: an unreduced 4/2 would not count as an integer.
bool is_integer(const Rational& q) { return q.get_den() == 1; }

}  // namespace qv
