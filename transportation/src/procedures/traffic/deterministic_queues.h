#pragma once
// Deterministic queues: counts served interval by interval up to each
// interval's capacity, and the triangle of queue behind a temporary
// capacity reduction.
#include "procedures/convention.h"

namespace transport {

// arrivals, capacity (vehicles per interval; one capacity stands for all)
// → {queue, Q_max, served}.
ValueResult transport_interval_queue(PyValue arrivals, PyValue capacity);
// lam, mu, mu_r (veh/s), t_r (s) → {Q_max, T, T_min, D_total}.
ValueResult transport_bottleneck_queue(PyValue lam, PyValue mu, PyValue mu_r, PyValue t_r);

namespace detail {
// transport_interval_queue; with `doubles_allowed`, Float counts are replayed
// on doubles, with the same outputs and counted operations.
ValueResult interval_queue(PyValue arrivals, PyValue capacity, bool doubles_allowed);
}  // namespace detail

}  // namespace transport
