#pragma once
// Writing a JsonValue as compact JSON text.
#include <string>

#include "json/value.h"

namespace qv {

// No white space; numbers as their text (a double's written straight into
// `out`, not kept); strings keep UTF-8 and escape
// only the quote, the backslash and control characters.
std::string json_write(const JsonValue& value);
void json_write_to(std::string& out, const JsonValue& value);

// One string as a JSON string literal, quotes included.
void json_write_string(std::string& out, std::string_view text);

// How a JSON value is laid out as text: JSON itself, or another notation that
// shares its nesting (such as Python's text of a request value).
struct JsonTextStyle {
  const char* item_separator;
  const char* key_separator;
  void (*write_scalar)(std::string& out, const JsonValue& scalar);
  void (*write_key)(std::string& out, std::string_view key);
};

// Writes `value` in `style`; iterative, so a deeply nested value built in code
// cannot exhaust the native stack.
void json_write_styled(std::string& out, const JsonValue& value, const JsonTextStyle& style);

}  // namespace qv
