#pragma once
// Which kind a runtime value is, asked without a counted operation: the
// tests a procedure makes before it compares or measures a value.
#include "procedures/convention.h"

namespace transport {

// An integer kind: Bool, Int or BigInt.
inline bool is_whole_kind(const PyValue& x) { return x.is(Kind::Bool) || x.is(Kind::Int) || x.is(Kind::BigInt); }

// An integer kind or a Float.
inline bool is_number_kind(const PyValue& x) { return is_whole_kind(x) || x.is(Kind::Float); }

// A List or a Tuple.
inline bool is_sequence(const PyValue& x) { return x.is(Kind::List) || x.is(Kind::Tuple); }

}  // namespace transport
