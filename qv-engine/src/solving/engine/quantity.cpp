// Reading number inputs: quantities with units, and plain numbers.
#include <cmath>
#include <utility>

#include "coerce/text_forms.h"
#include "engine/solve.h"
#include "num/number_read.h"
#include "text/ascii.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace qv {

namespace {

// The signed number at the front of `text` and where it ends, or none.
std::optional<std::pair<double, std::size_t>> leading_number(std::string_view text) {
  const std::size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  const DecimalPrefix number = read_decimal_prefix(text.substr(sign));
  if (number.end == 0) return std::nullopt;
  const std::size_t end = sign + number.end;
  if (number.short_value) return std::pair(text[0] == '-' ? -*number.short_value : *number.short_value, end);
  std::optional<double> value = read_decimal_text(text.substr(0, end));
  if (!value) return std::nullopt;
  return std::pair(*value, end);
}

bool has_letter_other_than_e(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const char32_t c = utf8_decode_next(text, at);
    const bool ascii_letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (ascii_letter && c != 'e' && c != 'E') return true;
    if (c >= 0xAA && is_alphabetic(c)) return true;
  }
  return false;
}

// Only digits, points, signs and exponent marks: no white space to drop, no
// fraction bar and no letter to refuse, so the text is read as it is.
bool has_decimal_characters_only(std::string_view text) {
  for (char c : text) {
    if (!is_ascii_digit(c) && c != '.' && c != '+' && c != '-' && c != 'e' && c != 'E') return false;
  }
  return true;
}

// A written number that is infinite or NaN ("1/nan", "inf/2", "1e308/1e-308",
// "1e999") is not a number a procedure can use.
std::optional<double> finite(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<double> read_plain_number_text(std::string_view written) {
  if (has_decimal_characters_only(written)) return finite(read_decimal_text(written));
  std::string text;
  text.reserve(written.size());
  std::size_t at = 0;
  while (at < written.size()) {
    const std::size_t start = at;
    const char32_t c = utf8_decode_next(written, at);
    if (!is_white_space(c)) text.append(written.substr(start, at - start));
  }
  std::optional<double> value;
  if (const std::size_t slash = text.find('/'); slash != std::string::npos) {
    std::optional<double> numerator = read_decimal_text(std::string_view(text).substr(0, slash));
    std::optional<double> denominator = read_decimal_text(std::string_view(text).substr(slash + 1));
    if (!numerator || !denominator || *denominator == 0.0) return std::nullopt;
    // "1/inf" and "1/nan" are no more a number than "inf" is.
    if (!std::isfinite(*numerator) || !std::isfinite(*denominator)) return std::nullopt;
    value = *numerator / *denominator;
  } else if (!has_letter_other_than_e(text)) {
    value = read_decimal_text(text);
  }
  return finite(value);
}

// A printable ASCII byte other than the space: never white space, and
// always a character of its own at the end of a text.
bool is_plain_ascii(unsigned char c) { return c > ' ' && c < 0x7F; }

// Whether the text opens with a character that is not white space, judged
// without decoding: a plain byte no continuation byte follows. Texts that
// need more (or are empty) answer false and get the general trim.
bool opens_plain(std::string_view text) {
  if (text.empty() || !is_plain_ascii(static_cast<unsigned char>(text[0]))) return false;
  return text.size() == 1 || !utf8_is_continuation(static_cast<unsigned char>(text[1]));
}

// The spaces between a number and its unit, dropped as the general trim
// drops them.
std::string_view without_leading_ascii_spaces(std::string_view text) {
  while (!text.empty() && text[0] == ' ') {
    if (text.size() > 1 && utf8_is_continuation(static_cast<unsigned char>(text[1]))) break;
    text.remove_prefix(1);
  }
  return text;
}

}  // namespace

std::optional<QuantityView> split_quantity_text(const RawInput& raw, std::string_view default_unit) {
  switch (raw_tag(raw)) {
    case RawTag::Int: return QuantityView{static_cast<double>(std::get<std::int64_t>(raw)), default_unit};
    case RawTag::Float: return QuantityView{std::get<double>(raw), default_unit};
    case RawTag::Json: return std::nullopt;
    case RawTag::Text: break;
  }
  std::string_view text = std::get<std::string>(raw);
  if (!opens_plain(text)) text = trim_leading_white_space(text);
  std::optional<std::pair<double, std::size_t>> number = leading_number(text);
  if (!number) return std::nullopt;
  std::string_view unit = without_leading_ascii_spaces(text.substr(number->second));
  if (!opens_plain(unit) || !is_plain_ascii(static_cast<unsigned char>(unit.back()))) unit = trim_white_space(unit);
  if (unit.empty()) unit = default_unit;
  return QuantityView{number->first, unit};
}

std::optional<Quantity> parse_quantity_text(const RawInput& raw, std::string_view default_unit) {
  std::optional<QuantityView> quantity = split_quantity_text(raw, default_unit);
  if (!quantity) return std::nullopt;
  return Quantity{quantity->value, std::string(quantity->unit)};
}

SolveResponse read_quantity_input(std::string_view name, const RawInput& raw, const pack::Kind& kind) {
  // A kind without a unit takes a plain number or a percentage: "3 1" is nothing a user types.
  if (kind.unit.empty() || kind.unit == "1")
    return make_failure_response("INVALID_INPUT", concat({"cannot read ", name, "=", raw_input_shown_text(raw),
                                                          ": give a number for ", underscores_as_spaces(kind.name),
                                                          " (e.g. '3' or '3 %')."}));
  return make_failure_response("INVALID_INPUT", concat({"cannot read ", name, "=", raw_input_shown_text(raw),
                                                        ": give a number and a unit of ", underscores_as_spaces(kind.name), " (e.g. '3 ",
                                                        kind.unit, "')."}));
}

std::optional<double> read_plain_number(const RawInput& raw) {
  switch (raw_tag(raw)) {
    case RawTag::Int: return static_cast<double>(std::get<std::int64_t>(raw));
    case RawTag::Float: return std::get<double>(raw);
    case RawTag::Json: {
      std::optional<bool> b = std::get<JsonValue>(raw).as_bool();
      if (!b) return std::nullopt;
      return *b ? 1.0 : 0.0;
    }
    case RawTag::Text: break;
  }
  return read_plain_number_text(std::get<std::string>(raw));
}

}  // namespace qv
