#pragma once
// A process-wide record built on first use, exactly once, and never freed.
// A build that throws leaves the guard open: the next access builds again.
#include <atomic>
#include <mutex>

namespace transport {

template <class Record>
class OnceRecord {
 public:
  // The record, building it with `build` (returning a Record by value) if no
  // build has completed yet. Concurrent first callers wait for one build.
  template <class Build>
  const Record& get(Build&& build) {
    if (const Record* ready = if_complete()) return *ready;
    std::call_once(guard_, [&] { record_.store(new Record(build()), std::memory_order_release); });
    return *record_.load(std::memory_order_acquire);
  }

  // The record when a build has completed; null otherwise. For callers that
  // test the guard before deciding to build.
  const Record* if_complete() const { return record_.load(std::memory_order_acquire); }

 private:
  std::once_flag guard_;
  std::atomic<const Record*> record_{nullptr};
};

}  // namespace transport
