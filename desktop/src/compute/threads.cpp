/*
 * Starts POSIX threads with a fixed stack size, either detached or held by a ScopedThread that
 * joins them. Both ways go through create_thread, which hands the body to run_body on the heap.
 */
#include "compute/threads.h"

#include <memory>

namespace torvyn {

namespace {

void* run_body(void* argument) {
  std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(argument));
  (*body)();
  return nullptr;
}

// The new thread's handle, or the system's error code.
int create_thread(std::function<void()> body, bool detached, pthread_t& handle) {
  pthread_attr_t attributes;
  if (int error = pthread_attr_init(&attributes)) return error;
  pthread_attr_setstacksize(&attributes, kThreadStackBytes);
  if (detached) pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  // The body lives on the heap because the thread may still run after this function returns. Once
  // pthread_create succeeds, run_body owns it.
  auto* owned = new std::function<void()>(std::move(body));
  const int error = pthread_create(&handle, &attributes, run_body, owned);
  pthread_attr_destroy(&attributes);
  if (error) delete owned;
  return error;
}

}  // namespace

bool start_detached_thread(std::function<void()> body) {
  pthread_t handle;
  return create_thread(std::move(body), true, handle) == 0;
}

std::optional<ScopedThread> ScopedThread::start(std::function<void()> body, int& error) {
  pthread_t handle;
  error = create_thread(std::move(body), false, handle);
  if (error) return std::nullopt;
  return ScopedThread(handle);
}

void ScopedThread::join() {
  // This makes a second join, or the destructor of a joined or moved-from object, do nothing.
  if (!joinable_) return;
  pthread_join(handle_, nullptr);
  joinable_ = false;
}

}  // namespace torvyn
