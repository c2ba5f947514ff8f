#pragma once
// Two-level nested logit: alternatives grouped into nests 1..K, each nest
// with a dissimilarity parameter in (0, 1]; the upper level is a
// multinomial logit over the nests' scaled inclusive values.
#include <cstdint>

#include "procedures/convention.h"

namespace transport {

// The Ints start, start + step, ... below stop (step > 0) or above it
// (step < 0), as a new List; empty for a zero step.
PyValue range_list(std::int64_t step, std::int64_t start, std::int64_t stop);

// Reads and checks the nest numbers (one per alternative, whole numbers
// from 1, every nest used) and the parameters (one per nest, in (0, 1]);
// the Tuple (ks as Ints, lam as Floats, K).
ValueResult nested_logit_core(PyValue nest, PyValue lam, const PyValue& n);

// V, nest, lam → {P, P_nest}.
ValueResult transport_nested_logit(PyValue V, PyValue nest, PyValue lam);

}  // namespace transport
