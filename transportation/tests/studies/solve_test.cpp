// Each capability through the whole solve: the record's structured example
// is solved with its outputs and units, and one refusal reaches the user as
// "{display name}: {message}.".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/solve_cases.h"

namespace transport::testing {
namespace {

// Runs nine traffic capabilities through the whole solve from one shared table. Each row gives a
// key, the outputs its record's structured example must produce, a request that must be refused,
// and the procedure's bare message. The first two tests walk the same rows, one for the solved
// example and one for the refusal. The third leaves the table and sends lists that are too short,
// which are turned away before the procedure runs.
const std::vector<SolveCase>& solve_cases() {
  // Built once, on the first call. Several refused requests sit just past a rule: 1800/25 and
  // 3600/50 both give 72 km/h, so the two states share a speed; 360 1/h over 3 h expects 1080
  // arrivals, above 1000; 1200 1/h means a 3 s mean headway, shorter than tau = 5 s; and t_c =
  // 1.65 s equals t_f / 2 exactly, so equality is refused too.
  static const std::vector<SolveCase> cases{
      {"transport_time_and_space_mean_speed",
       {{"TMS", "58.1666666667", "km/h"}, {"SMS", "57.2529499157", "km/h"}, {"s", "8.03533861556", "km/h"}},
       request({{"speeds", "60, 0"}}),
       "every entry of speeds must be positive"},
      {"transport_spot_speed_percentiles",
       {{"p85", "68.6", "km/h"}, {"p50", "59.5", "km/h"}, {"p15", "50.05", "km/h"}},
       request({{"speeds", "52, -61, 48"}}),
       "every entry of speeds must be positive"},
      {"transport_shockwave_speed",
       {{"u", "-10.9090909091", "km/h"}, {"u_ms", "-3.0303030303", "m/s"}, {"direction", "upstream", ""}},
       request({{"q1", "1800 1/h"}, {"k1", "25 1/km"}, {"q2", "3600 1/h"}, {"k2", "50 1/km"}}),
       "the two states must differ in density and speed"},
      {"transport_travel_time_reliability",
       {{"mean", "26.4", "min"},
        {"t95", "32.75", "min"},
        {"buffer_index", "0.24053030303", ""},
        {"planning_time_index", "1.81944444444", ""},
        {"travel_time_index", "1.46666666667", ""}},
       request({{"times", "10, 12, 0, 15, 20"}, {"t_free", "9"}}),
       "every travel time must be positive"},
      {"transport_poisson_arrivals",
       {{"P_n", "0.224041807655", ""}, {"P_le", "0.423190081127", ""}, {"P_ge", "0.800851726529", ""}},
       request({{"q", "360 1/h"}, {"t", "3 h"}, {"n", "2"}}),
       "the expected count q t must be at most 1000"},
      {"transport_headway_probability",
       {{"P_ge", "0.263596435191", ""}, {"P_lt", "0.736403564809", ""}},
       request({{"q", "1200 1/h"}, {"h", "8 s"}, {"tau", "5 s"}}),
       "the minimum headway must be shorter than the mean headway 1/q"},
      {"transport_gap_acceptance_capacity",
       {{"c", "363.101410395", "1/h"}},
       request({{"q", "800 1/h"}, {"t_c", "1.65 s"}, {"t_f", "3.3 s"}, {"model", "Siegloch"}}),
       "Siegloch's model needs t_c > t_f / 2"},
      {"transport_interval_queue",
       {{"queue", "[0.0,20.0,60.0,70.0,50.0,10.0]", ""},
        {"Q_max", "70.0", ""},
        {"served", "[90.0,100.0,100.0,100.0,100.0,100.0]", ""}},
       request({{"arrivals", "90, 120, 140"}, {"capacity", "100, 90"}}),
       "give one capacity for every interval (or a single capacity for all)"},
      {"transport_bottleneck_queue",
       {{"Q_max", "700.0002", ""},
        {"T", "4950.0182251", "s"},
        {"T_min", "82.5003037517", "min"},
        {"D_total", "481.251909385", "h"}},
       request({{"lam", "3200 1/h"}, {"mu", "3000 1/h"}, {"mu_r", "1800 1/h"}, {"t_r", "30 min"}}),
       "need reduced capacity < arrival flow < full capacity"},
  };
  return cases;
}

TEST(StudiesSolve, StructuredExamplesAreSolved) {
  for (const SolveCase& c : solve_cases()) expect_structured_example_solved(c);
}

// The table holds each message without name or full stop, because the helper adds both before
// comparing.
TEST(StudiesSolve, RefusalsCarryTheDisplayNameAndAFullStop) {
  for (const SolveCase& c : solve_cases()) expect_refused_with_display_name(c);
}

TEST(StudiesSolve, ListsShorterThanTheRecordAllowsNeverReachTheProcedure) {
  // One positive speed would get "give at least two speeds" from the procedure itself. The
  // different wording, led by the input's symbol instead of the display name, shows that the
  // record's minimum answered first.
  qv::SolveResponse speeds =
      qv::solve(model_accessor(), "transport_spot_speed_percentiles", request({{"speeds", "50"}}));
  EXPECT_EQ(speeds.outcome, "INVALID_INPUT");
  EXPECT_EQ(speeds.message, "speeds: needs at least 2 entries, got 1.");
  // Four valid times, one below the minimum. The table's refused request has five, so its zero
  // entry does reach the procedure.
  qv::SolveResponse times = qv::solve(model_accessor(), "transport_travel_time_reliability",
                                      request({{"times", "10, 12, 11, 15"}, {"t_free", "9"}}));
  EXPECT_EQ(times.outcome, "INVALID_INPUT");
  EXPECT_EQ(times.message, "times: needs at least 5 entries, got 4.");
}

}  // namespace
}  // namespace transport::testing
