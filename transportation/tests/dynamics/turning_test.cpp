// Steady turning on the bicycle model: the steer angle a turn needs and the
// response to a steer angle, through the native dispatcher.
#include <gtest/gtest.h>

#include <limits>

#include "procedure_cases.h"

namespace transport::testing {
namespace {

// Infinity passes a plain "greater than zero" test, so these cases need a separate finiteness
// check to be refused.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The understeering car of the worked examples, and an oversteering one
// whose critical speed is about 20.80 m/s.
NativeInputs understeering_car() { return {{"m", 1500.0}, {"L", 2.7}, {"l_f", 1.2}, {"C_f", 90000.0}, {"C_r", 85000.0}}; }
NativeInputs oversteering_car() { return {{"m", 1300.0}, {"L", 2.5}, {"l_f", 1.4}, {"C_f", 90000.0}, {"C_r", 60000.0}}; }

// Works on its own copy of the inputs, so one base car can serve many cases.
NativeInputs with(NativeInputs inputs, std::initializer_list<std::pair<const char*, double>> more) {
  // Assignment matters here: a plain emplace would keep the base value, and a case that sets m to
  // 0 or l_f to 2.7 would silently run with the normal car.
  for (const auto& [symbol, value] : more) inputs.insert_or_assign(symbol, value);
  return inputs;
}

// The angle is L / R + K u^2 / R in radians, reported in degrees. The worked example gives 0.018 +
// 0.003776 = 0.021776 rad, or 1.2477 deg; at walking pace only the first term is left. The
// refusals fix the order of checks: finiteness of the inputs first, then the vehicle, the speed
// and the radius. So an infinite R is reported even when u is negative.
TEST(SteerAngleForRadius, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example", with(understeering_car(), {{"u", 20}, {"R", 150}}), {{"delta", "1.24769153557"}}, 22),
      solved("walking pace: the Ackermann angle", with(understeering_car(), {{"u", 0.001}, {"R", 150}}),
             {{"delta", "1.03132403178"}}),
      solved("oversteer below the critical speed", with(oversteering_car(), {{"u", 20}, {"R", 100}}),
             {{"delta", "0.108225361302"}}),
      refused("oversteer above the critical speed", with(oversteering_car(), {{"u", 25}, {"R", 100}}),
              "above the critical speed: no steady turn"),
      refused("negative radius", with(understeering_car(), {{"u", 20}, {"R", -150}}), "R must be positive"),
      refused("speed before radius", with(understeering_car(), {{"u", 0}, {"R", -150}}), "u must be positive"),
      refused("vehicle before speed", with(understeering_car(), {{"m", 0}, {"u", -20}, {"R", 150}}),
              "m must be positive"),
      refused("infinite radius", with(understeering_car(), {{"u", -20}, {"R", kInfinity}}),
              "R must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_steer_angle_for_radius", c);
}

// The yaw rate is u delta / (L + K u^2): 20 * 0.0349066 / 3.26645 = 0.21373 rad/s, with delta
// equal to 2 degrees in radians. R is a magnitude, while r, a_y and beta change sign with delta.
// The sideslip also changes sign with speed, positive at 5 m/s and negative at 20 m/s for the same
// steer angle. Negative zero compares equal to zero, so it gets the same refusal, and that check
// comes after those on speed and axle geometry.
TEST(SteadyStateCornering, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example", with(understeering_car(), {{"u", 20}, {"delta", 0.0349066}}),
             {{"r", "0.213728131795"}, {"a_y", "4.2745626359"}, {"R", "93.576825063"}, {"beta", "-1.00246824795"}},
             35),
      solved("turning the other way: the radius stays positive",
             with(understeering_car(), {{"u", 20}, {"delta", -0.0349066}}),
             {{"r", "-0.213728131795"}, {"a_y", "-4.2745626359"}, {"R", "93.576825063"}, {"beta", "1.00246824795"}}),
      solved("slowly: the sideslip keeps the sign of the steer angle",
             with(understeering_car(), {{"u", 5}, {"delta", 0.0349066}}),
             {{"r", "0.0638052224125"}, {"a_y", "0.319026112062"}, {"R", "78.3634914345"}, {"beta", "0.953367458887"}}),
      refused("no steer angle", with(understeering_car(), {{"u", 20}, {"delta", 0.0}}), "give a non-zero steer angle"),
      refused("negative zero steer angle", with(understeering_car(), {{"u", 20}, {"delta", -0.0}}),
              "give a non-zero steer angle"),
      refused("speed before steer angle", with(understeering_car(), {{"u", -20}, {"delta", 0.0}}),
              "u must be positive"),
      refused("infinite steer angle", with(understeering_car(), {{"u", 20}, {"delta", -kInfinity}}),
              "delta must be a finite number"),
      refused("oversteer above the critical speed", with(oversteering_car(), {{"u", 25}, {"delta", 0.0349066}}),
              "above the critical speed: the vehicle has no steady turn"),
      refused("axle geometry first", with(understeering_car(), {{"l_f", 2.7}, {"u", 20}, {"delta", 0.0}}),
              "the distance from the front axle to the centre of gravity must be less than the wheelbase"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_steady_state_cornering", c);
}

}  // namespace
}  // namespace transport::testing
