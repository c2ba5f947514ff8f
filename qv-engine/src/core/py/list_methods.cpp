// Methods of List and Tuple receivers.
#include <algorithm>
#include <optional>
#include <string>

#include "py/compare.h"
#include "py/method_families.h"
#include "py/repr.h"

namespace qv {

namespace {

using Args = std::span<const PyValue>;

// Runs list and tuple methods by name; the list branches also cover set-like and deque-like
// operations such as add, discard, appendleft and popleft on the same item vector. list_method
// dispatches to helpers that first search or check arguments, then change the items under a write
// borrow held for a short scope. A search ends its read borrow before the change begins, passing
// on only a position. Membership is decided by a linear scan with value_eq. Tuples offer just
// index and count, through the search code they share with lists.
ListObject& list_of(const PyValue& list) { return list.payload<ListObject>(); }

ValueVec items_snapshot(const PyValue& list) {
  ListObject& l = list_of(list);
  ReadBorrow read(l.borrow);
  return l.items;
}

// Position of the first item equal to x, scanned under a read borrow.
std::optional<std::size_t> find_equal(const ValueVec& items, const PyValue& x) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (value_eq(items[i], x)) return i;
  }
  return std::nullopt;
}

// The read borrow covers the whole scan and ends on return. The position holds only until the
// items next change, so callers use it at once.
std::optional<std::size_t> find_in_list(const PyValue& list, const PyValue& x) {
  ListObject& l = list_of(list);
  ReadBorrow read(l.borrow);
  return find_equal(l.items, x);
}

std::size_t list_length(const PyValue& list) {
  ListObject& l = list_of(list);
  ReadBorrow read(l.borrow);
  return l.items.size();
}

// index and count, shared with Tuple; they work on a collected copy.
std::optional<PyResult<PyValue>> sequence_search(const ValueVec& items, std::string_view name, Args args) {
  // The outer optional tells whether the name is handled here at all; a failure of a handled name
  // is an error inside it. Callers can thus go on to method_not_offered only for foreign names.
  if (name != "index" && name != "count") return std::nullopt;
  if (args.empty()) return missing_argument(name);
  if (name == "index") {
    auto at = find_equal(items, args[0]);
    if (!at) return PyError::value(value_repr(args[0]) + " is not in list");
    return PyValue::integer(static_cast<std::int64_t>(*at));
  }
  auto equal = [&](const PyValue& item) { return value_eq(item, args[0]); };
  return PyValue::integer(static_cast<std::int64_t>(std::count_if(items.begin(), items.end(), equal)));
}

PyResult<PyValue> list_insert(const PyValue& list, Args args) {
  if (args.empty()) return missing_argument("insert");
  // The index is converted before the second argument is checked, so a bad index is reported first
  // when both are wrong.
  auto index = value_as_index(args[0]);
  if (!index) return std::move(index).error();
  if (args.size() < 2) return missing_argument("insert");
  ListObject& l = list_of(list);
  WriteBorrow write(l.borrow);
  auto length = static_cast<std::int64_t>(l.items.size());
  // Out-of-range positions are clamped, not refused. With 3 items, -1 gives 2, -5 gives 0 and 10
  // gives 3, which is the end.
  std::int64_t at = *index < 0 ? std::max<std::int64_t>(*index + length, 0) : std::min(*index, length);
  l.items.insert(l.items.begin() + at, args[1]);
  return PyValue::none();
}

// Takes the item out and closes the gap. The position is not checked here: callers must make sure
// that it is below the current length, which also rules out an empty list.
PyValue remove_at(const PyValue& list, std::size_t at) {
  ListObject& l = list_of(list);
  WriteBorrow write(l.borrow);
  PyValue item = std::move(l.items[at]);
  l.items.erase(l.items.begin() + static_cast<std::ptrdiff_t>(at));
  return item;
}

PyResult<PyValue> list_pop(const PyValue& list, Args args) {
  auto length = static_cast<std::int64_t>(list_length(list));
  if (length == 0) return PyError::index_error(0);  // before the argument is looked at
  std::int64_t at = length - 1;
  if (!args.empty()) {
    auto index = value_as_index(args[0]);
    if (!index) return std::move(index).error();
    // Unlike insert, pop refuses a position outside the list. With 3 items, -1 becomes 2, while -4
    // becomes -1 and fails; the error carries the index as it was passed, here -4.
    at = *index < 0 ? *index + length : *index;
    if (at < 0 || at >= length) return PyError::index_error(*index);
  }
  return remove_at(list, static_cast<std::size_t>(at));
}

