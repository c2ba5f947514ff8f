#pragma once
// Deviations from a mean, the terms of a variance or a sum of squares.
#include "procedures/convention.h"

namespace transport {

// The List of (item - mean) ** 2 over the items of `values`, in order.
ValueResult squared_deviations(const PyValue& values, const PyValue& mean);

}  // namespace transport
