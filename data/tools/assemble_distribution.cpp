// Assembles the distribution document from its readable sources (the document
// skeleton, the kinds, one file per procedure record, one file of documented
// questions per capability, the label phrases and the question vocabulary)
// into one compact JSON text, written as a C++ source file that embeds it in
// the program.
//
// Usage: assemble_distribution <output.cpp> <document.json> <kinds.json> <procedure.json>...
//                              [--forms <forms.json>...] [--labels <labels.json>] [--terms <terms.json>]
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

// The arguments after the kinds: procedure files, then optional groups, each
// led by its flag.
struct Sources {
  std::vector<std::string> procedures;
  std::vector<std::string> forms;
  std::vector<std::string> labels;
  std::vector<std::string> terms;
};

bool read_sources(int argc, char** argv, Sources& sources) {
  std::vector<std::string>* group = &sources.procedures;
  for (int i = 4; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--forms") {
      group = &sources.forms;
    } else if (arg == "--labels") {
      group = &sources.labels;
    } else if (arg == "--terms") {
      group = &sources.terms;
    } else if (arg.rfind("--", 0) == 0) {
      std::cerr << "unknown option " << arg << "\n";
      return false;
    } else {
      group->push_back(arg);
    }
  }
  if (sources.labels.size() > 1 || sources.terms.size() > 1) {
    std::cerr << "--labels and --terms take one file each\n";
    return false;
  }
  return true;
}

// A member with a file of its own stands in the skeleton as an empty
// placeholder of its type, so the skeleton alone still shows every member.
bool splice_member(const std::string& skeleton, Json& document, const char* member, const std::string& path,
                   const Json& placeholder) {
  if (!document.contains(member) || document[member] != placeholder) {
    std::cerr << skeleton << ": \"" << member << "\" must be " << placeholder.dump()
              << " when it has a file of its own\n";
    return false;
  }
  Json value;
  if (!read_json(path, value)) return false;
  if (value.type() != placeholder.type()) {
    std::cerr << path << ": must be a JSON " << placeholder.type_name() << "\n";
    return false;
  }
  document[member] = std::move(value);
  return true;
}

// Labels map a phrase to [kind, role]; the kind must be one of the model's.
bool check_labels(const std::string& path, const Json& labels, const Json& kinds) {
  for (const auto& [phrase, target] : labels.items()) {
    const bool well_formed = target.is_array() && target.size() == 2 && target[0].is_string() &&
                             target[1].is_string() && kinds.contains(target[0].get<std::string>());
    if (!well_formed) {
      std::cerr << path << ": label \"" << phrase << "\" needs [kind, role] with a kind of the model\n";
      return false;
    }
  }
  return true;
}

// The members in the order the loader reads them; any other member follows.
Json in_reading_order(Json document) {
  Json ordered = Json::object();
  for (const char* member :
       {"kinds", "relations", "procedures", "labels", "model", "distribution", "version", "terms", "forms"}) {
    if (document.contains(member)) {
      ordered[member] = std::move(document[member]);
      document.erase(member);
    }
  }
  for (auto& [name, value] : document.items()) ordered[name] = std::move(value);
  return ordered;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: assemble_distribution <output.cpp> <document.json> <kinds.json> <procedure.json>..."
                 " [--forms <forms.json>...] [--labels <labels.json>] [--terms <terms.json>]\n";
    return 2;
  }
  const std::string output = argv[1];
  const std::string skeleton = argv[2];
  Json document;
  Json kinds;
  if (!read_json(skeleton, document) || !read_json(argv[3], kinds)) return 1;
  if (!document.is_object() || document.contains("kinds") || document.contains("procedures")) {
    std::cerr << skeleton << ": must be an object without \"kinds\" and \"procedures\" (they have files of their own)\n";
    return 1;
  }
  if (!check_kinds(argv[3], kinds)) return 1;

  Sources sources;
  if (!read_sources(argc, argv, sources)) return 1;
  if (!sources.forms.empty() && (!document.contains("forms") || document["forms"] != Json::array())) {
    std::cerr << skeleton << ": \"forms\" must be an empty list when the forms have files of their own\n";
    return 1;
  }
  if (!sources.labels.empty()) {
    if (!splice_member(skeleton, document, "labels", sources.labels[0], Json::object())) return 1;
    if (!check_labels(sources.labels[0], document["labels"], kinds)) return 1;
  }
  if (!sources.terms.empty() && !splice_member(skeleton, document, "terms", sources.terms[0], Json::object())) {
    return 1;
  }

  // Procedures stand in the document in the order of their keys.
  std::map<std::string, Json> procedures;
  for (const std::string& path : sources.procedures) {
    Json record;
    if (!read_json(path, record) || !check_procedure(path, record)) return 1;
    std::string key = record["key"].get<std::string>();
    if (!procedures.emplace(key, std::move(record)).second) {
      std::cerr << path << ": procedure key " << key << " appears twice\n";
      return 1;
    }
  }

  // Documented questions follow the order of their capability keys, each
  // file's questions in the order written.
  std::map<std::string, Json> forms;
  for (const std::string& path : sources.forms) {
    Json file;
    if (!read_json(path, file) || !check_forms(path, file, procedures)) return 1;
    std::string key = file["key"].get<std::string>();
    if (!forms.emplace(key, std::move(file["forms"])).second) {
      std::cerr << path << ": the forms of " << key << " appear twice\n";
      return 1;
    }
  }
  if (!sources.forms.empty()) {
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

  const std::string text = in_reading_order(std::move(document)).dump(-1, ' ', false, Json::error_handler_t::strict);
  if (tools::holds_delimiter(text)) {
    std::cerr << "the document holds the literal delimiter " << tools::kDelimiter << "\n";
    return 1;
  }
  const std::string source = tools::document_source("assemble_distribution", "data/distribution",
                                                    "distribution_document.h", "distribution_document_text", text);
  return write_if_changed(output, source) ? 0 : 1;
}
