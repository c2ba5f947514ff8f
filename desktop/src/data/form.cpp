#include "data/form.h"

#include <algorithm>

#include "coerce/text_util.h"
#include "engine/response.h"

namespace torvyn {

namespace {

constexpr std::string_view kFormModelId = "transportation";

// The example value and unit of a symbol, the unit falling back to the kind's.
void fill_example(FormRow& row, const CapData* cap) {
  ExampleValue example;
  if (cap) {
    if (auto found = cap->example.find(row.symbol); found != cap->example.end()) example = found->second;
  }
  row.value = example.value;
  row.unit = example.unit.empty() ? row.kind_unit : example.unit;
  row.example_value = row.value;
  row.example_unit = row.unit;
}

CapabilityForm relation_form(const qv::pack::Pack& pack, const qv::pack::Relation& relation, const CapData* cap) {
  CapabilityForm form;
  for (const qv::pack::RelationSymbol& symbol : relation.symbols) {
    FormRow row;
    row.symbol = symbol.name;
    row.label = symbol.desc.empty() ? qv::underscores_as_spaces(symbol.kind) : symbol.desc;
    row.kind_unit = qv::kind_unit(pack, symbol.kind);
    row.type = "number";
    row.required = !symbol.default_value.has_value();
    fill_example(row, cap);
    form.rows.push_back(std::move(row));
  }
  const auto names_symbol = [&](const std::string& name) {
    return std::any_of(relation.symbols.begin(), relation.symbols.end(),
                       [&](const qv::pack::RelationSymbol& symbol) { return symbol.name == name; });
  };
  form.target = cap && cap->target && names_symbol(*cap->target) ? *cap->target : relation.lhs;
  form.example_target = form.target;
  form.is_relation = true;
  return form;
}

CapabilityForm procedure_form(const qv::pack::Pack& pack, const qv::pack::Procedure& procedure, const CapData* cap) {
  CapabilityForm form;
  for (const qv::pack::InputSpec& input : procedure.inputs) {
    FormRow row;
    row.symbol = input.symbol;
    row.label = input.meaning;
    row.kind_unit = qv::kind_unit(pack, input.kind);
    row.type = input.type.empty() ? "number" : input.type;
    row.choices = input.choices;
    row.required = input.required;
    fill_example(row, cap);
    form.rows.push_back(std::move(row));
  }
  return form;
}

}  // namespace

std::optional<CapabilityForm> build_capability_form(const qv::pack::Pack& pack, const CapData* cap,
                                                    std::string_view key) {
  std::optional<CapabilityForm> form;
  const auto relation = std::find_if(pack.relations.begin(), pack.relations.end(),
                                     [&](const qv::pack::Relation& r) { return r.key == key; });
  if (relation != pack.relations.end()) {
    form = relation_form(pack, *relation, cap);
  } else if (const qv::pack::Procedure* procedure = qv::pack::find_procedure(pack.procedures, key)) {
    form = procedure_form(pack, *procedure, cap);
  } else {
    return std::nullopt;
  }
  form->key = std::string(key);
  form->model_id = std::string(kFormModelId);
  return form;
}

std::optional<CapabilityForm> capability_form(std::string_view key) {
  const std::size_t position = model_position(kFormModelId).value_or(0);
  const ModelEntry& entry = model_table()[position];
  const qv::pack::Pack& pack = entry.model();
  const ModelDocument& document = model_document(position);
  const auto found = document.caps.find(std::string(key));
  return build_capability_form(pack, found == document.caps.end() ? nullptr : &found->second, key);
}

}  // namespace torvyn
