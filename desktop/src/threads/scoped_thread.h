#pragma once
// A joinable thread with the program's 64 MiB stack, for the self-test's
// workers, which the self-test waits for before it reads their results.
#include <functional>
#include <optional>
#include <pthread.h>

namespace torvyn {

class ScopedThread {
 public:
  // None when the system cannot create the thread; `error` then holds its code.
  static std::optional<ScopedThread> start(std::function<void()> body, int& error);
  ScopedThread(ScopedThread&& other) noexcept : handle_(other.handle_), joinable_(other.joinable_) {
    other.joinable_ = false;
  }
  ScopedThread(const ScopedThread&) = delete;
  ScopedThread& operator=(const ScopedThread&) = delete;
  ScopedThread& operator=(ScopedThread&&) = delete;
  ~ScopedThread() { join(); }
  void join();

 private:
  explicit ScopedThread(pthread_t handle) : handle_(handle), joinable_(true) {}
  pthread_t handle_{};
  bool joinable_ = false;
};

}  // namespace torvyn
