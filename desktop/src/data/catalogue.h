#pragma once
// The catalogue of the model family: models with their topics and the
// capabilities under each, read once from the embedded document. Only the
// models this program carries are kept.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace torvyn {

struct CapabilityTriple {
  std::string key;
  std::string name;
  std::string kind;  // "procedure" or "formula"
};

struct IndexTopic {
  std::string name;
  std::vector<CapabilityTriple> caps;
};

struct IndexModel {
  std::string id;
  std::string display;
  std::string field;
  std::string summary;
  std::string version;
  std::vector<IndexTopic> topics;
};

// The kept entries of a catalogue text, or the reader's error text.
std::variant<std::vector<IndexModel>, std::string> read_catalog(std::string_view text);

// The shared list of kept entries, read on the first call; the program stops
// with "the bundled index is valid: ..." when the embedded document is faulty.
const std::vector<IndexModel>& load_catalog();

// The first entry with this id, or null.
const IndexModel* find_catalog_model(const std::vector<IndexModel>& models, std::string_view id);

}  // namespace torvyn
