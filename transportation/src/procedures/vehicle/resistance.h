#pragma once
// Slowing against a speed-independent force F0 plus air drag K v^2, solved in
// closed form: braking with air resistance and coasting down. The grade is an
// angle atan(G) here, splitting the weight into its normal and along-road parts.
#include "procedures/convention.h"

namespace transport {

// The speed-independent retarding force F0 (N) of mass m with rolling
// resistance f_r on grade G, braking with friction mu at efficiency eta.
// Checks nothing; a steep downhill grade can make it zero or negative.
ValueResult constant_resistance(PyValue m, PyValue f_r, PyValue G, PyValue mu, PyValue eta);

// The distance (m) and time (s), as a Tuple in that order, of slowing from v1
// to v2 under F0 + K v^2 with mass factor gamma. Checks nothing: callers make
// sure that K and F0 are positive.
ValueResult coast_down_integrals(PyValue m, PyValue F0, PyValue K, PyValue gamma, PyValue v1, PyValue v2);

// m, v1, mu, C_D, A, rho, f_r, G, eta, gamma, v2 → {S, t}.
ValueResult transport_braking_with_air_resistance(PyValue m, PyValue v1, PyValue mu, PyValue C_D, PyValue A,
                                                  PyValue rho, PyValue f_r, PyValue G, PyValue eta, PyValue gamma,
                                                  PyValue v2);
// m, v1, v2, C_D, A, rho, f_r, G, gamma → {t, d}.
ValueResult transport_coast_down(PyValue m, PyValue v1, PyValue v2, PyValue C_D, PyValue A, PyValue rho,
                                 PyValue f_r, PyValue G, PyValue gamma);

}  // namespace transport
