/*
 * Shortens, recases, escapes and measures the short strings that go into figures. Cuts are counted
 * in characters and then converted to byte offsets, so a multi-byte character is not split.
 * fit_width builds on the other two main parts: it measures with text_width and shortens with
 * truncate_label until the result fits.
 */
#include "figures/text.h"

#include "num/sigfig.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace qv::fig {

namespace {

// The byte where a cut of the first `bytes` bytes should end: before the last
// space, hyphen or separating sign when that keeps at least half of them, else
// unchanged.
std::size_t word_boundary_cut(std::string_view text, std::size_t bytes) {
  if (bytes >= text.size()) return bytes;
  const char next = text[bytes];
  if (next == ' ' || next == '-' || next == ',' || next == ';') return bytes;  // the cut already ends a word
  const std::size_t boundary = text.substr(0, bytes).find_last_of(" -,;/");
  // A boundary too near the start would lose too much, so the word is broken instead. "Stopping
  // sight distance" cut at 12 bytes has its boundary at 8, which is at least 6, and ends as
  // "Stopping".
  if (boundary == std::string_view::npos || boundary < bytes / 2) return bytes;
  return boundary;
}

}  // namespace

// n must be at least 3, since n - 3 is unsigned and would wrap below that. The result can be much
// shorter than n after the word and bracket rules.
std::string truncate_label(std::string_view text, std::size_t n) {
  if (utf8_char_count(text) <= n) return std::string(text);
  std::string_view kept = text.substr(0, word_boundary_cut(text, utf8_byte_offset(text, n - 3)));
  // Drop trailing white space character by character from the end.
  while (!kept.empty()) {
    // White space beyond ASCII takes several bytes, so the loop backs up to the lead byte and
    // decodes the whole character before testing it.
    std::size_t last = kept.size() - 1;
    while (last > 0 && utf8_is_continuation(static_cast<unsigned char>(kept[last]))) --last;
    std::size_t at = last;
    if (!is_white_space(utf8_decode_next(kept, at))) break;
    kept = kept.substr(0, last);
  }
  // A cut inside a bracket ("initial tangent (x...") cuts before the bracket
  // instead; the "..." stays only where words after the bracket are lost.
  const std::size_t open = kept.rfind(" (");
  if (open != std::string_view::npos && open > 0 && kept.find(')', open) == std::string_view::npos) {
    // "Slope (rise over run)" with n = 20 is first cut to "Slope (rise over"; nothing follows the
    // closing bracket, so the result is "Slope" without dots.
    const std::size_t close = text.find(')', open);
    const bool more_after = close != std::string_view::npos && !trim_white_space(text.substr(close + 1)).empty();
    return std::string(text.substr(0, open)) + (more_after ? "..." : "");
  }
  return std::string(kept) + "...";
}

std::string keep_last_chars(std::string_view text, std::size_t n) {
  std::size_t count = utf8_char_count(text);
  if (count <= n) return std::string(text);
  // The two dots count towards n: "Engineer" with n = 6 becomes "..neer".
  return ".." + std::string(text.substr(utf8_byte_offset(text, count - (n - 2))));
}

std::string capitalize_first(std::string_view text) {
  if (text.empty()) return {};
  std::size_t first = utf8_char_length_at(text, 0);
  // The new first character may differ in length from the old one, so the text is joined from two
  // parts and not changed in place.
  return utf8_upper(text.substr(0, first)) + std::string(text.substr(first));
}

std::string decapitalize_first(std::string_view text) {
  std::size_t at = 0;
  std::size_t chars = 0;
  bool ordinary = true;
  while (at < text.size()) {
    char32_t c = utf8_decode_next(text, at);
    if (is_white_space(c)) break;
    // The whole first word is examined before anything changes. A digit or hyphen also fails the
    // lowercase test, so such a word keeps its capital.
    ordinary = ordinary && (chars == 0 ? is_uppercase(c) : is_lowercase(c));
    ++chars;
  }
  if (chars < 2 || !ordinary) return std::string(text);
  std::size_t first = utf8_char_length_at(text, 0);
  return utf8_lower(text.substr(0, first)) + std::string(text.substr(first));
}

