// The procedure solve pipeline. The order of the steps decides which message
// a user sees when a request has several faults, so it is kept exactly:
// unknown key, inputs in request order, missing inputs, whole-number kinds,
// conditions, then the runner.
#include <cmath>
#include <map>

#include "coerce/coerce.h"
#include "coerce/text_forms.h"
#include "engine/formula_steps.h"
#include "coerce/text_util.h"
#include "engine/solve.h"
#include "units/units.h"

namespace qv {

namespace {

// Everything one call builds while it reads the inputs.
struct ReadInputs {
  // Holds the inputs read through the number path, quantities already in SI units. Conditions and
  // formulas are given this map, so they do not see texts, choices or lists.
  std::map<std::string, double> si_values;
  // The number symbols in the order they first appear in the request. The map above sorts by
  // symbol, so this is what preserves the order for the SI list and the given inputs.
  std::vector<std::string> number_order;
  // Each accepted input, whatever its type. The search for missing inputs and the native runner
  // both work from this map.
  std::map<std::string, InputValue> typed;
  // The inputs whose coerced value is a plain text, kept apart so that the response can list them
  // beside the numbers.
  std::map<std::string, std::string> text_inputs;

  // A repeated input keeps its first place but takes its last value: v = 10, a = 2, v = 20 leaves
  // the order v, a with v at 20. All three containers are updated together, so a symbol in
  // number_order has an SI value.
  void store_number(const std::string& symbol, double si) {
    auto [at, first_time] = si_values.try_emplace(symbol, si);
    if (first_time) {
      number_order.push_back(symbol);
    } else {
      at->second = si;
    }
    typed.insert_or_assign(symbol, InputValue(std::in_place_index<0>, si));
  }
};

const pack::InputSpec* find_input(const pack::Procedure& procedure, std::string_view symbol) {
  for (const pack::InputSpec& input : procedure.inputs) {
    if (input.symbol == symbol) return &input;
  }
  return nullptr;
}

// Names the whole set of inputs so the user can correct the request at once, for example "'x' is
// not an input of stop. It takes: v (speed), a (deceleration)."
SolveResponse not_an_input(const pack::Procedure& procedure, std::string_view name) {
  std::string takes;
  for (std::size_t i = 0; i < procedure.inputs.size(); ++i) {
    if (i > 0) takes += ", ";
    takes += concat({procedure.inputs[i].symbol, " (", procedure.inputs[i].meaning, ")"});
  }
  return make_failure_response("INVALID_INPUT",
                               concat({"'", name, "' is not an input of ", procedure.key, ". It takes: ", takes, "."}));
}

// The kind of a quantity input: none for plain numbers (kind "number", or a
// kind the pack does not know).
const pack::Kind* quantity_kind(const pack::Pack& pack, const pack::InputSpec& spec) {
  if (spec.kind == "number" || pack.kinds.empty()) return nullptr;
  auto found = pack.kinds.find(spec.kind);
  return found == pack.kinds.end() ? nullptr : &found->second;
}

// A quantity converted to SI units, or the response that refuses it.
std::variant<double, SolveResponse> read_quantity(const std::string& name, const RawInput& raw,
                                                  const pack::Kind& kind) {
  std::optional<Quantity> quantity = parse_quantity_text(raw, kind.unit);
  // Text that does not parse here is not refused yet: read_quantity_input has the last word, and
  // so it does for an unreadable unit below. It may return either a number or a refusal.
  if (!quantity) return read_quantity_input(name, raw, kind);
  TextResult<units::Unit> unit = units::parse_unit(quantity->unit);
  if (!unit) return read_quantity_input(name, raw, kind);
  // A unit that reads well but measures something else is refused here, with the kind's own unit
  // as the example to follow.
  if (!units::dimension_eq(unit->dim, kind.dim)) {
    return make_failure_response("INVALID_INPUT", concat({name, " is a ", underscores_as_spaces(kind.name), ": its unit must be like ",
                                                          kind.unit, ", not '", quantity->unit, "'."}));
  }
  double si = quantity->value * unit->scale;
  // An offset belongs to a point on a scale, not to a difference between two points. With scale 1
  // and offset 273.15, an input of 20 becomes 293.15 for an ordinary kind and stays 20 for a
  // difference.
  if (!kind.difference) si += unit->offset;
  return si;
}

// A quantity is converted to SI, while a plain number is taken as written. Nothing comes back on
// success, and a refusal is returned before anything is stored.
std::optional<SolveResponse> read_number_path(const pack::Pack& pack, const pack::InputSpec& spec,
                                              const std::string& name, const RawInput& raw, ReadInputs& read) {
  if (const pack::Kind* kind = quantity_kind(pack, spec)) {
    std::variant<double, SolveResponse> si = read_quantity(name, raw, *kind);
    if (auto* refused = std::get_if<SolveResponse>(&si)) return std::move(*refused);
    read.store_number(spec.symbol, std::get<double>(si));
    return std::nullopt;
  }
  std::optional<double> value = read_plain_number(raw);
  if (!value) {
    return make_failure_response("INVALID_INPUT", concat({name, "=", raw_input_shown_text(raw), " is not a number."}));
  }
  read.store_number(spec.symbol, *value);
  return std::nullopt;
}

std::optional<SolveResponse> read_coerced(const pack::InputSpec& spec, const std::string& name, const RawInput& raw,
                                          ReadInputs& read) {
  CoerceResult result = coerce_input(spec, raw);
  if (auto* error = std::get_if<CoerceError>(&result)) {
    // For a wrong shape the sentence is made here from the expected type and the text received;
    // for other errors the coercion supplies its own message, which lacks the full stop added
    // below.
    if (error->is_wrong_shape()) {
      return make_failure_response("INVALID_INPUT",
                                   concat({name, ": expected a ", spec.type, ", got ", raw_input_shown_text(raw), "."}));
    }
    return make_failure_response("INVALID_INPUT", concat({*error->message, "."}));
  }
  InputValue& value = std::get<InputValue>(result);
  if (const std::string* text = std::get_if<std::string>(&value)) {
    read.text_inputs[spec.symbol] = *text;
  } else {
    // If the same input came earlier as a text and now reads as something else, the old text would
    // otherwise still be listed among the given inputs.
    read.text_inputs.erase(spec.symbol);
  }
  // Has to come last: `text` points into `value`, and the move would empty the string before it
  // was copied.
  read.typed[spec.symbol] = std::move(value);
  return std::nullopt;
}

// Step 2 for one input.
std::optional<SolveResponse> read_input(const pack::Pack& pack, const pack::Procedure& procedure,
                                        const std::string& name, const RawInput& raw, ReadInputs& read) {
  const pack::InputSpec* spec = find_input(procedure, name);
  if (!spec) return not_an_input(procedure, name);
  // An input without a type counts as a number.
  if (spec->type.empty() || spec->type == "number") return read_number_path(pack, *spec, name, raw, read);
  // Procedures solved by formulas take numbers and choices; the remaining types need a native
  // runner, so they are refused before any attempt to read them.
  if (spec->type != "choice" && !procedure.native) {
    return make_failure_response("INVALID_INPUT",
                                 concat({name, ": a ", spec->type, " input is not supported by this build."}));
  }
  return read_coerced(*spec, name, raw, read);
}

// Gathers all missing inputs into one message instead of stopping at the first. Symbols and
// meanings grow in step, so their orders agree: "stop needs v, a (speed; deceleration)." followed
// by the example.
std::optional<SolveResponse> missing_inputs(const pack::Procedure& procedure, const ReadInputs& read) {
  std::string symbols;
  std::string meanings;
  for (const pack::InputSpec& input : procedure.inputs) {
    if (!input.required || read.typed.contains(input.symbol)) continue;
    if (!symbols.empty()) {
      symbols += ", ";
      meanings += "; ";
    }
    symbols += input.symbol;
    meanings += input.meaning;
  }
  if (symbols.empty()) return std::nullopt;
  return make_failure_response("NEEDS_INPUT", concat({procedure.key, " needs ", symbols, " (", meanings, "). Example: ",
                                                      procedure.structured_example, "."}));
}

std::optional<SolveResponse> whole_number_kinds(const pack::Procedure& procedure, const ReadInputs& read,
                                                const SiList& si) {
  for (const pack::InputSpec& input : procedure.inputs) {
    if (input.kind != "integer") continue;
    auto found = read.si_values.find(input.symbol);
    // An optional input that was left out has no number to test; a required one cannot be absent
    // here, since missing_inputs has run before.
    if (found == read.si_values.end()) continue;
    // NaN is not equal to its truncation either.
    if (!(found->second == std::trunc(found->second))) {
      return invalid_input_response(procedure, si, concat({input.symbol, " must be a whole number"}));
    }
  }
  return std::nullopt;
}

// The first condition that does not hold refuses the inputs.
std::optional<SolveResponse> failed_condition(const pack::Procedure& procedure, const ReadInputs& read,
                                              const SiList& si) {
  // The conditions are tested on SI values, so a limit in a condition is compared with the
  // converted number and not with the one the user typed.
  const pack::Condition* failed = first_failing_condition(procedure, read.si_values);
  if (!failed) return std::nullopt;
  return invalid_input_response(procedure, si, failed_condition_message(*failed));
}

// A procedure given by formulas: each output evaluated over the SI inputs,
// then checked against the procedure's equations.
SolveResponse run_formulas(const pack::Pack& pack, const pack::Procedure& procedure, ReadInputs& read, SiList&& si) {
  // Evaluation ends in one of three ways: a refusal with a message for the user, a list of values,
  // or anything else, which counts as an internal error.
  FormulaOutputs outputs = evaluate_formula_outputs(procedure, read.si_values);
  if (const auto* refusal = std::get_if<FormulaRefusal>(&outputs)) {
    return invalid_input_response(procedure, si, refusal->message);
  }
  const auto* computed = std::get_if<std::vector<FormulaValue>>(&outputs);
  if (!computed) return internal_error_response();
  std::vector<OutputValue> values;
  values.reserve(computed->size());
  for (std::size_t i = 0; i < computed->size(); ++i) {
    const FormulaValue& output = (*computed)[i];
    // The unit is found by position, so the computed values must follow the order of the
    // procedure's outputs and must not outnumber them.
    values.push_back({output.symbol, JsonValue::from_double(output.value), kind_unit(pack, procedure.outputs[i].kind)});
  }
  // The check takes the same SI inputs and the values just computed; finish_response then
  // withholds the result if the two do not agree closely enough.
  double check = formula_check_value(procedure, read.si_values, *computed);
  return finish_response(procedure, std::move(values), std::move(si), read.number_order, check, read.si_values,
                         read.text_inputs, pack);
}

SolveResponse run_native(const pack::Pack& pack, const pack::Procedure& procedure, ReadInputs& read, SiList&& si) {
  if (!pack.native_runner) return internal_error_response();
  // Starts out as "not handled", the first state of the variant, so a runner that leaves it
  // untouched ends in the internal error below.
  NativeResult result;
  pack.native_runner(result, procedure.key, read.typed);
  if (auto* message = std::get_if<NativeMessage>(&result.state)) {
    return invalid_input_response(procedure, si, message->text);
  }
  auto* outputs = std::get_if<NativeOutputs>(&result.state);
  if (!outputs) return internal_error_response();
  // The records are moved out of the result, but the check value beside them stays in place and
  // can still be read in the next call.
  std::vector<OutputValue> values = collect_native_outputs(std::move(outputs->records), procedure, pack);
  return finish_response(procedure, std::move(values), std::move(si), read.number_order, outputs->check,
                         read.si_values, read.text_inputs, pack);
}

}  // namespace

// Finds the procedure by its key and passes it on; callers that already hold the procedure can use
// the other overload and skip the search.
SolveResponse solve_procedure(const pack::Pack& pack, std::string_view key, const std::vector<NamedInput>& inputs) {
  const pack::Procedure* procedure = pack::find_procedure(pack.procedures, key);
  if (!procedure) return make_failure_response("INVALID_INPUT", concat({"unknown capability '", key, "'"}));
  return solve_procedure(pack, *procedure, inputs);
}

SolveResponse solve_procedure(const pack::Pack& pack, const pack::Procedure& found,
                              const std::vector<NamedInput>& inputs) {
  const pack::Procedure* procedure = &found;
  ReadInputs read;
  for (const auto& [name, raw] : inputs) {
    // Reading stops at the first input that is refused, and the partly filled `read` is dropped
    // with it.
    if (std::optional<SolveResponse> refused = read_input(pack, *procedure, name, raw, read)) return std::move(*refused);
  }
  if (std::optional<SolveResponse> missing = missing_inputs(*procedure, read)) return std::move(*missing);

  SiList si;
  si.reserve(read.number_order.size());
  // Built before the remaining checks because their refusals carry the list. The lookup cannot
  // fail, as store_number adds a symbol to the order and its value to the map together.
  for (const std::string& symbol : read.number_order) si.push_back({symbol, read.si_values.at(symbol)});

  if (auto refused = whole_number_kinds(*procedure, read, si)) return std::move(*refused);
  if (auto refused = failed_condition(*procedure, read, si)) return std::move(*refused);
  // The SI list is given away only in these last two calls; the checks above copy it into a
  // refusal and leave it intact for the run.
  if (!procedure->native) return run_formulas(pack, *procedure, read, std::move(si));
  return run_native(pack, *procedure, read, std::move(si));
}

}  // namespace qv
