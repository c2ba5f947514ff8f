#pragma once
// The clothoid (spiral) transition from a tangent into a circular curve:
// curvature grows linearly with the distance along it, A^2 = R L_s.
#include "procedures/convention.h"

namespace transport {

// R, L_s, s or None (the end of the spiral) → {x, y, theta}: the tangent
// coordinate and offset in m and the tangent deflection in degrees.
ValueResult transport_clothoid_coordinates(PyValue R, PyValue L_s, PyValue s);

namespace detail {

// The Fresnel series sums x / s and y / s for the deflection angle theta.
struct FresnelSums {
  PyValue x, y;
};
// Fastest runs the early steps on doubles when theta is a Float; Values keeps
// every step on runtime values. Both give the same sums and count the same
// operations; tests compare them.
enum class SeriesForm { Fastest, Values };
PyResult<FresnelSums> clothoid_series(const PyValue& theta, SeriesForm form);

}  // namespace detail

}  // namespace transport
