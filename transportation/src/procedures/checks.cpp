#include "procedures/checks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "py/compare.h"
#include "py/math_call.h"
#include "py/repr.h"
#include "py/work_limit.h"

namespace transport {

namespace {

PyError refusal(std::string_view symbol, std::string_view rule) {
  std::string text(symbol);
  text += rule;
  return PyError::value(std::move(text));
}

// Refuses the first input for which `fails(value)` is true; comparisons count
// one work step per input.
template <class Fails>
PyStatus check_each(NamedInputs inputs, Fails fails, std::string_view rule) {
  for (const NamedValue& input : inputs) {
    PyResult<bool> failed = fails(input.second);
    if (!failed.ok()) return std::move(failed).error();
    if (*failed) return refusal(input.first, rule);
  }
  return qv::ok_status();
}

// Ints and finite Floats, nearly every input, are known finite at a glance.
bool all_plainly_finite(NamedInputs inputs) {
  return std::all_of(inputs.begin(), inputs.end(), [](const NamedValue& input) {
    const PyValue& value = input.second;
    return value.is(Kind::Int) || (value.is(Kind::Float) && std::isfinite(value.as_float()));
  });
}

// The value of an Int or Float as a double: exact in sign and in being zero,
// all a comparison with zero reads.
double plain_value(const PyValue& value) {
  return value.is(Kind::Float) ? value.as_float() : static_cast<double>(value.as_int());
}

// Every input finite first, then the sign rule for each in turn. Ints and
// finite Floats, nearly every input, are compared with zero directly: the
// comparison value_le or value_lt makes for them, with its one counted step.
template <class Fails, class PlainFails>
PyStatus check_sign(NamedInputs inputs, Fails fails, PlainFails plain_fails, std::string_view rule) {
  if (!all_plainly_finite(inputs)) {
    PyStatus finite = check_finite(inputs);
    if (!finite.ok()) return finite;
    return check_each(inputs, fails, rule);
  }
  for (const NamedValue& input : inputs) {
    if (qv::work_step_exceeds_limit()) [[unlikely]] return qv::work_limit_error();
    if (plain_fails(plain_value(input.second))) return refusal(input.first, rule);
  }
  return qv::ok_status();
}

}  // namespace

PyResult<bool> is_finite_number(const PyValue& value) {
  switch (value.kind()) {
    // Ints and Floats answer inline; a BigInt may not fit a float at all.
    case Kind::Int: return true;
    case Kind::Float: return static_cast<bool>(std::isfinite(value.as_float()));
    case Kind::BigInt: {
      PyResult<PyValue> finite = qv::math_call("isfinite", value);
      if (!finite.ok()) return std::move(finite).error();
      return qv::py_truth(*finite);
    }
    default: return false;  // Bool, None, Complex, Fraction, Mpf, Str, containers
  }
}

PyStatus check_finite(NamedInputs inputs) {
  if (all_plainly_finite(inputs)) return qv::ok_status();
  return check_each(
      inputs,
      [](const PyValue& value) -> PyResult<bool> {
        PyResult<bool> finite = is_finite_number(value);
        if (!finite.ok()) return finite;
        return !*finite;
      },
      " must be a finite number");
}

PyStatus check_positive(NamedInputs inputs) {
  return check_sign(
      inputs, [](const PyValue& value) { return qv::value_le(value, PyValue::integer(0)); },
      [](double x) { return x <= 0.0; }, " must be positive");
}

PyStatus check_non_negative(NamedInputs inputs) {
  return check_sign(
      inputs, [](const PyValue& value) { return qv::value_lt(value, PyValue::integer(0)); },
      [](double x) { return x < 0.0; }, " must not be negative");
}

PyStatus require(const PyValue& condition, const PyValue& message) {
  if (qv::py_truth(condition)) return qv::ok_status();
  return PyError::value(qv::value_str(message));
}

PyStatus require(const PyValue& condition, std::string_view message) {
  if (qv::py_truth(condition)) return qv::ok_status();
  return PyError::value(std::string(message));
}

PyStatus require(bool condition, std::string_view message) {
  if (condition) return qv::ok_status();
  return PyError::value(std::string(message));
}

}  // namespace transport
