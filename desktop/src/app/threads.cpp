#include "app/threads.h"

#include <atomic>
#include <memory>

namespace torvyn {
namespace {

std::atomic<std::size_t> detached_running{0};

void* run_body(void* raw) {
  std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(raw));
  (*body)();
  return nullptr;
}

// A detached thread counts as running until its body and everything the body
// captured are gone.
void* run_counted_body(void* raw) {
  run_body(raw);
  detached_running.fetch_sub(1);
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
  detached_running.fetch_add(1);
  if (create_thread(&run_counted_body, std::move(body), true, handle) == 0) return true;
  detached_running.fetch_sub(1);
  return false;
}

std::size_t running_detached_threads() { return detached_running.load(); }

}  // namespace torvyn
