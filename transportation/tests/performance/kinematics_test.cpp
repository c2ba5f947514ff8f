// Constant-acceleration kinematics, through the native dispatcher.
#include <gtest/gtest.h>

#include <limits>

#include "../braking/procedure_cases.h"

namespace transport::testing {
namespace {

// Two closed-form procedures are run over tables of solved and refused inputs, each row going
// through the dispatcher by key. The solved rows pin the exact output digits. The refused rows pin
// the message, and where several inputs are bad at once, also which check speaks first.
TEST(AccelerationDistance, Cases) {
  // d = (v2^2 - v1^2)/(2a) and t = (v2 - v1)/a, so the worked example gives 648.15/2.4 = 270.06 m.
  // In the row with v1 = -1, v2 = -5 and a = 0 several inputs are wrong, and the message must be
  // the one about v1.
  const ProcedureCase cases[] = {
      solved("worked example", {{"v1", 11.1111}, {"v2", 27.7778}, {"a", 1.2}},
             {{"d", "270.062345679"}, {"t", "13.8889166667"}}),
      solved("40 to 100 km/h exactly", {{"v1", kmh(40)}, {"v2", kmh(100)}, {"a", 1.2}},
             {{"d", "270.061728395"}, {"t", "13.8888888889"}}),
      solved("standing start", {{"v1", 0.0}, {"v2", kmh(50)}, {"a", 2.5}},
             {{"d", "38.5802469136"}, {"t", "5.55555555556"}}),
      refused("equal speeds", {{"v1", 20.0}, {"v2", 20.0}, {"a", 1.2}},
              "the final speed must exceed the initial speed"),
      refused("slowing down", {{"v1", kmh(100)}, {"v2", kmh(40)}, {"a", 1.2}},
              "the final speed must exceed the initial speed"),
      refused("zero acceleration", {{"v1", 10.0}, {"v2", 20.0}, {"a", 0.0}}, "a must be positive"),
      refused("negative initial speed first", {{"v1", -1.0}, {"v2", -5.0}, {"a", 0.0}}, "v1 must not be negative"),
      refused("infinite final speed", {{"v1", 1.0}, {"v2", std::numeric_limits<double>::infinity()}, {"a", 1.0}},
              "v2 must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_acceleration_distance", c);
}

TEST(OvertakingManoeuvre, Cases) {
  // The gain s is covered at acceleration a relative to the vehicle being passed, so t =
  // sqrt(2s/a), d = v t + s and v_f = v + a t. For s = 60 and a = 1.5, t = sqrt(80) = 8.944 and d
  // = 173.916 + 60 = 233.916. With v = 0 the d output is s itself.
  const ProcedureCase cases[] = {
      solved("worked example", {{"v", 19.4444}, {"a", 1.5}, {"s", 60.0}},
             {{"t", "8.94427191"}, {"d", "233.916000727"}, {"v_f", "32.860807865"}}),
      solved("50 km/h", {{"v", kmh(50)}, {"a", 2.0}, {"s", 40.0}},
             {{"t", "6.32455532034"}, {"d", "127.841046116"}, {"v_f", "26.5379995296"}}),
      solved("from standing the distance is the gain", {{"v", 0.0}, {"a", 2.0}, {"s", 40.0}},
             {{"t", "6.32455532034"}, {"d", "40.0"}, {"v_f", "12.6491106407"}}),
      refused("deceleration", {{"v", 20.0}, {"a", -1.5}, {"s", 60.0}}, "a must be positive"),
      refused("nothing to gain", {{"v", 20.0}, {"a", 1.5}, {"s", 0.0}}, "s must be positive"),
      refused("negative speed", {{"v", -1.0}, {"a", 1.5}, {"s", 60.0}}, "v must not be negative"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_overtaking_manoeuvre", c);
}

}  // namespace
}  // namespace transport::testing
