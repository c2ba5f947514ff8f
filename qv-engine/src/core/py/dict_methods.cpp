// Methods of Dict receivers.
#include <optional>
#include <string>

#include "py/compare.h"
#include "py/containers.h"
#include "py/method_families.h"
#include "py/repr.h"

namespace qv {

namespace {

using Args = std::span<const PyValue>;

// Runs dictionary methods by name on a dictionary held as a sequence of key and value pairs, where
// find_key compares keys in order instead of hashing them. dict_method picks the branch, and
// setdefault and update store through py_set_item. Each borrow taken here lasts only for its
// scope, so the read borrow of a lookup has ended before a write borrow starts. The listing
// methods, copy and update work on a snapshot of the pairs.
DictObject& dict_of(const PyValue& dict) { return dict.payload<DictObject>(); }

// Position of the first pair whose key equals `key`, scanned under a read borrow.
std::optional<std::size_t> find_key(const PyValue& dict, const PyValue& key) {
  DictObject& d = dict_of(dict);
  ReadBorrow read(d.borrow);
  for (std::size_t i = 0; i < d.items.size(); ++i) {
    if (value_eq(d.items[i].first, key)) return i;
  }
  return std::nullopt;
}

// The copy is complete before the guard is destroyed, so a caller can loop over it with no borrow
// held on the dictionary.
PairVec pairs_snapshot(const PyValue& dict) {
  DictObject& d = dict_of(dict);
  ReadBorrow read(d.borrow);
  return d.items;
}

PyResult<PyValue> dict_get(const PyValue& dict, Args args) {
  if (args.empty()) return missing_argument("get");
  auto at = find_key(dict, args[0]);
  // A miss is not an error for get, and nothing is stored: the second argument is returned if
  // there is one, else None.
  if (!at) return args.size() > 1 ? args[1] : PyValue::none();
  DictObject& d = dict_of(dict);
  ReadBorrow read(d.borrow);
  return d.items[*at].second;
}

PyResult<PyValue> dict_pop(const PyValue& dict, Args args) {
  if (args.empty()) return missing_argument("pop");
  auto at = find_key(dict, args[0]);
  if (!at) {
    // A second argument replaces the key error, and the dictionary stays as it was.
    if (args.size() > 1) return args[1];
    return PyError::key(value_repr(args[0]));
  }
  DictObject& d = dict_of(dict);
  WriteBorrow write(d.borrow);
  // The value must be moved out first, since the erase destroys this pair and shifts the later
  // ones down.
  PyValue value = std::move(d.items[*at].second);
  d.items.erase(d.items.begin() + static_cast<std::ptrdiff_t>(*at));
  return value;
}

PyResult<PyValue> dict_setdefault(const PyValue& dict, Args args) {
  if (args.empty()) return missing_argument("setdefault");
  // The lookup comes before the check for a second argument, so a key already present needs no
  // default and keeps its value.
  if (std::optional<PyValue> found = dict_lookup(dict, args[0])) return std::move(*found);
  if (args.size() < 2) return missing_argument("setdefault");
  auto stored = py_set_item(dict, args[0], args[1]);
  if (!stored) return std::move(stored).error();
  return args[1];
}

PyResult<PyValue> dict_update(const PyValue& dict, Args args) {
  if (args.empty()) return missing_argument("update");
  const PyValue& other = args[0];
  if (!other.is(Kind::Dict)) return PyError::unsupported("dict.update with a non-dict");
  // A dictionary updated with itself already holds every pair.
  if (other.object() == dict.object()) return PyValue::none();
  // Values are moved out of the temporary snapshot, so the other dictionary keeps its own.
  for (auto& [key, value] : pairs_snapshot(other)) {
    auto stored = py_set_item(dict, key, std::move(value));
    if (!stored) return std::move(stored).error();  // pairs stored before stay
  }
  return PyValue::none();
}

}  // namespace

PyResult<PyValue> dict_method(const PyValue& dict, std::string_view name, Args args) {
  if (name == "get") return dict_get(dict, args);
  if (name == "pop") return dict_pop(dict, args);
  if (name == "setdefault") return dict_setdefault(dict, args);
  if (name == "update") return dict_update(dict, args);
  if (name == "keys" || name == "values" || name == "items") {
    ValueVec out;
    // The result is a separate list in pair order; pairs added to or removed from the dictionary
    // later do not show in it.
    for (auto& [key, value] : pairs_snapshot(dict)) {
      if (name == "keys") out.push_back(std::move(key));
      else if (name == "values") out.push_back(std::move(value));
      else out.push_back(new_tuple_value({std::move(key), std::move(value)}));
    }
    return new_list_value(std::move(out));
  }
  if (name == "copy") return new_dict_value(pairs_snapshot(dict));
  if (name == "clear") {
    DictObject& d = dict_of(dict);
    WriteBorrow write(d.borrow);
    d.items.clear();
    return PyValue::none();
  }
  return method_not_offered(name);
}

}  // namespace qv
