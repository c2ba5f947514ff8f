/*
 * Replaces placeholders such as {in:x} in a template with the text of solve inputs and outputs.
 * The fill loop copies literal text up to a brace, has the parser judge what follows, and then
 * looks the name up in the inputs or outputs object. A brace that opens no valid placeholder stays
 * as literal text, but a valid placeholder without a value gives up the whole result.
 */
#include "explain/explain.h"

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

// Has static lifetime because object_member_or_empty returns a reference to it when an object is
// missing; lookups in it then simply find nothing.
const ExplainValue kEmptyObject = ExplainValue::object({});

const ExplainValue& object_member_or_empty(const ExplainValue& values, std::string_view name) {
  if (!values.is(ExplainValue::Kind::Object)) return kEmptyObject;
  const ExplainValue* member = values.member(name);
  return member && member->is(ExplainValue::Kind::Object) ? *member : kEmptyObject;
}

// The unit text of an entry; empty when it has none (a unit "1" is none).
std::string unit_text_of(const ExplainValue& entry) {
  const ExplainValue* unit = entry.member("unit");
  if (!unit || unit->is(ExplainValue::Kind::Null)) return {};
  // A unit that is not a string is compared by its JSON text, so the number 1 and the string "1"
  // both count as no unit.
  std::string text = unit->is(ExplainValue::Kind::String) ? unit->text : compact_json_text(*unit);
  return text == "1" ? std::string() : text;
}

// The text a placeholder stands for, or nothing when it cannot be filled.
std::optional<std::string> placeholder_text(const Placeholder& p, const ExplainValue& inputs,
                                            const ExplainValue& outputs) {
  const ExplainValue* entry = nullptr;
  if (p.prefix == "in") {
    entry = inputs.member(p.name);
  } else if (p.prefix == "out") {
    entry = outputs.member(p.name);
  } else {
    // For val and unit an output wins over an input of the same name.
    entry = outputs.member(p.name);
    if (!entry) entry = inputs.member(p.name);
  }
  if (!entry || !entry->is(ExplainValue::Kind::Object)) return std::nullopt;

  const std::string unit = unit_text_of(*entry);
  // Handled before the value is read, so a unit can be filled for an entry whose value is missing
  // or null.
  if (p.prefix == "unit") {
    if (unit.empty()) return std::nullopt;
    return unit;
  }
  const ExplainValue* value = entry->member("value");
  if (!value) return std::nullopt;
  std::optional<std::string> text = explain_value_text(*value);
  if (text && !unit.empty()) *text += " " + unit;
  return text;
}

}  // namespace

// The text starts just after the opening brace, and the length counts from there through the
// closing one: "in:x} m" gives 2 + 1 + 1 + 1 = 5.
std::optional<Placeholder> parse_placeholder(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view prefix = text.substr(0, colon);
  if (prefix != "in" && prefix != "out" && prefix != "val" && prefix != "unit") return std::nullopt;
  const std::size_t close = text.find('}', colon + 1);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view name = text.substr(colon + 1, close - colon - 1);
  if (!is_valid_name(name)) return std::nullopt;
  return Placeholder{prefix, name, prefix.size() + 1 + name.size() + 1};
}

std::optional<std::string> fill_explanation(std::string_view template_text, const ExplainValue& values) {
  const ExplainValue& inputs = object_member_or_empty(values, "inputs");
  const ExplainValue& outputs = object_member_or_empty(values, "outputs");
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
      // Resumes right after this brace rather than after the failed text, so in "{ {in:x}" the
      // second brace is still tried.
      at = brace + 1;
      continue;
    }
    // One unfillable placeholder leaves the whole explanation without text.
    std::optional<std::string> text = placeholder_text(*p, inputs, outputs);
    if (!text) return std::nullopt;
    out += *text;
    // Steps over the opening brace and the placeholder. Inserted text is never scanned again, so
    // braces inside a value stay literal.
    at = brace + 1 + p->length;
  }
}

}  // namespace qv
