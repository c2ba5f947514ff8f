// Bisection over a Function value and the speed-change integration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "procedures/rounding.h"
#include "procedures/vehicle/speed_change.h"
#include "py/arith.h"
#include "py/containers.h"
#include "py/power.h"
#include "py/work_limit.h"
#include "pympf/precision.h"

namespace transport::testing {
namespace {

// A Function value returning fixed values by call, counting its calls.
PyValue scripted(std::vector<PyValue> values, int& calls) {
  // The values are moved into the function, but the counter is held by reference and must outlive
  // it.
  return qv::new_function_value([values = std::move(values), &calls](std::span<const PyValue>) -> ValueResult {
    const std::size_t at = static_cast<std::size_t>(calls++);
    // Calls past the end repeat the last value. The list must not be empty, because size() - 1
    // would then wrap around.
    return values[std::min(at, values.size() - 1)];
  });
}

PyValue f64(double x) { return PyValue::floating(x); }

TEST(BisectRoot, AnExactZeroAtAnEndIsReturnedWithoutFurtherTests) {
  int calls = 0;
  // n is not even converted: a Float bound passes.
  auto at_lo = bisect_root(scripted({f64(0.0), f64(0.0)}, calls), f64(1.0), f64(2.0), f64(400.0));
  // Both ends are zero here, and the lower one wins.
  ASSERT_TRUE(at_lo);
  EXPECT_EQ(at_lo->as_float(), 1.0);
  EXPECT_EQ(calls, 2);  // f(hi) is evaluated all the same
  // The counter is also the position in the script. Left at 2, it would make the next script start
  // at its last value, -0.0, and the lower end would be returned as the root.
  calls = 0;
  // Negative zero counts as an exact zero, so the upper end is returned.
  auto at_hi = bisect_root(scripted({f64(3.0), f64(-0.0)}, calls), f64(1.0), f64(2.0), f64(400.0));
  ASSERT_TRUE(at_hi);
  EXPECT_EQ(at_hi->as_float(), 2.0);
}

TEST(BisectRoot, Refusals) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Two ends of the same sign and a NaN end must both give the same refusal. The NaN would
  // otherwise slip past a plain sign test, since comparisons with it are false.
  for (const auto& ends : {std::pair{1.0, 2.0}, std::pair{-1.0, nan}}) {
    int calls = 0;
    auto root = bisect_root(scripted({f64(ends.first), f64(ends.second)}, calls), f64(0.0), f64(1.0),
                            PyValue::integer(10));
    ASSERT_FALSE(root);
    EXPECT_EQ(root.error().kind, PyErrorKind::Value);
    EXPECT_EQ(root.error().message, "no root in the admissible range");
  }
  int calls = 0;
  // The signs differ here, so halving is needed and the Float count is now refused. The same 400.0
  // passed above, where an end was already a root.
  auto float_bound = bisect_root(scripted({f64(-1.0), f64(1.0)}, calls), f64(0.0), f64(1.0), f64(400.0));
  ASSERT_FALSE(float_bound);
  EXPECT_EQ(float_bound.error().kind, PyErrorKind::Type);
  EXPECT_EQ(float_bound.error().message, "an integer is required");
}

TEST(BisectRoot, NoHalvingGivesTheMidpointOfTheBracket) {
  int calls = 0;
  // With Int bounds 0 and 3 and no halvings, the result is the Float 1.5. An integer division
  // would give 1.
  auto root = bisect_root(scripted({f64(-1.0), f64(1.0)}, calls), PyValue::integer(0), PyValue::integer(3),
                          PyValue::integer(0));
  ASSERT_TRUE(root);
  EXPECT_EQ(root->kind(), Kind::Float);
  EXPECT_EQ(root->as_float(), 1.5);
  EXPECT_EQ(calls, 2);
}

TEST(BisectRoot, PowerBalanceOfACar) {
  // 75000 - 220.725 v - 0.4224 v^3 on [0, 64].
  int calls = 0;
  const PyValue balance = qv::new_function_value([&calls](std::span<const PyValue> args) -> ValueResult {
    ++calls;
    const PyValue& v = args[0];
    PROC_TRY(PyValue rolling, qv::py_mul(f64(220.725), v));
    PROC_TRY(PyValue left, qv::py_sub(f64(75000.0), rolling));
    PROC_TRY(PyValue cube, qv::value_pow(v, PyValue::integer(3)));
    PROC_TRY(PyValue drag, qv::py_mul(f64(0.4224), cube));
    return qv::py_sub(left, drag);
  });
  auto root = bisect_root(balance, f64(0.0), f64(64.0), PyValue::integer(400));
  ASSERT_TRUE(root);
  auto rounded = round_result(*root);
  ASSERT_TRUE(rounded);
  // Rounding leaves 12 significant digits, which keeps the comparison exact.
  EXPECT_EQ(rounded->as_float(), 53.1098116251);
  // Two calls are for the ends and the rest are halvings, far fewer than the 400 allowed. Doubles
  // near 53 are 2^-47 apart, so a bracket of width 2^6 shrinks to neighbouring doubles after about
  // 53 halvings, and the search must stop there.
  EXPECT_LE(calls, 2 + 56);
}

// F(v) = -(1000 + v): a force against the motion.
PyValue retarding_force() {
  return qv::new_function_value([](std::span<const PyValue> args) -> ValueResult {
    PROC_TRY(PyValue force, qv::py_add(f64(1000.0), first_argument(args)));
    return qv::py_neg(force);
  });
}

TEST(SpeedChangeIntegration, IntegrandsAndTheirErrors) {
  // Building an integrand reports no errors. They appear only when it is called, even if the force
  // is not a function at all, as with the Float 5.0 below.
  const PyValue integrand = time_integrand(f64(1.0), f64(2000.0), retarding_force());
  auto no_argument = qv::value_call(integrand, {});
  ASSERT_FALSE(no_argument);
  EXPECT_EQ(no_argument.error().kind, PyErrorKind::Type);
  const PyValue zero_force = qv::new_function_value([](std::span<const PyValue>) -> ValueResult { return f64(0.0); });
  auto divided_by_zero = call_at(distance_integrand(f64(1.0), f64(2.0), zero_force), f64(3.0));
  ASSERT_FALSE(divided_by_zero);
  // A zero force must give an error and not an infinite integrand.
  EXPECT_EQ(divided_by_zero.error().kind, PyErrorKind::ZeroDivision);
  auto not_callable = call_at(time_integrand(f64(1.0), f64(2.0), f64(5.0)), f64(3.0));
  ASSERT_FALSE(not_callable);
  EXPECT_EQ(not_callable.error().kind, PyErrorKind::Type);
  EXPECT_EQ(not_callable.error().message, "object is not callable");
}

TEST(SpeedChangeIntegration, FallingPointsUnderANegativeForceGivePositiveResults) {
  const std::uint64_t before = qv::mp_prec();
  const PyValue points = qv::new_list_value({f64(30.0), f64(10.0)});
  // The speed falls from 30 to 10 while the force is negative, so the two signs cancel and both
  // integrals come out positive. With TimeFirst, the first result is the time.
  auto integrals = speed_change_integrals(f64(1.0), f64(2000.0), retarding_force(), points, IntegralOrder::TimeFirst);
  ASSERT_TRUE(integrals);
  // t = 2000 ln(1030/1010), d = 2000 (20 - 1000 ln(1030/1010)).
  EXPECT_EQ(integrals->first.as_float(), 39.2169427768);
  EXPECT_EQ(integrals->second.as_float(), 783.057223247);
  EXPECT_EQ(qv::mp_prec(), before);
}

TEST(SpeedChangeIntegration, WorkingPrecisionIsRestoredOnEveryPath) {
  const std::uint64_t before = qv::mp_prec();
  const PyValue points = qv::new_list_value({f64(10.0), f64(30.0)});
  int calls = 0;
  const PyValue failing_force = qv::new_function_value([&calls](std::span<const PyValue>) -> ValueResult {
    EXPECT_EQ(qv::mp_prec(), 86u);  // 25 digits while integrating
    // Five calls succeed and the sixth fails, so the error arises in the middle of an integration,
    // when the precision has already been raised.
    if (++calls > 5) return PyError::value("force law failed");
    return f64(100.0);
  });
  auto integrand_error =
      speed_change_integrals(f64(1.0), f64(2.0), failing_force, points, IntegralOrder::TimeFirst);
  ASSERT_FALSE(integrand_error);
  EXPECT_EQ(integrand_error.error().message, "force law failed");
  EXPECT_EQ(qv::mp_prec(), before);

  // Fifty counted operations are too few for this integration, so it is cut off part way, which is
  // another way out that must restore the precision.
  qv::work_limit_arm_allowance(50);
  auto limited = speed_change_integrals(f64(1.0), f64(2000.0), retarding_force(), points, IntegralOrder::TimeFirst);
  // The limit is taken off before the first ASSERT, because a failed ASSERT returns from the test
  // and would leave it armed for whatever runs next.
  qv::work_limit_disarm();
  qv::work_limit_take_hit();
  ASSERT_FALSE(limited);
  EXPECT_EQ(limited.error().kind, PyErrorKind::Unsupported);
  EXPECT_EQ(qv::mp_prec(), before);

  // A single point spans no interval, so the call is refused, and the precision must be unchanged
  // after this failure as well.
  auto too_few = speed_change_integrals(f64(1.0), f64(2.0), retarding_force(), qv::new_list_value({f64(1.0)}),
                                        IntegralOrder::DistanceFirst);
  ASSERT_FALSE(too_few);
  EXPECT_EQ(qv::mp_prec(), before);
}

}  // namespace
}  // namespace transport::testing
