#pragma once
// Fixed-time signal timing: the yellow change interval of an approach,
// Webster's optimum cycle and the green splits of the critical phases.
#include "procedures/convention.h"

namespace transport {

// v, t_r, a, G → {Y, x_c}.
ValueResult transport_yellow_change_interval(PyValue v, PyValue t_r, PyValue a, PyValue G);
// L, y → {C0, Y, C_min, green_total}.
ValueResult transport_webster_optimum_cycle(PyValue L, PyValue y);
// C, L, y → {g, X_c}.
ValueResult transport_signal_green_splits(PyValue C, PyValue L, PyValue y);

}  // namespace transport
