#pragma once
// Balancing a trip matrix to row totals (productions) and column totals
// (attractions) by alternate row and column scaling (the Furness method).
#include <string_view>

#include "procedures/convention.h"

namespace transport {

// What a procedure calls its row and column totals, in the note of a scaling.
struct TotalsWords {
  std::string_view rows;     // "productions"
  std::string_view columns;  // "attractions"
};

// The productions and attractions as new Lists of positive Floats, as the
// Tuple (O, D), when their totals agree to 1e-9 of the productions' total;
// the attractions then scaled to the productions' total exactly, so that
// totals the check accepts can be balanced, and the answer notes the scaling
// in `words`. A refusal names both totals.
ValueResult check_trip_totals(PyValue O, PyValue D, const TotalsWords& words);

// A matrix between the zones: one row per production, one column per
// attraction, every entry zero or above; refusals name it.
ValueResult read_zone_matrix(std::string_view name, PyValue matrix, const PyValue& O, const PyValue& D);

// The seed (n rows of m non-negative numbers, never changed) scaled until no
// row total deviates from its production by tol or more, relative, after a
// column step; at most max_iter iterations. A new matrix.
ValueResult furness(const PyValue& seed, const PyValue& O, const PyValue& D, const PyValue& tol,
                    const PyValue& max_iter);

// The tolerance and iteration cap both balancing procedures use.
inline PyValue furness_tolerance() { return PyValue::floating(1e-13); }
inline PyValue furness_iteration_cap() { return PyValue::integer(20000); }

// Each row of a trip matrix rounded, as the outputs show it.
ValueResult rounded_rows(const PyValue& matrix);

// base, O, D → {trips}.
ValueResult transport_furness_balancing(PyValue base, PyValue O, PyValue D);

}  // namespace transport
