/*
 * Writes integers as decimal text, refusing clearly oversized big integers by bit length before
 * converting them and counting digits only near the limit.
 */
#include "num/int_text.h"

#include <charconv>

namespace qv {
namespace {

// Every value of at most this many bits is below 10^4300; every value of at
// least kAlwaysTooManyBits bits is at least 10^4300 (2^14288 > 10^4301).
constexpr std::size_t kAlwaysFitsBits = 14284;
constexpr std::size_t kAlwaysTooManyBits = 14289;

PyError digit_limit_error() {
  return PyError::value(
      "Exceeds the limit (" + std::to_string(kMaxIntDigits) +
      " digits) for integer string conversion; use sys.set_int_max_str_digits() to increase the limit");
}

}  // namespace

std::string int_to_decimal(std::int64_t n) {
  // The longest case, the lowest int64, takes 20 characters, so the conversion cannot run out of
  // room.
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
  return std::string(buffer, result.ptr);
}

// mpz_sizeinbase gives 1 for zero, hence the separate case; it ignores the sign.
std::size_t bigint_bit_length(const BigInt& n) { return sgn(n) == 0 ? 0 : mpz_sizeinbase(n.get_mpz_t(), 2); }

std::string bigint_to_decimal_unlimited(const BigInt& n) { return n.get_str(10); }

PyResult<std::string> bigint_to_decimal(const BigInt& n) {
  std::size_t bits = bigint_bit_length(n);
  if (bits >= kAlwaysTooManyBits) return digit_limit_error();
  std::string text = n.get_str(10);
  // Only 14285 to 14288 bits are undecided here: 10^4300 has 14285 bits and 4301 digits, so the
  // count refuses it.
  if (bits > kAlwaysFitsBits) {
    std::size_t digits = text.size() - (sgn(n) < 0 ? 1 : 0);
    if (digits > static_cast<std::size_t>(kMaxIntDigits)) return digit_limit_error();
  }
  return text;
}

}  // namespace qv
