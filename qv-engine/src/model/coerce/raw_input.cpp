/*
 * Sorts JSON values into the raw input alternatives and opens list-like ones into items. Array
 * elements take the same conversion as a top-level value, so a nested array stays Json and can be
 * opened by another raw_input_items call.
 */
#include "coerce/raw_input.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "num/number_read.h"

namespace qv {

RawInput raw_input_from_json_number(const JsonValue& number) {
  const std::string& text = *number.number_text();
  // Trying the integer first keeps all digits: 9007199254740993 has no exact double.
  if (std::optional<std::int64_t> integer = parse_int64_text(text)) return raw_int(*integer);
  std::optional<double> value = number.as_double();
  // NaN carries the failure onward; read_number_input later refuses it as not finite.
  if (!value || !std::isfinite(*value)) return raw_float(std::numeric_limits<double>::quiet_NaN());
  return raw_float(*value);
}

RawInput raw_input_from_json(const JsonValue& value) {
  if (value.is_number()) return raw_input_from_json_number(value);
  if (const std::string* text = value.as_string()) return raw_text(*text);
  return raw_json(value);
}

std::optional<std::vector<RawInput>> raw_input_items(const RawInput& raw) {
  const JsonValue* json = std::get_if<JsonValue>(&raw);
  // A raw text has no items here; callers split it themselves.
  if (!json) return std::nullopt;
  std::vector<RawInput> items;
  if (const JsonArray* array = json->as_array()) {
    items.reserve(array->size());
    for (const JsonValue& item : *array) items.push_back(raw_input_from_json(item));
    return items;
  }
  if (const JsonObject* object = json->as_object()) {
    items.reserve(object->size());
    for (const auto& [key, value] : *object) items.push_back(raw_text(key));
    return items;
  }
  return std::nullopt;
}

}  // namespace qv
