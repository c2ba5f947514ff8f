#pragma once
// Threads of the desktop: each gets a 64 MiB stack, since a procedure may
// recurse deeply on its runtime values.
#include <cstddef>
#include <functional>
#include <optional>
#include <pthread.h>

namespace torvyn {

inline constexpr std::size_t kThreadStackBytes = std::size_t{64} << 20;

// Starts a detached thread; false when the system cannot create it.
bool start_detached_thread(std::function<void()> body);

// A thread that its starter joins before it reads what the thread produced.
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
