#pragma once
// A JSON text read as written, for the embedded display documents: objects
// keep every member, a repeated name included, so that their readers can
// refuse a field given twice. Parts that are JSON values of their own become
// the engine's JsonValue.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "json/value.h"

namespace torvyn {

struct DocNode;
using DocMembers = std::vector<std::pair<std::string, DocNode>>;
using DocItems = std::vector<DocNode>;

struct DocNode {
  // Alternatives: null, boolean, number (its decimal text), string, array, object.
  struct Number {
    std::string text;
  };
  std::variant<std::monostate, bool, Number, std::string, DocItems, DocMembers> data;

  bool is_null() const { return data.index() == 0; }
  const std::string* as_string() const { return std::get_if<std::string>(&data); }
  const Number* as_number() const { return std::get_if<Number>(&data); }
  const DocItems* as_array() const { return std::get_if<DocItems>(&data); }
  const DocMembers* as_object() const { return std::get_if<DocMembers>(&data); }
};

struct DocReadResult {
  DocNode root;
  std::string error;  // empty on success; the reader's message with line and column
  bool ok() const { return error.empty(); }
};

// Strict JSON: one value, then only space, tab, line feed or carriage return.
DocReadResult read_doc_json(std::string_view text);

// The fields of one record, given either as an object (members matched by
// exact name, other names skipped) or as an array of the fields in order.
// Fills one slot per field (null when not given) and returns an error text for
// a field given twice ("duplicate field `NAME`"), an array longer than the
// record, or a node that is neither; `record` names the record in that text.
std::string bind_record(const DocNode& node, const std::vector<std::string_view>& fields, std::string_view record,
                        std::vector<const DocNode*>& slots);

// The node as the engine's JSON value; a repeated member keeps its first
// position and takes the later value, as the engine's own reader does.
qv::JsonValue to_json_value(const DocNode& node);

}  // namespace torvyn
