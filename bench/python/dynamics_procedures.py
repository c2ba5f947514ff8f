"""The nine vehicle-dynamics procedures in plain Python.

The same arithmetic in the same order and the same checks as the engine's
procedures, so that timing them gives a fair CPython baseline for
bench_procedures. Run directly to time each worked example with timeit
(key, ns per call and the outputs on each line, tab-separated); with "check" to print the outputs.
"""
import math
import sys
import timeit

from braking_procedures import check_finite, check_non_negative, check_positive, gravity, require  # noqa: E402

PI = 3.141592653589793


def round_result(x):
    if isinstance(x, str):
        return x
    x = float(x)
    if x == 0.0:
        return 0.0
    if not math.isfinite(x):
        return x
    return float(format(x, ".12g")) + 0.0


def to_kmh(x):
    return round_result(x * 3.6)


def chop(x, scale):
    return 0.0 if abs(x) <= 1e-12 * abs(scale) else x


def check_axle_position(L, l_f):
    check_positive({"L": L, "l_f": l_f})
    require(l_f < L, "the distance from the front axle to the centre of gravity must be less than the wheelbase")


def bicycle_model(m, L, l_f, C_f, C_r):
    check_positive({"m": m, "C_f": C_f, "C_r": C_r})
    check_axle_position(L, l_f)
    l_r = L - l_f
    K = m * ((L - l_f) / (L * C_f) - l_f / (L * C_r))
    return l_r, K


def transport_understeer_gradient(m, L, l_f, C_f, C_r):
    l_r, K = bicycle_model(m, L, l_f, C_f, C_r)
    require((1e-12 * m) / min(C_f, C_r) < abs(K), "neutral steer (K = 0): no characteristic or critical speed")
    v_c = math.sqrt(L / abs(K))
    return {"K": round_result(K), "K_deg_per_g": round_result(math.degrees(K * gravity())),
            "behaviour": "understeer" if 0 < K else "oversteer", "v_c": round_result(v_c), "v_c_kmh": to_kmh(v_c)}


def transport_steer_angle_for_radius(m, L, l_f, C_f, C_r, u, R):
    l_r, K = bicycle_model(m, L, l_f, C_f, C_r)
    check_positive({"u": u, "R": R})
    D = L + K * u * u
    delta = D / R
    require(0 < D, "above the critical speed: no steady turn")
    return {"delta": round_result(math.degrees(delta))}


def transport_steady_state_cornering(m, L, l_f, C_f, C_r, u, delta):
    l_r, K = bicycle_model(m, L, l_f, C_f, C_r)
    check_positive({"u": u})
    check_finite({"delta": delta})
    require(not (delta == 0), "give a non-zero steer angle")
    D = L + K * u * u
    require(0 < D, "above the critical speed: the vehicle has no steady turn")
    r = (u * delta) / D
    beta = (delta * (l_r - m * l_f * u * u / (L * C_r))) / D
    return {"r": round_result(r), "a_y": round_result(u * r), "R": round_result(abs(u / r)),
            "beta": round_result(math.degrees(beta))}


def transport_yaw_natural_frequency(m, Iz, L, l_f, C_f, C_r, u):
    l_r, K = bicycle_model(m, L, l_f, C_f, C_r)
    check_positive({"Iz": Iz, "u": u})
    wn2 = (C_f * C_r * L * L) / (m * Iz * u * u) * (1 + K * u * u / L)
    require(0 < wn2, "above the critical speed: the yaw motion is unstable")
    T = -(C_f + C_r) / (m * u) - (C_f * l_f ** 2 + C_r * l_r ** 2) / (Iz * u)
    wn = math.sqrt(wn2)
    zeta = -T / (2 * wn)
    f_n = wn / (2 * PI)
    return {"wn": round_result(wn), "zeta": round_result(zeta), "f_n": round_result(f_n)}


def transport_braking_weight_transfer(m, a, h, L, l_f):
    check_positive({"m": m, "a": a, "h": h})
    check_axle_position(L, l_f)
    W = m * gravity()
    l_r = L - l_f
    W_f = (W * l_r + m * a * h) / L
    W_r = W - W_f
    require(0 < W_r, "the rear axle would lift off at this deceleration")
    dW = m * a * h / L
    front_share = W_f / W
    return {"W_f": round_result(W_f), "W_r": round_result(W_r), "dW": round_result(dW),
            "front_share": round_result(front_share)}


