// Assembles the desktop's two display documents from their readable sources:
// the model document skeleton with its topic lists, and one entry file per
// capability (its display record and its explanation templates). The same
// sources give the catalogue, so the two documents always agree on topics,
// keys and names.
//
// Usage: assemble_model <model.cpp> <catalogue.cpp> <document.json> <entry.json>...
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "generated_source.h"

namespace {

using tools::Json;

// The members of a display record, in the order the document writes them.
constexpr const char* kCapMembers[] = {"name",     "kind",     "purpose",  "eq",      "conditions",
                                       "outputs",  "question", "math",     "cond_math", "example"};
constexpr const char* kExplainMembers[] = {"short", "standard"};

struct Entry {
  Json cap;
  Json explain;  // null when the capability has no templates
};

// The constant false result lets a check report and refuse in one statement, as in `return
// fail(...)`.
bool fail(const std::string& where, const std::string& what) {
  std::cerr << where << ": " << what << "\n";
  return false;
}

// Copies the known members of `source` in canonical order; refuses unknown ones
// so that a misspelt member cannot silently vanish from the document.
template <std::size_t N>
bool canonical(const std::string& where, const Json& source, const char* const (&members)[N], Json& out) {
  // Must come first: items() also walks arrays, with their indexes as names.
  if (!source.is_object()) return fail(where, "must be an object");
  std::set<std::string> known(std::begin(members), std::end(members));
  for (const auto& [name, value] : source.items()) {
    if (!known.count(name)) return fail(where, "unknown member \"" + name + "\"");
  }
  // The ordered JSON type keeps insertion order, so filling an empty object by walking `members`
  // fixes the order whatever the source had: a cap written as kind, name comes out as name, kind.
  // An absent member stays absent rather than null, which is why later checks ask contains().
  out = Json::object();
  for (const char* name : members) {
    if (source.contains(name)) out[name] = source[name];
  }
  return true;
}

// An empty list passes, so a caller that needs a certain length checks it itself.
bool is_text_list(const Json& value) {
  return value.is_array() && std::all_of(value.begin(), value.end(), [](const Json& item) { return item.is_string(); });
}

// The rules the desktop's reader applies: an entry it would refuse would make
// the whole embedded document read as empty, so refuse it here instead.
bool check_cap(const std::string& path, const Json& cap) {
  // Subscripting a const object needs the key to exist, so every check here asks contains() before
  // it reads. Absent members are accepted.
  for (const char* text : {"kind", "purpose", "question"}) {
    if (cap.contains(text) && !cap[text].is_string()) return fail(path, std::string("\"") + text + "\" must be a text");
  }
  if (cap.contains("eq")) {
    if (!cap["eq"].is_array()) return fail(path, "\"eq\" must be a list");
    for (const Json& run : cap["eq"]) {
      // The size test guards the two subscripts after it. ["x", 2] passes; ["x", 3], ["x", -1] and
      // ["x", 1.0] are refused, the last two because they do not parse as unsigned integers.
      const bool ok = run.is_array() && run.size() == 2 && run[0].is_string() && run[1].is_number_unsigned() &&
                      run[1].get<unsigned>() <= 2;
      if (!ok) return fail(path, "every \"eq\" run is [text, 0, 1 or 2]");
    }
  }
  // Emptiness is ruled out before [0] is read; a first element that is not a text simply compares
  // unequal to "g".
  if (cap.contains("math") && !(cap["math"].is_array() && !cap["math"].empty() && cap["math"][0] == "g")) {
    return fail(path, "\"math\" must be a tree whose root is a \"g\" node");
  }
  if (cap.contains("conditions") && !cap["conditions"].is_array()) return fail(path, "\"conditions\" must be a list");
  if (cap.contains("cond_math")) {
    const Json& trees = cap["cond_math"];
    // "conditions" is already known to be a list if present, so its size counts conditions. Trees
    // pair with conditions by position: with three conditions, [tree, null, tree] fits and a
    // two-item list is refused.
    if (!trees.is_array() || !cap.contains("conditions") || trees.size() != cap["conditions"].size()) {
      return fail(path, "\"cond_math\" needs one tree or null per condition");
    }
    for (const Json& tree : trees) {
      if (!tree.is_null() && !(tree.is_array() && !tree.empty() && tree[0].is_string())) {
        return fail(path, "every \"cond_math\" item is a tree or null");
      }
    }
  }
  if (cap.contains("outputs")) {
    if (!cap["outputs"].is_array()) return fail(path, "\"outputs\" must be a list");
    for (const Json& output : cap["outputs"]) {
      // Exactly three members, with these three found among them, leaves no room for an unknown
      // one. value() gives null for a missing member, which fails is_string(); it would throw on a
      // non-object, hence the order of the tests.
      const bool ok = output.is_object() && output.size() == 3 && output.value("symbol", Json()).is_string() &&
                      output.value("meaning", Json()).is_string() && output.value("unit", Json()).is_string();
      if (!ok) return fail(path, "every output has the texts \"symbol\", \"meaning\" and \"unit\"");
    }
  }
  if (cap.contains("example")) {
    if (!cap["example"].is_object()) return fail(path, "\"example\" must be an object");
    for (const auto& [symbol, value] : cap["example"].items()) {
      // Both parts are texts, numbers included: ["2.5", "m"] passes and [2.5, "m"] does not.
      if (!is_text_list(value) || value.size() != 2) return fail(path, "example " + symbol + " must be [value, unit]");
    }
  }
  return true;
}

// Expects the result of canonical(), which has already limited the member names, so only the value
// types are left to check.
bool check_explain(const std::string& path, const Json& explain) {
  for (const auto& [name, text] : explain.items()) {
    if (!text.is_string()) return fail(path, "explain \"" + name + "\" must be a text");
  }
  return true;
}

// Fills `key` and `entry` step by step, so after a false return they may be half filled and must
// be dropped.
bool read_entry(const std::string& path, std::string& key, Entry& entry) {
  Json file;
  if (!tools::read_json(path, file)) return false;
  if (!file.is_object() || !file.contains("key") || !file["key"].is_string()) {
    return fail(path, "an entry must be an object with a text \"key\"");
  }
  key = file["key"].get<std::string>();
  if (!file.contains("cap")) return fail(path, "has no \"cap\"");
  if (!canonical(path + " cap", file["cap"], kCapMembers, entry.cap)) return false;
  // The name is the one required member of a cap; catalogue_document() reads it without asking
  // whether it is there.
  if (!entry.cap.contains("name") || !entry.cap["name"].is_string()) return fail(path, "cap needs a text \"name\"");
  if (!check_cap(path, entry.cap)) return false;
  // Null marks the absence of templates. An "explain" that is present but empty becomes an empty
  // object instead, and so still gets its place in the model document.
  entry.explain = nullptr;
  if (file.contains("explain") && !canonical(path + " explain", file["explain"], kExplainMembers, entry.explain)) {
    return false;
  }
  return entry.explain.is_null() || check_explain(path, entry.explain);
}

// Has to pass before anything else reads the skeleton: main() and both document builders index
// topics, keys and the texts below without checks of their own.
bool check_topics(const std::string& path, const Json& document) {
  if (!document.is_object() || !document.contains("topics") || !document["topics"].is_array()) {
    return fail(path, "must be an object with a \"topics\" list");
  }
  // Declared outside the topic loop, so a key repeated in another topic is refused just like one
  // repeated within its own.
  std::set<std::string> seen;
  for (const Json& topic : document["topics"]) {
    if (!topic.is_object() || !topic.contains("name") || !topic["name"].is_string() || !topic.contains("caps") ||
        !topic["caps"].is_array()) {
      return fail(path, "every topic needs a text \"name\" and a \"caps\" list");
    }
    for (const Json& key : topic["caps"]) {
      if (!key.is_string() || !seen.insert(key.get<std::string>()).second) {
        return fail(path, "a topic key is not a text or is listed twice");
      }
    }
  }
  // The same five members that catalogue_document() copies.
  for (const char* member : {"id", "display", "field", "summary", "version"}) {
    if (!document.contains(member) || !document[member].is_string()) {
      return fail(path, std::string("needs a text \"") + member + "\"");
    }
  }
  return true;
}

// Keys whose entry file is not written yet are left out of both documents.
Json model_document(const Json& skeleton, const std::map<std::string, Entry>& entries) {
  // Starting from a copy carries over every skeleton member, including ones this tool does not
  // know.
  Json document = skeleton;
  Json caps = Json::object();
  Json explain = Json::object();
  // Walking the topics instead of the map, which is sorted by key, gives the capabilities in topic
  // order.
  for (const Json& topic : skeleton["topics"]) {
    for (const Json& key_json : topic["caps"]) {
      const std::string key = key_json.get<std::string>();
      const auto found = entries.find(key);
      // Such a key gets no cap and no templates; the topic list copied from the skeleton still
      // names it.
      if (found == entries.end()) continue;
      caps[key] = found->second.cap;
      if (!found->second.explain.is_null()) explain[key] = found->second.explain;
    }
  }
  document["caps"] = std::move(caps);
  document["explain"] = std::move(explain);
  return document;
}

// Builds a list holding one model, whose topics carry a [key, name, kind] triple per capability in
// place of the bare key.
Json catalogue_document(const Json& skeleton, const std::map<std::string, Entry>& entries) {
  Json model = Json::object();
  for (const char* member : {"id", "display", "field", "summary", "version"}) model[member] = skeleton[member];
  Json topics = Json::array();
  for (const Json& topic : skeleton["topics"]) {
    Json triples = Json::array();
    for (const Json& key_json : topic["caps"]) {
      const auto found = entries.find(key_json.get<std::string>());
      if (found == entries.end()) continue;
      const Json& cap = found->second.cap;
      // A cap without a "kind" is listed as "procedure"; the model document leaves that member
      // absent.
      triples.push_back(Json::array({key_json, cap["name"], cap.value("kind", std::string("procedure"))}));
    }
    // A topic none of whose keys has an entry is kept, with an empty list.
    topics.push_back(Json{{"name", topic["name"]}, {"caps", std::move(triples)}});
  }
  model["topics"] = std::move(topics);
  return Json::array({std::move(model)});
}

bool write_document(const std::string& output, const std::string& header, const std::string& function,
                    const Json& document) {
  const std::string text = document.dump(-1, ' ', false, Json::error_handler_t::strict);
  // The closing sequence inside the text would end the raw literal early. A JSON text value ending
  // in )TORVYN_DOC is enough to form it, as its closing quote follows directly.
  if (tools::holds_delimiter(text)) return fail(output, "the document holds the literal delimiter");
  return tools::write_if_changed(output, tools::document_source("assemble_model", "data/model", header, function, text));
}

}  // namespace

