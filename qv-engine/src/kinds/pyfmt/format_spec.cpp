/*
 * Parses a format specification into its fields and supplies the padding and digit grouping that
 * act on finished text. The parser first decodes the UTF-8, so that a fill may be any character,
 * then moves a single cursor from left to right. Each field is optional but the order is fixed, so
 * a field out of place is left over at the end and makes the spec invalid. Grouping must come
 * before a plus sign is added and before padding, since it looks for digits at the very start or
 * after a minus.
 */
#include "pyfmt/format_spec.h"
#include "text/ascii.h"
#include "text/utf8.h"

namespace qv {

namespace {

// Decodes UTF-8 into scalar values; nothing for a malformed text.
std::optional<std::u32string> decode_utf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra;
    char32_t c;
    if (lead < 0x80) { extra = 0; c = lead; }
    else if ((lead & 0xE0) == 0xC0) { extra = 1; c = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; c = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; c = lead & 0x07; }
    else return std::nullopt;
    // The sequence needs extra + 1 bytes, so a three-byte lead with only two bytes left is refused
    // before anything past the end is read.
    if (text.size() - i <= static_cast<std::size_t>(extra)) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (next & 0x3F);
    }
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

bool is_align(char32_t c) { return c == U'<' || c == U'>' || c == U'=' || c == U'^'; }

// Reads a run of decimal digits at `at` into `value`; false on 64-bit overflow.
bool read_digits(const std::u32string& s, std::size_t& at, std::uint64_t& value) {
  value = 0;
  for (; at < s.size() && is_ascii_digit(s[at]); ++at) {
    const std::uint64_t digit = s[at] - U'0';
    // Tests before multiplying, so the product cannot wrap: after 1844674407370955161 a digit 5
    // still fits 64 bits, a 6 does not.
    if (value > (UINT64_MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

void append_repeated(std::string& out, char32_t fill, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) utf8_append(out, fill);
}

}  // namespace

std::optional<FormatSpec> parse_format_spec(std::string_view text) {
  std::optional<std::u32string> decoded = decode_utf8(text);
  if (!decoded) return std::nullopt;
  const std::u32string& s = *decoded;
  FormatSpec spec;
  std::size_t at = 0;

  // The second character is tested first, so that an alignment character can itself be the fill:
  // ">^8" centres with '>' as fill.
  if (s.size() >= 2 && is_align(s[1])) {
    spec.fill = s[0];
    spec.align = static_cast<char>(s[1]);
    at = 2;
  } else if (!s.empty() && is_align(s[0])) {
    spec.align = static_cast<char>(s[0]);
    at = 1;
  }
  if (at < s.size() && (s[at] == U'+' || s[at] == U'-' || s[at] == U' ')) spec.sign = static_cast<char>(s[at++]);
  if (at < s.size() && s[at] == U'z') ++at;  // accepted, without effect
  if (at < s.size() && s[at] == U'#') { spec.alternate = true; ++at; }
  // Only the first zero is the flag; the rest belong to the width, so "0012" means zero padding to
  // width 12.
  if (at < s.size() && s[at] == U'0') { spec.zero = true; ++at; }

  std::uint64_t width = 0;
  // An absent width passes too: read_digits succeeds on an empty run and leaves 0.
  if (!read_digits(s, at, width) || width > kMaxFormatWidth) return std::nullopt;
  spec.width = static_cast<std::uint32_t>(width);

  if (at < s.size() && (s[at] == U',' || s[at] == U'_')) spec.grouping = static_cast<char>(s[at++]);

  if (at < s.size() && s[at] == U'.') {
    ++at;
    const std::size_t digits_from = at;
    // Unlike the width, a precision needs at least one digit after its point.
    if (!read_digits(s, at, spec.precision) || at == digits_from) return std::nullopt;
    spec.has_precision = true;
  }

  // One remaining character is taken as the type without checking which it is; the callers decide
  // what they support.
  if (s.size() - at > 1) return std::nullopt;
  if (at < s.size()) utf8_append(spec.type, s[at]);

  // An explicit alignment wins over the zero flag: "05" pads with zeros after the sign, while
  // "*<05" keeps '*' and '<'.
  if (spec.zero && spec.align == '\0') {
    spec.fill = U'0';
    spec.align = '=';
  }
  return spec;
}

std::string pad_to_width(const FormatSpec& spec, std::string_view sign, std::string_view prefix,
                         std::string_view body, char default_align) {
  const std::size_t n = utf8_char_count(sign) + utf8_char_count(prefix) + utf8_char_count(body);
  std::string out;
  // Text that already fills the width is returned whole, never cut.
  if (spec.width <= n) {
    out.reserve(sign.size() + prefix.size() + body.size());
    out.append(sign).append(prefix).append(body);
    return out;
  }
  const std::size_t pad = spec.width - n;
  const char align = spec.align != '\0' ? spec.align : default_align;
  switch (align) {
    case '<':
      out.append(sign).append(prefix).append(body);
      append_repeated(out, spec.fill, pad);
      break;
    // The fill goes between sign or prefix and the digits: "-" and "42" at width 6 with fill '0'
    // give "-00042".
    case '=':
      out.append(sign).append(prefix);
      append_repeated(out, spec.fill, pad);
      out.append(body);
      break;
    case '^':
      append_repeated(out, spec.fill, pad / 2);
      out.append(sign).append(prefix).append(body);
      // An odd remainder goes to the right: a pad of 5 puts 2 before the text and 3 after it.
      append_repeated(out, spec.fill, pad - pad / 2);
      break;
    default:  // '>'
      append_repeated(out, spec.fill, pad);
      out.append(sign).append(prefix).append(body);
      break;
  }
  return out;
}

std::string group_thousands(std::string_view text, char separator) {
  std::string out;
  std::size_t at = 0;
  if (!text.empty() && text[0] == '-') {
    out.push_back('-');
    at = 1;
  }
  std::size_t run_end = at;
  while (run_end < text.size() && text[run_end] >= '0' && text[run_end] <= '9') ++run_end;
  const std::size_t run = run_end - at;
  out.reserve(text.size() + run / 3);
  for (std::size_t i = 0; i < run; ++i) {
    // A separator precedes a digit when the digits left, itself included, are a multiple of three:
    // in "1234567" that holds at indices 1 and 4, giving "1,234,567".
    if (i != 0 && (run - i) % 3 == 0) out.push_back(separator);
    out.push_back(text[at + i]);
  }
  // The point, fraction, exponent or a word such as "inf" follows ungrouped.
  out.append(text.substr(run_end));
  return out;
}

}  // namespace qv
