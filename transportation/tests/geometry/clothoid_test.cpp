// Coordinates along a clothoid transition, through the native dispatcher.
#include <gtest/gtest.h>

#include <limits>
#include <variant>

#include "../braking/procedure_cases.h"

namespace transport::testing {
namespace {

// Checks the point and tangent angle at a station s on a spiral of length L_s that ends at radius
// R. One table covers ordinary stations, the limits of the accepted range and the order of the
// refusals. A second test cuts the work short and expects no result.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// With R = 100 and L_s = 100 * kPi the end angle L_s / (2 R) is a right angle, the largest one
// accepted.
constexpr double kPi = 3.141592653589793;

// The angle is s^2 / (2 R L_s): halfway along, 3600 / 120000 = 0.03 rad = 1.71887 degrees. A
// length of 320 on a radius of 100 gives 1.6 rad, past the right angle. A station may pass the end
// by a relative 5e-13 but not by 1e-11, and it is not pulled back to L_s: theta then ends in 842
// instead of 841.
TEST(ClothoidCoordinates, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example, the end of the spiral when s is left out", {{"R", 300.0}, {"L_s", 80.0}},
             {{"x", "79.8578947851"}, {"y", "3.55104311752"}, {"theta", "7.63943726841"}}, 130),
      solved("the end of the spiral given explicitly", {{"R", 300.0}, {"L_s", 80.0}, {"s", 80.0}},
             {{"x", "79.8578947851"}, {"y", "3.55104311752"}, {"theta", "7.63943726841"}}),
      solved("halfway along", {{"R", 500.0}, {"L_s", 120.0}, {"s", 60.0}},
             {{"x", "59.994600225"}, {"y", "0.599961429676"}, {"theta", "1.71887338539"}}),
      solved("a right angle at the end is still accepted", {{"R", 100.0}, {"L_s", 100 * kPi}, {"s", 100 * kPi}},
             {{"x", "245.010737721"}, {"y", "137.683171781"}, {"theta", "90.0"}}),
      // y = s^3 / (6 R L_s) with its digits, not lost against x.
      solved("a very short station", {{"R", 300.0}, {"L_s", 80.0}, {"s", 0.001}},
             {{"x", "0.001"}, {"y", "6.94444444444e-15"}, {"theta", "1.19366207319e-09"}}),
      solved("a station past the end by float noise", {{"R", 300.0}, {"L_s", 80.0}, {"s", 80 * (1 + 5e-13)}},
             {{"x", "79.8578947851"}, {"y", "3.55104311752"}, {"theta", "7.63943726842"}}),
      refused("a station past the end", {{"R", 300.0}, {"L_s", 80.0}, {"s", 80 * (1 + 1e-11)}},
              "the station must lie on the spiral (s <= L_s)"),
      refused("a station beyond the spiral", {{"R", 300.0}, {"L_s", 80.0}, {"s", 120.0}},
              "the station must lie on the spiral (s <= L_s)"),
      refused("too long for the radius", {{"R", 100.0}, {"L_s", 320.0}},
              "the tangent angle exceeds 90 degrees (spiral too long for this radius)"),
      refused("zero station", {{"R", 300.0}, {"L_s", 80.0}, {"s", 0.0}}, "s must be positive"),
      refused("NaN station", {{"R", 300.0}, {"L_s", 80.0}, {"s", kNaN}}, "s must be a finite number"),
      refused("finiteness of R and L_s before their signs", {{"R", -300.0}, {"L_s", kInfinity}},
              "L_s must be a finite number"),
      refused("R and L_s before the station", {{"R", 300.0}, {"L_s", -80.0}, {"s", 0.0}}, "L_s must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_clothoid_coordinates", c);
}

TEST(ClothoidCoordinates, TheWorkLimitStopsTheSeriesAsAnInternalFailure) {
  // The worked example takes 130 counted operations, most of them in the
  // series; stopped halfway, no partial sum may come back as a result.
  LimitedDispatch run = dispatch_with_allowance("transport_clothoid_coordinates", {{"R", 300.0}, {"L_s", 80.0}}, 60);
  // This is checked apart from the state below, which by itself would not say that the limit was
  // what stopped the run.
  EXPECT_TRUE(run.limit_hit);
  EXPECT_TRUE(std::holds_alternative<qv::NativeNotHandled>(run.result.state));
}

}  // namespace
}  // namespace transport::testing
