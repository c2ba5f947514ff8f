// Each vehicle-dynamics capability through the whole solve: the record's
// structured example is solved with the worked example's outputs and units,
// and one refusal reaches the user as "{display name}: {message}.".
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../support/solve_cases.h"
#include "engine/solve.h"
#include "lib/registry.h"
#include "pack/pack.h"

namespace transport::testing {
namespace {

// The base car's five inputs followed by the ones a capability adds. The extras are appended, not
// merged, so a name already in the base list would appear twice instead of replacing the first
// value.
std::vector<qv::NamedInput> understeering_car(std::initializer_list<std::pair<const char*, const char*>> more) {
  std::vector<qv::NamedInput> inputs =
      request({{"m", "1500 kg"}, {"L", "2.7 m"}, {"l_f", "1.2 m"}, {"C_f", "90000 N/rad"}, {"C_r", "85000 N/rad"}});
  for (const auto& [name, text] : more) inputs.emplace_back(name, qv::raw_text(text));
  return inputs;
}

// Each entry holds a capability key, the outputs and units expected from the record's own
// structured example, a separate request that must be refused, and the refusal message without the
// display name or full stop. The request never produces the outputs listed beside it.
const std::vector<SolveCase>& solve_cases() {
  // Built on the first call and then shared by both tests, so the returned reference stays valid.
  // Each bad request breaks one rule. With l_f = 1.25 m, half of L, and equal stiffnesses, K is
  // exactly 0. At 0.3 m the static rear load of 1635 N is less than the 2138.9 N transferred. At
  // 15 m/s^2 the lateral transfer of about 7984 N exceeds the 7357.5 N on each side. For the bank,
  // SSF e = 1.55 / (2 * 0.6) * 0.9 = 1.1625, which is at least 1.
  static const std::vector<SolveCase> cases{
      {"transport_understeer_gradient",
       {{"K", "0.00141612200436", "rad*s^2/m"},
        {"K_deg_per_g", "0.795961956569", "deg"},
        {"behaviour", "understeer", ""},
        {"v_c", "43.6648071634", "m/s"},
        {"v_c_kmh", "157.193305788", "km/h"}},
       request({{"m", "1500 kg"}, {"L", "2.5 m"}, {"l_f", "1.25 m"}, {"C_f", "80000 N/rad"}, {"C_r", "80000 N/rad"}}),
       "neutral steer (K = 0): no characteristic or critical speed"},
      {"transport_steer_angle_for_radius",
       {{"delta", "1.24769153557", "deg"}},
       understeering_car({{"u", "20 m/s"}, {"R", "-150 m"}}),
       "R must be positive"},
      {"transport_steady_state_cornering",
       {{"r", "0.213728131795", "rad/s"},
        {"a_y", "4.2745626359", "m/s^2"},
        {"R", "93.576825063", "m"},
        {"beta", "-1.00246824795", "deg"}},
       understeering_car({{"u", "20 m/s"}, {"delta", "0 deg"}}),
       "give a non-zero steer angle"},
      {"transport_yaw_natural_frequency",
       {{"wn", "6.70663850226", "rad/s"}, {"zeta", "0.913299063995", "1"}, {"f_n", "1.06739466917", "Hz"}},
       request({{"m", "1300 kg"}, {"Iz", "1900 kg*m^2"}, {"L", "2.5 m"}, {"l_f", "1.4 m"}, {"C_f", "90000 N/rad"},
                {"C_r", "60000 N/rad"}, {"u", "25 m/s"}}),
       "above the critical speed: the yaw motion is unstable"},
      {"transport_braking_weight_transfer",
       {{"W_f", "10313.8888889", "N"},
        {"W_r", "4401.11111111", "N"},
        {"dW", "2138.88888889", "N"},
        {"front_share", "0.700909880319", ""}},
       request({{"m", "1500 kg"}, {"a", "7 m/s^2"}, {"h", "0.55 m"}, {"L", "2.7 m"}, {"l_f", "0.3 m"}}),
       "the rear axle would lift off at this deceleration"},
      {"transport_lateral_load_transfer",
       {{"W_out", "7676.85483871", "N"}, {"W_in", "7038.14516129", "N"}, {"dW", "319.35483871", "N"}},
       request({{"m", "1500 kg"}, {"a_y", "15 m/s^2"}, {"h", "0.55 m"}, {"t_w", "1.55 m"}}),
       "the inner wheels would lift off (rollover) at this lateral acceleration"},
      {"transport_rollover_threshold",
       {{"SSF", "1.29166666667", ""}, {"v_roll", "35.5966992852", "m/s"}, {"v_roll_kmh", "128.148117427", "km/h"}},
       request({{"t_w", "1.55 m"}, {"h", "0.6 m"}, {"R", "100 m"}, {"e", "0.9"}}),
       "this vehicle cannot roll over on this bank (SSF e >= 1)"},
      {"transport_quarter_car_transmissibility",
       {{"T_body", "2.39633431943", ""}, {"T_wheel", "1.15903723756", ""}},
       request({{"m_s", "400 kg"}, {"m_u", "45 kg"}, {"k_s", "25000 N/m"}, {"c_s", "-1800 kg/s"},
                {"k_t", "200000 N/m"}, {"f", "1.2 Hz"}}),
       "c_s must not be negative"},
      {"transport_quarter_car_frequencies",
       {{"f_body", "1.18543873987", "Hz"}, {"f_wheel", "11.2618541121", "Hz"}},
       request({{"m_s", "400 kg"}, {"m_u", "-45 kg"}, {"k_s", "25000 N/m"}, {"k_t", "200000 N/m"}}),
       "m_u must be positive"},
  };
  return cases;
}

// The inputs come from the capability's record, so changing a structured example there means
// changing the expected outputs in the table too.
TEST(DynamicsSolve, StructuredExamplesAreSolvedWithTheWorkedExampleOutputs) {
  for (const SolveCase& c : solve_cases()) expect_structured_example_solved(c);
}

// Uses the request and message of each case. The table keeps the bare message because the display
// name and the full stop are added on the way through the solve.
TEST(DynamicsSolve, RefusalsCarryTheDisplayNameAndAFullStop) {
  for (const SolveCase& c : solve_cases()) expect_refused_with_display_name(c);
}

}  // namespace
}  // namespace transport::testing
