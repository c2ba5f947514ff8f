/*
 * Checks formula trees recursively before they are laid out, and reads or builds the basic node
 * shape. validate_math tests the general form and the one two-character tag, then passes
 * one-character tags to validate_one_char, which calls back into validate_math for child nodes. An
 * empty optional means valid; the first fault travels up unchanged.
 */
#include "math/tree.h"

#include <cmath>
#include <string_view>

#include "json/write.h"

namespace torvyn {
namespace {

using Fault = std::optional<std::string>;

// The count leaves out the tag: ["f", x] reports "unknown node f with 1 arguments".
Fault unknown(const std::string& tag, std::size_t arguments) {
  return "unknown node " + tag + " with " + std::to_string(arguments) + " arguments";
}

Fault text_fault(const std::string& tag) { return tag + ": text"; }

bool is_finite_number(const qv::JsonValue& v) {
  auto d = v.as_double();
  return v.is_number() && d && std::isfinite(*d);
}

// Expects a non-empty array whose tag has exactly one character, which validate_math has
// established. Element 0 is the tag, so arg(1) is the first argument and n the argument count;
// each case must test n before it calls arg.
Fault validate_one_char(const std::string& tag, const qv::JsonArray& node) {
  const std::size_t n = node.size() - 1;
  auto arg = [&](std::size_t i) -> const qv::JsonValue& { return node[i]; };
  switch (tag[0]) {
    case 'g': {
      if (n < 1 || !arg(1).is_array()) return std::string("g: row");
      for (const auto& child : *arg(1).as_array())
        if (auto f = validate_math(child)) return f;
      return std::nullopt;
    }
    case 'i': case 'k': case 'n': case 'o': case 'p': case 'r': case 't':
      if (n < 1 || !arg(1).is_string()) return text_fault(tag);
      return std::nullopt;
    case 's':
      if (n < 1 || !is_finite_number(arg(1))) return std::string("s: em");
      return std::nullopt;
    // At least two arguments are needed, and only the first two are checked; the script tags below
    // insist on exactly two.
    case 'f':
      if (n < 2) return unknown(tag, n);
      if (auto f = validate_math(arg(1))) return f;
      return validate_math(arg(2));
    case '^': case '_':
      if (n != 2) return unknown(tag, n);
      if (auto f = validate_math(arg(1))) return f;
      return validate_math(arg(2));
    case 'q':
      if (n < 1) return unknown(tag, n);
      if (auto f = validate_math(arg(1))) return f;
      if (n >= 2) return validate_math(arg(2));
      return std::nullopt;
    case 'a':
      if (n != 2) return unknown(tag, n);
      if (!arg(1).is_string()) return text_fault(tag);
      return validate_math(arg(2));
    case 'd':
      if (n != 3) return unknown(tag, n);
      if (!arg(1).is_string() || !arg(2).is_string()) return text_fault(tag);
      return validate_math(arg(3));
    // Both limits must be present, with null standing for an absent one: ["L", "∑", null, null] is
    // valid.
    case 'L':
      if (n != 3) return unknown(tag, n);
      if (!arg(1).is_string()) return text_fault(tag);
      if (!arg(2).is_null())
        if (auto f = validate_math(arg(2))) return f;
      if (!arg(3).is_null()) return validate_math(arg(3));
      return std::nullopt;
    // Rows may be empty or differ in length. Cells are checked before the two texts, so a fault in
    // a cell is the one reported.
    case 'm': {
      if (n < 3) return unknown(tag, n);
      if (!arg(1).is_array()) return std::string("m: rows");
      for (const auto& row : *arg(1).as_array()) {
        if (!row.is_array()) return std::string("m: row");
        for (const auto& cell : *row.as_array())
          if (auto f = validate_math(cell)) return f;
      }
      if (!arg(2).is_string() || !arg(3).is_string()) return text_fault(tag);
      return std::nullopt;
    }
    default:
      return unknown(tag, n);
  }
}

}  // namespace

const std::string* node_tag(const qv::JsonValue& node) {
  const auto* items = node.as_array();
  if (items == nullptr || items->empty()) return nullptr;
  return (*items)[0].as_string();
}

std::optional<std::string> validate_math(const qv::JsonValue& node) {
  const std::string* tag = node_tag(node);
  if (tag == nullptr) return "not a node: " + qv::json_write(node);
  const auto& items = *node.as_array();
  const std::size_t arguments = items.size() - 1;
  // With another argument count this tag falls through to the length test below and is reported as
  // unknown.
  if (tag->size() == 2 && *tag == "^_" && arguments == 3) {
    for (std::size_t i = 1; i <= 3; ++i)
      if (auto f = validate_math(items[i])) return f;
    return std::nullopt;
  }
  // Also stops an empty tag, whose first character the switch would otherwise read.
  if (tag->size() != 1) return unknown(*tag, arguments);
  return validate_one_char(*tag, items);
}

qv::JsonValue group_node(const qv::JsonArray& nodes) {
  return qv::JsonValue::array({qv::JsonValue::text("g"), qv::JsonValue::array(nodes)});
}

}  // namespace torvyn
