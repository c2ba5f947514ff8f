#pragma once
// The Mpf forms of equality and ordering. Each applies when either operand is
// an Mpf; the other operand is read through value_to_mpf.
#include <cstdint>

#include "py/value.h"

namespace qv {

enum class MpfOrder : std::uint8_t { Less, Equal, Greater, Unordered };

// Exact comparison: unordered when an operand has no multi-precision value or
// is a NaN; infinities compare by sign; two zeros are equal.
MpfOrder mpf_cmp(const PyValue& a, const PyValue& b);

// value_eq: equal exactly when mpf_cmp gives Equal.
inline bool mpf_eq(const PyValue& a, const PyValue& b) { return mpf_cmp(a, b) == MpfOrder::Equal; }
// value_lt: less exactly when mpf_cmp gives Less (unordered is false, no error).
inline bool mpf_lt(const PyValue& a, const PyValue& b) { return mpf_cmp(a, b) == MpfOrder::Less; }
// value_cmp fails with this error when mpf_cmp gives Unordered.
PyError mpf_unordered_error();

}  // namespace qv
