#pragma once
// Route planning on a road network given as roads with lengths (km) and
// speeds (km/h): the zone-to-zone travel time matrix and the fastest route
// between two places. Times are in minutes.
#include "procedures/convention.h"

namespace transport {

// roads, speeds, directed → {places, times}.
ValueResult transport_travel_time_skim(PyValue roads, PyValue speeds, PyValue directed);
// roads, speeds, origin, destination, directed → {route, time, distance}.
ValueResult transport_fastest_route(PyValue roads, PyValue speeds, PyValue origin, PyValue destination,
                                    PyValue directed);

}  // namespace transport
