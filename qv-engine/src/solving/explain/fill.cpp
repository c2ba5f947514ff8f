/*
 * Fills a template in one pass from left to right. fill_explanation copies literal text up to each
 * "{", parse_placeholder decides whether a placeholder follows, and placeholder_text looks up its
 * entry and renders it. Two failures are kept apart: a brace that starts no placeholder stays as
 * literal text, while a well-formed placeholder without text cancels the whole result. Inserted
 * text is not scanned again, so braces inside a value are harmless.
 */
#include "explain/explain.h"

#include "json/write.h"

namespace qv {

namespace {

bool is_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }

bool is_valid_name(std::string_view name) {
  if (name.empty() || !is_name_start(name[0])) return false;
  for (char c : name) {
    if (!is_name_char(c)) return false;
  }
  return true;
}

// Gives object_member_or_empty something lasting to refer to; a reference to a local empty object
// would dangle.
const JsonValue kEmptyObject = JsonValue::object();

// The result refers into `values` or to kEmptyObject, so it must not outlive `values`.
const JsonValue& object_member_or_empty(const JsonValue& values, std::string_view name) {
  const JsonValue* member = values.find(name);
  return member && member->is_object() ? *member : kEmptyObject;
}

// The unit text of an entry; empty when it has none (a unit "1" is none).
std::string unit_text_of(const JsonValue& entry) {
  const JsonValue* unit = entry.find("unit");
  if (!unit || unit->is_null()) return {};
  std::string text = unit->is_string() ? *unit->as_string() : json_write(*unit);
  return text == "1" ? std::string() : text;
}

// The text a placeholder stands for, or nothing when it cannot be filled.
std::optional<std::string> placeholder_text(const Placeholder& p, const JsonValue& inputs,
                                            const JsonValue& outputs) {
  const JsonValue* entry = nullptr;
  if (p.prefix == "in") {
    entry = inputs.find(p.name);
  } else if (p.prefix == "out") {
    entry = outputs.find(p.name);
  } else {
    // For "val" and "unit" an output wins over an input of the same name.
    entry = outputs.find(p.name);
    if (!entry) entry = inputs.find(p.name);
  }
  if (!entry || !entry->is_object()) return std::nullopt;

  const std::string unit = unit_text_of(*entry);
  if (p.prefix == "unit") {
    // A missing unit fails a "unit" placeholder, whereas the other prefixes then show the bare
    // value.
    if (unit.empty()) return std::nullopt;
    return unit;
  }
  const JsonValue* value = entry->find("value");
  if (!value) return std::nullopt;
  std::optional<std::string> text = explain_value_text(*value);
  if (text && !unit.empty()) *text += " " + unit;
  return text;
}

}  // namespace

std::optional<Placeholder> parse_placeholder(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  // The prefix and name are views into `text`, so the template must outlive the Placeholder.
  const std::string_view prefix = text.substr(0, colon);
  if (prefix != "in" && prefix != "out" && prefix != "val" && prefix != "unit") return std::nullopt;
  const std::size_t close = text.find('}', colon + 1);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view name = text.substr(colon + 1, close - colon - 1);
  if (!is_valid_name(name)) return std::nullopt;
  // For "out:d}" the length is 3 + 1 + 1 + 1 = 6, which lets fill_explanation resume right after
  // the "}".
  return Placeholder{prefix, name, prefix.size() + 1 + name.size() + 1};
}

std::optional<std::string> fill_explanation(std::string_view template_text, const JsonValue& values) {
  const JsonValue& inputs = object_member_or_empty(values, "inputs");
  const JsonValue& outputs = object_member_or_empty(values, "outputs");
  std::string out;
  out.reserve(template_text.size());
  std::size_t at = 0;
  for (;;) {
    const std::size_t brace = template_text.find('{', at);
    if (brace == std::string_view::npos) {
      out.append(template_text.substr(at));
      return out;
    }
    out.append(template_text.substr(at, brace - at));
    const std::optional<Placeholder> p = parse_placeholder(template_text.substr(brace + 1));
    if (!p) {
      out.push_back('{');
      // Steps over the brace alone, so a placeholder right behind a stray brace is still found:
      // "{{in:x}" yields "{" and then the value of x.
      at = brace + 1;
      continue;
    }
    // One unfillable placeholder leaves the whole explanation without text.
    std::optional<std::string> text = placeholder_text(*p, inputs, outputs);
    if (!text) return std::nullopt;
    out += *text;
    at = brace + 1 + p->length;
  }
}

}  // namespace qv
