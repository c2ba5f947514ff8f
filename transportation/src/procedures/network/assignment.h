#pragma once
// All-or-nothing traffic assignment: every trip pair's whole demand goes on
// its fastest path through a network of one-way links with fixed times.
#include "procedures/convention.h"

namespace transport {

// network (from, to, minutes), od (origin, destination, trips) → {flows, VHT}.
ValueResult transport_all_or_nothing_assignment(PyValue network, PyValue od);

}  // namespace transport
