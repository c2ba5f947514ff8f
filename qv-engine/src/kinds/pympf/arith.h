#pragma once
// The Mpf forms of the arithmetic operators, power, unary minus and abs.
#include <optional>
#include <string_view>

#include "py/arith.h"
#include "py/value.h"

namespace qv {

// True when the Mpf form takes these operands: one is an Mpf, neither a Complex.
inline bool mpf_form_applies(const PyValue& a, const PyValue& b) {
  return (a.is(Kind::Mpf) || b.is(Kind::Mpf)) && !a.is(Kind::Complex) && !b.is(Kind::Complex);
}

// a op b for op "+", "-", "*", "/" and "**" (any other text is taken as the
// power), computed one word above the working precision and delivered through
// mpf_to_value.
FormResult mpf_binary(const PyValue& a, const PyValue& b, std::string_view op);

// Unary minus and abs of an Mpf value, delivered through mpf_to_value.
PyValue mpf_neg(const PyValue& mpf);
PyValue mpf_abs(const PyValue& mpf);

}  // namespace qv
