#pragma once
// Inputs as a request carries them, before they are read: a JSON value, a
// text, an integer or a float.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "json/value.h"

namespace qv {

// Alternatives in the order Json, Text, Int, Float; RawTag names them.
using RawInput = std::variant<JsonValue, std::string, std::int64_t, double>;

enum class RawTag : std::uint8_t { Json, Text, Int, Float };

inline RawTag raw_tag(const RawInput& raw) { return static_cast<RawTag>(raw.index()); }

inline RawInput raw_json(JsonValue value) { return RawInput(std::in_place_index<0>, std::move(value)); }
inline RawInput raw_text(std::string text) { return RawInput(std::in_place_index<1>, std::move(text)); }
inline RawInput raw_int(std::int64_t value) { return RawInput(std::in_place_index<2>, value); }
inline RawInput raw_float(double value) { return RawInput(std::in_place_index<3>, value); }

// The conversion of request values: a number that is a signed 64-bit
// integer gives Int ("-0" gives 0), any other number Float (NaN when it does
// not read or is not finite), a string Text; null, booleans, arrays and
// objects stay Json.
RawInput raw_input_from_json(const JsonValue& value);
// The number rule alone; `number` must be a JSON number.
RawInput raw_input_from_json_number(const JsonValue& number);

// The items of a list-like raw value: a JSON array's elements (converted as
// request values are) or a JSON object's keys as texts; none for scalars.
std::optional<std::vector<RawInput>> raw_input_items(const RawInput& raw);

}  // namespace qv
