/*
 * Holds the step counter kept per thread and the process-wide stop flag.
 */
#include "py/work_limit.h"

namespace qv {

constinit thread_local WorkLimitState tls_work_limit{};
constinit std::atomic<bool> all_work_stopped{false};

PyError work_limit_error() { return PyError::unsupported("work limit"); }

}  // namespace qv
