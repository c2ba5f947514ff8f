#pragma once
// Spot-speed studies: summaries of speeds measured at one point, given and
// reported in km/h as plain numbers (no unit conversion).
#include "procedures/convention.h"

namespace transport {

// speeds → {TMS, SMS, s}: arithmetic mean, harmonic mean, sample deviation.
ValueResult transport_time_and_space_mean_speed(PyValue speeds);
// speeds → {p85, p50, p15}.
ValueResult transport_spot_speed_percentiles(PyValue speeds);

namespace detail {

// The unrounded time mean, space mean and sample variance of a speeds List
// of n items.
struct SpeedMeans {
  PyValue tms, sms, variance;
};
// With `doubles_allowed`, a List of Floats is summarised on doubles; either
// form gives the same values and errors and counts the same operations.
PyResult<SpeedMeans> speed_means(const PyValue& speeds, const PyValue& n, bool doubles_allowed);

}  // namespace detail

}  // namespace transport
