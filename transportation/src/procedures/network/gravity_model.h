#pragma once
// Trip distribution by the doubly constrained gravity model: a deterrence
// function of the cost weights each pair of zones, and the weights are
// balanced to the productions and attractions.
#include "procedures/convention.h"

namespace transport {

// O, D, costs, beta, deterrence ("exponential" or "power") → {trips}.
ValueResult transport_gravity_model(PyValue O, PyValue D, PyValue costs, PyValue beta, PyValue deterrence);

}  // namespace transport
