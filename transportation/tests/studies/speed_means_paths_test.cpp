// The spot-speed means run on doubles for a List of Floats. That form must
// agree with the runtime form in the values, in its errors, in the counted
// steps and in where a work limit stops it.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "../support/counted_call.h"
#include "procedures/traffic/studies.h"

namespace transport::testing {
namespace {

using qv::PyValue;

struct Sample {
  const char* what;
  std::vector<double> speeds;
};

const Sample kSamples[] = {
    {"spot speeds", {52.0, 61.0, 48.0, 70.0, 55.0, 63.0}},
    {"equal speeds", {0.1, 0.1, 0.1}},
    {"two speeds", {1e-300, 3.0}},
    {"squares overflow", {1e300, 1e-300}},
    {"a zero speed", {40.0, 0.0, 50.0}},
    {"sums overflow", {1.7e308, 1.7e308}},
};

CountedCall means(const Sample& s, bool doubles_allowed, std::uint64_t allowance = UINT64_MAX) {
  const PyValue speeds = qv::new_float_list_value(s.speeds);
  const PyValue n = PyValue::integer(static_cast<std::int64_t>(s.speeds.size()));
  return call_counted(
      [&]() -> qv::PyResult<PyValue> {
        auto m = detail::speed_means(speeds, n, doubles_allowed);
        if (!m) return std::move(m).error();
        return qv::new_tuple_value({m->tms, m->sms, m->variance});
      },
      allowance);
}

TEST(SpeedMeansPaths, DoublesAndValuesAgreeInMeansErrorsAndSteps) {
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.what);
    expect_same_counted_call(means(s, true), means(s, false));
  }
}

TEST(SpeedMeansPaths, AWorkLimitStopsBothAtTheSameStep) {
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.what);
    expect_same_stop_under_every_limit(
        [&](bool on_doubles, std::uint64_t allowance) { return means(s, on_doubles, allowance); });
  }
}

}  // namespace
}  // namespace transport::testing
