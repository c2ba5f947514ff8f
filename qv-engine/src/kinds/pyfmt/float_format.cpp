#include <charconv>
#include <cmath>

#include "num/float_text.h"
#include "num/sigfig.h"
#include "pyfmt/format_number.h"
#include "pyfmt/format_spec.h"

namespace qv {

namespace {

// Fixed and exponent texts stop at this many digits after the point; no
// caller asks for more, and the text stays bounded.
constexpr std::uint64_t kMaxFixedDigits = 65535;

int bounded_digits(std::uint64_t p) { return static_cast<int>(p > kMaxFixedDigits ? kMaxFixedDigits : p); }

unsigned significant_count(std::uint64_t p) {
  return static_cast<unsigned>(p > kSignificantDigitsCap ? kSignificantDigitsCap : p);
}

std::string format_exponent(double x, std::uint64_t p) {
  if (!std::isfinite(x)) return format_significant(6, x);
  return decimal_text(x, std::chars_format::scientific, bounded_digits(p));
}

// The precision part of the simple grammar: '.', an optional '+', and digits
// that fit 64 bits; anything else means no precision.
std::optional<std::uint64_t> read_simple_precision(std::string_view part) {
  if (part.empty() || part[0] != '.') return std::nullopt;
  part.remove_prefix(1);
  if (!part.empty() && part[0] == '+') part.remove_prefix(1);
  if (part.empty()) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
  return value;
}

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The spec without padding: optional '+', optional grouping, precision, type.
// '_' groups like ',', so that it never hides the precision behind it.
std::string format_float_simple(double x, std::string_view spec) {
  bool plus = false;
  char grouping = '\0';
  if (!spec.empty() && spec[0] == '+') { plus = true; spec.remove_prefix(1); }
  if (!spec.empty() && (spec[0] == ',' || spec[0] == '_')) { grouping = spec[0]; spec.remove_prefix(1); }
  std::size_t cut = 0;
  while (cut < spec.size() && spec[cut] != '%' && !is_ascii_letter(spec[cut])) ++cut;
  const std::optional<std::uint64_t> precision = read_simple_precision(spec.substr(0, cut));
  const std::string_view type = spec.substr(cut);

  std::string text;
  if (type.empty()) {
    text = format_significant(significant_count(precision.value_or(12)), x);
    if (grouping) text = group_thousands(text, grouping);
  } else if (type.size() > 1) {
    text = float_repr(x);
  } else {
    switch (type[0]) {
      case '%':
        text = format_fixed(x * 100.0, precision.value_or(6), grouping) + "%";
        break;
      case 'e': case 'E':
        text = format_exponent(x, precision.value_or(6));
        break;
      case 'f': case 'F':
        text = format_fixed(x, precision.value_or(6), grouping);
        break;
      case 'g': case 'G':
        text = format_significant(significant_count(precision.value_or(6)), x);
        if (grouping) text = group_thousands(text, grouping);
        break;
      default:
        text = float_repr(x);
        break;
    }
  }
  if (!plus || (!text.empty() && text[0] == '-')) return text;
  std::string signed_text(1, '+');
  signed_text += text;
  return signed_text;
}

}  // namespace

std::string format_fixed(double x, std::uint64_t p, char grouping) {
  if (!std::isfinite(x)) return format_significant(6, x);
  std::string text = decimal_text(x, std::chars_format::fixed, bounded_digits(p));
  return grouping != '\0' ? group_thousands(text, grouping) : text;
}

namespace {

// A valid spec read through its fields, so that the flags without effect on
// floats ('-', '#', 'z') cannot hide its precision from the simple form.
// Neither type nor precision means every digit of the repr, as in Python.
std::string format_float_fields(double x, const FormatSpec& spec) {
  if (spec.type.empty() && !spec.has_precision) {
    std::string text = float_repr(x);
    if (spec.grouping != '\0') text = group_thousands(text, spec.grouping);
    if (spec.sign == '+' && text[0] != '-') text.insert(0, 1, '+');
    return text;
  }
  std::string reduced;
  if (spec.sign == '+') reduced.push_back('+');
  if (spec.grouping != '\0') reduced.push_back(spec.grouping);
  if (spec.has_precision) {
    reduced.push_back('.');
    reduced += std::to_string(spec.precision);
  }
  reduced += spec.type;
  return format_float_simple(x, reduced);
}

}  // namespace

std::string format_float(double x, std::string_view spec_text) {
  if (spec_text.empty()) return float_repr(x);
  const std::optional<FormatSpec> spec = parse_format_spec(spec_text);
  if (!spec) return format_float_simple(x, spec_text);

  std::string body = format_float_fields(x, *spec);
  const bool padded = spec->width > 0 || spec->align != '\0' || spec->sign == ' ';
  if (!padded) return body;

  std::string sign;
  if (!body.empty() && (body[0] == '-' || body[0] == '+')) {
    sign.push_back(body[0]);
    body.erase(0, 1);
  } else if (spec->sign == ' ') {
    sign = " ";
  }
  return pad_to_width(*spec, sign, "", body, '>');
}

}  // namespace qv
