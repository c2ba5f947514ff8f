#pragma once
// Spot-speed studies: summaries of speeds measured at one point, given and
// reported in km/h as plain numbers (no unit conversion).
#include "procedures/convention.h"

namespace transport {

// speeds → {TMS, SMS, s}: arithmetic mean, harmonic mean, sample deviation.
ValueResult transport_time_and_space_mean_speed(PyValue speeds);
// speeds → {p85, p50, p15}.
ValueResult transport_spot_speed_percentiles(PyValue speeds);

}  // namespace transport
