// States, shock waves and capacity of Greenshields, Greenberg and Underwood
// traffic streams with known parameters, through the native dispatcher.
// Inputs are SI (m/s, veh/m, veh/s); outputs km/h, veh/km and veh/h.
#include <gtest/gtest.h>

#include <limits>

#include "../braking/procedure_cases.h"

namespace transport::testing {
namespace {

// Checks closed-form results of three speed-density models, one procedure per test. A test lists
// solved rows, with outputs as the expected text, and refused rows, with the exact message, then
// passes them one by one to expect_case under the procedure's name. Several refused rows carry two
// faults at once, to fix which check comes first.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Turns a density in veh/km into veh/m: 140 becomes 0.14.
double per_m(double per_km) { return per_km / 1000.0; }
// Turns a flow in veh/h into veh/s: 1500 becomes about 0.4167.
double per_s(double per_h) { return per_h / 3600.0; }

constexpr const char* kOverCapacity = "the flow exceeds the capacity vf kj / 4 of this traffic stream";
constexpr const char* kShockOrder = "a Greenshields shock needs k1 < k2 < kj (a lighter state running into a denser one)";

// A flow below capacity occurs at two densities, the roots of q = vf k (1 - k / kj). For 2000
// veh/h, 1 - 4 q / (vf kj) = 1 - 8000 / 12000 = 1/3, so k = 60 * (1 -+ 0.57735), or 25.36 and
// 94.64 veh/km; the lighter state comes first. Just above capacity that term turns negative: an
// excess of 5e-13 must still give the double root, while 1e-11 is refused.
TEST(GreenshieldsSpeedAtFlow, Cases) {
  // The rows at the limit are computed from these same doubles as vf * kj / 4, so they sit at the
  // capacity itself and not at a separately rounded 3000 veh/h.
  const double vf = kmh(100);
  const double kj = 0.12;
  const ProcedureCase cases[] = {
      solved("worked example", {{"vf", vf}, {"kj", kj}, {"q", per_s(2000)}},
             {{"k_1", "25.3589838486"}, {"v_1", "78.8675134595"}, {"k_2", "94.6410161514"}, {"v_2", "21.1324865405"}},
             29),
      solved("80 km/h, 140 veh/km, 1500 veh/h", {{"vf", kmh(80)}, {"kj", per_m(140)}, {"q", per_s(1500)}},
             {{"k_1", "22.3030399292"}, {"v_1", "67.2554057548"}, {"k_2", "117.696960071"}, {"v_2", "12.7445942452"}}),
      solved("at capacity: one state twice", {{"vf", vf}, {"kj", kj}, {"q", vf * kj / 4}},
             {{"k_1", "60.0"}, {"v_1", "50.0"}, {"k_2", "60.0"}, {"v_2", "50.0"}}),
      solved("above capacity by rounding noise only", {{"vf", vf}, {"kj", kj}, {"q", vf * kj / 4 * (1 + 5e-13)}},
             {{"k_1", "60.0"}, {"v_1", "50.0"}, {"k_2", "60.0"}, {"v_2", "50.0"}}),
      refused("4000 veh/h against a capacity of 3000", {{"vf", vf}, {"kj", kj}, {"q", per_s(4000)}}, kOverCapacity),
      refused("above capacity by 1e-11", {{"vf", vf}, {"kj", kj}, {"q", vf * kj / 4 * (1 + 1e-11)}}, kOverCapacity),
      refused("negative jam density", {{"vf", vf}, {"kj", -kj}, {"q", per_s(2000)}}, "kj must be positive"),
      refused("zero flow", {{"vf", vf}, {"kj", kj}, {"q", 0.0}}, "q must be positive"),
      refused("finiteness of all before any sign", {{"vf", -vf}, {"kj", kj}, {"q", kNaN}}, "q must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_greenshields_speed_at_flow", c);
}

TEST(GreenshieldsShockwave, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example", {{"vf", 25.0}, {"kj", 0.13}, {"k1", 0.03}, {"k2", 0.09}},
             {{"u", "6.92307692308"}, {"u_ms", "1.92307692308"}}, 15),
      solved("100 km/h, 20 into 80 veh/km", {{"vf", kmh(100)}, {"kj", 0.12}, {"k1", 0.02}, {"k2", 0.08}},
             {{"u", "16.6666666667"}, {"u_ms", "4.62962962963"}}),
      solved("moving upstream", {{"vf", 25.0}, {"kj", 0.13}, {"k1", 0.05}, {"k2", 0.1}},
             {{"u", "-13.8461538462"}, {"u_ms", "-3.84615384615"}}),
      // 0.1 + 0.2 is 0.30000000000000004: the raw speed is -5.55e-15 m/s.
      solved("stationary, noise chopped", {{"vf", 25.0}, {"kj", 0.3}, {"k1", 0.1}, {"k2", 0.2}},
             {{"u", "0.0"}, {"u_ms", "0.0"}}),
      refused("lighter state downstream", {{"vf", 25.0}, {"kj", 0.13}, {"k1", 0.1}, {"k2", 0.03}}, kShockOrder),
      refused("equal states", {{"vf", 25.0}, {"kj", 0.13}, {"k1", 0.05}, {"k2", 0.05}}, kShockOrder),
      refused("downstream at jam density", {{"vf", 25.0}, {"kj", 0.13}, {"k1", 0.05}, {"k2", 0.13}}, kShockOrder),
      refused("zero upstream density", {{"vf", 25.0}, {"kj", 0.13}, {"k1", 0.0}, {"k2", 0.09}},
              "k1 must be positive"),
      refused("infinite downstream density", {{"vf", 25.0}, {"kj", 0.13}, {"k1", 0.03}, {"k2", kInfinity}},
              "k2 must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_greenshields_shockwave", c);
}

// Capacity lies at half the free-flow speed and half the jam density: 50 km/h * 60 veh/km = 3000
// veh/h.
TEST(GreenshieldsCapacity, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example", {{"vf", kmh(100)}, {"kj", 0.12}},
             {{"q_max", "3000.0"}, {"k_m", "60.0"}, {"v_m", "50.0"}}, 12),
      solved("80 km/h, 150 veh/km", {{"vf", kmh(80)}, {"kj", per_m(150)}},
             {{"q_max", "3000.0"}, {"k_m", "75.0"}, {"v_m", "40.0"}}),
      refused("negative free-flow speed", {{"vf", -kmh(100)}, {"kj", 0.12}}, "vf must be positive"),
      refused("zero jam density", {{"vf", kmh(100)}, {"kj", 0.0}}, "kj must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_greenshields_capacity", c);
}

// The optimum density is kj / e and the capacity v0 kj / e: 140 / 2.71828 = 51.503 veh/km, times
// 30 km/h gives 1545.09 veh/h. The speed at capacity is v0 itself, so it is not among the outputs.
TEST(GreenbergCapacity, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example", {{"v0", kmh(30)}, {"kj", 0.14}}, {{"q_max", "1545.09365292"}, {"k_m", "51.503121764"}},
             9),
      solved("25 km/h, 160 veh/km", {{"v0", kmh(25)}, {"kj", per_m(160)}},
             {{"q_max", "1471.51776469"}, {"k_m", "58.8607105874"}}),
      refused("negative optimum speed", {{"v0", -kmh(30)}, {"kj", 0.14}}, "v0 must be positive"),
      refused("infinite jam density", {{"v0", kmh(30)}, {"kj", kInfinity}}, "kj must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_greenberg_capacity", c);
}

TEST(UnderwoodCapacity, Cases) {
  const ProcedureCase cases[] = {
      solved("worked example", {{"vf", kmh(100)}, {"k0", 0.05}},
             {{"q_max", "1839.39720586"}, {"v_m", "36.7879441171"}, {"k_m", "50.0"}}, 11),
      solved("90 km/h, 40 veh/km", {{"vf", kmh(90)}, {"k0", per_m(40)}},
             {{"q_max", "1324.36598822"}, {"v_m", "33.1091497054"}, {"k_m", "40.0"}}),
      refused("zero optimum density", {{"vf", kmh(100)}, {"k0", 0.0}}, "k0 must be positive"),
      refused("finiteness of k0 before the sign of vf", {{"vf", -kmh(100)}, {"k0", kNaN}},
              "k0 must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_underwood_capacity", c);
}

}  // namespace
}  // namespace transport::testing
