/*
 * Formats an integer, given as sign and magnitude, in the base its type letter selects. The digits
 * are produced first, then changed to upper case and grouped, and pad_to_width finally joins them
 * with sign and prefix. A spec that does not parse, or whose type is no integer presentation, is
 * handed over to float formatting.
 */
#include <gmp.h>

#include "num/int_text.h"
#include "pyfmt/format_number.h"
#include "pyfmt/format_spec.h"
#include "text/utf8.h"

namespace qv {

namespace {

int base_of_type(char type) {
  switch (type) {
    case '\0': case 'd': case 'n': return 10;
    case 'b': return 2;
    case 'o': return 8;
    case 'x': case 'X': return 16;
    default: return 0;
  }
}

IntFormatResult format_char(bool negative, const BigInt& magnitude, const FormatSpec& spec) {
  // Surrogates and values above 0x10FFFF are not characters UTF-8 can encode; the test must
  // precede get_ui, which keeps only the low bits of a large number.
  const bool in_range = !negative && magnitude <= 0x10FFFF && !(magnitude >= 0xD800 && magnitude <= 0xDFFF);
  if (!in_range) return IntFormatResult::error("%c arg not in range(0x110000)");
  std::string body;
  utf8_append(body, static_cast<char32_t>(magnitude.get_ui()));
  // Characters align left by default, numbers right. Sign, grouping and precision play no part
  // here.
  return IntFormatResult::done(pad_to_width(spec, "", "", body, '<'));
}

// Inserts `separator` between groups of `group` digits counted from the right.
std::string insert_separators(const std::string& digits, char separator, std::size_t group) {
  std::string out;
  out.reserve(digits.size() + digits.size() / group);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Counting from the right, "deadbeef" in groups of four gets its separator at index 4:
    // "dead_beef".
    if (i != 0 && (digits.size() - i) % group == 0) out.push_back(separator);
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace

IntFormatResult format_int(bool negative, const BigInt& magnitude, std::string_view spec_text) {
  std::optional<FormatSpec> parsed = parse_format_spec(spec_text);
  // The type is kept as UTF-8, so more than one byte means a non-ASCII character.
  if (!parsed || parsed->type.size() > 1) return IntFormatResult::hand_over();
  const FormatSpec& spec = *parsed;
  const char type = spec.type.empty() ? '\0' : spec.type[0];

  if (type == 'c') return format_char(negative, magnitude, spec);
  const int base = base_of_type(type);
  if (base == 0) return IntFormatResult::hand_over();
  // Tested only after the hand-over, so ".2f" reaches float formatting while ".2d" and a bare ".2"
  // are errors.
  if (spec.has_precision) return IntFormatResult::error("Precision not allowed in integer format specifier");
  // A comma groups decimal digits only; '_' is accepted in every base.
  if (spec.grouping == ',' && base != 10) {
    return IntFormatResult::error(std::string("Cannot specify ',' with '") + type + "'.");
  }
  std::string digits;
  if (base == 10) {
    // Decimal digits obey the digit limit; the other bases have none.
    PyResult<std::string> decimal = bigint_to_decimal(magnitude);
    if (!decimal) return IntFormatResult::error(std::move(decimal.error().message));
    digits = std::move(decimal).value();
  } else {
    digits = magnitude.get_str(base);
  }
  if (type == 'X') {
    for (char& ch : digits) {
      if (ch >= 'a' && ch <= 'f') ch = static_cast<char>(ch - 'a' + 'A');
    }
  }
  if (spec.grouping != '\0') digits = insert_separators(digits, spec.grouping, base == 10 ? 3 : 4);

  const char* sign = negative ? "-" : spec.sign == '+' ? "+" : spec.sign == ' ' ? " " : "";
  std::string prefix;
  // The prefix repeats the type letter, case included, and is passed apart from the digits so that
  // '=' can fill between them: 255 under "#06x" gives "0x00ff".
  if (spec.alternate && base != 10) prefix = std::string("0") + type;
  return IntFormatResult::done(pad_to_width(spec, sign, prefix, digits, '>'));
}

}  // namespace qv
