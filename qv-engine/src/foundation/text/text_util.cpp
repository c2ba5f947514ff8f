#include "text/text_util.h"

#include <algorithm>
#include <optional>

#include <unicode/utf8.h>

#include "text/unicode.h"
#include "text/utf8.h"

namespace qv {

namespace {

bool is_valid_utf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t at = 0;
  while (at < length) {
    UChar32 c = 0;
    U8_NEXT(bytes, at, length, c);
    if (c < 0) return false;
  }
  return true;
}

// utf8_decode_next without its work for the common case: an ASCII byte that
// no stray continuation byte follows is its own character.
char32_t decode_next(std::string_view text, std::size_t& offset) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  const bool alone = offset + 1 == text.size() || !utf8_is_continuation(static_cast<unsigned char>(text[offset + 1]));
  if (lead < 0x80 && alone) {
    ++offset;
    return lead;
  }
  return utf8_decode_next(text, offset);
}

// Whether the character at `offset` is white space, when it is an ASCII byte
// no stray continuation byte follows (as decode_next reads it); none for any
// other, which needs the full decoding.
std::optional<bool> ascii_white_space_at(std::string_view text, std::size_t offset) {
  const auto byte = static_cast<unsigned char>(text[offset]);
  if (byte >= 0x80) return std::nullopt;
  if (offset + 1 < text.size() && utf8_is_continuation(static_cast<unsigned char>(text[offset + 1]))) {
    return std::nullopt;
  }
  return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

}  // namespace

std::string_view trim_leading_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    // Most texts are ASCII: such a byte is judged without decoding or asking ICU.
    if (std::optional<bool> white = ascii_white_space_at(text, begin)) {
      if (!*white) break;
      ++begin;
      continue;
    }
    std::size_t next = begin;
    if (!is_white_space(decode_next(text, next))) break;
    begin = next;
  }
  return text.substr(begin);
}

std::string_view trim_white_space(std::string_view text) {
  text = trim_leading_white_space(text);
  std::size_t end = text.size();
  while (end > 0) {
    std::size_t start = end - 1;
    // The last byte, when ASCII, is a character of its own.
    if (std::optional<bool> white = ascii_white_space_at(text.substr(0, end), start)) {
      if (!*white) break;
      end = start;
      continue;
    }
    while (start > 0 && utf8_is_continuation(static_cast<unsigned char>(text[start]))) --start;
    std::size_t probe = start;
    if (!is_white_space(decode_next(text, probe))) break;
    end = start;
  }
  return text.substr(0, end);
}

std::string lower_text(std::string_view text) {
  // Below U+0080 only A-Z have a lowercase, so ICU is asked about other texts only.
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii && is_valid_utf8(text)) return utf8_lower(text);
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string concat(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  std::string out;
  out.reserve(size);
  for (std::string_view piece : pieces) out += piece;
  return out;
}

std::string underscores_as_spaces(std::string_view name) {
  std::string words(name);
  for (char& c : words) c = c == '_' ? ' ' : c;
  return words;
}

std::string replace_minus_signs(std::string_view text) {
  static constexpr std::string_view kMinusSign = "\xE2\x88\x92";
  // Most texts have none: the lead byte of the sign never occurs in them.
  if (text.find(kMinusSign.front()) == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    if (text.substr(at, kMinusSign.size()) == kMinusSign) {
      out.push_back('-');
      at += kMinusSign.size();
    } else {
      out.push_back(text[at++]);
    }
  }
  return out;
}

}  // namespace qv
