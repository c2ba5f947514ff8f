#pragma once
// Writing a JsonValue as compact JSON text.
#include <string>

#include "json/value.h"

namespace qv {

// No white space; numbers as their kept text; strings keep UTF-8 and escape
// only the quote, the backslash and control characters.
std::string json_write(const JsonValue& value);
void json_write_to(std::string& out, const JsonValue& value);

// One string as a JSON string literal, quotes included.
void json_write_string(std::string& out, std::string_view text);

}  // namespace qv