// Serves remove and discard, which differ only on a miss: must_exist turns it into a value error,
// otherwise the list is left alone. At most one item goes, the first equal one.
PyResult<PyValue> list_remove_first(const PyValue& list, std::string_view name, Args args, bool must_exist) {
  if (args.empty()) return missing_argument(name);
  auto at = find_in_list(list, args[0]);
  if (!at) {
    if (must_exist) return PyError::value("list.remove(x): x not in list");
    return PyValue::none();
  }
  ListObject& l = list_of(list);
  WriteBorrow write(l.borrow);
  l.items.erase(l.items.begin() + static_cast<std::ptrdiff_t>(*at));
  return PyValue::none();
}

// update: each item not yet equal to an item of the growing list is appended.
PyResult<PyValue> list_update(const PyValue& list, Args args) {
  if (args.empty()) return missing_argument("update");
  auto items = value_iter_collect(args[0]);
  if (!items) return std::move(items).error();
  for (PyValue& item : *items) {
    // The search runs against the list as it stands now, so repeats within the argument are
    // dropped too: [1] updated with 2, 2, 1 becomes [1, 2].
    if (find_in_list(list, item)) continue;
    ListObject& l = list_of(list);
    // The guard ends with each pass, so the next search does not start while this write borrow is
    // held.
    WriteBorrow write(l.borrow);
    l.items.push_back(std::move(item));
  }
  return PyValue::none();
}

PyResult<PyValue> list_append(const PyValue& list, PyValue item, bool at_front) {
  ListObject& l = list_of(list);
  WriteBorrow write(l.borrow);
  // Inserting at the front shifts all the present items, so its cost grows with the length of the
  // list.
  if (at_front) l.items.insert(l.items.begin(), std::move(item));
  else l.items.push_back(std::move(item));
  return PyValue::none();
}

}  // namespace

PyResult<PyValue> list_method(const PyValue& list, std::string_view name, Args args) {
  if (name == "append" || name == "appendleft") {
    if (args.empty()) return missing_argument(name);
    return list_append(list, args[0], name == "appendleft");
  }
  if (name == "add") {
    if (args.empty()) return missing_argument(name);
    // An equal item already present makes add a no-op, which keeps a list used as a set free of
    // repeats.
    if (find_in_list(list, args[0])) return PyValue::none();
    return list_append(list, args[0], false);
  }
  if (name == "extend") {
    if (args.empty()) return missing_argument(name);
    // Collected first, so a list extended by itself doubles once.
    auto items = value_iter_collect(args[0]);
    if (!items) return std::move(items).error();
    ListObject& l = list_of(list);
    WriteBorrow write(l.borrow);
    l.items.insert(l.items.end(), std::make_move_iterator(items->begin()), std::make_move_iterator(items->end()));
    return PyValue::none();
  }
  if (name == "insert") return list_insert(list, args);
  if (name == "pop") return list_pop(list, args);
  if (name == "popleft") {
    // remove_at needs a valid position, so the empty list is turned away here with the same error
    // as in pop.
    if (list_length(list) == 0) return PyError::index_error(0);
    return remove_at(list, 0);
  }
  if (name == "remove") return list_remove_first(list, name, args, true);
  if (name == "discard") return list_remove_first(list, name, args, false);
  if (name == "update") return list_update(list, args);
  if (name == "reverse" || name == "clear") {
    ListObject& l = list_of(list);
    WriteBorrow write(l.borrow);
    if (name == "reverse") std::reverse(l.items.begin(), l.items.end());
    else l.items.clear();
    return PyValue::none();
  }
  if (name == "copy") return new_list_value(items_snapshot(list));
  // The search compares items of a copy, so no borrow of the list is held while value_eq runs.
  if (auto found = sequence_search(items_snapshot(list), name, args)) return std::move(*found);
  return method_not_offered(name);
}

PyResult<PyValue> tuple_method(const PyValue& tuple, std::string_view name, Args args) {
  // The tuple's items are searched in place, with no borrow and no copy.
  if (auto found = sequence_search(tuple.payload<TupleObject>().items, name, args)) return std::move(*found);
  return method_not_offered(name);
}

}  // namespace qv
