#include "threads/threads.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace torvyn {
namespace {

struct DetachedCount {
  std::mutex lock;
  std::condition_variable done;
  std::size_t running = 0;
};

// Never destroyed: a detached thread still counting itself out when the process
// exits (nobody waited for it) must not find the lock or the condition gone.
DetachedCount& detached_count() {
  static DetachedCount* const count = new DetachedCount;
  return *count;
}

void count_detached(bool started) {
  DetachedCount& count = detached_count();
  std::lock_guard guard(count.lock);
  if (started) {
    ++count.running;
  } else if (--count.running == 0) {
    count.done.notify_all();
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
  if (error == 0) owned.release();
  return error;
}

}  // namespace

int start_thread(std::function<void()> body, bool detached, pthread_t& handle) {
  return create_thread(&run_body, std::move(body), detached, handle);
}

bool spawn_detached(std::function<void()> body) {
  pthread_t handle;
  count_detached(true);
  if (create_thread(&run_counted_body, std::move(body), true, handle) == 0) return true;
  count_detached(false);
  return false;
}

void wait_for_detached_threads() {
  DetachedCount& count = detached_count();
  std::unique_lock guard(count.lock);
  count.done.wait(guard, [&count] { return count.running == 0; });
}

}  // namespace torvyn
