/*
 * Starts pthreads that run a std::function, and counts detached ones so that a caller can block
 * until they have ended. Each body travels to its thread as a heap object, which the thread
 * deletes after running it. One mutex guards the count, and its fall to zero wakes the waiters.
 */
#include "app/threads.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace torvyn {
namespace {

std::mutex detached_lock;
std::condition_variable detached_done;
std::size_t detached_running = 0;

void count_detached(bool started) {
  std::lock_guard guard(detached_lock);
  if (started) {
    ++detached_running;
  } else if (--detached_running == 0) {
    detached_done.notify_all();
  }
}

void* run_body(void* raw) {
  std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(raw));
  (*body)();
  return nullptr;
}

// A detached thread counts as running until its body and everything the body
// captured are gone.
void* run_counted_body(void* raw) {
  run_body(raw);
  count_detached(false);
  return nullptr;
}

int create_thread(void* (*entry)(void*), std::function<void()> body, bool detached, pthread_t& handle) {
  pthread_attr_t attr;
  if (int error = pthread_attr_init(&attr); error != 0) return error;
  pthread_attr_setstacksize(&attr, kThreadStackBytes);
  if (detached) pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  auto owned = std::make_unique<std::function<void()>>(std::move(body));
  const int error = pthread_create(&handle, &attr, entry, owned.get());
  pthread_attr_destroy(&attr);
  // The thread may already have deleted the body; release only drops the pointer. After a failed
  // start, owned frees it here.
  if (error == 0) owned.release();
  return error;
}

}  // namespace

// Threads detached through here are not counted, so wait_for_detached_threads ignores them.
int start_thread(std::function<void()> body, bool detached, pthread_t& handle) {
  return create_thread(&run_body, std::move(body), detached, handle);
}

bool spawn_detached(std::function<void()> body) {
  pthread_t handle;
  // Counted before the thread exists, since a short body could otherwise end first and take the
  // unsigned count below zero.
  count_detached(true);
  if (create_thread(&run_counted_body, std::move(body), true, handle) == 0) return true;
  count_detached(false);
  return false;
}

void wait_for_detached_threads() {
  std::unique_lock guard(detached_lock);
  detached_done.wait(guard, [] { return detached_running == 0; });
}

}  // namespace torvyn
