/*
 * Builds the answer of a solve from its computed values and its inputs, and writes it as JSON.
 * Native outputs first get their units in collect_native_outputs; finish_response then decides by
 * the check value whether the values are shown at all. lead_with_output works on the finished
 * response, so it has to come after that step. Refusals start from make_failure_response and hold
 * no computed values. No state is kept between calls, and a missing number travels as NaN until it
 * is stored as an empty optional.
 */
#include "engine/response.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "json/write.h"
#include "text/text_util.h"

namespace qv {

namespace {

// Inclusive limit on the check value: a check of exactly 1e-9 still shows the result, 2e-9 hides
// it.
constexpr double kCheckTolerance = 1e-9;

// The index of the first output with this symbol, or the number of outputs.
std::size_t output_index(const pack::Procedure& procedure, std::string_view symbol) {
  std::size_t at = 0;
  while (at < procedure.outputs.size() && !same_short_text(procedure.outputs[at].symbol, symbol)) ++at;
  return at;
}

// The pointer refers into the procedure's own list, so it is valid only while that list is
// unchanged; null when no output has the symbol.
const pack::OutputSpec* find_output(const pack::Procedure& procedure, std::string_view symbol) {
  const std::size_t at = output_index(procedure, symbol);
  return at < procedure.outputs.size() ? &procedure.outputs[at] : nullptr;
}

const pack::InputSpec* find_input(const pack::Procedure& procedure, std::string_view symbol) {
  for (const pack::InputSpec& input : procedure.inputs) {
    if (input.symbol == symbol) return &input;
  }
  return nullptr;
}

// The primary output's value when it is a number that reads as a finite
// double, else NaN. A plain double rather than an optional: GCC writes an
// optional's flag byte to memory and reads it back wider, which stalls.
double primary_number(const std::vector<OutputValue>& values, std::string_view primary) {
  for (const OutputValue& value : values) {
    if (!same_short_text(value.name, primary)) continue;
    // The first output with the primary's name decides: if it is not a finite number the answer is
    // NaN, and later outputs of the same name are not tried.
    const std::optional<double> number = value.value.as_double();
    return number && std::isfinite(*number) ? *number : std::numeric_limits<double>::quiet_NaN();
  }
  return std::numeric_limits<double>::quiet_NaN();
}

// Numbers come first, in number_order, then the texts in the symbol order of their map. A NaN
// value therefore marks either a text input or a number symbol that si_values lacks.
std::vector<GivenInput> given_inputs(const pack::Procedure& procedure, const pack::Pack& pack,
                                     const std::vector<std::string>& number_order,
                                     const std::map<std::string, double>& si_values,
                                     const std::map<std::string, std::string>& text_inputs) {
  std::vector<GivenInput> given;
  given.reserve(number_order.size() + text_inputs.size());
  for (const std::string& symbol : number_order) {
    const pack::InputSpec* spec = find_input(procedure, symbol);
    auto found = si_values.find(symbol);
    const double value = found == si_values.end() ? std::numeric_limits<double>::quiet_NaN() : found->second;
    // A symbol that is no input of the procedure is still listed, with an empty unit.
    given.push_back({symbol, spec ? kind_unit(pack, spec->kind) : std::string(), value, std::string()});
  }
  for (const auto& [symbol, text] : text_inputs) {
    given.push_back({symbol, std::string(), std::numeric_limits<double>::quiet_NaN(), text});
  }
  return given;
}

JsonValue text_or_null(const std::optional<std::string>& text) {
  return text ? JsonValue::text(*text) : JsonValue::null();
}

JsonValue text_list(const std::vector<std::string>& texts) {
  JsonArray items;
  items.reserve(texts.size());
  for (const std::string& text : texts) items.push_back(JsonValue::text(text));
  return JsonValue::array(std::move(items));
}

// [[symbol, value], ...]
JsonValue si_pairs(const SiList& si) {
  JsonArray pairs;
  pairs.reserve(si.size());
  for (const SiValue& entry : si) {
    pairs.push_back(JsonValue::array({JsonValue::text(entry.symbol), JsonValue::from_double(entry.value)}));
  }
  return JsonValue::array(std::move(pairs));
}

// [[name, value, unit], ...]
JsonValue value_triples(const std::vector<OutputValue>& values) {
  JsonArray triples;
  triples.reserve(values.size());
  for (const OutputValue& value : values) {
    triples.push_back(JsonValue::array({JsonValue::text(value.name), value.value, JsonValue::text(value.unit)}));
  }
  return JsonValue::array(std::move(triples));
}

// Leaves the member out altogether rather than writing an empty string.
void set_text_if_any(JsonObjectBuilder& members, std::string key, std::string_view text) {
  if (!text.empty()) members.set(std::move(key), JsonValue::text(std::string(text)));
}

// The members after the unit, each only when it has something to say.
void set_optional_members(JsonObjectBuilder& members, const SolveResponse& response) {
  // This and target are tested for presence, not for emptiness: an optional that holds an empty
  // string is still written, while an empty phrase, name or equation is dropped.
  if (response.solved_for) members.set("solved_for", JsonValue::text(*response.solved_for));
  if (!response.si.empty()) members.set("si", si_pairs(response.si));
  if (!response.values.empty()) members.set("values", value_triples(response.values));
  if (response.target) members.set("target", JsonValue::text(*response.target));
  set_text_if_any(members, "phrase", response.phrase.str());
  if (!response.assumptions.empty()) members.set("assumptions", text_list(response.assumptions));
  set_text_if_any(members, "name", response.name.str());
  set_text_if_any(members, "equation", response.equation.str());
}

}  // namespace

SolveResponse make_failure_response(std::string outcome, std::string message) {
  SolveResponse response;
  response.outcome = std::move(outcome);
  response.message = std::move(message);
  return response;
}

// The message comes without its full stop, which is added here: name "Beam" and message "n must be
// a whole number" give "Beam: n must be a whole number." The si list is copied, so the caller
// keeps its own.
SolveResponse invalid_input_response(const pack::Procedure& procedure, const SiList& si, std::string_view message) {
  std::string text = procedure.name;
  text += ": ";
  text += message;
  text += '.';
  SolveResponse response = make_failure_response("INVALID_INPUT", std::move(text));
  response.si = si;
  response.solved_for = procedure.primary;
  return response;
}

SolveResponse internal_error_response() {
  return make_failure_response("INTERNAL_ERROR", std::string(kEngineDefectMessage));
}

std::string kind_unit(const pack::Pack& pack, std::string_view kind) {
  // Decided before the lookup, so a pack entry called "number" would not give a unit either.
  if (kind == "number") return {};
  auto found = pack.kinds.find(kind);
  return found == pack.kinds.end() ? std::string() : found->second.unit;
}

std::vector<OutputValue> collect_native_outputs(std::vector<OutputRecord>&& records,
                                                const pack::Procedure& procedure, const pack::Pack& pack) {
  // Declared outside the call because the resolved kinds are handed on by reference and may live
  // in it.
  pack::ProcedureKinds scratch;
  return collect_native_outputs(std::move(records), procedure, pack::procedure_kinds(pack, procedure, scratch).outputs);
}

// Takes the records over and sets only their units; names, values and order stay. output_kinds
// runs parallel to procedure.outputs, so the index found in one list is used in the other.
std::vector<OutputValue> collect_native_outputs(std::vector<OutputRecord>&& records,
                                                const pack::Procedure& procedure,
                                                const std::vector<pack::KindUse>& output_kinds) {
  std::vector<OutputValue> values = std::move(records);
  for (std::size_t i = 0; i < values.size(); ++i) {
    OutputValue& value = values[i];
    // Runners report their outputs in the procedure's order, as a rule.
    const bool in_place = i < procedure.outputs.size() && same_short_text(procedure.outputs[i].symbol, value.name);
    // With outputs a, b and records b, a, record 0 does not match in place, the search finds index
    // 1, and b gets the unit of output_kinds[1].
    const std::size_t at = in_place ? i : output_index(procedure, value.name);
    // The range test must stay first: a record whose name matches no output has an index equal to
    // the number of outputs, which may not be read.
    const bool has_kind = at < procedure.outputs.size() && !procedure.outputs[at].kind.empty();
    // Whatever unit the record arrived with is replaced, or cleared when the output has no kind.
    if (has_kind) value.unit = output_kinds[at].unit;
    else value.unit.clear();
  }
  return values;
}

SolveResponse finish_response(const pack::Procedure& procedure, std::vector<OutputValue>&& values, SiList&& si,
                              const std::vector<std::string>& number_order, double check,
                              const std::map<std::string, double>& si_values,
                              const std::map<std::string, std::string>& text_inputs, const pack::Pack& pack) {
  // Null when the primary names no output; the unit passed on is then empty.
  const pack::OutputSpec* primary_output = find_output(procedure, procedure.primary);
  return finish_response(procedure, std::move(values), std::move(si),
                         given_inputs(procedure, pack, number_order, si_values, text_inputs), check,
                         primary_output ? kind_unit(pack, primary_output->kind) : std::string());
}

SolveResponse finish_response(const pack::Procedure& procedure, std::vector<OutputValue>&& values, SiList&& si,
                              std::vector<GivenInput>&& given, double check, std::string_view primary_unit) {
  // NaN fails this comparison too, so an unverifiable result is never shown.
  const bool solved = check <= kCheckTolerance;
  // Has to be read before the values are moved into the response below. A solve that passes its
  // check but has no finite primary number is still SOLVED, with an empty value and its outputs
  // listed.
  const double value = solved ? primary_number(values, procedure.primary) : std::numeric_limits<double>::quiet_NaN();
  // Must outlive the reference on the next line, which may refer to it.
  pack::AnswerTexts scratch;
  const pack::AnswerTexts& texts = pack::procedure_texts(procedure, scratch);
  // Each member is made once, in place; the texts are shared, not copied.
  SolveResponse response{
      // A literal per branch: its length is known, so no copy call is made.
      .outcome = solved ? std::string("SOLVED") : std::string("INTERNAL_ERROR"),
      .message = solved ? std::string() : std::string(kCheckFailedMessage),
      .value = std::isnan(value) ? std::nullopt : std::optional<double>(value),
      .unit = std::string(primary_unit),
      .solved_for = procedure.primary,
      .si = std::move(si),
      .values = solved ? std::move(values) : std::vector<OutputValue>(),
      .target = procedure.primary,
      .phrase = texts.phrase,
      .assumptions = texts.assumptions,
      .name = texts.name,
      .equation = texts.equation,
      .given = std::move(given),
  };
  // Leaves the caller's list empty in both cases; after a failed check it was not moved from and
  // would still hold the hidden values.
  values.clear();
  return response;
}

SolveResponse clone_solve_response(const SolveResponse& response) { return response; }

void lead_with_output(SolveResponse& response, const pack::Procedure& procedure, std::string_view symbol) {
  auto asked = std::find_if(response.values.begin(), response.values.end(),
                            [&](const OutputValue& value) { return same_short_text(value.name, symbol); });
  // A response without values, such as one whose check failed, leaves here unchanged.
  if (asked == response.values.end()) return;
  // Moves only the asked value past those before it: a, b, c with c asked becomes c, a, b.
  std::rotate(response.values.begin(), asked, asked + 1);
  const OutputValue& lead = response.values.front();
  const std::optional<double> number = lead.value.as_double();
  // Clears the old headline number when the asked output is not a finite number, so that the
  // previous primary's value is not left under the new name.
  response.value = number && std::isfinite(*number) ? number : std::nullopt;
  response.unit = lead.unit;
  response.solved_for = lead.name;
  response.target = lead.name;
  // Without a matching output specification the earlier phrase stays.
  if (const pack::OutputSpec* spec = find_output(procedure, lead.name)) response.phrase = SharedText(spec->meaning);
}

// Appends the member even for an empty list, unlike solve_response_json, which then omits it. The
// caller writes the braces.
void serialize_assumptions_field(std::string& out, const std::vector<std::string>& assumptions, bool first_member) {
  if (!first_member) out.push_back(',');
  json_write_string(out, "assumptions");
  out.push_back(':');
  json_write_to(out, text_list(assumptions));
}

std::string solve_response_json(const SolveResponse& response) {
  JsonObjectBuilder members;
  members.set("outcome", JsonValue::text(response.outcome));
  members.set("message", JsonValue::text(response.message));
  // Outcome, message, value and unit are set for each response, solved or not; an absent value is
  // passed on as NaN.
  members.set("value", JsonValue::from_double(response.value.value_or(std::numeric_limits<double>::quiet_NaN())));
  members.set("unit", text_or_null(response.unit));
  set_optional_members(members, response);
  return json_write(JsonValue::object(std::move(members).finish()));
}

}  // namespace qv
