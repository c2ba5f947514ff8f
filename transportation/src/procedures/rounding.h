#pragma once
// The last step of every procedure: each output is rounded to 12 significant
// digits, or scaled into its reporting unit and rounded, or chopped to zero.
#include "procedures/convention.h"

namespace transport {

// None, Bool and Str unchanged; a List or Tuple as a new List of rounded
// items; any other number as the Float nearest to it rounded to 12
// significant digits, never a negative zero. Infinities and NaN pass.
// Non-numbers fail with Type "a number is required".
ValueResult round_result(PyValue x);

// m/s to km/h (times Float 3.6), then rounded.
ValueResult to_kmh(PyValue speed);
// per second to per hour (times Int 3600), then rounded.
ValueResult per_hour(PyValue rate);
// per metre to per kilometre (times Int 1000), then rounded.
ValueResult per_km(PyValue quantity);

// Float 0.0 when |x| <= 1e-12 |scale| (numerical noise against the scale),
// otherwise x itself, neither rounded nor converted.
ValueResult chop(PyValue x, PyValue scale);

}  // namespace transport
