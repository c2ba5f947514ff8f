/*
 * Turns a double into text the way Python's repr() does. The magnitude is first split into its
 * shortest round-trip digits and a decimal exponent, and the exponent then picks the positional or
 * the exponent layout. The sign, zero, infinities and NaN are settled before that split, which
 * relies on a finite, non-zero input. The complex forms reuse the same text for each part and trim
 * a final ".0".
 */
#include "num/float_text.h"

#include <charconv>
#include <cmath>

namespace qv {
namespace {

// The shortest round-trip digits of a finite, non-zero |x|, without leading
// or trailing zeros, and the decimal exponent of the first digit.
struct ShortestDigits {
  // Not null-terminated; count gives the length. A double needs at most 17 digits to round-trip.
  char digits[20];
  int count = 0;
  int exponent = 0;
};

ShortestDigits shortest_digits(double magnitude) {
  // to_chars in scientific form without a precision gives the shortest
  // round-trip digits, locale-free: "d[.ddd]e[+-]XX".
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  const char* end = result.ptr;
  ShortestDigits out;
  const char* p = buffer;
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') out.digits[out.count++] = *p;
  }
  ++p;  // 'e'
  // from_chars accepts a leading minus but not a plus, so the plus is stepped over.
  std::from_chars(*p == '+' ? p + 1 : p, end, out.exponent);
  while (out.count > 1 && out.digits[out.count - 1] == '0') --out.count;
  return out;
}

void append_exponent_form(std::string& out, const ShortestDigits& d) {
  out.push_back(d.digits[0]);
  if (d.count > 1) {
    out.push_back('.');
    out.append(d.digits + 1, d.count - 1);
  }
  out.push_back('e');
  out.push_back(d.exponent < 0 ? '-' : '+');
  int magnitude = std::abs(d.exponent);
  if (magnitude < 10) out.push_back('0');
  char buffer[4];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr);
}

// Digits "15" with exponent -3 give "0." + "00" + "15"; digits "12345" with exponent 3 give
// "1234.5"; digits "12" with exponent 3 are padded to "1200.0".
void append_positional_form(std::string& out, const ShortestDigits& d) {
  if (d.exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    out.append(d.digits, d.count);
    return;
  }
  int integer_digits = d.exponent + 1;
  if (integer_digits < d.count) {
    out.append(d.digits, integer_digits);
    out.push_back('.');
    out.append(d.digits + integer_digits, d.count - integer_digits);
  } else {
    out.append(d.digits, d.count);
    out.append(static_cast<std::size_t>(integer_digits - d.count), '0');
    out += ".0";
  }
}

}  // namespace

void append_float_repr(std::string& out, double x) {
  if (std::isnan(x)) {
    out += "nan";
  } else if (std::isinf(x)) {
    out += x > 0 ? "inf" : "-inf";
  } else if (x == 0.0) {
    out += std::signbit(x) ? "-0.0" : "0.0";
  } else {
    ShortestDigits d = shortest_digits(std::fabs(x));
    if (x < 0) out.push_back('-');
    // 0.0001 and 1e15 are the outermost powers of ten still written out; 1e-05 and 1e+16 take the
    // exponent form.
    if (d.exponent < -4 || d.exponent > 15) {
      append_exponent_form(out, d);
    } else {
      append_positional_form(out, d);
    }
  }
}

std::string float_repr(double x) {
  std::string out;
  append_float_repr(out, x);
  return out;
}

std::string complex_part_text(double x) {
  std::string text = float_repr(x);  // nan, inf and -inf have no ".0"
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  return text;
}

std::string complex_repr(double re, double im) {
  std::string imaginary = complex_part_text(im);
  // Only an all-zero real part (+0.0, not -0.0) is left out.
  if (re == 0.0 && !std::signbit(re)) return imaginary + "j";
  std::string out = "(";
  out += complex_part_text(re);
  // A negative part, "-0" and "-inf" bring their own sign; "nan" and "inf" do not and need the
  // plus.
  if (imaginary.front() != '-') out.push_back('+');
  out += imaginary;
  out += "j)";
  return out;
}

}  // namespace qv
