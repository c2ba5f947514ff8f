// The clothoid series runs its early steps on doubles for a Float angle. That
// form must give the same sums as the runtime form, count the same operations
// and stop at the same step under every work limit.
#include <gtest/gtest.h>

#include <cstdint>

#include "../support/counted_call.h"
#include "procedures/traffic/clothoid.h"

namespace transport::testing {
namespace {

using qv::PyValue;

// The sums as a Tuple, so that one value comparison covers both.
CountedCall series(double theta, detail::SeriesForm form, std::uint64_t allowance = UINT64_MAX) {
  return call_counted(
      [&]() -> qv::PyResult<PyValue> {
        auto sums = detail::clothoid_series(PyValue::floating(theta), form);
        if (!sums) return std::move(sums).error();
        return qv::new_tuple_value({sums->x, sums->y});
      },
      allowance);
}

TEST(ClothoidSeriesPaths, DoublesAndValuesAgreeInSumsAndSteps) {
  // From a vanishing angle to the right angle, where the series runs longest.
  const double angles[] = {0.0,    4.9e-324, 1e-300, 1e-9, 0.013333333333333334, 0.1333333333333333,
                           0.5,    0.7853981633974483, 1.0, 1.2345678901234567, 1.5, 1.5707963267948966};
  for (const double theta : angles) {
    SCOPED_TRACE(theta);
    const CountedCall on_doubles = series(theta, detail::SeriesForm::Fastest);
    const CountedCall on_values = series(theta, detail::SeriesForm::Values);
    ASSERT_TRUE(on_doubles.result.ok());
    expect_same_counted_call(on_doubles, on_values);
  }
  // Many angles between, against the denominators rounded in 128 bits.
  for (int i = 1; i < 2000; ++i) {
    const double theta = 1.5707963267948966 * i / 2000.0;
    const CountedCall on_doubles = series(theta, detail::SeriesForm::Fastest);
    const CountedCall on_values = series(theta, detail::SeriesForm::Values);
    ASSERT_TRUE(on_doubles.result.ok());
    ASSERT_TRUE(qv::value_eq(*on_doubles.result, *on_values.result)) << theta;
    ASSERT_EQ(on_doubles.steps, on_values.steps) << theta;
  }
}

TEST(ClothoidSeriesPaths, AWorkLimitStopsBothAtTheSameStep) {
  for (const double theta : {0.1333333333333333, 1.5707963267948966}) {
    SCOPED_TRACE(theta);
    expect_same_stop_under_every_limit([&](bool on_doubles, std::uint64_t allowance) {
      return series(theta, on_doubles ? detail::SeriesForm::Fastest : detail::SeriesForm::Values, allowance);
    });
  }
}

}  // namespace
}  // namespace transport::testing
