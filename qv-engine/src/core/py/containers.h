#pragma once
// Container operations, calls and the heap functions.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "py/arith.h"
#include "py/value.h"

namespace qv {

// f(args...) for a Function value; counts no step.
ValueResult value_call(const PyValue& f, std::span<const PyValue> args);
// x[i]: an item of a Str, List or Tuple, or the value of a Dict key.
ValueResult value_getitem(const PyValue& x, const PyValue& i);
// The value of the Dict's key equal to `key`, or nothing: x[key] without
// the KeyError text a miss would build.
std::optional<PyValue> dict_lookup(const PyValue& dict, const PyValue& key);
// x[i] = v for a List or Dict; v is taken over (released on failure).
PyStatus py_set_item(const PyValue& x, const PyValue& i, PyValue v);
ValueResult value_len(const PyValue& x);
// The operator `in`: x in c.
ValueResult value_contains(const PyValue& c, const PyValue& x);
// x[start:stop] without a step.
ValueResult value_slice(const PyValue& x, std::optional<std::int64_t> start, std::optional<std::int64_t> stop);
// a += b: a List extended in place by a List or Tuple, else a + b.
ValueResult value_iadd(const PyValue& a, const PyValue& b);
ValueResult builtin_set(const PyValue& x);
ValueResult builtin_zip(const PyValue& a, const PyValue& b);
// heapq.heappush / heappop / heapify by name.
ValueResult heapq_call(std::string_view name, std::span<const PyValue> args);

// Every item of a equals some item of b.
bool set_is_subset(const SetObject& a, const SetObject& b);
// The values with repeats (by value_eq) removed, first occurrences kept in order.
ValueVec dedup_values(ValueVec items);
void value_vec_extend(ValueVec& vector, ValueVec items);
// The items of a List whose items are all Floats, appended to `out` as
// doubles (for loops that compute on doubles); false, and `out` unchanged,
// for any other value.
bool float_list_items(const PyValue& list, std::vector<double>& out);

}  // namespace qv
