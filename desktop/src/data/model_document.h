#pragma once
// The model table and the model document: the display data of every
// capability (name, purpose, equation, conditions, outputs, worked example and
// explanation templates), read once from the embedded document.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "json/value.h"
#include "pack/pack.h"

namespace torvyn {

// One model the program carries.
struct ModelEntry {
  std::string_view id;
  const qv::pack::Pack& (*model)();  // builds the model record on first use
  std::string_view document;         // the embedded model document
};

// Exactly one entry: "transportation".
std::span<const ModelEntry> model_table();
// The position of the entry with this id, compared byte for byte.
std::optional<std::size_t> model_position(std::string_view id);

// A piece of the equation as styled text: 0 baseline, 1 raised, 2 lowered.
struct EquationRun {
  std::string text;
  std::uint8_t flag = 0;
};

struct Output {
  std::string symbol;
  std::string meaning;
  std::string unit;
};

// A worked-example value of one input, as the form shows it.
struct ExampleValue {
  std::string value;
  std::string unit;
};

struct CapData {
  std::string name;
  std::string kind;
  std::string purpose;
  std::vector<EquationRun> eq;
  std::optional<qv::JsonValue> math;  // typeset formula tree
  std::vector<qv::JsonValue> conditions;
  std::vector<std::optional<qv::JsonValue>> cond_math;  // one per condition where given
  std::vector<Output> outputs;
  std::string question;
  std::optional<std::string> target;
  std::unordered_map<std::string, ExampleValue> example;
};

// The two explanation templates; the standard one is tried first.
struct Explain {
  std::optional<std::string> standard;
  std::optional<std::string> short_text;  // the document's "short"
};

struct ModelDocument {
  std::string id;
  std::string dist;
  std::string display;
  std::string version;
  std::unordered_map<std::string, CapData> caps;
  std::unordered_map<std::string, Explain> explain;
};

// Never fails: a document with any fault reads as the empty document, silently.
ModelDocument load_model(std::string_view text);

// The document of the table entry at `position`, read on first use and shared
// read-only afterwards; an empty document for a position outside the table.
const ModelDocument& model_document(std::size_t position);

}  // namespace torvyn
