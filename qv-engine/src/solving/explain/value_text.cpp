/*
 * Renders a JSON value as display text by switching on its kind and recursing into arrays and
 * objects. An element without text makes its container textless too, so a null at any depth
 * reaches the caller as no text. An object whose two keys are "re" and "im" is shown as a complex
 * number instead of a member list.
 */
#include <cmath>
#include <limits>

#include "explain/explain.h"
#include "num/sigfig.h"

namespace qv {

namespace {

// A JSON number's value; beyond the double range an infinity or a signed zero.
double read_double(const JsonValue& number) { return number.as_double().value_or(0.0); }

// Decides by the written form: digits without a point or exponent stay as they are, so 123456789
// is not rounded, while 2.5 or 1e3 goes through a double.
std::string number_text(const JsonValue& number) {
  const std::string& text = *number.number_text();
  if (text.find_first_of(".eE") != std::string::npos) return format_significant(6, read_double(number));
  return text == "-0" ? "0" : text;
}

// Accepts the two keys in either order. complex_text dereferences both lookups unchecked and
// depends on this test having passed.
bool is_complex_object(const JsonValue& v) {
  if (v.size() != 2) return false;
  const std::string& a = (*v.as_object())[0].first;
  const std::string& b = (*v.as_object())[1].first;
  return (a == "re" && b == "im") || (a == "im" && b == "re");
}

std::optional<std::string> complex_text(const JsonValue& v) {
  const JsonValue* re = v.find("re");
  const JsonValue* im = v.find("im");
  if (!re->is_number() || !im->is_number()) return std::nullopt;
  const double real = read_double(*re);
  const double imag = read_double(*im);
  // The sign goes into the separator and fabs drops it from the digits, so 3 and -4 give "3 - 4i"
  // and not "3 + -4i". The sign bit of a NaN is ignored.
  const bool minus = !std::isnan(imag) && std::signbit(imag);
  return format_significant(6, real) + (minus ? " - " : " + ") + format_significant(6, std::fabs(imag)) + "i";
}

}  // namespace

std::optional<std::string> explain_value_text(const JsonValue& v) {
  switch (v.kind()) {
    case JsonKind::Null: return std::nullopt;
    case JsonKind::Bool: return std::string(*v.as_bool() ? "yes" : "no");
    case JsonKind::Number: return number_text(v);
    case JsonKind::String: return *v.as_string();
    case JsonKind::Array: {
      std::string out = "[";
      const JsonArray& items = *v.as_array();
      for (std::size_t i = 0; i < items.size(); ++i) {
        std::optional<std::string> item = explain_value_text(items[i]);
        if (!item) return std::nullopt;
        if (i) out += ", ";
        out += *item;
      }
      return out + "]";
    }
    case JsonKind::Object: {
      if (is_complex_object(v)) return complex_text(v);
      std::string out = "{";
      const JsonObject& members = *v.as_object();
      for (std::size_t i = 0; i < members.size(); ++i) {
        std::optional<std::string> value = explain_value_text(members[i].second);
        if (!value) return std::nullopt;
        if (i) out += ", ";
        out += members[i].first;
        out += ": ";
        out += *value;
      }
      return out + "}";
    }
  }
  // Each case above returns, so only a kind without a case gets here.
  return std::nullopt;
}

}  // namespace qv
