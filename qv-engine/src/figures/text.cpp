/*
 * Shortens, recases and escapes the texts shown in figures, with no shared state. Cut positions
 * are counted in characters and then turned into byte offsets, so a multi-byte character is not
 * split. Escaping lengthens a text, so a label has to be shortened before it is escaped, or the
 * cut can land inside an entity.
 */
#include "figures/text.h"

#include "num/sigfig.h"
#include "py/unicode.h"
#include "py/utf8.h"

namespace qv::fig {

std::string truncate_label(std::string_view text, std::size_t n) {
  if (utf8_char_count(text) <= n) return std::string(text);
  // With n = 60 a longer text keeps 57 characters before the dots. Below 3 the unsigned n - 3
  // would wrap around.
  std::string_view kept = text.substr(0, utf8_byte_offset(text, n - 3));
  // Drop trailing white space character by character from the end.
  while (!kept.empty()) {
    std::size_t last = kept.size() - 1;
    while (last > 0 && utf8_is_continuation(static_cast<unsigned char>(kept[last]))) --last;
    // Decoding advances its offset, so it gets a copy and last still marks where to cut.
    std::size_t at = last;
    if (!is_white_space(utf8_decode_next(kept, at))) break;
    kept = kept.substr(0, last);
  }
  return std::string(kept) + "...";
}

std::string keep_last_chars(std::string_view text, std::size_t n) {
  std::size_t count = utf8_char_count(text);
  if (count <= n) return std::string(text);
  // Ten characters with n = 6 skip 10 - 4 = 6 and keep the last four.
  return ".." + std::string(text.substr(utf8_byte_offset(text, count - (n - 2))));
}

std::string capitalize_first(std::string_view text) {
  if (text.empty()) return {};
  std::size_t first = utf8_char_length_at(text, 0);
  return utf8_upper(text.substr(0, first)) + std::string(text.substr(first));
}

std::string decapitalize_first(std::string_view text) {
  std::size_t at = 0;
  std::size_t chars = 0;
  bool ordinary = true;
  while (at < text.size()) {
    char32_t c = utf8_decode_next(text, at);
    if (is_white_space(c)) break;
    // A hyphen is not lowercase either, so "Cross-section" stays as it is.
    ordinary = ordinary && (chars == 0 ? is_uppercase(c) : is_lowercase(c));
    ++chars;
  }
  if (chars < 2 || !ordinary) return std::string(text);
  std::size_t first = utf8_char_length_at(text, 0);
  return utf8_lower(text.substr(0, first)) + std::string(text.substr(first));
}

std::string strip_parenthetical(std::string_view text) {
  if (text.empty() || text.back() != ')') return std::string(text);
  // The last " (" counts: "Speed (km/h) (max)" becomes "Speed (km/h)".
  std::size_t open = text.rfind(" (");
  if (open == std::string_view::npos) return std::string(text);
  return std::string(text.substr(0, open));
}

std::string xml_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string fs4(double x) { return format_significant(4, x); }

}  // namespace qv::fig
