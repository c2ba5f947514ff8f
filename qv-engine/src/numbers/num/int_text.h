#pragma once
// Decimal text of integers, with the digit limit on big integers that keeps
// a huge value from being converted only to be refused.
#include <cstdint>
#include <string>

#include "num/bigint.h"
#include "text/error.h"

namespace qv {

// Big integers print at most this many decimal digits (the sign not counted).
inline constexpr int kMaxIntDigits = 4300;

std::string int_to_decimal(std::int64_t n);

// Fails with a Value error beyond kMaxIntDigits digits.
PyResult<std::string> bigint_to_decimal(const BigInt& n);

// Decimal text without the digit limit (numerators and denominators of
// fractions print in full).
std::string bigint_to_decimal_unlimited(const BigInt& n);

// Bit length of |n| (0 for zero).
std::size_t bigint_bit_length(const BigInt& n);

}  // namespace qv
