// The two-mass quarter-car model of a suspension: steady-state response to a
// road wave at one frequency, and the two undamped natural frequencies.
#include <array>
#include <utility>

#include "procedures/checks.h"
#include "procedures/rounding.h"
#include "procedures/vehicle/dynamics.h"
#include "procedures/runtime_ops.h"
#include "py/builtins.h"
#include "pymp/complex.h"

namespace transport {

namespace {

constexpr double kPi = 3.141592653589793;

ValueResult two_pi() { return py_mul(PyValue::integer(2), PyValue::floating(kPi)); }

// A diagonal entry of the dynamic-stiffness matrix: stiffness - w^2 mass.
ValueResult less_inertia(const PyValue& stiffness, const PyValue& omega, const PyValue& mass) {
  PROC_TRY(PyValue omega_squared, py_mul(omega, omega));
  PROC_TRY(PyValue inertia, py_mul(omega_squared, mass));
  return py_sub(stiffness, inertia);
}

// |numerator k_t / det|: the amplitude of one mass per unit road amplitude.
ValueResult amplitude_ratio(const PyValue& numerator, const PyValue& k_t, const PyValue& det) {
  PROC_TRY(PyValue scaled, py_mul(numerator, k_t));
  PROC_TRY(PyValue amplitude, py_div(scaled, det));
  return qv::builtin_abs(amplitude);
}

// sqrt(w^2) / (2 pi), from a root of the characteristic equation.
ValueResult frequency_hz(const PyValue& omega_squared) {
  PROC_TRY(PyValue omega, math_call(qv::MathFunction::Sqrt, omega_squared));
  PROC_TRY(PyValue full_turn, two_pi());
  return py_div(omega, full_turn);
}

}  // namespace

ValueResult transport_quarter_car_transmissibility(PyValue m_s, PyValue m_u, PyValue k_s, PyValue c_s, PyValue k_t,
                                                   PyValue f) {
  PROC_CHECK(check_positive({{"m_s", m_s}, {"m_u", m_u}, {"k_s", k_s}, {"k_t", k_t}, {"f", f}}));
  // No damping at all is a valid suspension.
  PROC_CHECK(check_non_negative({{"c_s", c_s}}));
  PROC_TRY(PyValue full_turn, two_pi());
  PROC_TRY(PyValue omega, py_mul(full_turn, f));
  PROC_TRY(PyValue omega_c_s, py_mul(omega, c_s));
  const std::array<PyValue, 2> parts{k_s, omega_c_s};
  PROC_TRY(PyValue Z, qv::builtin_complex(parts));
  // [[a, b], [b, d]] [X_body, X_wheel] = [0, k_t]
  PROC_TRY(PyValue a, less_inertia(Z, omega, m_s));
  PROC_TRY(PyValue b, py_neg(Z));
  PROC_TRY(PyValue Z_k_t, py_add(Z, k_t));
  PROC_TRY(PyValue d, less_inertia(Z_k_t, omega, m_u));
  PROC_TRY(PyValue a_d, py_mul(a, d));
  PROC_TRY(PyValue b_b, py_mul(b, b));
  PROC_TRY(PyValue det, py_sub(a_d, b_b));
  PROC_TRY(PyValue det_modulus, qv::builtin_abs(det));
  PROC_TRY(bool solvable, value_lt(PyValue::integer(0), det_modulus));
  PROC_CHECK(require(solvable, "the frequency is exactly at an undamped resonance"));
  // Cramer's rule with the road entering through the tyre.
  PROC_TRY(PyValue minus_b, py_neg(b));
  PROC_TRY(PyValue T_body, amplitude_ratio(minus_b, k_t, det));
  PROC_TRY(PyValue T_wheel, amplitude_ratio(a, k_t, det));

  PROC_TRY(PyValue T_body_out, round_result(T_body));
  PROC_TRY(PyValue T_wheel_out, round_result(T_wheel));
  return outputs({{"T_body", T_body_out}, {"T_wheel", T_wheel_out}});
}

namespace {

// The squared natural frequencies (w^2 of the body, of the wheel), unrounded.
struct SquaredFrequencies {
  PyValue low, high;
};

PyResult<SquaredFrequencies> squared_frequencies_on_values(const PyValue& m_s, const PyValue& m_u,
                                                           const PyValue& k_s, const PyValue& k_t) {
  // A w^4 + B w^2 + C = 0
  PROC_TRY(PyValue A, py_mul(m_s, m_u));
  PROC_TRY(PyValue k_s_m_u, py_mul(k_s, m_u));
  PROC_TRY(PyValue k_s_k_t, py_add(k_s, k_t));
  PROC_TRY(PyValue k_s_k_t_m_s, py_mul(k_s_k_t, m_s));
  PROC_TRY(PyValue stiffness_sum, py_add(k_s_m_u, k_s_k_t_m_s));
  PROC_TRY(PyValue B, py_neg(stiffness_sum));
  PROC_TRY(PyValue C, py_mul(k_s, k_t));
  PROC_TRY(PyValue B_B, py_mul(B, B));
  PROC_TRY(PyValue four_A, py_mul(PyValue::integer(4), A));
  PROC_TRY(PyValue four_A_C, py_mul(four_A, C));
  PROC_TRY(PyValue discriminant, py_sub(B_B, four_A_C));
  PROC_TRY(PyValue s, math_call(qv::MathFunction::Sqrt, discriminant));
  // The smaller root from the product of the roots, free of cancellation.
  PROC_TRY(PyValue minus_B, py_neg(B));
  PROC_TRY(PyValue larger_sum, py_add(minus_B, s));
  PROC_TRY(PyValue twice_A, py_mul(PyValue::integer(2), A));
  PROC_TRY(PyValue omega_squared_hi, py_div(larger_sum, twice_A));
  PROC_TRY(PyValue A_hi, py_mul(A, omega_squared_hi));
  PROC_TRY(PyValue omega_squared_lo, py_div(C, A_hi));
  return SquaredFrequencies{std::move(omega_squared_lo), std::move(omega_squared_hi)};
}

// The same on doubles for Float inputs: the same counted operations in the
// same order, the square root and the divisions failing as the runtime's do.
PyResult<SquaredFrequencies> squared_frequencies_on_doubles(double m_s, double m_u, double k_s, double k_t) {
  auto refused = [] { return qv::operation_step_refused(); };
  constexpr int kStepsBeforeRoot = 10;
  for (int step = 0; step < kStepsBeforeRoot; ++step) {
    if (refused()) return qv::work_limit_error();
  }
  const double A = m_s * m_u;
  const double B = -(k_s * m_u + (k_s + k_t) * m_s);
  const double C = k_s * k_t;
  PROC_TRY(PyValue s, math_call(qv::MathFunction::Sqrt, PyValue::floating(B * B - 4.0 * A * C)));
  if (refused()) return qv::work_limit_error();
  const double larger_sum = -B + s.as_float();
  if (refused()) return qv::work_limit_error();
  const double twice_A = 2.0 * A;
  if (refused()) return qv::work_limit_error();
  if (twice_A == 0.0) return PyError::zero_division();
  const double high = larger_sum / twice_A;
  if (refused()) return qv::work_limit_error();
  const double A_hi = A * high;
  if (refused()) return qv::work_limit_error();
  if (A_hi == 0.0) return PyError::zero_division();
  return SquaredFrequencies{PyValue::floating(C / A_hi), PyValue::floating(high)};
}

}  // namespace

ValueResult transport_quarter_car_frequencies(PyValue m_s, PyValue m_u, PyValue k_s, PyValue k_t) {
  return detail::quarter_car_frequencies(std::move(m_s), std::move(m_u), std::move(k_s), std::move(k_t), true);
}

ValueResult detail::quarter_car_frequencies(PyValue m_s, PyValue m_u, PyValue k_s, PyValue k_t,
                                            bool doubles_allowed) {
  PROC_CHECK(check_positive({{"m_s", m_s}, {"m_u", m_u}, {"k_s", k_s}, {"k_t", k_t}}));
  const bool on_doubles =
      doubles_allowed && m_s.is(Kind::Float) && m_u.is(Kind::Float) && k_s.is(Kind::Float) && k_t.is(Kind::Float);
  PROC_TRY(SquaredFrequencies omega_squared,
           on_doubles ? squared_frequencies_on_doubles(m_s.as_float(), m_u.as_float(), k_s.as_float(), k_t.as_float())
                      : squared_frequencies_on_values(m_s, m_u, k_s, k_t));
  PROC_TRY(PyValue f_body, frequency_hz(omega_squared.low));
  PROC_TRY(PyValue f_body_out, round_result(f_body));
  PROC_TRY(PyValue f_wheel, frequency_hz(omega_squared.high));
  PROC_TRY(PyValue f_wheel_out, round_result(f_wheel));
  return outputs({{"f_body", f_body_out}, {"f_wheel", f_wheel_out}});
}

}  // namespace transport
