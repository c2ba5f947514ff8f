// Methods of Set receivers. Every method works from a snapshot of the
// members taken before any change, so a set may take itself as argument.
#include <algorithm>
#include <optional>
#include <string>

#include "py/compare.h"
#include "py/containers.h"
#include "py/method_families.h"
#include "py/repr.h"

namespace qv {

namespace {

using Args = std::span<const PyValue>;

// The reference is mutable although the value is const, because the members live in the shared
// payload. Callers take a borrow before touching them.
SetObject& set_of(const PyValue& set) { return set.payload<SetObject>(); }

// Copies the members under a read borrow that ends on return, so a later write to the same set
// does not meet an open read.
ValueVec members_snapshot(const PyValue& set) {
  SetObject& s = set_of(set);
  ReadBorrow read(s.borrow);
  return s.items;
}

// A linear search by value equality. The set operations call it once per member, so their time
// grows with the product of the sizes.
bool contains_equal(const ValueVec& items, const PyValue& x) {
  return std::any_of(items.begin(), items.end(), [&](const PyValue& item) { return value_eq(item, x); });
}

// Nothing is checked for duplicates here, so the caller must pass members that are already
// distinct.
void replace_members(const PyValue& set, ValueVec members) {
  SetObject& s = set_of(set);
  WriteBorrow write(s.borrow);
  s.items = std::move(members);
}

PyValue none_after_replacing(const PyValue& set, ValueVec members) {
  replace_members(set, std::move(members));
  return PyValue::none();
}

ValueVec union_of(ValueVec result, const std::vector<ValueVec>& others) {
  for (const ValueVec& other : others) {
    for (const PyValue& item : other) {
      // Searching the growing result also drops repeats inside an argument: {1} with [2, 2, 1]
      // gives 1, 2.
      if (!contains_equal(result, item)) result.push_back(item);
    }
  }
  return result;
}

// Members of S kept when `keep` says so for the collected arguments.
template <class Keep>
ValueVec filter_members(const ValueVec& members, Keep keep) {
  ValueVec out;
  for (const PyValue& member : members) {
    if (keep(member)) out.push_back(member);
  }
  return out;
}

// With no arguments all_of is true for each member, so the result is the full set. difference_of
// behaves the same way through none_of.
ValueVec intersection_of(const ValueVec& members, const std::vector<ValueVec>& others) {
  return filter_members(members, [&](const PyValue& m) {
    return std::all_of(others.begin(), others.end(), [&](const ValueVec& other) { return contains_equal(other, m); });
  });
}

ValueVec difference_of(const ValueVec& members, const std::vector<ValueVec>& others) {
  return filter_members(members, [&](const PyValue& m) {
    return std::none_of(others.begin(), others.end(), [&](const ValueVec& other) { return contains_equal(other, m); });
  });
}

// add, remove and discard take their argument as a plain value. The members
// are searched in place (equality changes nothing); a removed member is
// released after the write ends.
PyResult<PyValue> member_change(const PyValue& set, std::string_view name, Args args) {
  if (args.empty()) return missing_argument(name);
  const PyValue& x = args[0];
  SetObject& s = set_of(set);
  // An index is kept rather than an iterator, to be used again under the separate write borrow
  // below. Nothing changes the set in between, so it stays valid.
  std::optional<std::size_t> at;
  {
    ReadBorrow read(s.borrow);
    auto found = std::find_if(s.items.begin(), s.items.end(), [&](const PyValue& m) { return value_eq(m, x); });
    if (found != s.items.end()) at = static_cast<std::size_t>(found - s.items.begin());
  }
  const bool present = at.has_value();
  if (name == "remove" && !present) return PyError::key(value_repr(x));
  // The one comparison covers two cases: add with the member present, and discard with it absent.
  // What remains is add of a new member, or remove and discard of an existing one.
  if (present == (name == "add")) return PyValue::none();  // nothing to change
  // Declared outside the write block so that the member outlives the borrow.
  PyValue removed;
  {
    WriteBorrow write(s.borrow);
    if (present) {
      removed = std::move(s.items[*at]);
      s.items.erase(s.items.begin() + static_cast<std::ptrdiff_t>(*at));
    } else {
      s.items.push_back(x);
    }
  }
  return PyValue::none();
}

bool is_member_change(std::string_view name) { return name == "add" || name == "remove" || name == "discard"; }

// Each name listed here needs a branch in collecting_method. The last return there serves
// issuperset without testing the name, so a name added only to this list would be answered as
// issuperset.
bool is_collecting_method(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "pop",        "copy",         "clear",        "union",
      "update",     "intersection", "intersection_update", "difference",
      "difference_update", "symmetric_difference", "issubset", "isdisjoint", "issuperset"};
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

PyResult<PyValue> collecting_method(const PyValue& set, std::string_view name, Args args) {
  ValueVec members = members_snapshot(set);
  std::vector<ValueVec> collected;
  // Every argument is collected before the set is changed, so a failure here leaves the set as it
  // was.
  for (const PyValue& arg : args) {
    auto items = value_iter_collect(arg);
    if (!items) return std::move(items).error();
    collected.push_back(std::move(items).value());
  }
  if (name == "pop") {
    // The inner quotes belong to the key text, as they do in the repr() that remove reports for a
    // missing Str.
    if (members.empty()) return PyError::key("'pop from an empty set'");
    // Takes the member stored first, so the result follows the stored order and is not random.
    PyValue first = members.front();
    members.erase(members.begin());
    replace_members(set, std::move(members));
    return first;
  }
  if (name == "copy") return new_set_value(std::move(members));
  if (name == "clear") return none_after_replacing(set, {});
  // The snapshot may be moved from, because each of these branches returns at once.
  if (name == "union") return new_set_value(union_of(std::move(members), collected));
  if (name == "update") return none_after_replacing(set, union_of(std::move(members), collected));
  if (name == "intersection") return new_set_value(intersection_of(members, collected));
  if (name == "intersection_update") return none_after_replacing(set, intersection_of(members, collected));
  if (name == "difference") return new_set_value(difference_of(members, collected));
  if (name == "difference_update") return none_after_replacing(set, difference_of(members, collected));

  // The remaining methods compare against one argument.
  if (collected.empty()) return missing_argument(name);
  const ValueVec& first = collected.front();
  if (name == "symmetric_difference") {
    // The argument may repeat an item, and without this step a new one would be added twice. For
    // {1, 2} with [2, 3, 3], other is 2, 3; the filter keeps 1 and the loop adds 3.
    ValueVec other = dedup_values(first);
    ValueVec out = filter_members(members, [&](const PyValue& m) { return !contains_equal(other, m); });
    for (const PyValue& item : other) {
      if (!contains_equal(members, item)) out.push_back(item);
    }
    return new_set_value(std::move(out));
  }
  if (name == "issubset") {
    // An empty set is a subset of anything, since all_of is true for no members; it is also
    // disjoint from anything below.
    return PyValue::boolean(std::all_of(members.begin(), members.end(), [&](const PyValue& m) { return contains_equal(first, m); }));
  }
  if (name == "isdisjoint") {
    return PyValue::boolean(std::none_of(members.begin(), members.end(), [&](const PyValue& m) { return contains_equal(first, m); }));
  }
  // issuperset: each item of the argument must be a member, so an empty argument gives True.
  return PyValue::boolean(std::all_of(first.begin(), first.end(), [&](const PyValue& x) { return contains_equal(members, x); }));
}

}  // namespace

// The two groups read their arguments differently. add((1, 2)) stores the tuple as one member,
// while update((1, 2)) goes through its items, so the name must be sorted into its group before
// any argument is iterated.
PyResult<PyValue> set_method(const PyValue& set, std::string_view name, Args args) {
  if (is_member_change(name)) return member_change(set, name, args);
  if (is_collecting_method(name)) return collecting_method(set, name, args);
  return PyError::unsupported("method set." + std::string(name));
}

}  // namespace qv
