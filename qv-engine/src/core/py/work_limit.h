#pragma once
// Per-thread bound on counted operations (+, -, *, / and the comparisons < and <=).
#include <atomic>
#include <cstdint>

#include "text/error.h"

namespace qv {

struct WorkLimitState {
  std::uint64_t steps = 0;
  std::uint64_t limit = UINT64_MAX;  // absolute value of `steps`; all bits set means unlimited
  bool hit = false;
};

extern constinit thread_local WorkLimitState tls_work_limit;

// Set once the process is ending: no computation still running is wanted, so
// every thread's next counted step fails as past its limit.
extern constinit std::atomic<bool> all_work_stopped;
inline void stop_all_work() { all_work_stopped.store(true, std::memory_order_relaxed); }
inline bool work_is_stopped() { return all_work_stopped.load(std::memory_order_relaxed); }

// Counts one step; true when the step went past the limit or all work was
// stopped (the hit flag is then set).
inline bool work_step_exceeds_limit() {
  WorkLimitState& w = tls_work_limit;
  if (++w.steps > w.limit || work_is_stopped()) [[unlikely]] {
    w.hit = true;
    return true;
  }
  return false;
}

// Counts n steps at once, for work measured in larger units than one
// operation; true when they went past the limit or all work was stopped.
inline bool work_steps_exceed_limit(std::uint64_t n) {
  WorkLimitState& w = tls_work_limit;
  w.steps = n > UINT64_MAX - w.steps ? UINT64_MAX : w.steps + n;
  if (w.steps > w.limit || work_is_stopped()) [[unlikely]] {
    w.hit = true;
    return true;
  }
  return false;
}

// True, with the hit flag set, when n more steps would go past the limit:
// work known beforehand to pass it is refused before it is done. Counts nothing.
inline bool work_steps_would_exceed_limit(std::uint64_t n) {
  WorkLimitState& w = tls_work_limit;
  if (w.steps < w.limit && n <= w.limit - w.steps) return false;
  w.hit = true;
  return true;
}

PyError work_limit_error();

inline std::uint64_t work_steps() { return tls_work_limit.steps; }
inline std::uint64_t work_limit() { return tls_work_limit.limit; }
// Sets the limit to an absolute count and clears the hit flag.
inline void work_limit_arm(std::uint64_t absolute_limit) {
  tls_work_limit.limit = absolute_limit;
  tls_work_limit.hit = false;
}
// Allows `allowance` more steps from now, saturating at unlimited.
inline void work_limit_arm_allowance(std::uint64_t allowance) {
  std::uint64_t steps = tls_work_limit.steps;
  work_limit_arm(allowance > UINT64_MAX - steps ? UINT64_MAX : steps + allowance);
}
inline void work_limit_disarm() { tls_work_limit.limit = UINT64_MAX; }
inline bool work_limit_hit() { return tls_work_limit.hit; }
// Reads the hit flag and clears it.
inline bool work_limit_take_hit() {
  bool hit = tls_work_limit.hit;
  tls_work_limit.hit = false;
  return hit;
}

}  // namespace qv
