#pragma once
// Vehicle-dynamics procedures: steady turning and yaw response on the
// bicycle model (bicycle.h), weight transfer under braking and in a turn,
// rollover, and the quarter-car suspension model.
#include "procedures/convention.h"

namespace transport {

// m, L, l_f, C_f, C_r, u, R → {delta} (degrees).
ValueResult transport_steer_angle_for_radius(PyValue m, PyValue L, PyValue l_f, PyValue C_f, PyValue C_r, PyValue u,
                                             PyValue R);
// m, L, l_f, C_f, C_r, u, delta (rad) → {r, a_y, R, beta}.
ValueResult transport_steady_state_cornering(PyValue m, PyValue L, PyValue l_f, PyValue C_f, PyValue C_r, PyValue u,
                                             PyValue delta);

// m, Iz, L, l_f, C_f, C_r, u → {wn, zeta, f_n}.
ValueResult transport_yaw_natural_frequency(PyValue m, PyValue Iz, PyValue L, PyValue l_f, PyValue C_f, PyValue C_r,
                                            PyValue u);

// m, a, h, L, l_f → {W_f, W_r, dW, front_share}.
ValueResult transport_braking_weight_transfer(PyValue m, PyValue a, PyValue h, PyValue L, PyValue l_f);

// m, a_y, h, t_w → {W_out, W_in, dW}.
ValueResult transport_lateral_load_transfer(PyValue m, PyValue a_y, PyValue h, PyValue t_w);
// t_w, h, R, e → {SSF, v_roll, v_roll_kmh}.
ValueResult transport_rollover_threshold(PyValue t_w, PyValue h, PyValue R, PyValue e);

// m_s, m_u, k_s, c_s, k_t, f → {T_body, T_wheel}.
ValueResult transport_quarter_car_transmissibility(PyValue m_s, PyValue m_u, PyValue k_s, PyValue c_s, PyValue k_t,
                                                   PyValue f);
// m_s, m_u, k_s, k_t → {f_body, f_wheel}.
ValueResult transport_quarter_car_frequencies(PyValue m_s, PyValue m_u, PyValue k_s, PyValue k_t);

namespace detail {
// transport_quarter_car_frequencies; with `doubles_allowed`, Float inputs
// are computed on doubles, with the same outputs and counted operations.
ValueResult quarter_car_frequencies(PyValue m_s, PyValue m_u, PyValue k_s, PyValue k_t, bool doubles_allowed);
}  // namespace detail

}  // namespace transport
