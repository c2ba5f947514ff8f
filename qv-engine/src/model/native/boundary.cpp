/*
 * Converts between plain data and runtime values in both directions. Inputs go through one visit
 * over their variant, which builds the matching scalar, string or list. Results go through a
 * recursive walk: to_json switches on the value's kind, and items_json calls it back for each
 * element of a list, set or tuple. Lists, sets and dicts are read under a borrow that lasts for
 * their whole walk.
 */
#include "native/boundary.h"

#include <cmath>
#include <span>
#include <type_traits>

#include "num/int_text.h"
#include "py/convert.h"
#include "py/repr.h"

namespace qv {

namespace {

PyValue edge_value(const InputEdge& edge) {
  ValueVec items{new_str_value(edge.u), new_str_value(edge.v)};
  // An edge without a weight gives a tuple of two items, not one with an empty third.
  if (edge.weight) items.push_back(PyValue::floating(*edge.weight));
  return new_tuple_value(std::move(items));
}

}  // namespace

PyValue value_from_input(const InputValue& input) {
  return std::visit(
      [](const auto& payload) -> PyValue {
        using T = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<T, double>) {
          return PyValue::floating(payload);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          return PyValue::integer(payload);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return new_str_value(payload);
        } else if constexpr (std::is_same_v<T, bool>) {
          return PyValue::boolean(payload);
        } else if constexpr (std::is_same_v<T, InputVector>) {
          return new_float_list_value(payload);
        } else if constexpr (std::is_same_v<T, InputMatrix>) {
          ValueVec rows;
          rows.reserve(payload.size());
          for (const InputVector& row : payload) rows.push_back(new_float_list_value(row));
          return new_list_value(std::move(rows));
        } else {
          // Adding an alternative to InputValue stops compilation here instead of letting the new
          // type be treated as edges.
          static_assert(std::is_same_v<T, InputEdges>);
          ValueVec edges;
          edges.reserve(payload.size());
          for (const InputEdge& edge : payload) edges.push_back(edge_value(edge));
          return new_list_value(std::move(edges));
        }
      },
      input);
}

namespace {

// A library kind through its nearest double; one without a number as the
// text its kind gives (a symbol's name, say), or null.
JsonValue library_kind_json(const PyValue& v, const OpaquePayload& payload) {
  PyResult<double> x = payload.to_float(v);
  if (x) return float_to_json(*x);
  if (std::optional<std::string> text = payload.json_text(v)) return JsonValue::text(std::move(*text));
  return JsonValue::null();
}

JsonValue items_json(const ValueVec& items);

// Recursive; the depth guard cuts containers that contain themselves.
JsonValue to_json(const PyValue& v) {
  // Nested elements come back through to_json, from items_json and from the Dict case, so this one
  // check covers every container.
  DepthGuard guard;
  if (guard.exceeded()) return JsonValue::null();
  switch (v.kind()) {
    case Kind::None:
    case Kind::Function: return JsonValue::null();
    case Kind::Bool: return JsonValue::boolean(v.as_bool());
    case Kind::Int: return JsonValue::from_int(v.as_int());
    case Kind::BigInt: {
      // The integer travels as decimal text because a double would round many values above 2^53.
      PyResult<std::string> digits = bigint_to_decimal(v.payload<BigIntObject>().z);
      if (!digits) return JsonValue::null();  // beyond the digit limit
      return JsonValue::from_number_text(*digits).value_or(JsonValue::null());
    }
    case Kind::Float: return float_to_json(v.as_float());
    case Kind::Complex: {
      JsonObject parts;
      parts.set("re", float_to_json(v.real()));
      parts.set("im", float_to_json(v.imag()));
      return JsonValue::object(std::move(parts));
    }
    case Kind::Fraction: return float_to_json(*value_to_float(v));
    case Kind::Str: return JsonValue::text(std::string(str_view(v)));
    case Kind::List: {
      auto& list = v.payload<ListObject>();
      // The borrow is held until items_json returns. A list that contains itself is therefore
      // borrowed again at each level until the guard stops the walk, so read borrows have to be
      // able to overlap.
      ReadBorrow read(list.borrow);
      return items_json(list.items);
    }
    case Kind::Set: {
      auto& set = v.payload<SetObject>();
      ReadBorrow read(set.borrow);
      return items_json(set.items);
    }
    case Kind::Tuple: return items_json(v.payload<TupleObject>().items);
    case Kind::Dict: {
      auto& dict = v.payload<DictObject>();
      ReadBorrow read(dict.borrow);
      // Keys that print alike (1 and '1') meet in one member: the later
      // value wins, the earlier position stays.
      JsonObjectBuilder members;
      for (const auto& [key, item] : dict.items) members.set(value_str(key), to_json(item));
      return JsonValue::object(std::move(members).finish());
    }
    // Kinds without a case above are taken to carry an OpaquePayload; a new kind with another
    // payload needs its own case.
    default: return library_kind_json(v, v.payload<OpaquePayload>());
  }
}

// An element that has no JSON form stays in the array as null, so the others keep their positions.
JsonValue items_json(const ValueVec& items) {
  JsonArray out;
  out.reserve(items.size());
  for (const PyValue& item : items) out.push_back(to_json(item));
  return JsonValue::array(std::move(out));
}

}  // namespace

JsonValue value_to_json(const PyValue& value) { return to_json(value); }

}  // namespace qv
