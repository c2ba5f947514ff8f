/*
 * Runs a function on a POSIX thread with a 64 MiB stack and joins it at most once.
 */
#include "selftest/scoped_thread.h"

#include <cstddef>
#include <memory>

namespace torvyn {

namespace {

// Procedures may recurse deeply on their runtime values.
constexpr std::size_t kStackBytes = std::size_t{64} << 20;

void* run_body(void* argument) {
  // Takes over the heap copy made by start, so it is freed when the body ends.
  std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(argument));
  (*body)();
  return nullptr;
}

}  // namespace

std::optional<ScopedThread> ScopedThread::start(std::function<void()> body, int& error) {
  pthread_attr_t attributes;
  if ((error = pthread_attr_init(&attributes)) != 0) return std::nullopt;
  pthread_attr_setstacksize(&attributes, kStackBytes);
  auto* owned = new std::function<void()>(std::move(body));
  pthread_t handle;
  error = pthread_create(&handle, &attributes, run_body, owned);
  pthread_attr_destroy(&attributes);
  // No thread exists to run run_body, so the copy must be freed here.
  if (error) {
    delete owned;
    return std::nullopt;
  }
  return ScopedThread(handle);
}

void ScopedThread::join() {
  if (!joinable_) return;
  pthread_join(handle_, nullptr);
  joinable_ = false;
}

}  // namespace torvyn
