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
    // A plain lock rather than a once-flag: some thread libraries never open
    // a once-flag again after its function threw, and the next caller would
    // wait forever instead of building again.
    std::lock_guard lock(build_lock_);
    if (const Record* ready = if_complete()) return *ready;
    const Record* built = new Record(build());
    record_.store(built, std::memory_order_release);
    return *built;
  }

  // The record when a build has completed; null otherwise. For callers that
  // test the guard before deciding to build.
  const Record* if_complete() const { return record_.load(std::memory_order_acquire); }

 private:
  std::mutex build_lock_;
  std::atomic<const Record*> record_{nullptr};
};

}  // namespace transport
