// Each performance and railway capability through the whole solve, and the
// worked example of every vehicle record solved with its documented outputs.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "../support/solve_cases.h"
#include "engine/solve.h"
#include "lib/registry.h"
#include "pack/pack.h"

namespace transport::testing {
namespace {

// Numbers as JSON number texts; a text output as the text itself.
using WorkedExample = std::vector<std::pair<std::string, std::string>>;

// The worked example of every vehicle procedure, by key.
const std::map<std::string, WorkedExample>& worked_examples() {
  // The map is built on the first call and then shared, so the reference returned stays valid.
  // Within an entry the order of the outputs matters, because they are compared by position with
  // the response. Some of these digits are also pinned by the dispatcher tests, such as T =
  // 87.8704175001 for the running time, so a deliberate change of a formula has to be carried into
  // both places.
  static const std::map<std::string, WorkedExample> examples{
      {"transport_braking_distance", {{"d", "113.471496006"}, {"t", "8.16994117647"}}},
      {"transport_speed_reduction_distance", {{"d", "59.4485286478"}, {"t", "3.29253490743"}}},
      {"transport_skid_speed", {{"v", "18.792551716"}, {"v_kmh", "67.6531861777"}}},
      {"transport_stopping_sight_distance",
       {{"SSD", "182.915996006"}, {"d_r", "69.4445"}, {"d_b", "113.471496006"}}},
      {"transport_impact_speed",
       {{"v_impact", "14.5938343145"}, {"v_impact_kmh", "52.5378035323"}, {"d_stop", "78.0920829086"}}},
      {"transport_braking_with_air_resistance", {{"S", "84.8293286498"}, {"t", "5.13281854785"}}},
      {"transport_coast_down", {{"t", "42.2500277934"}, {"d", "917.247502842"}}},
      {"transport_acceleration_distance", {{"d", "270.062345679"}, {"t", "13.8889166667"}}},
      {"transport_overtaking_manoeuvre", {{"t", "8.94427191"}, {"d", "233.916000727"}, {"v_f", "32.860807865"}}},
      {"transport_vehicle_resistance",
       {{"F_roll", "220.725"},
        {"F_aero", "305.556044445"},
        {"F_grade", "0.0"},
        {"F_total", "526.281044445"},
        {"P", "14618.9295964"},
        {"P_kW", "14.6189295964"}}},
      {"transport_top_speed", {{"v_max", "60.2702125482"}, {"v_max_kmh", "216.972765173"}}},
      {"transport_traction_limited_acceleration",
       {{"F_max", "5695.35610619"}, {"a_max", "3.6791840708"}, {"W_f", "7595.80486726"}, {"W_r", "7119.19513274"}}},
      {"transport_acceleration_under_power", {{"t", "8.32026787226"}, {"d", "162.054137336"}}},
      {"transport_safe_following_gap", {{"gap", "43.8529286008"}}},
      {"transport_train_running_time",
       {{"T", "87.8704175001"}, {"v_peak", "22.2222"}, {"profile", "accelerate-cruise-brake"}}},
      {"transport_rail_station_headway", {{"h", "70.202"}, {"trains_per_h", "51.2805902966"}}},
      {"transport_train_braking_distance", {{"S", "701.696914725"}, {"t", "42.4728272478"}}},
      {"transport_train_acceleration", {{"t", "86.5876152959"}, {"d", "1222.69407676"}}},
      {"transport_understeer_gradient",
       {{"K", "0.00141612200436"},
        {"K_deg_per_g", "0.795961956569"},
        {"behaviour", "understeer"},
        {"v_c", "43.6648071634"},
        {"v_c_kmh", "157.193305788"}}},
      {"transport_steer_angle_for_radius", {{"delta", "1.24769153557"}}},
      {"transport_steady_state_cornering",
       {{"r", "0.213728131795"}, {"a_y", "4.2745626359"}, {"R", "93.576825063"}, {"beta", "-1.00246824795"}}},
      {"transport_yaw_natural_frequency",
       {{"wn", "6.70663850226"}, {"zeta", "0.913299063995"}, {"f_n", "1.06739466917"}}},
      {"transport_braking_weight_transfer",
       {{"W_f", "10313.8888889"},
        {"W_r", "4401.11111111"},
        {"dW", "2138.88888889"},
        {"front_share", "0.700909880319"}}},
      {"transport_lateral_load_transfer",
       {{"W_out", "7676.85483871"}, {"W_in", "7038.14516129"}, {"dW", "319.35483871"}}},
      {"transport_rollover_threshold",
       {{"SSF", "1.29166666667"}, {"v_roll", "35.5966992852"}, {"v_roll_kmh", "128.148117427"}}},
      {"transport_quarter_car_transmissibility", {{"T_body", "2.39633431943"}, {"T_wheel", "1.15903723756"}}},
      {"transport_quarter_car_frequencies", {{"f_body", "1.18543873987"}, {"f_wheel", "11.2618541121"}}},
  };
  return examples;
}

// The inputs come from the record's own structured example and not from the table, so this ties
// the documented example to the expected digits. The function returns void because the ASSERT
// macros need that, and a failed one leaves only this function: the caller carries on with the
// next record.
void expect_worked_example(const std::string& key, const WorkedExample& expected) {
  SCOPED_TRACE(key);
  qv::SolveResponse response =
      qv::solve(model_accessor(), key, structured_example_inputs(record(key).structured_example));
  ASSERT_EQ(response.outcome, "SOLVED") << response.message;
  // Equal sizes make the index below valid for both lists and also catch an output that was added
  // or dropped.
  ASSERT_EQ(response.values.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const qv::OutputValue& value = response.values[i];
    EXPECT_EQ(value.name, expected[i].first);
    // number_text() gives a null pointer for a value that is not a number, and the text branch
    // takes over then. This is the path of outputs such as behaviour = understeer. If a number
    // turns up where a text is expected, the comparison of the two strings fails.
    if (const std::string* number = value.value.number_text()) {
      EXPECT_EQ(*number, expected[i].second) << value.name;
    } else {
      ASSERT_NE(value.value.as_string(), nullptr) << value.name;
      EXPECT_EQ(*value.value.as_string(), expected[i].second) << value.name;
    }
  }
}

// The loop runs over the loaded model and not over the table, so a new record in one of the four
// topics fails until an example is added for it.
TEST(VehicleSolve, EveryVehicleRecordSolvesItsWorkedExample) {
  const std::set<std::string> vehicle_topics{"braking and stopping", "vehicle dynamics", "vehicle performance",
                                             "railway operations"};
  int solved = 0;
  for (const qv::pack::Procedure& procedure : model_accessor().procedures) {
    // Records of other topics need no entry in the table and are passed over without a failure.
    if (vehicle_topics.count(procedure.topic) == 0) continue;
    const auto expected = worked_examples().find(procedure.key);
    if (expected == worked_examples().end()) {
      // ADD_FAILURE does not stop the test, so one run reports each record that lacks an example.
      ADD_FAILURE() << "no worked example for " << procedure.key;
      continue;
    }
    expect_worked_example(procedure.key, expected->second);
    // This counts the records that were tried. A mismatch inside the helper has already marked the
    // test as failed but does not lower the count.
    ++solved;
  }
  // The topic filter skips silently, so a renamed topic or a lost record would otherwise pass with
  // fewer checks. The number equals the entries in the table and must change together with it.
  EXPECT_EQ(solved, 27);
}

// A request that the solve must turn down. The message is stored bare, without the record's name
// in front or the full stop at the end, since the test adds both.
struct Refusal {
  std::string key;
  // Values are texts with units, as a caller of the whole solve would give them, unlike the plain
  // doubles of the dispatcher tests.
  std::vector<qv::NamedInput> request;
  std::string message;  // the procedure's own message
};

TEST(PerformanceSolve, RefusalsCarryTheDisplayNameAndAFullStop) {
  // Each request has readable quantities and breaks a rule of the procedure itself. In the last
  // row, 400000 W at 100 km/h gives at most 14400 N, while the resistance there is 6000 + 5000 +
  // 8000 = 19000 N, so the train cannot reach its final speed. The row with v2 = 1000 km/h gets
  // its equilibrium speed back in m/s, whatever unit was asked in.
  const Refusal refusals[] = {
      {"transport_acceleration_distance", request({{"v1", "100 km/h"}, {"v2", "40 km/h"}, {"a", "1.2 m/s^2"}}),
       "the final speed must exceed the initial speed"},
      {"transport_overtaking_manoeuvre", request({{"v", "70 km/h"}, {"a", "-1.5 m/s^2"}, {"s", "60 m"}}),
       "a must be positive"},
      {"transport_vehicle_resistance",
       request({{"m", "1500 kg"}, {"v", "-1 m/s"}, {"C_D", "0.3"}, {"A", "2.2 m^2"}}),
       "the speed must be zero or positive"},
      {"transport_top_speed",
       request({{"m", "1500 kg"}, {"P", "100000 W"}, {"C_D", "0.3"}, {"A", "2.2 m^2"}, {"eta", "1.5"}}),
       "the drivetrain efficiency must lie in (0, 1]"},
      {"transport_traction_limited_acceleration",
       request({{"m", "1500 kg"}, {"L", "2.7 m"}, {"l_f", "1.1 m"}, {"h", "0.55 m"}, {"mu", "0.8"}, {"f_r", "-0.01"}}),
       "f_r must not be negative"},
      {"transport_acceleration_under_power",
       request({{"m", "1500 kg"}, {"P", "75000 W"}, {"v1", "20 km/h"}, {"v2", "1000 km/h"}, {"C_D", "0.32"},
                {"A", "2.2 m^2"}}),
       "the vehicle cannot go from v1 to v2: its equilibrium speed under this power is 53.1098 m/s"},
      {"transport_safe_following_gap",
       request({{"v", "100 km/h"}, {"t_r", "0 s"}, {"a_l", "8 m/s^2"}, {"a_f", "6 m/s^2"}}),
       "t_r must be positive"},
      {"transport_train_running_time",
       request({{"D", "-1500 m"}, {"v_max", "80 km/h"}, {"a", "1 m/s^2"}, {"b", "1.2 m/s^2"}}),
       "D must be positive"},
      {"transport_rail_station_headway",
       request({{"v", "80 km/h"}, {"a", "1 m/s^2"}, {"b", "1.1 m/s^2"}, {"L_t", "150 m"}, {"t_d", "-1 s"}}),
       "t_d must not be negative"},
      {"transport_train_braking_distance",
       request({{"m", "400000 kg"}, {"v1", "120 km/h"}, {"F_b", "320000 N"}, {"A", "-6000 N"}, {"B", "180 N*s/m"},
                {"C", "10.368 N*s^2/m^2"}}),
       "A must not be negative"},
      {"transport_train_acceleration",
       request({{"m", "400000 kg"}, {"v1", "0 m/s"}, {"v2", "100 km/h"}, {"F_max", "150000 N"}, {"P", "400000 W"},
                {"A", "6000 N"}, {"B", "180 N*s/m"}, {"C", "10.368 N*s^2/m^2"}}),
       "the tractive effort does not exceed the resistance up to the final speed"},
  };
  for (const Refusal& c : refusals) {
    SCOPED_TRACE(c.key);
    qv::SolveResponse response = qv::solve(model_accessor(), c.key, c.request);
    // A refusal by a procedure must come back as invalid input, not as some other kind of failure.
    EXPECT_EQ(response.outcome, "INVALID_INPUT");
    // The name is looked up in the record, so rewording a display name does not break this test,
    // but changing the separator or the closing full stop does.
    EXPECT_EQ(response.message, record(c.key).name + ": " + c.message + ".");
  }
}

TEST(PerformanceSolve, AResistancePowerBeyondTheFloatRangeIsNotSolved) {
  // F_roll and F_total stay finite at 1e308 kg; P = F_total v does not.
  qv::SolveResponse response = qv::solve(model_accessor(), "transport_vehicle_resistance",
                                         request({{"m", "1e308 kg"}, {"v", "27.7778 m/s"}, {"C_D", "0.3"},
                                                  {"A", "2.2 m^2"}}));
  // The rolling force is about 1e308 * 0.015 * 9.81 = 1.5e307 N, and times 27.7778 it gives
  // 4.1e308, above the largest double of about 1.8e308. The exact outcome is left open. What
  // matters is that it is not reported as solved and that no partial values come back, not even
  // the forces that are finite.
  EXPECT_NE(response.outcome, "SOLVED");
  EXPECT_TRUE(response.values.empty());
}

}  // namespace
}  // namespace transport::testing
