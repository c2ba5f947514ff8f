#pragma once
// ASCII character classes and case, for the parts of a text that only ASCII
// may write: digits of numbers, keywords, marks. Bytes and code points
// outside ASCII are never digits and keep their case.
#include <string>
#include <string_view>

namespace qv {

constexpr bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// At least one character, every one an ASCII digit.
constexpr bool all_ascii_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!is_ascii_digit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// "A" to "Z" lowered; every other byte kept.
inline std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace qv
