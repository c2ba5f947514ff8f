#pragma once
// Quantities derived from the multinomial logit: point elasticities of the
// choice probabilities and the consumer-surplus change between two
// scenarios from their logsums.
#include "procedures/convention.h"

namespace transport {

// V, x (one attribute value per alternative), beta → {P, direct, cross}
// with direct_i = beta x_i (1 - P_i) and cross_i = -beta x_i P_i.
ValueResult transport_logit_elasticities(PyValue V, PyValue x, PyValue beta);
// V0, V1 (same alternatives), beta_cost (< 0) → {dCS, logsum0, logsum1}.
ValueResult transport_logsum_user_benefit(PyValue V0, PyValue V1, PyValue beta_cost);

}  // namespace transport
