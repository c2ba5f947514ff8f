/*
 * Turns a JSON value into the text an explanation shows. Scalars are converted directly, while
 * arrays and objects recurse and join their parts; a null at any depth leaves the whole value
 * without text. Numbers written with a point or an exponent are read as doubles and shown with six
 * significant digits, and an object holding just re and im is shown as a complex number.
 */
#include <charconv>
#include <cmath>
#include <limits>

#include "explain/explain.h"
#include "num/sigfig.h"

namespace qv {

namespace {

// Beyond the double range from_chars reports out_of_range without a value:
// decide between infinity and zero from the decimal position of the first
// non-zero digit.
double out_of_range_value(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  long long integer_digits = 0;
  long long first_nonzero = -1;
  long long digit_index = 0;
  bool after_point = false;
  std::size_t at = negative ? 1 : 0;
  for (; at < text.size() && text[at] != 'e' && text[at] != 'E'; ++at) {
    if (text[at] == '.') { after_point = true; continue; }
    // Digits are counted across the point, leading zeros included, so this index gives the place
    // of the first non-zero digit.
    if (first_nonzero < 0 && text[at] != '0') first_nonzero = digit_index;
    ++digit_index;
    if (!after_point) ++integer_digits;
  }
  long long exponent = 0;
  if (at < text.size()) {
    std::string_view digits = text.substr(at + 1);
    const bool negative_exponent = !digits.empty() && digits[0] == '-';
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
    // The cap keeps a very long exponent from overflowing the integer; its exact size no longer
    // matters by then.
    for (char c : digits) exponent = std::min(exponent * 10 + (c - '0'), 1000000000LL);
    if (negative_exponent) exponent = -exponent;
  }
  // The sum is the power of ten of the first non-zero digit. "1e400" gives 1 - 1 - 0 + 400 = 400,
  // so infinity; "0.001e-400" gives 1 - 1 - 3 - 400 = -403, so zero.
  const bool huge = first_nonzero >= 0 && integer_digits - 1 - first_nonzero + exponent >= 0;
  const double magnitude = huge ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -magnitude : magnitude;
}

// A JSON number's text as a double; NaN for a text that does not read.
double read_double(std::string_view text) {
  double x = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), x);
  // Tested before the error code because from_chars also moves past a number that is out of range;
  // a shorter stop means trailing text. Empty text passes this test and is caught by the last
  // error check.
  if (end != text.data() + text.size()) return std::numeric_limits<double>::quiet_NaN();
  if (error == std::errc::result_out_of_range) return out_of_range_value(text);
  if (error != std::errc()) return std::numeric_limits<double>::quiet_NaN();
  return x;
}

std::string number_text(const std::string& text) {
  // Plain integers skip the double, so long ones keep all their digits.
  if (text.find_first_of(".eE") != std::string::npos) return format_significant(6, read_double(text));
  return text == "-0" ? "0" : text;
}

// The order of the two names is free. complex_text dereferences both lookups unchecked and so
// depends on this test having passed.
bool is_complex_object(const ExplainValue& v) {
  if (v.members.size() != 2) return false;
  const std::string& a = v.members[0].first;
  const std::string& b = v.members[1].first;
  return (a == "re" && b == "im") || (a == "im" && b == "re");
}

std::optional<std::string> complex_text(const ExplainValue& v) {
  const ExplainValue* re = v.member("re");
  const ExplainValue* im = v.member("im");
  if (!re->is(ExplainValue::Kind::Number) || !im->is(ExplainValue::Kind::Number)) return std::nullopt;
  const double real = read_double(re->text);
  const double imag = read_double(im->text);
  // The sign of the imaginary part becomes the joining operator and fabs removes it from the
  // number. signbit also sees negative zero; a NaN always gets the plus.
  const bool minus = !std::isnan(imag) && std::signbit(imag);
  return format_significant(6, real) + (minus ? " - " : " + ") + format_significant(6, std::fabs(imag)) + "i";
}

}  // namespace

std::optional<std::string> explain_value_text(const ExplainValue& v) {
  switch (v.kind) {
    case ExplainValue::Kind::Null: return std::nullopt;
    case ExplainValue::Kind::Bool: return std::string(v.boolean ? "yes" : "no");
    case ExplainValue::Kind::Number: return number_text(v.text);
    case ExplainValue::Kind::String: return v.text;
    case ExplainValue::Kind::Array: {
      std::string out = "[";
      for (std::size_t i = 0; i < v.items.size(); ++i) {
        std::optional<std::string> item = explain_value_text(v.items[i]);
        if (!item) return std::nullopt;
        if (i) out += ", ";
        out += *item;
      }
      return out + "]";
    }
    case ExplainValue::Kind::Object: {
      if (is_complex_object(v)) return complex_text(v);
      std::string out = "{";
      for (std::size_t i = 0; i < v.members.size(); ++i) {
        std::optional<std::string> value = explain_value_text(v.members[i].second);
        if (!value) return std::nullopt;
        if (i) out += ", ";
        out += v.members[i].first + ": " + *value;
      }
      return out + "}";
    }
  }
  return std::nullopt;
}

}  // namespace qv
