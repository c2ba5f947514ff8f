/*
 * Checks that OnceRecord builds its value once, hands every caller the same address, and stays
 * empty after a build that throws so that a later call can try again. Each test has its own static
 * record, so none sees a value built by another, and counters inside the build callbacks show how
 * often they ran.
 */
#include "lib/once_record.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace transport {
namespace {

struct Record {
  std::string text;
};

TEST(OnceRecord, ConcurrentFirstCallersShareOneBuild) {
  static OnceRecord<Record> once;  // never freed, like the model record
  std::atomic<int> builds{0};
  constexpr int kThreads = 8;
  // Releases all eight threads together, so that their calls to get overlap.
  std::barrier start(kThreads);
  std::vector<const Record*> seen(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      // Each thread writes its own element, and the vector is read only after the joins, so no
      // lock is needed.
      seen[t] = &once.get([&] {
        ++builds;
        // Keeps the build running long enough for the other threads to arrive while it is
        // unfinished.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Record{"built"};
      });
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(builds.load(), 1);
  for (const Record* record : seen) EXPECT_EQ(record, seen[0]);
  EXPECT_EQ(seen[0]->text, "built");
  EXPECT_EQ(once.if_complete(), seen[0]);
}

TEST(OnceRecord, NothingBeforeTheFirstBuildAndNoRebuildAfter) {
  static OnceRecord<Record> once;  // never freed, like the model record
  EXPECT_EQ(once.if_complete(), nullptr);
  int builds = 0;
  const Record& first = once.get([&] {
    ++builds;
    return Record{"a"};
  });
  const Record& second = once.get([&] {
    ++builds;
    return Record{"b"};
  });
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.text, "a");
  EXPECT_EQ(builds, 1);
}

TEST(OnceRecord, FailedBuildIsRetriedByTheNextCaller) {
  static OnceRecord<Record> once;  // never freed, like the model record
  int attempts = 0;
  // The return type must be spelled out, since a body that only throws would be deduced as void.
  auto failing = [&]() -> Record {
    ++attempts;
    throw std::runtime_error("cannot build");
  };
  EXPECT_THROW(once.get(failing), std::runtime_error);
  EXPECT_EQ(once.if_complete(), nullptr);
  EXPECT_THROW(once.get(failing), std::runtime_error);
  EXPECT_EQ(attempts, 2);
  const Record& record = once.get([&] {
    ++attempts;
    return Record{"third time"};
  });
  EXPECT_EQ(record.text, "third time");
  EXPECT_EQ(attempts, 3);
}

}  // namespace
}  // namespace transport
