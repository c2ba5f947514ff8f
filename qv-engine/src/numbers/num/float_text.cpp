#include "num/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace qv {
namespace {

// The shortest round-trip digits of a finite, non-zero |x|, without leading
// or trailing zeros, and the decimal exponent of the first digit.
struct ShortestDigits {
  char digits[20];
  int count = 0;
  int exponent = 0;
};

// The decimal digits of a whole number up to 10^16, in two halves of eight
// digits: the narrower divisions are the cheaper ones.
int write_decimal_digits(char* out, std::uint64_t n) {
  constexpr std::uint64_t kHalf = 100000000;
  const auto high = static_cast<std::uint32_t>(n / kHalf);
  const auto low = static_cast<std::uint32_t>(n % kHalf);
  if (high == 0) return static_cast<int>(std::to_chars(out, out + 8, low).ptr - out);
  char* at = std::to_chars(out, out + 8, high).ptr;
  char low_text[8];
  const char* low_end = std::to_chars(low_text, low_text + sizeof low_text, low).ptr;
  const auto low_count = static_cast<std::size_t>(low_end - low_text);
  std::memset(at, '0', 8 - low_count);
  std::memcpy(at + (8 - low_count), low_text, low_count);
  return static_cast<int>(at - out) + 8;
}

// Up to this many significant digits, at most one decimal lies within the
// rounding interval of any double (the digits are spaced wider than 2^-52
// relative), so such a decimal that reads back as the double is its
// shortest round-trip text.
constexpr int kUniqueDigits = 15;

// The shortest digits found in double arithmetic when the double is the
// nearest to a decimal of at most kUniqueDigits digits (as results rounded
// for people are); none otherwise.
std::optional<ShortestDigits> short_decimal_digits(double magnitude) {
  std::optional<DecimalScaling> scaling = scale_to_digits(magnitude, kUniqueDigits);
  if (!scaling) return std::nullopt;
  // The nearest whole number, halves up: a half can never read back as the
  // double, whichever way it goes, and positive values below 10^15 fit.
  const double integer = static_cast<double>(static_cast<std::int64_t>(scaling->scaled + 0.5));
  if (unscale(integer, scaling->exponent) != magnitude) return std::nullopt;
  ShortestDigits out;
  out.count = write_decimal_digits(out.digits, static_cast<std::uint64_t>(integer));
  out.exponent = scaling->exponent + out.count - 1;
  while (out.count > 1 && out.digits[out.count - 1] == '0') --out.count;
  return out;
}

ShortestDigits shortest_digits(double magnitude) {
  if (std::optional<ShortestDigits> quick = short_decimal_digits(magnitude)) return *quick;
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
  std::from_chars(*p == '+' ? p + 1 : p, end, out.exponent);
  while (out.count > 1 && out.digits[out.count - 1] == '0') --out.count;
  return out;
}

// The forms are written into a buffer on the stack, then appended at once:
// at most a sign, 17 digits, "0.", four zeros, or a point and "e-324".
struct ReprText {
  char chars[48];
  std::size_t size = 0;
  void put(char c) { chars[size++] = c; }
  void put(const char* from, std::size_t count) {
    std::memcpy(chars + size, from, count);
    size += count;
  }
  void put_repeated(char c, std::size_t count) {
    std::memset(chars + size, c, count);
    size += count;
  }
};

void write_exponent_form(ReprText& out, const ShortestDigits& d) {
  out.put(d.digits[0]);
  if (d.count > 1) {
    out.put('.');
    out.put(d.digits + 1, static_cast<std::size_t>(d.count - 1));
  }
  out.put('e');
  out.put(d.exponent < 0 ? '-' : '+');
  int magnitude = std::abs(d.exponent);
  if (magnitude < 10) out.put('0');
  char buffer[4];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
  out.put(buffer, static_cast<std::size_t>(end - buffer));
}

void write_positional_form(ReprText& out, const ShortestDigits& d) {
  if (d.exponent < 0) {
    out.put("0.", 2);
    out.put_repeated('0', static_cast<std::size_t>(-d.exponent - 1));
    out.put(d.digits, static_cast<std::size_t>(d.count));
    return;
  }
  int integer_digits = d.exponent + 1;
  if (integer_digits < d.count) {
    out.put(d.digits, static_cast<std::size_t>(integer_digits));
    out.put('.');
    out.put(d.digits + integer_digits, static_cast<std::size_t>(d.count - integer_digits));
  } else {
    out.put(d.digits, static_cast<std::size_t>(d.count));
    out.put_repeated('0', static_cast<std::size_t>(integer_digits - d.count));
    out.put(".0", 2);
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
    ReprText text;
    if (x < 0) text.put('-');
    if (d.exponent < -4 || d.exponent > 15) {
      write_exponent_form(text, d);
    } else {
      write_positional_form(text, d);
    }
    out.append(text.chars, text.size);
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
  if (imaginary.front() != '-') out.push_back('+');
  out += imaginary;
  out += "j)";
  return out;
}

}  // namespace qv
