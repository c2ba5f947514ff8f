// parse_rational: exponents of unit texts and the "dim" entries of kinds.
#include <cstdint>
#include <limits>

#include "text/utf8.h"
#include "units/unit_lexer.h"
#include "units/units.h"

namespace qv::units {
namespace {

constexpr std::uint64_t kMaxMagnitude = std::numeric_limits<std::int64_t>::max();

std::string_view trim(std::string_view text) {
  // Works on characters because Unicode white space may take several bytes: one leading U+00A0
  // gives begin 1 but lead_bytes 2. The result is a view into the caller's text, which must
  // outlive it.
  std::u32string chars = utf8_decode_all(text);
  std::size_t begin = 0;
  std::size_t end = chars.size();
  while (begin < end && is_unicode_white_space(chars[begin])) ++begin;
  while (end > begin && is_unicode_white_space(chars[end - 1])) --end;
  // Map character positions back to byte offsets.
  std::size_t lead_bytes = utf8_encode_all(std::u32string_view(chars).substr(0, begin)).size();
  std::size_t kept_bytes = utf8_encode_all(std::u32string_view(chars).substr(begin, end - begin)).size();
  return text.substr(lead_bytes, kept_bytes);
}

// One or more ASCII digits, at most INT64_MAX (so the value can be negated).
std::optional<std::int64_t> read_digits(std::string_view digits) {
  // Refuses a lone sign and a quotient with an empty side, such as "/2".
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > kMaxMagnitude) return std::nullopt;
  }
  return static_cast<std::int64_t>(value);
}

// An optional sign and digits. INT64_MIN is refused on purpose: its magnitude
// has no 64-bit negation.
std::optional<std::int64_t> read_signed(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    // Only one sign is taken; in "--2" the second one reaches read_digits and is refused.
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  auto magnitude = read_digits(text);
  if (!magnitude) return std::nullopt;
  return negative ? -*magnitude : *magnitude;
}

std::optional<std::pair<std::int64_t, std::int64_t>> as_pair(std::optional<Ratio> r) {
  if (!r) return std::nullopt;
  return std::pair{r->num, r->den};
}

std::optional<std::pair<std::int64_t, std::int64_t>> parse_quotient(std::string_view text, std::size_t slash) {
  // "4/-6" reads as 4 and -6 and is reduced to -2/3. Both sides must be whole numbers, so "1.5/2"
  // is refused, as is "1/2/3", whose second slash stays in the denominator.
  auto num = read_signed(trim(text.substr(0, slash)));
  auto den = read_signed(trim(text.substr(slash + 1)));
  if (!num || !den || *den == 0) return std::nullopt;
  return as_pair(make_ratio(*num, *den));
}

std::optional<std::pair<std::int64_t, std::int64_t>> parse_decimal(std::string_view text, std::size_t point) {
  std::string_view integer_part = text.substr(0, point);
  std::string_view fraction_part = text.substr(point + 1);
  // Taken from the text and not from the integer part's value, since "-0" would lose the sign of
  // "-0.5".
  bool negative = !text.empty() && text[0] == '-';
  while (!integer_part.empty() && (integer_part[0] == '+' || integer_part[0] == '-')) integer_part.remove_prefix(1);

  // The digits are read as one whole number over a power of ten: "-0.5" gives "05", so 5 over 10,
  // and make_ratio returns -1/2. Either side of the point may be empty, but not both.
  std::string digits(integer_part);
  digits += fraction_part;
  auto magnitude = read_digits(digits);
  if (!magnitude) return std::nullopt;

  std::int64_t denominator = 1;
  for (std::size_t i = 0; i < fraction_part.size(); ++i) {
    // 10^18 is the largest power of ten that fits, so nineteen or more fraction digits are
    // refused, even if they are zeros.
    if (__builtin_mul_overflow(denominator, std::int64_t{10}, &denominator)) return std::nullopt;
  }
  return as_pair(make_ratio(negative ? -*magnitude : *magnitude, denominator));
}

}  // namespace

std::optional<std::pair<std::int64_t, std::int64_t>> parse_rational(std::string_view text) {
  text = trim(text);
  // The slash is looked for first, so a text with both a slash and a point is treated as a
  // quotient.
  if (auto slash = text.find('/'); slash != std::string_view::npos) return parse_quotient(text, slash);
  if (auto point = text.find('.'); point != std::string_view::npos) return parse_decimal(text, point);
  auto n = read_signed(text);
  if (!n) return std::nullopt;
  return std::pair{*n, std::int64_t{1}};
}

}  // namespace qv::units
