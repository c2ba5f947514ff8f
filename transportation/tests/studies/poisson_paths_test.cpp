// The Poisson terms run on doubles for a Float expected count and on runtime
// values otherwise (here an Int count of the same value). Both must give the
// same doubles, spend the same counted steps and stop at the same step under
// a work limit.
#include <gtest/gtest.h>

#include <cstdint>

#include "procedures/traffic/arrivals.h"
#include "py/compare.h"
#include "py/work_limit.h"

namespace transport::testing {
namespace {

using qv::PyValue;

struct Outcome {
  qv::PyResult<PyValue> terms;
  std::uint64_t steps;
  bool limit_hit;
};

Outcome terms(const PyValue& mu, std::int64_t n, std::uint64_t allowance = UINT64_MAX) {
  if (allowance != UINT64_MAX) qv::work_limit_arm_allowance(allowance);
  const std::uint64_t before = qv::work_steps();
  qv::PyResult<PyValue> result = poisson_terms(mu, PyValue::integer(n));
  const std::uint64_t steps = qv::work_steps() - before;
  const bool hit = qv::work_limit_take_hit();
  qv::work_limit_disarm();
  return {std::move(result), steps, hit};
}

void expect_same_outcome(const Outcome& on_doubles, const Outcome& on_values) {
  EXPECT_EQ(on_doubles.steps, on_values.steps);
  EXPECT_EQ(on_doubles.limit_hit, on_values.limit_hit);
  ASSERT_EQ(on_doubles.terms.ok(), on_values.terms.ok());
  if (on_doubles.terms.ok()) {
    // Tuple equality compares the three doubles exactly.
    EXPECT_TRUE(qv::value_eq(*on_doubles.terms, *on_values.terms));
  } else {
    EXPECT_EQ(on_doubles.terms.error(), on_values.terms.error());
  }
}

TEST(PoissonPaths, FloatAndIntCountsAgreeInTermsAndSteps) {
  const struct {
    std::int64_t mu;
    std::int64_t n;
  } cases[] = {{3, 2}, {3, 0}, {3, 10}, {1000, 1000}, {1000, 0}, {3, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mu " << c.mu << ", n " << c.n);
    const Outcome on_doubles = terms(PyValue::floating(static_cast<double>(c.mu)), c.n);
    const Outcome on_values = terms(PyValue::integer(c.mu), c.n);
    ASSERT_TRUE(on_doubles.terms.ok());
    expect_same_outcome(on_doubles, on_values);
  }
}

TEST(PoissonPaths, AWorkLimitStopsBothAtTheSameStep) {
  const std::uint64_t total = terms(PyValue::floating(3.0), 2).steps;
  for (std::uint64_t allowance = 0; allowance <= total; ++allowance) {
    SCOPED_TRACE(allowance);
    const Outcome on_doubles = terms(PyValue::floating(3.0), 2, allowance);
    const Outcome on_values = terms(PyValue::integer(3), 2, allowance);
    EXPECT_EQ(on_doubles.limit_hit, allowance < total);
    expect_same_outcome(on_doubles, on_values);
  }
}

}  // namespace
}  // namespace transport::testing
