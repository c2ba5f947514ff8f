// The sight line across the inside of a horizontal curve, both ways: the
// sight distance an obstruction's offset leaves, and the offset a sight
// distance needs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../braking/procedure_cases.h"

namespace transport::testing {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.141592653589793;

TEST(SightDistanceFromOffset, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example", {{"R", 300.0}, {"M", 9.0}}, {{"S", "147.339310509"}}),
      solved("offset half the radius: a third of the circle", {{"R", 300.0}, {"M", 150.0}},
             {{"S", "628.318530718"}}),
      refused("offset equal to the radius", {{"R", 300.0}, {"M", 300.0}}, "the offset must be less than the radius"),
      refused("offset beyond the radius", {{"R", 300.0}, {"M", 450.0}}, "the offset must be less than the radius"),
      refused("zero offset", {{"R", 300.0}, {"M", 0.0}}, "M must be positive"),
      refused("finiteness before the signs", {{"R", -300.0}, {"M", kInfinity}}, "M must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_sight_distance_from_offset", c);
}

TEST(HorizontalSightOffset, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example", {{"R", 300.0}, {"S", 160.0}}, {{"M", "10.6036064308"}}),
      // S^2 / (8 R) to all digits; R (1 - cos(S / 2R)) would give 1.25011112573e-10.
      solved("a very short sight distance keeps its digits", {{"R", 1000.0}, {"S", 1e-3}}, {{"M", "1.25e-10"}}),
      solved("just below half the circumference the line passes the centre",
             {{"R", 300.0}, {"S", std::nextafter(kPi * 300.0, 0.0)}}, {{"M", "300.0"}}),
      refused("half the circumference", {{"R", 300.0}, {"S", kPi * 300.0}},
              "the sight distance must be shorter than half the circumference"),
      refused("zero sight distance", {{"R", 300.0}, {"S", 0.0}}, "S must be positive"),
      refused("zero radius", {{"R", 0.0}, {"S", 160.0}}, "R must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_horizontal_sight_offset", c);
}

}  // namespace
}  // namespace transport::testing
