#pragma once
// Circular horizontal curves: the point-mass balance of speed, radius,
// superelevation e and side friction f (exact and simplified e + f forms),
// and the sight line across the inside of a curve. Rates are decimals.
#include "procedures/convention.h"

namespace transport {

// Refuses a superelevation rate that is not finite or not strictly between
// -1 and 1; a rate typed as 8 when 8 % was meant lands here.
PyStatus check_superelevation(const PyValue& e);

// v, R, f → {e, e_percent}.
ValueResult transport_superelevation_required(PyValue v, PyValue R, PyValue f);
// v, R, e → {f}.
ValueResult transport_side_friction_demand(PyValue v, PyValue R, PyValue e);
// e, f, v or None, R or None → {R, v, v_kmh}; exactly one of v and R given.
ValueResult transport_simplified_curve_formula(PyValue e, PyValue f, PyValue v, PyValue R);
// v, e, f → {R_min}.
ValueResult transport_minimum_curve_radius(PyValue v, PyValue e, PyValue f);
// R, e, f → {v, v_kmh}.
ValueResult transport_curve_safe_speed(PyValue R, PyValue e, PyValue f);

// R, M → {S}: the sight distance an obstruction at offset M leaves.
ValueResult transport_sight_distance_from_offset(PyValue R, PyValue M);
// R, S → {M}: the offset a sight distance S needs.
ValueResult transport_horizontal_sight_offset(PyValue R, PyValue S);

}  // namespace transport
