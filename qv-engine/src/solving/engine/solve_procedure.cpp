// The procedure solve pipeline. The order of the steps decides which message
// a user sees when a request has several faults, so it is kept exactly:
// unknown key, inputs in request order, missing inputs, whole-number kinds,
// conditions, then the runner.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <utility>

#include "coerce/coerce.h"
#include "coerce/text_forms.h"
#include "engine/formula_steps.h"
#include "engine/solve.h"
#include "text/text_util.h"
#include "units/units.h"

namespace qv {

namespace {

// A small table by input index, held inline for the usual procedure; only
// the entries in use are set.
template <class T>
class InputTable {
 public:
  explicit InputTable(std::size_t size) {
    if (size > kInline) heap_ = std::make_unique<T[]>(size);
    data_ = heap_ ? heap_.get() : inline_.data();
    std::fill_n(data_, size, T{});
  }
  InputTable(const InputTable&) = delete;
  InputTable& operator=(const InputTable&) = delete;
  T& operator[](std::size_t at) { return data_[at]; }
  const T& operator[](std::size_t at) const { return data_[at]; }
  T* data() { return data_; }

 private:
  static constexpr std::size_t kInline = 16;
  std::array<T, kInline> inline_;
  std::unique_ptr<T[]> heap_;
  T* data_ = nullptr;
};

// Typed values by input index, each made only when stored: a solve makes the
// few its runner reads, on the stack for the usual procedure.
class ValueTable {
 public:
  explicit ValueTable(std::size_t size) : made_(size) {
    if (size > kInline) heap_ = std::make_unique<Cell[]>(size);
    cells_ = heap_ ? heap_.get() : inline_.data();
  }
  ~ValueTable() {
    for (std::size_t at = 0; at < count_; ++at) {
      if (made_[at]) std::destroy_at(&cells_[at].value);
    }
  }
  ValueTable(const ValueTable&) = delete;
  ValueTable& operator=(const ValueTable&) = delete;

  InputValue& put(std::size_t at, InputValue&& value) {
    if (made_[at]) return cells_[at].value = std::move(value);
    made_[at] = true;
    count_ = std::max(count_, at + 1);
    return *std::construct_at(&cells_[at].value, std::move(value));
  }
  const InputValue* find(std::size_t at) const { return made_[at] ? &cells_[at].value : nullptr; }

 private:
  static constexpr std::size_t kInline = 16;
  union Cell {
    Cell() {}
    ~Cell() {}
    InputValue value;
  };
  std::array<Cell, kInline> inline_;
  std::unique_ptr<Cell[]> heap_;
  Cell* cells_ = nullptr;
  InputTable<bool> made_;
  std::size_t count_ = 0;  // no value is made at or past this index
};

// What one call read for one input specification.
struct InputSlot {
  double si;    // the SI value of a number input
  bool read;    // given, as a number or any other value
  bool number;  // si holds its value
};

// Everything one call builds while it reads the inputs. An input is kept at
// the index of the first input specification with its symbol.
class ReadInputs {
 public:
  explicit ReadInputs(const pack::Procedure& procedure)
      : procedure_(procedure),
        slots_(procedure.inputs.size()),
        number_order_(procedure.inputs.size()),
        values_(procedure.inputs.size()) {}

  void store_number(std::size_t at, double si) {
    InputSlot& slot = slots_[at];
    if (!slot.number) number_order_[number_count_++] = at;
    slot = {si, true, true};
  }

  void store_value(std::size_t at, InputValue&& value) {
    if (!slots_[at].read) ++other_count_;
    slots_[at].read = true;
    values_.put(at, std::move(value));
  }

  // Whether the input of this specification was given (under its symbol).
  bool given(std::size_t at) const { return slots_[first_with_symbol(at)].read; }

  // The SI value of a number input of this specification's symbol, if read.
  std::optional<double> number(std::size_t at) const {
    const InputSlot& slot = slots_[first_with_symbol(at)];
    if (!slot.number) return std::nullopt;
    return slot.si;
  }

  // Number inputs in the order first given, with their latest values.
  SiList si_list() const {
    SiList si;
    if (number_count_ == 0) return si;
    si.reserve(number_count_);
    for (std::size_t i = 0; i < number_count_; ++i) {
      const std::size_t at = number_order_[i];
      si.emplace_back(symbol(at), slots_[at].si);
    }
    return si;
  }

