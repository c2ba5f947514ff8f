#pragma once
// Character helpers shared by the tokenizer and the readers of written values.
#include <string_view>
#include <vector>

namespace qv::ask {

// The characters of UTF-8 text; a byte that starts no valid sequence reads as U+FFFD.
std::vector<char32_t> decode_chars(std::string_view text);

// General category Nd, Nl or No (digits of any script, superscripts, fractions).
bool is_numeric_char(char32_t c);

}  // namespace qv::ask
