/*
 * Builds the input form for one capability, a relation or a procedure, and tells whether a user
 * has changed it. capability_form looks up the pack and the capability's data, and
 * build_capability_form chooses between relation_form and procedure_form, which make one row per
 * symbol or input. mark_filled later records the rows' values as a baseline, and
 * edited_since_filled compares the rows with it.
 */
#include "data/form.h"

#include <algorithm>

#include "engine/response.h"
#include "figures/values.h"
#include "num/float_text.h"
#include "procedures/table.h"
#include "text/text_util.h"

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
  // These copies stay as the baseline for edited_since_filled when value and unit are edited
  // later.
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
    // A symbol with a default may be left blank; the default itself is not put into the row.
    row.required = !symbol.default_value.has_value();
    fill_example(row, cap);
    form.rows.push_back(std::move(row));
  }
  const auto names_symbol = [&](const std::string& name) {
    return std::any_of(relation.symbols.begin(), relation.symbols.end(),
                       [&](const qv::pack::RelationSymbol& symbol) { return symbol.name == name; });
  };
  // The example's target is used only if the relation really has a symbol of that name; otherwise
  // the form solves for the left-hand side.
  form.target = cap && cap->target && names_symbol(*cap->target) ? *cap->target : relation.lhs;
  form.example_target = form.target;
  form.is_relation = true;
  return form;
}

// The default of an optional input as a user reads it; empty where the
// procedure decides for itself what an absent value means.
std::string default_text(const transport::ProcedureInput& input, std::string_view kind_unit) {
  using transport::InputDefault;
  std::string text;
  switch (input.fallback) {
    case InputDefault::Float: text = qv::complex_part_text(input.float_value); break;
    case InputDefault::Int: text = std::to_string(input.int_value); break;
    // Booleans and strings return at once, so only numeric defaults get a unit after them.
    case InputDefault::Bool: return input.bool_value ? "yes" : "no";
    case InputDefault::Str: return std::string(input.str_value);
    case InputDefault::None:
    case InputDefault::Required: return {};
  }
  // A unit of "1" is left out: a default of 5 reads "5 km/h" with the unit km/h, but just "5" with
  // "1".
  if (!kind_unit.empty() && kind_unit != "1") text += qv::concat({" ", kind_unit});
  return text;
}

// Two optional inputs without a default, of which the procedure needs one
// ("give f or a"), name each other.
void pair_undefaulted_inputs(CapabilityForm& form, const std::vector<std::size_t>& undefaulted) {
  // With one such input, or three or more, no pairing can be told from the count alone, so the
  // rows stay as they are.
  if (undefaulted.size() != 2) return;
  FormRow& first = form.rows[undefaulted[0]];
  FormRow& second = form.rows[undefaulted[1]];
  first.pair_with = second.symbol;
  second.pair_with = first.symbol;
  // The page writes the pair's note itself, once.
  const std::string note = qv::concat({" (give ", first.symbol, " or ", second.symbol, ")"});
  // Only a note at the very end of the label, in exactly this wording and order, is cut off.
  for (FormRow* row : {&first, &second})
    if (row->label.ends_with(note)) row->label.resize(row->label.size() - note.size());
}

// The input's one name. A row without a unit box names the unit its values
// are written in after it ("observed speeds (km/h)"); one with a box shows it
// there. The notes for the question reader stay in the meaning.
std::string user_label(const qv::pack::Pack& pack, const qv::pack::InputSpec& input, std::string_view kind_unit) {
  std::string label = qv::fig::split_unit_label(qv::fig::shown_label(input), kind_unit).body;
  const std::string unit = qv::fig::shown_unit(pack, input);
  if (unit != kind_unit) label += qv::concat({" (", unit, ")"});
  return label;
}

CapabilityForm procedure_form(const qv::pack::Pack& pack, const qv::pack::Procedure& procedure, const CapData* cap) {
  CapabilityForm form;
  // This is null when the table has no row for the key; the form is then built without default
  // texts or pairs.
  const transport::ProcedureRow* table_row = transport::find_procedure_row(procedure.key);
  std::vector<std::size_t> undefaulted;
  for (const qv::pack::InputSpec& input : procedure.inputs) {
    FormRow row;
    row.symbol = input.symbol;
    row.kind_unit = qv::kind_unit(pack, input.kind);
    row.label = user_label(pack, input, row.kind_unit);
    row.note = input.note;
    row.meaning = input.meaning;
    row.type = input.type.empty() ? "number" : input.type;
    row.choices = input.choices;
    row.required = input.required;
    fill_example(row, cap);
    if (table_row != nullptr) {
      const auto spec = std::find_if(table_row->inputs.begin(), table_row->inputs.end(),
                                     [&](const transport::ProcedureInput& in) { return in.symbol == input.symbol; });
      if (spec != table_row->inputs.end()) {
        row.default_text = default_text(*spec, row.kind_unit);
        // The current size is the index this row gets when it is pushed below. Indices are kept
        // because pointers into the rows could be invalidated as the vector grows.
        if (spec->fallback == transport::InputDefault::None && row.type == "number") undefaulted.push_back(form.rows.size());
      }
    }
    form.rows.push_back(std::move(row));
  }
  pair_undefaulted_inputs(form, undefaulted);
  return form;
}

}  // namespace

// Relations are searched first, so a key that names both a relation and a procedure gives the
// relation's form. An unknown key gives none.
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

void mark_filled(CapabilityForm& form, CapabilityForm::Source source) {
  form.source = source;
  // Clearing first lets a form be filled repeatedly; entries match the rows by position, so rows
  // must not be reordered afterwards.
  form.filled.clear();
  for (const FormRow& row : form.rows) form.filled.emplace_back(row.value, row.unit);
}

bool edited_since_filled(const CapabilityForm& form) {
  for (std::size_t k = 0; k < form.rows.size(); ++k) {
    const FormRow& row = form.rows[k];
    // A row without a recorded entry, as in a form never marked as filled, is compared with its
    // example instead.
    const bool kept = k < form.filled.size();
    const std::string& value = kept ? form.filled[k].first : row.example_value;
    const std::string& unit = kept ? form.filled[k].second : row.example_unit;
    // The comparison is by text, so changing "1" to "1.0" counts as an edit even though the number
    // is the same.
    if (row.value != value || row.unit != unit) return true;
  }
  return false;
}

std::optional<CapabilityForm> capability_form(std::string_view key) {
  const std::size_t position = model_position(kFormModelId).value_or(0);
  const ModelEntry& entry = model_table()[position];
  const qv::pack::Pack& pack = entry.model();
  const ModelDocument& document = model_document(position);
  const auto found = document.caps.find(std::string(key));
  // A key without capability data still gets its form, only without examples, as long as the pack
  // knows the key.
  return build_capability_form(pack, found == document.caps.end() ? nullptr : &found->second, key);
}

}  // namespace torvyn
