#pragma once
// Steady-state waiting lines fed by Poisson arrivals at `lam` per second and
// served at `mu` per second per server: one server with exponential or
// constant service, c servers (Erlang C), and c servers without waiting
// room (Erlang B). Times come out in seconds.
#include "procedures/convention.h"

namespace transport {

// lam, mu → {rho, L, Lq, W, Wq, P0}.
ValueResult transport_mm1_queue(PyValue lam, PyValue mu);
// lam, mu → {Lq, Wq, W, L}; the service time is the constant 1/mu.
ValueResult transport_md1_queue(PyValue lam, PyValue mu);
// lam, mu, c (1..200) → {P_wait, Lq, Wq, W, L}.
ValueResult transport_mmc_queue(PyValue lam, PyValue mu, PyValue c);
// lam, mu, c (1..1000) → {P_block, carried, lost_per_h}; any load is accepted.
ValueResult transport_erlang_b_blocking(PyValue lam, PyValue mu, PyValue c);

}  // namespace transport
