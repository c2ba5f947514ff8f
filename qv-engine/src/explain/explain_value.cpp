/*
 * Looks up object members and turns a whole value tree back into compact JSON text. The writer
 * recurses through arrays and objects and appends to one string owned by the entry point, so
 * nested values build no strings of their own. Object keys and string values share one escaping
 * routine, while numbers go out exactly as stored.
 */
#include "explain/explain_value.h"

namespace qv {

const ExplainValue* ExplainValue::member(std::string_view name) const {
  for (const Member& m : members) {
    if (m.first == name) return &m.second;
  }
  return nullptr;
}

namespace {

void append_json_string(std::string& out, std::string_view s) {
  static const char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (char ch : s) {
    // Where char is signed, a UTF-8 byte would be negative and pass the < 0x20 test below; the
    // cast prevents that.
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 0xF]);
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
}

void append_compact(std::string& out, const ExplainValue& v) {
  switch (v.kind) {
    case ExplainValue::Kind::Null: out += "null"; break;
    case ExplainValue::Kind::Bool: out += v.boolean ? "true" : "false"; break;
    case ExplainValue::Kind::Number: out += v.text; break;
    case ExplainValue::Kind::String: append_json_string(out, v.text); break;
    case ExplainValue::Kind::Array:
      out.push_back('[');
      for (std::size_t i = 0; i < v.items.size(); ++i) {
        if (i) out.push_back(',');
        append_compact(out, v.items[i]);
      }
      out.push_back(']');
      break;
    case ExplainValue::Kind::Object:
      out.push_back('{');
      for (std::size_t i = 0; i < v.members.size(); ++i) {
        if (i) out.push_back(',');
        append_json_string(out, v.members[i].first);
        out.push_back(':');
        append_compact(out, v.members[i].second);
      }
      out.push_back('}');
      break;
  }
}

}  // namespace

std::string compact_json_text(const ExplainValue& v) {
  std::string out;
  append_compact(out, v);
  return out;
}

}  // namespace qv