  // The same by symbol, for the formulas.
  SymbolValues si_values() const {
    SymbolValues values;
    for (std::size_t i = 0; i < number_count_; ++i) {
      const std::size_t at = number_order_[i];
      values.emplace(symbol(at), slots_[at].si);
    }
    return values;
  }

  // Every input read, in symbol order, for the native runner: written into
  // `entries` (one per input specification at most), the numbers made typed
  // values in place. Views what this object holds.
  std::span<const NativeInput> native_inputs(const std::vector<std::size_t>& by_symbol, NativeInput* entries) {
    std::size_t count = 0;
    for (const std::size_t at : by_symbol) {
      const InputSlot& slot = slots_[at];
      if (!slot.read) continue;
      const InputValue* value =
          slot.number ? &values_.put(at, InputValue(std::in_place_index<0>, slot.si)) : values_.find(at);
      entries[count++] = {symbol(at), value};
    }
    return {entries, count};
  }

  // Number inputs in the order first given with their kinds' units, then
  // text inputs by symbol.
  std::vector<GivenInput> given_inputs(const pack::ProcedureKinds& kinds) const {
    std::vector<GivenInput> given;
    given.reserve(number_count_ + other_count_);
    for (std::size_t i = 0; i < number_count_; ++i) {
      const std::size_t at = number_order_[i];
      given.emplace_back(symbol(at), kinds.inputs[at].unit, slots_[at].si);  // no text
    }
    if (other_count_ == 0) return given;  // no other inputs, so no texts
    for (const std::size_t at : kinds.inputs_by_symbol) {
      const InputSlot& slot = slots_[at];
      if (!slot.read || slot.number) continue;
      const std::string* text = std::get_if<std::string>(values_.find(at));
      if (text) given.emplace_back(symbol(at), std::string(), std::numeric_limits<double>::quiet_NaN(), *text);
    }
    return given;
  }

 private:
  const std::string& symbol(std::size_t at) const { return procedure_.inputs[at].symbol; }

  // Symbols are distinct in a well-formed document; a repeated one shares
  // the entry of its first specification.
  std::size_t first_with_symbol(std::size_t at) const {
    if (slots_[at].read) return at;
    for (std::size_t i = 0; i < at; ++i) {
      if (same_short_text(procedure_.inputs[i].symbol, procedure_.inputs[at].symbol)) return i;
    }
    return at;
  }

