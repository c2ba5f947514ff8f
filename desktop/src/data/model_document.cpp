/*
 * Turns the text of a model document into the records that supply the display data. Control runs
 * from model_document through load_model to read_document, which parses the text, binds each
 * object's fields to slots and passes the slots to small readers, one per shape of value. A reader
 * that meets a wrong shape throws Fault, and load_model answers that with an empty document, so a
 * caller never sees a half-filled one. Each table entry is read once and then kept until the
 * process ends.
 */
#include "data/model_document.h"

#include <mutex>

#include "data/doc_json.h"
#include "data/embedded_model_document.h"
#include "lib/registry.h"

namespace torvyn {

namespace {

// Sizes both the table and the cells in model_document. Raise it together with a new table row: a
// count above the number of rows would leave a row with an empty id and a null accessor.
constexpr std::size_t kModelCount = 1;

// Any fault of the document; what it was is not kept.
struct Fault {};

// Callers index `slots` by the order of `fields`, so a name inserted in the middle of a list
// shifts every index after it. A field the record lacks leaves a null slot.
void bind(const DocNode& node, const std::vector<std::string_view>& fields, std::vector<const DocNode*>& slots) {
  if (!bind_record(node, fields, "", slots).empty()) throw Fault{};
}

// An absent field reads as empty text, but a field that is present and not a string is a fault.
std::string text_field(const DocNode* node) {
  if (!node) return {};
  const std::string* text = node->as_string();
  if (!text) throw Fault{};
  return *text;
}

// Null counts as absent here, while an empty string stays a value of its own.
std::optional<std::string> optional_text_field(const DocNode* node) {
  if (!node || node->is_null()) return std::nullopt;
  return text_field(node);
}

const DocItems& list_field(const DocNode& node) {
  const DocItems* items = node.as_array();
  if (!items) throw Fault{};
  return *items;
}

const DocMembers& map_field(const DocNode& node) {
  const DocMembers* members = node.as_object();
  if (!members) throw Fault{};
  return *members;
}

// A flag is an integer from 0 to 255 written without fraction or exponent.
std::uint8_t run_flag(const DocNode& node) {
  const DocNode::Number* number = node.as_number();
  // Three digits at most keep the sum at 999 or below, so it cannot overflow before the range
  // check: "255" passes, "256" fails there, and "1.0" fails at its point.
  if (!number || number->text.empty() || number->text.size() > 3) throw Fault{};
  unsigned value = 0;
  for (char c : number->text) {
    if (c < '0' || c > '9') throw Fault{};
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > 255) throw Fault{};
  return static_cast<std::uint8_t>(value);
}

EquationRun equation_run(const DocNode& node) {
  const DocItems& pair = list_field(node);
  if (pair.size() != 2) throw Fault{};
  return EquationRun{text_field(&pair[0]), run_flag(pair[1])};
}

ExampleValue example_value(const DocNode& node) {
  const DocItems& pair = list_field(node);
  if (pair.size() != 2) throw Fault{};
  return ExampleValue{text_field(&pair[0]), text_field(&pair[1])};
}

Output output(const DocNode& node) {
  std::vector<const DocNode*> slots;
  bind(node, {"symbol", "meaning", "unit"}, slots);
  return Output{text_field(slots[0]), text_field(slots[1]), text_field(slots[2])};
}

Explain explain(const DocNode& node) {
  std::vector<const DocNode*> slots;
  bind(node, {"standard", "short"}, slots);
  return Explain{optional_text_field(slots[0]), optional_text_field(slots[1])};
}

std::optional<qv::JsonValue> optional_value(const DocNode* node) {
  if (!node || node->is_null()) return std::nullopt;
  return to_json_value(*node);
}

// Only "name" must be present. Any other absent field leaves its text or list empty.
CapData cap_data(const DocNode& node) {
  std::vector<const DocNode*> slots;
  bind(node, {"name", "kind", "purpose", "eq", "math", "conditions", "cond_math", "outputs", "question", "target",
              "example"},
       slots);
  if (!slots[0]) throw Fault{};
  CapData cap;
  cap.name = text_field(slots[0]);
  cap.kind = text_field(slots[1]);
  cap.purpose = text_field(slots[2]);
  if (slots[3]) {
    for (const DocNode& run : list_field(*slots[3])) cap.eq.push_back(equation_run(run));
  }
  cap.math = optional_value(slots[4]);
  if (slots[5]) {
    for (const DocNode& condition : list_field(*slots[5])) cap.conditions.push_back(to_json_value(condition));
  }
  if (slots[6]) {
    // A null tree still takes a place in the list, so the trees after it keep their index.
    for (const DocNode& tree : list_field(*slots[6])) cap.cond_math.push_back(optional_value(&tree));
  }
  if (slots[7]) {
    for (const DocNode& item : list_field(*slots[7])) cap.outputs.push_back(output(item));
  }
  cap.question = text_field(slots[8]);
  cap.target = optional_text_field(slots[9]);
  if (slots[10]) {
    for (const auto& [symbol, value] : map_field(*slots[10])) cap.example.insert_or_assign(symbol, example_value(value));
  }
  return cap;
}

ModelDocument read_document(std::string_view text) {
  // The slots point into `read.root`, so `read` has to live until everything is copied into the
  // document.
  DocReadResult read = read_doc_json(text);
  if (!read.ok() || !read.root.as_object()) throw Fault{};
  std::vector<const DocNode*> slots;
  bind(read.root, {"id", "dist", "display", "version", "caps", "explain"}, slots);
  if (!slots[0] || !slots[2] || !slots[4]) throw Fault{};
  ModelDocument document;
  document.id = text_field(slots[0]);
  document.dist = text_field(slots[1]);
  document.display = text_field(slots[2]);
  document.version = text_field(slots[3]);
  // A key given twice keeps its later record.
  for (const auto& [key, record] : map_field(*slots[4])) document.caps.insert_or_assign(key, cap_data(record));
  if (slots[5]) {
    for (const auto& [key, record] : map_field(*slots[5])) document.explain.insert_or_assign(key, explain(record));
  }
  return document;
}

}  // namespace

std::span<const ModelEntry> model_table() {
  // The table has static storage, so the returned span stays valid after the call.
  static const ModelEntry table[kModelCount] = {
      {"transportation", &transport::model_accessor, qv::data::model_document_text()},
  };
  return table;
}

std::optional<std::size_t> model_position(std::string_view id) {
  const auto table = model_table();
  for (std::size_t at = 0; at < table.size(); ++at) {
    if (table[at].id == id) return at;
  }
  return std::nullopt;
}

ModelDocument load_model(std::string_view text) {
  try {
    return read_document(text);
  } catch (const Fault&) {
    return ModelDocument{};
  }
}

const ModelDocument& model_document(std::size_t position) {
  static const ModelDocument empty;
  const auto table = model_table();
  if (position >= table.size()) return empty;
  // One cell per table entry, each filled once by its first caller.
  static std::once_flag guards[kModelCount];
  static const ModelDocument* documents[kModelCount] = {};
  // Callers that arrive together wait for one load, and if it throws, the next call tries again.
  // The document is never deleted, so references to it hold even during program exit.
  std::call_once(guards[position], [&] { documents[position] = new ModelDocument(load_model(table[position].document)); });
  return *documents[position];
}

}  // namespace torvyn
