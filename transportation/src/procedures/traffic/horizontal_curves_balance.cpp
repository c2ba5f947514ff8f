// The point-mass balance of a vehicle on a superelevated circular curve:
// v^2/(g R) = (e + f)/(1 - e f), solved for e, f, R or v, and its simplified
// form v^2/(g R) = e + f.
#include "procedures/checks.h"
#include "procedures/gravity.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "procedures/traffic/horizontal_curves.h"

namespace transport {

namespace {

// The lateral demand v^2/(g R), v squared as a product.
ValueResult lateral_demand(const PyValue& v, const PyValue& R) {
  PROC_TRY(PyValue g, gravity());
  PROC_TRY(PyValue v_squared, py_mul(v, v));
  PROC_TRY(PyValue g_R, py_mul(g, R));
  return py_div(v_squared, g_R);
}

// lo < x < hi, or with <= where asked, as a chained comparison: the upper
// test is made only when the lower one holds.
PyResult<bool> chained_within(const PyValue& lo, bool lo_inclusive, const PyValue& x, const PyValue& hi,
                              bool hi_inclusive) {
  PROC_TRY(bool above_lo, lo_inclusive ? value_le(lo, x) : value_lt(lo, x));
  if (!above_lo) return false;
  return hi_inclusive ? value_le(x, hi) : value_lt(x, hi);
}

// e + f > 0 keeps the radius and the speed real.
PyStatus check_e_plus_f_positive(const PyValue& e, const PyValue& f) {
  PROC_TRY(PyValue e_plus_f, py_add(e, f));
  PROC_TRY(bool holds, value_lt(PyValue::integer(0), e_plus_f));
  return require(holds, "e + f must be positive");
}

// The tests the exact balance needs before it is solved: e f < 1 keeps
// 1 - e f positive, then e + f > 0.
PyStatus check_friction_and_superelevation(const PyValue& e, const PyValue& f) {
  PROC_TRY(PyValue e_f, py_mul(e, f));
  PROC_TRY(bool limits, value_lt(e_f, PyValue::integer(1)));
  PROC_CHECK(require(limits, "e f >= 1: friction and superelevation never limit the speed"));
  return check_e_plus_f_positive(e, f);
}

// factor (e + f), the sum formed again wherever a formula uses it.
ValueResult times_e_plus_f(const PyValue& factor, const PyValue& e, const PyValue& f) {
  PROC_TRY(PyValue e_plus_f, py_add(e, f));
  return py_mul(factor, e_plus_f);
}

// The simplified formula's outputs: the radius, the speed and the speed in
// km/h, each from its unrounded value.
ValueResult simplified_outputs(const PyValue& radius, const PyValue& speed) {
  PROC_TRY(PyValue R_out, round_result(radius));
  PROC_TRY(PyValue v_out, round_result(speed));
  PROC_TRY(PyValue v_kmh_out, to_kmh(speed));
  return outputs({{"R", R_out}, {"v", v_out}, {"v_kmh", v_kmh_out}});
}

// 1 - e f, formed again wherever a formula uses it.
ValueResult one_minus_e_f(const PyValue& e, const PyValue& f) {
  PROC_TRY(PyValue e_f, py_mul(e, f));
  return py_sub(PyValue::integer(1), e_f);
}

}  // namespace

PyStatus check_superelevation(const PyValue& e) {
  PROC_CHECK(check_finite({{"e", e}}));
  PROC_TRY(PyValue minus_one, py_neg(PyValue::integer(1)));
  PROC_TRY(bool inside, chained_within(minus_one, false, e, PyValue::integer(1), false));
  return require(inside, "the superelevation rate must lie between -1 and 1 (a decimal or a percentage)");
}

ValueResult transport_superelevation_required(PyValue v, PyValue R, PyValue f) {
  PROC_CHECK(check_positive({{"v", v}, {"R", R}}));
  PROC_CHECK(check_finite({{"f", f}}));
  PROC_TRY(bool grips, value_le(PyValue::integer(0), f));
  PROC_CHECK(require(grips, "the side friction factor must not be negative"));
  PROC_TRY(PyValue x, lateral_demand(v, R));
  // e = (x - f) / (1 + x f)
  PROC_TRY(PyValue numerator, py_sub(x, f));
  PROC_TRY(PyValue x_f, py_mul(x, f));
  PROC_TRY(PyValue denominator, py_add(PyValue::integer(1), x_f));
  PROC_TRY(PyValue e, py_div(numerator, denominator));
  PROC_TRY(PyValue minus_one, py_neg(PyValue::integer(1)));
  PROC_TRY(bool inside, chained_within(minus_one, false, e, PyValue::integer(1), false));
  PROC_CHECK(require(inside, "the required superelevation is outside -1 .. 1"));
  // Both outputs from the unchopped rate, so noise reads 0.0 in both.
  PROC_TRY(PyValue e_chopped, chop(e, PyValue::floating(1.0)));
  PROC_TRY(PyValue e_out, round_result(e_chopped));
  PROC_TRY(PyValue e_hundred, py_mul(PyValue::integer(100), e));
  PROC_TRY(PyValue percent_chopped, chop(e_hundred, PyValue::floating(100.0)));
  PROC_TRY(PyValue percent_out, round_result(percent_chopped));
  return outputs({{"e", e_out}, {"e_percent", percent_out}});
}

ValueResult transport_side_friction_demand(PyValue v, PyValue R, PyValue e) {
  PROC_CHECK(check_positive({{"v", v}, {"R", R}}));
  PROC_CHECK(check_superelevation(e));
  PROC_TRY(PyValue x, lateral_demand(v, R));
  // f = (x - e) / (1 + x e). On a rate sloping outward (e < 0) the
  // denominator, the normal force per weight, reaches zero once the speed
  // lifts the vehicle off the slope: no friction can hold it there.
  PROC_TRY(PyValue x_e, py_mul(x, e));
  PROC_TRY(PyValue denominator, py_add(PyValue::integer(1), x_e));
  PROC_TRY(bool on_road, value_lt(PyValue::integer(0), denominator));
  PROC_CHECK(require(on_road,
                     "the speed is too high for this negative superelevation: the vehicle would leave the road "
                     "surface (1 + e v^2/(g R) must be positive)"));
  PROC_TRY(PyValue numerator, py_sub(x, e));
  PROC_TRY(PyValue f, py_div(numerator, denominator));
  PROC_TRY(PyValue f_chopped, chop(f, PyValue::floating(1.0)));
  PROC_TRY(PyValue f_out, round_result(f_chopped));
  return outputs({{"f", f_out}});
}

ValueResult transport_simplified_curve_formula(PyValue e, PyValue f, PyValue v, PyValue R) {
  PROC_CHECK(check_finite({{"e", e}, {"f", f}}));
  PROC_TRY(PyValue minus_tenth, py_neg(PyValue::floating(0.1)));
  PROC_TRY(bool e_usual, chained_within(minus_tenth, true, e, PyValue::floating(0.2), true));
  PROC_CHECK(require(e_usual, "the superelevation must lie between -10% and 20%"));
  PROC_TRY(bool f_usual, chained_within(PyValue::integer(0), false, f, PyValue::floating(0.5), true));
  PROC_CHECK(require(f_usual, "the side friction factor must lie in (0, 0.5]"));
  PROC_CHECK(check_e_plus_f_positive(e, f));
  // Exactly one of the two; a zero counts as given.
  const bool v_given = !qv::value_is(v, PyValue::none());
  const bool R_given = !qv::value_is(R, PyValue::none());
  PROC_CHECK(require(v_given != R_given, "give the speed or the radius (one of them)"));
  PROC_TRY(PyValue g, gravity_alt());
  if (v_given) {
    PROC_CHECK(check_positive({{"v", v}}));
    // R = v^2 / (g (e + f))
    PROC_TRY(PyValue v_squared, py_mul(v, v));
    PROC_TRY(PyValue denominator, times_e_plus_f(g, e, f));
    PROC_TRY(PyValue radius, py_div(v_squared, denominator));
    return simplified_outputs(radius, v);
  }
  PROC_CHECK(check_positive({{"R", R}}));
  // v = sqrt((g R) (e + f))
  PROC_TRY(PyValue g_R, py_mul(g, R));
  PROC_TRY(PyValue radicand, times_e_plus_f(g_R, e, f));
  PROC_TRY(PyValue speed, math_call(qv::MathFunction::Sqrt, radicand));
  return simplified_outputs(R, speed);
}

ValueResult transport_minimum_curve_radius(PyValue v, PyValue e, PyValue f) {
  PROC_CHECK(check_positive({{"v", v}, {"f", f}}));
  PROC_CHECK(check_superelevation(e));
  PROC_CHECK(check_friction_and_superelevation(e, f));
  // R = (v v) (1 - e f) / (g (e + f))
  PROC_TRY(PyValue v_squared, py_mul(v, v));
  PROC_TRY(PyValue relief, one_minus_e_f(e, f));
  PROC_TRY(PyValue numerator, py_mul(v_squared, relief));
  PROC_TRY(PyValue g, gravity());
  PROC_TRY(PyValue denominator, times_e_plus_f(g, e, f));
  PROC_TRY(PyValue radius, py_div(numerator, denominator));
  PROC_TRY(PyValue R_min_out, round_result(radius));
  return outputs({{"R_min", R_min_out}});
}

ValueResult transport_curve_safe_speed(PyValue R, PyValue e, PyValue f) {
  PROC_CHECK(check_positive({{"R", R}, {"f", f}}));
  PROC_CHECK(check_superelevation(e));
  PROC_CHECK(check_friction_and_superelevation(e, f));
  // v = sqrt(((g R) (e + f)) / (1 - e f))
  PROC_TRY(PyValue g, gravity());
  PROC_TRY(PyValue g_R, py_mul(g, R));
  PROC_TRY(PyValue numerator, times_e_plus_f(g_R, e, f));
  PROC_TRY(PyValue relief, one_minus_e_f(e, f));
  PROC_TRY(PyValue quotient, py_div(numerator, relief));
  PROC_TRY(PyValue speed, math_call(qv::MathFunction::Sqrt, quotient));
  PROC_TRY(PyValue v_out, round_result(speed));
  PROC_TRY(PyValue v_kmh_out, to_kmh(speed));
  return outputs({{"v", v_out}, {"v_kmh", v_kmh_out}});
}

}  // namespace transport
