#pragma once
// Character (Unicode scalar value) positions in valid UTF-8 text. Counting the
// bytes that are not continuation bytes is exact because texts are always valid.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

inline bool utf8_is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length in bytes of the sequence that starts with `lead`. Any byte that is
// neither ASCII nor a two- or three-byte lead counts as 4, a stray
// continuation byte too: callers clip the length at the end of the text.
inline std::size_t utf8_lead_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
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

// Every character of a text that may not be valid: a byte that starts no
// valid sequence decodes to U+FFFD (which the unit and question readers refuse).
std::u32string utf8_decode_all(std::string_view text);
std::string utf8_encode_all(std::u32string_view text);

}  // namespace qv
