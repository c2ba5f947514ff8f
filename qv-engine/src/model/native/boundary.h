#pragma once
// Values at the engine boundary: typed inputs become runtime values before a
// procedure runs, and its results become JSON values on the way out.
#include "json/value.h"
#include "native/input_value.h"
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

// A Float's JSON form: a finite double as a number in Python's repr() text,
// the sign of a zero dropped; NaN and the infinities as null. Inline, as most
// outputs are plain Floats. The text is written only when a reader asks for it.
inline void store_float_json(JsonValue& out, double x) {
  if (x == 0.0) x = 0.0;
  out.assign_double(x, JsonNumberForm::PythonRepr);
}

inline JsonValue float_to_json(double x) {
  JsonValue out;
  store_float_json(out, x);
  return out;
}

// value_to_json stored in `out`, with no call for a plain Float.
inline void store_output_json(JsonValue& out, const PyValue& value) {
  if (value.is(Kind::Float)) store_float_json(out, value.as_float());
  else out = value_to_json(value);
}

}  // namespace qv
