#pragma once
// The multinomial logit: choice probabilities softmax(V) and the logsum
// ln(sum exp V), shared by every mode-choice procedure.
#include "procedures/convention.h"

namespace transport {

// The Tuple (P, logsum) of an iterable of utilities: P a new List with
// P_i = exp(V_i) / sum_j exp(V_j), logsum = ln(sum_j exp(V_j)). The largest
// utility is subtracted first, so no exponential overflows. No checks of its
// own: an empty V fails with the runtime's empty-sequence error.
ValueResult logit_core(const PyValue& V);

// The shares and the logsum of logit_core's Tuple.
PyValue logit_shares(const PyValue& core);
PyValue logit_logsum(const PyValue& core);

// V (at least two utilities) → {P, logsum}.
ValueResult transport_logit_mode_shares(PyValue V);
// X (one row per mode), beta (one per column), asc (one per mode, or None
// for zeros) → {V, P} with V = X beta + asc.
ValueResult transport_logit_from_attributes(PyValue X, PyValue beta, PyValue asc);

}  // namespace transport
