#pragma once
// The program's own threads: detached at once, unnamed, with a 64 MiB stack.
#include <cstddef>
#include <functional>

namespace torvyn {

inline constexpr std::size_t kThreadStackBytes = 64u << 20;

// Starts `body` on a new detached thread; false when the thread cannot be
// created (the caller then goes on without it).
bool spawn_detached(std::function<void()> body);

}  // namespace torvyn
