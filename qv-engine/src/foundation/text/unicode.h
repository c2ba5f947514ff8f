#pragma once
// Unicode character properties and full case mappings of UTF-8 text, from
// ICU's character database.
#include <optional>
#include <string>
#include <string_view>

namespace qv {

bool is_white_space(char32_t c);
bool is_alphabetic(char32_t c);
bool is_lowercase(char32_t c);
bool is_uppercase(char32_t c);

// "\u2070", "\u00B9" ... "\u2079": the digit a superscript writes, or none.
inline std::optional<int> superscript_digit(char32_t c) {
  if (c == U'\u2070') return 0;
  if (c == U'\u00B9') return 1;
  if (c == U'\u00B2') return 2;
  if (c == U'\u00B3') return 3;
  if (c >= U'\u2074' && c <= U'\u2079') return static_cast<int>(c - U'\u2070');
  return std::nullopt;
}

// Full mappings (a character may become several, as ß becomes SS); lowercasing
// applies the final-sigma rule to the whole text.
std::string utf8_upper(std::string_view text);
std::string utf8_lower(std::string_view text);

}  // namespace qv
