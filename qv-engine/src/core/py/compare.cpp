/*
 * Decides equality, order and identity between values of different kinds, and builds sorting and
 * min/max on top. The header's inline forms settle the common pairs and hand the rest to
 * value_eq_forms, lt and le, and the last two fall back on the three-way value_cmp. Mixed pairs go
 * to a library payload first, then to exact rationals, then to doubles. Containers recurse through
 * value_eq and value_cmp under a DepthGuard. Sorting works on a collected copy of the items; a
 * comparison inside a sort cannot return an error, so RecordingOrder holds it until the sort has
 * ended.
 */
#include "py/compare.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "py/arith_kinds.h"
#include "py/containers.h"
#include "py/convert.h"
#include "py/merge_sort.h"

namespace qv {

namespace {

bool is_bool_int_float(Kind k) { return is_small_int_kind(k) || k == Kind::Float; }
// Kinds that are compared as rationals, since rounding them to a double could make different
// values look equal.
bool is_exact_big(Kind k) { return k == Kind::BigInt || k == Kind::Fraction; }

// Takes a Bool, an Int or a Float only; callers test with is_bool_int_float first, because every
// other kind would be read as a small int.
double small_or_float_as_double(const PyValue& v) {
  return v.is(Kind::Float) ? v.as_float() : static_cast<double>(small_int_value(v));
}

PyError unsupported_comparison(const char* op) {
  return PyError::type(std::string("unsupported operand for ") + op);
}
PyError not_supported_lt() { return PyError::type("'<' not supported"); }
PyError nan_error() { return PyError::unsupported("nan"); }

// An ordering, or nothing when a NaN took part.
using MaybeOrdering = std::optional<Ordering>;

// Exact comparison when a BigInt or a Fraction takes part.
PyResult<MaybeOrdering> exact_cmp(const PyValue& a, const PyValue& b) {
  // Infinities are settled first because they have no integer ratio, which the step below takes
  // for granted. Callers pass a BigInt or a Fraction on at least one side, so at most one operand
  // is a Float.
  if (b.is(Kind::Float) && std::isinf(b.as_float())) {
    return MaybeOrdering(b.as_float() > 0 ? Ordering::Less : Ordering::Greater);
  }
  if (a.is(Kind::Float) && std::isinf(a.as_float())) {
    return MaybeOrdering(a.as_float() > 0 ? Ordering::Greater : Ordering::Less);
  }
  // Set by the lambda when it meets a NaN, so that a NaN can be told apart from a kind that has no
  // rational value.
  bool unordered = false;
  auto exact = [&](const PyValue& v) -> std::optional<Rational> {
    if (v.is(Kind::Float)) {
      if (std::isnan(v.as_float())) {
        unordered = true;
        // Only a placeholder that lets the conversion count as done; the unordered flag discards
        // it before the two values are compared.
        return Rational(0);
      }
      return *float_as_integer_ratio(v.as_float());
    }
    // Empty for a kind that is not a number, which becomes the unsupported operand error below.
    return value_to_rational(v);
  };
  auto x = exact(a);
  if (!x) return unsupported_comparison("<");
  auto y = exact(b);
  if (!y) return unsupported_comparison("<");
  if (unordered) return MaybeOrdering();
  return MaybeOrdering(ordering_of(cmp(*x, *y), 0));
}

template <class Items>
bool sequences_equal(const Items& x, const Items& y) {
  // Unequal lengths settle the answer, and equal ones keep y[i] in range.
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (!value_eq(x[i], y[i])) return false;
  }
  return true;
}

bool contains_equal(const ValueVec& items, const PyValue& v) {
  for (const auto& item : items) {
    if (value_eq(v, item)) return true;
  }
  return false;
}

// Order of insertion does not matter: each entry of x is looked for among all entries of y, so {1:
// a, 2: b} equals {2: b, 1: a}. The cost grows with the product of the sizes.
bool dicts_equal(const PyValue& a, const PyValue& b) {
  auto& x = a.payload<DictObject>();
  auto& y = b.payload<DictObject>();
  ReadBorrow read_x(x.borrow);
  ReadBorrow read_y(y.borrow);
  // Equal sizes let the one-way search below stand for both directions, as the keys within a dict
  // differ from each other.
  if (x.items.size() != y.items.size()) return false;
  for (const auto& [k, v] : x.items) {
    bool found = false;
    for (const auto& [j, w] : y.items) {
      if (value_eq(k, j) && value_eq(v, w)) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

// Both values must be of the same kind, because the kind of a alone selects how the payload of b
// is read.
bool containers_equal(const PyValue& a, const PyValue& b) {
  DepthGuard guard;
  // Equality has no way to report an error, so containers nested past the depth limit count as
  // unequal. sequence_cmp returns an error in the same case.
  if (guard.exceeded()) return false;
  switch (a.kind()) {
    case Kind::List: {
      auto& x = a.payload<ListObject>();
      auto& y = b.payload<ListObject>();
      ReadBorrow read_x(x.borrow);
      ReadBorrow read_y(y.borrow);
      return sequences_equal(x.items, y.items);
    }
    case Kind::Tuple: return sequences_equal(a.payload<TupleObject>().items, b.payload<TupleObject>().items);
    case Kind::Set: {
      auto& x = a.payload<SetObject>();
      auto& y = b.payload<SetObject>();
      ReadBorrow read_x(x.borrow);
      ReadBorrow read_y(y.borrow);
      // With equal sizes and no repeated items, finding each item of x in y is enough.
      if (x.items.size() != y.items.size()) return false;
      for (const auto& item : x.items) {
        if (!contains_equal(y.items, item)) return false;
      }
      return true;
    }
    case Kind::Dict: return dicts_equal(a, b);
    default: return false;
  }
}

bool is_container_kind(Kind k) {
  return k == Kind::List || k == Kind::Tuple || k == Kind::Set || k == Kind::Dict;
}

// The first unequal pair decides, so later items need not be comparable at all. [1, 2] against [1,
// 3, 0] is Less by 2 and 3; [1, 2] against [1, 2, 0] is Less by length. A NaN is unequal to
// itself, so it becomes the deciding pair and value_cmp reports it.
PyResult<Ordering> items_cmp(const ValueVec& x, const ValueVec& y) {
  const std::size_t common = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (!value_eq(x[i], y[i])) return value_cmp(x[i], y[i]);
  }
  return ordering_of(x.size(), y.size());
}

// Two Lists or two Tuples, item by item in place (comparing changes nothing).
PyResult<Ordering> sequence_cmp(const PyValue& a, const PyValue& b) {
  // Items may be sequences themselves and come back here through value_cmp; the guard bounds that
  // recursion.
  DepthGuard guard;
  if (guard.exceeded()) return DepthGuard::error();
  if (a.is(Kind::Tuple)) return items_cmp(a.payload<TupleObject>().items, b.payload<TupleObject>().items);
  auto& x = a.payload<ListObject>();
  auto& y = b.payload<ListObject>();
  ReadBorrow read_x(x.borrow);
  ReadBorrow read_y(y.borrow);
  return items_cmp(x.items, y.items);
}

PyResult<Ordering> doubles_cmp(double x, double y) {
  // Must come before ordering_of, which tests only x < y and y < x and would therefore call a NaN
  // Equal to everything.
  if (std::isnan(x) || std::isnan(y)) return nan_error();
  return ordering_of(x, y);
}

// True when exactly one side is a Set; a Set is ordered only against another Set.
bool one_is_set(const PyValue& a, const PyValue& b) { return a.is(Kind::Set) != b.is(Kind::Set); }

bool set_payloads_subset(const PyValue& a, const PyValue& b) {
  return set_is_subset(a.payload<SetObject>(), b.payload<SetObject>());
}

}  // namespace

PyResult<Ordering> float_ordering(const PyValue& a, const PyValue& b) {
  auto x = value_to_float(a);
  if (!x) return std::move(x).error();
  auto y = value_to_float(b);
  if (!y) return std::move(y).error();
  return doubles_cmp(*x, *y);
}

// The order of the tests matters. Library payloads are asked before the number rules, and Complex
// comes before the exact kinds because a Complex has no place in exact_cmp. Pairs that no rule
// covers are unequal, not an error.
bool value_eq_forms(const PyValue& a, const PyValue& b) {
  const Kind ka = a.kind();
  const Kind kb = b.kind();
  if (ka == Kind::Float && kb == Kind::Float) return a.as_float() == b.as_float();  // the common case, first
  if (ka == Kind::None) return kb == Kind::None;
  if (ka == Kind::Str && kb == Kind::Str) return str_view(a) == str_view(b);
  if (ka == kb && is_container_kind(ka)) return containers_equal(a, b);
  if (auto r = ranked_slot(a, b, [&](const OpaquePayload& payload) { return payload.equals(a, b); })) return *r;
  if (ka == Kind::Complex || kb == Kind::Complex) {
    auto x = value_to_complex(a);
    auto y = value_to_complex(b);
    // If either side has no complex value, the pair falls through to the tests below.
    if (x && y) return x->re == y->re && x->im == y->im;
  }
  if (is_exact_big(ka) || is_exact_big(kb)) {
    auto r = exact_cmp(a, b);
    // A failed comparison and one with a NaN both count as unequal here.
    return r && r->has_value() && **r == Ordering::Equal;
  }
  if (is_bool_int_float(ka) && is_bool_int_float(kb)) {
    // Two small ints compare as integers. Against a Float the Int is rounded first, so
    // 9007199254740993 equals 9007199254740992.0.
    if (ka != Kind::Float && kb != Kind::Float) return small_int_value(a) == small_int_value(b);
    // An Int meets a Float as its nearest double.
    return small_or_float_as_double(a) == small_or_float_as_double(b);
  }
  return false;
}

// Three-way comparison with failures: a NaN gives the "nan" error and kinds without an order a
// type error. Sets and Dicts have no three-way order here and end at the last line.
PyResult<Ordering> value_cmp(const PyValue& a, const PyValue& b) {
  const Kind ka = a.kind();
  const Kind kb = b.kind();
  // Kept apart from the double path below so that large Ints that round to the same double are
  // still told apart.
  if (is_small_int_kind(ka) && is_small_int_kind(kb)) return ordering_of(small_int_value(a), small_int_value(b));
  if (ka == Kind::Float && kb == Kind::Float) return doubles_cmp(a.as_float(), b.as_float());
  if (auto r = ranked_slot(a, b, [&](const OpaquePayload& payload) { return payload.compare(a, b); })) {
    return std::move(*r);
  }
  if (is_exact_big(ka) || is_exact_big(kb)) {
    auto r = exact_cmp(a, b);
    if (!r) return std::move(r).error();
    if (!r->has_value()) return nan_error();
    return **r;
  }
  if (is_bool_int_float(ka) && is_bool_int_float(kb)) {
    return doubles_cmp(small_or_float_as_double(a), small_or_float_as_double(b));
  }
  if (ka == Kind::Str && kb == Kind::Str) {
    const int c = str_view(a).compare(str_view(b));
    return c < 0 ? Ordering::Less : (c > 0 ? Ordering::Greater : Ordering::Equal);
  }
  if ((ka == Kind::List && kb == Kind::List) || (ka == Kind::Tuple && kb == Kind::Tuple)) return sequence_cmp(a, b);
  return not_supported_lt();
}

namespace compare_forms {

PyResult<bool> lt(const PyValue& a, const PyValue& b) {
  // A proper subset: contained one way but not the other. {1} < {1, 2} is true, {1} < {1} is
  // false.
  if (a.is(Kind::Set) && b.is(Kind::Set)) return set_payloads_subset(a, b) && !set_payloads_subset(b, a);
  if (one_is_set(a, b)) return unsupported_comparison("<");
  const Kind ka = a.kind();
  const Kind kb = b.kind();
  if (auto r = ranked_slot(a, b, [&](const OpaquePayload& payload) { return payload.less_than(a, b); })) {
    return std::move(*r);
  }
  // Plain double comparison answers false when a NaN takes part. This has to precede value_cmp,
  // which turns a NaN into an error.
  if (is_bool_int_float(ka) && is_bool_int_float(kb) && (ka == Kind::Float || kb == Kind::Float)) {
    return small_or_float_as_double(a) < small_or_float_as_double(b);
  }
  auto r = value_cmp(a, b);
  if (!r) return std::move(r).error();
  return *r == Ordering::Less;
}

PyResult<bool> le(const PyValue& a, const PyValue& b) {
  if (a.is(Kind::Set) && b.is(Kind::Set)) return set_payloads_subset(a, b);
  if (one_is_set(a, b)) return unsupported_comparison("<=");
  // A Float or an Mpf against a Bool, Int, Float or Mpf compares as doubles
  // (an Mpf rounded to the nearest one).
  auto as_double_kind = [](Kind k) { return is_bool_int_float(k) || k == Kind::Mpf; };
  auto inexact = [](Kind k) { return k == Kind::Float || k == Kind::Mpf; };
  const Kind ka = a.kind();
  const Kind kb = b.kind();
  // At least one side must be inexact; two small ints go on to value_cmp and are compared as
  // integers. As in lt, a NaN gives false here instead of an error.
  if (as_double_kind(ka) && as_double_kind(kb) && (inexact(ka) || inexact(kb))) {
    return *value_to_float(a) <= *value_to_float(b);
  }
  auto r = value_cmp(a, b);
  if (!r) return std::move(r).error();
  return *r != Ordering::Greater;
}

}  // namespace compare_forms

// Identity as Python's `is` shows it. Ints carry no object to compare, so equal ones are identical
// only from -5 to 256, the range CPython shares: 256 is 256, but 257 is not 257. Containers and
// Strs compare object pointers, and kinds not listed, Float among them, are not identical even to
// themselves.
bool value_is(const PyValue& a, const PyValue& b) {
  switch (a.kind()) {
    case Kind::None: return b.is(Kind::None);
    case Kind::Bool: return b.is(Kind::Bool) && a.as_bool() == b.as_bool();
    case Kind::Int: return b.is(Kind::Int) && a.as_int() == b.as_int() && a.as_int() >= -5 && a.as_int() <= 256;
    case Kind::Str:
    case Kind::List:
    case Kind::Tuple:
    case Kind::Dict:
    case Kind::Set: return a.kind() == b.kind() && a.object() == b.object();
    default: return false;
  }
}

namespace {

// A less-than for sorting that keeps the last failure and answers false for it.
class RecordingOrder {
 public:
  explicit RecordingOrder(bool descending) : descending_(descending) {}

  bool operator()(const PyValue& x, const PyValue& y) {
    // Two Floats without NaN skip value_cmp. A NaN goes on to it, so that its error is recorded.
    if (x.is(Kind::Float) && y.is(Kind::Float) && !std::isnan(x.as_float()) && !std::isnan(y.as_float())) {
      return descending_ ? y.as_float() < x.as_float() : x.as_float() < y.as_float();
    }
    auto r = value_cmp(x, y);
    if (!r) {
      // Answering false lets the sort run to its end, where the order of the items means nothing;
      // callers must look at error() before they use the result.
      error_ = std::move(r).error();
      return false;
    }
    return *r == (descending_ ? Ordering::Greater : Ordering::Less);
  }

  std::optional<PyError>& error() { return error_; }

 private:
  bool descending_;
  std::optional<PyError> error_;
};

}  // namespace

namespace {

// Sorts a sequence of Floats without NaN as plain doubles (no comparison can
// fail there); false, leaving the items untouched, for any other sequence.
bool sort_plain_floats(ValueVec& items) {
  std::vector<double> doubles;
  doubles.reserve(items.size());
  for (const auto& item : items) {
    // Nothing has been written to items yet, so the caller can still sort them by the general
    // path.
    if (!item.is(Kind::Float) || std::isnan(item.as_float())) return false;
    doubles.push_back(item.as_float());
  }
  std::stable_sort(doubles.begin(), doubles.end());  // keeps 0.0 and -0.0 in input order
  // The Floats are built anew from the sorted doubles; value_is does not tell one Float from
  // another, so the exchange cannot be noticed there.
  for (std::size_t i = 0; i < doubles.size(); ++i) items[i] = PyValue::floating(doubles[i]);
  return true;
}

}  // namespace

ValueResult sorted_values(const PyValue& iterable, bool reverse) {
  auto items = value_iter_collect(iterable);
  if (!items) return std::move(items).error();
  if (!sort_plain_floats(*items)) {
    RecordingOrder order(false);
    // Passed by reference so that a failure is recorded in this very object, which is read on the
    // next line.
    stable_merge_sort(*items, std::ref(order));
    if (order.error()) return std::move(*order.error());
  }
  if (reverse) std::reverse(items->begin(), items->end());
  return new_list_value(std::move(*items));
}

// The key function runs once per item, in input order, before any comparison; its first failure
// ends the call.
ValueResult builtin_sorted(const PyValue& iterable, const PyValue& key, bool reverse) {
  auto items = value_iter_collect(iterable);
  if (!items) return std::move(items).error();
  std::vector<std::pair<PyValue, PyValue>> keyed;  // (key, item)
  keyed.reserve(items->size());
  for (auto& item : *items) {
    auto k = value_call(key, std::span<const PyValue>(&item, 1));
    if (!k) return std::move(k).error();
    // The item is moved only after the key call, which reads it through the span.
    keyed.emplace_back(std::move(*k), std::move(item));
  }
  // Descending order is part of the comparison and the result is not reversed afterwards, so a
  // stable sort leaves items with equal keys in input order.
  RecordingOrder order(reverse);
  stable_merge_sort(keyed, [&order](const auto& x, const auto& y) { return order(x.first, y.first); });
  if (order.error()) return std::move(*order.error());
  ValueVec out;
  out.reserve(keyed.size());
  for (auto& pair : keyed) out.push_back(std::move(pair.second));
  return new_list_value(std::move(out));
}

ValueResult list_sort(const PyValue& x) {
  if (!x.is(Kind::List)) return PyError::type("sort of a non-list");
  // Sorts a separate list, so x keeps its items as they were if a comparison fails, and no write
  // borrow is held while items are compared.
  auto sorted = sorted_values(x, false);
  if (!sorted) return std::move(sorted).error();
  auto& list = x.payload<ListObject>();
  ValueVec old;
  {
    WriteBorrow write(list.borrow);
    old = std::move(list.items);
    list.items = std::move(sorted->payload<ListObject>().items);
  }
  return PyValue::none();  // `old` is released after the borrow ends
}

namespace {

// The first largest (or smallest) item, each comparison one counted step.
ValueResult extreme_item(std::span<const PyValue> items, bool want_max) {
  if (items.empty()) return PyError::value("min() arg is an empty sequence");
  std::size_t best = 0;
  for (std::size_t i = 1; i < items.size(); ++i) {
    // The comparison is strict, so a later equal item does not replace an earlier one. A NaN
    // compares false both ways: it stays if it comes first and is passed over otherwise.
    auto better = want_max ? value_lt(items[best], items[i]) : value_lt(items[i], items[best]);
    if (!better) return std::move(better).error();
    if (*better) best = i;
  }
  return items[best];
}

}  // namespace

// A single argument is the iterable to search; with several, the arguments themselves are the
// items.
ValueResult builtin_minmax(std::span<const PyValue> args, bool want_max) {
  if (args.size() != 1) return extreme_item(args, want_max);
  // A List or Tuple is read in place: comparing changes nothing.
  const PyValue& iterable = args[0];
  if (iterable.is(Kind::List)) {
    auto& list = iterable.payload<ListObject>();
    ReadBorrow read(list.borrow);
    return extreme_item(list.items, want_max);
  }
  if (iterable.is(Kind::Tuple)) return extreme_item(iterable.payload<TupleObject>().items, want_max);
  auto collected = value_iter_collect(iterable);
  if (!collected) return std::move(collected).error();
  return extreme_item(*collected, want_max);
}

}  // namespace qv
