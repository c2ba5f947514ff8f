// Train braking and acceleration integrated over the speed, through the
// native dispatcher.
#include <gtest/gtest.h>

#include <variant>

#include "../braking/procedure_cases.h"
#include "procedures/vehicle/railway.h"
#include "py/containers.h"
#include "py/work_limit.h"
#include "pympf/precision.h"

namespace transport::testing {
namespace {

constexpr char kBraking[] = "transport_train_braking_distance";
constexpr char kAcceleration[] = "transport_train_acceleration";

// The base case is in SI units, with v1 as 120 km/h rounded to four decimals; the rounding shows
// in S, 701.6969 m against 701.6983 m for the exact speed. Changes overwrite base values or add
// optional inputs such as G and v2.
NativeInputs braking(std::initializer_list<std::pair<const char*, double>> changes = {}) {
  NativeInputs inputs{{"m", 400000.0}, {"v1", 33.3333}, {"F_b", 320000.0},
                      {"A", 6000.0},   {"B", 180.0},    {"C", 10.368}};
  for (const auto& [symbol, value] : changes) inputs[symbol] = value;
  return inputs;
}

// The tractive effort is the smaller of F_max and P / v. They meet at the break speed 4000000 /
// 150000 = 26.67 m/s, just below the base v2, so the base run crosses it.
NativeInputs accelerating(std::initializer_list<std::pair<const char*, double>> changes = {}) {
  NativeInputs inputs{{"m", 400000.0}, {"v1", 0.0},    {"v2", 27.7778}, {"F_max", 150000.0},
                      {"P", 4000000.0}, {"A", 6000.0}, {"B", 180.0},    {"C", 10.368}};
  for (const auto& [symbol, value] : changes) inputs[symbol] = value;
  return inputs;
}

TEST(TrainBrakingDistance, Cases) {
  // In the refused downgrade, gravity pulls with about 39240 N. At v1 the brake and the resistance
  // give 20000 + 23520 N and still win, but near standstill only 20000 + 6000 N, so a check at the
  // initial speed alone would miss it. At huge speeds the C v² term dominates: t settles at 351.39
  // s while S gains about 94 km for each factor of ten in v1. C v² still fits a double at 1e150
  // m/s but overflows at 1e300.
  const ProcedureCase cases[] = {
      solved("worked example", braking(), {{"S", "701.696914725"}, {"t", "42.4728272478"}}),
      solved("120 km/h exactly", braking({{"v1", 33.333333333333336}}),
             {{"S", "701.698286147"}, {"t", "42.4728683905"}}),
      solved("uphill", braking({{"G", 0.01}}), {{"S", "628.249926465"}, {"t", "37.9920055996"}}),
      solved("downgrade to a final speed",
             {{"m", 1200000.0}, {"v1", 25.0}, {"F_b", 600000.0}, {"A", 14000.0}, {"B", 360.0}, {"C", 15.552},
              {"G", -0.008}, {"gamma", 1.06}, {"v2", 8.3333}},
             {{"S", "664.542473774"}, {"t", "39.9643992977"}}),
      refused("the downgrade outweighs the brake", braking({{"F_b", 20000.0}, {"G", -0.01}}),
              "the train does not slow down on this downgrade with this braking force"),
      refused("equal speeds", braking({{"v2", 33.3333}}), "the final speed must be below the initial speed"),
      refused("standing", braking({{"v1", 0.0}}), "v1 must be positive"),
      refused("negative Davis A", braking({{"A", -1.0}}), "A must not be negative"),
      refused("negative final speed", braking({{"v2", -1.0}}), "v2 must not be negative"),
      // Far beyond any train, checked against the closed form of the integrals.
      solved("from 1e20 m/s", braking({{"v1", 1e20}}), {{"S", "1668483.72447"}, {"t", "351.394298416"}}),
      solved("from 1e50 m/s", braking({{"v1", 1e50}}), {{"S", "4493414.50986"}, {"t", "351.394298416"}}),
      solved("from 1e150 m/s", braking({{"v1", 1e150}}), {{"S", "13909850.4611"}, {"t", "351.394298416"}}),
      refused("resistance beyond the float range", braking({{"v1", 1e300}}), "v1 is too large to compute with"),
      refused("at the top of the float range", braking({{"v1", 1e308}}), "v1 is too large to compute with"),
  };
  for (const ProcedureCase& c : cases) expect_case(kBraking, c);
  // Zero Davis coefficients are accepted.
  EXPECT_TRUE(
      std::holds_alternative<qv::NativeOutputs>(dispatch(kBraking, braking({{"B", 0.0}, {"C", 0.0}})).state));
}

TEST(TrainAcceleration, Cases) {
  // Final speeds of 20 and starting speeds of 27 m/s keep a run wholly on one side of the 26.67
  // m/s break speed. With P = 400000 W the effort at v2 is 14400 N against a resistance of about
  // 19000 N, hence the refusal.
  const ProcedureCase cases[] = {
      solved("worked example: split at the break speed", accelerating(),
             {{"t", "86.5876152959"}, {"d", "1222.69407676"}}),
      solved("100 km/h exactly", accelerating({{"v2", 27.77777777777778}}),
             {{"t", "86.5875384958"}, {"d", "1222.69194342"}}),
      solved("below the break speed: constant effort", accelerating({{"v2", 20.0}}),
             {{"t", "61.3718376615"}, {"d", "619.369099155"}}),
      solved("above the break speed: constant power", accelerating({{"v1", 27.0}, {"v2", 30.0}}),
             {{"t", "10.735600459"}, {"d", "306.344298878"}}),
      refused("too little power", accelerating({{"P", 400000.0}}),
              "the tractive effort does not exceed the resistance up to the final speed"),
      refused("equal speeds", accelerating({{"v1", 27.7778}}), "the final speed must exceed the initial speed"),
      refused("slowing", accelerating({{"v1", 30.0}}), "the final speed must exceed the initial speed"),
      refused("no mass factor", accelerating({{"gamma", 0.0}}), "gamma must be positive"),
      refused("negative Davis C", accelerating({{"C", -1.0}}), "C must not be negative"),
  };
  for (const ProcedureCase& c : cases) expect_case(kAcceleration, c);
}

TEST(TrainAcceleration, WorkingPrecisionIsBackAfterSuccessAndAfterTheWorkLimit) {
  // Read once before both calls, so the success exit and the work-limit exit are held to the same
  // starting precision.
  const std::uint64_t before = qv::mp_prec();
  // The result is dropped on purpose; what matters here is the precision the call leaves behind.
  dispatch(kAcceleration, accelerating());
  EXPECT_EQ(qv::mp_prec(), before);
  // Enough steps for the checks and the force at the final speed (about 20),
  // not for the integration.
  qv::work_limit_arm_allowance(200);
  qv::NativeResult limited = dispatch(kBraking, braking());
  // Disarmed right after the call, so that the small allowance does not carry over to later work.
  qv::work_limit_disarm();
  qv::work_limit_take_hit();
  // The work limit is no user message: the call is not handled.
  EXPECT_TRUE(std::holds_alternative<qv::NativeNotHandled>(limited.state));
  EXPECT_EQ(qv::mp_prec(), before);
}

TEST(DavisResistance, FormsTheForceAndChecksItsCoefficients) {
  // The coefficients go in as A, B, C and a callable of the speed comes back, or an error.
  auto R = davis_resistance(PyValue::floating(6000.0), PyValue::floating(180.0), PyValue::floating(10.368));
  // An assertion that ends the test, since the lines below dereference the result.
  ASSERT_TRUE(R);
  const PyValue v = PyValue::floating(10.0);
  // The span only points at v, so v has to outlive the call.
  auto force = qv::value_call(*R, std::span<const PyValue>(&v, 1));
  ASSERT_TRUE(force);
  // Compared exactly, so the grouping matters: floating-point sums and products can differ in the
  // last bit when regrouped. The value is 6000 + 1800 + 1036.8 = 8836.8 N.
  EXPECT_EQ(force->as_float(), (6000.0 + 180.0 * 10.0) + (10.368 * 10.0) * 10.0);
  // Only B is negative, so the message has to name the coefficient at fault.
  auto refused_B = davis_resistance(PyValue::floating(1.0), PyValue::floating(-1.0), PyValue::floating(1.0));
  ASSERT_FALSE(refused_B);
  EXPECT_EQ(refused_B.error().message, "B must not be negative");
}

}  // namespace
}  // namespace transport::testing
