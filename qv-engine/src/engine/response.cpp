/*
 * Builds the response for a finished or refused procedure and writes it as JSON. Native results
 * first pass through collect_native_outputs, which gives each value its unit, and then through
 * finish_response, where the check value decides whether the numbers are shown or replaced by an
 * internal error. The longer finish_response looks up the primary unit and the list of given
 * inputs and hands both to the shorter one, which assembles the response. Refusals skip this path
 * and start from make_failure_response. The functions share no changing state; values and SI lists
 * are handed on by move, so a caller must not rely on them afterwards.
 */
#include "engine/response.h"

#include <cmath>
#include <limits>

#include "coerce/text_util.h"
#include "json/write.h"

namespace qv {

namespace {

// The largest check value that still counts as solved, the bound itself included: 1e-9 passes,
// 2e-9 does not.
constexpr double kCheckTolerance = 1e-9;

// The index of the first output with this symbol, or the number of outputs.
std::size_t output_index(const pack::Procedure& procedure, std::string_view symbol) {
  std::size_t at = 0;
  while (at < procedure.outputs.size() && !same_short_text(procedure.outputs[at].symbol, symbol)) ++at;
  return at;
}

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
    const std::optional<double> number = value.value.as_double();
    // The first value with the primary's name settles the answer; if it is not a finite number, no
    // later value of the same name is tried.
    return number && std::isfinite(*number) ? *number : std::numeric_limits<double>::quiet_NaN();
  }
  return std::numeric_limits<double>::quiet_NaN();
}

// Lists the numbers in the order of number_order, then the texts in the sorted order of their map.
// An entry carries either a number or a text: the number of a text entry is NaN, and the text of a
// number entry is empty.
std::vector<GivenInput> given_inputs(const pack::Procedure& procedure, const pack::Pack& pack,
                                     const std::vector<std::string>& number_order,
                                     const std::map<std::string, double>& si_values,
                                     const std::map<std::string, std::string>& text_inputs) {
  std::vector<GivenInput> given;
  given.reserve(number_order.size() + text_inputs.size());
  for (const std::string& symbol : number_order) {
    const pack::InputSpec* spec = find_input(procedure, symbol);
    auto found = si_values.find(symbol);
    // A symbol without a stored value gives NaN instead of an exception, so one gap does not lose
    // the whole response.
    const double value = found == si_values.end() ? std::numeric_limits<double>::quiet_NaN() : found->second;
    given.push_back({symbol, spec ? kind_unit(pack, spec->kind) : std::string(), value, std::string()});
  }
  for (const auto& [symbol, text] : text_inputs) {
    given.push_back({symbol, std::string(), std::numeric_limits<double>::quiet_NaN(), text});
  }
  return given;
}

// Members of the JSON form, each preceded by a comma unless it is the first.
void open_member(std::string& out, std::string_view key, bool first) {
  if (!first) out.push_back(',');
  json_write_string(out, key);
  out.push_back(':');
}

void write_double(std::string& out, double x) { json_write_to(out, JsonValue::from_double(x)); }

void write_optional_text(std::string& out, const std::optional<std::string>& text) {
  if (text) {
    json_write_string(out, *text);
  } else {
    out += "null";
  }
}

}  // namespace

// Fills in the outcome and the message alone; the other members keep their defaults, and callers
// that know more add it afterwards.
SolveResponse make_failure_response(std::string outcome, std::string message) {
  SolveResponse response;
  response.outcome = std::move(outcome);
  response.message = std::move(message);
  return response;
}

// The message must come without a full stop, since one is added here: "a must be positive" for a
// procedure named Braking becomes "Braking: a must be positive." The SI list is copied, so the
// response still shows what was read.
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

// A plain number and a kind the pack does not know both give an empty unit, so callers need no
// separate check for either.
std::string kind_unit(const pack::Pack& pack, std::string_view kind) {
  if (kind == "number") return {};
  auto found = pack.kinds.find(kind);
  return found == pack.kinds.end() ? std::string() : found->second.unit;
}

std::vector<OutputValue> collect_native_outputs(std::vector<OutputRecord>&& records,
                                                const pack::Procedure& procedure, const pack::Pack& pack) {
  pack::ProcedureKinds scratch;
  return collect_native_outputs(std::move(records), procedure, pack::procedure_kinds(pack, procedure, scratch).outputs);
}

std::vector<OutputValue> collect_native_outputs(std::vector<OutputRecord>&& records,
                                                const pack::Procedure& procedure,
                                                const std::vector<pack::KindUse>& output_kinds) {
  std::vector<OutputValue> values = std::move(records);
  for (std::size_t i = 0; i < values.size(); ++i) {
    OutputValue& value = values[i];
    // Runners report their outputs in the procedure's order, as a rule.
    const bool in_place = i < procedure.outputs.size() && same_short_text(procedure.outputs[i].symbol, value.name);
    // A runner that reports b, a where the procedure lists a, b still gets the right units: at i =
    // 0 the symbols differ, and the search finds b at index 1.
    const std::size_t at = in_place ? i : output_index(procedure, value.name);
    // A symbol the procedure does not list gives an index equal to the number of outputs, so the
    // bounds test must come first; it also guards the lookup in output_kinds.
    const bool has_kind = at < procedure.outputs.size() && !procedure.outputs[at].kind.empty();
    // The index found in the procedure's outputs is used here too, so output_kinds must run
    // parallel to them, one entry for each output in the same order.
    if (has_kind) value.unit = output_kinds[at].unit;
    else value.unit.clear();
  }
  return values;
}