std::string strip_parenthetical(std::string_view text) {
  if (text.empty() || text.back() != ')') return std::string(text);
  std::size_t open = text.rfind(" (");
  if (open == std::string_view::npos) return std::string(text);
  // open is the space, so the bracket itself stands at open + 1.
  if (formula_bracket(text, open + 1)) return std::string(text);  // "t / (2h)" ends with its formula
  return std::string(text.substr(0, open));
}

bool formula_bracket(std::string_view text, std::size_t open) {
  std::size_t before = open;
  while (before > 0 && text[before - 1] == ' ') --before;
  // In "t / (2h)" the bracket is at 4; skipping the space leads to "/" at 2, so the answer is
  // true. A bracket at the start of the text gives false.
  return before > 0 && std::string_view("/*^+-=").find(text[before - 1]) != std::string_view::npos;
}

std::string xml_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Going byte by byte is enough, because these four characters never occur inside a multi-byte
  // UTF-8 sequence. A single pass also keeps the "&" of an entity just written from being escaped
  // again.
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

std::string counted(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

namespace {

// Advance widths of the printable ASCII characters in units of 1/2048 em,
// from the embedded DejaVu Sans and DejaVu Sans Bold; DejaVu Sans Mono has
// 1233 for every character.
constexpr int kSansAdvance[95] = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,  1303, 1303, 1303,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087, 2048, 1401, 1405, 1430, 1577, 1294,
    1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612, 1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403,
    1251, 1403, 799,  690,  799,  1716, 1024, 1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186,
    569,  1995, 1298, 1253, 1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716};
constexpr int kBoldAdvance[95] = {
    713,  934,  1067, 1716, 1425, 2052, 1786, 627,  936,  936,  1071, 1716, 778,  850,  778,  748,  1425, 1425, 1425,
    1425, 1425, 1425, 1425, 1425, 1425, 1425, 819,  819,  1716, 1716, 1716, 1188, 2048, 1585, 1561, 1503, 1700, 1399,
    1399, 1681, 1714, 762,  762,  1587, 1305, 2038, 1714, 1741, 1501, 1741, 1577, 1475, 1397, 1663, 1585, 2259, 1579,
    1483, 1485, 936,  748,  936,  1716, 1024, 1024, 1382, 1466, 1214, 1466, 1389, 891,  1466, 1458, 702,  702,  1362,
    702,  2134, 1458, 1407, 1466, 1466, 1010, 1219, 979,  1458, 1335, 1892, 1321, 1335, 1192, 1458, 748,  1458, 1716};
constexpr int kMonoAdvance = 1233;
constexpr int kOtherAdvance = 1400;  // a generous width for characters beyond ASCII

// The tables start at the space, hence c - 32, and the range test before it keeps the index within
// 0 to 94.
int advance(char32_t c, Face face) {
  if (face == Face::Mono) return kMonoAdvance;
  if (c < 32 || c > 126) return kOtherAdvance;
  return face == Face::Bold ? kBoldAdvance[c - 32] : kSansAdvance[c - 32];
}

}  // namespace

// Adds up advances without kerning. Ten Mono characters at size 12 give 12330 / 2048 * 12, about
// 72.2.
double text_width(std::string_view text, Face face, double size) {
  double units = 0.0;
  std::size_t at = 0;
  while (at < text.size()) units += advance(utf8_decode_next(text, at), face);
  return units / 2048.0 * size;
}

std::string fit_width(std::string_view text, double max_width, Face face, double size) {
  if (text_width(text, face, size) <= max_width) return std::string(text);
  std::size_t n = utf8_char_count(text);
  // Tries one character less each time, because widths differ from character to character and the
  // right count cannot be computed directly. It stops at 3, the least truncate_label accepts,
  // whatever the width.
  while (n > 3) {
    std::string cut = truncate_label(text, n);
    if (text_width(cut, face, size) <= max_width) return cut;
    --n;
  }
  return truncate_label(text, 3);
}

}  // namespace qv::fig
