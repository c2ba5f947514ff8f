#pragma once
// Passing sight distance on a two-lane road by the four-component method.
#include "procedures/convention.h"

namespace transport {

// v, m_diff, a, t1, t2, d3 → {PSD, d1, d2, d3, d4}.
ValueResult transport_passing_sight_distance(PyValue v, PyValue m_diff, PyValue a, PyValue t1, PyValue t2, PyValue d3);

}  // namespace transport
