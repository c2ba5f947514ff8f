#pragma once
// Kind tests and exact-integer helpers shared by the operator modules.
#include <cstdint>
#include <optional>
#include <utility>

#include "num/int_text.h"
#include "py/convert.h"
#include "py/value.h"

namespace qv {

// Largest item storage of a List or Tuple that repetition, concatenation and
// extension build (texts have their own bound, text_limits.h); a larger
// request fails with Overflow instead of exhausting memory.
inline constexpr std::uint64_t kMaxSequenceBytes = std::uint64_t{1} << 30;
inline bool sequence_too_large(std::uint64_t count, std::uint64_t item_bytes) {
  return count > kMaxSequenceBytes / item_bytes;
}

inline bool is_small_int_kind(Kind k) { return k == Kind::Bool || k == Kind::Int; }
inline bool is_integer_kind(Kind k) { return is_small_int_kind(k) || k == Kind::BigInt; }
// Kinds that the float form of an operator converts to doubles.
inline bool is_float_form_kind(Kind k) { return is_integer_kind(k) || k == Kind::Float || k == Kind::Mpf; }

// The 64-bit value of a Bool or Int.
inline std::int64_t small_int_value(const PyValue& v) {
  return v.is(Kind::Bool) ? (v.as_bool() ? 1 : 0) : v.as_int();
}

BigInt bigint_from_i128(__int128 v);
// A BigInt value of a 128-bit integer known to lie outside the 64-bit range.
PyValue big_int_from_i128(__int128 v);
inline PyValue int_from_i128(__int128 v) {
  if (v >= INT64_MIN && v <= INT64_MAX) return PyValue::integer(static_cast<std::int64_t>(v));
  return big_int_from_i128(v);
}

inline const BigInt& bigint_of(const PyValue& v) { return v.payload<BigIntObject>().z; }
inline const Rational& rational_of(const PyValue& v) { return v.payload<FractionObject>().q; }

ComplexParts complex_product(ComplexParts x, ComplexParts y);
// Smith's division; nothing for a zero divisor.
std::optional<ComplexParts> complex_quotient(ComplexParts a, ComplexParts b);

}  // namespace qv
