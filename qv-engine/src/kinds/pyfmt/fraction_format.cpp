/*
 * Writes a fraction in fixed-point form using integer arithmetic alone. The value is scaled by a
 * power of ten, rounded to an integer with ties to even, and the point is then set into its
 * digits. Any spec that fixed_digits_of refuses yields nothing, which tells the caller to use a
 * double.
 */
#include <charconv>

#include "pyfmt/format_number.h"

namespace qv {

namespace {

// Longest digit run of ".Nf" formatted exactly; longer ones go through the
// double, whose fixed text is bounded the same way.
constexpr std::uint64_t kMaxFractionDigits = 65535;

// N of a spec ".Nf" or ".+Nf"; nothing for any other spec.
std::optional<std::uint64_t> fixed_digits_of(std::string_view spec) {
  if (spec.size() < 3 || spec.front() != '.' || spec.back() != 'f') return std::nullopt;
  std::string_view digits = spec.substr(1, spec.size() - 2);
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::uint64_t n = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (error != std::errc() || end != digits.data() + digits.size() || n > kMaxFractionDigits) return std::nullopt;
  return n;
}

}  // namespace

std::optional<std::string> format_fraction(const Rational& r, std::string_view spec) {
  const std::optional<std::uint64_t> n = fixed_digits_of(spec);
  if (!n) return std::nullopt;

  BigInt scale;
  mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(*n));
  const Rational s = r * Rational(scale);
  BigInt q;
  // Floor division leaves a remainder from 0 up to but not including 1 for negative values too, so
  // rounding only ever adds one: -5/4 under ".1f" scales to -12.5, floors to the odd -13 and
  // rounds to -12, giving "-1.2".
  mpz_fdiv_q(q.get_mpz_t(), s.get_num_mpz_t(), s.get_den_mpz_t());
  const Rational rem = s - Rational(q);
  const Rational half(1, 2);
  if (rem > half || (rem == half && mpz_odd_p(q.get_mpz_t()))) ++q;

  std::string digits = BigInt(abs(q)).get_str(10);
  const std::size_t fraction_digits = static_cast<std::size_t>(*n);
  // Zeros in front guarantee a digit before the point: 5 with two fraction digits becomes "005",
  // then "0.05".
  if (digits.size() <= fraction_digits) digits = std::string(fraction_digits + 1 - digits.size(), '0') + digits;

  std::string text;
  text.reserve(digits.size() + 2);
  // A negative value that rounds to zero keeps its minus: -1/1000 under ".2f" gives "-0.00".
  if (q < 0 || (q == 0 && r < 0)) text.push_back('-');
  const std::size_t integer_digits = digits.size() - fraction_digits;
  text.append(digits, 0, integer_digits);
  if (fraction_digits > 0) {
    text.push_back('.');
    text.append(digits, integer_digits);
  }
  return text;
}

}  // namespace qv
