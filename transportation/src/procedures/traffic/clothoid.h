#pragma once
// The clothoid (spiral) transition from a tangent into a circular curve:
// curvature grows linearly with the distance along it, A^2 = R L_s.
#include "procedures/convention.h"

namespace transport {

// R, L_s, s or None (the end of the spiral) → {x, y, theta}: the tangent
// coordinate and offset in m and the tangent deflection in degrees.
ValueResult transport_clothoid_coordinates(PyValue R, PyValue L_s, PyValue s);

}  // namespace transport
