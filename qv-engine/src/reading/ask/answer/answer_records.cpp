#include "ask/answer/answer_records.h"

#include <algorithm>

#include "ask/index/form_match.h"
#include "engine/solve.h"
#include "json/read.h"
#include "text/ascii.h"

namespace qv::ask {

namespace {

JsonValue text_or_null(const std::optional<std::string>& text) {
  return text ? JsonValue::text(*text) : JsonValue::null();
}

// A name read twice keeps its first position and its later value; a value
// asked back about is left out, so that the page's form is not filled with it.
JsonObject inputs_object(const Reading& reading) {
  JsonObject object;
  for (const auto& [name, raw] : reading.inputs) {
    if (!is_doubted(reading, name)) object.set(name, raw_input_json(raw));
  }
  return object;
}

// Input to the reason its value was not taken, for the page to say beside the field.
JsonObject doubted_object(const Reading& reading) {
  JsonObject object;
  for (const DoubtedInput& doubted : reading.doubted) object.set(doubted.symbol, JsonValue::text(doubted.reason));
  return object;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k > 0) out += separator;
    out += parts[k];
  }
  return out;
}

JsonValue response_json(const SolveResponse& response) {
  JsonReadResult read = json_read(solve_response_json(response));
  return read.ok() ? std::move(read.value) : JsonValue::null();
}

void set_incomplete(JsonObject& record, const Reading& reading, const std::string& name) {
  std::vector<std::string> parts;
  if (!reading.needs.empty()) parts.push_back("it needs: " + joined(reading.needs, ", "));
  if (reading.unread > 0) parts.push_back(std::to_string(reading.unread) + " stated value(s) could not be placed");
  parts.insert(parts.end(), reading.doubts.begin(), reading.doubts.end());
  // A value the question needs may be among what was set aside.
  if (!reading.set_aside.empty()) {
    parts.push_back(ascii_lower(reading.set_aside.substr(0, 1)) + reading.set_aside.substr(1));
  }
  JsonArray needs;
  for (const std::string& need : reading.needs) needs.push_back(JsonValue::text(need));
  record.set("outcome", JsonValue::text("NEEDS_INPUT"));
  record.set("needs", JsonValue::array(std::move(needs)));
  record.set("message", JsonValue::text("This looks like " + name + ", but the question could not be read completely (" +
                                        joined(parts, "; ") + "). Check the inputs and solve it from the form."));
}

bool gives_result(const SolveResponse& response, const std::string& symbol) {
  return std::any_of(response.values.begin(), response.values.end(),
                     [&](const OutputValue& value) { return value.name == symbol; });
}

// "forecast ... y_new" without the zone to forecast: the procedure computes
// that result only from an optional input the question did not give.
std::string result_not_given(const pack::Procedure& procedure, const Reading& reading) {
  std::vector<std::string> optional_unread;
  for (const pack::InputSpec& input : procedure.inputs) {
    const bool read = std::any_of(reading.inputs.begin(), reading.inputs.end(),
                                  [&](const auto& named) { return named.first == input.symbol; });
    if (!input.required && !read) optional_unread.push_back(input.symbol);
  }
  std::string doubt = "the asked result " + *reading.target + " is not computed from the values given";
  if (!optional_unread.empty()) doubt += ": give " + joined(optional_unread, " or ") + ", or ask for another result";
  return doubt;
}

}  // namespace

CapabilityTitle capability_title(const pack::Pack& pack, std::string_view key) {
  for (const pack::Relation& relation : pack.relations) {
    if (relation.key == key) return {relation.name, "formula"};
  }
  if (const pack::Procedure* procedure = pack::find_procedure(pack.procedures, key)) {
    return {procedure->name, "procedure"};
  }
  return {};
}

JsonObject outcome_json(std::string outcome, std::string message) {
  JsonObject record;
  record.set("outcome", JsonValue::text(std::move(outcome)));
  record.set("capability", JsonValue::null());
  record.set("inputs", JsonValue::object());
  record.set("target", JsonValue::null());
  record.set("message", JsonValue::text(std::move(message)));
  return record;
}

JsonArray alternatives_json(const pack::Pack& pack, const std::vector<std::string>& keys) {
  JsonArray out;
  for (const std::string& key : keys) {
    JsonObject entry;
    entry.set("capability", JsonValue::text(key));
    entry.set("name", JsonValue::text(capability_title(pack, key).name));
    out.push_back(JsonValue::object(std::move(entry)));
  }
  return out;
}

JsonObject answer_json(const pack::Pack& pack, const Reading& reading, std::string_view reading_word,
                       JsonArray alternatives) {
  const CapabilityTitle title = capability_title(pack, reading.capability);
  const bool formula = title.kind == "formula";
  const std::optional<std::string> request_target = formula ? reading.target : std::nullopt;
  const JsonObject inputs = inputs_object(reading);
  JsonObject request;
  request.set("key", JsonValue::text(reading.capability));
  request.set("inputs", JsonValue::object(inputs));
  request.set("target", text_or_null(request_target));

  JsonObject record;
  record.set("capability", JsonValue::text(reading.capability));
  record.set("name", JsonValue::text(title.name));
  record.set("kind", JsonValue::text(title.kind));
  record.set("inputs", JsonValue::object(inputs));
  record.set("target", text_or_null(reading.target));
  record.set("request", JsonValue::object(std::move(request)));
  record.set("reading", JsonValue::text(std::string(reading_word)));
  if (!alternatives.empty()) record.set("alternatives", JsonValue::array(std::move(alternatives)));
  if (!reading.complete()) {
    set_incomplete(record, reading, title.name);
    if (!reading.doubted.empty()) record.set("doubted", JsonValue::object(doubted_object(reading)));
    return record;
  }
  std::vector<NamedInput> named(reading.inputs.begin(), reading.inputs.end());
  SolveResponse response = solve(pack, reading.capability, named, request_target);
  // A procedure computes all its outputs; the one the question asked for leads.
  const pack::Procedure* procedure = pack::find_procedure(pack.procedures, reading.capability);
  if (procedure && reading.target) lead_with_output(response, *procedure, *reading.target);
  if (response.outcome == "SOLVED" && procedure && reading.target && !gives_result(response, *reading.target)) {
    Reading asked_back = reading;
    asked_back.doubts.push_back(result_not_given(*procedure, reading));
    set_incomplete(record, asked_back, title.name);
    return record;
  }
  record.set("outcome", JsonValue::text(response.outcome));
  // How a value the question leaves open was read, and what it set aside,
  // said after the name.
  std::vector<std::string> notes = reading.notes;
  if (!reading.set_aside.empty()) notes.push_back(reading.set_aside);
  std::string message = title.name + ".";
  if (!notes.empty()) message.append(" ").append(joined(notes, "; ")).append(".");
  record.set("message", JsonValue::text(response.outcome == "SOLVED" ? std::move(message) : response.message));
  if (response.outcome == "SOLVED" && !notes.empty()) {
    JsonArray written;
    for (const std::string& note : notes) written.push_back(JsonValue::text(note));
    record.set("notes", JsonValue::array(std::move(written)));
  }
  record.set("answer", response_json(response));
  return record;
}

}  // namespace qv::ask
