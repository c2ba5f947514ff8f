/*
 * Turns a JsonValue tree into text by walking it with an explicit stack of open containers.
 * json_write and json_write_to both end in json_write_styled, which handles brackets, separators
 * and nesting and leaves scalars and keys to the style's two functions. Output is only appended,
 * so text already in the caller's string stays in front.
 */
#include "json/write.h"

#include <vector>

namespace qv {

void json_write_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out.push_back(kHex[(c >> 4) & 0xF]);
          out.push_back(kHex[c & 0xF]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

namespace {

void write_scalar(std::string& out, const JsonValue& value) {
  switch (value.kind()) {
    case JsonKind::Null: out += "null"; break;
    case JsonKind::Bool: out += *value.as_bool() ? "true" : "false"; break;
    case JsonKind::Number: value.append_number_text(out); break;
    case JsonKind::String: json_write_string(out, *value.as_string()); break;
    case JsonKind::Array:
    case JsonKind::Object: break;
  }
}

// One open container of the writer: which item comes next.
struct Open {
  // Borrowed from the tree being written, which must stay unchanged until the writer returns.
  const JsonValue* container;
  std::size_t next = 0;
};

}  // namespace

void json_write_styled(std::string& out, const JsonValue& value, const JsonTextStyle& style) {
  std::vector<Open> open;
  const JsonValue* pending = &value;
  for (;;) {
    if (pending) {
      if (pending->is_array()) {
        out.push_back('[');
        open.push_back({pending});
      } else if (pending->is_object()) {
        out.push_back('{');
        open.push_back({pending});
      } else {
        style.write_scalar(out, *pending);
      }
      pending = nullptr;
    }
    // Nothing is open after a scalar root, or once the outermost container has closed.
    if (open.empty()) return;
    Open& top = open.back();
    // Advanced before the child is written, so coming back to this container finds the next item
    // due. For [7,8] the index runs 0, 1, 2, and 2 equals the size, which closes the array.
    const std::size_t at = top.next++;
    if (const JsonArray* items = top.container->as_array()) {
      if (at == items->size()) {
        out.push_back(']');
        open.pop_back();
        continue;
      }
      if (at > 0) out += style.item_separator;
      pending = &(*items)[at];
    } else {
      const JsonObject& members = *top.container->as_object();
      if (at == members.size()) {
        out.push_back('}');
        open.pop_back();
        continue;
      }
      if (at > 0) out += style.item_separator;
      style.write_key(out, members[at].first);
      out += style.key_separator;
      pending = &members[at].second;
    }
  }
}

void json_write_to(std::string& out, const JsonValue& value) {
  static constexpr JsonTextStyle kCompactJson{",", ":", write_scalar, json_write_string};
  json_write_styled(out, value, kCompactJson);
}

std::string json_write(const JsonValue& value) {
  std::string out;
  json_write_to(out, value);
  return out;
}

}  // namespace qv
