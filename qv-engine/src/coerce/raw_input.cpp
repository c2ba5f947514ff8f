/*
 * Turns a parsed JSON value into a raw input, with numbers and strings read directly and
 * everything else kept as JSON.
 */
#include "coerce/raw_input.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "coerce/number_read.h"

namespace qv {

RawInput raw_input_from_json_number(const JsonValue& number) {
  const std::string& text = *number.number_text();
  // Integers come first, since a double cannot hold every 64-bit integer exactly.
  if (std::optional<std::int64_t> integer = parse_int64_text(text)) return raw_int(*integer);
  std::optional<double> value = number.as_double();
  // Without a finite double, NaN is used.
  if (!value || !std::isfinite(*value)) return raw_float(std::numeric_limits<double>::quiet_NaN());
  return raw_float(*value);
}

RawInput raw_input_from_json(const JsonValue& value) {
  if (value.is_number()) return raw_input_from_json_number(value);
  if (const std::string* text = value.as_string()) return raw_text(*text);
  return raw_json(value);
}

}  // namespace qv
