// Procedure records: inputs, outputs, conditions, equations and texts.
#include <cmath>

#include "num/float_text.h"
#include "pack/load_internal.h"

namespace qv::pack {
namespace {

// An integer written within the signed 64-bit range keeps its own text;
// any other finite number is shown as the double's repr.
std::optional<Bound> read_bound(const JsonValue& object, std::string_view name) {
  const JsonValue* member = object.find(name);
  if (member == nullptr || !member->is_number()) return std::nullopt;
  // The integer reading is tried first so that the shown text keeps digits a double cannot:
  // 9007199254740993 is shown in full, while its value rounds to 9007199254740992.
  if (auto integer = member->as_int64()) return Bound{static_cast<double>(*integer), std::to_string(*integer)};
  auto value = member->as_double();
  // A number with no finite double gives no bound at all, the same as an absent member.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return Bound{*value, float_repr(*value)};
}

// Digits only (an optional "+" first) within the unsigned 64-bit range:
// "3.0" and "-1" are no count.
std::optional<std::uint64_t> read_count(const JsonValue& object, std::string_view name) {
  const JsonValue* member = object.find(name);
  if (member == nullptr) return std::nullopt;
  // The number's written text is used instead of its double, which could not tell "3.0" from "3"
  // and is inexact above 2^53.
  const std::string* text = member->number_text();
  if (text == nullptr) return std::nullopt;
  std::string_view digits = *text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  // Catches a lone "+", which would otherwise pass the loop untouched and count as 0.
  if (digits.empty()) return std::nullopt;
  std::uint64_t count = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    // Both steps are checked, so too large a count is dropped, not wrapped. 18446744073709551615
    // passes; with a final 6 the multiplication gives 18446744073709551610 and adding 6 overflows.
    if (__builtin_mul_overflow(count, std::uint64_t{10}, &count) ||
        __builtin_add_overflow(count, static_cast<std::uint64_t>(c - '0'), &count)) {
      return std::nullopt;
    }
  }
  return count;
}

// Cannot fail: a member that is absent or of the wrong type takes its default. An input is thus
// required unless the record says "required": false.
InputSpec read_input(const JsonValue& object) {
  InputSpec input;
  input.symbol = member_text(object, "symbol");
  input.kind = member_text(object, "kind");
  input.meaning = member_text(object, "meaning");
  input.label = member_text(object, "label");
  input.note = member_text(object, "note");
  input.shown_unit = member_text(object, "shown_unit");
  input.required = member_flag(object, "required", true);
  input.type = member_text(object, "type");
  input.choices = member_text_list(object, "choices");
  input.min = read_bound(object, "min");
  input.max = read_bound(object, "max");
  input.min_length = read_count(object, "min_length");
  input.max_length = read_count(object, "max_length");
  return input;
}

TextResult<OutputSpec> read_output(const JsonValue& object) {
  OutputSpec output;
  const JsonValue* expr = object.find("expr");
  // An absent or null "expr" is allowed and leaves the output without a formula; anything else has
  // to read as one, or the whole procedure fails.
  if (expr != nullptr && !expr->is_null()) {
    auto node = read_expr_node(*expr);
    if (!node) return text_failure(node.error());
    output.expr = std::move(node).value();
  }
  output.symbol = member_text(object, "symbol");
  output.kind = member_text(object, "kind");
  output.meaning = member_text(object, "meaning");
  output.label = member_text(object, "label");
  output.note = member_text(object, "note");
  output.shown_unit = member_text(object, "shown_unit");
  return output;
}

// A required formula: an absent member reads as null and is refused.
TextResult<Expr> required_formula(const JsonValue& object, std::string_view name) {
  // Static, so the reference handed to read_expr_node refers to one lasting null value.
  static const JsonValue kNull;
  const JsonValue* member = object.find(name);
  return read_expr_node(member != nullptr ? *member : kNull);
}

// Only the formula is compulsory. The text and the operator are taken as they stand, so an absent
// "op" gives an empty one here and is not refused.
TextResult<Condition> read_condition(const JsonValue& object) {
  std::string text = member_text(object, "text");
  auto diff = required_formula(object, "diff");
  if (!diff) return text_failure(diff.error());
  return Condition{std::move(text), std::move(diff).value(), member_text(object, "op")};
}

TextResult<Equation> read_equation(const JsonValue& object) {
  auto lhs = required_formula(object, "lhs");
  if (!lhs) return text_failure(lhs.error());
  auto rhs = required_formula(object, "rhs");
  if (!rhs) return text_failure(rhs.error());
  return Equation{std::move(lhs).value(), std::move(rhs).value()};
}

// Items of a list member, each read by `read`; absent or not a list: none.
// An item that is not an object has no members, so it reads as a record of
// defaults (and a condition or equation then lacks its required formula).
template <class Record, class Reader>
TextResult<std::vector<Record>> read_records(const JsonValue& object, std::string_view name, Reader read) {
  std::vector<Record> records;
  const JsonValue* member = object.find(name);
  if (member == nullptr || !member->is_array()) return records;
  for (const JsonValue& item : *member->as_array()) {
    TextResult<Record> record = read(item);
    // One bad item fails the whole list and the records read so far are dropped, so a caller never
    // gets a list with gaps.
    if (!record) return text_failure(record.error());
    records.push_back(std::move(record).value());
  }
  return records;
}

}  // namespace

// Builds the procedure from its own record alone. `kinds` and `texts` stay empty, since they need
// the pack's kinds and the procedure's final address; load_pack_from_text has them filled once the
// full list is stored.
TextResult<Procedure> read_procedure(const JsonValue& object) {
  Procedure procedure;
  // Neither an empty nor a repeated key is refused here. When two procedures share a key,
  // find_procedure gives the earlier one.
  procedure.key = member_text(object, "key");
  procedure.name = member_text(object, "name");
  procedure.method = member_text(object, "method");
  procedure.primary = member_text(object, "primary");

  // read_input returns a plain InputSpec, while read_records expects a result that may hold an
  // error, so the lambda does the conversion.
  auto inputs = read_records<InputSpec>(object, "inputs", [](const JsonValue& o) -> TextResult<InputSpec> {
    return read_input(o);
  });
  if (!inputs) return text_failure(inputs.error());
  procedure.inputs = std::move(inputs).value();

  // From here on a bad formula can end the reading. Outputs come before conditions and equations,
  // so with several bad formulas the error reported is the first in that order.
  auto outputs = read_records<OutputSpec>(object, "outputs", read_output);
  if (!outputs) return text_failure(outputs.error());
  procedure.outputs = std::move(outputs).value();

  auto conditions = read_records<Condition>(object, "conditions", read_condition);
  if (!conditions) return text_failure(conditions.error());
  procedure.conditions = std::move(conditions).value();

  auto equations = read_records<Equation>(object, "equations", read_equation);
  if (!equations) return text_failure(equations.error());
  procedure.equations = std::move(equations).value();

  procedure.assumptions = member_text_list(object, "assumptions");
  procedure.structured_example = member_text(object, "structured_example");
  // A procedure counts as native only when its record holds the boolean true; a text such as
  // "true" falls back to false.
  procedure.native = member_flag(object, "native", false);
  procedure.topic = member_text(object, "topic");
  procedure.keywords = member_text_list(object, "keywords");
  procedure.templates = member_text_list(object, "templates");
  procedure.questions = member_text_list(object, "questions");
  return procedure;
}

}  // namespace qv::pack
