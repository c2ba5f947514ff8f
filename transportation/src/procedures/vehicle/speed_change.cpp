#include "procedures/vehicle/speed_change.h"

#include <algorithm>
#include <cmath>

#include "procedures/checks.h"
#include "procedures/rounding.h"
#include "procedures/runtime_ops.h"
#include "py/builtins.h"
#include "py/containers.h"
#include "pymp/quad.h"
#include "pympf/precision.h"

namespace transport {

ValueResult call_at(const PyValue& f, const PyValue& x) { return qv::value_call(f, std::span<const PyValue>(&x, 1)); }

namespace {

const PyValue kZero = PyValue::integer(0);

ValueResult midpoint(const PyValue& lo, const PyValue& hi) {
  PROC_TRY(PyValue sum, py_add(lo, hi));
  return py_mul(PyValue::floating(0.5), sum);
}

// F(v) for an integrand: a force that overflowed to an infinity would make
// the integrand a silent zero, and a speed change of 0 s over 0 m.
ValueResult force_at(const PyValue& F, const PyValue& v) {
  PROC_TRY(PyValue force, call_at(F, v));
  if (force.is(Kind::Float) && std::isinf(force.as_float())) return PyError::overflow();
  return force;
}

// Tanh-sinh resolves an interval only down to about 1e-29 of its width, so
// from speeds beyond about 1e20 m/s the force law's low-speed part was lost
// (braking from 1e50 m/s came out 40 % short, in 1e-17 s). Pieces that grow
// by at most this ratio keep every part within reach.
constexpr double kPieceRatio = 1e15;

// The speeds with a break at each power of kPieceRatio strictly between two
// neighbours, in the direction they run. Ordinary speeds get none, so their
// integrals are the same to the last bit.
qv::ValueVec with_breaks_in_wide_ranges(const qv::ValueVec& speeds) {
  qv::ValueVec out;
  for (std::size_t i = 0; i < speeds.size(); ++i) {
    if (i > 0 && speeds[i - 1].is(Kind::Float) && speeds[i].is(Kind::Float)) {
      const double a = speeds[i - 1].as_float();
      const double b = speeds[i].as_float();
      qv::ValueVec breaks;
      for (double p = kPieceRatio; std::isfinite(p) && p < std::fmax(a, b); p *= kPieceRatio) {
        if (std::fmin(a, b) < p) breaks.push_back(PyValue::floating(p));
      }
      if (b < a) std::reverse(breaks.begin(), breaks.end());
      out.insert(out.end(), breaks.begin(), breaks.end());
    }
    out.push_back(speeds[i]);
  }
  return out;
}

ValueResult integrate(const PyValue& integrand, const PyValue& points) {
  // Each integral walks a list of its own.
  PROC_TRY(qv::ValueVec speeds, qv::value_iter_collect(points));
  return qv::mp_quad_points(integrand, qv::new_list_value(with_breaks_in_wide_ranges(speeds)));
}

}  // namespace

ValueResult bisect_root(const PyValue& f, PyValue lo, PyValue hi, const PyValue& n) {
  PROC_TRY(PyValue fa, call_at(f, lo));
  PROC_TRY(PyValue fb, call_at(f, hi));
  if (value_eq(fa, kZero)) return lo;
  if (value_eq(fb, kZero)) return hi;
  PROC_TRY(PyValue end_product, py_mul(fa, fb));
  PROC_TRY(bool sign_change, value_lt(end_product, kZero));
  PROC_CHECK(require(sign_change, "no root in the admissible range"));
  PROC_TRY(const std::int64_t count, qv::value_as_index(n));
  for (std::int64_t i = 0; i < count; ++i) {
    PROC_TRY(PyValue mid, midpoint(lo, hi));
    // The bracket can no longer be split once the midpoint meets an end.
    if (value_eq(mid, lo) || value_eq(mid, hi)) break;
    PROC_TRY(PyValue fm, call_at(f, mid));
    if (value_eq(fm, kZero)) return mid;
    PROC_TRY(bool fm_negative, value_lt(fm, kZero));
    PROC_TRY(bool fa_negative, value_lt(fa, kZero));
    if (fm_negative == fa_negative) {
      lo = std::move(mid);
      fa = std::move(fm);
    } else {
      hi = std::move(mid);
    }
  }
  return midpoint(lo, hi);
}

PyValue time_integrand(PyValue c0, PyValue c1, PyValue F) {
  return qv::new_function_value([c0 = std::move(c0), c1 = std::move(c1), F = std::move(F)](
                                    std::span<const PyValue> args) -> ValueResult {
    const PyValue v = first_argument(args);
    PROC_TRY(PyValue p, py_mul(c0, c1));
    PROC_TRY(PyValue force, force_at(F, v));
    return py_div(p, force);
  });
}

PyValue distance_integrand(PyValue c0, PyValue c1, PyValue F) {
  return qv::new_function_value([c0 = std::move(c0), c1 = std::move(c1), F = std::move(F)](
                                    std::span<const PyValue> args) -> ValueResult {
    const PyValue v = first_argument(args);
    PROC_TRY(PyValue p, py_mul(c0, c1));
    PROC_TRY(PyValue q, py_mul(p, v));
    PROC_TRY(PyValue force, force_at(F, v));
    return py_div(q, force);
  });
}

PyResult<std::pair<PyValue, PyValue>> speed_change_integrals(const PyValue& c0, const PyValue& c1, const PyValue& F,
                                                             const PyValue& points, IntegralOrder order) {
  PyValue time_integral;
  PyValue distance_integral;
  {
    PROC_TRY(qv::MpPrecisionGuard working_digits, qv::MpPrecisionGuard::enter("workdps", PyValue::integer(25)));
    if (order == IntegralOrder::TimeFirst) {
      PROC_TRY(PyValue t, integrate(time_integrand(c0, c1, F), points));
      PROC_TRY(PyValue d, integrate(distance_integrand(c0, c1, F), points));
      time_integral = std::move(t);
      distance_integral = std::move(d);
    } else {
      PROC_TRY(PyValue d, integrate(distance_integrand(c0, c1, F), points));
      PROC_TRY(PyValue t, integrate(time_integrand(c0, c1, F), points));
      time_integral = std::move(t);
      distance_integral = std::move(d);
    }
  }  // the old precision is back before the conversions
  PROC_TRY(PyValue t_float, qv::builtin_float(time_integral));
  PROC_TRY(PyValue d_float, qv::builtin_float(distance_integral));
  PROC_TRY(PyValue t_out, round_result(t_float));
  PROC_TRY(PyValue d_out, round_result(d_float));
  return std::pair<PyValue, PyValue>(std::move(t_out), std::move(d_out));
}

}  // namespace transport
