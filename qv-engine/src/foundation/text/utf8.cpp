/*
 * Converts between UTF-8 bytes and Unicode characters, and between byte offsets and character
 * positions. The counting and offset functions scan linearly and rest on one test, whether a byte
 * is a continuation byte, so they presume valid text. utf8_decode_next shares that presumption,
 * while utf8_decode_all lets ICU check each sequence.
 */
#include "text/utf8.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace qv {

std::size_t utf8_char_count(std::string_view text) { return utf8_chars_before(text, text.size()); }

// A character counts as soon as its lead byte lies before byte_end, so an offset inside a
// character includes it: for "aé" (three bytes) and byte_end 2 the result is 2.
std::size_t utf8_chars_before(std::string_view text, std::size_t byte_end) {
  if (byte_end > text.size()) byte_end = text.size();
  std::size_t count = 0;
  for (std::size_t i = 0; i < byte_end; ++i) {
    if (!utf8_is_continuation(static_cast<unsigned char>(text[i]))) ++count;
  }
  return count;
}

std::size_t utf8_byte_offset(std::string_view text, std::size_t char_index) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (utf8_is_continuation(static_cast<unsigned char>(text[i]))) continue;
    if (seen == char_index) return i;
    ++seen;
  }
  return text.size();
}

std::size_t utf8_char_length_at(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return 0;
  std::size_t end = offset + 1;
  while (end < text.size() && utf8_is_continuation(static_cast<unsigned char>(text[end]))) ++end;
  return end - offset;
}

char32_t utf8_decode_next(std::string_view text, std::size_t& offset) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // The offset must be below the text's size, because the lead byte is read whatever length comes
  // back.
  std::size_t length = utf8_char_length_at(text, offset);
  unsigned char lead = byte(offset);
  // The mask strips the length marker from the lead byte and each later byte adds six bits: C3 A9
  // gives 3, then 3 << 6 | 0x29 = 0xE9.
  char32_t cp = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
  for (std::size_t i = 1; i < length; ++i) cp = (cp << 6) | (byte(offset + i) & 0x3F);
  offset += length;
  return cp;
}

void utf8_append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::u32string utf8_decode_all(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  // U8_NEXT takes signed 32-bit indices, so at most INT32_MAX bytes are decoded.
  const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
  std::int32_t i = 0;
  while (i < length) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    // U8_NEXT reports an ill-formed sequence as a negative value and still advances i, so the loop
    // ends on any input.
    out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
  }
  return out;
}

std::string utf8_encode_all(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    std::uint8_t buffer[4];
    std::int32_t n = 0;
    // The macro checks neither the value nor the space; four bytes hold any code point up to
    // 0x10FFFF.
    U8_APPEND_UNSAFE(buffer, n, static_cast<UChar32>(c));
    out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
  }
  return out;
}

}  // namespace qv
