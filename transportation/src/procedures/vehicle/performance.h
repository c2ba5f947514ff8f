#pragma once
// Road-vehicle performance: motion at a constant acceleration, the road load,
// the power-limited top speed, traction-limited and power-limited
// acceleration, and the safe following gap.
#include "procedures/convention.h"

namespace transport {

// v1, v2, a → {d, t}.
ValueResult transport_acceleration_distance(PyValue v1, PyValue v2, PyValue a);
// v, a, s → {t, d, v_f}.
ValueResult transport_overtaking_manoeuvre(PyValue v, PyValue a, PyValue s);

// The rolling, aerodynamic and grade forces (N) as a Tuple in that order.
// Checks nothing.
ValueResult resistance_forces(PyValue m, PyValue v, PyValue C_D, PyValue A, PyValue rho, PyValue f_r, PyValue G);
// m, v, C_D, A, rho, f_r, G → {F_roll, F_aero, F_grade, F_total, P, P_kW}.
ValueResult transport_vehicle_resistance(PyValue m, PyValue v, PyValue C_D, PyValue A, PyValue rho, PyValue f_r,
                                         PyValue G);

// m, P, C_D, A, rho, f_r, G, eta → {v_max, v_max_kmh}.
ValueResult transport_top_speed(PyValue m, PyValue P, PyValue C_D, PyValue A, PyValue rho, PyValue f_r, PyValue G,
                                PyValue eta);

// v, t_r, a_l, a_f → {gap}.
ValueResult transport_safe_following_gap(PyValue v, PyValue t_r, PyValue a_l, PyValue a_f);

// m, P, v1, v2, C_D, A, rho, f_r, G, eta, gamma → {t, d}.
ValueResult transport_acceleration_under_power(PyValue m, PyValue P, PyValue v1, PyValue v2, PyValue C_D, PyValue A,
                                               PyValue rho, PyValue f_r, PyValue G, PyValue eta, PyValue gamma);

// m, L, l_f, h, mu, f_r, drive → {F_max, a_max, W_f, W_r}.
ValueResult transport_traction_limited_acceleration(PyValue m, PyValue L, PyValue l_f, PyValue h, PyValue mu,
                                                    PyValue f_r, PyValue drive);

}  // namespace transport
