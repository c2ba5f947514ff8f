// Assembles the distribution document from its readable sources (the document
// skeleton, the kinds, one file per procedure record, one file of documented
// questions per capability) into one compact JSON text, written as a C++
// source file that embeds it in the program.
//
// Usage: assemble_distribution <output.cpp> <document.json> <kinds.json> <procedure.json>...
//                              [--forms <forms.json>...]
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

// A forms file: {"key": capability key, "forms": [documented question, ...]};
// an answered question names the same key.
bool check_forms(const std::string& path, const Json& file, const std::map<std::string, Json>& procedures) {
  if (!file.is_object() || !file.contains("key") || !file["key"].is_string() || !file.contains("forms") ||
      !file["forms"].is_array()) {
    std::cerr << path << ": a forms file must be an object with a text \"key\" and a list \"forms\"\n";
    return false;
  }
  const std::string key = file["key"].get<std::string>();
  if (procedures.count(key) == 0) {
    std::cerr << path << ": no procedure has the key " << key << "\n";
    return false;
  }
  for (const Json& form : file["forms"]) {
    if (!form.is_object() || !form.contains("q") || !form["q"].is_string() || !form.contains("outcome") ||
        !form["outcome"].is_string()) {
      std::cerr << path << ": every form needs a text \"q\" and a text \"outcome\"\n";
      return false;
    }
    if (form.contains("key") && form["key"] != file["key"]) {
      std::cerr << path << ": a form names the key " << form["key"].dump() << "\n";
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: assemble_distribution <output.cpp> <document.json> <kinds.json> <procedure.json>..."
                 " [--forms <forms.json>...]\n";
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

  int forms_from = argc;
  for (int i = 4; i < argc; ++i) {
    if (std::string(argv[i]) == "--forms") forms_from = i;
  }
  if (forms_from < argc && (!document.contains("forms") || document["forms"] != Json::array())) {
    std::cerr << argv[2] << ": \"forms\" must be an empty list when the forms have files of their own\n";
    return 1;
  }

  // Procedures stand in the document in the order of their keys.
  std::map<std::string, Json> procedures;
  for (int i = 4; i < forms_from; ++i) {
    Json record;
    if (!read_json(argv[i], record) || !check_procedure(argv[i], record)) return 1;
    std::string key = record["key"].get<std::string>();
    if (!procedures.emplace(key, std::move(record)).second) {
      std::cerr << argv[i] << ": procedure key " << key << " appears twice\n";
      return 1;
    }
  }

  // Documented questions follow the order of their capability keys, each
  // file's questions in the order written.
  std::map<std::string, Json> forms;
  for (int i = forms_from + 1; i < argc; ++i) {
    Json file;
    if (!read_json(argv[i], file) || !check_forms(argv[i], file, procedures)) return 1;
    std::string key = file["key"].get<std::string>();
    if (!forms.emplace(key, std::move(file["forms"])).second) {
      std::cerr << argv[i] << ": the forms of " << key << " appear twice\n";
      return 1;
    }
  }
  if (forms_from < argc) {
    Json list = Json::array();
    for (auto& entry : forms) {
      for (auto& form : entry.second) list.push_back(std::move(form));
    }
    document["forms"] = std::move(list);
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
