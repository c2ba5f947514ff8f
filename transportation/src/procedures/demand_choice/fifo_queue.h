#pragma once
// A first-come-first-served replay of given arrival and service times at c
// identical servers: each customer takes the server that becomes free
// first. Deterministic: the same data always give the same waits.
#include "procedures/convention.h"

namespace transport {

// arrivals (s, non-decreasing), service (s, one per arrival or one for
// all), c (>= 1) → {waits, mean_wait, max_wait, mean_time_in_system,
// last_departure, max_queue}.
ValueResult transport_fifo_queue_simulation(PyValue arrivals, PyValue service, PyValue c);

// The sort key of a queue event (time, change): the Tuple (item[0], item[1]),
// so events order by time and then by change. A Function value of its own
// for each sort.
PyValue queue_event_key();

}  // namespace transport
