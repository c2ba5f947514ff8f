#pragma once
// Unicode character properties and full case mappings of UTF-8 text, from
// ICU's character database.
#include <string>
#include <string_view>

namespace qv {

bool is_white_space(char32_t c);
bool is_alphabetic(char32_t c);
bool is_lowercase(char32_t c);
bool is_uppercase(char32_t c);

// Full mappings (a character may become several, as ß becomes SS); lowercasing
// applies the final-sigma rule to the whole text.
std::string utf8_upper(std::string_view text);
std::string utf8_lower(std::string_view text);

}  // namespace qv
