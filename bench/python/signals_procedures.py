"""The signal timing, signal queue, vertical curve and passing sight distance
procedures in plain Python.

The same arithmetic in the same order and the same checks as the engine's
procedures, so that timing them gives a fair CPython baseline for
bench_procedures. Run directly to time each worked example with timeit.
"""
import math
import sys
import timeit

from braking_procedures import check_finite, check_non_negative, check_positive, require, round_result, to_kmh


def transport_yellow_change_interval(v, t_r, a, G=0.0):
    check_positive({"v": v, "a": a})
    check_non_negative({"t_r": t_r})
    check_finite({"G": G})
    d = a + 9.81 * G
    require(0 < d, "a + g G must be positive")
    Y = t_r + v / (2 * d)
    x_c = (v * t_r) + (v * v) / (2 * d)
    return {"Y": round_result(Y), "x_c": round_result(x_c)}


def transport_webster_optimum_cycle(L, y):
    check_positive({"L": L})
    require(isinstance(y, (list, tuple)) and 2 <= len(y), "give the critical flow ratio of at least two phases")
    for y_i in y:
        require(isinstance(y_i, (bool, int, float)) and 0 < y_i < 1, "each flow ratio must lie between 0 and 1")
    Y = sum(y)
    require(Y < 0.95, "the sum of the critical flow ratios must be below 0.95 (the intersection is near or over capacity)")
    C0 = (1.5 * L + 5) / (1 - Y)
    return {"C0": round_result(C0), "Y": round_result(Y), "C_min": round_result(L / (1 - Y)),
            "green_total": round_result(C0 - L)}


def read_positive_list(name, value):
    require(isinstance(value, (list, tuple)) and 0 < len(value), name + " must be a list of numbers")
    for x in value:
        require(not isinstance(x, bool) and isinstance(x, (int, float)) and math.isfinite(x),
                name + " must hold finite numbers")
        require(0 < x, "every entry of " + name + " must be positive")
    return [float(x) for x in value]


def transport_signal_green_splits(C, L, y):
    check_positive({"C": C})
    check_non_negative({"L": L})
    y = read_positive_list("y", y)
    require(2 <= len(y), "give the flow ratio of at least two critical phases")
    require(L < C, "the cycle must be longer than the lost time")
    Y = sum(y)
    require(Y < 1, "the critical flow ratios add up to 1 or more: no cycle can serve them")
    g = [(y_i / Y) * (C - L) for y_i in y]
    return {"g": [round_result(x) for x in g], "X_c": round_result((Y * C) / (C - L))}


def transport_signal_queue_uniform_delay(lam, s, r, g):
    check_positive({"lam": lam, "s": s, "r": r, "g": g})
    require(lam < s, "the arrival flow must be below the saturation flow")
    C = r + g
    t_c = (lam * r) / (s - lam)
    require(t_c <= g * (1 + 1e-12), "the queue does not clear within the green (oversaturated: lam C > s g)")
    x = lam / s
    return {"Q_max": round_result(lam * r), "t_clear": round_result(t_c),
            "D_total": round_result(((lam * r) * r) / (2 * (1 - x))),
            "d_uniform": round_result((r * r) / ((2 * C) * (1 - x))), "P_stopped": round_result((r + t_c) / C)}


def transport_signal_queue_shockwave(q_a, k_a, k_j, q_s, k_s, r):
    check_positive({"q_a": q_a, "k_a": k_a, "k_j": k_j, "q_s": q_s, "k_s": k_s, "r": r})
    require(k_a < k_j and k_s < k_j, "the arrival and discharge densities must be below the jam density")
    w1 = (-q_a) / (k_j - k_a)
    w2 = (-q_s) / (k_j - k_s)
    require(w2 < w1, "the discharge wave must be faster than the queue growth (q_s/(k_j - k_s) > q_a/(k_j - k_a))")
    t = (w2 * r) / (w2 - w1)
    return {"L_max": round_result((-w1) * t), "t_max": round_result(t), "w_queue": to_kmh(w1),
            "w_discharge": to_kmh(w2)}


