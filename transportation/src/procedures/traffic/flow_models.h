#pragma once
// Macroscopic speed-density models of a traffic stream: fitting Greenshields
// (linear), Greenberg (logarithmic) and Underwood (exponential) to observed
// pairs, and the states and capacity of a stream with known parameters.
//
// The fits take plain km/h and veh/km lists and report in those units; the
// other procedures take SI numbers (m/s, veh/m, veh/s) and report km/h,
// veh/km and veh/h through the unit scalers.
#include "procedures/convention.h"

namespace transport {

// speeds, densities → {vf, kj, q_max, r2}.
ValueResult transport_greenshields_fit(PyValue speeds, PyValue densities);
// speeds, densities → {v0, kj, q_max, r2}.
ValueResult transport_greenberg_fit(PyValue speeds, PyValue densities);
// speeds, densities → {vf, k0, q_max, r2}.
ValueResult transport_underwood_fit(PyValue speeds, PyValue densities);

// vf, kj, q → {k_1, v_1, k_2, v_2}: the uncongested and congested states.
ValueResult transport_greenshields_speed_at_flow(PyValue vf, PyValue kj, PyValue q);
// vf, kj, k1, k2 → {u, u_ms}: the shock between two states, positive downstream.
ValueResult transport_greenshields_shockwave(PyValue vf, PyValue kj, PyValue k1, PyValue k2);
// vf, kj → {q_max, k_m, v_m}.
ValueResult transport_greenshields_capacity(PyValue vf, PyValue kj);
// v0, kj → {q_max, k_m}.
ValueResult transport_greenberg_capacity(PyValue v0, PyValue kj);
// vf, k0 → {q_max, v_m, k_m}.
ValueResult transport_underwood_capacity(PyValue vf, PyValue k0);

}  // namespace transport
