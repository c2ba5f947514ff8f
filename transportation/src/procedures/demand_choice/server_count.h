#pragma once
// The number of servers of a queue: a whole number from 1, with an upper
// bound where the model's sums would otherwise run too long.
#include "procedures/convention.h"

namespace transport {

// True when `c` is of an integer kind (Bool, Int or BigInt) and 1 <= c and,
// unless `upper` is None, c <= upper; the comparisons are made left to right
// and only for an integer kind, so a Float count is refused uncompared.
PyResult<bool> is_server_count(const PyValue& c, const PyValue& upper);

}  // namespace transport
