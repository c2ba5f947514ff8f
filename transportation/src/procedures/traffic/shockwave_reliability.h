#pragma once
// The boundary between two traffic states, and the reliability of the
// travel times observed on a route.
#include "procedures/convention.h"

namespace transport {

// q1, k1, q2, k2 → {u (km/h), u_ms, direction}; u is positive downstream.
ValueResult transport_shockwave_speed(PyValue q1, PyValue k1, PyValue q2, PyValue k2);
// times, t_free (plain minutes) → {mean, t95, buffer_index,
// planning_time_index, travel_time_index}.
ValueResult transport_travel_time_reliability(PyValue times, PyValue t_free);

}  // namespace transport
