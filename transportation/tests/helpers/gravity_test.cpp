/*
 * Checks that both accessors for g return the float 9.81, cost no work steps, and hold a value of
 * their own in each thread. The last test reads g while a thread is shutting down.
 */
#include "procedures/gravity.h"

#include <gtest/gtest.h>

#include <thread>

#include "py/work_limit.h"

namespace transport {
namespace {

// A failed ASSERT leaves only this helper, not the calling test; it keeps the value from being
// read when the result is an error or not a float.
void expect_g(const ValueResult& g) {
  ASSERT_TRUE(g.ok());
  ASSERT_TRUE(g->is(Kind::Float));
  EXPECT_EQ(g->as_float(), 9.81);
}

TEST(Gravity, BothSlotsGiveNinePointEightOneAndCountNoStep) {
  std::uint64_t steps = qv::work_steps();
  expect_g(gravity());
  expect_g(gravity_alt());
  expect_g(gravity());
  EXPECT_EQ(qv::work_steps(), steps);
}

TEST(Gravity, EachThreadSetsItsOwnSlotsOnFirstRead) {
  ValueResult first = gravity();
  // Both results start as errors, so a worker that failed to assign them would be caught by
  // expect_g.
  ValueResult on_other_thread = PyError::other("not read");
  ValueResult alt_on_other_thread = PyError::other("not read");
  std::thread worker([&] {
    on_other_thread = gravity();
    alt_on_other_thread = gravity_alt();
  });
  worker.join();
  expect_g(first);
  expect_g(on_other_thread);
  expect_g(alt_on_other_thread);
}

// A thread_local with a destructor reading g: the slot must still be valid
// while the thread's other per-thread objects are being destroyed.
struct ReadsGravityWhenDestroyed {
  // Points into the test's stack frame, which must outlive the thread; the join sees to that.
  double* seen;
  ~ReadsGravityWhenDestroyed() {
    ValueResult g = gravity();
    *seen = g.ok() ? g->as_float() : -1.0;
  }
};

TEST(Gravity, SlotOutlivesOtherPerThreadObjects) {
  double seen = 0.0;
  std::thread worker([&] {
    expect_g(gravity());
    thread_local ReadsGravityWhenDestroyed reader{&seen};
    (void)reader;
  });
  worker.join();
  // 0.0 here would mean the destructor never ran, and -1.0 that it got an error instead of g.
  EXPECT_EQ(seen, 9.81);
}

}  // namespace
}  // namespace transport
