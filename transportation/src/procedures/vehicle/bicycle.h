#pragma once
// The linear single-track ("bicycle") model of a two-axle vehicle, shared by
// the vehicle-dynamics procedures, and the understeer gradient built on it.
#include "procedures/convention.h"

namespace transport {

// The axle geometry: L and l_f positive, then l_f strictly less than L.
PyStatus check_axle_position(const PyValue& L, const PyValue& l_f);

// What the model gives its callers: the distance from the centre of gravity
// to the rear axle (m) and the understeer gradient K (rad s^2/m).
struct BicycleModel {
  PyValue l_r;
  PyValue K;
};

// Checks m, C_f, C_r (finite, then positive), then the axle geometry, and
// computes l_r = L - l_f and K = m (l_r / (L C_f) - l_f / (L C_r)).
PyResult<BicycleModel> bicycle_model(const PyValue& m, const PyValue& L, const PyValue& l_f, const PyValue& C_f,
                                     const PyValue& C_r);

// m, L, l_f, C_f, C_r → {K, K_deg_per_g, behaviour, v_c, v_c_kmh}.
ValueResult transport_understeer_gradient(PyValue m, PyValue L, PyValue l_f, PyValue C_f, PyValue C_r);

}  // namespace transport
