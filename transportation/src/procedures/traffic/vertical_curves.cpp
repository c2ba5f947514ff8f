/*
 * Sizes vertical curves from sight distance and, for crests, also finds the sight distance from a
 * given length. Each procedure first tries the formula for a sight line that stays within the
 * curve, tests whether its result agrees with that assumption, and otherwise uses the formula for
 * a line reaching beyond it. The chosen case is returned as text beside the result. The two crest
 * procedures share the grade check and crest_term, whereas the sag procedure has its own constants
 * and measures the grade change in percent.
 */
#include "procedures/traffic/vertical_curves.h"

#include <array>

#include "procedures/checks.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "py/compare.h"
#include "py/power.h"

namespace transport {

namespace {

// The sight line lies within the curve, or reaches beyond it.
constexpr std::string_view kWithin = "S < L";
constexpr std::string_view kBeyond = "S > L";

// A = g1 - g2 as a decimal, refused unless the grade falls over the curve.
ValueResult crest_grade_difference(const PyValue& g1, const PyValue& g2) {
  PROC_TRY(PyValue A, py_sub(g1, g2));
  // A is a divisor in both crest procedures, so equal grades must be refused along with rising
  // ones. Grades of 0.03 and -0.02 give A = 0.05.
  PROC_TRY(bool falls, value_lt(PyValue::integer(0), A));
  PROC_CHECK(require(falls, "a crest curve needs g1 > g2"));
  return A;
}

PyValue with_case(PyValue length, std::string_view symbol, std::string_view form) {
  return outputs({{symbol, std::move(length)}, {"case", qv::new_str_value(form)}});
}

}  // namespace

ValueResult crest_term(PyValue h1, PyValue h2) {
  // Both callers here check that the heights are positive before taking the roots. Heights of 1
  // and 0.25 give (1 + 0.5)^2 = 2.25.
  PROC_TRY(PyValue root_h1, math_call(qv::MathFunction::Sqrt, h1));
  PROC_TRY(PyValue root_h2, math_call(qv::MathFunction::Sqrt, h2));
  PROC_TRY(PyValue root_sum, py_add(root_h1, root_h2));
  return qv::value_pow(root_sum, PyValue::integer(2));
}

ValueResult transport_sag_curve_headlight(PyValue g1, PyValue g2, PyValue S) {
  PROC_CHECK(check_finite({{"g1", g1}, {"g2", g2}}));
  PROC_CHECK(check_positive({{"S", S}}));
  PROC_TRY(PyValue grade_change, py_sub(g2, g1));
  // The grades are decimals but A is in percent, unlike in the crest procedures: -0.02 to 0.03
  // gives A = 5.
  PROC_TRY(PyValue A, py_mul(grade_change, PyValue::floating(100.0)));
  PROC_TRY(bool rises, value_lt(PyValue::integer(0), A));
  PROC_CHECK(require(rises, "a sag curve needs g2 > g1 (the grade increases)"));
  PROC_TRY(bool within_range, value_le(S, PyValue::integer(2000)));
  PROC_CHECK(require(within_range, "the sight distance must be at most 2000 m"));
  // L = A S^2 / (120 + 3.5 S): a headlight 0.6 m high, beam rising 1 degree.
  PROC_TRY(PyValue A_S, py_mul(A, S));
  PROC_TRY(PyValue A_S_S, py_mul(A_S, S));
  PROC_TRY(PyValue beam_rise, py_mul(PyValue::floating(3.5), S));
  PROC_TRY(PyValue beam_height, py_add(PyValue::integer(120), beam_rise));
  PROC_TRY(PyValue L1, py_div(A_S_S, beam_height));
  // Equality counts as within. The two formulas agree there: L1 = S means A S = 120 + 3.5 S, which
  // makes L2 = 2 S - S = S. With A = 5 and S = 100, L1 = 50000 / 470 = 106.4, so the sight line is
  // within.
  PROC_TRY(bool within, value_le(S, L1));
  PyValue L = L1;
  std::string_view form = kWithin;
  if (!within) {
    // L = 2 S - (120 + 3.5 S) / A, never below zero.
    PROC_TRY(PyValue twice_S, py_mul(PyValue::integer(2), S));
    PROC_TRY(PyValue beam_rise_again, py_mul(PyValue::floating(3.5), S));
    PROC_TRY(PyValue beam_height_again, py_add(PyValue::integer(120), beam_rise_again));
    PROC_TRY(PyValue shortening, py_div(beam_height_again, A));
    PROC_TRY(PyValue L2, py_sub(twice_S, shortening));
    // For a small grade change the formula goes negative: A = 2 and S = 100 give 200 - 470 / 2 =
    // -35, which becomes 0. With A = 4 it is 200 - 117.5 = 82.5 and stands.
    const std::array<PyValue, 2> candidates{PyValue::floating(0.0), L2};
    PROC_TRY(PyValue longest, qv::builtin_minmax(candidates, /*want_max=*/true));
    L = longest;
    form = kBeyond;
  }
  PROC_TRY(PyValue L_out, round_result(L));
  PROC_TRY(PyValue A_out, round_result(A));
  // Curve length per percent of grade change, from the unrounded L; it is 0 when L was raised to
  // 0. A is known to be positive by now.
  PROC_TRY(PyValue K, py_div(L, A));
  PROC_TRY(PyValue K_out, round_result(K));
  return outputs({{"L", L_out}, {"A", A_out}, {"K", K_out}, {"case", qv::new_str_value(form)}});
}

ValueResult transport_crest_curve_sight_distance(PyValue g1, PyValue g2, PyValue L, PyValue h1, PyValue h2) {
  PROC_CHECK(check_finite({{"g1", g1}, {"g2", g2}}));
  PROC_CHECK(check_non_negative({{"L", L}}));
  PROC_CHECK(check_positive({{"h1", h1}, {"h2", h2}}));
  PROC_TRY(PyValue A, crest_grade_difference(g1, g2));
  // This K is the height term from crest_term, not the length per percent that the sag procedure
  // reports under the same name.
  PROC_TRY(PyValue K, crest_term(h1, h2));
  // Sight line within the curve: S = sqrt(2 K L / A).
  PROC_TRY(PyValue twice_K, py_mul(PyValue::integer(2), K));
  PROC_TRY(PyValue twice_K_L, py_mul(twice_K, L));
  PROC_TRY(PyValue radicand, py_div(twice_K_L, A));
  PROC_TRY(PyValue S1, math_call(qv::MathFunction::Sqrt, radicand));
  // Without this test L = 0 would give S1 = 0, pass S1 <= L and report a sight distance of zero. A
  // bare grade break must use the second formula instead.
  PROC_TRY(bool has_curve, value_lt(PyValue::integer(0), L));
  if (has_curve) {
    PROC_TRY(bool within, value_le(S1, L));
    if (within) {
      PROC_TRY(PyValue S_out, round_result(S1));
      return with_case(S_out, "S", kWithin);
    }
  }
  // Beyond the curve, or a bare grade break: S = L/2 + K/A.
  PROC_TRY(PyValue half_L, py_div(L, PyValue::integer(2)));
  PROC_TRY(PyValue K_over_A, py_div(K, A));
  // With A = 0.05, K = 2.25 and L = 50, S1 = sqrt(4500) = 67.1 exceeds L, so S2 = 25 + 45 = 70.
  // With L = 200, S1 = 134.2 would have been returned above.
  PROC_TRY(PyValue S2, py_add(half_L, K_over_A));
  PROC_TRY(PyValue S_out, round_result(S2));
  return with_case(S_out, "S", kBeyond);
}

ValueResult transport_crest_curve_length(PyValue g1, PyValue g2, PyValue S, PyValue h1, PyValue h2) {
  PROC_CHECK(check_finite({{"g1", g1}, {"g2", g2}}));
  PROC_CHECK(check_positive({{"S", S}, {"h1", h1}, {"h2", h2}}));
  PROC_TRY(PyValue A, crest_grade_difference(g1, g2));
  PROC_TRY(PyValue K, crest_term(h1, h2));
  // Sight line within the curve: L = A S^2 / (2 K).
  PROC_TRY(PyValue A_S, py_mul(A, S));
  PROC_TRY(PyValue A_S_S, py_mul(A_S, S));
  PROC_TRY(PyValue twice_K, py_mul(PyValue::integer(2), K));
  PROC_TRY(PyValue L1, py_div(A_S_S, twice_K));
  // With A = 0.05 and K = 2.25, S = 100 gives L1 = 500 / 4.5 = 111.1, which is within the curve. S
  // = 80 gives 71.1, too short, so L2 = 160 - 90 = 70 is used.
  PROC_TRY(bool within, value_le(S, L1));
  if (within) {
    PROC_TRY(PyValue L_out, round_result(L1));
    return with_case(L_out, "L", kWithin);
  }
  // Beyond the curve: L = 2 S - 2 K / A; the grade break alone may suffice.
  PROC_TRY(PyValue twice_S, py_mul(PyValue::integer(2), S));
  PROC_TRY(PyValue twice_K_again, py_mul(PyValue::integer(2), K));
  PROC_TRY(PyValue shortening, py_div(twice_K_again, A));
  PROC_TRY(PyValue L2, py_sub(twice_S, shortening));
  // Short sight distances make L2 zero or negative: S = 40 in the same example gives 80 - 90 =
  // -10. The length is then reported as 0.0 with its own case text.
  PROC_TRY(bool no_curve, value_le(L2, PyValue::integer(0)));
  if (no_curve) return with_case(PyValue::floating(0.0), "L", "no curve needed");
  PROC_TRY(PyValue L_out, round_result(L2));
  return with_case(L_out, "L", kBeyond);
}

}  // namespace transport
