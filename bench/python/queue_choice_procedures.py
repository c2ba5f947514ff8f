"""The queueing and mode-choice procedures in plain Python.

The same arithmetic in the same order and the same checks as the engine's
procedures, so that timing them gives a fair CPython baseline for
bench_procedures. Run directly to time each worked example with timeit
(key, ns per call and the outputs on each line, tab-separated); with "check" to print the outputs.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from braking_procedures import check_finite, check_positive, require  # noqa: E402
from braking_procedures import round_result as round_number  # noqa: E402
from dynamics_procedures import chop, time_worked_examples  # noqa: E402


def round_result(x):
    if isinstance(x, list):
        return [round_result(item) for item in x]
    return round_number(float(x))


def per_hour(x):
    return round_result(x * 3600)


def is_finite_number(value):
    return not isinstance(value, bool) and isinstance(value, (int, float)) and math.isfinite(value)


def read_number_list(name, value, length, positive, non_negative):
    if not isinstance(value, (list, tuple)) or not 0 < len(value):
        raise ValueError(f"{name} must be a list of numbers")
    for x in value:
        if not is_finite_number(x):
            raise ValueError(f"{name} must hold finite numbers")
        if positive and not 0 < x:
            raise ValueError(f"every entry of {name} must be positive")
        if non_negative and not 0 <= x:
            raise ValueError(f"every entry of {name} must be zero or positive")
    if length is not None and len(value) != length:
        raise ValueError(f"{name} must have {length} entries")
    return [float(x) for x in value]


def read_matrix(name, value):
    if not isinstance(value, (list, tuple)) or not 0 < len(value):
        raise ValueError(f"{name} must be a matrix")
    rows = [read_number_list(name, row, None, False, False) for row in value]
    if any(len(row) != len(rows[0]) for row in rows):
        raise ValueError(f"{name} must be rectangular")
    return rows


def is_server_count(c, upper):
    return isinstance(c, int) and 1 <= c and (upper is None or c <= upper)


def transport_mm1_queue(lam, mu):
    check_positive({"lam": lam, "mu": mu})
    require(lam < mu, "the arrival rate must be below the service rate (rho < 1)")
    rho = lam / mu
    L = rho / (1 - rho)
    Lq = (rho * rho) / (1 - rho)
    W = 1 / (mu - lam)
    Wq = rho / (mu - lam)
    P0 = 1 - rho
    return {"rho": round_result(rho), "L": round_result(L), "Lq": round_result(Lq), "W": round_result(W),
            "Wq": round_result(Wq), "P0": round_result(P0)}


def transport_md1_queue(lam, mu):
    check_positive({"lam": lam, "mu": mu})
    require(lam < mu, "the arrival rate must be below the service rate (rho < 1)")
    rho = lam / mu
    Lq = (rho * rho) / (2 * (1 - rho))
    Wq = rho / ((2 * mu) * (1 - rho))
    W = (2 - rho) / ((2 * mu) * (1 - rho))
    L = Lq + rho
    return {"Lq": round_result(Lq), "Wq": round_result(Wq), "W": round_result(W), "L": round_result(L)}


def transport_mmc_queue(lam, mu, c):
    check_positive({"lam": lam, "mu": mu})
    require(is_server_count(c, 200), "the number of servers must be a whole number from 1 to 200")
    a = lam / mu
    rho = a / c
    require(rho < 1, "the arrival rate must be below c mu (rho < 1)")
    term = 1.0
    total = 1.0
    for k in range(1, c):
        term = term * (a / k)
        total += term
    tail = (term * a) / c
    P_wait = (tail / (1 - rho)) / (total + tail / (1 - rho))
    Lq = (P_wait * rho) / (1 - rho)
    Wq = Lq / lam
    W = Wq + 1 / mu
    L = Lq + a
    return {"P_wait": round_result(P_wait), "Lq": round_result(Lq), "Wq": round_result(Wq), "W": round_result(W),
            "L": round_result(L)}


def transport_erlang_b_blocking(lam, mu, c):
    check_positive({"lam": lam, "mu": mu})
    require(is_server_count(c, 1000), "the number of servers must be a whole number from 1 to 1000")
    a = lam / mu
    B = 1.0
    for k in range(1, c + 1):
        B = (a * B) / (k + a * B)
    return {"P_block": round_result(B), "carried": round_result(a * (1 - B)), "lost_per_h": per_hour(lam * B)}


def transport_fifo_queue_simulation(arrivals, service, c=1):
    arrivals = read_number_list("arrivals", arrivals, None, False, True)
    service = read_number_list("service", service, None, True, False)
    require(is_server_count(c, None), "the number of servers must be a whole number >= 1")
    n = len(arrivals)
    if len(service) == 1:
        service = service * n
    require(len(service) == n, "give one service time for every arrival (or one for all)")
    require(all([x <= y for x, y in zip(arrivals, arrivals[1:])]), "arrival times must be in increasing order")
    free = [arrivals[0]] * min(c, n)
    waits, departures, starts = [], [], []
    for a, s in zip(arrivals, service):
        start = max(a, free[0])
        starts.append(start)
        waits.append(start - a)
        departures.append(start + s)
        free[0] = start + s
        free.sort()
    events = [(a, 1) for a, w in zip(arrivals, waits) if 0 < w] + [(b, -1) for b, w in zip(starts, waits) if 0 < w]
    q = peak = 0
    for _, change in sorted(events, key=lambda event: (event[0], event[1])):
        q += change
        peak = max(peak, q)
    return {"waits": round_result(waits), "mean_wait": round_result(math.fsum(waits) / n),
            "max_wait": round_result(max(waits)),
            "mean_time_in_system": round_result(math.fsum([w + s for w, s in zip(waits, service)]) / n),
            "last_departure": round_result(max(departures)), "max_queue": float(peak)}


def logit_core(V):
    m = max(V)
    e = [math.exp(v - m) for v in V]
    s = math.fsum(e)
    return [x / s for x in e], m + math.log(s)


def transport_logit_mode_shares(V):
    V = read_number_list("utilities", V, None, False, False)
    require(2 <= len(V), "give the utilities of at least two alternatives")
    P, logsum = logit_core(V)
    return {"P": round_result(P), "logsum": round_result(logsum)}


def transport_logit_from_attributes(X, beta, asc=None):
    X = read_matrix("X", X)
    beta = read_number_list("beta", beta, len(X[0]), False, False)
    n = len(X)
    require(2 <= n, "give at least two alternatives (rows)")
    asc = read_number_list("asc", asc, n, False, False) if asc is not None else [0.0] * n
    V = [asc[i] + math.fsum([X[i][j] * beta[j] for j in range(len(beta))]) for i in range(n)]
    P, _ = logit_core(V)
    return {"V": round_result(V), "P": round_result(P)}


def transport_logit_elasticities(V, x, beta):
    V = read_number_list("utilities", V, None, False, False)
    x = read_number_list("x", x, len(V), False, False)
    check_finite({"beta": beta})
    require(2 <= len(V), "give at least two alternatives")
    P, _ = logit_core(V)
    direct = [chop((beta * xi) * (1 - pi), 1.0) for xi, pi in zip(x, P)]
    cross = [chop(((-beta) * xi) * pi, 1.0) for xi, pi in zip(x, P)]
    return {"P": round_result(P), "direct": round_result(direct), "cross": round_result(cross)}


def transport_logsum_user_benefit(V0, V1, beta_cost):
    V0 = read_number_list("V0", V0, None, False, False)
    V1 = read_number_list("V1", V1, len(V0), False, False)
    check_finite({"beta_cost": beta_cost})
    require(beta_cost < 0, "the cost coefficient must be negative (utility falls as cost rises)")
    logsum0 = logit_core(V0)[1]
    logsum1 = logit_core(V1)[1]
    d = (logsum1 - logsum0) / (-beta_cost)
    scale = max(abs(logsum1), abs(logsum0), 1.0) / (-beta_cost)
    return {"dCS": round_result(chop(d, scale)), "logsum0": round_result(logsum0), "logsum1": round_result(logsum1)}


def transport_nested_logit(V, nest, lam):
    V = read_number_list("utilities", V, None, False, False)
    n = len(V)
    require(2 <= n, "give at least two alternatives")
    nest = read_number_list("nest", nest, n, False, False)
    require(all([k == int(k) and 1 <= k for k in nest]), "nest numbers must be whole numbers 1, 2, ...")
    ks = [int(k) for k in nest]
    K = max(ks)
    lam = read_number_list("lam", lam, K, False, False)
    require(set(ks) == set(range(1, K + 1)), "every nest 1..K must hold at least one alternative")
    require(all([0 < l and l <= 1 for l in lam]), "nest parameters must lie in (0, 1]")
    I = []
    for k in range(1, K + 1):
        s = [V[i] / lam[k - 1] for i in range(n) if ks[i] == k]
        m = max(s)
        I.append(m + math.log(math.fsum([math.exp(t - m) for t in s])))
    P_nest, _ = logit_core([lam[k] * I[k] for k in range(K)])
    P = [math.exp(V[i] / lam[ks[i] - 1] - I[ks[i] - 1]) * P_nest[ks[i] - 1] for i in range(n)]
    return {"P": round_result(P), "P_nest": round_result(P_nest)}


# The worked examples, inputs as the dispatcher hands them on (rates in 1/s).
WORKED_EXAMPLES = {
    "transport_mm1_queue": (transport_mm1_queue, (0.1111111111111111, 0.1388888888888889)),
    "transport_md1_queue": (transport_md1_queue, (0.1111111111111111, 0.1388888888888889)),
    "transport_mmc_queue": (transport_mmc_queue, (0.4166666666666667, 0.1111111111111111, 5)),
    "transport_erlang_b_blocking":
        (transport_erlang_b_blocking, (0.016666666666666666, 0.0001388888888888889, 120)),
    "transport_fifo_queue_simulation":
        (transport_fifo_queue_simulation, ([0.0, 5.0, 7.0, 12.0, 14.0, 20.0, 21.0],
                                           [8.0, 6.0, 9.0, 4.0, 7.0, 5.0, 6.0])),
    "transport_logit_mode_shares": (transport_logit_mode_shares, ([-1.2, -0.8, -2.1],)),
    "transport_logit_from_attributes":
        (transport_logit_from_attributes, ([[30.0, 2.5], [45.0, 1.5], [60.0, 0.8]], [-0.05, -0.4],
                                           [0.0, -0.5, -1.0])),
    "transport_logit_elasticities": (transport_logit_elasticities, ([-1.2, -0.8, -2.1], [30.0, 45.0, 20.0], -0.04)),
    "transport_logsum_user_benefit":
        (transport_logsum_user_benefit, ([-1.2, -0.8, -2.1], [-1.2, -0.5, -1.6], -0.25)),
    "transport_nested_logit": (transport_nested_logit, ([-0.5, -1.2, -1.0], [1.0, 2.0, 2.0], [1.0, 0.5])),
}


def main():
    time_worked_examples(WORKED_EXAMPLES)


if __name__ == "__main__":
    main()
