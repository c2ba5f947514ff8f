#include "compute/compute.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>

#include "ask/answer/value_qualifiers.h"
#include "ask/index/form_reader.h"
#include "coerce/json_to_raw_input.h"
#include "compute/figures.h"
#include "compute/request_read.h"
#include "engine/solve.h"
#include "explain/explain.h"
#include "figures/cache_key.h"
#include "figures/values.h"
#include "json/read.h"
#include "json/write.h"
#include "num/float_text.h"
#include "num/number_read.h"
#include "py/work_limit.h"
#include "text/ascii.h"
#include "text/text_util.h"
#include "text/utf8.h"
#include "values/bounds.h"
#include "values/field_text.h"

namespace torvyn {

namespace {

constexpr const char* kStoppedMessage = "This computation stopped unexpectedly. Try other inputs.";

// A form row that goes into the request.
struct SentRow {
  std::string symbol;
  std::string value;  // trimmed, numbers as the question reader reads them
  std::string unit;   // empty when the input has no unit
  qv::JsonValue typed;  // the value as the explanation data holds it
  std::string note;     // how a bare value was read ("G = 3 read as 3 %"), or empty
  std::string read_unit;  // the unit the solve reads the value in: `unit`, or the kind's for an empty unit box
};

// The rows a request sends, and the first field whose text holds no reading.
struct SentForm {
  std::vector<SentRow> rows;
  std::string refused;
};

// Digits of any length: the explanation shows an integer as written, beyond
// the 64-bit range too.
std::optional<qv::JsonValue> integer_value(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  std::string_view digits = text;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
  if (!qv::all_ascii_digits(digits)) return std::nullopt;
  const std::size_t first = digits.find_first_not_of('0');
  std::string number = first == std::string_view::npos ? "0" : std::string(digits.substr(first));
  if (negative) number.insert(0, "-");
  return qv::JsonValue::from_number_text(number);
}

// A finite decimal written with digits, sign, point and exponent only (not
// "inf" or "nan"). Unlike the solve's reader, a decimal too small for a
// double stays the text the user wrote instead of showing as 0.
std::optional<qv::JsonValue> float_value(std::string_view text) {
  for (char c : text) {
    const bool allowed = qv::is_ascii_digit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
    if (!allowed) return std::nullopt;
  }
  const std::optional<double> value = qv::read_decimal_text(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  const std::string_view mantissa = text.substr(0, text.find_first_of("eE"));
  if (*value == 0.0 && mantissa.find_first_of("123456789") != std::string_view::npos) return std::nullopt;
  return qv::JsonValue::from_double(*value);
}

// "60 mph" in the value box: the unit written after the number, empty when
// none is. The unit typed with the value is the one the user meant, whatever
// the unit box says.
std::string_view typed_unit(std::string_view value) {
  const std::size_t sign = value.starts_with('-') || value.starts_with('+') ? 1 : 0;
  const qv::DecimalPrefix number = qv::read_decimal_prefix(value.substr(sign));
  if (number.end == 0) return {};
  return qv::trim_white_space(value.substr(sign + number.end));
}

// "3" typed for a grade is 3 %, as the question reader reads it; the row then
// sends the fraction and says so.
void read_bare_percent(const FormRow& row, SentRow& sent) {
  if (row.type != "number" || !sent.unit.empty()) return;
  const std::optional<qv::JsonValue> typed = float_value(sent.value);
  const std::optional<double> x = typed ? typed->as_double() : std::nullopt;
  if (!x) return;
  const std::optional<qv::ask::PercentReading> percent = qv::ask::bare_number_in_percent(row.symbol, row.meaning, *x);
  if (!percent) return;
  sent.value = qv::complex_part_text(percent->fraction);
  sent.typed = qv::JsonValue::from_double(percent->fraction);
  sent.note = percent->note;
}

// A number field and a list field read their text by the question reader's
// rules; the other types go to the solve as typed.
std::optional<qv::ask::FieldShape> field_shape(const std::string& type) {
  if (type == "number" || type == "integer") return qv::ask::FieldShape::One;
  if (type == "vector") return qv::ask::FieldShape::List;
  return std::nullopt;
}

// An empty unit box: the solve reads the bare value in the kind's unit, and
// the answer says so ("v = 100 read as m/s").
void read_in_kind_unit(const FormRow& row, SentRow& sent) {
  sent.read_unit = row.kind_unit;
  const bool one_value = row.type == "number" || row.type == "integer";
  sent.note = row.symbol + (one_value ? " = " + sent.value : std::string()) + " read as " + row.kind_unit;
}

// "100 km/h" typed where the unit box says m/s: the typed unit is read, and
// the answer says the box was passed over.
void note_unit_over_box(const FormRow& row, SentRow& sent) {
  const std::string_view box = qv::trim_white_space(row.unit);
  if (box.empty() || box == typed_unit(sent.value)) return;
  sent.note = qv::concat({row.symbol, " = ", sent.value, " read in its own unit, not the unit box's ", box});
}

// The numbers the other fields hold, as a question's reading holds them: what
// a qualifier of one field counts its items by ("5" servers, a list of one
// entry per phase).
qv::ask::ReadInputs other_inputs(const ComputeJob& job, const FormRow& field) {
  qv::ask::ReadInputs inputs;
  for (const FormRow& row : job.rows) {
    if (&row == &field || (job.target && row.symbol == *job.target)) continue;
    const std::string value(qv::trim_white_space(row.value));
    if (row.type == "vector") {
      qv::TextResult<std::string> read = qv::ask::read_field_text(row.symbol, value, qv::ask::FieldShape::List);
      if (!read || read.value() == "[]") continue;
      qv::JsonArray entries;
      for (const std::string& entry : qv::ask::split_text(read.value(), ','))
        entries.push_back(qv::JsonValue::from_double(std::strtod(entry.c_str(), nullptr)));
      inputs.emplace_back(row.symbol, qv::RawInput{qv::JsonValue::array(std::move(entries))});
    } else if (row.type == "number" || row.type == "integer") {
      char* end = nullptr;
      const double x = std::strtod(value.c_str(), &end);
      if (end != value.c_str() && *end == '\0') inputs.emplace_back(row.symbol, qv::RawInput{x});
    }
  }
  return inputs;
}

// "4 s per phase": the qualifier read as a question's is, by the counts the
// other fields hold; the value it gives, and its note, or the field refused
// naming it.
struct FieldQualifier {
  std::string note;
  bool refused = false;
};

FieldQualifier read_qualifier(const qv::pack::Procedure* procedure, const ComputeJob& job, const FormRow& row,
                              std::string& value, SentForm& form) {
  if (procedure == nullptr || row.type != "number") return {};
  const std::optional<qv::ask::FieldQualifierReading> read = qv::ask::read_field_qualifier(
      *procedure, row.symbol, value, std::string(qv::trim_white_space(row.unit)), other_inputs(job, row));
  if (!read) return {};
  if (!read->doubt.empty()) {
    if (form.refused.empty()) form.refused = row.symbol + ": " + read->doubt + ".";
    return {"", true};
  }
  value = read->value;
  return {read->note, false};
}

SentForm sent_form(const ComputeJob& job, const qv::pack::Procedure* procedure = nullptr) {
  SentForm form;
  for (const FormRow& row : job.rows) {
    if (job.target && row.symbol == *job.target) continue;
    std::string value(qv::trim_white_space(row.value));
    if (value.empty()) continue;
    std::string bound;  // "more than 100": read at 100, and said so
    if (const std::optional<qv::ask::FieldShape> shape = field_shape(row.type)) {
      qv::TextResult<std::string> read = qv::ask::read_field_text(row.symbol, value, *shape, &bound);
      if (read) value = std::move(read.value());
      else if (form.refused.empty()) form.refused = read.take_error();
    }
    const FieldQualifier qualifier = read_qualifier(procedure, job, row, value, form);
    if (qualifier.refused) continue;
    const bool own_unit = has_unit_box(row) && row.type == "number" && !typed_unit(value).empty();
    const bool unitless = !has_unit_box(row) || own_unit;
    SentRow sent{row.symbol, value, unitless ? std::string() : std::string(qv::trim_white_space(row.unit)),
                 explanation_input_value(row.type, value), {}, {}};
    sent.read_unit = sent.unit;
    if (!has_unit_box(row)) read_bare_percent(row, sent);
    else if (own_unit) note_unit_over_box(row, sent);
    else if (!unitless && sent.unit.empty()) read_in_kind_unit(row, sent);
    if (!bound.empty()) {
      const std::string value_read = sent.value + (sent.unit.empty() ? "" : " " + sent.unit);
      sent.note = qv::ask::bound_note(row.symbol, value_read, bound) + (sent.note.empty() ? "" : "; " + sent.note);
    }
    if (!qualifier.note.empty()) sent.note = qualifier.note + (sent.note.empty() ? "" : "; " + sent.note);
    form.rows.push_back(std::move(sent));
  }
  return form;
}

std::string request_text(const ComputeJob& job, const std::vector<SentRow>& rows) {
  qv::JsonObject inputs;
  for (const SentRow& row : rows) {
    inputs.set(row.symbol, qv::JsonValue::text(row.unit.empty() ? row.value : row.value + " " + row.unit));
  }
  qv::JsonObject request;
  request.set("key", qv::JsonValue::text(job.key));
  request.set("inputs", qv::JsonValue::object(std::move(inputs)));
  request.set("target", job.target ? qv::JsonValue::text(*job.target) : qv::JsonValue::null());
  return qv::json_write(qv::JsonValue::object(std::move(request)));
}

std::string unreadable_request_response(const std::string& error) {
  qv::JsonObject response;
  response.set("outcome", qv::JsonValue::text("UNRECOGNIZED_FORMAT"));
  response.set("message", qv::JsonValue::text("not a JSON request: " + error));
  return qv::json_write(qv::JsonValue::object(std::move(response)));
}

// Solves the read request and keeps a SOLVED answer for the figure step; the
// asked output leads what is shown, the figures keep the procedure's order.
std::string solve_request(const qv::pack::Pack& pack, const qv::JsonValue& request,
                          const std::optional<std::string>& asked) {
  const std::string* key = text_member(request, "key");
  const std::string* target = text_member(request, "target");
  const std::vector<qv::NamedInput> inputs = request_inputs(request, SIZE_MAX);
  const std::uint64_t steps_before = qv::work_steps();
  qv::SolveResponse response = qv::solve(pack, key ? *key : std::string(), inputs,
                                         target ? std::optional<std::string>(*target) : std::nullopt);
  const std::uint64_t steps = qv::work_steps() - steps_before;
  auto& cache = last_solve_cache();
  cache.reset();
  if (response.outcome == "SOLVED") {
    cache = LastSolve{qv::request_cache_key(request), qv::clone_solve_response(response), steps};
  }
  const qv::pack::Procedure* procedure = qv::pack::find_procedure(pack.procedures, key ? *key : std::string());
  if (procedure && asked) qv::lead_with_output(response, *procedure, *asked);
  return qv::solve_response_json(response);
}

struct Triple {
  std::string name;
  qv::JsonValue value;
  std::string unit;
};

std::vector<Triple> result_triples(const qv::JsonValue& response, const ComputeJob& job) {
  std::vector<Triple> triples;
  const qv::JsonValue* values = response.find("values");
  if (values && values->as_array() && !values->as_array()->empty()) {
    for (const qv::JsonValue& item : *values->as_array()) {
      Triple triple;
      if (const qv::JsonArray* parts = item.as_array()) {
        if (!parts->empty() && (*parts)[0].is_string()) triple.name = *(*parts)[0].as_string();
        if (parts->size() >= 2) triple.value = (*parts)[1];
        if (parts->size() >= 3 && (*parts)[2].is_string()) triple.unit = *(*parts)[2].as_string();
      }
      triples.push_back(std::move(triple));
    }
    return triples;
  }
  const qv::JsonValue* value = response.find("value");
  if (value && !value->is_null()) {
    std::string name = "value";
    if (const std::string* target = text_member(response, "target")) {
      name = *target;
    } else if (job.target) {
      name = *job.target;
    }
    triples.push_back(Triple{name, *value, text_or_empty(response, "unit")});
  }
  return triples;
}

std::string display_text(const qv::JsonValue& value) {
  if (value.is_null()) return "none";
  if (auto flag = value.as_bool()) return *flag ? "true" : "false";
  if (auto text = qv::explain_value_text(value)) return *text;
  return qv::json_write(value);
}

std::string full_text(const qv::JsonValue& value) {
  if (const std::string* number = value.number_text()) return *number;
  if (const std::string* text = value.as_string()) return *text;
  return qv::json_write(value);
}

// What a row means, as its label reads: the output's one name, without the
// unit, which stands beside the value already ("d = 113.471 m", "braking
// distance"), and without the notes written for the question reader.
std::string row_meaning(const std::string& name, const std::string& unit, const ComputeJob& job,
                        const qv::pack::Procedure* procedure, const CapData* cap) {
  for (const FormRow& row : job.rows) {
    if (row.symbol == name) return row.label;
  }
  if (procedure) {
    for (const qv::pack::OutputSpec& output : procedure->outputs) {
      if (output.symbol == name) return qv::fig::plain_label(qv::fig::shown_label(output), unit);
    }
  }
  if (cap) {
    for (const Output& output : cap->outputs) {
      if (output.symbol == name) return qv::fig::plain_label(output.meaning, unit);
    }
  }
  return {};
}

// What explains an output's name, for its tooltip.
std::string row_note(const std::string& name, const qv::pack::Procedure* procedure) {
  if (procedure) {
    for (const qv::pack::OutputSpec& output : procedure->outputs) {
      if (output.symbol == name) return output.note;
    }
  }
  return {};
}

std::string title_of(const qv::JsonValue& response) {
  const std::string name = text_or_empty(response, "name");
  const std::string equation = text_or_empty(response, "equation");
  if (equation.empty() || equation == name) return name;
  return name + ": " + equation;
}

// A value too long to read in a sentence is written there as the answer
// shows it, cut after its first characters; "Copy" still gives every one.
qv::JsonValue value_entry(qv::JsonValue value, std::string unit) {
  if (std::optional<std::string> text = qv::explain_value_text(value)) {
    std::string shown = shown_value_text(*text);
    if (shown.size() != text->size()) {
      if (text->front() == '[' || text->front() == '{') shown += text->back();  // the list still closes
      value = qv::JsonValue::text(std::move(shown));
    }
  }
  qv::JsonObject entry;
  entry.set("value", std::move(value));
  entry.set("unit", qv::JsonValue::text(std::move(unit)));
  return qv::JsonValue::object(std::move(entry));
}

std::optional<std::string> explanation(const Explain& templates, const std::vector<SentRow>& rows,
                                       const std::vector<Triple>& triples) {
  qv::JsonObject inputs;
  for (const SentRow& row : rows) inputs.set(row.symbol, value_entry(row.typed, row.read_unit));
  qv::JsonObject outputs;
  for (const Triple& triple : triples) outputs.set(triple.name, value_entry(triple.value, triple.unit));
  qv::JsonObject data;
  data.set("inputs", qv::JsonValue::object(std::move(inputs)));
  data.set("outputs", qv::JsonValue::object(std::move(outputs)));
  return fill_templates(templates, qv::JsonValue::object(std::move(data)));
}

Computed stopped_message() {
  Computed message;
  message.outcome.outcome = "INTERNAL_ERROR";
  message.outcome.message = kStoppedMessage;
  return message;
}

double milliseconds_since(std::chrono::steady_clock::time_point start) {
  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (elapsed <= std::chrono::steady_clock::duration::zero()) return 0.0;
  return std::chrono::duration<double, std::milli>(elapsed).count();
}

// The answer shows each value in the unit its figures show it in.
void show_units(std::vector<Triple>& triples, const qv::pack::Pack& pack, std::string_view key) {
  const qv::pack::Procedure* procedure = qv::pack::find_procedure(pack.procedures, key);
  if (procedure == nullptr) return;
  for (Triple& triple : triples)
    for (const qv::pack::OutputSpec& output : procedure->outputs)
      if (output.symbol == triple.name) triple.unit = qv::fig::shown_unit(output, triple.unit);
}

void fill_solved(ComputeOutcome& outcome, const qv::JsonValue& response, const ModelEntry& entry,
                 const ComputeJob& job, const std::vector<SentRow>& rows) {
  std::vector<Triple> triples = result_triples(response, job);
  show_units(triples, entry.model(), job.key);
  const CapData* cap = nullptr;
  const Explain* templates = nullptr;
  if (const auto position = model_position(entry.id)) {
    const ModelDocument& document = model_document(*position);
    if (auto found = document.caps.find(job.key); found != document.caps.end()) cap = &found->second;
    if (auto found = document.explain.find(job.key); found != document.explain.end()) templates = &found->second;
  }
  const qv::pack::Procedure* procedure = qv::pack::find_procedure(entry.model().procedures, job.key);
  for (const Triple& triple : triples) {
    HoverText hover = hover_text(triple.value);
    outcome.rows.push_back(ResultRow{triple.name, row_meaning(triple.name, triple.unit, job, procedure, cap),
                                     display_text(triple.value), full_text(triple.value),
                                     triple.unit == "1" ? std::string() : triple.unit, row_note(triple.name, procedure),
                                     std::move(hover.text), hover.left_out});
  }
  outcome.title = title_of(response);
  if (const qv::JsonValue* assumptions = response.find("assumptions"); assumptions && assumptions->as_array()) {
    for (const qv::JsonValue& item : *assumptions->as_array()) {
      if (const std::string* text = item.as_string()) outcome.assumptions.push_back(*text);
    }
  }
  if (templates) outcome.explanation = explanation(*templates, rows, triples);
}

}  // namespace

const std::string* text_member(const qv::JsonValue& object, std::string_view name) {
  const qv::JsonValue* member = object.find(name);
  return member ? member->as_string() : nullptr;
}

std::string text_or_empty(const qv::JsonValue& object, std::string_view name) {
  const std::string* text = text_member(object, name);
  return text ? *text : std::string();
}

// Named inputs from an "inputs" object or a list of [name, value] pairs.
std::vector<qv::NamedInput> request_inputs(const qv::JsonValue& request, std::size_t limit) {
  std::vector<qv::NamedInput> named;
  const qv::JsonValue* inputs = request.find("inputs");
  if (!inputs) return named;
  if (const qv::JsonObject* object = inputs->as_object()) {
    for (const auto& [name, value] : *object) {
      if (named.size() >= limit) break;
      named.emplace_back(name, qv::json_to_raw_input(value));
    }
  } else if (const qv::JsonArray* list = inputs->as_array()) {
    for (const qv::JsonValue& item : *list) {
      if (named.size() >= limit) break;
      const qv::JsonArray* pair = item.as_array();
      std::string name;
      qv::JsonValue value;
      if (pair) {
        if (!pair->empty() && (*pair)[0].is_string()) name = *(*pair)[0].as_string();
        if (pair->size() >= 2) value = (*pair)[1];
      }
      named.emplace_back(std::move(name), qv::json_to_raw_input(value));
    }
  }
  return named;
}

qv::JsonValue explanation_input_value(const std::string& type, std::string_view text) {
  if (type == "boolean") {
    if (qv::ascii_lower(text) == "true") return qv::JsonValue::boolean(true);
    if (qv::ascii_lower(text) == "false") return qv::JsonValue::boolean(false);
  }
  if (auto number = integer_value(text)) return std::move(*number);
  if (auto number = float_value(text)) return std::move(*number);
  return qv::JsonValue::text(std::string(text));
}

namespace {

// The page's longest value text, in characters.
constexpr std::size_t kLongestShown = 1500;

// A number with every digit, as the result writes it: "21.0" as "21", "2.50"
// as "2.5", "-0" as "0"; a number with an exponent as it is.
std::string hover_number(std::string_view text) {
  std::string out(text);
  if (out.find_first_of("eE") == std::string::npos && out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  if (out == "-0") out = "0";
  return out;
}

// Writes a value's entries while they fit, and counts every entry.
struct HoverWriter {
  std::string out;
  std::size_t chars = 0;  // in `out`
  std::size_t entries = 0;
  std::size_t written = 0;
  std::size_t open = 0;  // lists opened and not yet closed, while writing
  bool full = false;

  void add(std::string_view lead, std::string_view text) {
    out.append(lead).append(text);
    chars += qv::utf8_char_count(lead) + qv::utf8_char_count(text);
  }
  void entry(std::string_view lead, std::string_view text) {
    ++entries;
    if (full) return;
    // Room for the ending too: ", …" and the lists' closing brackets.
    if (chars + qv::utf8_char_count(lead) + qv::utf8_char_count(text) + 3 + open > kLongestShown) {
      full = true;
      return;
    }
    add(lead, text);
    ++written;
  }
  void write(const qv::JsonValue& value, std::string_view lead, bool nested) {
    if (const qv::JsonArray* items = value.as_array()) {
      if (!full) add(lead, "["), ++open;
      for (std::size_t i = 0; i < items->size(); ++i) write((*items)[i], i == 0 ? "" : ", ", true);
      if (!full) add("", "]"), --open;
      return;
    }
    if (value.is_number()) {
      std::string number;
      value.append_number_text(number);
      return entry(lead, hover_number(number));
    }
    if (const std::string* text = value.as_string()) return entry(lead, *text);
    if (auto flag = value.as_bool()) return entry(lead, nested ? (*flag ? "yes" : "no") : (*flag ? "true" : "false"));
    if (value.is_null()) return entry(lead, nested ? "null" : "none");
    entry(lead, qv::json_write(value));
  }
};

}  // namespace

HoverText hover_text(const qv::JsonValue& value) {
  HoverWriter writer;
  writer.write(value, "", false);
  if (!writer.full) return HoverText{std::move(writer.out), 0};
  // Not even one entry fits: the first characters, as the page shows a long text.
  if (writer.written == 0) return HoverText{shown_value_text(full_text(value)), 0};
  std::string text = std::move(writer.out);
  text += text.ends_with("[") ? "\u2026" : ", \u2026";
  text.append(writer.open, ']');
  return HoverText{std::move(text), writer.entries - writer.written};
}

std::string shown_value_text(std::string_view display_text) {
  constexpr std::size_t kLongest = kLongestShown;
  const std::size_t cut = qv::utf8_byte_offset(display_text, kLongest);
  if (cut == display_text.size()) return std::string(display_text);
  return std::string(display_text.substr(0, cut)) + " …";
}

std::optional<std::string> fill_templates(const Explain& templates, const qv::JsonValue& explanation_data) {
  for (const std::optional<std::string>* candidate : {&templates.standard, &templates.short_text}) {
    if (!*candidate || (*candidate)->empty()) continue;
    if (auto filled = qv::fill_explanation(**candidate, explanation_data)) return filled;
  }
  return std::nullopt;
}

std::optional<LastSolve>& last_solve_cache() {
  thread_local std::optional<LastSolve> cache;
  return cache;
}

std::string compute_request_text(const ComputeJob& job) { return request_text(job, sent_form(job).rows); }

namespace {

// An input as the page names it: its symbol and its label from the form, the
// label bracketed unless it holds a bracket of its own.
std::string named_input(const FormRow& row) {
  if (row.label.empty() || row.label == row.symbol) return row.symbol;
  if (row.label.find('(') != std::string::npos) return row.symbol + ", " + row.label;
  return row.symbol + " (" + row.label + ")";
}

}  // namespace

std::string missing_inputs_text(const ComputeJob& job) {
  const std::vector<SentRow> sent = sent_form(job).rows;
  std::vector<std::string> names;
  bool commas = false;
  for (const FormRow& row : job.rows) {
    if (job.target && row.symbol == *job.target) continue;
    if (!row.required && !job.is_relation) continue;
    const bool given = std::any_of(sent.begin(), sent.end(), [&](const SentRow& s) { return s.symbol == row.symbol; });
    if (given) continue;
    names.push_back(named_input(row));
    commas = commas || names.back().find(',') != std::string::npos;
  }
  if (names.empty()) return {};
  // Names that hold commas of their own are told apart by semicolons.
  std::string listed = names.front();
  for (std::size_t k = 1; k < names.size(); ++k)
    listed += (k + 1 == names.size() ? (commas ? "; and " : " and ") : (commas ? "; " : ", ")) + names[k];
  return "Fill in " + listed + ", then press Compute.";
}

std::pair<ComputeOutcome, std::string> compute_capability(const ModelEntry& entry, const ComputeJob& job) {
  const qv::pack::Pack& pack = entry.model();
  // A qualifier typed after a field's value is read against the capability's meanings.
  const SentForm form = sent_form(job, qv::pack::find_procedure(pack.procedures, job.key));
  const std::vector<SentRow>& rows = form.rows;
  std::string request = request_text(job, rows);
  if (!form.refused.empty()) {
    // A field that reads no value is named before anything is solved.
    last_solve_cache().reset();
    ComputeOutcome outcome;
    outcome.outcome = "INVALID_INPUT";
    outcome.message = form.refused;
    return {std::move(outcome), std::move(request)};
  }

  const auto start = std::chrono::steady_clock::now();
  const qv::JsonReadResult read = qv::json_read(request);
  const std::string response_text =
      read.ok() ? solve_request(pack, read.value, job.asked) : unreadable_request_response(read.error);
  const double elapsed_ms = milliseconds_since(start);

  const qv::JsonReadResult response_read = qv::json_read(response_text);
  const qv::JsonValue& response = response_read.value;  // null when it does not read back
  ComputeOutcome outcome;
  const std::string* code = text_member(response, "outcome");
  outcome.outcome = code ? *code : "INTERNAL_ERROR";
  outcome.message = text_or_empty(response, "message");
  // The engine names what is missing in its programming terms; the page names the form's fields.
  if (outcome.outcome == "NEEDS_INPUT") {
    if (std::string missing = missing_inputs_text(job); !missing.empty()) outcome.message = std::move(missing);
  }
  outcome.elapsed_ms = elapsed_ms;
  outcome.solved = outcome.outcome == "SOLVED";
  if (outcome.solved) fill_solved(outcome, response, entry, job, rows);
  for (const SentRow& row : rows) {
    if (!row.note.empty()) outcome.assumptions.push_back(row.note);
  }
  return {std::move(outcome), std::move(request)};
}

FormInputs form_inputs(const CapabilityForm& form) {
  FormInputs inputs;
  inputs.rows.reserve(form.rows.size());
  for (const FormRow& row : form.rows) inputs.rows.emplace_back(row.value, row.unit);
  inputs.target = form.target;
  return inputs;
}

bool holds_inputs(const CapabilityForm& form, const FormInputs& inputs) {
  if (form.target != inputs.target || form.rows.size() != inputs.rows.size()) return false;
  for (std::size_t k = 0; k < form.rows.size(); ++k) {
    if (form.rows[k].value != inputs.rows[k].first || form.rows[k].unit != inputs.rows[k].second) return false;
  }
  return true;
}

void compute_worker(const ModelEntry& entry, ComputeJob job, std::uint64_t request_number, bool dark,
                    float figure_scale, ResultSender sender, std::function<void()> repaint) {
  compute_worker_with(compute_capability, entry, std::move(job), request_number, dark, figure_scale,
                      std::move(sender), std::move(repaint));
}

void compute_worker_with(const ComputeStep& compute, const ModelEntry& entry, ComputeJob job,
                         std::uint64_t request_number, bool dark, float figure_scale, ResultSender sender,
                         std::function<void()> repaint) {
  Computed message;
  FormInputs inputs = form_inputs(job);
  try {
    auto [outcome, request] = compute(entry, job);
    if (outcome.solved) message.figures = compute_figures(entry.model, request, dark, figure_scale);
    message.outcome = std::move(outcome);
    message.request = std::move(request);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "computation failed: %s\n", failure.what());
    message = stopped_message();
  } catch (...) {
    std::fprintf(stderr, "computation failed\n");
    message = stopped_message();
  }
  message.inputs = std::move(inputs);
  message.request_number = request_number;
  message.dark = dark;
  sender.send(ComputeMessage{std::move(message)});
  if (repaint) repaint();
}

}  // namespace torvyn
