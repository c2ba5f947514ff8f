/*
 * Renders raw inputs in Python's notation. A JSON value is written by json_write_styled, with the
 * helpers here supplying numbers, constants and quoted strings. The shown form differs from the
 * plain one only for raw texts, which it quotes, and lists are built from shown forms.
 */
#include "coerce/text_forms.h"

#include <cmath>

#include "json/write.h"
#include "num/float_text.h"
#include "num/int_text.h"
#include "num/number_read.h"
#include "py/repr.h"

namespace qv {

namespace {

// Integers within 64 bits are written exactly; larger ones go through a double, so
// 18446744073709551616 becomes 1.8446744073709552e+19.
void append_number_text(std::string& out, const std::string& text) {
  if (std::optional<std::int64_t> integer = parse_int64_text(text)) {
    out += int_to_decimal(*integer);
    return;
  }
  std::optional<double> x = read_decimal_text(text);
  if (!x || !std::isfinite(*x)) {
    out += "nan";
    return;
  }
  append_float_repr(out, *x);
}

void append_scalar(std::string& out, const JsonValue& json) {
  switch (json.kind()) {
    case JsonKind::Null: out += "None"; break;
    case JsonKind::Bool: out += *json.as_bool() ? "True" : "False"; break;
    case JsonKind::Number: append_number_text(out, *json.number_text()); break;
    case JsonKind::String: append_str_repr(out, *json.as_string()); break;
    // Containers add nothing here, since their brackets and separators come from the styled
    // writer.
    case JsonKind::Array:
    case JsonKind::Object: break;
  }
}

}  // namespace

std::string value_text(const JsonValue& json) {
  static constexpr JsonTextStyle kPythonText{", ", ": ", append_scalar, append_str_repr};
  std::string out;
  json_write_styled(out, json, kPythonText);
  return out;
}

// Only the Text alternative comes out bare; a string still held as Json goes through value_text
// and is quoted.
std::string raw_input_plain_text(const RawInput& raw) {
  switch (raw_tag(raw)) {
    case RawTag::Text: return std::get<std::string>(raw);
    case RawTag::Int: return int_to_decimal(std::get<std::int64_t>(raw));
    case RawTag::Float: return float_repr(std::get<double>(raw));
    case RawTag::Json: break;
  }
  return value_text(std::get<JsonValue>(raw));
}

std::string raw_input_shown_text(const RawInput& raw) {
  if (raw_tag(raw) == RawTag::Text) return str_repr(std::get<std::string>(raw));
  return raw_input_plain_text(raw);
}

std::string raw_list_text(std::span<const RawInput> items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    out += raw_input_shown_text(items[i]);
  }
  out.push_back(']');
  return out;
}

}  // namespace qv
