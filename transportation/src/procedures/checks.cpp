#include "procedures/checks.h"

#include <cmath>
#include <string>

#include "py/compare.h"
#include "py/repr.h"
#include "pymath/math_call.h"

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
  PyStatus finite = check_finite(inputs);
  if (!finite.ok()) return finite;
  const PyValue zero = PyValue::integer(0);
  return check_each(
      inputs, [&](const PyValue& value) { return qv::value_le(value, zero); }, " must be positive");
}

PyStatus check_non_negative(NamedInputs inputs) {
  PyStatus finite = check_finite(inputs);
  if (!finite.ok()) return finite;
  const PyValue zero = PyValue::integer(0);
  return check_each(
      inputs, [&](const PyValue& value) { return qv::value_lt(value, zero); }, " must not be negative");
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
