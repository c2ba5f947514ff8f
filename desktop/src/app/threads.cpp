#include "app/threads.h"

#include <memory>

namespace torvyn {
namespace {

void* run_body(void* raw) {
  std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(raw));
  (*body)();
  return nullptr;
}

}  // namespace

int start_thread(std::function<void()> body, bool detached, pthread_t& handle) {
  pthread_attr_t attr;
  if (int error = pthread_attr_init(&attr); error != 0) return error;
  pthread_attr_setstacksize(&attr, kThreadStackBytes);
  if (detached) pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  auto owned = std::make_unique<std::function<void()>>(std::move(body));
  const int error = pthread_create(&handle, &attr, &run_body, owned.get());
  pthread_attr_destroy(&attr);
  if (error == 0) owned.release();
  return error;
}

bool spawn_detached(std::function<void()> body) {
  pthread_t handle;
  return start_thread(std::move(body), true, handle) == 0;
}

}  // namespace torvyn
