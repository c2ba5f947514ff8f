#pragma once
// Random (Poisson) arrivals: the probability of exactly, at most and at
// least n vehicles in an interval, every term formed from its logarithm so
// that no power or factorial overflows.
#include "procedures/convention.h"

namespace transport {

// q (veh/s), t (s), n (Int) → {P_n, P_le, P_ge}.
ValueResult transport_poisson_arrivals(PyValue q, PyValue t, PyValue n);

// The unrounded Tuple (P(exactly n), P(at most n), P(more than n)) for the
// expected count mu > 0 and a whole n >= 0.
ValueResult poisson_terms(PyValue mu, PyValue n);

}  // namespace transport
