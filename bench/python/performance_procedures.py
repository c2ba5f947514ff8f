"""The vehicle performance and railway procedures in plain Python.

The same arithmetic in the same order and the same checks as the engine's
procedures (integrals with mpmath's quad at 25 digits), so that timing them
gives a fair CPython baseline for bench_procedures. Run directly to time each
worked example with timeit.
"""
import math
import os
import sys
import timeit

import mpmath

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from braking_procedures import (check_finite, check_non_negative, check_positive, constant_resistance,  # noqa: E402
                                gravity, require, round_result, to_kmh)


def transport_acceleration_distance(v1, v2, a):
    check_non_negative({"v1": v1})
    check_positive({"v2": v2, "a": a})
    require(v1 < v2, "the final speed must exceed the initial speed")
    d = ((v2 * v2) - (v1 * v1)) / (2 * a)
    t = (v2 - v1) / a
    return {"d": round_result(d), "t": round_result(t)}


def transport_overtaking_manoeuvre(v, a, s):
    check_non_negative({"v": v})
    check_positive({"a": a, "s": s})
    t = math.sqrt((2 * s) / a)
    d = (v * t) + (((a * t) * t) / 2)
    v_f = v + (a * t)
    return {"t": round_result(t), "d": round_result(d), "v_f": round_result(v_f)}


def resistance_forces(m, v, C_D, A, rho, f_r, G):
    theta = math.atan(G)
    g = gravity()
    rolling = ((f_r * m) * g) * math.cos(theta)
    aero = ((((0.5 * rho) * C_D) * A) * v) * v
    grade = (m * gravity()) * math.sin(theta)
    return rolling, aero, grade


def transport_vehicle_resistance(m, v, C_D, A, rho=1.2, f_r=0.015, G=0.0):
    check_positive({"m": m, "C_D": C_D, "A": A, "rho": rho})
    check_finite({"v": v, "f_r": f_r, "G": G})
    require(0 <= v, "the speed must be zero or positive")
    require(0 <= f_r and f_r <= 0.1, "the rolling resistance coefficient must lie between 0 and 0.1")
    require(abs(G) <= 0.3, "the grade must lie between -30% and 30%")
    rolling, aero, grade = resistance_forces(m, v, C_D, A, rho, f_r, G)
    total = (rolling + aero) + grade
    return {"F_roll": round_result(rolling), "F_aero": round_result(aero), "F_grade": round_result(grade),
            "F_total": round_result(total), "P": round_result(total * v), "P_kW": round_result((total * v) / 1000.0)}


def transport_top_speed(m, P, C_D, A, rho=1.2, f_r=0.015, G=0.0, eta=1.0):
    check_positive({"m": m, "P": P, "C_D": C_D, "A": A, "rho": rho})
    check_finite({"f_r": f_r, "G": G, "eta": eta})
    require((0 <= f_r and f_r <= 0.1) and abs(G) <= 0.3, "need 0 <= f_r <= 0.1 and |G| <= 0.3")
    require(0 < eta and eta <= 1, "the drivetrain efficiency must lie in (0, 1]")
    theta = math.atan(G)
    K = ((0.5 * rho) * C_D) * A
    F0 = (m * 9.81) * ((f_r * math.cos(theta)) + math.sin(theta))
    etaP = eta * P

    def f(v):
        return (K * v ** 3 + F0 * v) - etaP

    lo = math.sqrt((-F0) / (3 * K)) if F0 < 0 else 0.0
    hi = max(1.0, 2 * lo, (etaP / K) ** (1 / 3))
    while f(hi) < 0:
        hi = hi * 2
    for _ in range(int(300)):
        mid = 0.5 * (lo + hi)
        if mid in (lo, hi):
            break
        if f(mid) < 0:
            lo = mid
        else:
            hi = mid
    v = 0.5 * (lo + hi)
    require(0.5 < v, "no steady top speed (the power does not overcome the resistance)")
    return {"v_max": round_result(v), "v_max_kmh": to_kmh(v)}


def check_axle_position(L, l_f):
    check_positive({"L": L, "l_f": l_f})
    require(l_f < L, "the distance from the front axle to the centre of gravity must be less than the wheelbase")


def transport_traction_limited_acceleration(m, L, l_f, h, mu, f_r=0.0, drive="rear"):
    check_positive({"m": m, "h": h, "mu": mu})
    check_non_negative({"f_r": f_r})
    check_axle_position(L, l_f)
    W = m * gravity()
    l_r = L - l_f
    if drive == "rear":
        require((mu * h) < L, "mu h must be less than the wheelbase")
        F = (((mu * W) * (l_f - f_r * h)) / L) / (1 - (mu * h) / L)
        W_r = F / mu
        W_f = W - F / mu
    elif drive == "front":
        F = (((mu * W) * (l_r + f_r * h)) / L) / (1 + (mu * h) / L)
        W_f = F / mu
        W_r = W - F / mu
    else:
        F = mu * W
        W_r = ((W * l_f) + ((F - f_r * W) * h)) / L
        W_f = W - W_r
    a = (F - f_r * W) / m
    require(0 < a, "the friction-limited tractive force does not exceed the rolling resistance")
    require(0 < W_f and 0 < W_r, "an axle would lift off")
    return {"F_max": round_result(F), "a_max": round_result(a), "W_f": round_result(W_f), "W_r": round_result(W_r)}


