#pragma once
// Observed speed-density pairs and the least-squares line the speed-density
// fits share. Speeds are plain km/h values and densities plain veh/km values,
// as the user typed them; nothing here converts units.
#include "procedures/convention.h"

namespace transport {

// e, the base of the capacity formulas v k ln(kj/k) and v k exp(-k/k0).
inline PyValue euler_e() { return PyValue::floating(2.718281828459045); }

// Reads the speeds, then the densities, each a non-empty list of finite
// positive numbers; then one density per speed and at least three pairs.
// Gives the Tuple (speeds, densities) of two new Lists of Float.
ValueResult read_speed_density(PyValue speeds, PyValue densities);

// The least-squares line y = a + b x through equally long lists, with its
// coefficient of determination: the Tuple (a, b, r2), unrounded. No spread
// in x refuses with the densities' message, none in y with the speeds'
// (whatever the caller passes as x and y).
ValueResult fit_line(const PyValue& x, const PyValue& y);

namespace detail {
// fit_line on runtime values only; fit_line computes on doubles when both
// lists hold Floats alone, with the same results and counted operations.
ValueResult fit_line_on_values(const PyValue& x, const PyValue& y);
}  // namespace detail

}  // namespace transport
