#pragma once
// The shared procedure-table runner, with the speed maker the vehicle tests use.
#include "../support/procedure_cases.h"

namespace transport::testing {

// A speed in km/h as the SI value the solve pipeline hands on.
inline double kmh(double value) { return value / 3.6; }

}  // namespace transport::testing
