#pragma once
// Symbolic expressions: immutable trees over exact rationals, pi, E, named
// symbols, sums, products, powers and elementary functions. Nodes are shared
// through plain (non-atomic) reference counts and stay on the thread that made
// them. Only the canonical constructors (construct.h) assemble sums, products,
// powers and applications; the raw makers here are for them and the printer.
#include <gmpxx.h>

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

using Rational = mpq_class;

// The order of the variants is the first key of sym_cmp.
enum class SymVariant : std::uint8_t { Number, Pi, E, Symbol, Add, Mul, Pow, Apply, ComplexInfinity, NaN };

enum class FunctionKind : std::uint8_t {
  Sin, Cos, Tan, Sec, Csc, Cot, Asin, Acos, Atan, Sinh, Cosh, Tanh, Exp, Log, Abs
};
inline constexpr int kFunctionKindCount = 15;
const char* function_kind_name(FunctionKind kind);

class SymExpr;
using SymList = std::vector<SymExpr>;

class SymExpr {
 public:
  SymExpr(const SymExpr& other) noexcept : node_(other.node_) { ++node_->refcount; }
  SymExpr(SymExpr&& other) noexcept : node_(other.node_) { other.node_ = nullptr; }
  SymExpr& operator=(const SymExpr& other) noexcept {
    SymExpr copy(other);
    std::swap(node_, copy.node_);
    return *this;
  }
  SymExpr& operator=(SymExpr&& other) noexcept {
    std::swap(node_, other.node_);
    return *this;
  }
  ~SymExpr() { release(); }

  static SymExpr number(Rational q);
  static SymExpr integer(long n);
  static SymExpr pi();
  static SymExpr e();
  static SymExpr symbol(std::string name);
  static SymExpr complex_infinity();
  static SymExpr nan();
  // Raw makers: no canonicalisation.
  static SymExpr raw_add(SymList terms);
  static SymExpr raw_mul(SymList factors);
  static SymExpr raw_pow(SymExpr base, SymExpr exponent);
  static SymExpr raw_apply(FunctionKind kind, SymExpr argument);

  SymVariant variant() const { return node_->variant; }
  bool is(SymVariant v) const { return node_->variant == v; }
  bool is_number() const { return is(SymVariant::Number); }
  const Rational& number_value() const { return node_->number; }
  const std::string& name() const { return node_->name; }
  const SymList& items() const { return node_->children; }  // Add terms, Mul factors
  const SymExpr& base() const { return node_->children[0]; }
  const SymExpr& exponent() const { return node_->children[1]; }
  const SymExpr& argument() const { return node_->children[0]; }
  FunctionKind function() const { return node_->function; }
  bool same_node(const SymExpr& other) const { return node_ == other.node_; }
  // The shared node's address: equal for copies of one expression, so a walk
  // can remember what it did for a subtree met again.
  const void* identity() const { return node_; }
  // Levels from this node down to its deepest leaf (a leaf has depth 1).
  std::uint32_t depth() const { return node_->depth; }
  // Structural hash: equal trees have equal hashes, so most unequal trees
  // are told apart without a walk.
  std::uint64_t hash() const { return node_->hash; }

 private:
  struct Node {
    std::uint64_t refcount = 1;
    SymVariant variant;
    FunctionKind function = FunctionKind::Sin;
    Rational number;
    std::string name;
    SymList children;
    std::uint32_t depth = 1;
    std::uint64_t hash = 0;
    explicit Node(SymVariant v);
  };
  explicit SymExpr(Node* node) : node_(node) {}
  static SymExpr with_children(SymVariant v, SymList children);
  void release() noexcept {
    if (node_ != nullptr && --node_->refcount == 0) destroy(node_);
  }
  static void destroy(Node* node) noexcept;
  Node* node_;
};

// Deepest nesting a symbolic value may have. The walks over expressions
// recurse once per level, and every operation that makes a runtime value
// refuses a deeper result, so no walk can exhaust the stack (8 MiB, also with
// the larger frames of sanitizer builds).
inline constexpr std::uint32_t kMaxSymDepth = 2000;

// Steps of symbolic work done on this thread: nodes made and nodes printed,
// and work measured in larger units (see count_sym_work). Tests bound the
// cost of an operation with it.
std::uint64_t sym_work_steps();
void count_sym_work_step();
// Adds n steps of work that makes no node: the terms of sums compared for a
// common factor, the trial division of a radicand. A Number counts the size
// of its value (the arithmetic that formed it) on its own.
void count_sym_work(std::uint64_t n);
// Steps of comparison on this thread: calls of sym_cmp and sym_eq that look
// into two distinct nodes. Canonical forms sort and merge by comparison, so
// tests bound the cost of sorting deep trees with it.
std::uint64_t sym_compare_steps();

// Total order of every canonical list.
std::strong_ordering sym_cmp(const SymExpr& a, const SymExpr& b);
inline bool sym_less(const SymExpr& a, const SymExpr& b) { return sym_cmp(a, b) < 0; }
// Structural equality; shared children are equal without a walk.
bool sym_eq(const SymExpr& a, const SymExpr& b);

// (coefficient, rest) of a term: a Mul led by a Number gives that Number and
// the other factors (one factor alone, several as a raw Mul).
std::pair<Rational, SymExpr> sym_split_coefficient(const SymExpr& term);

// Appends the Symbol names not yet listed, depth first, left to right.
void free_symbol_names(const SymExpr& e, std::vector<std::string>& names);
bool is_symbol_free(const SymExpr& e);
bool contains_symbol(const SymExpr& e, std::string_view name);
bool is_one(const SymExpr& e);
bool is_zero(const SymExpr& e);
bool is_number_value(const SymExpr& e, long n);
// True when target occurs in e (e itself, a term, factor, base, exponent or argument).
bool sym_has(const SymExpr& e, const SymExpr& target);

// Exact-rational helpers of the kernel.
Rational rational_from_ints(std::int64_t n, std::uint64_t d);
Rational rational_to_integer(const Rational& q);  // truncation toward zero
Rational rational_abs(const Rational& q);
bool is_integer(const Rational& q);

}  // namespace qv
