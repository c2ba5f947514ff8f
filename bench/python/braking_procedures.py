"""The seven braking and coasting procedures in plain Python.

The same arithmetic in the same order and the same checks as the engine's
procedures, so that timing them gives a fair CPython baseline for
bench_procedures. Run directly to time each worked example with timeit.
"""
import math
import sys
import timeit

G_CONST = 9.81


def round_result(x):
    if x == 0.0:
        return 0.0
    if not math.isfinite(x):
        return x
    return float(format(x, ".12g")) + 0.0


def to_kmh(x):
    return round_result(x * 3.6)


def gravity():
    return 9.81


def check_finite(named):
    for key, value in named.items():
        if isinstance(value, bool) or not isinstance(value, (int, float)) or not math.isfinite(value):
            raise ValueError(f"{key} must be a finite number")


def check_positive(named):
    check_finite(named)
    for key, value in named.items():
        if value <= 0:
            raise ValueError(f"{key} must be positive")


def check_non_negative(named):
    check_finite(named)
    for key, value in named.items():
        if value < 0:
            raise ValueError(f"{key} must not be negative")


def require(condition, message):
    if not condition:
        raise ValueError(str(message))


def transport_braking_distance(v, a):
    check_positive({"v": v, "a": a})
    d = (v * v) / (2 * a)
    t = v / a
    return {"d": round_result(d), "t": round_result(t)}


def transport_speed_reduction_distance(v1, v2, f, G=0.0):
    check_positive({"v1": v1, "f": f})
    check_non_negative({"v2": v2})
    check_finite({"G": G})
    require(v2 < v1, "the final speed must be below the initial speed")
    a = 9.81 * (f + G)
    require(0 < a, "f + G must be positive")
    d = (v1 * v1 - v2 * v2) / (2 * a)
    t = (v1 - v2) / a
    return {"d": round_result(d), "t": round_result(t)}


def transport_skid_speed(d, f, G=0.0):
    check_positive({"d": d, "f": f})
    check_finite({"G": G})
    require(0 < f + G, "f + G must be positive")
    g = gravity()
    v = math.sqrt(((2 * g) * (f + G)) * d)
    return {"v": round_result(v), "v_kmh": to_kmh(v)}


def transport_stopping_sight_distance(v, t_r, f=None, a=None, G=0.0):
    check_positive({"v": v})
    check_non_negative({"t_r": t_r})
    check_finite({"G": G})
    require(f is not None or a is not None, "give the friction coefficient f or the deceleration a (one of them is needed)")
    require(f is None or a is None, "give either the friction coefficient f or the deceleration a, not both")
    if f is not None:
        check_positive({"f": f})
        g = gravity()
        decel = g * (f + G)
    else:
        check_positive({"a": a})
        decel = a + 9.81 * G
    require(0 < decel, "the grade is too steep: the vehicle cannot stop (f + G must be positive)")
    d_r, d_b = v * t_r, (v * v) / (2 * decel)
    return {"SSD": round_result(d_r + d_b), "d_r": round_result(d_r), "d_b": round_result(d_b)}


def transport_impact_speed(v, D, t_r, f, G=0.0):
    check_positive({"v": v, "D": D, "f": f})
    check_non_negative({"t_r": t_r})
    check_finite({"G": G})
    decel = 9.81 * (f + G)
    require(0 < decel, "f + G must be positive")
    d_r = v * t_r
    d_stop = d_r + (v * v) / (2 * decel)
    if D <= d_r:
        v_i = v
    elif d_stop <= D:
        v_i = 0.0
    else:
        v_i = math.sqrt(max(0.0, v * v - (2 * decel) * (D - d_r)))
    return {"v_impact": round_result(v_i), "v_impact_kmh": to_kmh(v_i), "d_stop": round_result(d_stop)}


def constant_resistance(m, f_r, G, mu, eta):
    theta = math.atan(G)
    W = m * 9.81
    c = eta * mu + f_r
    return W * (c * math.cos(theta) + math.sin(theta))


