// The Poisson terms run on doubles for a Float expected count and on runtime
// values otherwise (here an Int count of the same value). Both must give the
// same doubles, spend the same counted steps and stop at the same step under
// a work limit.
#include <gtest/gtest.h>

#include <cstdint>

#include "../support/counted_call.h"
#include "procedures/traffic/arrivals.h"

namespace transport::testing {
namespace {

using qv::PyValue;

CountedCall terms(const PyValue& mu, std::int64_t n, std::uint64_t allowance = UINT64_MAX) {
  return call_counted([&] { return poisson_terms(mu, PyValue::integer(n)); }, allowance);
}

TEST(PoissonPaths, FloatAndIntCountsAgreeInTermsAndSteps) {
  const struct {
    std::int64_t mu;
    std::int64_t n;
  } cases[] = {{3, 2}, {3, 0}, {3, 10}, {1000, 1000}, {1000, 0}, {3, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mu " << c.mu << ", n " << c.n);
    const CountedCall on_doubles = terms(PyValue::floating(static_cast<double>(c.mu)), c.n);
    const CountedCall on_values = terms(PyValue::integer(c.mu), c.n);
    ASSERT_TRUE(on_doubles.result.ok());
    expect_same_counted_call(on_doubles, on_values);
  }
}

TEST(PoissonPaths, AWorkLimitStopsBothAtTheSameStep) {
  const std::uint64_t total = terms(PyValue::floating(3.0), 2).steps;
  for (std::uint64_t allowance = 0; allowance <= total; ++allowance) {
    SCOPED_TRACE(allowance);
    const CountedCall on_doubles = terms(PyValue::floating(3.0), 2, allowance);
    const CountedCall on_values = terms(PyValue::integer(3), 2, allowance);
    EXPECT_EQ(on_doubles.limit_hit, allowance < total);
    expect_same_counted_call(on_doubles, on_values);
  }
}

}  // namespace
}  // namespace transport::testing
