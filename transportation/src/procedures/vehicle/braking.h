#pragma once
// Braking at a constant deceleration: stopping distance and time, slowing
// from one speed to another on friction and grade, and the speed behind a
// skid mark. The grade only adds to the friction coefficient here.
#include "procedures/convention.h"

namespace transport {

// v, a → {d, t}.
ValueResult transport_braking_distance(PyValue v, PyValue a);
// v1, v2, f, G → {d, t}.
ValueResult transport_speed_reduction_distance(PyValue v1, PyValue v2, PyValue f, PyValue G);
// d, f, G → {v, v_kmh}.
ValueResult transport_skid_speed(PyValue d, PyValue f, PyValue G);

}  // namespace transport
