// Vertical curves: the sag curve for headlight sight distance and the crest
// curve's sight distance and length, through the native dispatcher; the
// crest height term by a direct call.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../dynamics/procedure_cases.h"
#include "procedures/traffic/vertical_curves.h"

namespace transport::testing {
namespace {

// Checks vertical curve procedures against tables of solved and refused inputs. Most cases go
// through the dispatcher by capability key, while the crest height term is called directly so that
// its unrounded value can be compared. Each table covers both geometric forms, sight distance
// shorter or longer than the curve, the point where they meet, and the order in which bad inputs
// are reported. Grades are decimals here, so 0.03 is 3 %, and lengths are in metres.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// NaN makes every ordered comparison false, so a sign test alone could let it through; the cases
// using it expect the finiteness message instead.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The chosen form is an output in its own right: two forms can give the same length, and only this
// text shows which one was taken.
ExpectedOutput form(const char* text) { return text_output("case", text); }

TEST(SagCurveHeadlight, Cases) {
  // With A in percent, the first form is L = A S^2 / (120 + 3.5 S): 5 * 185^2 / 767.5 = 222.96. If
  // that is shorter than S, the second applies, L = 2 S - (120 + 3.5 S) / A: for A = 4 and S = 100
  // it gives 200 - 117.5 = 82.5. For A = 2 and S = 185 it gives 370 - 383.75, below zero, so L is
  // 0.0. Equality, as at S = 80, stays with "S < L".
  const ProcedureCase cases[] = {
      solved("worked example", numbers({{"g1", -0.03}, {"g2", 0.02}, {"S", 185}}),
             {{"L", "222.964169381"}, {"A", "5.0"}, {"K", "44.5928338762"}, form("S < L")}, 15),
      solved("sight line beyond the curve", numbers({{"g1", -0.02}, {"g2", 0.02}, {"S", 100}}),
             {{"L", "82.5"}, {"A", "4.0"}, {"K", "20.625"}, form("S > L")}),
      solved("no curve needed: the length is zero, not negative", numbers({{"g1", -0.01}, {"g2", 0.01}, {"S", 185}}),
             {{"L", "0.0"}, {"A", "2.0"}, {"K", "0.0"}, form("S > L")}),
      solved("sight distance equal to the first length", numbers({{"g1", -0.03}, {"g2", 0.02}, {"S", 80}}),
             {{"L", "80.0"}, {"A", "5.0"}, {"K", "16.0"}, form("S < L")}),
      solved("2000 m is accepted", numbers({{"g1", -0.03}, {"g2", 0.02}, {"S", 2000}}),
             {{"L", "2808.98876404"}, {"A", "5.0"}, {"K", "561.797752809"}, form("S < L")}),
      refused("just above 2000 m", numbers({{"g1", -0.03}, {"g2", 0.02}, {"S", std::nextafter(2000.0, 3000.0)}}),
              "the sight distance must be at most 2000 m"),
      refused("equal grades", numbers({{"g1", 0.02}, {"g2", 0.02}, {"S", 185}}),
              "a sag curve needs g2 > g1 (the grade increases)"),
      refused("a crest", numbers({{"g1", 0.03}, {"g2", -0.02}, {"S", 185}}),
              "a sag curve needs g2 > g1 (the grade increases)"),
      refused("a crest beyond 2000 m: the grades decide first", numbers({{"g1", 0.03}, {"g2", -0.02}, {"S", 2500}}),
              "a sag curve needs g2 > g1 (the grade increases)"),
      refused("no sight distance", numbers({{"g1", -0.03}, {"g2", 0.02}, {"S", 0}}), "S must be positive"),
      refused("grades before the sight distance", numbers({{"g1", -0.03}, {"g2", kNaN}, {"S", kInfinity}}),
              "g2 must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_sag_curve_headlight", c);
}

TEST(CrestTerm, DefaultHeights) {
  // The term is (sqrt(h1) + sqrt(h2))^2, here (1.0392 + 0.7746)^2 = 3.29, with the eye height 1.08
  // m and the object height 0.6 m that the crest cases rely on when they give no heights.
  ValueResult K = crest_term(PyValue::floating(1.08), PyValue::floating(0.6));
  ASSERT_TRUE(K.ok());
  // Compared exactly, so a reordering of the arithmetic that changes the last bit fails here even
  // where the outputs rounded to 12 digits would still agree.
  EXPECT_EQ(K->as_float(), 3.289968943799849);  // 3.2899689438 m to 12 digits
}

TEST(CrestCurveSightDistance, Cases) {
  // With K the height term and A the grade change as a decimal, S = sqrt(2 K L / A) while S is
  // within the curve: sqrt(2 * 3.29 * 300 / 0.05) = 198.69. Beyond it S = L / 2 + K / A, as in 30
  // + 109.67 = 139.67 for L = 60. A length of zero is therefore valid and leaves K / A, while a
  // negative one is refused.
  const ProcedureCase cases[] = {
      solved("worked example, default heights", numbers({{"g1", 0.03}, {"g2", -0.02}, {"L", 300}}),
             {{"S", "198.694809508"}, form("S < L")}, 12),
      solved("short curve: the sight line reaches beyond it", numbers({{"g1", 0.02}, {"g2", -0.01}, {"L", 60}}),
             {{"S", "139.66563146"}, form("S > L")}),
      solved("a bare grade break", numbers({{"g1", 0.03}, {"g2", -0.02}, {"L", 0}}),
             {{"S", "65.799378876"}, form("S > L")}),
      solved("both forms meet at L = 2K/A", numbers({{"g1", 0.03}, {"g2", -0.02}, {"L", 131.59875775199396}}),
             {{"S", "131.598757752"}, form("S < L")}),
      solved("given heights replace the defaults",
             numbers({{"g1", 0.5}, {"g2", -0.5}, {"L", 8}, {"h1", 1}, {"h2", 1}}), {{"S", "8.0"}, form("S < L")}),
      solved("grades typed without a unit are decimals", numbers({{"g1", 3}, {"g2", -2}, {"L", 300}}),
             {{"S", "19.8694809508"}, form("S < L")}),
      refused("equal grades", numbers({{"g1", 0.02}, {"g2", 0.02}, {"L", 300}}), "a crest curve needs g1 > g2"),
      refused("a sag", numbers({{"g1", -0.03}, {"g2", 0.02}, {"L", 300}}), "a crest curve needs g1 > g2"),
      refused("no object height", numbers({{"g1", 0.03}, {"g2", -0.02}, {"L", 300}, {"h2", 0}}),
              "h2 must be positive"),
      refused("negative length", numbers({{"g1", 0.03}, {"g2", -0.02}, {"L", -1}}), "L must not be negative"),
      refused("an infinite grade", numbers({{"g1", kInfinity}, {"g2", -0.02}, {"L", 300}}),
              "g1 must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_crest_curve_sight_distance", c);
}

TEST(CrestCurveLength, Cases) {
  // The inverse of the sight distance: L = A S^2 / (2 K), or 2 S - 2 K / A once S exceeds the
  // curve, as in 400 - 263.2 = 136.8. For A = 0.01 and S = 100 the second form is negative, so L
  // is 0.0 and the case reads "no curve needed", unlike the sag curve, which keeps "S > L" for a
  // zero length.
  const ProcedureCase cases[] = {
      solved("worked example, default heights", numbers({{"g1", 0.03}, {"g2", -0.02}, {"S", 185}}),
             {{"L", "260.070844016"}, form("S < L")}, 12),
      solved("long sight distance: the line reaches beyond the curve",
             numbers({{"g1", 0.01}, {"g2", -0.015}, {"S", 200}}), {{"L", "136.802484496"}, form("S > L")}),
      solved("a small grade break needs no curve", numbers({{"g1", 0.01}, {"g2", 0}, {"S", 100}}),
             {{"L", "0.0"}, form("no curve needed")}),
      solved("both forms meet at S = 2K/A", numbers({{"g1", 0.03}, {"g2", -0.02}, {"S", 131.59875775199396}}),
             {{"L", "131.598757752"}, form("S < L")}),
      solved("given heights replace the defaults",
             numbers({{"g1", 0.5}, {"g2", -0.5}, {"S", 8}, {"h1", 1}, {"h2", 1}}), {{"L", "8.0"}, form("S < L")}),
      refused("a sag", numbers({{"g1", -0.03}, {"g2", 0.02}, {"S", 185}}), "a crest curve needs g1 > g2"),
      refused("no eye height", numbers({{"g1", 0.03}, {"g2", -0.02}, {"S", 185}, {"h1", 0}}), "h1 must be positive"),
      refused("no sight distance", numbers({{"g1", 0.03}, {"g2", -0.02}, {"S", 0}}), "S must be positive"),
      refused("finiteness of all before any sign", numbers({{"g1", 0.03}, {"g2", -0.02}, {"S", -1}, {"h1", kNaN}}),
              "h1 must be a finite number"),
  };
  for (const ProcedureCase& c : cases) expect_case("transport_crest_curve_length", c);
}

}  // namespace
}  // namespace transport::testing
