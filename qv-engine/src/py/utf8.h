#pragma once
// Character (Unicode scalar value) positions in valid UTF-8 text. Counting the
// bytes that are not continuation bytes is exact because texts are always valid.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

inline bool utf8_is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length in bytes of the sequence that starts with `lead` (1 for a stray byte).
inline std::size_t utf8_lead_length(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// Number of characters in the text.
std::size_t utf8_char_count(std::string_view text);
// Number of characters before byte offset `byte_end`.
std::size_t utf8_chars_before(std::string_view text, std::size_t byte_end);
// Byte offset of character `char_index`; the byte length when it is at or past the end.
std::size_t utf8_byte_offset(std::string_view text, std::size_t char_index);
// Byte length of the character that starts at `offset` (0 at the end of the text).
std::size_t utf8_char_length_at(std::string_view text, std::size_t offset);

// Decodes the character at `offset` (which must start one) and advances past it.
char32_t utf8_decode_next(std::string_view text, std::size_t& offset);
void utf8_append(std::string& out, char32_t code_point);

}  // namespace qv
