// The power-limited top speed, through the native dispatcher.
#include <gtest/gtest.h>

#include <variant>

#include "../braking/procedure_cases.h"

namespace transport::testing {
namespace {

constexpr char kKey[] = "transport_top_speed";

NativeInputs car(std::initializer_list<std::pair<const char*, double>> changes = {}) {
  NativeInputs inputs{{"m", 1500.0}, {"P", 100000.0}, {"C_D", 0.3}, {"A", 2.2}};
  for (const auto& [symbol, value] : changes) inputs[symbol] = value;
  return inputs;
}

TEST(TopSpeed, Cases) {
  // Work steps: 30 for checks, coefficients, bracket ends and outputs, 5 per
  // balance test of the upper end, 1 per doubling, 7 per evaluated halving
  // (53 in both) and 2 for the halving that stops. The worked example tests
  // its upper end once (no doubling); the downhill case finds lo with 2 more
  // steps, tests twice and doubles once.
  const ProcedureCase cases[] = {
      solved("worked example", car(), {{"v_max", "60.2702125482"}, {"v_max_kmh", "216.972765173"}}, 408),
      solved("drivetrain losses", car({{"eta", 0.9}}), {{"v_max", "57.9842502685"}, {"v_max_kmh", "208.743300967"}}),
      solved("steep downhill doubles the upper end once", car({{"G", -0.1}}),
             {{"v_max", "79.4950533441"}, {"v_max_kmh", "286.182192039"}}, 416),
      solved("steepest uphill", car({{"G", 0.3}}), {{"v_max", "21.6221922372"}, {"v_max_kmh", "77.8398920539"}}),
      solved("drag alone", car({{"f_r", 0.0}}), {{"v_max", "63.2074502284"}, {"v_max_kmh", "227.546820822"}}),
      solved("just above the least speed", car({{"P", 110.5}}),
             {{"v_max", "0.500398149984"}, {"v_max_kmh", "1.80143333994"}}),
      refused("too little power", car({{"P", 110.0}}),
              "no steady top speed (the power does not overcome the resistance)"),
      refused("f_r above 0.1", car({{"f_r", 0.11}}), "need 0 <= f_r <= 0.1 and |G| <= 0.3"),
      refused("negative f_r", car({{"f_r", -0.01}}), "need 0 <= f_r <= 0.1 and |G| <= 0.3"),
      refused("grade above 30%", car({{"G", 0.31}}), "need 0 <= f_r <= 0.1 and |G| <= 0.3"),
      refused("no efficiency", car({{"eta", 0.0}}), "the drivetrain efficiency must lie in (0, 1]"),
      refused("efficiency above 1", car({{"eta", 1.5}}), "the drivetrain efficiency must lie in (0, 1]"),
      refused("no power before any rule", car({{"P", 0.0}, {"eta", 1.5}}), "P must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case(kKey, c);
  for (const auto& accepted : {car({{"f_r", 0.1}}), car({{"eta", 1.0}})}) {
    EXPECT_TRUE(std::holds_alternative<qv::NativeOutputs>(dispatch(kKey, accepted).state));
  }
}

}  // namespace
}  // namespace transport::testing
