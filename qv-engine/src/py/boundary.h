#pragma once
// Values at the engine boundary: typed inputs become runtime values before a
// procedure runs, and its results become JSON values on the way out.
#include "coerce/input_value.h"
#include "json/value.h"
#include "py/value.h"

namespace qv {

// Number: Float; Integer: Int; Text: Str; Boolean: Bool; Vector: List of
// Float; Matrix: List of List rows; Edges: List of (u, v) or (u, v, weight)
// Tuples. Never fails.
PyValue value_from_input(const InputValue& input);

// Never fails: what JSON cannot hold (non-finite floats, functions, patterns,
// matches, integers beyond the digit limit, containers nested past the walk
// depth, such as one that contains itself) becomes null.
JsonValue value_to_json(const PyValue& value);

}  // namespace qv
