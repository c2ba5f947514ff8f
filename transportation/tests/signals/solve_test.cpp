// Each signal and vertical-alignment capability through the whole solve: the
// record's structured example is solved with the worked example's outputs
// and units, and one refusal reaches the user as "{display name}: {message}.".
#include <gtest/gtest.h>

#include <vector>

#include "../support/solve_cases.h"

namespace transport::testing {
namespace {

// Runs signal and vertical-curve capabilities through the whole solve from one table that two
// tests share. A row holds the capability key, the outputs expected from its structured example as
// name, value and unit, then a request that must be refused and the message of that refusal. The
// request belongs to the refusal alone: its numbers do not lead to the outputs listed above it.
// One test walks the rows for the solved example, the other walks the same rows for the refusal.
const std::vector<SolveCase>& solve_cases() {
  // Built on the first call and kept, so the returned reference stays valid and both tests read
  // the same rows. The refused requests sit past a physical limit: a grade of -32 % takes about
  // 3.14 m/s^2 from a deceleration of 3.05, and 1200 veh/h over a 70 s cycle bring 23.3 vehicles
  // where 30 s of green at 1800 veh/h serve 15.
  static const std::vector<SolveCase> cases{
      {"transport_yellow_change_interval",
       {{"Y", "3.27686885246", "s"}, {"x_c", "45.5121038049", "m"}},
       request({{"v", "60 km/h"}, {"t_r", "1 s"}, {"a", "3.05 m/s^2"}, {"G", "-32 %"}}),
       "a + g G must be positive"},
      {"transport_webster_optimum_cycle",
       {{"C0", "76.6666666667", "s"}, {"Y", "0.7", ""}, {"C_min", "40.0", "s"}, {"green_total", "64.6666666667", "s"}},
       request({{"L", "12 s"}, {"y", "[0.5, 0.5]"}}),
       "the sum of the critical flow ratios must be below 0.95 (the intersection is near or over capacity)"},
      {"transport_signal_green_splits",
       {{"g", "[34.2857142857,28.5714285714,17.1428571429]", ""}, {"X_c", "0.7875", ""}},
       request({{"C", "90 s"}, {"L", "10 s"}, {"y", "[0.6, 0.5]"}}),
       "the critical flow ratios add up to 1 or more: no cycle can serve them"},
      {"transport_signal_queue_uniform_delay",
       {{"Q_max", "6.66668", ""},
        {"t_clear", "20.0000600001", "s"},
        {"D_total", "200.000600001", "s"},
        {"d_uniform", "17.1428742857", "s"},
        {"P_stopped", "0.857143714287", ""}},
       request({{"lam", "1200 1/h"}, {"s", "1800 1/h"}, {"r", "40 s"}, {"g", "30 s"}}),
       "the queue does not clear within the green (oversaturated: lam C > s g)"},
      {"transport_signal_queue_shockwave",
       {{"L_max", "158.730376417", "m"},
        {"t_max", "68.5714677551", "s"},
        {"w_queue", "-8.33334", "km/h"},
        {"w_discharge", "-20.0", "km/h"}},
       request({{"q_a", "1000 1/h"}, {"k_a", "160 1/km"}, {"k_j", "140 1/km"}, {"q_s", "1800 1/h"},
                {"k_s", "50 1/km"}, {"r", "40 s"}}),
       "the arrival and discharge densities must be below the jam density"},
      {"transport_sag_curve_headlight",
       {{"L", "222.964169381", "m"}, {"A", "5.0", ""}, {"K", "44.5928338762", ""}, {"case", "S < L", ""}},
       request({{"g1", "3 %"}, {"g2", "-2 %"}, {"S", "185 m"}}),
       "a sag curve needs g2 > g1 (the grade increases)"},
      {"transport_crest_curve_sight_distance",
       {{"S", "198.694809508", "m"}, {"case", "S < L", ""}},
       request({{"g1", "3 %"}, {"g2", "-2 %"}, {"L", "300 m"}, {"h2", "0 m"}}),
       "h2 must be positive"},
      {"transport_crest_curve_length",
       {{"L", "260.070844016", "m"}, {"case", "S < L", ""}},
       request({{"g1", "-3 %"}, {"g2", "2 %"}, {"S", "185 m"}}),
       "a crest curve needs g1 > g2"},
      {"transport_passing_sight_distance",
       {{"PSD", "588.833452333", "m"},
        {"d1", "95.500119", "m"},
        {"d2", "260.0", "m"},
        {"d3", "60.0", "m"},
        {"d4", "173.333333333", "m"}},
       request({{"v", "90 km/h"}, {"m_diff", "90 km/h"}, {"a", "0.64 m/s^2"}, {"t1", "4.3 s"}, {"t2", "10.4 s"},
                {"d3", "60 m"}}),
       "the speed difference must be positive and below the passing speed"},
  };
  return cases;
}

TEST(SignalsAndCurvesSolve, StructuredExamplesAreSolvedWithTheWorkedExampleOutputs) {
  for (const SolveCase& c : solve_cases()) expect_structured_example_solved(c);
}

TEST(SignalsAndCurvesSolve, RefusalsCarryTheDisplayNameAndAFullStop) {
  // The table's messages hold neither the display name nor the closing full stop, so a new row
  // must give the bare message.
  for (const SolveCase& c : solve_cases()) expect_refused_with_display_name(c);
}

}  // namespace
}  // namespace transport::testing