  const pack::Procedure& procedure_;
  InputTable<InputSlot> slots_;
  InputTable<std::size_t> number_order_;
  std::size_t number_count_ = 0;
  std::size_t other_count_ = 0;
  ValueTable values_;  // inputs read as other values, and numbers once handed to the runner
};

// The index of the first input with this symbol, or the number of inputs.
std::size_t input_index(const pack::Procedure& procedure, std::string_view symbol) {
  std::size_t at = 0;
  while (at < procedure.inputs.size() && !same_short_text(procedure.inputs[at].symbol, symbol)) ++at;
  return at;
}

SolveResponse not_an_input(const pack::Procedure& procedure, std::string_view name) {
  std::string takes;
  for (std::size_t i = 0; i < procedure.inputs.size(); ++i) {
    if (i > 0) takes += ", ";
    takes += concat({procedure.inputs[i].symbol, " (", procedure.inputs[i].meaning, ")"});
  }
  return make_failure_response("INVALID_INPUT",
                               concat({"'", name, "' is not an input of ", procedure.key, ". It takes: ", takes, "."}));
}

double to_si(double value, const units::Unit& unit, const pack::Kind& kind) {
  double si = value * unit.scale;
  if (!kind.difference) si += unit.offset;
  return si;
}

// A quantity converted to SI units, or the response that refuses it. The
// kind's own unit was read when the pack was loaded; any other is read once
// by this thread and remembered.
std::optional<SolveResponse> read_quantity(const std::string& name, const RawInput& raw, const pack::KindUse& use,
                                           double& si) {
  const pack::Kind& kind = *use.quantity;
  std::optional<QuantityView> quantity = split_quantity_text(raw, kind.unit);
  if (!quantity) return read_quantity_input(name, raw, kind);
  if (use.own_unit && same_short_text(quantity->unit, kind.unit)) {
    si = to_si(quantity->value, *use.own_unit, kind);
    return std::nullopt;
  }
  const units::Unit* unit = units::unit_for_quantity(quantity->unit, kind.dim);
  if (unit == nullptr) return read_quantity_input(name, raw, kind);
  if (!units::dimension_eq(unit->dim, kind.dim)) {
    return make_failure_response("INVALID_INPUT", concat({name, " is a ", underscores_as_spaces(kind.name),
                                                          ": its unit must be like ", kind.unit, ", not '",
                                                          quantity->unit, "'."}));
  }
  si = to_si(quantity->value, *unit, kind);
  return std::nullopt;
}

// Quantities of a kind the pack knows are read with their units; "number"
// and unknown kinds are plain numbers.
std::optional<SolveResponse> read_number_path(std::size_t at, const pack::KindUse& use, const std::string& name,
                                              const RawInput& raw, ReadInputs& read) {
  if (use.quantity) {
    double si = 0.0;
    if (std::optional<SolveResponse> refused = read_quantity(name, raw, use, si)) return refused;
    read.store_number(at, si);
    return std::nullopt;
  }
  std::optional<double> value = read_plain_number(raw);
  if (!value) {
    return make_failure_response("INVALID_INPUT", concat({name, "=", raw_input_shown_text(raw), " is not a number."}));
  }
  read.store_number(at, *value);
  return std::nullopt;
}

std::optional<SolveResponse> read_coerced(std::size_t at, const pack::InputSpec& spec, const std::string& name,
                                          const RawInput& raw, ReadInputs& read) {
  CoerceResult result = coerce_input(spec, raw);
  if (auto* error = std::get_if<CoerceError>(&result)) {
    if (error->is_wrong_shape()) {
      return make_failure_response("INVALID_INPUT",
                                   concat({name, ": expected a ", spec.type, ", got ", raw_input_shown_text(raw), "."}));
    }
    return make_failure_response("INVALID_INPUT", concat({*error->message, "."}));
  }
  read.store_value(at, std::move(std::get<InputValue>(result)));
  return std::nullopt;
}

// Step 2 for one input.
std::optional<SolveResponse> read_input(const pack::Procedure& procedure, const pack::ProcedureKinds& kinds,
                                        const std::string& name, const RawInput& raw, ReadInputs& read) {
  const std::size_t at = input_index(procedure, name);
  if (at == procedure.inputs.size()) return not_an_input(procedure, name);
  const pack::InputSpec& spec = procedure.inputs[at];
  if (spec.type.empty() || same_short_text(spec.type, "number")) {
    return read_number_path(at, kinds.inputs[at], name, raw, read);
  }
  if (spec.type != "choice" && !procedure.native) {
    return make_failure_response("INVALID_INPUT",
                                 concat({name, ": a ", spec.type, " input is not supported by this build."}));
  }
  return read_coerced(at, spec, name, raw, read);
}

bool is_missing(const pack::InputSpec& input, std::size_t at, const ReadInputs& read) {
  return input.required && !read.given(at);
}

std::optional<SolveResponse> missing_inputs(const pack::Procedure& procedure, const ReadInputs& read) {
  std::size_t first = 0;
  while (first < procedure.inputs.size() && !is_missing(procedure.inputs[first], first, read)) ++first;
  if (first == procedure.inputs.size()) return std::nullopt;  // the usual request: no texts built
  std::string symbols;
  std::string meanings;
  for (std::size_t at = first; at < procedure.inputs.size(); ++at) {
    const pack::InputSpec& input = procedure.inputs[at];
    if (!is_missing(input, at, read)) continue;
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
  for (std::size_t at = 0; at < procedure.inputs.size(); ++at) {
    const pack::InputSpec& input = procedure.inputs[at];
    if (std::string_view(input.kind) != "integer") continue;  // sizes differ for most kinds: no byte compare
    std::optional<double> value = read.number(at);
    if (!value) continue;
    // NaN is not equal to its truncation either.
    if (!(*value == std::trunc(*value))) {
      return invalid_input_response(procedure, si, concat({input.symbol, " must be a whole number"}));
    }
  }
  return std::nullopt;
}

// The first condition that does not hold refuses the inputs.
std::optional<SolveResponse> failed_condition(const pack::Procedure& procedure, const ReadInputs& read,
                                              const SiList& si) {
  if (procedure.conditions.empty()) return std::nullopt;
  const pack::Condition* failed = first_failing_condition(procedure, read.si_values());
  if (!failed) return std::nullopt;
  return invalid_input_response(procedure, si, failed_condition_message(*failed));
}

// The unit of the primary output's kind; empty without a primary output.
std::string_view primary_unit(const pack::Procedure& procedure, const pack::ProcedureKinds& kinds) {
  for (std::size_t at = 0; at < procedure.outputs.size(); ++at) {
    if (same_short_text(procedure.outputs[at].symbol, procedure.primary)) return kinds.outputs[at].unit;
  }
  return {};
}

// A procedure given by formulas: each output evaluated over the SI inputs,
// then checked against the procedure's equations.
SolveResponse run_formulas(const pack::Procedure& procedure, const pack::ProcedureKinds& kinds,
                           const ReadInputs& read, SiList&& si) {
  const SymbolValues si_values = read.si_values();
  FormulaOutputs outputs = evaluate_formula_outputs(procedure, si_values);
  if (const auto* refusal = std::get_if<FormulaRefusal>(&outputs)) {
    return invalid_input_response(procedure, si, refusal->message);
  }
  const auto* computed = std::get_if<std::vector<FormulaValue>>(&outputs);
  if (!computed) return internal_error_response();
  std::vector<OutputValue> values;
  values.reserve(computed->size());
  for (std::size_t i = 0; i < computed->size(); ++i) {
    const FormulaValue& output = (*computed)[i];
    values.push_back({output.symbol, JsonValue::from_double(output.value), kinds.outputs[i].unit});
  }
  double check = formula_check_value(procedure, si_values, *computed);
  return finish_response(procedure, std::move(values), std::move(si), read.given_inputs(kinds), check,
                         primary_unit(procedure, kinds));
}

SolveResponse run_native(const pack::Pack& pack, const pack::Procedure& procedure, const pack::ProcedureKinds& kinds,
                         ReadInputs& read, SiList&& si) {
  if (!pack.native_runner) return internal_error_response();
  InputTable<NativeInput> entries(procedure.inputs.size());
  NativeResult result;
  pack.native_runner(result, procedure.key, read.native_inputs(kinds.inputs_by_symbol, entries.data()));
  if (auto* message = std::get_if<NativeMessage>(&result.state)) {
    return invalid_input_response(procedure, si, message->text);
  }
  auto* outputs = std::get_if<NativeOutputs>(&result.state);
  if (!outputs) return internal_error_response();
  std::vector<OutputValue> values = collect_native_outputs(std::move(outputs->records), procedure, kinds.outputs);
  SolveResponse response = finish_response(procedure, std::move(values), std::move(si), read.given_inputs(kinds),
                                           outputs->check, primary_unit(procedure, kinds));
  for (std::string& note : outputs->notes) response.assumptions.push_back(std::move(note));
  return response;
}

}  // namespace

SolveResponse solve_procedure(const pack::Pack& pack, std::string_view key, const std::vector<NamedInput>& inputs) {
  const pack::Procedure* procedure = pack::find_procedure(pack.procedures, key);
  if (!procedure) return make_failure_response("INVALID_INPUT", concat({"unknown capability '", key, "'"}));
  return solve_procedure(pack, *procedure, inputs);
}

SolveResponse solve_procedure(const pack::Pack& pack, const pack::Procedure& procedure,
                              const std::vector<NamedInput>& inputs) {
  pack::ProcedureKinds scratch;
  const pack::ProcedureKinds& kinds = pack::procedure_kinds(pack, procedure, scratch);
  ReadInputs read(procedure);
  for (const auto& [name, raw] : inputs) {
    if (std::optional<SolveResponse> refused = read_input(procedure, kinds, name, raw, read)) return std::move(*refused);
  }
  if (std::optional<SolveResponse> missing = missing_inputs(procedure, read)) return std::move(*missing);

  SiList si = read.si_list();
  if (auto refused = whole_number_kinds(procedure, read, si)) return std::move(*refused);
  if (auto refused = failed_condition(procedure, read, si)) return std::move(*refused);
  if (!procedure.native) return run_formulas(procedure, kinds, read, std::move(si));
  return run_native(pack, procedure, kinds, read, std::move(si));
}

}  // namespace qv
