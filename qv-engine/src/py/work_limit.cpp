/*
 * Holds each thread's work limit state and builds the limit's error.
 */
#include "py/work_limit.h"

namespace qv {

constinit thread_local WorkLimitState tls_work_limit{};

PyError work_limit_error() { return PyError::unsupported("work limit"); }

}  // namespace qv
