#pragma once
// The queue on one signalised approach during a cycle: deterministic
// arrivals and discharge (D/D/1), and the queue at a red signal by
// shock-wave analysis.
#include "procedures/convention.h"

namespace transport {

// lam, s, r, g → {Q_max, t_clear, D_total, d_uniform, P_stopped}.
ValueResult transport_signal_queue_uniform_delay(PyValue lam, PyValue s, PyValue r, PyValue g);
// q_a, k_a, k_j, q_s, k_s, r → {L_max, t_max, w_queue, w_discharge}.
ValueResult transport_signal_queue_shockwave(PyValue q_a, PyValue k_a, PyValue k_j, PyValue q_s, PyValue k_s,
                                             PyValue r);

}  // namespace transport
