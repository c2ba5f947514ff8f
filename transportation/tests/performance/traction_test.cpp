// Traction-limited acceleration for each drive, through the native dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "../braking/procedure_cases.h"

namespace transport::testing {
namespace {

// With no drive given, the key is left out of the map rather than set to an empty text, so car()
// exercises the procedure's own default.
NativeInputs car(const char* drive = nullptr) {
  NativeInputs inputs{{"m", 1500.0}, {"L", 2.7}, {"l_f", 1.1}, {"h", 0.55}, {"mu", 0.8}, {"f_r", 0.012}};
  if (drive != nullptr) inputs["drive"] = std::string(drive);
  return inputs;
}

// Takes the map by value, so calls can be nested to change several inputs and the caller's map
// stays as it was. A symbol already present is overwritten, a new one is added.
NativeInputs changed(NativeInputs inputs, const char* symbol, double value) {
  inputs[symbol] = value;
  return inputs;
}

TEST(TractionLimitedAcceleration, Cases) {
  // Shared by the explicit and the default rear case. The weight is 1500 * 9.81 = 14715 N, which
  // W_f and W_r add up to; F_max is mu W_r = 0.8 * 7119.195 = 5695.356 N, and a_max is (5695.356 -
  // 0.012 * 14715) / 1500 = 3.679 m/s².
  const std::vector<ExpectedOutput> rear{
      {"F_max", "5695.35610619"}, {"a_max", "3.6791840708"}, {"W_f", "7595.80486726"}, {"W_r", "7119.19513274"}};
  // Rear drive has the factor 1 - mu h / L in a denominator, hence the refusal at mu h = 1.0 * 2.7
  // = L. In the lift case the rear load would come to about 18707 N, more than the whole 14715 N.
  const ProcedureCase cases[] = {
      solved("worked example, rear", car("rear"), rear),
      solved("rear when drive is left out", car(), rear),
      solved("front", car("front"),
             {{"F_max", "6023.21503185"},
              {"a_max", "3.8977566879"},
              {"W_f", "7529.01878981"},
              {"W_r", "7185.98121019"}}),
      solved("all", car("all"),
             {{"F_max", "11772.0"}, {"a_max", "7.73028"}, {"W_f", "6357.97"}, {"W_r", "8357.03"}}),
      solved("an unknown drive counts as all-wheel", car("Rear"),
             {{"F_max", "11772.0"}, {"a_max", "7.73028"}, {"W_f", "6357.97"}, {"W_r", "8357.03"}}),
      solved("front with the default f_r",
             {{"m", 1200.0}, {"L", 2.5}, {"l_f", 1.0}, {"h", 0.5}, {"mu", 0.6}, {"drive", std::string("front")}},
             {{"F_max", "3783.85714286"},
              {"a_max", "3.15321428571"},
              {"W_f", "6306.42857143"},
              {"W_r", "5465.57142857"}}),
      refused("rear: mu h equal to the wheelbase", changed(changed(car("rear"), "mu", 1.0), "h", 2.7),
              "mu h must be less than the wheelbase"),
      refused("all: mu equal to f_r", changed(car("all"), "mu", 0.012),
              "the friction-limited tractive force does not exceed the rolling resistance"),
      refused("rear: the front would lift", changed(changed(car("rear"), "l_f", 2.6), "mu", 1.2),
              "an axle would lift off"),
      refused("negative f_r", changed(car(), "f_r", -0.01), "f_r must not be negative"),
      refused("centre of gravity behind the rear axle", changed(car(), "l_f", 2.7),
              "the distance from the front axle to the centre of gravity must be less than the wheelbase"),
      refused("no height", changed(car(), "h", 0.0), "h must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_traction_limited_acceleration", c);
  // The wheelbase rule belongs to rear drive alone, so the same mu h = L must not bring that
  // message here.
  for (const char* drive : {"front", "all"}) {
    SCOPED_TRACE(drive);
    qv::NativeResult result =
        dispatch("transport_traction_limited_acceleration", changed(changed(car(drive), "mu", 1.0), "h", 2.7));
    // Another refusal still passes. The type is tested first because std::get throws when the
    // result holds a different alternative.
    EXPECT_FALSE(std::holds_alternative<qv::NativeMessage>(result.state) &&
                 std::get<qv::NativeMessage>(result.state).text == "mu h must be less than the wheelbase");
  }
  // A large coefficient is no input error.
  EXPECT_TRUE(std::holds_alternative<qv::NativeOutputs>(
      dispatch("transport_traction_limited_acceleration", changed(car("all"), "f_r", 0.5)).state));
}

}  // namespace
}  // namespace transport::testing
