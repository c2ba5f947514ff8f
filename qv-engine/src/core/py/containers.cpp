/*
 * Implements indexing, slicing, length, membership, item assignment, in-place addition, set, zip
 * and the heapq functions for container values. Dicts and Sets are plain vectors here, searched
 * item by item with value_eq, so a lookup costs time in proportion to the size. Lists, Sets and
 * Dicts are read under a ReadBorrow and changed under a WriteBorrow, while Tuples and Strs need
 * none. Replaced items are kept alive until the write borrow has ended. Kinds without a direct
 * path are first collected into a vector of their items.
 */
#include "py/containers.h"

#include <algorithm>
#include <string>
#include <utility>

#include "py/arith_kinds.h"
#include "py/compare.h"
#include "py/repr.h"
#include "text/utf8.h"

namespace qv {

namespace {

// The index converted and adjusted against a length: Python's negative
// indices count from the end.
PyResult<std::size_t> item_position(const PyValue& index, std::int64_t length) {
  // For a length of 5, index -2 becomes 3 and is accepted, while -7 becomes -2 and is refused. An
  // empty sequence refuses every index.
  auto i = value_as_index(index);
  if (!i) return std::move(i).error();
  std::int64_t at = *i;
  if (at < 0) at += length;
  if (at < 0 || at >= length) return PyError::index_error(at);
  return static_cast<std::size_t>(at);
}

ValueResult sequence_item(const ValueVec& items, const PyValue& index) {
  // An Int within the length, the common case, is read directly.
  if (index.is(Kind::Int)) {
    // An Int outside the length is not refused here but goes on to item_position, which forms the
    // error.
    const auto length = static_cast<std::int64_t>(items.size());
    const std::int64_t at = index.as_int() < 0 ? index.as_int() + length : index.as_int();
    if (at >= 0 && at < length) return items[static_cast<std::size_t>(at)];
  }
  auto at = item_position(index, static_cast<std::int64_t>(items.size()));
  if (!at) return std::move(at).error();
  return items[*at];
}

}  // namespace

ValueResult value_call(const PyValue& f, std::span<const PyValue> args) {
  if (!f.is(Kind::Function)) return PyError::type("object is not callable");
  return f.payload<PyFunction>().call(args);
}

ValueResult value_getitem(const PyValue& x, const PyValue& i) {
  switch (x.kind()) {
    case Kind::Str: {
      std::string_view text = str_view(x);
      // Str positions count characters, not bytes, so the position is turned into a byte offset
      // before the cut. In "aéb", position 2 lies at byte 3 because é takes two bytes.
      auto at = item_position(i, static_cast<std::int64_t>(utf8_char_count(text)));
      if (!at) return std::move(at).error();
      const std::size_t offset = utf8_byte_offset(text, *at);
      return new_str_value(text.substr(offset, utf8_char_length_at(text, offset)));
    }
    case Kind::List: {
      auto& list = x.payload<ListObject>();
      ReadBorrow read(list.borrow);
      return sequence_item(list.items, i);
    }
    case Kind::Tuple: return sequence_item(x.payload<TupleObject>().items, i);
    case Kind::Dict: {
      if (std::optional<PyValue> value = dict_lookup(x, i)) return std::move(*value);
      return PyError::key(value_repr(i));
    }
    default: break;
  }
  // Library objects may answer for themselves; an empty answer leads to the type error below.
  if (const OpaquePayload* payload = library_payload(x)) {
    if (auto r = payload->get_item(x, i)) return std::move(*r);
  }
  return PyError::type("object is not subscriptable");
}

// The argument must be a Dict. Keys match by value_eq, so an entry stored under 1 is also found by
// 1.0. The value is copied out, so it stays valid after the borrow ends.
std::optional<PyValue> dict_lookup(const PyValue& dict, const PyValue& key) {
  auto& d = dict.payload<DictObject>();
  ReadBorrow read(d.borrow);
  for (const auto& [k, value] : d.items) {
    if (value_eq(k, key)) return value;
  }
  return std::nullopt;
}

PyStatus py_set_item(const PyValue& x, const PyValue& i, PyValue v) {
  if (x.is(Kind::List)) {
    auto& list = x.payload<ListObject>();
    // Declared outside the block so that it outlives the write borrow.
    PyValue old;
    {
      WriteBorrow write(list.borrow);
      auto at = item_position(i, static_cast<std::int64_t>(list.items.size()));
      // A bad index returns before the exchange, so the list is unchanged.
      if (!at) return std::move(at).error();
      old = std::exchange(list.items[*at], std::move(v));
    }
    return ok_status();  // the old item is released after the borrow ends
  }
  if (x.is(Kind::Dict)) {
    auto& dict = x.payload<DictObject>();
    PyValue old;
    {
      WriteBorrow write(dict.borrow);
      auto found = std::find_if(dict.items.begin(), dict.items.end(),
                                [&](const ValuePair& pair) { return value_eq(pair.first, i); });
      // Only the value is replaced and the first key stays: {1: a} assigned at 1.0 is still keyed
      // by 1. A new key goes to the end, which keeps the entries in insertion order.
      if (found != dict.items.end()) old = std::exchange(found->second, std::move(v));
      else dict.items.emplace_back(i, std::move(v));
    }
    return ok_status();
  }
  return PyError::type("object does not support item assignment");
}

ValueResult value_len(const PyValue& x) {
  switch (x.kind()) {
    // Counts characters, to agree with the positions that value_getitem and value_slice accept.
    case Kind::Str: return PyValue::integer(static_cast<std::int64_t>(utf8_char_count(str_view(x))));
    case Kind::List: {
      auto& list = x.payload<ListObject>();
      ReadBorrow read(list.borrow);
      return PyValue::integer(static_cast<std::int64_t>(list.items.size()));
    }
    case Kind::Tuple: return PyValue::integer(static_cast<std::int64_t>(x.payload<TupleObject>().items.size()));
    case Kind::Set: {
      auto& set = x.payload<SetObject>();
      ReadBorrow read(set.borrow);
      return PyValue::integer(static_cast<std::int64_t>(set.items.size()));
    }
    case Kind::Dict: {
      auto& dict = x.payload<DictObject>();
      ReadBorrow read(dict.borrow);
      return PyValue::integer(static_cast<std::int64_t>(dict.items.size()));
    }
    default: return PyError::type("object has no len()");
  }
}

// A Str is searched for a substring, so the empty Str is found in every Str; a Dict is searched by
// its keys only. The other kinds compare item by item and stop at the first equal one.
ValueResult value_contains(const PyValue& c, const PyValue& x) {
  if (c.is(Kind::Str)) {
    if (!x.is(Kind::Str)) return PyError::type("a str is required");
    return PyValue::boolean(str_view(c).find(str_view(x)) != std::string_view::npos);
  }
  if (c.is(Kind::Dict)) {
    auto& dict = c.payload<DictObject>();
    ReadBorrow read(dict.borrow);
    for (const auto& pair : dict.items) {
      if (value_eq(pair.first, x)) return PyValue::boolean(true);
    }
    return PyValue::boolean(false);
  }
  // Lists, Tuples and Sets are searched in place: equality changes nothing.
  auto any_equal = [&x](const ValueVec& items) {
    return PyValue::boolean(std::any_of(items.begin(), items.end(), [&x](const PyValue& item) { return value_eq(item, x); }));
  };
  switch (c.kind()) {
    case Kind::List: {
      auto& list = c.payload<ListObject>();
      ReadBorrow read(list.borrow);
      return any_equal(list.items);
    }
    case Kind::Tuple: return any_equal(c.payload<TupleObject>().items);
    case Kind::Set: {
      auto& set = c.payload<SetObject>();
      ReadBorrow read(set.borrow);
      return any_equal(set.items);
    }
    default: break;
  }
  // Other iterables are collected whole before the search, and a failure to iterate is returned as
  // the error.
  auto items = value_iter_collect(c);
  if (!items) return std::move(items).error();
  return any_equal(*items);
}

namespace {

// Turns one optional slice bound into a position from 0 to n. With n = 5, -2 gives 3, -9 gives -4
// and is raised to 0, and 8 is lowered to 5. Out-of-range bounds are therefore not errors, unlike
// in item_position.
std::size_t slice_bound(std::optional<std::int64_t> bound, std::size_t n, std::size_t absent) {
  if (!bound) return absent;
  const auto length = static_cast<std::int64_t>(n);
  std::int64_t at = *bound < 0 ? *bound + length : *bound;
  return static_cast<std::size_t>(std::clamp<std::int64_t>(at, 0, length));
}

// The items [lower, upper) of a sequence, clamped as a slice clamps them.
ValueVec items_between(const ValueVec& items, std::optional<std::int64_t> start, std::optional<std::int64_t> stop) {
  const std::size_t n = items.size();
  const std::size_t lower = slice_bound(start, n, 0);
  const std::size_t upper = slice_bound(stop, n, n);
  // Crossed or equal bounds give an empty result; without this test the unsigned difference below
  // would wrap to a huge size.
  if (lower >= upper) return {};
  ValueVec taken = reserved_values(upper - lower);
  taken.insert(taken.end(), items.begin() + static_cast<std::ptrdiff_t>(lower),
               items.begin() + static_cast<std::ptrdiff_t>(upper));
  return taken;
}

}  // namespace

ValueResult value_slice(const PyValue& x, std::optional<std::int64_t> start, std::optional<std::int64_t> stop) {
  // Lists and Tuples copy only the items taken.
  if (x.is(Kind::Tuple)) return new_tuple_value(items_between(x.payload<TupleObject>().items, start, stop));
  if (x.is(Kind::List)) {
    auto& list = x.payload<ListObject>();
    // The items are copied under the borrow and the new list is made after it has ended.
    ValueVec taken;
    {
      ReadBorrow read(list.borrow);
      taken = items_between(list.items, start, stop);
    }
    return new_list_value(std::move(taken));
  }
  if (x.is(Kind::Str)) {
    const std::string_view text = str_view(x);
    // Bounds are clamped in characters and turned into byte offsets only for the final cut.
    const std::size_t n = utf8_char_count(text);
    const std::size_t lower = slice_bound(start, n, 0);
    const std::size_t upper = slice_bound(stop, n, n);
    if (lower >= upper) return new_str_value(std::string_view());
    const std::size_t first = utf8_byte_offset(text, lower);
    // The upper bound can equal n, so utf8_byte_offset has to accept the position just past the
    // last character.
    return new_str_value(text.substr(first, utf8_byte_offset(text, upper) - first));
  }
  // Any other iterable yields a List of the items taken.
  auto items = value_iter_collect(x);
  if (!items) return std::move(items).error();
  return new_list_value(items_between(*items, start, stop));
}

// A List is extended in place by a List or Tuple and returned itself, so other holders of the same
// list see the new items. All other pairs make a new value through py_add.
ValueResult value_iadd(const PyValue& a, const PyValue& b) {
  if (a.is(Kind::List) && (b.is(Kind::List) || b.is(Kind::Tuple))) {
    auto copies = value_iter_collect(b);  // before a is touched: a += a doubles
    if (!copies) return std::move(copies).error();
    auto& list = a.payload<ListObject>();
    WriteBorrow write(list.borrow);
    // Checked before the list grows, so a refused extension leaves it as it was.
    if (sequence_too_large(list.items.size() + copies->size(), sizeof(PyValue))) return PyError::overflow();
    value_vec_extend(list.items, std::move(*copies));
    return a;
  }
  return py_add(a, b);
}

ValueResult builtin_set(const PyValue& x) {
  auto items = value_iter_collect(x);
  if (!items) return std::move(items).error();
  return new_set_value(dedup_values(std::move(*items)));
}

// Both inputs are collected in full before pairing, so a failure anywhere in either one fails the
// call, even past the shorter length. Lengths 3 and 2 give two pairs.
ValueResult builtin_zip(const PyValue& a, const PyValue& b) {
  auto first = value_iter_collect(a);
  if (!first) return std::move(first).error();
  auto second = value_iter_collect(b);
  if (!second) return std::move(second).error();
  const std::size_t m = std::min(first->size(), second->size());
  ValueVec pairs = reserved_values(m);
  for (std::size_t k = 0; k < m; ++k) {
    ValueVec pair = reserved_values(2);
    pair.push_back((*first)[k]);
    pair.push_back((*second)[k]);
    pairs.push_back(new_tuple_value(std::move(pair)));
  }
  return new_list_value(std::move(pairs));
}

// Compares each item of a with the items of b until one is equal, so an empty a is a subset of any
// b.
bool set_is_subset(const SetObject& a, const SetObject& b) {
  // The borrow state has to change even for a read, hence the cast; the items themselves are not
  // modified.
  ReadBorrow read_a(const_cast<BorrowState&>(a.borrow));
  ReadBorrow read_b(const_cast<BorrowState&>(b.borrow));
  for (const auto& item : a.items) {
    bool found = false;
    for (const auto& other : b.items) {
      if (value_eq(item, other)) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

// Keeps the first of equal items and the order of the rest: [1, 1.0, 2] becomes [1, 2]. Every item
// is compared with those already kept, so the time is quadratic when most items differ.
ValueVec dedup_values(ValueVec items) {
  ValueVec kept;
  kept.reserve(items.size());
  for (auto& v : items) {
    bool repeated = false;
    for (const auto& k : kept) {
      if (value_eq(k, v)) {
        repeated = true;
        break;
      }
    }
    if (!repeated) kept.push_back(std::move(v));
  }
  return kept;
}

// The items are taken by value, so they cannot overlap the vector being grown and can be moved out
// one by one.
void value_vec_extend(ValueVec& vector, ValueVec items) {
  vector.insert(vector.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
}

namespace {

// Moves the item at `pos` toward the root while it is less than its parent.
PyStatus sift_toward_root(ValueVec& heap, std::size_t start, std::size_t pos) {
  // Lifting the item out leaves a hole at pos, and parents move into it without full swaps. Every
  // way out of this function must put the item back into the hole.
  PyValue held = std::move(heap[pos]);
  while (pos > start) {
    // The children of position k are 2k + 1 and 2k + 2, so 5 and 6 both have parent 2.
    const std::size_t parent = (pos - 1) / 2;
    auto less = value_lt(held, heap[parent]);
    if (!less) {
      heap[pos] = std::move(held);  // nothing is lost on a failed comparison
      return std::move(less).error();
    }
    // Strictly less is required to climb, so an item stops below an equal parent.
    if (!*less) break;
    heap[pos] = std::move(heap[parent]);
    pos = parent;
  }
  heap[pos] = std::move(held);
  return ok_status();
}

// Moves the item at `pos` down to a leaf along the smaller children, then back
// up to its place (the heap module's classic two-phase sift).
PyStatus sift_toward_leaves(ValueVec& heap, std::size_t pos) {
  const std::size_t end = heap.size();
  // Remembers the root of this subtree, so that the climb back does not pass above it; heapify
  // relies on this when it sifts from inner positions.
  const std::size_t start = pos;
  PyValue held = std::move(heap[pos]);
  std::size_t child = 2 * pos + 1;
  while (child < end) {
    const std::size_t right = child + 1;
    if (right < end) {
      auto less = value_lt(heap[child], heap[right]);
      if (!less) {
        heap[pos] = std::move(held);
        return std::move(less).error();
      }
      // On a tie the right child is taken.
      if (!*less) child = right;
    }
    heap[pos] = std::move(heap[child]);
    pos = child;
    child = 2 * pos + 1;
  }
  // In [9, 2, 3, 4, 5] the 9 is lifted out, 2 and then 4 move up, and 9 lands at position 3. The
  // climb back compares it with 4 and leaves it there: [2, 4, 3, 9, 5].
  heap[pos] = std::move(held);
  return sift_toward_root(heap, start, pos);
}

}  // namespace

ValueResult heapq_call(std::string_view name, std::span<const PyValue> args) {
  if (args.empty() || !args[0].is(Kind::List)) return PyError::type("heap argument must be a list");
  auto& list = args[0].payload<ListObject>();
  const bool push = name == "heappush" && args.size() == 2;
  const bool pop = name == "heappop" && args.size() == 1;
  const bool heapify = name == "heapify" && args.size() == 1;
  // A known name with the wrong number of arguments is refused in the same way as an unknown name,
  // before the list is borrowed.
  if (!push && !pop && !heapify) return PyError::unsupported("heapq." + std::string(name));
  WriteBorrow write(list.borrow);
  ValueVec& heap = list.items;
  if (push) {
    // If a comparison fails while sifting, the new item remains in the list at the place it had
    // reached.
    heap.push_back(args[1]);
    auto status = sift_toward_root(heap, 0, heap.size() - 1);
    if (!status) return std::move(status).error();
    return PyValue::none();
  }
  if (pop) {
    if (heap.empty()) return PyError::other("IndexError: index out of range");
    // The last item is removed first so that the vector shrinks at its end. If it was the only
    // one, it is the result; otherwise it takes the root's place and is sifted down.
    PyValue last = std::move(heap.back());
    heap.pop_back();
    if (heap.empty()) return last;
    PyValue top = std::exchange(heap[0], std::move(last));
    auto status = sift_toward_leaves(heap, 0);
    if (!status) {
      heap.push_back(std::move(top));  // a failed pop keeps every item
      return std::move(status).error();
    }
    return top;
  }
  // Positions from size / 2 on have no children and already are heaps. Going backwards means both
  // subtrees of a position are in order before it is sifted: size 5 handles positions 1 and 0, and
  // sizes 0 and 1 do nothing.
  for (std::size_t i = heap.size() / 2; i-- > 0;) {
    auto status = sift_toward_leaves(heap, i);
    if (!status) return std::move(status).error();
  }
  return PyValue::none();
}

// Appends the list's Floats to out as doubles. False means that x is not a List or holds another
// kind, and out is then untouched; an empty List gives true.
bool float_list_items(const PyValue& list, std::vector<double>& out) {
  if (!list.is(Kind::List)) return false;
  auto& object = list.payload<ListObject>();
  ReadBorrow read(object.borrow);
  // The whole list is checked before anything is appended, which is why there are two passes. One
  // borrow covers both.
  for (const PyValue& item : object.items) {
    if (!item.is(Kind::Float)) return false;
  }
  out.reserve(out.size() + object.items.size());
  for (const PyValue& item : object.items) out.push_back(item.as_float());
  return true;
}

}  // namespace qv
