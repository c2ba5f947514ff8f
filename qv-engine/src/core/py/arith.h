#pragma once
// Arithmetic operators with Python semantics: + - * / // % and unary minus.
// The four counted operators (+ - * /) spend one work step each before they
// look at their operands. Float and small-Int operands take the inline fast
// paths below; every other combination goes to the ordered forms in arith.cpp.
#include <cstdint>
#include <optional>
#include <string_view>

#include "py/value.h"
#include "py/work_limit.h"

namespace qv {

// Exact integer results above this many bits are refused before allocating.
inline constexpr std::uint64_t kIntegerBitCap = 4194304;
PyError integer_too_large_error();

// As new_int_value, but a magnitude of more than kIntegerBitCap bits gives
// Unsupported "an integer beyond 64 bits".
ValueResult int_from_bigint_capped(const BigInt& z);

// The library kinds' form that every operator tries first, after its inline
// fast paths: the binary_op slots in OperatorRank order.
inline FormResult library_binary_form(const PyValue& a, const PyValue& b, std::string_view op) {
  return ranked_slot(a, b, [&](const OpaquePayload& payload) { return payload.binary_op(a, b, op); });
}

// The ordered forms of each counted operator, after its step was counted.
namespace arith_forms {
ValueResult add(const PyValue& a, const PyValue& b);
ValueResult sub(const PyValue& a, const PyValue& b);
ValueResult mul(const PyValue& a, const PyValue& b);
ValueResult div(const PyValue& a, const PyValue& b);
}  // namespace arith_forms

// An Int with a Float, in either order, as two doubles: the Int is taken
// as its nearest double, as the float form of the operators takes it.
inline bool int_float_operands(const PyValue& a, const PyValue& b, double& x, double& y) {
  if (a.is(Kind::Float) && b.is(Kind::Int)) {
    x = a.as_float();
    y = static_cast<double>(b.as_int());
    return true;
  }
  if (a.is(Kind::Int) && b.is(Kind::Float)) {
    x = static_cast<double>(a.as_int());
    y = b.as_float();
    return true;
  }
  return false;
}

inline ValueResult py_add(const PyValue& a, const PyValue& b) {
  if (work_step_exceeds_limit()) [[unlikely]] return work_limit_error();
  if (a.is(Kind::Float) && b.is(Kind::Float)) return PyValue::floating(a.as_float() + b.as_float());
  double x, y;
  if (int_float_operands(a, b, x, y)) return PyValue::floating(x + y);
  std::int64_t r;
  if (a.is(Kind::Int) && b.is(Kind::Int) && !__builtin_add_overflow(a.as_int(), b.as_int(), &r)) {
    return PyValue::integer(r);
  }
  return arith_forms::add(a, b);
}

inline ValueResult py_sub(const PyValue& a, const PyValue& b) {
  if (work_step_exceeds_limit()) [[unlikely]] return work_limit_error();
  if (a.is(Kind::Float) && b.is(Kind::Float)) return PyValue::floating(a.as_float() - b.as_float());
  double x, y;
  if (int_float_operands(a, b, x, y)) return PyValue::floating(x - y);
  std::int64_t r;
  if (a.is(Kind::Int) && b.is(Kind::Int) && !__builtin_sub_overflow(a.as_int(), b.as_int(), &r)) {
    return PyValue::integer(r);
  }
  return arith_forms::sub(a, b);
}

inline ValueResult py_mul(const PyValue& a, const PyValue& b) {
  if (work_step_exceeds_limit()) [[unlikely]] return work_limit_error();
  if (a.is(Kind::Float) && b.is(Kind::Float)) return PyValue::floating(a.as_float() * b.as_float());
  double x, y;
  if (int_float_operands(a, b, x, y)) return PyValue::floating(x * y);
  std::int64_t r;
  if (a.is(Kind::Int) && b.is(Kind::Int) && !__builtin_mul_overflow(a.as_int(), b.as_int(), &r)) {
    return PyValue::integer(r);
  }
  return arith_forms::mul(a, b);
}

// Whether an integer converts to a double exactly (|i| <= 2^53).
inline bool int_is_exact_double(std::int64_t i) {
  constexpr std::uint64_t kExactDoubleBound = std::uint64_t{1} << 53;
  return static_cast<std::uint64_t>(i) + kExactDoubleBound <= 2 * kExactDoubleBound;
}

inline ValueResult py_div(const PyValue& a, const PyValue& b) {
  if (work_step_exceeds_limit()) [[unlikely]] return work_limit_error();
  if (a.is(Kind::Float) && b.is(Kind::Float) && b.as_float() != 0.0) {
    return PyValue::floating(a.as_float() / b.as_float());
  }
  double x, y;
  if (int_float_operands(a, b, x, y) && y != 0.0) return PyValue::floating(x / y);
  // Two Ints that are exact doubles: one division rounds the exact quotient
  // once, as Python's true division of integers does.
  if (a.is(Kind::Int) && b.is(Kind::Int) && b.as_int() != 0 && int_is_exact_double(a.as_int()) &&
      int_is_exact_double(b.as_int())) {
    return PyValue::floating(static_cast<double>(a.as_int()) / static_cast<double>(b.as_int()));
  }
  return arith_forms::div(a, b);
}

// The step of one counted operation that a loop computes on doubles in place
// of the operators: true when it went past the limit (then the result is
// work_limit_error(), as the operator would give). Out of line in sanitized
// builds (ASan comes with UBSan there): inlined several times in a row, GCC
// 12's null checks of the per-thread counter test stale flags and report a
// false error.
#ifdef __SANITIZE_ADDRESS__
bool operation_step_refused();
#else
inline bool operation_step_refused() { return work_step_exceeds_limit(); }
#endif

// Floor division and remainder with Python's signs (the quotient is rounded
// toward minus infinity, the remainder takes the divisor's sign). They count
// no work step.
ValueResult py_floordiv(const PyValue& a, const PyValue& b);
ValueResult py_mod(const PyValue& a, const PyValue& b);

// Unary minus; counts no step.
ValueResult py_neg(const PyValue& a);

// The exact rational of the decimal text that repr() writes for x (0.1 gives
// 1/10); nothing for NaN and the infinities.
std::optional<Rational> fraction_from_text(double x);

}  // namespace qv
