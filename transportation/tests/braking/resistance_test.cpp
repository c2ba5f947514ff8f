// Braking and coasting against a constant force plus air drag, through the
// native dispatcher, and the two shared functions on their own.
#include <gtest/gtest.h>

#include <variant>

#include "procedure_cases.h"
#include "procedures/dispatch.h"
#include "procedures/vehicle/resistance.h"
#include "py/repr.h"

namespace transport::testing {
namespace {

// Both procedures in these tests answer with this same text; equal speeds are refused too, not
// just a higher final speed.
constexpr const char* kSlowerAtTheEnd = "the final speed must be below the initial speed";

// The vehicle is slowed by a constant force F0 plus drag K v^2, and the distance follows from the
// logarithm of the force ratio between the two speeds. The worked example has F0 = 1500 * 9.81 *
// (0.95 * 0.7 + 0.012) = 9962.055 N.
TEST(BrakingWithAirResistance, Cases) {
  const NativeInputs worked{{"m", 1500.0}, {"v1", 33.3333}, {"mu", 0.7}, {"C_D", 0.35},
                                {"A", 2.2},    {"f_r", 0.012},  {"eta", 0.95}};
  auto worked_with = [&](std::initializer_list<std::pair<const std::string, qv::InputValue>> changes) {
    // The base inputs are copied for each case, so a change made for one row cannot leak into the
    // next. Assigning by symbol replaces a given input, such as v1, or adds one the base leaves
    // out, such as G or v2.
    NativeInputs inputs = worked;
    for (const auto& [symbol, value] : changes) inputs[symbol] = value;
    return inputs;
  };
  // An efficiency of 1.0 is solved and 1.5 is refused, so the upper limit is inclusive. With G =
  // -1.0 the shares sum to 0.665 + 0.012 - 1.0 = -0.323, which would push the vehicle forward
  // instead of slowing it.
  const ProcedureCase cases[] = {
      solved("worked example", worked, {{"S", "84.8293286498"}, {"t", "5.13281854785"}}, 43),
      solved("120 km/h", worked_with({{"v1", kmh(120)}}), {{"S", "84.829494117"}, {"t", "5.13282351187"}}),
      solved("downhill to 30 km/h",
             {{"m", 2000.0}, {"v1", kmh(100)}, {"mu", 0.5}, {"C_D", 0.4}, {"A", 2.6}, {"G", -0.03}, {"v2", kmh(30)}},
             {{"S", "75.4845928514"}, {"t", "4.19776049664"}}),
      solved("every optional input left out",
             {{"m", 1500.0}, {"v1", 33.3333}, {"mu", 0.7}, {"C_D", 0.35}, {"A", 2.2}},
             {{"S", "80.9795852876"}, {"t", "4.89799669466"}}),
      solved("full braking efficiency is accepted", worked_with({{"eta", 1.0}}),
             {{"S", "80.7574690452"}, {"t", "4.88445384009"}}),
      refused("efficiency above 1", worked_with({{"eta", 1.5}}), "the braking efficiency must not exceed 1"),
      refused("zero friction", worked_with({{"mu", 0.0}}), "mu must be positive"),
      refused("45 degree downhill", worked_with({{"G", -1.0}}),
              "the constant retarding force must be positive (the grade is too steep)"),
      refused("final speed equal to the initial", worked_with({{"v2", 33.3333}}), kSlowerAtTheEnd),
      refused("negative final speed", worked_with({{"v2", -1.0}}), "v2 must not be negative"),
      refused("negative rolling resistance", worked_with({{"f_r", -0.01}}), "f_r must not be negative"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_braking_with_air_resistance", c);
}

TEST(CoastDown, Cases) {
  // f_r, G, rho and gamma are left out here, so the worked example also depends on their defaults.
  // Its result is the one CoastDownIntegrals gets from F0 = 164.808 and K = 0.4224, which are 1400
  // * 9.81 * 0.012 and 1.2 * 0.32 * 2.2 / 2.
  const NativeInputs worked{{"m", 1400.0}, {"v1", 27.7778}, {"v2", 16.6667}, {"C_D", 0.32}, {"A", 2.2}};
  auto worked_with = [&](std::initializer_list<std::pair<const std::string, qv::InputValue>> changes) {
    NativeInputs inputs = worked;
    for (const auto& [symbol, value] : changes) inputs[symbol] = value;
    return inputs;
  };
  // Rolling without resistance needs f_r = 0.0 written out, because leaving it out brings in the
  // default. On the 5 % downhill 0.012 - 0.05 is negative, so F0 fails the same check. A final
  // speed of zero is allowed: with F0 above zero the vehicle does come to rest in a finite time.
  const ProcedureCase cases[] = {
      solved("worked example", worked, {{"t", "42.2500277934"}, {"d", "917.247502842"}}, 40),
      solved("100 to 60 km/h", worked_with({{"v1", kmh(100)}, {"v2", kmh(60)}}),
             {{"t", "42.2501297979"}, {"d", "917.248498508"}}),
      solved("uphill with more rolling resistance",
             {{"m", 1800.0}, {"v1", kmh(80)}, {"v2", kmh(20)}, {"C_D", 0.38}, {"A", 2.5}, {"f_r", 0.015},
              {"G", 0.01}},
             {{"t", "54.1059950857"}, {"d", "717.140524841"}}),
      solved("to a standstill", worked_with({{"v2", 0.0}}), {{"t", "159.850975946"}, {"d", "1808.2040408"}}),
      refused("no rolling resistance on level ground", worked_with({{"f_r", 0.0}}),
              "rolling resistance plus grade must retard the vehicle (F0 > 0)"),
      refused("downhill beyond the rolling resistance", worked_with({{"G", -0.05}}),
              "rolling resistance plus grade must retard the vehicle (F0 > 0)"),
      refused("speeding up", worked_with({{"v1", kmh(60)}, {"v2", kmh(100)}}), kSlowerAtTheEnd),
      refused("negative final speed", worked_with({{"v2", -1.0}}), "v2 must not be negative"),
      refused("zero mass factor", worked_with({{"gamma", 0.0}}), "gamma must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_coast_down", c);
}

// Each of the three factors is a positive double, so a check on the single inputs finds nothing to
// refuse. The product of just two, 1e-400, already lies below the smallest positive double, about
// 4.9e-324.
TEST(CoastDown, DragFactorUnderflowingToZeroIsRefusedNamingTheInputs) {
  // rho C_D A / 2 = 1e-600 / 2 is 0.0 in doubles: the division by K fails.
  expect_case("transport_coast_down",
              refused("drag factor 1e-600",
                      {{"m", 1400.0}, {"v1", 27.7778}, {"v2", 16.6667}, {"C_D", 1e-200}, {"A", 1e-200}, {"rho", 1e-200}},
                      "C_D, A and rho are too small to compute with"));
}

// Value and error become one text, so a test can expect either in the same way. The result is
// dereferenced only when it is ok.
std::string repr_or_error(const ValueResult& result) {
  return result.ok() ? qv::value_repr(*result) : result.error().debug_text();
}

// F0 = m * 9.81 * (mu * eta + f_r + G). The repr shows all the digits of the double, so unlike the
// rounded outputs above these texts also fix the order of the arithmetic.
TEST(ConstantResistance, WeightTimesBrakingRollingAndGradeShares) {
  auto F0 = [](double m, double f_r, double G, double mu, double eta) {
    return repr_or_error(constant_resistance(PyValue::floating(m), PyValue::floating(f_r), PyValue::floating(G),
                                             PyValue::floating(mu), PyValue::floating(eta)));
  };
  EXPECT_EQ(F0(1500.0, 0.012, 0.0, 0.7, 0.95), "9962.054999999998");
  EXPECT_EQ(F0(1400.0, 0.012, 0.0, 0.0, 1.0), "164.808");
  EXPECT_EQ(F0(1400.0, 0.0, 0.0, 0.0, 1.0), "0.0");
  // A negative sum is returned as it is, not refused here; the refusal of F0 <= 0 is seen in the
  // CoastDown cases. Only the sign is checked.
  EXPECT_EQ(F0(1400.0, 0.012, -0.05, 0.0, 1.0).front(), '-');
}

// The pair holds the distance first, while the procedure's outputs list t before d. The distance
// is m / (2 K) * ln((F0 + K v1^2) / (F0 + K v2^2)): 1400 / 0.8448 * ln(490.73 / 282.14) is about
// 917.25 m.
TEST(CoastDownIntegrals, DistanceThenTime) {
  auto integrals = [](double F0, double K, double v2) {
    return repr_or_error(coast_down_integrals(PyValue::floating(1400.0), PyValue::floating(F0), PyValue::floating(K),
                                              PyValue::floating(1.0), PyValue::floating(27.7778),
                                              PyValue::floating(v2)));
  };
  EXPECT_EQ(integrals(164.808, 0.4224, 16.6667), "(917.2475028424909, 42.25002779336142)");
  // K = 0 makes the factor m / (2 K) a division by zero. The function reports it as an error
  // value, and it has no separate formula for motion without drag.
  EXPECT_EQ(integrals(164.808, 0.0, 16.6667), "ZeroDivision");
  // With F0 and v2 both zero, the retarding force at the end speed, F0 + K v2^2, is zero as well.
  EXPECT_EQ(integrals(0.0, 0.4224, 0.0), "ZeroDivision");
}

}  // namespace
}  // namespace transport::testing