def transport_lateral_load_transfer(m, a_y, h, t_w):
    check_positive({"m": m, "a_y": a_y, "h": h, "t_w": t_w})
    W = m * gravity()
    dW = m * a_y * h / t_w
    require(0 <= W / 2 - dW, "the inner wheels would lift off (rollover) at this lateral acceleration")
    return {"W_out": round_result(W / 2 + dW), "W_in": round_result(chop(W / 2 - dW, W)), "dW": round_result(dW)}


def transport_rollover_threshold(t_w, h, R, e=0.0):
    check_positive({"t_w": t_w, "h": h, "R": R})
    check_finite({"e": e})
    require(-1 < e < 1, "the superelevation rate must lie between -1 and 1")
    SSF = t_w / (2 * h)
    require(SSF * e < 1, "this vehicle cannot roll over on this bank (SSF e >= 1)")
    require(0 < SSF + e, "the bank is so steep the vehicle tips inward at rest")
    g = gravity()
    v = math.sqrt(g * R * (SSF + e) / (1 - SSF * e))
    return {"SSF": round_result(SSF), "v_roll": round_result(v), "v_roll_kmh": to_kmh(v)}


def transport_quarter_car_transmissibility(m_s, m_u, k_s, c_s, k_t, f):
    check_positive({"m_s": m_s, "m_u": m_u, "k_s": k_s, "k_t": k_t, "f": f})
    check_non_negative({"c_s": c_s})
    w = 2 * PI * f
    Z = complex(k_s, w * c_s)
    a = Z - w * w * m_s
    b = -Z
    d = Z + k_t - w * w * m_u
    det = a * d - b * b
    require(0 < abs(det), "the frequency is exactly at an undamped resonance")
    X_body = (-b) * k_t / det
    X_wheel = a * k_t / det
    return {"T_body": round_result(abs(X_body)), "T_wheel": round_result(abs(X_wheel))}


def transport_quarter_car_frequencies(m_s, m_u, k_s, k_t):
    check_positive({"m_s": m_s, "m_u": m_u, "k_s": k_s, "k_t": k_t})
    A = m_s * m_u
    B = -(k_s * m_u + (k_s + k_t) * m_s)
    C = k_s * k_t
    s = math.sqrt(B * B - 4 * A * C)
    hi = (-B + s) / (2 * A)
    lo = C / (A * hi)
    return {"f_body": round_result(math.sqrt(lo) / (2 * PI)), "f_wheel": round_result(math.sqrt(hi) / (2 * PI))}


# The worked examples, inputs in SI as the dispatcher hands them on (Floats).
WORKED_EXAMPLES = {
    "transport_understeer_gradient": (transport_understeer_gradient, (1500.0, 2.7, 1.2, 90000.0, 85000.0)),
    "transport_steer_angle_for_radius":
        (transport_steer_angle_for_radius, (1500.0, 2.7, 1.2, 90000.0, 85000.0, 20.0, 150.0)),
    "transport_steady_state_cornering":
        (transport_steady_state_cornering, (1500.0, 2.7, 1.2, 90000.0, 85000.0, 20.0, 0.0349066)),
    "transport_yaw_natural_frequency":
        (transport_yaw_natural_frequency, (1500.0, 2500.0, 2.7, 1.2, 90000.0, 85000.0, 20.0)),
    "transport_braking_weight_transfer": (transport_braking_weight_transfer, (1500.0, 7.0, 0.55, 2.7, 1.2)),
    "transport_lateral_load_transfer": (transport_lateral_load_transfer, (1500.0, 0.6, 0.55, 1.55)),
    "transport_rollover_threshold": (transport_rollover_threshold, (1.55, 0.6, 100.0, 0.0)),
    "transport_quarter_car_transmissibility":
        (transport_quarter_car_transmissibility, (400.0, 45.0, 25000.0, 1800.0, 200000.0, 1.2)),
    "transport_quarter_car_frequencies": (transport_quarter_car_frequencies, (400.0, 45.0, 25000.0, 200000.0)),
}


def time_worked_examples(examples):
    """Times each (function, positional arguments) entry; "check" prints the outputs only."""
    if len(sys.argv) > 1 and sys.argv[1] == "check":
        for key, (function, args) in examples.items():
            print(key, function(*args))
        return
    number = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
    for key, (function, args) in examples.items():
        calls = number
        # The network searches take a tenth of a millisecond: fewer calls suffice.
        single = timeit.timeit(lambda: function(*args), number=1)
        if single > 20e-6:
            calls = max(10, min(number, int(0.5 / single)))
        seconds = min(timeit.repeat(lambda: function(*args), number=calls, repeat=3))
        print(f"{key}\t{seconds / calls * 1e9:.1f} ns\t{function(*args)}")


def main():
    time_worked_examples(WORKED_EXAMPLES)


if __name__ == "__main__":
    main()
