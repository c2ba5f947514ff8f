/*
 * Converts runtime values to JSON and builds runtime values from JSON, recursing through nested
 * containers in both directions. The two functions are not inverses: a tuple written by to_json
 * reads back as a list, and a dict as a list of pairs. To get a tuple, the input has to mark it
 * explicitly.
 */
#pragma once
// Test helper shared by the pyre, strmethods and methods tests: the plain
// values they meet, as JSON for comparison with the checked-in tables
// (tuples are written as JSON arrays).
#include <nlohmann/json.hpp>

#include <string>

#include "py/value.h"

namespace qv::testing {

inline nlohmann::json to_json(const PyValue& v) {
  switch (v.kind()) {
    case Kind::None: return nullptr;
    case Kind::Bool: return v.as_bool();
    case Kind::Int: return v.as_int();
    case Kind::Str: return std::string(str_view(v));
    case Kind::List:
    case Kind::Tuple: {
      nlohmann::json out = nlohmann::json::array();
      const ValueVec& items = v.is(Kind::List) ? v.payload<ListObject>().items : v.payload<TupleObject>().items;
      for (const PyValue& item : items) out.push_back(to_json(item));
      return out;
    }
    case Kind::Dict: {
      nlohmann::json out = nlohmann::json::array();
      // Pairs keep keys that are not strings, which a JSON object could not hold: {1: "a"} becomes
      // [[1, "a"]].
      for (const auto& [key, value] : v.payload<DictObject>().items) out.push_back({to_json(key), to_json(value)});
      return out;
    }
    default: return std::string("<") + kind_name(v.kind()) + ">";
  }
}

inline PyValue from_json(const nlohmann::json& j) {
  if (j.is_null()) return PyValue::none();
  if (j.is_boolean()) return PyValue::boolean(j.get<bool>());
  if (j.is_number_integer()) return PyValue::integer(j.get<std::int64_t>());
  if (j.is_string()) return new_str_value(j.get<std::string>());
  // {"tuple": [1, 2]} gives the tuple (1, 2), whereas a plain [1, 2] falls through to the list
  // below.
  if (j.is_object() && j.contains("tuple")) {
    ValueVec items;
    for (const auto& item : j["tuple"]) items.push_back(from_json(item));
    return new_tuple_value(std::move(items));
  }
  ValueVec items;
  for (const auto& item : j) items.push_back(from_json(item));
  return new_list_value(std::move(items));
}

}  // namespace qv::testing
