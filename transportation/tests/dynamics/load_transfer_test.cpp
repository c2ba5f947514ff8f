// Lateral load transfer and rollover threshold, through the native dispatcher.
#include <gtest/gtest.h>

#include <limits>

#include "procedure_cases.h"

namespace transport::testing {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

NativeInputs turning(double m, double a_y, double h, double t_w) {
  return numbers({{"m", m}, {"a_y", a_y}, {"h", h}, {"t_w", t_w}});
}

// The transfer is m a_y h / t_w, added to one side's static load and taken from the other's. For
// the whole numbers, 2200 x 4 x 0.8 / 1.6 = 4400, and half the weight is 2200 x 9.81 / 2 = 10791,
// giving 15191 and 6391. At the limit both terms are 4905, so the inner load is exactly 0 and
// still accepted.
TEST(LateralLoadTransfer, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example", turning(1500, 0.6, 0.55, 1.55),
             {{"W_out", "7676.85483871"}, {"W_in", "7038.14516129"}, {"dW", "319.35483871"}}, 20),
      solved("whole numbers", turning(2200, 4, 0.8, 1.6), {{"W_out", "15191.0"}, {"W_in", "6391.0"}, {"dW", "4400.0"}}),
      solved("exactly at the limit: the inner wheels carry nothing and keep contact", turning(1000, 9.81, 0.5, 1.0),
             {{"W_out", "9810.0"}, {"W_in", "0.0"}, {"dW", "4905.0"}}),
      refused("beyond the limit", turning(1500, 15, 0.55, 1.55),
              "the inner wheels would lift off (rollover) at this lateral acceleration"),
      refused("driving straight", turning(1500, 0, 0.55, 1.55), "a_y must be positive"),
      refused("negative height", turning(1500, 0.6, -0.55, 1.55), "h must be positive"),
      refused("finiteness of all before any sign", turning(-1500, 0.6, 0.55, kNaN), "t_w must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_lateral_load_transfer", c);
}

// SSF is t_w / (2h), so 1.55 / 1.2 = 1.2917, and on a flat curve v_roll is the root of 9.81 R SSF.
// A bank replaces SSF by (SSF + e) / (1 - SSF e). With e=0.9 the product SSF e is 1.1625, leaving
// no rollover speed; with SSF 0.4 and e=-0.5 the sum is negative. Here the sign of t_w is reported
// before a NaN bank, unlike in the load transfer, where finiteness comes first.
TEST(RolloverThreshold, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example, flat curve by default", numbers({{"t_w", 1.55}, {"h", 0.6}, {"R", 100}}),
             {{"SSF", "1.29166666667"}, {"v_roll", "35.5966992852"}, {"v_roll_kmh", "128.148117427"}}, 21),
      solved("a tall vehicle on a banked curve", numbers({{"t_w", 1.8}, {"h", 1.9}, {"R", 200}, {"e", 0.06}}),
             {{"SSF", "0.473684210526"}, {"v_roll", "32.8286202856"}, {"v_roll_kmh", "118.183033028"}}),
      refused("bank of exactly 1", numbers({{"t_w", 1.55}, {"h", 0.6}, {"R", 100}, {"e", 1}}),
              "the superelevation rate must lie between -1 and 1"),
      refused("bank of exactly -1", numbers({{"t_w", 1.55}, {"h", 0.6}, {"R", 100}, {"e", -1}}),
              "the superelevation rate must lie between -1 and 1"),
      refused("a bank the vehicle cannot roll over on", numbers({{"t_w", 1.55}, {"h", 0.6}, {"R", 100}, {"e", 0.9}}),
              "this vehicle cannot roll over on this bank (SSF e >= 1)"),
      refused("a bank that tips the vehicle inward", numbers({{"t_w", 0.8}, {"h", 1.0}, {"R", 100}, {"e", -0.5}}),
              "the bank is so steep the vehicle tips inward at rest"),
      refused("track width before the bank", numbers({{"t_w", -1.55}, {"h", 0.6}, {"R", 100}, {"e", kNaN}}),
              "t_w must be positive"),
      refused("bank not a number", numbers({{"t_w", 1.55}, {"h", 0.6}, {"R", 100}, {"e", kNaN}}),
              "e must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_rollover_threshold", c);
}

}  // namespace
}  // namespace transport::testing
