// Each traffic-flow model capability through the whole solve: the record's
// structured example is solved with its outputs and units, and a refusal
// reaches the user as "{display name}: {message}.".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/solve_cases.h"
#include "engine/solve.h"
#include "lib/registry.h"
#include "pack/pack.h"

namespace transport::testing {
namespace {

// Runs the traffic-flow models by key through the complete solve, with inputs given as text and
// units. One table drives the first two tests: a row holds a model key, the outputs expected from
// its structured example, and a request that must be refused with its message, such as a flow of
// 4000 1/h against a capacity of 100 * 120 / 4 = 3000. The table is a function-local static, built
// on the first call and shared by const reference afterwards. The last test calls the solver
// directly, for lists refused before the fit.
const std::vector<SolveCase>& solve_cases() {
  static const std::vector<SolveCase> cases{
      {"transport_greenshields_fit",
       {{"vf", "95.3537121426", "km/h"},
        {"kj", "120.140541639", "1/km"},
        {"q_max", "2863.96165603", "1/h"},
        {"r2", "0.998689915789", ""}},
       request({{"speeds", "20, 30, 40"}, {"densities", "10, 20, 30"}}),
       "the speeds do not fall with density: the Greenshields line does not fit"},
      {"transport_greenberg_fit",
       {{"v0", "36.43837575", "km/h"},
        {"kj", "197.836221849", "1/km"},
        {"q_max", "2651.98056847", "1/h"},
        {"r2", "0.957329344359", ""}},
       request({{"speeds", "50, 49.99, 49.98"}, {"densities", "10, 20, 30"}}),
       "the speeds fall too little with density: the fitted jam density is too large to compute"},
      {"transport_underwood_fit",
       {{"vf", "122.301529724", "km/h"},
        {"k0", "57.3960457026", "1/km"},
        {"q_max", "2582.37542409", "1/h"},
        {"r2", "0.974955848924", ""}},
       request({{"speeds", "50, 50, 50"}, {"densities", "10, 20, 30"}}),
       "the speeds must not all be equal"},
      {"transport_greenshields_speed_at_flow",
       {{"k_1", "25.3589838486", "1/km"},
        {"v_1", "78.8675765535", "km/h"},
        {"k_2", "94.6410161514", "1/km"},
        {"v_2", "21.1325034465", "km/h"}},
       request({{"vf", "100 km/h"}, {"kj", "120 1/km"}, {"q", "4000 1/h"}}),
       "the flow exceeds the capacity vf kj / 4 of this traffic stream"},
      {"transport_greenshields_shockwave",
       {{"u", "6.92307692308", "km/h"}, {"u_ms", "1.92307692308", "m/s"}},
       request({{"vf", "90 km/h"}, {"kj", "130 1/km"}, {"k1", "100 1/km"}, {"k2", "30 1/km"}}),
       "a Greenshields shock needs k1 < k2 < kj (a lighter state running into a denser one)"},
      {"transport_greenshields_capacity",
       {{"q_max", "3000.0024", "1/h"}, {"k_m", "60.0", "1/km"}, {"v_m", "50.00004", "km/h"}},
       request({{"vf", "100 km/h"}, {"kj", "-120 1/km"}}),
       "kj must be positive"},
      {"transport_greenberg_capacity",
       {{"q_max", "1545.09303488", "1/h"}, {"k_m", "51.503121764", "1/km"}},
       request({{"v0", "-30 km/h"}, {"kj", "140 1/km"}}),
       "v0 must be positive"},
      {"transport_underwood_capacity",
       {{"q_max", "1839.39867737", "1/h"}, {"v_m", "36.7879735475", "km/h"}, {"k_m", "50.0", "1/km"}},
       request({{"vf", "100 km/h"}, {"k0", "-50 1/km"}}),
       "k0 must be positive"},
  };
  return cases;
}

TEST(FlowModelSolve, StructuredExamplesAreSolvedWithTheirOutputsAndUnits) {
  for (const SolveCase& c : solve_cases()) expect_structured_example_solved(c);
}

TEST(FlowModelSolve, RefusalsCarryTheDisplayNameAndAFullStop) {
  for (const SolveCase& c : solve_cases()) expect_refused_with_display_name(c);
}

// With two speeds against three densities, the refusal still speaks of the length of speeds alone,
// not of the pairing. It opens with the input's name, without the model's display name that the
// refusals above carry.
TEST(FlowModelSolve, ObservationListsShorterThanThreeAreRefusedBeforeTheFit) {
  for (const char* key : {"transport_greenshields_fit", "transport_greenberg_fit", "transport_underwood_fit"}) {
    // The three fits share one expected message, so the trace is what tells which model failed.
    SCOPED_TRACE(key);
    qv::SolveResponse response =
        qv::solve(model_accessor(), key, request({{"speeds", "82, 70"}, {"densities", "18, 32, 46"}}));
    EXPECT_EQ(response.outcome, "INVALID_INPUT");
    EXPECT_EQ(response.message, "speeds: needs at least 3 entries, got 2.");
  }
}

}  // namespace
}  // namespace transport::testing
