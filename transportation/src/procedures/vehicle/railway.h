#pragma once
// Train operations: stop-to-stop running time and station headway in closed
// form, and braking and acceleration integrated over the speed with Davis
// resistance.
#include "procedures/convention.h"

namespace transport {

// D, v_max, a, b → {T, v_peak, profile}.
ValueResult transport_train_running_time(PyValue D, PyValue v_max, PyValue a, PyValue b);
// v, a, b, L_t, t_d, s_m → {h, trains_per_h}.
ValueResult transport_rail_station_headway(PyValue v, PyValue a, PyValue b, PyValue L_t, PyValue t_d, PyValue s_m);

// The Davis resistance A + B v + C v^2 as a Function value of the speed, or
// the error of its check (each coefficient must not be negative).
ValueResult davis_resistance(PyValue A, PyValue B, PyValue C);
// m, v1, F_b, A, B, C, G, gamma, v2 → {S, t}.
ValueResult transport_train_braking_distance(PyValue m, PyValue v1, PyValue F_b, PyValue A, PyValue B, PyValue C,
                                             PyValue G, PyValue gamma, PyValue v2);
// m, v1, v2, F_max, P, A, B, C, G, gamma → {t, d}.
ValueResult transport_train_acceleration(PyValue m, PyValue v1, PyValue v2, PyValue F_max, PyValue P, PyValue A,
                                         PyValue B, PyValue C, PyValue G, PyValue gamma);

}  // namespace transport
