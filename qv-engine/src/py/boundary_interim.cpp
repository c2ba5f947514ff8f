/*
 * Builds Python-style text for runtime values and rounds exact ratios to doubles. value_str picks
 * the form by kind and hands floats to float_repr and big integers to bigint_digits. Tuple items
 * go through value_repr, which quotes texts and sends other kinds back to value_str, so nested
 * tuples recurse.
 */
#include "py/boundary_interim.h"

#include <mpfr.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace qv::interim {

std::string float_repr(double x) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  // Shortest round-trip digits in the form [-]d[.ddd]e(+|-)xx.
  char buffer[40];
  // The shortest scientific form of a double has at most 24 characters, so the buffer suffices and
  // the error code is not read.
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific).ptr;
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  std::string out;
  if (text[0] == '-') {
    out.push_back('-');
    text.remove_prefix(1);
  }
  const std::size_t e_at = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e_at)) {
    if (c != '.') digits.push_back(c);
  }
  const int exponent = std::atoi(std::string(text.substr(e_at + 1)).c_str());
  // Same limits as Python: 1e+16 and 1e-05 use an exponent, while 1234.5 and 0.0001 are written
  // out.
  if (exponent >= 16 || exponent < -4) {
    out.push_back(digits[0]);
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out.push_back('0');
    out += std::to_string(magnitude);
  } else if (exponent >= 0) {
    const std::size_t integer_digits = static_cast<std::size_t>(exponent) + 1;
    // Zero padding leaves at least one digit after the point: digits "1" with exponent 2 grow to
    // "1000" and give "100.0".
    if (digits.size() < integer_digits + 1) digits.resize(integer_digits + 1, '0');
    out += digits.substr(0, integer_digits) + "." + digits.substr(integer_digits);
  } else {
    out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  return out;
}

namespace {

std::string str_repr(std::string_view text) {
  const bool has_single = text.find('\'') != std::string_view::npos;
  const bool has_double = text.find('"') != std::string_view::npos;
  // Double quotes are used only when the text has a single quote and no double one; with both
  // present, the single quotes are escaped.
  const char quote = has_single && !has_double ? '"' : '\'';
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(1, quote);
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == quote || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      out += "\\x";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    } else {
      // Bytes from 0x80 up are copied unchanged, so UTF-8 sequences stay intact.
      out.push_back(c);
    }
  }
  out.push_back(quote);
  return out;
}

std::string value_repr(const PyValue& v) {
  if (v.is(Kind::Str)) return str_repr(str_view(v));
  return value_str(v);
}

}  // namespace

std::string value_str(const PyValue& v) {
  switch (v.kind()) {
    case Kind::None: return "None";
    case Kind::Bool: return v.as_bool() ? "True" : "False";
    case Kind::Int: return std::to_string(v.as_int());
    case Kind::BigInt: return bigint_digits(v.payload<BigIntObject>().z).value_or("<int>");
    case Kind::Float: return float_repr(v.as_float());
    case Kind::Str: return std::string(str_view(v));
    case Kind::Tuple: {
      const ValueVec& items = v.payload<TupleObject>().items;
      std::string out = "(";
      for (std::size_t at = 0; at < items.size(); ++at) {
        if (at > 0) out += ", ";
        out += value_repr(items[at]);
      }
      // A one-item tuple needs the trailing comma, as in (1,).
      if (items.size() == 1) out.push_back(',');
      out.push_back(')');
      return out;
    }
    default: return std::string("<") + kind_name(v.kind()) + ">";
  }
}

std::optional<std::string> bigint_digits(const BigInt& z) {
  std::string digits = z.get_str(10);
  const std::size_t sign = digits[0] == '-' ? 1 : 0;
  // The sign does not count towards the limit, so a number and its negation are treated alike.
  if (digits.size() - sign > 4300) return std::nullopt;
  return digits;
}

double rational_to_double(const Rational& q) {
  mpfr_t x;
  mpfr_init2(x, 53);
  // At 53 bits this is the rounding step. mpfr_get_d rounds again only for subnormal results,
  // which hold fewer bits.
  mpfr_set_q(x, q.get_mpq_t(), MPFR_RNDN);
  const double d = mpfr_get_d(x, MPFR_RNDN);
  mpfr_clear(x);
  return d;
}

}  // namespace qv::interim
