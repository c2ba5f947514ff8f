#pragma once
// Explanation templates: English sentences with placeholders such as {out:d}
// and {in:v1}, filled from the inputs and outputs of a solve.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "json/value.h"

namespace qv {

struct Placeholder {
  std::string_view prefix;  // "in", "out", "val" or "unit"
  std::string_view name;
  std::size_t length;       // bytes after the "{", the "}" included
};

// Reads "PREFIX:NAME}" at the start of the text that follows a "{".
std::optional<Placeholder> parse_placeholder(std::string_view text);

// `values` holds "inputs" and "outputs", objects of entries {"value", "unit"}.
// No text when any placeholder cannot be filled.
std::optional<std::string> fill_explanation(std::string_view template_text, const JsonValue& values);

// One JSON value as explanations show it (numbers to 6 significant digits,
// true as "yes", a complex number as "3 - 4i"); no text for null or for a
// container holding null.
std::optional<std::string> explain_value_text(const JsonValue& v);

}  // namespace qv
