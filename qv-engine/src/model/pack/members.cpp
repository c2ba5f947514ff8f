// Reading rules for members of the distribution document's records.
#include <cstdio>
#include <cstdlib>

#include "pack/pack.h"

namespace qv::pack {

std::string member_text(const JsonValue& object, std::string_view name) {
  const JsonValue* member = object.find(name);
  if (member == nullptr || !member->is_string()) return {};
  return *member->as_string();
}

std::vector<std::string> member_text_list(const JsonValue& object, std::string_view name) {
  std::vector<std::string> texts;
  const JsonValue* member = object.find(name);
  if (member == nullptr || !member->is_array()) return texts;
  for (const JsonValue& item : *member->as_array()) {
    if (const std::string* text = item.as_string()) texts.push_back(*text);
  }
  return texts;
}

bool member_flag(const JsonValue& object, std::string_view name, bool fallback) {
  const JsonValue* member = object.find(name);
  if (member == nullptr) return fallback;
  return member->as_bool().value_or(fallback);
}

TextResult<std::vector<Expr>> member_expr_list(const JsonValue& object, std::string_view name) {
  const JsonValue* member = object.find(name);
  if (member == nullptr || !member->is_array()) return text_failure("expected a list");
  return read_expr_items(*member->as_array());
}

const Procedure* find_procedure(const std::vector<Procedure>& procedures, std::string_view key) {
  // Figures and the self-test solve one procedure many times in a row: the
  // thread's last find in this same list is tried first. It was the first
  // match when found, and a pack's procedures do not change once loaded.
  thread_local const Procedure* last_list = nullptr;
  thread_local std::size_t last_size = 0;
  thread_local std::size_t last = 0;
  if (last_list == procedures.data() && last_size == procedures.size() && procedures[last].key == key) {
    return &procedures[last];
  }
  for (std::size_t at = 0; at < procedures.size(); ++at) {
    if (procedures[at].key == key) {
      last_list = procedures.data();
      last_size = procedures.size();
      last = at;
      return &procedures[at];
    }
  }
  return nullptr;
}

namespace {

// The error as a double-quoted string with backslash escapes.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u{%x}", static_cast<unsigned>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

}  // namespace

void stop_on_invalid_bundled_data(std::string_view loader_error) {
  std::string message = "the bundled model data is valid: " + quoted(loader_error) + "\n";
  std::fputs(message.c_str(), stderr);
  std::abort();
}

}  // namespace qv::pack