// Returns 2 for a wrong call, 1 for a refused source or a failed write, and 0 on success. Nothing
// is written until every source has been read and checked.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: assemble_model <model.cpp> <catalogue.cpp> <document.json> <entry.json>...\n";
    return 2;
  }
  Json skeleton;
  if (!tools::read_json(argv[3], skeleton) || !check_topics(argv[3], skeleton)) return 1;

  std::set<std::string> listed;
  for (const Json& topic : skeleton["topics"]) {
    for (const Json& key : topic["caps"]) listed.insert(key.get<std::string>());
  }
  std::map<std::string, Entry> entries;
  for (int i = 4; i < argc; ++i) {
    std::string key;
    Entry entry;
    if (!read_entry(argv[i], key, entry)) return 1;
    // Both documents are built by walking the topics, so an entry outside them would be dropped
    // without a word.
    if (!listed.count(key)) {
      fail(argv[i], "key " + key + " is in no topic");
      return 1;
    }
    // emplace() keeps the first entry and reports false when the key is already there, so two
    // files cannot compete for one capability.
    if (!entries.emplace(key, std::move(entry)).second) {
      fail(argv[i], "key " + key + " appears twice");
      return 1;
    }
  }

  // The model document is written first; if that fails, the catalogue is not attempted.
  const bool written = write_document(argv[1], "embedded_model_document.h", "model_document_text",
                                      model_document(skeleton, entries)) &&
                       write_document(argv[2], "embedded_catalogue_document.h", "catalogue_document_text",
                                      catalogue_document(skeleton, entries));
  return written ? 0 : 1;
}
