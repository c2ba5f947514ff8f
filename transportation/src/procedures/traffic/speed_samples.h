#pragma once
// Samples of observed values: the spot-speed reader and the two percentile
// rules (linear interpolation between order statistics) that the traffic
// study and reliability procedures share. The percentiles are unrounded.
#include "procedures/convention.h"

namespace transport {

// A List or Tuple of at least two finite, positive numbers, as a new List
// of Floats in input order; refusals name "speeds".
ValueResult read_speeds(PyValue speeds);

// The p-th percentile (p an Int percent) of a List the caller has sorted
// ascending: position (n - 1) p / 100, interpolated between neighbours.
ValueResult percentile(const PyValue& sorted, const PyValue& p);

// The same rule on any non-empty List of numbers: a sorted copy is taken,
// the caller's List is left as it is.
ValueResult percentile_type7(const PyValue& values, const PyValue& p);

namespace detail {
// percentile on runtime values only; percentile computes on doubles for a
// List of Floats and p in [0, 100], with the same value and counted operations.
ValueResult percentile_on_values(const PyValue& sorted, const PyValue& p);
}  // namespace detail

}  // namespace transport
