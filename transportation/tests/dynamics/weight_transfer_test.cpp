// Longitudinal weight transfer under braking, through the native dispatcher.
#include <gtest/gtest.h>

#include "procedure_cases.h"

namespace transport::testing {
namespace {

// Five doubles in a row, with the two lengths of the axle geometry last; a swapped pair compiles
// and only shows up as wrong loads.
NativeInputs braking(double m, double a, double h, double L, double l_f) {
  return numbers({{"m", m}, {"a", a}, {"h", h}, {"L", L}, {"l_f", l_f}});
}

// The load moved forward is dW = m a h / L = 1500 * 7 * 0.55 / 2.7 = 2138.9 N. It is added to the
// static front load of 8175 N and taken from the rear load of 6540 N.
TEST(BrakingWeightTransfer, Cases) {
  // The cases close in on the lift-off limit. With l_f = 0.4 the rear keeps 2180 - 2138.9 = 41.1 N
  // and is solved, while 0.3 is refused. A rear load of exactly zero, 4905 - 4905 N, also counts
  // as lifting off.
  const ProcedureCase cases[] = {
      solved("worked example", braking(1500, 7, 0.55, 2.7, 1.2),
             {{"W_f", "10313.8888889"}, {"W_r", "4401.11111111"}, {"dW", "2138.88888889"},
              {"front_share", "0.700909880319"}},
             23),
      solved("a heavier, longer vehicle", braking(2000, 4, 0.7, 3, 1.4),
             {{"W_f", "12330.6666667"}, {"W_r", "7289.33333333"}, {"dW", "1866.66666667"},
              {"front_share", "0.628474345906"}}),
      solved("centre of gravity close to the front axle", braking(1500, 7, 0.55, 2.7, 0.4),
             {{"W_f", "14673.8888889"}, {"W_r", "41.1111111111"}, {"dW", "2138.88888889"},
              {"front_share", "0.997206176615"}}),
      refused("closer still: the rear lifts", braking(1500, 7, 0.55, 2.7, 0.3),
              "the rear axle would lift off at this deceleration"),
      refused("a rear load of exactly zero", braking(1000, 9.81, 0.5, 1, 0.5),
              "the rear axle would lift off at this deceleration"),
      refused("centre of gravity behind the rear axle", braking(1500, 7, 0.55, 2.7, 2.9),
              "the distance from the front axle to the centre of gravity must be less than the wheelbase"),
      refused("standing still", braking(1500, 0, 0.55, 2.7, 1.2), "a must be positive"),
      refused("height before the axle geometry", braking(1500, 7, -0.55, -2.7, 1.2), "h must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_braking_weight_transfer", c);
}

}  // namespace
}  // namespace transport::testing