def coast_down_integrals(m, F0, K, gamma, v1, v2):
    gm = gamma * m
    S = (gm / (2 * K)) * math.log1p((K * (v1 * v1 - v2 * v2)) / (F0 + (K * v2) * v2))
    s = math.sqrt(K / F0)
    T = (gm / math.sqrt(K * F0)) * (math.atan(v1 * s) - math.atan(v2 * s))
    return (S, T)


def transport_braking_with_air_resistance(m, v1, mu, C_D, A, rho=1.2, f_r=0.01, G=0.0, eta=1.0, gamma=1.04, v2=0.0):
    check_positive({"m": m, "v1": v1, "mu": mu, "C_D": C_D, "A": A, "rho": rho, "eta": eta, "gamma": gamma})
    check_non_negative({"f_r": f_r, "v2": v2})
    check_finite({"G": G})
    require(v2 < v1, "the final speed must be below the initial speed")
    require(eta <= 1, "the braking efficiency must not exceed 1")
    F0 = constant_resistance(m, f_r, G, mu, eta)
    require(0 < F0, "the constant retarding force must be positive (the grade is too steep)")
    K = ((rho * C_D) * A) / 2
    S, t = coast_down_integrals(m, F0, K, gamma, v1, v2)
    return {"S": round_result(S), "t": round_result(t)}


def transport_coast_down(m, v1, v2, C_D, A, rho=1.2, f_r=0.012, G=0.0, gamma=1.0):
    check_positive({"m": m, "v1": v1, "C_D": C_D, "A": A, "rho": rho, "gamma": gamma})
    check_non_negative({"f_r": f_r, "v2": v2})
    check_finite({"G": G})
    require(v2 < v1, "the final speed must be below the initial speed")
    F0 = constant_resistance(m, f_r, G, 0.0, 1.0)
    require(0 < F0, "rolling resistance plus grade must retard the vehicle (F0 > 0)")
    K = ((rho * C_D) * A) / 2
    d, t = coast_down_integrals(m, F0, K, gamma, v1, v2)
    return {"t": round_result(t), "d": round_result(d)}


# The worked example of each procedure, in SI units.
WORKED_EXAMPLES = [
    ("transport_braking_distance", transport_braking_distance, dict(v=27.7778, a=3.4)),
    ("transport_speed_reduction_distance", transport_speed_reduction_distance,
     dict(v1=25.0, v2=11.1111, f=0.4, G=0.03)),
    ("transport_skid_speed", transport_skid_speed, dict(d=30.0, f=0.6)),
    ("transport_stopping_sight_distance", transport_stopping_sight_distance, dict(v=27.7778, t_r=2.5, a=3.4)),
    ("transport_impact_speed", transport_impact_speed, dict(v=25.0, D=60.0, t_r=1.0, f=0.6)),
    ("transport_braking_with_air_resistance", transport_braking_with_air_resistance,
     dict(m=1500.0, v1=33.3333, mu=0.7, C_D=0.35, A=2.2, f_r=0.012, eta=0.95)),
    ("transport_coast_down", transport_coast_down, dict(m=1400.0, v1=27.7778, v2=16.6667, C_D=0.32, A=2.2)),
]


def braking_distance_plain(v, a):
    """The braking-distance formula alone, without checks or rounding."""
    return (v * v) / (2 * a), v / a


def main():
    number = int(sys.argv[1]) if len(sys.argv) > 1 else 200000
    for key, function, kwargs in WORKED_EXAMPLES:
        seconds = min(timeit.repeat(lambda: function(**kwargs), number=number, repeat=5))
        print(f"{key}\t{seconds / number * 1e9:.1f} ns\t{function(**kwargs)}")
    seconds = min(timeit.repeat(lambda: braking_distance_plain(27.7778, 3.4), number=number, repeat=5))
    print(f"braking_distance_plain\t{seconds / number * 1e9:.1f} ns")


if __name__ == "__main__":
    main()