def transport_sag_curve_headlight(g1, g2, S):
    check_finite({"g1": g1, "g2": g2})
    check_positive({"S": S})
    A = (g2 - g1) * 100.0
    require(0 < A, "a sag curve needs g2 > g1 (the grade increases)")
    require(S <= 2000, "the sight distance must be at most 2000 m")
    L1 = ((A * S) * S) / (120 + 3.5 * S)
    if S <= L1:
        L, case = L1, "S < L"
    else:
        L, case = max(0.0, (2 * S) - (120 + 3.5 * S) / A), "S > L"
    return {"L": round_result(L), "A": round_result(A), "K": round_result(L / A), "case": case}


def crest_term(h1, h2):
    return (math.sqrt(h1) + math.sqrt(h2)) ** 2


def transport_crest_curve_sight_distance(g1, g2, L, h1=1.08, h2=0.6):
    check_finite({"g1": g1, "g2": g2})
    check_non_negative({"L": L})
    check_positive({"h1": h1, "h2": h2})
    A = g1 - g2
    require(0 < A, "a crest curve needs g1 > g2")
    K = crest_term(h1, h2)
    S1 = math.sqrt(((2 * K) * L) / A)
    if 0 < L and S1 <= L:
        return {"S": round_result(S1), "case": "S < L"}
    return {"S": round_result((L / 2) + (K / A)), "case": "S > L"}


def transport_crest_curve_length(g1, g2, S, h1=1.08, h2=0.6):
    check_finite({"g1": g1, "g2": g2})
    check_positive({"S": S, "h1": h1, "h2": h2})
    A = g1 - g2
    require(0 < A, "a crest curve needs g1 > g2")
    K = crest_term(h1, h2)
    L1 = ((A * S) * S) / (2 * K)
    if S <= L1:
        return {"L": round_result(L1), "case": "S < L"}
    L2 = (2 * S) - ((2 * K) / A)
    if L2 <= 0:
        return {"L": 0.0, "case": "no curve needed"}
    return {"L": round_result(L2), "case": "S > L"}


def transport_passing_sight_distance(v, m_diff, a, t1, t2, d3):
    check_positive({"v": v, "a": a, "t1": t1, "t2": t2})
    check_finite({"m_diff": m_diff, "d3": d3})
    require(0 < m_diff and m_diff < v, "the speed difference must be positive and below the passing speed")
    require(0 <= d3, "the clearance distance must be zero or positive")
    d1 = t1 * ((v - m_diff) + ((a * t1) / 2))
    d2 = v * t2
    d4 = (2 * d2) / 3
    PSD = ((d1 + d2) + d3) + d4
    return {"PSD": round_result(PSD), "d1": round_result(d1), "d2": round_result(d2), "d3": round_result(d3),
            "d4": round_result(d4)}


# The worked example of each procedure, in SI units.
WORKED_EXAMPLES = [
    ("transport_yellow_change_interval", transport_yellow_change_interval, dict(v=13.8889, t_r=1.0, a=3.05)),
    ("transport_webster_optimum_cycle", transport_webster_optimum_cycle, dict(L=12.0, y=[0.3, 0.25, 0.15])),
    ("transport_signal_green_splits", transport_signal_green_splits, dict(C=90.0, L=10.0, y=[0.3, 0.25, 0.15])),
    ("transport_signal_queue_uniform_delay", transport_signal_queue_uniform_delay,
     dict(lam=0.166667, s=0.5, r=40.0, g=30.0)),
    ("transport_signal_queue_shockwave", transport_signal_queue_shockwave,
     dict(q_a=0.277778, k_a=0.02, k_j=0.14, q_s=0.5, k_s=0.05, r=40.0)),
    ("transport_sag_curve_headlight", transport_sag_curve_headlight, dict(g1=-0.03, g2=0.02, S=185.0)),
    ("transport_crest_curve_sight_distance", transport_crest_curve_sight_distance, dict(g1=0.03, g2=-0.02, L=300.0)),
    ("transport_crest_curve_length", transport_crest_curve_length, dict(g1=0.03, g2=-0.02, S=185.0)),
    ("transport_passing_sight_distance", transport_passing_sight_distance,
     dict(v=25.0, m_diff=4.16667, a=0.64, t1=4.3, t2=10.4, d3=60.0)),
]


def main():
    number = int(sys.argv[1]) if len(sys.argv) > 1 else 200000
    for key, function, kwargs in WORKED_EXAMPLES:
        seconds = min(timeit.repeat(lambda: function(**kwargs), number=number, repeat=5))
        print(f"{key}\t{seconds / number * 1e9:.1f} ns\t{function(**kwargs)}")


if __name__ == "__main__":
    main()
