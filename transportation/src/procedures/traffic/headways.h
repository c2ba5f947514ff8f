#pragma once
// Headways of a random stream (negative exponential, optionally shifted by
// a minimum headway) and the capacity of a minor movement that crosses it
// by accepting gaps.
#include "procedures/convention.h"

namespace transport {

// q (veh/s), h (s), tau (s, 0.0 when absent) → {P_ge, P_lt}.
ValueResult transport_headway_probability(PyValue q, PyValue h, PyValue tau);
// q (veh/s), t_c (s), t_f (s), model ("harders" or "siegloch") → {c (veh/h)}.
ValueResult transport_gap_acceptance_capacity(PyValue q, PyValue t_c, PyValue t_f, PyValue model);

}  // namespace transport
