// Poisson arrivals through the native dispatcher: flows in veh/s, intervals
// in s, the count a whole number.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <variant>

#include "../braking/procedure_cases.h"
#include "py/work_limit.h"

namespace transport::testing {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

NativeInputs arrivals(double q, double t, std::int64_t n) { return {{"q", q}, {"t", t}, {"n", n}}; }

TEST(PoissonArrivals, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example, 360 veh/h for 30 s", arrivals(0.1, 30, 2),
             {{"P_n", "0.224041807655"}, {"P_le", "0.423190081127"}, {"P_ge", "0.800851726529"}}, 345),
      solved("no arrivals", arrivals(0.1, 30, 0),
             {{"P_n", "0.0497870683679"}, {"P_le", "0.0497870683679"}, {"P_ge", "1.0"}}),
      // The upper tail is summed, so a small P_ge keeps its digits.
      solved("far above the expected count", arrivals(0.1, 30, 10),
             {{"P_n", "0.000810151179468"}, {"P_le", "0.999707663049"}, {"P_ge", "0.00110248813012"}}),
      solved("expected count 1000 exactly, none arriving", arrivals(1.0, 1000, 0),
             {{"P_n", "0.0"}, {"P_le", "0.0"}, {"P_ge", "1.0"}}),
      solved("expected count 1000, as many arriving", arrivals(1.0, 1000, 1000),
             {{"P_n", "0.0126146113487"}, {"P_le", "0.508409367168"}, {"P_ge", "0.50420524418"}}),
      solved("a count the tail passes at once", arrivals(0.1, 30, 1000),
             {{"P_n", "0.0"}, {"P_le", "1.0"}, {"P_ge", "0.0"}}),
      // Terms past the expected count that are 0.0 add nothing: the lower
      // sum stops there instead of running to n.
      solved("expected count 1000, far more arriving", arrivals(1.0, 1000, 3000),
             {{"P_n", "0.0"}, {"P_le", "1.0"}, {"P_ge", "0.0"}}),
      solved("a count near the largest exact integer", arrivals(0.1, 30, std::int64_t{1} << 52),
             {{"P_n", "0.0"}, {"P_le", "1.0"}, {"P_ge", "0.0"}}),
      refused("zero flow", arrivals(0.0, 30, 2), "q must be positive"),
      refused("finiteness before sign", arrivals(-0.1, kInfinity, 2), "t must be a finite number"),
      refused("a negative count", arrivals(0.1, 30, -1), "n must be a whole number >= 0"),
      refused("expected count above 1000", arrivals(1.0, 1000.5, 2), "the expected count q t must be at most 1000"),
      refused("an expected count that overflows", arrivals(1e200, 1e200, 2),
              "the expected count q t must be at most 1000"),
      // q t underflows to 0.0: its logarithm is undefined.
      refused("an expected count that underflows", arrivals(1e-200, 1e-200, 2),
              "q and t are too small to compute with"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_poisson_arrivals", c);
}

TEST(PoissonArrivals, ACountWhoseSuccessorLeavesSixtyFourBitsIsRefused) {
  expect_case("transport_poisson_arrivals",
              refused("n + 1 past 64 bits", arrivals(0.1, 30, INT64_MAX), "n is too large to compute with"));
}

TEST(PoissonArrivals, TheWorkLimitStopsTheTailAsAnInternalFailure) {
  // The worked example takes 345 counted operations; the stop falls inside
  // the closure called for the upper tail and passes up unchanged.
  qv::work_limit_arm_allowance(300);
  qv::NativeResult result = dispatch("transport_poisson_arrivals", arrivals(0.1, 30, 2));
  const bool hit = qv::work_limit_take_hit();
  qv::work_limit_disarm();
  EXPECT_TRUE(hit);
  EXPECT_TRUE(std::holds_alternative<qv::NativeNotHandled>(result.state));
}

}  // namespace
}  // namespace transport::testing
