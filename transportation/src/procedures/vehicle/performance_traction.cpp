/*
 * Finds the greatest acceleration that tyre friction allows for rear, front or all-wheel drive,
 * along with the axle loads at that moment. Accelerating shifts load to the rear axle, and the
 * load on the driven axle in turn limits the force, so the single-axle cases solve both relations
 * together. The chosen case returns force and loads, from which the entry point derives the
 * acceleration. A result that does not accelerate the vehicle or leaves an axle unloaded is
 * refused.
 */
#include "procedures/checks.h"
#include "procedures/gravity.h"
#include "procedures/rounding.h"
#include "procedures/vehicle/bicycle.h"
#include "procedures/vehicle/performance.h"
#include "py/arith.h"
#include "py/compare.h"

namespace transport {

using qv::py_add;
using qv::py_div;
using qv::py_mul;
using qv::py_sub;
using qv::value_lt;

namespace {

// F is the tractive force at the friction limit; W_f and W_r are the front and rear axle loads
// under that force and add up to the weight.
struct Traction {
  PyValue F;
  PyValue W_f;
  PyValue W_r;
};

// mu h / L, the share of the weight the tractive force moves between axles.
ValueResult transfer_share(const PyValue& mu, const PyValue& h, const PyValue& L) {
  PROC_TRY(PyValue mu_h, py_mul(mu, h));
  return py_div(mu_h, L);
}

// Solves F = mu W_r together with W_r = (W l_f + (F - f_r W) h) / L. With W = 10000, L = 2.5, l_f
// = 1.25, h = 0.5, mu = 0.8 and f_r = 0.01, the static force is 3984 and the factor 0.84, so F is
// about 4743 and W_r about 5929.
PyResult<Traction> rear_wheel_drive(const PyValue& W, const PyValue& L, const PyValue& l_f, const PyValue& h,
                                    const PyValue& mu, const PyValue& f_r) {
  PROC_TRY(PyValue mu_h, py_mul(mu, h));
  // Keeps the factor 1 - mu h / L above zero; at or beyond the limit the division would fail or
  // turn the sign of the force.
  PROC_TRY(bool below_wheelbase, value_lt(mu_h, L));
  PROC_CHECK(require(below_wheelbase, "mu h must be less than the wheelbase"));
  PROC_TRY(PyValue mu_W, py_mul(mu, W));
  PROC_TRY(PyValue f_r_h, py_mul(f_r, h));
  PROC_TRY(PyValue lever, py_sub(l_f, f_r_h));
  PROC_TRY(PyValue moment, py_mul(mu_W, lever));
  PROC_TRY(PyValue static_force, py_div(moment, L));
  PROC_TRY(PyValue share, transfer_share(mu, h, L));
  PROC_TRY(PyValue factor, py_sub(PyValue::integer(1), share));
  PROC_TRY(PyValue F, py_div(static_force, factor));
  PROC_TRY(PyValue W_r, py_div(F, mu));
  PROC_TRY(PyValue rear_share, py_div(F, mu));
  PROC_TRY(PyValue W_f, py_sub(W, rear_share));
  return Traction{std::move(F), std::move(W_f), std::move(W_r)};
}

// Load leaves the driven axle here, so the factor is 1 + mu h / L and needs no limit check. The
// numbers of the rear-drive example, with l_r = 1.25, give 4016 / 1.16, about 3462.
PyResult<Traction> front_wheel_drive(const PyValue& W, const PyValue& L, const PyValue& l_r, const PyValue& h,
                                     const PyValue& mu, const PyValue& f_r) {
  PROC_TRY(PyValue mu_W, py_mul(mu, W));
  PROC_TRY(PyValue f_r_h, py_mul(f_r, h));
  PROC_TRY(PyValue lever, py_add(l_r, f_r_h));
  PROC_TRY(PyValue moment, py_mul(mu_W, lever));
  PROC_TRY(PyValue static_force, py_div(moment, L));
  PROC_TRY(PyValue share, transfer_share(mu, h, L));
  PROC_TRY(PyValue factor, py_add(PyValue::integer(1), share));
  PROC_TRY(PyValue F, py_div(static_force, factor));
  PROC_TRY(PyValue W_f, py_div(F, mu));
  PROC_TRY(PyValue front_share, py_div(F, mu));
  PROC_TRY(PyValue W_r, py_sub(W, front_share));
  return Traction{std::move(F), std::move(W_f), std::move(W_r)};
}

// Both axles drive, so F is mu W however the load is shared, and the moment balance serves only to
// find the axle loads. For the same example F is 8000, W_r is 16450 / 2.5 = 6580 and W_f is 3420.
PyResult<Traction> all_wheel_drive(const PyValue& W, const PyValue& L, const PyValue& l_f, const PyValue& h,
                                   const PyValue& mu, const PyValue& f_r) {
  PROC_TRY(PyValue F, py_mul(mu, W));
  PROC_TRY(PyValue static_moment, py_mul(W, l_f));
  PROC_TRY(PyValue f_r_W, py_mul(f_r, W));
  PROC_TRY(PyValue surplus, py_sub(F, f_r_W));
  PROC_TRY(PyValue transfer_moment, py_mul(surplus, h));
  PROC_TRY(PyValue moment, py_add(static_moment, transfer_moment));
  PROC_TRY(PyValue W_r, py_div(moment, L));
  PROC_TRY(PyValue W_f, py_sub(W, W_r));
  return Traction{std::move(F), std::move(W_f), std::move(W_r)};
}

// A load of exactly zero counts as lifted.
PyResult<bool> both_axles_loaded(const PyValue& W_f, const PyValue& W_r) {
  PROC_TRY(bool front_loaded, value_lt(PyValue::integer(0), W_f));
  if (!front_loaded) return false;
  return value_lt(PyValue::integer(0), W_r);
}

}  // namespace

ValueResult transport_traction_limited_acceleration(PyValue m, PyValue L, PyValue l_f, PyValue h, PyValue mu,
                                                    PyValue f_r, PyValue drive) {
  PROC_CHECK(check_positive({{"m", m}, {"h", h}, {"mu", mu}}));
  PROC_CHECK(check_non_negative({{"f_r", f_r}}));
  PROC_CHECK(check_axle_position(L, l_f));
  PROC_TRY(PyValue g, gravity());
  PROC_TRY(PyValue W, py_mul(m, g));
  PROC_TRY(PyValue l_r, py_sub(L, l_f));
  // Any drive other than "rear" or "front" is all-wheel drive.
  PyResult<Traction> traction = qv::value_eq(drive, qv::new_str_value("rear"))
                                    ? rear_wheel_drive(W, L, l_f, h, mu, f_r)
                                : qv::value_eq(drive, qv::new_str_value("front"))
                                    ? front_wheel_drive(W, L, l_r, h, mu, f_r)
                                    : all_wheel_drive(W, L, l_f, h, mu, f_r);
  // Passes on a refusal from the chosen case, such as the wheelbase limit, before the result is
  // dereferenced.
  if (!traction) return std::move(traction).error();
  const Traction& t = *traction;
  PROC_TRY(PyValue f_r_W, py_mul(f_r, W));
  // Rolling resistance acts on the whole weight, whichever axle drives. For all-wheel drive this
  // leaves a = (mu - f_r) g, independent of the mass.
  PROC_TRY(PyValue surplus, py_sub(t.F, f_r_W));
  PROC_TRY(PyValue a, py_div(surplus, m));
  PROC_TRY(bool accelerates, value_lt(PyValue::integer(0), a));
  PROC_CHECK(require(accelerates, "the friction-limited tractive force does not exceed the rolling resistance"));
  // A high centre of gravity can fail this: with mu = 1, f_r = 0, h = 1.2, l_f = 1.5 and L = 2.5,
  // all-wheel drive gives W_r = 1.08 W and a negative W_f.
  PROC_TRY(bool in_contact, both_axles_loaded(t.W_f, t.W_r));
  PROC_CHECK(require(in_contact, "an axle would lift off"));
  PROC_TRY(PyValue F_out, round_result(t.F));
  PROC_TRY(PyValue a_out, round_result(a));
  PROC_TRY(PyValue W_f_out, round_result(t.W_f));
  PROC_TRY(PyValue W_r_out, round_result(t.W_r));
  return outputs({{"F_max", F_out}, {"a_max", a_out}, {"W_f", W_f_out}, {"W_r", W_r_out}});
}

}  // namespace transport
