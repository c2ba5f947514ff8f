// Negative exponential headways and gap-acceptance capacity through the
// native dispatcher.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "../braking/procedure_cases.h"

namespace transport::testing {
namespace {

// Checks headway probabilities and the capacity of a minor stream that accepts gaps in a major
// one. Overloaded builders leave an optional input out of the map or put it in, so the tables
// cover both the defaults and the given values. Cases at the edges hold the formulas to 12 digits
// where a plain subtraction would lose them, and refusals fix which fault is reported first.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Without tau the key is absent, not zero, so the procedure's own default is exercised.
NativeInputs headway(double q, double h) { return {{"q", q}, {"h", h}}; }
NativeInputs headway(double q, double h, double tau) { return {{"q", q}, {"h", h}, {"tau", tau}}; }

TEST(HeadwayProbability, Cases) {
  // P_ge is exp(-(h - tau) / (1/q - tau)): without tau exp(-8 / 6) = 0.2636, and with q = 1/3, h =
  // 4 and tau = 1 exp(-3 / 2) = 0.2231. At or below tau the probability is 1. A tau equal to the
  // mean headway, 4 s for q = 0.25, would make the divisor zero, so it is refused along with
  // larger ones.
  const ProcedureCase cases[] = {
      solved("worked example, 600 veh/h", headway(0.16666666666666666, 8),
             {{"P_ge", "0.263597138116"}, {"P_lt", "0.736402861884"}}, 11),
      solved("shifted by a minimum headway", headway(1.0 / 3, 4, 1),
             {{"P_ge", "0.223130160148"}, {"P_lt", "0.776869839852"}}),
      solved("h equal to tau", headway(1.0 / 3, 1, 1), {{"P_ge", "1.0"}, {"P_lt", "0.0"}}),
      solved("h of zero without tau", headway(0.16666666666666666, 0), {{"P_ge", "1.0"}, {"P_lt", "0.0"}}),
      solved("h below tau", headway(1.0 / 3, 0.5, 1), {{"P_ge", "1.0"}, {"P_lt", "0.0"}}),
      // Just above tau: the complement keeps its digits.
      solved("h just above tau", headway(0.25, 1.000001, 1),
             {{"P_ge", "0.999999666667"}, {"P_lt", "3.3333327775e-07"}}),
      refused("tau above the mean headway", headway(1.0 / 3, 4, 5),
              "the minimum headway must be shorter than the mean headway 1/q"),
      refused("tau equal to the mean headway", headway(0.25, 8, 4),
              "the minimum headway must be shorter than the mean headway 1/q"),
      refused("negative headway", headway(0.25, -1), "h must not be negative"),
      refused("finiteness of tau before the sign of h", headway(0.25, -1, kInfinity), "tau must be a finite number"),
      refused("zero flow", headway(0.0, 8), "q must be positive"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_headway_probability", c);
}

NativeInputs gaps(double q, double t_c, double t_f) { return {{"q", q}, {"t_c", t_c}, {"t_f", t_f}}; }
NativeInputs gaps(double q, double t_c, double t_f, const char* model) {
  // The text is copied into a std::string, so the inputs do not depend on the caller's pointer.
  return {{"q", q}, {"t_c", t_c}, {"t_f", t_f}, {"model", std::string(model)}};
}

TEST(GapAcceptanceCapacity, Cases) {
  // Harders gives 3600 q exp(-q t_c) / (1 - exp(-q t_f)), here 800 * 0.2359 / 0.5197 = 363.1.
  // Siegloch gives 3600 / t_f * exp(-q (t_c - t_f / 2)), here 1090.9 * 0.3404 = 371.3. That is why
  // t_c = t_f / 2 is refused for Siegloch alone. The sign of t_c is tested before this rule, so
  // -6.5 gets the same message under both models.
  const ProcedureCase cases[] = {
      solved("worked example, Harders by default", gaps(0.2222222222222222, 6.5, 3.3), {{"c", "363.101002924"}}, 9),
      solved("worked example, Siegloch", gaps(0.2222222222222222, 6.5, 3.3, "siegloch"), {{"c", "371.292023452"}}, 11),
      solved("600 veh/h, Harders", gaps(1.0 / 6, 5.5, 3, "harders"), {{"c", "609.729318253"}}),
      solved("600 veh/h, Siegloch", gaps(1.0 / 6, 5.5, 3, "siegloch"), {{"c", "616.100542839"}}),
      // A vanishing major stream leaves 3600 / t_f for either formula.
      solved("light major stream, Harders", gaps(1e-12, 6.5, 3.3), {{"c", "1090.9090909"}}),
      solved("light major stream, Siegloch", gaps(1e-12, 6.5, 3.3, "siegloch"), {{"c", "1090.9090909"}}),
      solved("Harders takes t_c = t_f / 2", gaps(0.2222222222222222, 1.65, 3.3), {{"c", "1066.84270059"}}),
      refused("Siegloch needs t_c above t_f / 2", gaps(0.2222222222222222, 1.65, 3.3, "siegloch"),
              "Siegloch's model needs t_c > t_f / 2"),
      refused("negative critical gap, Harders", gaps(0.2222222222222222, -6.5, 3.3), "t_c must be positive"),
      refused("negative critical gap, Siegloch", gaps(0.2222222222222222, -6.5, 3.3, "siegloch"),
              "t_c must be positive"),
      refused("finiteness of all before any sign", gaps(-1.0, 6.5, kInfinity), "t_f must be a finite number"),
      // q t_f underflows to zero: a clear refusal, not a failed division.
      refused("a product q t_f below the float range", gaps(1e-200, 1, 1e-200),
              "q t_f is too small to compute the capacity"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_gap_acceptance_capacity", c);
}

}  // namespace
}  // namespace transport::testing
