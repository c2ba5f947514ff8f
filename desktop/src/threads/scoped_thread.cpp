/*
 * Starts a joinable pthread and joins it at most once: join clears the flag, so the destructor's
 * later call returns at once.
 */
#include "threads/scoped_thread.h"

#include "threads/threads.h"

namespace torvyn {

std::optional<ScopedThread> ScopedThread::start(std::function<void()> body, int& error) {
  pthread_t handle;
  error = start_thread(std::move(body), false, handle);
  if (error) return std::nullopt;
  return ScopedThread(handle);
}

void ScopedThread::join() {
  if (!joinable_) return;
  pthread_join(handle_, nullptr);
  joinable_ = false;
}

}  // namespace torvyn
