/*
 * Formats a value by its kind, trying exact presentations before falling back to a double.
 * Integers go to format_int, which may hand the spec over to format_float; fractions try
 * format_fraction first and otherwise use their nearest double. A complex number is either written
 * as one padded repr or formatted part by part. Failures travel back as the error of the PyResult.
 */
#include "pyfmt/format.h"

#include <cmath>

#include "num/float_text.h"
#include "num/int_text.h"
#include "py/convert.h"
#include "py/repr.h"
#include "pyfmt/format_number.h"
#include "pyfmt/format_spec.h"
#include "text/text_util.h"

namespace qv {

namespace {

PyError unsupported_spec(std::string_view spec) {
  return PyError::unsupported("format spec " + std::string(spec) + " for this value");
}

// as_float is read only on a hand-over, when the same spec is interpreted afresh by format_float.
PyResult<std::string> int_outcome(IntFormatResult result, double as_float, std::string_view spec) {
  switch (result.outcome) {
    case IntFormatResult::Outcome::Text: return std::move(result.text);
    case IntFormatResult::Outcome::Error: return PyError::value(std::move(result.text));
    case IntFormatResult::Outcome::HandOver: break;
  }
  return format_float(as_float, spec);
}

PyResult<std::string> format_small_int(std::int64_t i, std::string_view spec) {
  if (spec.empty() || spec == "d") return int_to_decimal(i);
  BigInt magnitude(static_cast<long>(i));
  // The absolute value is taken as a BigInt because the magnitude of the smallest 64-bit integer,
  // 2^63, does not fit std::int64_t.
  magnitude = abs(magnitude);
  return int_outcome(format_int(i < 0, magnitude, spec), static_cast<double>(i), spec);
}

PyResult<std::string> format_big_int(const BigInt& z, std::string_view spec) {
  if (spec.empty() || spec == "d") return bigint_to_decimal(z);
  if (spec == "," || spec == ",d") {
    PyResult<std::string> digits = bigint_to_decimal(z);
    // The conversion to decimal can fail, so its error must be passed on before the digits are
    // read for grouping.
    if (!digits) return digits;
    return group_thousands(*digits);
  }
  IntFormatResult result = format_int(z < 0, abs(z), spec);
  // Text and errors return before the conversion to double, so a huge integer in hexadecimal
  // cannot fail for exceeding a double's range. The 0.0 is a filler that int_outcome does not read
  // here.
  if (result.outcome != IntFormatResult::Outcome::HandOver) return int_outcome(std::move(result), 0.0, spec);
  const double x = bigint_to_double(z);
  // An integer beyond the range of a double is an overflow error rather than the text of infinity.
  if (std::isinf(x)) return PyError::overflow();
  return format_float(x, spec);
}

// One part of a complex number without type or precision: its repr digits,
// grouped, and a sign where `sign` asks for one.
std::string complex_part(double x, const FormatSpec& spec, char sign) {
  std::string text = complex_part_text(x);
  if (spec.grouping != '\0') text = group_thousands(text, spec.grouping);
  // A requested '+' or ' ' goes only before a part without a minus, and only after grouping, which
  // would find no digits behind a plus or space.
  if (text[0] != '-' && sign != '-') text.insert(0, 1, sign);
  return text;
}

// Neither type nor precision: Python's repr of the number, the format's sign on
// its first part, padded as a whole. Like Python, zero padding and '=' are
// refused, since they would put fill inside the brackets.
PyResult<std::string> format_complex_repr(double re, double im, const FormatSpec& spec) {
  // This test comes first because a spec such as "010" sets both fill '0' and alignment '=', and
  // should be reported as zero padding. An explicit '0' fill is refused as well.
  if (spec.fill == U'0') return PyError::value("Zero padding is not allowed in complex format specifier");
  if (spec.align == '=') return PyError::value("'=' alignment flag is not allowed in complex format specifier");
  std::string text;
  // Only a positive zero real part is dropped. Negative zero compares equal to 0.0, so signbit is
  // needed to keep it in the bracketed form.
  if (re == 0.0 && !std::signbit(re)) {
    text = complex_part(im, spec, spec.sign) + "j";
  } else {
    // The '+' makes the second part always carry a sign, which separates it from the first:
    // "(1+2j)".
    text = concat({"(", complex_part(re, spec, spec.sign), complex_part(im, spec, '+'), "j)"});
  }
  return pad_to_width(spec, "", "", text, '>');
}

PyResult<std::string> format_complex(double re, double im, std::string_view spec_text) {
  if (std::optional<FormatSpec> spec = parse_format_spec(spec_text); spec && spec->type.empty() && !spec->has_precision) {
    return format_complex_repr(re, im, *spec);
  }
  // Each part receives the whole spec, so a width pads the parts separately; ".2f" turns 1 and -2
  // into "1.00-2.00j". Specs that do not parse also come here.
  std::string text = format_float(re, spec_text);
  std::string imag = format_float(im, spec_text);
  // A part that already carries its sign keeps it ("+1.0+2.0j", not "++2.0").
  if (imag.empty() || (imag[0] != '-' && imag[0] != '+')) text.push_back('+');
  text += imag;
  text.push_back('j');
  return text;
}

}  // namespace

PyResult<std::string> format_value(const PyValue& value, std::string_view spec) {
  switch (value.kind()) {
    case Kind::Bool:
      if (spec.empty()) return std::string(value.as_bool() ? "True" : "False");
      // With a spec a Bool is formatted as the integer 1 or 0, so "d" gives "1" for true.
      return format_small_int(value.as_bool() ? 1 : 0, spec);
    case Kind::Int:
      return format_small_int(value.as_int(), spec);
    case Kind::BigInt:
      return format_big_int(value.payload<BigIntObject>().z, spec);
    case Kind::Float:
      return spec.empty() ? float_repr(value.as_float()) : format_float(value.as_float(), spec);
    case Kind::Complex:
      if (spec.empty()) return value_str(value);
      return format_complex(value.real(), value.imag(), spec);
    case Kind::Fraction: {
      if (spec.empty()) return value_str(value);
      const Rational& q = value.payload<FractionObject>().q;
      // The exact text is tried first because rounding to a double beforehand could change the
      // digits.
      if (std::optional<std::string> exact = format_fraction(q, spec)) return std::move(*exact);
      return format_float(rational_to_double(q), spec);
    }
    default:
      if (!spec.empty()) return unsupported_spec(spec);
      return value_str(value);
  }
}

std::string str_text_or_empty(const PyValue& value) {
  return value.is(Kind::Str) ? std::string(str_view(value)) : std::string();
}

}  // namespace qv
