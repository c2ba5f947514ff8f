/*
 * Turns the catalogue text into model entries and keeps one shared list of them. read_catalog
 * parses the text into a DocNode tree and walks it from models to topics to capability triples;
 * the first fault is thrown as a CatalogError and comes back as an error text. load_catalog does
 * this once for the embedded document, and find_catalog_model searches such a list by id.
 */
#include "data/catalogue.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "data/doc_json.h"
#include "data/embedded_catalogue_document.h"
#include "data/model_document.h"

namespace torvyn {

namespace {

// The first error of a reading, carried out of the nested readers.
struct CatalogError {
  std::string message;
};

// The node must not be null; callers pass slots that required_fields has already checked, or
// elements of a list.
std::string node_text(const DocNode* node) {
  const std::string* text = node->as_string();
  if (!text) throw CatalogError{"invalid type, expected a string"};
  return *text;
}

const DocItems& node_list(const DocNode& node, const char* expected) {
  const DocItems* items = node.as_array();
  if (!items) throw CatalogError{std::string("invalid type, expected ") + expected};
  return *items;
}

// Binds the fields and requires every one of them.
std::vector<const DocNode*> required_fields(const DocNode& node, const std::vector<std::string_view>& fields,
                                            std::string_view record) {
  // The slots point into node, so the tree must outlive them.
  std::vector<const DocNode*> slots;
  std::string error = bind_record(node, fields, record, slots);
  if (!error.empty()) throw CatalogError{std::move(error)};
  // A record given as an array has no field names to report, so its length is named instead: two
  // elements for IndexModel give "invalid length 2, expected struct IndexModel with 6 elements".
  const bool positional = node.as_array() != nullptr;
  for (std::size_t at = 0; at < fields.size(); ++at) {
    if (slots[at]) continue;
    if (positional) {
      throw CatalogError{"invalid length " + std::to_string(node.as_array()->size()) + ", expected struct " +
                         std::string(record) + " with " + std::to_string(fields.size()) + " elements"};
    }
    throw CatalogError{"missing field `" + std::string(fields[at]) + "`"};
  }
  return slots;
}

CapabilityTriple triple(const DocNode& node) {
  const DocItems& items = node_list(node, "a tuple of size 3");
  if (items.size() != 3) {
    throw CatalogError{"invalid length " + std::to_string(items.size()) + ", expected a tuple of size 3"};
  }
  return CapabilityTriple{node_text(&items[0]), node_text(&items[1]), node_text(&items[2])};
}

IndexTopic topic(const DocNode& node) {
  const auto slots = required_fields(node, {"name", "caps"}, "IndexTopic");
  IndexTopic result{node_text(slots[0]), {}};
  for (const DocNode& item : node_list(*slots[1], "a sequence")) result.caps.push_back(triple(item));
  return result;
}

IndexModel model(const DocNode& node) {
  const auto slots =
      required_fields(node, {"id", "display", "field", "summary", "version", "topics"}, "IndexModel");
  // The slot numbers follow the order of the field list above, so the two must change together.
  IndexModel result{node_text(slots[0]), node_text(slots[1]), node_text(slots[2]),
                    node_text(slots[3]), node_text(slots[4]), {}};
  for (const DocNode& item : node_list(*slots[5], "a sequence")) result.topics.push_back(topic(item));
  return result;
}

}  // namespace

std::variant<std::vector<IndexModel>, std::string> read_catalog(std::string_view text) {
  DocReadResult read = read_doc_json(text);
  if (!read.ok()) return read.error;
  try {
    std::vector<IndexModel> kept;
    for (const DocNode& item : node_list(read.root, "a sequence")) {
      // Each entry is read in full before its id is looked up, so a fault in a model that would be
      // dropped still fails the whole reading.
      IndexModel entry = model(item);
      if (model_position(entry.id)) kept.push_back(std::move(entry));
    }
    return kept;
  } catch (const CatalogError& error) {
    return error.message;
  }
}

const std::vector<IndexModel>& load_catalog() {
  static std::once_flag guard;
  // The list is allocated once and never freed, so references and pointers into it hold until the
  // program ends. call_once lets several threads make the first call.
  static const std::vector<IndexModel>* models = nullptr;
  std::call_once(guard, [] {
    auto read = read_catalog(qv::data::catalogue_document_text());
    if (auto* error = std::get_if<std::string>(&read)) {
      // The document is part of the build: a fault is a defect, not a user error.
      std::fprintf(stderr, "the bundled index is valid: %s\n", error->c_str());
      std::abort();
    }
    models = new std::vector<IndexModel>(std::move(std::get<std::vector<IndexModel>>(read)));
  });
  return *models;
}

// The result points into models and holds only while that vector is neither changed nor destroyed.
const IndexModel* find_catalog_model(const std::vector<IndexModel>& models, std::string_view id) {
  for (const IndexModel& entry : models) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

}  // namespace torvyn
