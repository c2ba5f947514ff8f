// Passing sight distance by the four-component method, through the native
// dispatcher.
#include <gtest/gtest.h>

#include <limits>

#include "../dynamics/procedure_cases.h"

namespace transport::testing {
namespace {

// Infinity and NaN feed the rows that expect a finiteness refusal. NaN compares false with every
// number, so a test such as x <= 0 would let it through.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Passing at 90 km/h, 15 km/h faster than the passed vehicle.
NativeInputs passing(std::initializer_list<std::pair<const char*, double>> changes) {
  // The base row is in SI units: 90 km/h is 25 m/s and 15 km/h is 4.1667 m/s. A row names just the
  // inputs it changes, so editing a value here moves the expected figures of the rows built on it.
  NativeInputs inputs =
      numbers({{"v", 25}, {"m_diff", 4.166666666666667}, {"a", 0.64}, {"t1", 4.3}, {"t2", 10.4}, {"d3", 60}});
  // A plain insert would keep the base value of a symbol already present, and the row would then
  // test the unchanged example.
  for (const auto& [symbol, value] : changes) inputs.insert_or_assign(symbol, value);
  return inputs;
}

// The worked example follows by hand: d1 = t1 (v - m_diff + a t1 / 2) = 4.3 x 22.2093 = 95.5001,
// d2 = v t2 = 25 x 10.4 = 260, and d4 = 2/3 x 260 = 173.333; with d3 = 60 they add up to 588.833.
TEST(PassingSightDistance, Cases) {
  // Three rows share this message because they probe both ends of one range, 0 < m_diff < v: the
  // values 25, 0 and -2 against v = 25.
  const char* const band = "the speed difference must be positive and below the passing speed";
  const ProcedureCase cases[] = {
      solved("worked example", passing({}),
             {{"PSD", "588.833466667"}, {"d1", "95.5001333333"}, {"d2", "260.0"}, {"d3", "60.0"},
              {"d4", "173.333333333"}},
             23),
      solved("no clearance", passing({{"d3", 0}}),
             {{"PSD", "528.833466667"}, {"d1", "95.5001333333"}, {"d2", "260.0"}, {"d3", "0.0"},
              {"d4", "173.333333333"}}),
      solved("d4 is two thirds of d2", passing({{"v", 15.5}, {"m_diff", 4}, {"t2", 10}}),
             {{"PSD", "373.700133333"}, {"d1", "55.3668"}, {"d2", "155.0"}, {"d3", "60.0"},
              {"d4", "103.333333333"}}),
      refused("speed difference equal to the speed", passing({{"m_diff", 25}}), band),
      refused("no speed difference", passing({{"m_diff", 0}}), band),
      refused("a negative speed difference", passing({{"m_diff", -2}}), band),
      refused("a negative clearance", passing({{"d3", -1}}), "the clearance distance must be zero or positive"),
      refused("speed before clearance", passing({{"v", 0}, {"d3", -5}}), "v must be positive"),
      refused("no acceleration", passing({{"a", 0}}), "a must be positive"),
      refused("an infinite manoeuvre time", passing({{"t1", kInfinity}}), "t1 must be a finite number"),
      refused("a NaN speed difference", passing({{"m_diff", kNaN}}), "m_diff must be a finite number"),
      refused("an infinite clearance", passing({{"d3", kInfinity}}), "d3 must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_passing_sight_distance", c);
}

}  // namespace
}  // namespace transport::testing
