// A test that ends while a computation it started still runs would leave the
// worker running into the next test, or into the process's exit, where it
// reads the model's tables as they are destroyed (and the leak check at exit
// then waits on it for ever). Every test waits for its workers.
#include <gtest/gtest.h>

#include "threads/threads.h"

namespace {

class WorkersFinishWithTheirTest : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { torvyn::wait_for_detached_threads(); }
};

[[maybe_unused]] const bool kWaitsForWorkers =
    (::testing::UnitTest::GetInstance()->listeners().Append(new WorkersFinishWithTheirTest), true);

}  // namespace
