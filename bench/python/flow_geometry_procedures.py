"""The traffic flow, traffic study, gap acceptance and horizontal curve
procedures in plain Python.

The same arithmetic in the same order and the same checks as the engine's
procedures, so that timing them gives a fair CPython baseline for
bench_procedures. Run directly to time each worked example with timeit
(key, ns per call and the outputs on each line, tab-separated); with "check" to print the outputs.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from braking_procedures import check_finite, check_non_negative, check_positive, gravity, require  # noqa: E402
from dynamics_procedures import chop, time_worked_examples  # noqa: E402
from queue_choice_procedures import read_number_list, round_result  # noqa: E402

E = 2.718281828459045


def to_kmh(x):
    return round_result(x * 3.6)


def per_hour(x):
    return round_result(x * 3600)


def per_km(x):
    return round_result(x * 1000)


# Traffic flow models.

def transport_greenshields_speed_at_flow(vf, kj, q):
    check_positive({"vf": vf, "kj": kj, "q": q})
    vf_kj = vf * kj
    require(vf_kj != 0, "vf kj is too small to compute the capacity")
    d = 1 - (4 * q) / vf_kj
    require(-1e-12 <= d, "the flow exceeds the capacity vf kj / 4 of this traffic stream")
    r = math.sqrt(max(0.0, d))
    k_1 = (2 * q) / (vf * (1 + r))
    k_2 = (kj * (1 + r)) / 2
    v_1 = vf * (1 - k_1 / kj)
    v_2 = vf * (1 - k_2 / kj)
    return {"k_1": per_km(k_1), "v_1": to_kmh(v_1), "k_2": per_km(k_2), "v_2": to_kmh(v_2)}


def transport_greenshields_shockwave(vf, kj, k1, k2):
    check_positive({"vf": vf, "kj": kj, "k1": k1, "k2": k2})
    require(k1 < k2 < kj, "a Greenshields shock needs k1 < k2 < kj (a lighter state running into a denser one)")
    u = chop(vf * (1 - (k1 + k2) / kj), vf)
    return {"u": to_kmh(u), "u_ms": round_result(u)}


def transport_greenshields_capacity(vf, kj):
    check_positive({"vf": vf, "kj": kj})
    return {"q_max": per_hour((vf * kj) / 4), "k_m": per_km(kj / 2), "v_m": to_kmh(vf / 2)}


def transport_greenberg_capacity(v0, kj):
    check_positive({"v0": v0, "kj": kj})
    return {"q_max": per_hour((v0 * kj) / E), "k_m": per_km(kj / E)}


def transport_underwood_capacity(vf, k0):
    check_positive({"vf": vf, "k0": k0})
    return {"q_max": per_hour((vf * k0) / E), "v_m": to_kmh(vf / E), "k_m": per_km(k0)}


def read_speed_density(speeds, densities):
    v = read_number_list("speeds", speeds, None, True, False)
    k = read_number_list("densities", densities, None, True, False)
    require(len(v) == len(k), "give one density for every speed")
    require(3 <= len(v), "give at least three observations")
    return v, k


def fit_line(x, y):
    n = len(x)
    mx = sum(x) / n
    my = sum(y) / n
    sxx = sum([(xi - mx) ** 2 for xi in x])
    syy = sum([(yi - my) ** 2 for yi in y])
    sxy = sum([(xi - mx) * (yi - my) for xi, yi in zip(x, y)])
    require(0 < sxx, "the densities must not all be equal")
    require(0 < syy, "the speeds must not all be equal")
    b = sxy / sxx
    a = my - b * mx
    return a, b, (sxy * sxy) / (sxx * syy)


def fit_outputs(speed_symbol, speed, density_symbol, density, q_max, r2):
    return {speed_symbol: round_result(speed), density_symbol: round_result(density), "q_max": round_result(q_max),
            "r2": round_result(r2)}


def transport_greenshields_fit(speeds, densities):
    v, k = read_speed_density(speeds, densities)
    a, b, r2 = fit_line(k, v)
    require(0 < a and b < 0, "the speeds do not fall with density: the Greenshields line does not fit")
    kj = (-a) / b
    return fit_outputs("vf", a, "kj", kj, (a * kj) / 4, r2)


def transport_greenberg_fit(speeds, densities):
    v, k = read_speed_density(speeds, densities)
    a, b, r2 = fit_line([math.log(x) for x in k], v)
    require(b < 0, "the speeds do not fall with density: the Greenberg model does not fit")
    v0 = -b
    kj = math.exp(a / v0)
    return fit_outputs("v0", v0, "kj", kj, (v0 * kj) / E, r2)


def transport_underwood_fit(speeds, densities):
    v, k = read_speed_density(speeds, densities)
    a, b, r2 = fit_line(k, [math.log(x) for x in v])
    require(b < 0, "the speeds do not fall with density: the Underwood model does not fit")
    vf = math.exp(a)
    k0 = (-1) / b
    return fit_outputs("vf", vf, "k0", k0, (vf * k0) / E, r2)


def transport_shockwave_speed(q1, k1, q2, k2):
    check_positive({"k1": k1, "k2": k2})
    check_non_negative({"q1": q1, "q2": q2})
    speed1 = q1 / k1
    speed2 = q2 / k2
    require(k1 != k2 and speed1 != speed2, "the two states must differ in density and speed")
    require(0 < (speed1 - speed2) * (k2 - k1), "the states are inconsistent: a denser state must be slower")
    u = chop((q2 - q1) / (k2 - k1), max(q1, q2) / min(k1, k2))
    direction = "stationary" if u == 0 else ("downstream" if 0 < u else "upstream")
    return {"u": to_kmh(u), "u_ms": round_result(u), "direction": direction}


def percentile_type7(values, p):
    s = sorted(values)
    position = ((len(s) - 1) * p) / 100.0
    lower = math.floor(position)
    upper = min(lower + 1, len(s) - 1)
    return s[lower] + (position - lower) * (s[upper] - s[lower])


def transport_travel_time_reliability(times, t_free):
    require(isinstance(times, (list, tuple)) and 5 <= len(times), "give at least five travel times")
    for t in times:
        require(not isinstance(t, bool) and isinstance(t, (int, float)) and 0 < t, "every travel time must be positive")
    check_positive({"t_free": t_free})
    mean = sum(times) / len(times)
    t95 = percentile_type7(times, 95)
    return {"mean": round_result(mean), "t95": round_result(t95), "buffer_index": round_result((t95 - mean) / mean),
            "planning_time_index": round_result(t95 / t_free), "travel_time_index": round_result(mean / t_free)}


# Queues and arrivals.

def transport_interval_queue(arrivals, capacity):
    a = read_number_list("arrivals", arrivals, None, False, True)
    c = read_number_list("capacity", capacity, None, False, True)
    if len(c) == 1:
        c = c * len(a)
    require(len(c) == len(a), "give one capacity for every interval (or a single capacity for all)")
    carried = 0.0
    queue = []
    served = []
    for arrived, cap in zip(a, c):
        remaining = max(0.0, (carried + arrived) - cap)
        served.append((carried + arrived) - remaining)
        carried = remaining
        queue.append(carried)
    return {"queue": round_result(queue), "Q_max": round_result(max(queue)), "served": round_result(served)}


def transport_bottleneck_queue(lam, mu, mu_r, t_r):
    check_positive({"lam": lam, "mu": mu, "mu_r": mu_r, "t_r": t_r})
    require(mu_r < lam < mu, "need reduced capacity < arrival flow < full capacity")
    q_max = (lam - mu_r) * t_r
    duration = t_r + q_max / (mu - lam)
    return {"Q_max": round_result(q_max), "T": round_result(duration), "T_min": round_result(duration / 60),
            "D_total": round_result(((q_max * duration) / 2) / 3600)}


def poisson_terms(mu, n):
    def log_pmf(k):
        return (k * math.log(mu) - mu) - math.lgamma(k + 1)

    p_n = math.exp(log_pmf(n))
    terms = []
    for k in range(n + 1):
        term = math.exp(log_pmf(k))
        terms.append(term)
        if term == 0.0 and k > mu:
            break
    p_le = sum(terms)
    tail = 0.0
    k = n + 1
    while True:
        term = math.exp(log_pmf(k))
        tail += term
        if mu < k and term < 1e-18 * max(tail, 1e-300):
            break
        k += 1
        if n + 100000 < k:
            break
    return p_n, p_le, tail


def transport_poisson_arrivals(q, t, n):
    check_positive({"q": q, "t": t})
    require(isinstance(n, int) and 0 <= n, "n must be a whole number >= 0")
    mu = q * t
    require(mu <= 1000, "the expected count q t must be at most 1000")
    p_n, p_le, tail = poisson_terms(mu, n)
    return {"P_n": round_result(p_n), "P_le": round_result(p_le), "P_ge": round_result(p_n + tail)}


def transport_headway_probability(q, h, tau=0.0):
    check_positive({"q": q})
    check_non_negative({"h": h, "tau": tau})
    mean_headway = 1 / q
    require(tau < mean_headway, "the minimum headway must be shorter than the mean headway 1/q")
    if h <= tau:
        return {"P_ge": 1.0, "P_lt": 0.0}
    x = (h - tau) / (mean_headway - tau)
    return {"P_ge": round_result(math.exp(-x)), "P_lt": round_result(-math.expm1(-x))}


def transport_gap_acceptance_capacity(q, t_c, t_f, model="harders"):
    check_positive({"q": q, "t_c": t_c, "t_f": t_f})
    if model == "harders":
        denominator = -math.expm1((-q) * t_f)
        require(denominator != 0, "q t_f is too small to compute the capacity")
        c = (q * math.exp((-q) * t_c)) / denominator
    else:
        require(t_f / 2 < t_c, "Siegloch's model needs t_c > t_f / 2")
        c = math.exp((-q) * (t_c - t_f / 2)) / t_f
    return {"c": per_hour(c)}


# Traffic studies.

def read_speeds(speeds):
    v = read_number_list("speeds", speeds, None, True, False)
    require(2 <= len(v), "give at least two speeds")
    return v


def percentile(sorted_values, p):
    n = len(sorted_values)
    position = ((n - 1) * p) / 100
    lower = int(math.floor(position))
    fraction = position - lower
    if n <= lower + 1:
        return sorted_values[-1]
    return sorted_values[lower] + fraction * (sorted_values[lower + 1] - sorted_values[lower])


def transport_time_and_space_mean_speed(speeds):
    v = read_speeds(speeds)
    n = len(v)
    tms = math.fsum(v) / n
    sms = n / math.fsum([1 / x for x in v])
    s = math.sqrt(math.fsum([(x - tms) ** 2 for x in v]) / (n - 1))
    return {"TMS": round_result(tms), "SMS": round_result(sms), "s": round_result(chop(s, tms))}


def transport_spot_speed_percentiles(speeds):
    w = sorted(read_speeds(speeds))
    return {"p85": round_result(percentile(w, 85)), "p50": round_result(percentile(w, 50)),
            "p15": round_result(percentile(w, 15))}


# Horizontal curves.

def transport_clothoid_coordinates(R, L_s, s=None):
    check_positive({"R": R, "L_s": L_s})
    if s is None:
        s = L_s
    check_positive({"s": s})
    require(s <= L_s * (1 + 1e-12), "the station must lie on the spiral (s <= L_s)")
    theta = (s * s) / (2 * (R * L_s))
    require(theta <= 3.141592653589793 / 2, "the tangent angle exceeds 90 degrees (spiral too long for this radius)")
    sum_x = 0.0
    sum_y = 0.0
    for n in range(60):
        sign = (-1) ** n
        term_x = (sign * theta ** (2 * n)) / ((4 * n + 1) * math.factorial(2 * n))
        term_y = (sign * theta ** (2 * n + 1)) / ((4 * n + 3) * math.factorial(2 * n + 1))
        sum_x += term_x
        sum_y += term_y
        if abs(term_x) < 1e-18 and abs(term_y) < 1e-18:
            break
    return {"x": round_result(s * sum_x), "y": round_result(s * sum_y), "theta": round_result(math.degrees(theta))}


def check_superelevation(e):
    check_finite({"e": e})
    require(-1 < e < 1, "the superelevation rate must lie between -1 and 1 (a decimal or a percentage)")


def check_friction_and_superelevation(e, f):
    require(e * f < 1, "e f >= 1: friction and superelevation never limit the speed")
    require(0 < e + f, "e + f must be positive")


def transport_superelevation_required(v, R, f):
    check_positive({"v": v, "R": R})
    check_finite({"f": f})
    require(0 <= f, "the side friction factor must not be negative")
    x = (v * v) / (gravity() * R)
    e = (x - f) / (1 + x * f)
    require(-1 < e < 1, "the required superelevation is outside -1 .. 1")
    return {"e": round_result(chop(e, 1.0)), "e_percent": round_result(chop(100 * e, 100.0))}


def transport_side_friction_demand(v, R, e):
    check_positive({"v": v, "R": R})
    check_superelevation(e)
    x = (v * v) / (gravity() * R)
    denominator = 1 + x * e
    require(0 < denominator, "the speed is too high for this negative superelevation: the vehicle would leave the "
            "road surface (1 + e v^2/(g R) must be positive)")
    return {"f": round_result(chop((x - e) / denominator, 1.0))}


def transport_simplified_curve_formula(e, f, v=None, R=None):
    check_finite({"e": e, "f": f})
    require(-0.1 <= e <= 0.2, "the superelevation must lie between -10% and 20%")
    require(0 < f <= 0.5, "the side friction factor must lie in (0, 0.5]")
    require(0 < e + f, "e + f must be positive")
    require((v is not None) != (R is not None), "give the speed or the radius (one of them)")
    g = gravity()
    if v is not None:
        check_positive({"v": v})
        R = (v * v) / (g * (e + f))
    else:
        check_positive({"R": R})
        v = math.sqrt((g * R) * (e + f))
    return {"R": round_result(R), "v": round_result(v), "v_kmh": to_kmh(v)}


def transport_minimum_curve_radius(v, e, f):
    check_positive({"v": v, "f": f})
    check_superelevation(e)
    check_friction_and_superelevation(e, f)
    return {"R_min": round_result(((v * v) * (1 - e * f)) / (gravity() * (e + f)))}


def transport_curve_safe_speed(R, e, f):
    check_positive({"R": R, "f": f})
    check_superelevation(e)
    check_friction_and_superelevation(e, f)
    v = math.sqrt(((gravity() * R) * (e + f)) / (1 - e * f))
    return {"v": round_result(v), "v_kmh": to_kmh(v)}


def transport_sight_distance_from_offset(R, M):
    check_positive({"R": R, "M": M})
    require(M < R, "the offset must be less than the radius")
    return {"S": round_result((2 * R) * math.acos(1 - M / R))}


def transport_horizontal_sight_offset(R, S):
    check_positive({"R": R, "S": S})
    require(S < 3.141592653589793 * R, "the sight distance must be shorter than half the circumference")
    return {"M": round_result((2 * R) * math.sin(S / (4 * R)) ** 2)}


# The worked examples, inputs as the dispatcher hands them on (SI units).
SPEEDS = [82.0, 70.0, 58.0, 47.0, 33.0, 21.0]
DENSITIES = [18.0, 32.0, 46.0, 60.0, 78.0, 95.0]
WORKED_EXAMPLES = {
    "transport_bottleneck_queue":
        (transport_bottleneck_queue, (0.8888888888888888, 1.1111111111111112, 0.5, 1800.0)),
    "transport_clothoid_coordinates": (transport_clothoid_coordinates, (300.0, 80.0)),
    "transport_curve_safe_speed": (transport_curve_safe_speed, (300.0, 0.06, 0.12)),
    "transport_gap_acceptance_capacity": (transport_gap_acceptance_capacity, (0.2222222222222222, 6.5, 3.3)),
    "transport_greenberg_capacity": (transport_greenberg_capacity, (8.333333333333334, 0.14)),
    "transport_greenberg_fit": (transport_greenberg_fit, (SPEEDS, DENSITIES)),
    "transport_greenshields_capacity": (transport_greenshields_capacity, (27.77777777777778, 0.12)),
    "transport_greenshields_fit": (transport_greenshields_fit, (SPEEDS, DENSITIES)),
    "transport_greenshields_shockwave": (transport_greenshields_shockwave, (25.0, 0.13, 0.03, 0.09)),
    "transport_greenshields_speed_at_flow":
        (transport_greenshields_speed_at_flow, (27.77777777777778, 0.12, 0.5555555555555556)),
    "transport_headway_probability": (transport_headway_probability, (0.16666666666666666, 8.0)),
    "transport_horizontal_sight_offset": (transport_horizontal_sight_offset, (300.0, 160.0)),
    "transport_interval_queue":
        (transport_interval_queue, ([90.0, 120.0, 140.0, 110.0, 80.0, 60.0], [100.0])),
    "transport_minimum_curve_radius": (transport_minimum_curve_radius, (27.77777777777778, 0.08, 0.12)),
    "transport_poisson_arrivals": (transport_poisson_arrivals, (0.1, 30.0, 2)),
    "transport_shockwave_speed": (transport_shockwave_speed, (0.5, 0.025, 0.3333333333333333, 0.08)),
    "transport_side_friction_demand": (transport_side_friction_demand, (25.0, 250.0, 0.06)),
    "transport_sight_distance_from_offset": (transport_sight_distance_from_offset, (300.0, 9.0)),
    "transport_simplified_curve_formula": (transport_simplified_curve_formula, (0.0006, 0.12, 27.77777777777778)),
    "transport_spot_speed_percentiles":
        (transport_spot_speed_percentiles, ([52.0, 61.0, 48.0, 70.0, 55.0, 63.0, 58.0, 66.0, 49.0, 72.0],)),
    "transport_superelevation_required": (transport_superelevation_required, (27.77777777777778, 450.0, 0.12)),
    "transport_time_and_space_mean_speed":
        (transport_time_and_space_mean_speed, ([52.0, 61.0, 48.0, 70.0, 55.0, 63.0],)),
    "transport_travel_time_reliability":
        (transport_travel_time_reliability, ([22.0, 25.0, 24.0, 30.0, 27.0, 23.0, 35.0, 26.0, 24.0, 28.0], 18.0)),
    "transport_underwood_capacity": (transport_underwood_capacity, (27.77777777777778, 0.05)),
    "transport_underwood_fit": (transport_underwood_fit, (SPEEDS, DENSITIES)),
}


def main():
    time_worked_examples(WORKED_EXAMPLES)


if __name__ == "__main__":
    main()
