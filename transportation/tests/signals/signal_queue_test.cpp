// The queue on a signalised approach: deterministic arrivals and discharge,
// and the queue at a red signal by shock waves, through the native dispatcher.
#include <gtest/gtest.h>

#include <limits>

#include "../dynamics/procedure_cases.h"

namespace transport::testing {
namespace {

// Used in the rows that pair an infinite input with a second bad one, to fix which refusal is
// reported first.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A flow in veh/h as the veh/s the solve pipeline hands on.
double per_hour(double value) { return value / 3600.0; }

// The first row by hand: lam = 1/6 and s = 1/2 veh/s give Q_max = lam r = 6.6667 vehicles, which
// clear in 6.6667 / (1/2 - 1/6) = 20 s. D_total is the triangle 6.6667 x (40 + 20) / 2 = 200,
// d_uniform spreads it over the lam C = 11.6667 arrivals of the 70 s cycle, and P_stopped = 60 /
// 70.
TEST(SignalQueueUniformDelay, Cases) {
  // The clearing limit is probed from both sides. With lam C = 0.25 x 60 = 15 and s g = 0.5 x 30 =
  // 15 the queue just clears. Shortening the green by one part in 1e13 is still accepted, by one
  // part in 1e11 it is refused, so a changed tolerance has to stay between the two. Equal flows
  // have a message of their own, since s - lam = 0 leaves no clearing time to compute.
  const ProcedureCase cases[] = {
      solved("600 veh/h against 1800 veh/h, 40 s red, 30 s green",
             numbers({{"lam", per_hour(600)}, {"s", per_hour(1800)}, {"r", 40}, {"g", 30}}),
             {{"Q_max", "6.66666666667"},
              {"t_clear", "20.0"},
              {"D_total", "200.0"},
              {"d_uniform", "17.1428571429"},
              {"P_stopped", "0.857142857143"}},
             31),
      solved("the queue clears exactly at the end of green", numbers({{"lam", 0.25}, {"s", 0.5}, {"r", 30}, {"g", 30}}),
             {{"Q_max", "7.5"}, {"t_clear", "30.0"}, {"D_total", "225.0"}, {"d_uniform", "15.0"}, {"P_stopped", "1.0"}}),
      solved("clearing later by less than the tolerance",
             numbers({{"lam", 0.25}, {"s", 0.5}, {"r", 30}, {"g", 30 * (1 - 1e-13)}}),
             {{"Q_max", "7.5"}, {"t_clear", "30.0"}, {"D_total", "225.0"}, {"d_uniform", "15.0"}, {"P_stopped", "1.0"}}),
      refused("clearing later by more than the tolerance",
              numbers({{"lam", 0.25}, {"s", 0.5}, {"r", 30}, {"g", 30 * (1 - 1e-11)}}),
              "the queue does not clear within the green (oversaturated: lam C > s g)"),
      refused("oversaturated", numbers({{"lam", per_hour(1200)}, {"s", per_hour(1800)}, {"r", 40}, {"g", 30}}),
              "the queue does not clear within the green (oversaturated: lam C > s g)"),
      refused("arrivals at the saturation flow", numbers({{"lam", 0.5}, {"s", 0.5}, {"r", 40}, {"g", 30}}),
              "the arrival flow must be below the saturation flow"),
      refused("no green", numbers({{"lam", 0.1}, {"s", 0.5}, {"r", 40}, {"g", 0}}), "g must be positive"),
      refused("finiteness of all before any sign", numbers({{"lam", -0.1}, {"s", 0.5}, {"r", kInfinity}, {"g", 30}}),
              "r must be a finite number"),
  };
  // The same key serves solved and refused rows; the row itself carries which outcome is expected.
  for (const ProcedureCase& c : cases) expect_case("transport_signal_queue_uniform_delay", c);
}

// The waves are flow over density differences: 1000 / (20 - 140) = -8.3333 km/h and 1800 / (50 -
// 140) = -20 km/h, negative because they run upstream. The discharge wave starts 40 s later and
// catches the back of the queue after 8.3333 x 40 / (20 - 8.3333) = 28.571 s, so t_max = 68.571 s
// and L_max = 20 / 3.6 x 28.571 = 158.73 m.
TEST(SignalQueueShockwave, Cases) {
  // The arrival state 1000 veh/h at 20 veh/km, jam at 140 veh/km, discharge
  // at 1800 veh/h and 50 veh/km; waves of -25/3 and -20 km/h.
  const NativeInputs example = numbers(
      {{"q_a", per_hour(1000)}, {"k_a", 0.02}, {"k_j", 0.14}, {"q_s", 0.5}, {"k_s", 0.05}, {"r", 40}});
  // Each call edits its own copy, so a change made for one row cannot leak into the next or into
  // the worked example.
  auto with = [&example](std::initializer_list<std::pair<const char*, double>> changes) {
    NativeInputs inputs = example;
    for (const auto& [symbol, value] : changes) inputs.insert_or_assign(symbol, value);
    return inputs;
  };
  // The refusals keep the catch-up time finite and positive. With q_s = 0.2 the discharge wave
  // runs at 0.2 / 0.09 = 2.22 m/s, below the queue growth of 0.2778 / 0.12 = 2.31 m/s, and never
  // catches it. The equal-speed row uses binary fractions, 0.5 / 0.0625 = 0.25 / 0.03125 = 8, so
  // both speeds come out exactly equal and no rounding decides the case.
  const ProcedureCase cases[] = {
      solved("worked example", example,
             {{"L_max", "158.73015873"}, {"t_max", "68.5714285714"}, {"w_queue", "-8.33333333333"},
              {"w_discharge", "-20.0"}},
             23),
      refused("arrivals denser than jam", with({{"k_a", 0.16}}),
              "the arrival and discharge densities must be below the jam density"),
      refused("discharge at the jam density", with({{"k_s", 0.14}}),
              "the arrival and discharge densities must be below the jam density"),
      refused("a discharge wave slower than the queue growth", with({{"q_s", 0.2}}),
              "the discharge wave must be faster than the queue growth (q_s/(k_j - k_s) > q_a/(k_j - k_a))"),
      refused("equal wave speeds",
              numbers({{"q_a", 0.5}, {"k_a", 0.0625}, {"k_j", 0.125}, {"q_s", 0.25}, {"k_s", 0.09375}, {"r", 40}}),
              "the discharge wave must be faster than the queue growth (q_s/(k_j - k_s) > q_a/(k_j - k_a))"),
      refused("no red", with({{"r", 0}}), "r must be positive"),
      refused("finiteness of all before any sign", with({{"q_a", 0}, {"k_s", kInfinity}}),
              "k_s must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_signal_queue_shockwave", c);
}

}  // namespace
}  // namespace transport::testing
