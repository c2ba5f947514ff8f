/*
 * Reads one raw input as a finite double, choosing the way by its tag, or builds a message from
 * the symbol and the quoted input. Integers and floats are taken directly and JSON numbers are
 * read from their digits. Raw texts and JSON strings leave the switch and share the cleaning and
 * parsing below it.
 */
#include "coerce/number_input.h"

#include <cmath>
#include <optional>
#include <string>

#include "coerce/text_forms.h"
#include "num/number_read.h"
#include "text/text_util.h"

namespace qv {

TextResult<double> read_number_input(const RawInput& raw, std::string_view symbol) {
  auto message = [&](std::string_view middle, std::string_view tail) {
    std::string text(symbol);
    text += middle;
    text += raw_input_shown_text(raw);
    text += tail;
    return text_failure(std::move(text));
  };
  auto finite = [&](double x) -> TextResult<double> {
    if (!std::isfinite(x)) return message(": ", " is not a finite number");
    return x;
  };
  switch (raw_tag(raw)) {
    case RawTag::Int: return static_cast<double>(std::get<std::int64_t>(raw));
    case RawTag::Float: return finite(std::get<double>(raw));
    case RawTag::Text: break;
    case RawTag::Json: {
      const JsonValue& json = std::get<JsonValue>(raw);
      if (json.is_bool()) return message(": expected a number, got ", "");
      if (json.is_number()) {
        std::optional<double> x = read_decimal_text(*json.number_text());
        if (!x || !std::isfinite(*x)) return message(": ", " is not a number");
        return *x;
      }
      if (!json.is_string()) return message(": ", " is not a number");
      break;
    }
  }
  // The switch lets only texts and JSON strings get this far, so as_string() has a string to point
  // to.
  const std::string& text =
      raw_tag(raw) == RawTag::Text ? std::get<std::string>(raw) : *std::get<JsonValue>(raw).as_string();
  std::string cleaned = replace_minus_signs(text);
  // Commas are dropped wherever they stand, so "1,234.5" is parsed as "1234.5" and "1,5" as "15".
  std::erase(cleaned, ',');
  std::optional<double> x = parse_float_text(cleaned);
  if (!x) return message(": ", " is not a number");
  return finite(*x);
}

}  // namespace qv
