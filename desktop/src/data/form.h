#pragma once
// The input form of one capability: one row per input, prefilled with the
// worked example of the model document.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/model_document.h"
#include "pack/pack.h"

namespace torvyn {

struct FormRow {
  std::string symbol;
  std::string label;
  std::string kind_unit;  // empty or "1": the input has no unit
  std::string type;       // "number", "integer", "vector", "matrix", "edges", "choice", "boolean", "text"
  std::vector<std::string> choices;
  std::string value;
  std::string unit;
  std::string example_value;
  std::string example_unit;
  bool required = true;
  std::string meaning;  // as the model writes it: it tells how a bare value reads
  std::string note;     // what explains the label, shown as its tooltip; may be empty

  // What an empty optional input means: "1.2 kg/m^3" (its default), or the
  // other input of a pair that needs one of the two ("a" beside "f").
  std::string default_text;
  std::string pair_with;
};

// True when the row shows a unit box beside its value.
inline bool has_unit_box(const FormRow& row) { return !row.kind_unit.empty() && row.kind_unit != "1"; }

struct CapabilityForm {
  std::string key;
  std::vector<FormRow> rows;
  std::optional<std::string> target;
  std::optional<std::string> example_target;
  // The output of a procedure that the question asked for: its answer leads.
  std::optional<std::string> asked;
  std::string model_id;
  bool is_relation = false;
  // Where the values came from, and each row's value and unit as they came:
  // none kept means the worked example's.
  enum class Source { WorkedExample, Question } source = Source::WorkedExample;
  std::vector<std::pair<std::string, std::string>> filled;
};

// Records the form's values as they are now as the ones `source` gave.
void mark_filled(CapabilityForm& form, CapabilityForm::Source source);
// True when a value or unit differs from what filled the form.
bool edited_since_filled(const CapabilityForm& form);

// None when the model holds neither a relation nor a procedure with this key.
std::optional<CapabilityForm> capability_form(std::string_view key);

// The same build from a given model record and display data (null when the
// capability has none).
std::optional<CapabilityForm> build_capability_form(const qv::pack::Pack& pack, const CapData* cap,
                                                    std::string_view key);

}  // namespace torvyn
