#include "pympf/precision.h"

#include <cmath>

#include "py/convert.h"

namespace qv {

constinit thread_local std::uint64_t tls_mp_prec = kInitialMpPrec;

namespace {

// Bits per decimal digit, as the context names convert digits to bits.
constexpr double kBitsPerDigit = 3.3219280948873626;

// A double as an unsigned 64-bit integer: truncated, NaN and negatives give 0,
// values beyond the range saturate.
std::uint64_t saturate_to_u64(double y) {
  if (!(y > 0.0)) return 0;
  if (y >= 18446744073709551616.0) return UINT64_MAX;
  return static_cast<std::uint64_t>(y);
}

std::uint64_t digits_to_bits(double digits) {
  std::uint64_t bits = saturate_to_u64(std::round((std::trunc(digits) + 1.0) * kBitsPerDigit));
  return bits < 1 ? 1 : bits;
}

std::uint64_t at_least_one(std::uint64_t bits) { return bits == 0 ? 1 : bits; }

}  // namespace

PyResult<std::uint64_t> mp_precision_context(std::string_view name, const PyValue& value) {
  auto x = value_to_float(value);
  if (!x) return std::move(x).error();
  const std::uint64_t old = tls_mp_prec;
  std::uint64_t updated;
  if (name == "workdps") {
    updated = digits_to_bits(*x);
  } else if (name == "workprec") {
    updated = at_least_one(saturate_to_u64(*x));
  } else if (name == "extradps") {
    // Unsigned arithmetic wraps modulo 2^64, as the context rules require.
    updated = at_least_one(old + digits_to_bits(*x) - 3);
  } else {
    updated = at_least_one(old + saturate_to_u64(*x));
  }
  tls_mp_prec = updated;
  return old;
}

PyResult<MpPrecisionGuard> MpPrecisionGuard::enter(std::string_view name, const PyValue& value) {
  auto old = mp_precision_context(name, value);
  if (!old) return std::move(old).error();
  return MpPrecisionGuard(*old);
}

}  // namespace qv
