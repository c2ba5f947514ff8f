// Vehicle resistance at one speed, through the native dispatcher.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <variant>

#include "../braking/procedure_cases.h"

namespace transport::testing {
namespace {

// One procedure is tested over a table of cars and trucks, then at the exact limits of two of its
// inputs. Two small helpers build the inputs: one gives a standard car at a chosen speed, the
// other sets a single symbol on top of it. The table pins the force components, their sum and the
// power, and the refusals pin the messages.
constexpr char kKey[] = "transport_vehicle_resistance";

// The rolling coefficient, grade and air density are left to the defaults. The expected values fit
// 0.015, 0 and 1.2: 1500 * 9.81 * 0.015 = 220.725 N.
NativeInputs car(double v) { return {{"m", 1500.0}, {"v", v}, {"C_D", 0.3}, {"A", 2.2}}; }
// The inputs are taken by value, so the caller's set stays unchanged and calls can be nested
// around car().
NativeInputs with(NativeInputs inputs, const char* symbol, double value) {
  inputs[symbol] = value;
  return inputs;
}

TEST(VehicleResistance, Cases) {
  // F_total is the sum of the three forces and P = F_total v, with P_kW = P/1000. On a grade,
  // rolling resistance is reduced by the cosine of the slope: at G = -0.05 it is
  // 220.725/sqrt(1.0025) = 220.4496. The negative total there is a valid result. A speed of 0 is
  // solved with P = 0, and only a negative one is refused.
  const ProcedureCase cases[] = {
      solved("worked example", car(27.7778),
             {{"F_roll", "220.725"},
              {"F_aero", "305.556044445"},
              {"F_grade", "0.0"},
              {"F_total", "526.281044445"},
              {"P", "14618.9295964"},
              {"P_kW", "14.6189295964"}}),
      solved("100 km/h", car(100 / 3.6),
             {{"F_roll", "220.725"},
              {"F_aero", "305.555555556"},
              {"F_grade", "0.0"},
              {"F_total", "526.280555556"},
              {"P", "14618.904321"},
              {"P_kW", "14.618904321"}}),
      solved("truck on a slight grade",
             {{"m", 20000.0}, {"v", 80 / 3.6}, {"C_D", 0.6}, {"A", 9.0}, {"f_r", 0.008}, {"G", 0.0003}},
             {{"F_roll", "1569.59992937"},
              {"F_aero", "1600.0"},
              {"F_grade", "58.8599973513"},
              {"F_total", "3228.45992672"},
              {"P", "71743.5539271"},
              {"P_kW", "71.7435539271"}}),
      solved("standing", car(0.0),
             {{"F_roll", "220.725"},
              {"F_aero", "0.0"},
              {"F_grade", "0.0"},
              {"F_total", "220.725"},
              {"P", "0.0"},
              {"P_kW", "0.0"}}),
      solved("downhill: negative total without an error", with(car(27.7778), "G", -0.05),
             {{"F_roll", "220.449609999"},
              {"F_aero", "305.556044445"},
              {"F_grade", "-734.832033329"},
              {"F_total", "-208.826378886"},
              {"P", "-5800.73738742"},
              {"P_kW", "-5.80073738742"}}),
      refused("f_r above 0.1", with(car(20.0), "f_r", 0.1000001),
              "the rolling resistance coefficient must lie between 0 and 0.1"),
      refused("negative f_r", with(car(20.0), "f_r", -0.001),
              "the rolling resistance coefficient must lie between 0 and 0.1"),
      refused("grade above 30%", with(car(20.0), "G", 0.31), "the grade must lie between -30% and 30%"),
      refused("zero mass first", {{"m", 0.0}, {"v", -1.0}, {"C_D", 0.3}, {"A", 2.2}, {"G", 0.5}},
              "m must be positive"),
      refused("backwards", car(-1.0), "the speed must be zero or positive"),
      refused("infinite speed", car(std::numeric_limits<double>::infinity()), "v must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case(kKey, c);
}

TEST(VehicleResistance, BoundsOfTheCoefficientAndGradeAreInclusive) {
  // std::pair{...} turns each literal into a const char*, so symbols of different lengths share
  // one type and can stand in one braced list.
  for (const auto& [symbol, value] :
       {std::pair{"f_r", 0.0}, std::pair{"f_r", 0.1}, std::pair{"G", 0.3}, std::pair{"G", -0.3}}) {
    SCOPED_TRACE(std::string(symbol) + "=" + std::to_string(value));
    qv::NativeResult result = dispatch(kKey, with(car(20.0), symbol, value));
    // Only success is required here. The refusing side of the limits is in the table above, with
    // f_r = 0.1000001 and G = 0.31.
    EXPECT_TRUE(std::holds_alternative<qv::NativeOutputs>(result.state));
  }
}

}  // namespace
}  // namespace transport::testing
