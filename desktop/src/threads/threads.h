#pragma once
// The program's own threads: unnamed, with a 64 MiB stack, since a procedure
// may recurse deeply on its runtime values.
#include <pthread.h>

#include <cstddef>
#include <functional>

namespace torvyn {

inline constexpr std::size_t kThreadStackBytes = std::size_t{64} << 20;

// Starts `body` on a new thread, detached at once when asked; 0 on success,
// else the system's error code (the body is then dropped unrun).
int start_thread(std::function<void()> body, bool detached, pthread_t& handle);

// A detached thread; false when it cannot be created (the caller goes on without it).
bool spawn_detached(std::function<void()> body);

// Returns once every thread of spawn_detached has finished (at once when none
// runs), so that no worker outlives the state it uses.
void wait_for_detached_threads();

}  // namespace torvyn
