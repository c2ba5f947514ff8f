// Assembles the distribution document from its readable sources (the document
// skeleton, the kinds, one file per procedure record) into one compact JSON
// text, written as a C++ source file that embeds it in the program.
//
// Usage: assemble_distribution <output.cpp> <document.json> <kinds.json> <procedure.json>...
#include <map>
#include <string>
#include <vector>

#include "generated_source.h"

namespace {

using tools::Json;
using tools::read_json;
using tools::write_if_changed;

bool check_kinds(const std::string& path, const Json& kinds) {
  if (!kinds.is_object() || kinds.empty()) {
    std::cerr << path << ": kinds must be a non-empty object\n";
    return false;
  }
  for (const auto& [name, kind] : kinds.items()) {
    const bool well_formed = kind.is_object() && kind.contains("dim") && kind["dim"].is_array() &&
                             kind["dim"].size() == 8 && kind.contains("unit") && kind["unit"].is_string() &&
                             kind.contains("difference") && kind["difference"].is_boolean();
    if (!well_formed) {
      std::cerr << path << ": kind " << name << " needs \"difference\", eight \"dim\" texts and \"unit\"\n";
      return false;
    }
  }
  return true;
}

bool check_procedure(const std::string& path, const Json& record) {
  if (!record.is_object() || !record.contains("key") || !record["key"].is_string()) {
    std::cerr << path << ": a procedure record must be an object with a text \"key\"\n";
    return false;
  }
  for (const char* list : {"inputs", "outputs"}) {
    if (!record.contains(list) || !record[list].is_array()) {
      std::cerr << path << ": \"" << list << "\" must be a list\n";
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: assemble_distribution <output.cpp> <document.json> <kinds.json> <procedure.json>...\n";
    return 2;
  }
  const std::string output = argv[1];
  Json document;
  Json kinds;
  if (!read_json(argv[2], document) || !read_json(argv[3], kinds)) return 1;
  if (!document.is_object() || document.contains("kinds") || document.contains("procedures")) {
    std::cerr << argv[2] << ": must be an object without \"kinds\" and \"procedures\" (they have files of their own)\n";
    return 1;
  }
  if (!check_kinds(argv[3], kinds)) return 1;

  // Procedures stand in the document in the order of their keys.
  std::map<std::string, Json> procedures;
  for (int i = 4; i < argc; ++i) {
    Json record;
    if (!read_json(argv[i], record) || !check_procedure(argv[i], record)) return 1;
    std::string key = record["key"].get<std::string>();
    if (!procedures.emplace(key, std::move(record)).second) {
      std::cerr << argv[i] << ": procedure key " << key << " appears twice\n";
      return 1;
    }
  }

  document["kinds"] = std::move(kinds);
  Json list = Json::array();
  for (auto& entry : procedures) list.push_back(std::move(entry.second));
  document["procedures"] = std::move(list);

  const std::string text = document.dump(-1, ' ', false, Json::error_handler_t::strict);
  if (tools::holds_delimiter(text)) {
    std::cerr << "the document holds the literal delimiter " << tools::kDelimiter << "\n";
    return 1;
  }
  const std::string source = tools::document_source("assemble_distribution", "data/distribution",
                                                    "distribution_document.h", "distribution_document_text", text);
  return write_if_changed(output, source) ? 0 : 1;
}
