/*
 * Doubles become decimal text through std::to_chars, and the digits are then laid out by hand.
 * format_significant settles NaN, infinities and zeros itself, takes rounded digits and a decimal
 * exponent from the scientific form, and only then chooses a layout. Rounding comes first so that
 * a carry is already in the exponent: 9.996 to three digits arrives as 1.00e+01 and prints as
 * "10".
 */
#include "num/sigfig.h"

#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace qv {

std::string decimal_text(double x, std::chars_format form, int precision) {
  // Fixed form: up to 309 integer digits, the point, the fraction and a sign;
  // scientific form: one digit, the point, the fraction and "e+308".
  std::string text(static_cast<std::size_t>(precision) + 330, '\0');
  auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), x, form, precision);
  // to_chars writes no terminator, so the text is cut at its end; a failed conversion gives an
  // empty text.
  text.resize(error == std::errc() ? static_cast<std::size_t>(end - text.data()) : 0);
  return text;
}

namespace {

// |x| (finite, non-zero) as P significant digits D and the decimal exponent E
// of the first one: |x| ~ D[0].D[1..] * 10^E.
struct ScientificDigits {
  std::string digits;
  int exponent;
};

ScientificDigits digits_of_scientific_text(std::string_view text) {
  const std::size_t e_at = text.find('e');
  int exponent = 0;
  // from_chars accepts a minus but no plus, so "e+03" is read from the 0 and "e-05" from the
  // minus.
  std::from_chars(text.data() + e_at + (text[e_at + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  ScientificDigits out{std::string(), exponent};
  out.digits.reserve(e_at);
  for (std::size_t i = 0; i < e_at; ++i) {
    if (text[i] != '.') out.digits.push_back(text[i]);
  }
  return out;
}

ScientificDigits scientific_digits(double magnitude, unsigned p) {
  // The counts people read (4, 6, 12) convert on the stack.
  constexpr unsigned kStackDigits = 40;
  if (p <= kStackDigits) {
    // Forty digits, the point and "e-308" take 46 characters of the 56.
    char buffer[kStackDigits + 16];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                      static_cast<int>(p - 1));
    (void)error;  // the buffer always fits
    return digits_of_scientific_text(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
  }
  return digits_of_scientific_text(decimal_text(magnitude, std::chars_format::scientific, static_cast<int>(p - 1)));
}

void drop_trailing_zeros(std::string& digits, std::size_t keep_at_least) {
  std::size_t end = digits.size();
  while (end > keep_at_least && digits[end - 1] == '0') --end;
  digits.resize(end);
}

void append_exponent(std::string& out, int exponent) {
  out.push_back('e');
  out.push_back(exponent < 0 ? '-' : '+');
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) out.push_back('0');
  out += std::to_string(magnitude);
}

}  // namespace

std::string format_significant(unsigned n, double x) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  if (x == 0.0) return std::signbit(x) ? "-0" : "0";

  unsigned p = n == 0 ? 1 : n;
  if (p > kSignificantDigitsCap) p = kSignificantDigitsCap;
  ScientificDigits sci = scientific_digits(std::fabs(x), p);
  const int e = sci.exponent;
  std::string& d = sci.digits;

  std::string out;
  if (std::signbit(x)) out.push_back('-');
  // The cast keeps the comparison signed; against an unsigned p a negative e would turn huge and
  // always choose this form.
  if (e >= static_cast<int>(p) || e < -4) {
    drop_trailing_zeros(d, 1);
    out.push_back(d[0]);
    if (d.size() > 1) {
      out.push_back('.');
      out.append(d, 1);
    }
    append_exponent(out, e);
  } else if (e < 0) {
    drop_trailing_zeros(d, 1);
    out += "0.";
    // For 0.00123 e is -3, so two zeros go between the point and "123".
    out.append(static_cast<std::size_t>(-e - 1), '0');
    out += d;
  } else {
    const std::size_t integer_digits = static_cast<std::size_t>(e) + 1;
    // Zeros before the point carry magnitude and must stay: 1200 to six digits is "120000" with e
    // = 3, so four digits are kept.
    drop_trailing_zeros(d, integer_digits);
    out.append(d, 0, integer_digits);
    if (d.size() > integer_digits) {
      out.push_back('.');
      out.append(d, integer_digits);
    }
  }
  return out;
}

}  // namespace qv