SolveResponse finish_response(const pack::Procedure& procedure, std::vector<OutputValue>&& values, SiList&& si,
                              const std::vector<std::string>& number_order, double check,
                              const std::map<std::string, double>& si_values,
                              const std::map<std::string, std::string>& text_inputs, const pack::Pack& pack) {
  // A primary symbol that is not among the outputs gives a null pointer here and an empty unit
  // below, rather than a failure.
  const pack::OutputSpec* primary_output = find_output(procedure, procedure.primary);
  return finish_response(procedure, std::move(values), std::move(si),
                         given_inputs(procedure, pack, number_order, si_values, text_inputs), check,
                         primary_output ? kind_unit(pack, primary_output->kind) : std::string());
}

SolveResponse finish_response(const pack::Procedure& procedure, std::vector<OutputValue>&& values, SiList&& si,
                              std::vector<GivenInput>&& given, double check, std::string_view primary_unit) {
  // NaN fails this comparison too, so an unverifiable result is never shown.
  const bool solved = check <= kCheckTolerance;
  // Must be read before the response is built, because the values are moved into it there. A
  // failed check gives NaN, which becomes an absent value, so the number that did not verify is
  // not passed on.
  const double value = solved ? primary_number(values, procedure.primary) : std::numeric_limits<double>::quiet_NaN();
  // Declared in this scope so that it outlives `texts`, which may refer to it until the response
  // has been built.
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
  // After a failed check the values were not moved, and a moved-from list has no promised content;
  // clearing leaves the caller's list empty either way.
  values.clear();
  return response;
}

SolveResponse clone_solve_response(const SolveResponse& response) { return response; }

// Appends one member to an object that is already open. `first_member` must be true if nothing was
// written before it, or a stray comma results. An empty list is written as [], whereas
// solve_response_json leaves the member out.
void serialize_assumptions_field(std::string& out, const std::vector<std::string>& assumptions, bool first_member) {
  open_member(out, "assumptions", first_member);
  out.push_back('[');
  for (std::size_t i = 0; i < assumptions.size(); ++i) {
    if (i > 0) out.push_back(',');
    json_write_string(out, assumptions[i]);
  }
  out.push_back(']');
}

// Outcome, message, value and unit are written for every response; the other members appear when
// they hold something. Since outcome comes first, all later members can ask for a comma without
// checking what was written before them. The given inputs are not part of this form.
std::string solve_response_json(const SolveResponse& response) {
  std::string out = "{";
  open_member(out, "outcome", true);
  json_write_string(out, response.outcome);
  open_member(out, "message", false);
  json_write_string(out, response.message);
  open_member(out, "value", false);
  // The member is written even without a value; NaN stands in for the absent number on the way to
  // the JSON writer.
  write_double(out, response.value.value_or(std::numeric_limits<double>::quiet_NaN()));
  open_member(out, "unit", false);
  write_optional_text(out, response.unit);
  if (response.solved_for) {
    open_member(out, "solved_for", false);
    json_write_string(out, *response.solved_for);
  }
  // Written as a list of pairs rather than an object, such as [["v",25],["a",4]], which keeps the
  // order in which the inputs were read.
  if (!response.si.empty()) {
    open_member(out, "si", false);
    out.push_back('[');
    for (std::size_t i = 0; i < response.si.size(); ++i) {
      if (i > 0) out.push_back(',');
      out.push_back('[');
      json_write_string(out, response.si[i].symbol);
      out.push_back(',');
      write_double(out, response.si[i].value);
      out.push_back(']');
    }
    out.push_back(']');
  }
  // Each value is a triple of name, value and unit. The middle part goes out in its own JSON form,
  // so a list or a complex result keeps its structure.
  if (!response.values.empty()) {
    open_member(out, "values", false);
    out.push_back('[');
    for (std::size_t i = 0; i < response.values.size(); ++i) {
      if (i > 0) out.push_back(',');
      out.push_back('[');
      json_write_string(out, response.values[i].name);
      out.push_back(',');
      json_write_to(out, response.values[i].value);
      out.push_back(',');
      json_write_string(out, response.values[i].unit);
      out.push_back(']');
    }
    out.push_back(']');
  }
  if (response.target) {
    open_member(out, "target", false);
    json_write_string(out, *response.target);
  }
  if (!response.phrase.empty()) {
    open_member(out, "phrase", false);
    json_write_string(out, response.phrase.str());
  }
  if (!response.assumptions.empty()) serialize_assumptions_field(out, response.assumptions, false);
  if (!response.name.empty()) {
    open_member(out, "name", false);
    json_write_string(out, response.name.str());
  }
  if (!response.equation.empty()) {
    open_member(out, "equation", false);
    json_write_string(out, response.equation.str());
  }
  out.push_back('}');
  return out;
}

}  // namespace qv
