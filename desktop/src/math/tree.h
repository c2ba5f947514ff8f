#pragma once
// Typeset formula trees: a node is a JSON array whose first element is its tag.
#include <optional>
#include <string>

#include "json/value.h"

namespace torvyn {

// Nothing when the tree can be laid out; otherwise the first fault found,
// depth first, as a short diagnostic text.
std::optional<std::string> validate_math(const qv::JsonValue& node);

// ["g", copy of the nodes].
qv::JsonValue group_node(const qv::JsonArray& nodes);

// The tag of a node, or nothing when the value is not a node (not an array,
// empty, or a first element that is not a string).
const std::string* node_tag(const qv::JsonValue& node);

}  // namespace torvyn
