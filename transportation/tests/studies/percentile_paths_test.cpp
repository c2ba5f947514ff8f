// Percentiles of a sorted List of Floats are interpolated on doubles. That
// form must agree with the runtime form in the value, in the counted steps
// and in where a work limit stops it, for every position from the first
// item to the last.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../support/counted_call.h"
#include "procedures/traffic/speed_samples.h"

namespace transport::testing {
namespace {

using qv::PyValue;

CountedCall percentile_of(const PyValue& sorted, std::int64_t p, bool on_values,
                          std::uint64_t allowance = UINT64_MAX) {
  const PyValue percent = PyValue::integer(p);
  return call_counted(
      [&] { return on_values ? detail::percentile_on_values(sorted, percent) : percentile(sorted, percent); },
      allowance);
}

PyValue sorted_speeds(std::size_t count) {
  std::vector<double> speeds;
  for (std::size_t i = 0; i < count; ++i) speeds.push_back(40.0 + 2.5 * static_cast<double>(i * i) + 0.1);
  return qv::new_float_list_value(speeds);
}

TEST(PercentilePaths, DoublesAndValuesAgreeInValuesAndSteps) {
  for (std::size_t count = 1; count <= 12; ++count) {
    const PyValue sorted = sorted_speeds(count);
    for (const std::int64_t p : {0, 1, 15, 33, 50, 85, 99, 100}) {
      SCOPED_TRACE(std::to_string(count) + " items, p = " + std::to_string(p));
      const CountedCall on_doubles = percentile_of(sorted, p, false);
      ASSERT_TRUE(on_doubles.result.ok());
      expect_same_counted_call(on_doubles, percentile_of(sorted, p, true));
    }
  }
}

TEST(PercentilePaths, AWorkLimitStopsBothAtTheSameStep) {
  const PyValue sorted = sorted_speeds(10);
  for (const std::int64_t p : {15, 100}) {
    SCOPED_TRACE(p);
    expect_same_stop_under_every_limit(
        [&](bool on_doubles, std::uint64_t allowance) { return percentile_of(sorted, p, !on_doubles, allowance); });
  }
}

}  // namespace
}  // namespace transport::testing