def bisect_root(f, lo, hi, n):
    fa = f(lo)
    fb = f(hi)
    if fa == 0:
        return lo
    if fb == 0:
        return hi
    require(fa * fb < 0, "no root in the admissible range")
    for _ in range(n.__index__()):
        mid = 0.5 * (lo + hi)
        if mid == lo or mid == hi:
            break
        fm = f(mid)
        if fm == 0:
            return mid
        if (fm < 0) == (fa < 0):
            lo, fa = mid, fm
        else:
            hi = mid
    return 0.5 * (lo + hi)


def speed_change_integrals(c0, c1, F, points, distance_first=False):
    def time_integrand(v):
        return (c0 * c1) / F(v)

    def distance_integrand(v):
        return ((c0 * c1) * v) / F(v)

    with mpmath.workdps(25):
        if distance_first:
            d = mpmath.quad(distance_integrand, list(points))
            t = mpmath.quad(time_integrand, list(points))
        else:
            t = mpmath.quad(time_integrand, list(points))
            d = mpmath.quad(distance_integrand, list(points))
    return round_result(float(t)), round_result(float(d))


def equilibrium_speed(m, P, C_D, A, rho, f_r, G, eta):
    K = ((rho * C_D) * A) / 2
    F0 = constant_resistance(m, f_r, G, 0.0, 1.0)

    def power_balance(v):
        return ((eta * P) - F0 * v) - K * (v ** 3)

    hi = 1.0
    while 0 < power_balance(hi):
        hi = hi * 2
    return K, F0, bisect_root(power_balance, 0.0, hi, 400)


def transport_acceleration_under_power(m, P, v1, v2, C_D, A, rho=1.2, f_r=0.015, G=0.0, eta=1.0, gamma=1.0):
    check_positive({"m": m, "P": P, "v1": v1, "v2": v2, "C_D": C_D, "A": A, "rho": rho, "eta": eta, "gamma": gamma})
    check_non_negative({"f_r": f_r})
    check_finite({"G": G})
    require(eta <= 1, "the drivetrain efficiency must not exceed 1")
    require(not (v1 == v2), "the two speeds must differ")
    K, F0, v_eq = equilibrium_speed(m, P, C_D, A, rho, f_r, G, eta)
    v_low, v_high = min(v1, v2), max(v1, v2)
    ok = (v1 < v2 and v_high < v_eq * (1 - 1e-9)) or (v2 < v1 and v_eq * (1 + 1e-9) < v_low)
    message = ("the vehicle cannot go from v1 to v2: its equilibrium speed under this power is "
               + format(v_eq, ".6g") + " m/s")
    require(ok, message)

    def net_tractive_force(v):
        return ((eta * P) / v - F0) - (K * v) * v

    t, d = speed_change_integrals(gamma, m, net_tractive_force, [v1, v2])
    return {"t": t, "d": d}


def transport_safe_following_gap(v, t_r, a_l, a_f):
    check_positive({"v": v, "t_r": t_r, "a_l": a_l, "a_f": a_f})
    T_l = v / a_l
    T_f = t_r + (v / a_f)

    def leader_position(t):
        u = min(t, T_l)
        return v * u - ((a_l * u) * u) / 2

    def follower_position(t):
        if t <= t_r:
            return v * t
        s = min(t, T_f) - t_r
        return (v * t_r + v * s) - ((a_f * s) * s) / 2

    candidates = [t_r, max(T_l, T_f)]
    if a_l < a_f:
        t_eq = (a_f * t_r) / (a_f - a_l)
        if t_r < t_eq < min(T_l, T_f):
            candidates.append(t_eq)
    gap = max([follower_position(t) - leader_position(t) for t in candidates])
    return {"gap": round_result(gap)}


def transport_train_running_time(D, v_max, a, b):
    check_positive({"D": D, "v_max": v_max, "a": a, "b": b})
    d_a = (v_max * v_max) / (2 * a)
    d_b = (v_max * v_max) / (2 * b)
    if (d_a + d_b) <= D:
        T = ((D / v_max) + (v_max / (2 * a))) + (v_max / (2 * b))
        peak, profile = v_max, "accelerate-cruise-brake"
    else:
        peak = math.sqrt((((2 * D) * a) * b) / (a + b))
        T = (peak / a) + (peak / b)
        profile = "accelerate-brake"
    return {"T": round_result(T), "v_peak": round_result(peak), "profile": profile}


