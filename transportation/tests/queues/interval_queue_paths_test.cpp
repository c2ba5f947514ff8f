// The interval queue replays Float counts on doubles. That form must agree
// with the runtime form in every output, in the counted steps and in where a
// work limit stops it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../support/counted_call.h"
#include "procedures/traffic/deterministic_queues.h"

namespace transport::testing {
namespace {

using qv::PyValue;

struct Counts {
  const char* what;
  std::vector<double> arrivals, capacity;
};

const Counts kCounts[] = {
    {"one capacity for all", {90.0, 120.0, 140.0, 110.0, 80.0, 60.0}, {100.0}},
    {"a capacity per interval", {10.5, 30.25, 0.0, 7.0}, {20.0, 15.0, 12.5, 30.0}},
    {"never queued", {1.0, 2.0, 3.0}, {5.0}},
    {"exactly at capacity", {5.0, 5.0}, {5.0}},
    {"one interval", {0.1}, {0.30000000000000004}},
};

CountedCall queue(const Counts& c, bool doubles_allowed, std::uint64_t allowance = UINT64_MAX) {
  return call_counted(
      [&] {
        return detail::interval_queue(qv::new_float_list_value(c.arrivals), qv::new_float_list_value(c.capacity),
                                      doubles_allowed);
      },
      allowance);
}

TEST(IntervalQueuePaths, DoublesAndValuesAgreeInOutputsAndSteps) {
  for (const Counts& c : kCounts) {
    SCOPED_TRACE(c.what);
    const CountedCall on_doubles = queue(c, true);
    ASSERT_TRUE(on_doubles.result.ok());
    expect_same_counted_call(on_doubles, queue(c, false));
  }
}

TEST(IntervalQueuePaths, AWorkLimitStopsBothAtTheSameStep) {
  for (const Counts& c : kCounts) {
    SCOPED_TRACE(c.what);
    expect_same_stop_under_every_limit(
        [&](bool on_doubles, std::uint64_t allowance) { return queue(c, on_doubles, allowance); });
  }
}

}  // namespace
}  // namespace transport::testing
