#pragma once
// Reaction at constant speed followed by braking at a constant deceleration:
// the stopping sight distance and the speed at which an obstacle is reached.
#include "procedures/convention.h"

namespace transport {

// v, t_r, f or a (the other None), G → {SSD, d_r, d_b}.
ValueResult transport_stopping_sight_distance(PyValue v, PyValue t_r, PyValue f, PyValue a, PyValue G);
// v, D, t_r, f, G → {v_impact, v_impact_kmh, d_stop}.
ValueResult transport_impact_speed(PyValue v, PyValue D, PyValue t_r, PyValue f, PyValue G);

}  // namespace transport
