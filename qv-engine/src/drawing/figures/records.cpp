/*
 * Builds the input records that describe a request's inputs, from a procedure or else from a
 * relation's symbols, and holds small helpers for reading and labelling values. A record made from
 * a procedure carries its spec along, and coerced_input depends on it; a record made from a
 * relation symbol has none and so never yields a coerced value.
 */
#include "figures/records.h"

#include <algorithm>

#include <cmath>

#include "coerce/coerce.h"
#include "engine/relation_solve.h"
#include "engine/response.h"
#include "figures/text.h"
#include "figures/values.h"

namespace qv::fig {

std::string value_ref_text(const ValueRef& ref) {
  if (!ref.index) return ref.name;
  return ref.name + "[" + std::to_string(*ref.index + 1) + "]";
}

namespace {

FigureInputSpec spec_of_procedure_input(const pack::Pack& pack, const pack::InputSpec& input) {
  FigureInputSpec out;
  if (input.min) out.lower = input.min->value;
  if (input.max) out.upper = input.max->value;
  out.spec = input;
  out.name = input.symbol;
  out.label = shown_label(input);
  out.type_word = input.type.empty() ? "number" : input.type;
  out.unit = shown_unit(pack, input);
  // A boolean gets these two choices whatever the input itself lists, so it can be handled like
  // any other choice.
  if (out.type_word == "boolean") {
    out.choices = {"true", "false"};
  } else {
    out.choices = input.choices;
  }
  return out;
}

FigureInputSpec spec_of_relation_symbol(const pack::Pack& pack, const pack::RelationSymbol& symbol) {
  FigureInputSpec out;
  // "positive" also gets 0 as its bound, so the bound itself may be a value the symbol does not
  // allow.
  if (symbol.sign == "positive" || symbol.sign == "nonnegative") out.lower = 0.0;
  out.name = symbol.name;
  out.label = symbol.desc;
  out.type_word = "number";
  out.unit = kind_unit(pack, symbol.kind);
  return out;
}

}  // namespace

std::vector<FigureInputSpec> figure_input_specs(const pack::Pack& pack, std::string_view key) {
  std::vector<FigureInputSpec> specs;
  // A procedure takes precedence over a relation with the same key.
  if (const pack::Procedure* procedure = pack::find_procedure(pack.procedures, key)) {
    for (const pack::InputSpec& input : procedure->inputs) specs.push_back(spec_of_procedure_input(pack, input));
  } else if (const pack::Relation* relation = find_relation(pack.relations, key)) {
    for (const pack::RelationSymbol& symbol : relation->symbols) specs.push_back(spec_of_relation_symbol(pack, symbol));
  }
  return specs;
}

const FigureInputSpec* find_input_spec(const FigureContext& context, std::string_view name) {
  for (const FigureInputSpec& spec : context.input_specs) {
    if (spec.name == name) return &spec;
  }
  return nullptr;
}

std::optional<InputValue> coerced_input(const FigureInputSpec& spec, const RawInput& raw) {
  if (!spec.spec) return std::nullopt;
  CoerceResult coerced = coerce_input(*spec.spec, raw);
  // The result holds either the value or a failure; the failure's details are dropped here.
  if (InputValue* value = std::get_if<InputValue>(&coerced)) return std::move(*value);
  return std::nullopt;
}

std::optional<std::pair<double, double>> json_complex(const JsonValue& value) {
  // An object must have both parts as finite numbers; it is never read as a plain number instead.
  if (value.is_object()) {
    const JsonValue* re = value.find("re");
    const JsonValue* im = value.find("im");
    if (re == nullptr || im == nullptr) return std::nullopt;
    std::optional<double> r = finite_json_number(*re);
    std::optional<double> i = finite_json_number(*im);
    if (!r || !i) return std::nullopt;
    return std::pair{*r, *i};
  }
  if (std::optional<double> x = finite_json_number(value)) return std::pair{*x, 0.0};
  return std::nullopt;
}

std::string complex_text(double re, double im) {
  if (im == 0.0) return fs4(re);
  // The sign goes into the separator and the size is printed without it; otherwise (1.5, -2) would
  // read "1.5 + -2i".
  return fs4(re) + (im < 0.0 ? " - " : " + ") + fs4(std::fabs(im)) + "i";
}

std::size_t category_colour(std::vector<std::string>& order, const std::string& label) {
  auto found = std::find(order.begin(), order.end(), label);
  // insert may move the storage, so the search result is replaced by the iterator it returns.
  if (found == order.end()) found = order.insert(order.end(), label);
  // Colours repeat after four labels: the fifth has position 4 and shares colour 0 with the first.
  return static_cast<std::size_t>(found - order.begin()) % 4;
}

}  // namespace qv::fig
