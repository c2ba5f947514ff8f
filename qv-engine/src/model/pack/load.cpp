// load_pack: the top level of the distribution document, kinds and labels.
#include "data/distribution_document.h"
#include "json/read.h"
#include "pack/load_internal.h"
#include "units/units.h"

namespace qv::pack {
namespace {

// "dim" holds up to eight exponent texts (kg m s A K mol cd rad); missing
// ones are 0, further ones are not read.
TextResult<Kind> read_kind(const std::string& name, const JsonValue& object) {
  Kind kind;
  kind.name = name;
  std::vector<std::string> exponents = member_text_list(object, "dim");
  // Exponents are matched by position: ["0", "1", "-1"] sets m to 1 and s to -1 and leaves the
  // others at 0.
  for (std::size_t i = 0; i < exponents.size() && i < units::kBaseCount; ++i) {
    auto exponent = units::parse_rational(exponents[i]);
    if (!exponent) return text_failure("bad dimension of " + name);
    kind.dim.exps[i] = units::Ratio{exponent->first, exponent->second};
  }
  kind.unit = member_text(object, "unit");
  kind.difference = member_flag(object, "difference", false);
  return kind;
}

// Fails as a whole on the first bad kind, so a table that is returned holds a record for each name
// in the document.
TextResult<KindTable> read_kinds(const JsonValue& document) {
  const JsonValue* member = document.find("kinds");
  if (member == nullptr || !member->is_object()) return text_failure("no kinds");
  KindTable kinds;
  for (const auto& [name, object] : *member->as_object()) {
    auto kind = read_kind(name, object);
    if (!kind) return text_failure(kind.error());
    kinds.insert_or_assign(name, std::move(kind).value());
  }
  return kinds;
}

TextResult<std::vector<Relation>> read_relations(const JsonValue& document) {
  const JsonValue* member = document.find("relations");
  if (member == nullptr || !member->is_array()) return text_failure("no relations");
  std::vector<Relation> relations;
  for (const JsonValue& object : *member->as_array()) {
    auto relation = read_relation(object);
    if (!relation) return text_failure(relation.error());
    relations.push_back(std::move(relation).value());
  }
  return relations;
}

// Unlike kinds and relations, the list may be absent and then gives no procedures; a record that
// is there but cannot be read still fails the load.
TextResult<std::vector<Procedure>> read_procedures(const JsonValue& document) {
  std::vector<Procedure> procedures;
  const JsonValue* member = document.find("procedures");
  if (member == nullptr || !member->is_array()) return procedures;
  for (const JsonValue& object : *member->as_array()) {
    auto procedure = read_procedure(object);
    if (!procedure) return text_failure(procedure.error());
    procedures.push_back(std::move(procedure).value());
  }
  return procedures;
}

// Each phrase maps to [kind, role]; values of another shape are skipped.
std::unordered_map<std::string, LabelTarget> read_labels(const JsonValue& document) {
  std::unordered_map<std::string, LabelTarget> labels;
  const JsonValue* member = document.find("labels");
  if (member == nullptr || !member->is_object()) return labels;
  for (const auto& [phrase, value] : *member->as_object()) {
    const JsonArray* pair = value.as_array();
    // Accessing both items below relies on this size check.
    if (pair == nullptr || pair->size() != 2) continue;
    const std::string* kind = (*pair)[0].as_string();
    const std::string* role = (*pair)[1].as_string();
    // An item that is not a string leaves its half empty but keeps the phrase: ["speed", null]
    // gives kind "speed" and an empty role.
    labels.insert_or_assign(phrase, LabelTarget{kind ? *kind : std::string(), role ? *role : std::string()});
  }
  return labels;
}

std::vector<JsonValue> read_forms(const JsonValue& document) {
  const JsonValue* member = document.find("forms");
  if (member == nullptr || !member->is_array()) return {};
  return *member->as_array();
}

}  // namespace

// Reads the parts in turn and stops at the first failure. Kinds and relations must be present; the
// labels, the three header texts, the terms and the forms fall back to empty values and cannot
// fail the load.
TextResult<Pack> load_pack_from_text(std::string_view text) {
  JsonReadResult parsed = json_read(text);
  if (!parsed.ok()) return text_failure(parsed.error);
  // A reference into `parsed`, which therefore has to live until the last member is read; the pack
  // keeps copies.
  const JsonValue& document = parsed.value;

  Pack pack;
  auto kinds = read_kinds(document);
  if (!kinds) return text_failure(kinds.error());
  pack.kinds = std::move(kinds).value();

  auto relations = read_relations(document);
  if (!relations) return text_failure(relations.error());
  pack.relations = std::move(relations).value();

  auto procedures = read_procedures(document);
  if (!procedures) return text_failure(procedures.error());
  pack.procedures = std::move(procedures).value();
  // Needs both pack.kinds and the procedures in their final storage, because each procedure's
  // resolved kinds are marked with its address. Adding procedures after this step could move them
  // and void the marks.
  resolve_procedure_kinds(pack);
  make_answer_texts(pack);

  pack.labels = read_labels(document);
  pack.model = member_text(document, "model");
  pack.distribution = member_text(document, "distribution");
  pack.version = member_text(document, "version");
  if (const JsonValue* terms = document.find("terms")) pack.terms = *terms;
  pack.forms = read_forms(document);
  // Moving a pack hands over the vector's storage, so the procedures keep their addresses and
  // their marks still match. In a copied pack they do not, and procedure_kinds resolves again.
  return pack;
}

// Nothing is cached here: each call parses the text again and gives the caller a pack of its own.
TextResult<Pack> load_pack() { return load_pack_from_text(data::distribution_document_text()); }

}  // namespace qv::pack
