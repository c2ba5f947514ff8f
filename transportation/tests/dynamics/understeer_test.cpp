// The bicycle model and the understeer gradient, through the native
// dispatcher: both signs of K, the neutral refusal and the order of checks.
#include <gtest/gtest.h>

#include <limits>

#include "procedure_cases.h"

namespace transport::testing {
namespace {

// Every ordered comparison with NaN is false, so a check written as "x <= 0" would let it through;
// the cases using it expect the finiteness message instead.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The parameters are doubles, so integer literals in the cases still reach the procedure as
// Floats.
NativeInputs vehicle(double m, double L, double l_f, double C_f, double C_r) {
  return {{"m", m}, {"L", L}, {"l_f", l_f}, {"C_f", C_f}, {"C_r", C_r}};
}

// K = m (l_r C_r - l_f C_f) / (L C_f C_r), where l_r = L - l_f. The first car gives 1500 * 19500 /
// 2.0655e10 = 0.001416, and v_c = sqrt(L / |K|) = 43.66 m/s; the second has l_r C_r - l_f C_f =
// -60000, so K is negative and v_c is a critical speed.
TEST(UndersteerGradient, Cases) {
  // The neutral cases balance exactly, 1.25 * 80000 on both axles, so K is zero whatever the mass.
  // Several refusals break two rules on purpose to pin which is reported: finiteness comes before
  // sign, and the signs of m and C_f come before the wheelbase. The centre of gravity must lie
  // strictly between the axles, so l_f = 0 and l_f = L are both refused.
  const ProcedureCase cases[] = {
      solved("worked example: understeer", vehicle(1500, 2.7, 1.2, 90000, 85000),
             {{"K", "0.00141612200436"},
              {"K_deg_per_g", "0.795961956569"},
              text_output("behaviour", "understeer"),
              {"v_c", "43.6648071634"},
              {"v_c_kmh", "157.193305788"}},
             26),  // min() of the stiffnesses compares once,
      solved("oversteer: critical speed", vehicle(1300, 2.5, 1.4, 90000, 60000),
             {{"K", "-0.00577777777778"},
              {"K_deg_per_g", "-3.2475247828"},
              text_output("behaviour", "oversteer"),
              {"v_c", "20.8012573584"},
              {"v_c_kmh", "74.8845264904"}}),
      refused("exactly neutral steer", vehicle(1500, 2.5, 1.25, 80000, 80000),
              "neutral steer (K = 0): no characteristic or critical speed"),
      refused("exactly neutral steer, another mass", vehicle(1, 2.5, 1.25, 80000, 80000),
              "neutral steer (K = 0): no characteristic or critical speed"),
      refused("centre of gravity behind the rear axle", vehicle(1500, 2.7, 3, 90000, 85000),
              "the distance from the front axle to the centre of gravity must be less than the wheelbase"),
      refused("centre of gravity on the rear axle", vehicle(1500, 2.7, 2.7, 90000, 85000),
              "the distance from the front axle to the centre of gravity must be less than the wheelbase"),
      refused("mass before the axle geometry", vehicle(-1500, -2.7, 1.2, 90000, 85000), "m must be positive"),
      refused("stiffness before the axle geometry", vehicle(1500, 0, 1.2, 0, 85000), "C_f must be positive"),
      refused("centre of gravity on the front axle", vehicle(1500, 2.7, 0, 90000, 85000), "l_f must be positive"),
      refused("finiteness of the stiffnesses before the sign of the mass", vehicle(-1500, 2.7, 1.2, 90000, kNaN),
              "C_r must be a finite number"),
      refused("wheelbase not finite", vehicle(1500, kNaN, 1.2, 90000, 85000), "L must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_understeer_gradient", c);
}

}  // namespace
}  // namespace transport::testing
