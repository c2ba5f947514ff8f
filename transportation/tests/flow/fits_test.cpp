// Fitting the Greenshields, Greenberg and Underwood models to observed
// speed-density pairs, through the native dispatcher. The lists arrive as
// typed, in km/h and veh/km, and the results are reported in those units.
#include <gtest/gtest.h>

#include <variant>

#include "../braking/procedure_cases.h"

namespace transport::testing {
namespace {

using Vector = qv::InputVector;

// Speeds and densities are paired by position, so both lists must keep the same length and order.
// All three worked examples and the work-limit test share them, and an edit here changes the
// expected values of each.
const Vector kWorkedSpeeds{82, 70, 58, 47, 33, 21};
const Vector kWorkedDensities{18, 32, 46, 60, 78, 95};

// Takes both lists by value and moves them into the map; a constant list passed in is copied first
// and stays intact for the next case.
NativeInputs observations(Vector speeds, Vector densities) {
  return {{"speeds", std::move(speeds)}, {"densities", std::move(densities)}};
}

// The reader's and the line's refusals are the same for every fit.
TEST(SpeedDensityFits, RefuseUnusableObservationsAlike) {
  // Some cases break two rules to pin the order. A bad speed is reported before a bad density, and
  // equal densities before equal speeds. Three equal densities leave no spread to divide by, so no
  // slope exists.
  const ProcedureCase cases[] = {
      refused("a zero density", observations({50, 40, 30}, {10, 0, 30}),
              "every entry of densities must be positive"),
      refused("a negative speed before a bad density", observations({50, -5, 30}, {10, 0, 30}),
              "every entry of speeds must be positive"),
      refused("three speeds, four densities", observations({50, 40, 30}, {10, 20, 30, 40}),
              "give one density for every speed"),
      refused("two pairs", observations({50, 40}, {10, 20}), "give at least three observations"),
      refused("all densities equal", observations({30, 40, 50}, {10, 10, 10}), "the densities must not all be equal"),
      refused("all equal, densities first", observations({50, 50, 50}, {40, 40, 40}),
              "the densities must not all be equal"),
      refused("all speeds equal", observations({50, 50, 50}, {20, 40, 60}), "the speeds must not all be equal"),
  };
  // Running the same table under each key keeps the three fits from drifting apart in their
  // wording or in the order of their checks.
  for (const char* key : {"transport_greenshields_fit", "transport_greenberg_fit", "transport_underwood_fit"}) {
    for (const ProcedureCase& c : cases) expect_case(key, c);
  }
}

// The line is v = vf - (vf / kj) k, and q_max = vf kj / 4. The exact data falls 1 km/h per veh/km
// from 80, so vf = kj = 80 and q_max = 1600. The speeds 50, 40, 50 are not all equal and so pass
// the shared checks, yet their slope is exactly zero and would put kj at infinity, so the fit
// refuses them itself.
TEST(GreenshieldsFit, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example", observations(kWorkedSpeeds, kWorkedDensities),
             {{"vf", "95.3537121426"}, {"kj", "120.140541639"}, {"q_max", "2863.96165603"}, {"r2", "0.998689915789"}},
             64),
      solved("second data set", observations({88, 74, 60, 49, 36, 24}, {15, 30, 45, 60, 75, 90}),
             {{"vf", "99.6666666667"}, {"kj", "117.584269663"}, {"q_max", "2929.80805243"}, {"r2", "0.998621605493"}}),
      solved("an exact line", observations({60, 40, 20}, {20, 40, 60}),
             {{"vf", "80.0"}, {"kj", "80.0"}, {"q_max", "1600.0"}, {"r2", "1.0"}}),
      refused("speeds rising with density", observations({20, 30, 40}, {10, 20, 30}),
              "the speeds do not fall with density: the Greenshields line does not fit"),
      refused("a slope of exactly zero", observations({50, 40, 50}, {10, 20, 30}),
              "the speeds do not fall with density: the Greenshields line does not fit"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_greenshields_fit", c);
}

// Speed is fitted against ln k, as v = v0 ln(kj / k), so v0 is the negated slope and kj = exp(a /
// v0) with a the intercept. Capacity is v0 kj / e. In the shallow case v0 is about 0.0178 and a
// about 50.04, so the exponent is near 2800, while exp overflows a double at about 710.
TEST(GreenbergFit, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example", observations(kWorkedSpeeds, kWorkedDensities),
             {{"v0", "36.43837575"}, {"kj", "197.836221849"}, {"q_max", "2651.98056847"}, {"r2", "0.957329344359"}},
             63),
      solved("second data set", observations({88, 74, 60, 49, 36, 24}, {15, 30, 45, 60, 75, 90}),
             {{"v0", "35.0152330975"}, {"kj", "217.043292203"}, {"q_max", "2795.81807493"}, {"r2", "0.950217229164"}}),
      refused("speeds rising with density", observations({20, 30, 40}, {10, 20, 30}),
              "the speeds do not fall with density: the Greenberg model does not fit"),
      // A slope this shallow puts ln kj = a / v0 far beyond the range of exp.
      refused("speeds falling too little", observations({50, 49.99, 49.98}, {10, 20, 30}),
              "the speeds fall too little with density: the fitted jam density is too large to compute"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_greenberg_fit", c);
}

// Here ln v is fitted against k, as ln v = ln vf - k / k0, so vf is the exponential of the
// intercept and k0 the negated reciprocal of the slope. Capacity is vf k0 / e: 122.30 * 57.396 /
// 2.71828 = 2582.4. Speeds that are themselves valid floats can still give an intercept too large
// for exp, and that must end in a refusal.
TEST(UnderwoodFit, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example", observations(kWorkedSpeeds, kWorkedDensities),
             {{"vf", "122.301529724"}, {"k0", "57.3960457026"}, {"q_max", "2582.37542409"}, {"r2", "0.974955848924"}},
             63),
      solved("second data set", observations({88, 74, 60, 49, 36, 24}, {15, 30, 45, 60, 75, 90}),
             {{"vf", "122.435091107"}, {"k0", "59.2512159813"}, {"q_max", "2668.75492853"}, {"r2", "0.972731328793"}}),
      refused("speeds rising with density", observations({30, 40, 50}, {10, 20, 30}),
              "the speeds do not fall with density: the Underwood model does not fit"),
      // ln v falls by about 345 per veh/km: the intercept ln vf is near 1036.
      refused("a free-flow speed beyond the float range", observations({1e300, 1e150, 1}, {1, 2, 3}),
              "the fitted free-flow speed is too large to compute: the Underwood model does not fit"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_underwood_fit", c);
}

TEST(SpeedDensityFits, TheWorkLimitStopsThemAsAnInternalFailure) {
  // Under the figure sampler's limit the Unsupported work-limit error passes
  // through unchanged: it is never taken for a message about the data.
  for (const char* key : {"transport_greenshields_fit", "transport_greenberg_fit", "transport_underwood_fit"}) {
    // Names the fit in any failure below, since the loop runs the same two checks for all three
    // keys.
    SCOPED_TRACE(key);
    // The allowance has to run out before any of the fits finishes on the worked pairs. If a fit
    // became cheap enough to complete within 40, limit_hit would stay false and the test would no
    // longer exercise the stop.
    LimitedDispatch run = dispatch_with_allowance(key, observations(kWorkedSpeeds, kWorkedDensities), 40);
    EXPECT_TRUE(run.limit_hit);
    // The flag alone does not show how the stop was reported. This check makes sure the dispatcher
    // leaves the call unhandled and does not turn the stop into a refusal the user would read as a
    // fault in the observations.
    EXPECT_TRUE(std::holds_alternative<qv::NativeNotHandled>(run.result.state));
  }
}

}  // namespace
}  // namespace transport::testing
