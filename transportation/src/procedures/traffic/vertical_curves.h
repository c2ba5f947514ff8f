#pragma once
// Vertical curves between two grades: the sag curve long enough for the
// headlight beam, and the crest curve's sight distance and minimum length.
// Grades are decimals, positive uphill.
#include "procedures/convention.h"

namespace transport {

// (sqrt(h1) + sqrt(h2))^2 of the eye height h1 and the object height h2 (m).
ValueResult crest_term(PyValue h1, PyValue h2);

// g1, g2, S → {L, A, K, case}.
ValueResult transport_sag_curve_headlight(PyValue g1, PyValue g2, PyValue S);
// g1, g2, L, h1, h2 → {S, case}.
ValueResult transport_crest_curve_sight_distance(PyValue g1, PyValue g2, PyValue L, PyValue h1, PyValue h2);
// g1, g2, S, h1, h2 → {L, case}.
ValueResult transport_crest_curve_length(PyValue g1, PyValue g2, PyValue S, PyValue h1, PyValue h2);

}  // namespace transport