def transport_rail_station_headway(v, a, b, L_t, t_d, s_m=0.0):
    check_positive({"v": v, "a": a, "b": b, "L_t": L_t})
    check_non_negative({"t_d": t_d, "s_m": s_m})
    L = L_t + s_m
    if L <= (v * v) / (2 * a):
        t_clear = math.sqrt((2 * L) / a)
    else:
        t_clear = (v / (2 * a)) + (L / v)
    h = (t_d + t_clear) + (v / b)
    return {"h": round_result(h), "trains_per_h": round_result(3600 / h)}


def davis_resistance(A, B, C):
    check_non_negative({"A": A, "B": B, "C": C})
    return lambda v: (A + B * v) + ((C * v) * v)


def transport_train_braking_distance(m, v1, F_b, A, B, C, G=0.0, gamma=1.06, v2=0.0):
    check_positive({"m": m, "v1": v1, "F_b": F_b, "gamma": gamma})
    check_non_negative({"v2": v2})
    check_finite({"G": G})
    require(v2 < v1, "the final speed must be below the initial speed")
    R = davis_resistance(A, B, C)
    F_grade = (m * gravity()) * math.sin(math.atan(G))

    def F(v):
        return (F_b + R(v)) + F_grade

    require(0 < F(v2), "the train does not slow down on this downgrade with this braking force")
    t, S = speed_change_integrals(gamma, m, F, [v2, v1], distance_first=True)
    return {"S": S, "t": t}


def transport_train_acceleration(m, v1, v2, F_max, P, A, B, C, G=0.0, gamma=1.08):
    check_positive({"m": m, "v2": v2, "F_max": F_max, "P": P, "gamma": gamma})
    check_non_negative({"v1": v1})
    check_finite({"G": G})
    require(v1 < v2, "the final speed must exceed the initial speed")
    R = davis_resistance(A, B, C)
    F_grade = (m * gravity()) * math.sin(math.atan(G))
    v_b = P / F_max

    def F(v):
        T = F_max if v <= v_b else P / v
        return (T - R(v)) - F_grade

    require((1e-9 * F_max) < F(v2) and 0 < F(v1),
            "the tractive effort does not exceed the resistance up to the final speed")
    points = [v1] + ([v_b] if v1 < v_b and v_b < v2 else []) + [v2]
    t, d = speed_change_integrals(gamma, m, F, points)
    return {"t": t, "d": d}


# The worked example of each procedure, in SI units.
WORKED_EXAMPLES = [
    ("transport_acceleration_distance", transport_acceleration_distance, dict(v1=11.1111, v2=27.7778, a=1.2)),
    ("transport_overtaking_manoeuvre", transport_overtaking_manoeuvre, dict(v=19.4444, a=1.5, s=60.0)),
    ("transport_vehicle_resistance", transport_vehicle_resistance, dict(m=1500.0, v=27.7778, C_D=0.3, A=2.2)),
    ("transport_top_speed", transport_top_speed, dict(m=1500.0, P=100000.0, C_D=0.3, A=2.2)),
    ("transport_traction_limited_acceleration", transport_traction_limited_acceleration,
     dict(m=1500.0, L=2.7, l_f=1.1, h=0.55, mu=0.8, f_r=0.012, drive="rear")),
    ("transport_acceleration_under_power", transport_acceleration_under_power,
     dict(m=1500.0, P=75000.0, v1=5.55556, v2=27.7778, C_D=0.32, A=2.2)),
    ("transport_safe_following_gap", transport_safe_following_gap, dict(v=27.7778, t_r=1.0, a_l=8.0, a_f=6.0)),
    ("transport_train_running_time", transport_train_running_time, dict(D=1500.0, v_max=22.2222, a=1.0, b=1.2)),
    ("transport_rail_station_headway", transport_rail_station_headway,
     dict(v=22.2222, a=1.0, b=1.1, L_t=150.0, t_d=30.0, s_m=50.0)),
    ("transport_train_braking_distance", transport_train_braking_distance,
     dict(m=400000.0, v1=33.3333, F_b=320000.0, A=6000.0, B=180.0, C=10.368)),
    ("transport_train_acceleration", transport_train_acceleration,
     dict(m=400000.0, v1=0.0, v2=27.7778, F_max=150000.0, P=4000000.0, A=6000.0, B=180.0, C=10.368)),
]


INTEGRATING = {"transport_acceleration_under_power", "transport_train_braking_distance",
               "transport_train_acceleration"}


def main():
    number = int(sys.argv[1]) if len(sys.argv) > 1 else 200000
    for key, function, kwargs in WORKED_EXAMPLES:
        # The integrating procedures take milliseconds: fewer calls suffice.
        calls = max(1, number // 1000) if key in INTEGRATING else number
        seconds = min(timeit.repeat(lambda: function(**kwargs), number=calls, repeat=3))
        print(f"{key}\t{seconds / calls * 1e9:.1f} ns\t{function(**kwargs)}")


if __name__ == "__main__":
    main()
