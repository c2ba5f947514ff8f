#include "num/number_read.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "num/float_text.h"
#include "text/ascii.h"
#include "text/text_util.h"

namespace qv {

namespace {

// Power of ten of the leading non-zero digit of a decimal body that is out
// of the double range: positive means overflow, otherwise underflow.
long long decimal_magnitude(std::string_view body) {
  long long lead = 0;
  bool found = false;
  long long integer_digits = 0;
  std::size_t at = 0;
  for (; at < body.size() && is_ascii_digit(body[at]); ++at) {
    if (!found && body[at] != '0') found = true, lead = integer_digits;
    ++integer_digits;
  }
  long long position = integer_digits;  // digits before the point
  if (at < body.size() && body[at] == '.') {
    ++at;
    long long fraction_index = 0;
    for (; at < body.size() && is_ascii_digit(body[at]); ++at) {
      ++fraction_index;
      if (!found && body[at] != '0') found = true, lead = integer_digits + fraction_index - 1;
    }
  }
  long long magnitude = position - 1 - lead;
  if (at < body.size()) {
    ++at;  // the exponent mark
    bool negative = false;
    if (body[at] == '+' || body[at] == '-') negative = body[at++] == '-';
    long long exponent = 0;
    for (; at < body.size(); ++at) {
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (body[at] - '0');
    }
    magnitude += negative ? -exponent : exponent;
  }
  return magnitude;
}

// A short decimal is read without from_chars: when its digits form an
// integer m <= 2^53 and its value is m * 10^e with |e| <= 22, both m and
// 10^|e| are exact doubles, so one multiplication or division rounds
// correctly, as from_chars does.
std::optional<double> exact_short_decimal(std::uint64_t mantissa, int power) {
  if (mantissa > (std::uint64_t{1} << 53)) return std::nullopt;
  return decimal_scaling::times_power_of_ten(static_cast<double>(mantissa), power);
}

}  // namespace

DecimalPrefix read_decimal_prefix(std::string_view text) {
  constexpr int kMaxDigits = 19;  // below 2^64
  std::uint64_t mantissa = 0;
  int significant = 0;
  int fraction = 0;
  bool short_digits = true;
  std::size_t at = 0;
  auto take_digits = [&](bool after_point) {
    for (; at < text.size(); ++at) {
      const unsigned digit = static_cast<unsigned char>(text[at]) - unsigned{'0'};
      if (digit > 9) break;
      if (significant == kMaxDigits) {  // one significant digit more than the mantissa holds
        short_digits = false;
        continue;
      }
      mantissa = mantissa * 10 + digit;
      significant += mantissa != 0 ? 1 : 0;
      fraction += after_point ? 1 : 0;
    }
  };
  if (at < text.size() && is_ascii_digit(text[at])) {
    take_digits(false);
    if (at < text.size() && text[at] == '.') {
      ++at;
      take_digits(true);
    }
  } else if (at + 1 < text.size() && text[at] == '.' && is_ascii_digit(text[at + 1])) {
    ++at;
    take_digits(true);
  } else {
    return {};
  }
  int exponent = 0;
  bool short_exponent = true;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t first = at + 1;
    bool negative = false;
    if (first < text.size() && (text[first] == '+' || text[first] == '-')) negative = text[first++] == '-';
    // Without a digit the mark is not part of the number ("5e m").
    if (first < text.size() && is_ascii_digit(text[first])) {
      for (at = first; at < text.size() && is_ascii_digit(text[at]); ++at) {
        if (at - first == 4) short_exponent = false;
        if (short_exponent) exponent = exponent * 10 + (text[at] - '0');
      }
      if (negative) exponent = -exponent;
    }
  }
  DecimalPrefix number{.end = at, .short_value = {}};
  if (short_digits && short_exponent) number.short_value = exact_short_decimal(mantissa, exponent - fraction);
  return number;
}

std::optional<std::int64_t> parse_int64_text(std::string_view text) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (!all_ascii_digits(text.substr(at))) return std::nullopt;
  // The magnitude is read unsigned so that the most negative value reads too.
  std::uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), magnitude);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  constexpr auto kMaxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (!negative) {
    if (magnitude > kMaxPositive) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > kMaxPositive + 1) return std::nullopt;
  if (magnitude == kMaxPositive + 1) return std::numeric_limits<std::int64_t>::min();
  return -static_cast<std::int64_t>(magnitude);
}

std::optional<double> read_decimal_text(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  const double sign = negative ? -1.0 : 1.0;
  // Only a text that opens with a letter can be one of the words.
  if (!text.empty() && !is_ascii_digit(text[0]) && text[0] != '.') {
    const std::string word = text.size() <= 8 ? ascii_lower(text) : std::string();
    if (word == "inf" || word == "infinity") return sign * std::numeric_limits<double>::infinity();
    if (word == "nan") return std::numeric_limits<double>::quiet_NaN();
  }
  // One scan decides whether the whole text is a decimal and reads the usual short one.
  const DecimalPrefix number = read_decimal_prefix(text);
  if (number.end == 0 || number.end != text.size()) return std::nullopt;
  if (number.short_value) return sign * *number.short_value;
  double value = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    value = decimal_magnitude(text) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return sign * value;
}

std::optional<double> parse_float_text(std::string_view text) {
  std::string_view rest = trim_white_space(text);
  bool negative = false;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  const double sign = negative ? -1.0 : 1.0;
  // Only a text that opens with a letter can be one of the words.
  if (!rest.empty() && !is_ascii_digit(rest[0]) && rest[0] != '.') {
    const std::string word = rest.size() <= 8 ? ascii_lower(rest) : std::string();
    if (word == "inf" || word == "infinity") return sign * std::numeric_limits<double>::infinity();
    if (word == "nan") return std::numeric_limits<double>::quiet_NaN();
  }

  // Underscores only between two digits, then dropped.
  std::string without_underscores;
  std::string_view digits = rest;
  if (rest.find('_') != std::string_view::npos) {
    without_underscores.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] != '_') {
        without_underscores.push_back(rest[i]);
        continue;
      }
      if (i == 0 || i + 1 == rest.size() || !is_ascii_digit(rest[i - 1]) || !is_ascii_digit(rest[i + 1])) return std::nullopt;
    }
    digits = without_underscores;
  }
  bool has_digit = false;
  for (char c : digits) {
    if (is_ascii_digit(c)) {
      has_digit = true;
    } else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E') {
      return std::nullopt;
    }
  }
  if (!has_digit) return std::nullopt;
  const char first = digits[0];
  if (first == 'e' || first == 'E' || first == '+' || first == '-') return std::nullopt;
  std::optional<double> value = read_decimal_text(digits);
  if (!value) return std::nullopt;
  return sign * *value;
}

}  // namespace qv
