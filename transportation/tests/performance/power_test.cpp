// Acceleration under constant engine power, through the native dispatcher.
#include <gtest/gtest.h>

#include <variant>

#include "../braking/procedure_cases.h"
#include "pympf/precision.h"

namespace transport::testing {
namespace {

// Speed changes under constant power are checked here, with most rows built from one car whose
// inputs are overridden one by one. Its equilibrium speed divides the reachable targets from the
// refused ones, so many rows sit above, below or almost on it. Two further tests check that a call
// leaves the working precision as it found it, and that an overflow during the search for the
// equilibrium ends in a message naming the input.
constexpr char kKey[] = "transport_acceleration_under_power";
constexpr char kBeyondEquilibrium[] =
    "the vehicle cannot go from v1 to v2: its equilibrium speed under this power is 53.1098 m/s";
// The worked example's equilibrium speed, as the bisection finds it.
constexpr double kWorkedEquilibrium = 53.10981162509525;

// The changes are applied after the base inputs, so a symbol already present is replaced, as P is
// by 50.0, and a new one such as G or eta is added. Symbols left out fall to the procedure's
// defaults.
NativeInputs car(double v1, double v2, std::initializer_list<std::pair<const char*, double>> changes = {}) {
  NativeInputs inputs{{"m", 1500.0}, {"P", 75000.0}, {"v1", v1}, {"v2", v2}, {"C_D", 0.32}, {"A", 2.2}};
  for (const auto& [symbol, value] : changes) inputs[symbol] = value;
  return inputs;
}

TEST(AccelerationUnderPower, Cases) {
  // The target must lie on the same side of the equilibrium as v1 and not on it: 60 to 55 m/s is
  // solved, 60 to 70 is refused. A target short of it by 5 parts in 10^10 is refused too. The
  // equal-speeds check comes before the equilibrium check, since 70 to 70 gets the message about
  // equal speeds.
  const ProcedureCase cases[] = {
      solved("worked example", car(5.55556, 27.7778), {{"t", "8.32026787226"}, {"d", "162.054137336"}}),
      solved("20 to 100 km/h exactly", car(5.555555555555555, 27.77777777777778),
             {{"t", "8.32025289502"}, {"d", "162.053710134"}}),
      solved("truck slowing down on an upgrade",
             {{"m", 25000.0}, {"P", 250000.0}, {"v1", kmh(80)}, {"v2", kmh(70)}, {"C_D", 0.6}, {"A", 8.5},
              {"f_r", 0.008}, {"G", 0.05}},
             {{"t", "20.2750958989"}, {"d", "419.709002307"}}),
      solved("slowing towards the equilibrium from above", car(60.0, 55.0),
             {{"t", "27.210497823"}, {"d", "1550.33888121"}}),
      solved("downhill: F0 negative", car(5.55556, 27.7778, {{"G", -0.2}}),
             {{"t", "4.60092304366"}, {"d", "84.8619571881"}}),
      solved("too little power to pass 1 m/s: [0, 1] is bisected", car(0.1, 0.2, {{"P", 50.0}}),
             {{"t", "1.72588232198"}, {"d", "0.289004173182"}}),
      solved("no rolling resistance", car(5.55556, 27.7778, {{"f_r", 0.0}}), {}),
      refused("beyond the equilibrium", car(5.55556, kmh(1000)), kBeyondEquilibrium),
      refused("speeding up past it from above", car(60.0, 70.0), kBeyondEquilibrium),
      refused("ending exactly at it", car(5.55556, kWorkedEquilibrium), kBeyondEquilibrium),
      refused("ending within a part in 10^9", car(5.55556, kWorkedEquilibrium * (1 - 5e-10)), kBeyondEquilibrium),
      refused("equal speeds", car(20.0, 20.0), "the two speeds must differ"),
      refused("equal speeds beyond the equilibrium", car(70.0, 70.0), "the two speeds must differ"),
      refused("efficiency above 1", car(10.0, 20.0, {{"eta", 1.01}}), "the drivetrain efficiency must not exceed 1"),
      refused("no mass factor", car(10.0, 20.0, {{"gamma", 0.0}}), "gamma must be positive"),
      refused("negative f_r", car(10.0, 20.0, {{"f_r", -0.01}}), "f_r must not be negative"),
      refused("standing start", car(0.0, 20.0), "v1 must be positive"),
      // The weight overflows to infinity: the balance at 0 is NaN.
      refused("a mass at the float limit", car(10.0, 20.0, {{"m", 1.7e308}, {"f_r", 0.1}}),
              "no root in the admissible range"),
  };
  for (const ProcedureCase& c : cases) {
    // A row with neither a message nor outputs pins no digits. It only requires that the procedure
    // solves, which is the case for the row with f_r = 0.
    if (c.message || !c.outputs.empty()) {
      expect_case(kKey, c);
    } else {
      EXPECT_TRUE(std::holds_alternative<qv::NativeOutputs>(dispatch(kKey, c.inputs).state)) << c.label;
    }
  }
  // An efficiency of exactly 1 is accepted, while 1.01 is refused in the table above.
  EXPECT_TRUE(std::holds_alternative<qv::NativeOutputs>(dispatch(kKey, car(10.0, 20.0, {{"eta", 1.0}})).state));
}

TEST(AccelerationUnderPower, TheWorkingPrecisionIsBackAfterEveryCall) {
  // The precision is read first, so the test does not depend on its value. One call then solves
  // and one is refused, because both ways out must restore it.
  const std::uint64_t before = qv::mp_prec();
  dispatch(kKey, car(5.55556, 27.7778));
  EXPECT_EQ(qv::mp_prec(), before);
  dispatch(kKey, car(5.55556, kmh(1000)));
  EXPECT_EQ(qv::mp_prec(), before);
}

TEST(AccelerationUnderPower, ACubeBeyondTheFloatRangeIsRefusedNamingTheInput) {
  // Power so large against so little drag that the balance stays positive
  // through every doubling, until v^3 overflows at 2^342.
  const NativeInputs inputs{{"m", 1.0},       {"P", 1e300},   {"v1", 1.0},  {"v2", 2.0},
                            {"C_D", 1e-100},  {"A", 1e-100},  {"rho", 1e-100}, {"f_r", 0.0}};
  // At v = 2^341 the cube is 2^1023 and still fits a double, while the next doubling gives 2^1026.
  // The drag factor near 1e-300 keeps the drag far below P until then, and f_r = 0 removes the
  // rolling term.
  expect_case(kKey, refused("v^3 beyond 2^1024", inputs, "P is too large to compute with"));
}

}  // namespace
}  // namespace transport::testing
