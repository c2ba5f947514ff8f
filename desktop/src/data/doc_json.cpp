/*
 * Builds a DocNode tree from JSON text and converts or binds its nodes for other readers. The
 * parser's events drive DocBuilder, which keeps unfinished containers on a stack and attaches each
 * one to its parent when it closes. bind_record then matches a node to a list of field names,
 * while to_json_value copies a subtree into the engine's value type.
 */
#include "data/doc_json.h"

#include <nlohmann/json.hpp>

#include <map>

#include "json/read.h"

namespace torvyn {

namespace {

// A long double float type lets numbers such as 1e400 through; only their
// text is kept anyway.
using SaxJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, long double>;

// The reader writes the C locale's decimal point into a float's token.
std::string number_text_from_token(const std::string& token) {
  std::string text = token;
  for (char& c : text) {
    const bool number_char = (c >= '0' && c <= '9') || c == 'e' || c == 'E' || c == '+' || c == '-';
    // Any character outside a number's usual set must be the locale's decimal point, so "1,5"
    // becomes "1.5".
    if (!number_char) c = '.';
  }
  return text;
}

// Builds the tree from the reader's events; open containers sit on a stack.
class DocBuilder {
 public:
  bool null() { return add(DocNode{}); }
  bool boolean(bool b) { return add(DocNode{b}); }
  bool number_integer(std::int64_t i) { return add(DocNode{DocNode::Number{std::to_string(i)}}); }
  bool number_unsigned(std::uint64_t u) { return add(DocNode{DocNode::Number{std::to_string(u)}}); }
  bool number_float(long double, const std::string& token) {
    return add(DocNode{DocNode::Number{number_text_from_token(token)}});
  }
  bool string(std::string& s) { return add(DocNode{std::move(s)}); }
  bool binary(SaxJson::binary_t&) { return false; }
  bool start_object(std::size_t) {
    // Returning false stops the parser. No parse_error event comes with it, so take_error supplies
    // its general text. Arrays and objects count towards the same depth.
    if (open_.size() >= qv::kMaxJsonDepth) return false;
    open_.push_back(Open{DocNode{DocMembers{}}, {}});
    return true;
  }
  bool key(std::string& k) {
    // The key waits here until its value is complete, which for a nested container is only when
    // that container closes.
    open_.back().pending_key = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) {
    if (open_.size() >= qv::kMaxJsonDepth) return false;
    open_.push_back(Open{DocNode{DocItems{}}, {}});
    return true;
  }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    error_ = ex.what();
    return false;
  }

  DocNode take_root() { return std::move(root_); }
  // The text is never empty, because DocReadResult::ok judges success by an empty error.
  std::string take_error() { return error_.empty() ? std::string("invalid JSON") : std::move(error_); }

 private:
  struct Open {
    DocNode node;
    std::string pending_key;
  };

  // With no container open the value is the document's root; otherwise it joins the innermost one,
  // and in an object it takes the pending key.
  bool add(DocNode value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return true;
    }
    Open& top = open_.back();
    if (auto* items = std::get_if<DocItems>(&top.node.data)) {
      items->push_back(std::move(value));
    } else {
      std::get<DocMembers>(top.node.data).emplace_back(std::move(top.pending_key), std::move(value));
    }
    return true;
  }

  bool close() {
    // The node is moved out before the pop destroys its stack entry, and add then sees the parent
    // on top.
    DocNode done = std::move(open_.back().node);
    open_.pop_back();
    return add(std::move(done));
  }

  std::vector<Open> open_;
  DocNode root_;
  std::string error_;
};

}  // namespace

DocReadResult read_doc_json(std::string_view text) {
  DocBuilder builder;
  DocReadResult result;
  if (SaxJson::sax_parse(text.begin(), text.end(), &builder)) {
    result.root = builder.take_root();
  } else {
    result.error = builder.take_error();
  }
  return result;
}

std::string bind_record(const DocNode& node, const std::vector<std::string_view>& fields, std::string_view record,
                        std::vector<const DocNode*>& slots) {
  // The slots point into node and are valid only as long as it is. A missing field is no error
  // here; the caller must check for null slots.
  slots.assign(fields.size(), nullptr);
  if (const DocMembers* members = node.as_object()) {
    for (const auto& [name, value] : *members) {
      for (std::size_t at = 0; at < fields.size(); ++at) {
        if (fields[at] != name) continue;
        if (slots[at]) return "duplicate field `" + name + "`";
        slots[at] = &value;
      }
    }
    return {};
  }
  if (const DocItems* items = node.as_array()) {
    if (items->size() > fields.size()) {
      return "invalid length " + std::to_string(items->size()) + ", expected struct " + std::string(record) +
             " with " + std::to_string(fields.size()) + " elements";
    }
    // A shorter array leaves the trailing slots null: two items for three fields fill slots 0 and
    // 1.
    for (std::size_t at = 0; at < items->size(); ++at) slots[at] = &(*items)[at];
    return {};
  }
  return "invalid type, expected struct " + std::string(record);
}

qv::JsonValue to_json_value(const DocNode& node) {
  // The case numbers are positions in DocNode's variant, so reordering its alternatives means
  // changing them too. Null, at position 0, falls to the default.
  switch (node.data.index()) {
    case 1:
      return qv::JsonValue::boolean(std::get<bool>(node.data));
    case 2: {
      auto number = qv::JsonValue::from_number_text(std::get<DocNode::Number>(node.data).text);
      // Number text that the engine does not accept becomes null, and the conversion goes on.
      return number ? std::move(*number) : qv::JsonValue::null();
    }
    case 3:
      return qv::JsonValue::text(std::get<std::string>(node.data));
    case 4: {
      qv::JsonArray items;
      for (const DocNode& item : std::get<DocItems>(node.data)) items.push_back(to_json_value(item));
      return qv::JsonValue::array(std::move(items));
    }
    case 5: {
      qv::JsonObjectBuilder members;
      for (const auto& [name, value] : std::get<DocMembers>(node.data)) members.set(name, to_json_value(value));
      return qv::JsonValue::object(std::move(members).finish());
    }
    default:
      return qv::JsonValue::null();
  }
}

}  // namespace torvyn
