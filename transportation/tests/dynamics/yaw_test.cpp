// Yaw natural frequency and damping of the bicycle model, through the native
// dispatcher.
#include <gtest/gtest.h>

#include "procedure_cases.h"

namespace transport::testing {
namespace {

// Only the speed varies between cases, because the vehicle's yaw response depends on it even when
// all its other values stay fixed.
NativeInputs understeering_car(double u) {
  return numbers({{"m", 1500}, {"Iz", 2500}, {"L", 2.7}, {"l_f", 1.2}, {"C_f", 90000}, {"C_r", 85000}, {"u", u}});
}
// Its critical speed is about 20.80 m/s, so 15 m/s is solved and 25 m/s is refused.
NativeInputs oversteering_car(double u) {
  return numbers({{"m", 1300}, {"Iz", 1900}, {"L", 2.5}, {"l_f", 1.4}, {"C_f", 90000}, {"C_r", 60000}, {"u", u}});
}

// The square of wn is L^2 C_f C_r / (m Iz u^2) + (l_r C_r - l_f C_f) / Iz. The worked example
// gives 37.18 + 7.8 = 44.98, so wn = 6.707 rad/s and f_n = wn / (2 pi). For the oversteering car
// at 25 m/s it is 21.86 - 31.58, which is negative, so no real frequency exists. A damping ratio
// above 1 is a valid answer, not an error.
TEST(YawNaturalFrequency, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example", understeering_car(20),
             {{"wn", "6.70663850226"}, {"zeta", "0.913299063995"}, {"f_n", "1.06739466917"}}, 45),
      solved("slowly", understeering_car(5),
             {{"wn", "24.5492158734"}, {"zeta", "0.998022372405"}, {"f_n", "3.90712905529"}}),
      solved("oversteer below the critical speed: overdamped, reported as is", oversteering_car(15),
             {{"wn", "5.39905524799"}, {"zeta", "1.52148376364"}, {"f_n", "0.859286330744"}}),
      refused("oversteer above the critical speed", oversteering_car(25),
              "above the critical speed: the yaw motion is unstable"),
      refused("negative yaw inertia",
              numbers({{"m", 1500}, {"Iz", -2500}, {"L", 2.7}, {"l_f", 1.2}, {"C_f", 90000}, {"C_r", 85000}, {"u", 20}}),
              "Iz must be positive"),
      refused("the vehicle before the yaw inertia",
              numbers(
                  {{"m", -1500}, {"Iz", -2500}, {"L", 2.7}, {"l_f", 1.2}, {"C_f", 90000}, {"C_r", 85000}, {"u", 20}}),
              "m must be positive"),
      refused("standing still", understeering_car(0), "u must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_yaw_natural_frequency", c);
}

}  // namespace
}  // namespace transport::testing
