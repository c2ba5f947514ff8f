#pragma once
// The runtime's symbolic values: Sym holds an expression, Poly a polynomial.
// Both payloads are immutable once made.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "py/arith.h"
#include "py/value.h"
#include "sym/expr.h"
#include "sym/poly.h"

namespace qv {

struct SymObject : SymPayload {
  SymExpr expr;
  explicit SymObject(SymExpr e) : expr(std::move(e)) {}
  bool truth() const override;
  std::string repr() const override;

  OperatorRank operator_rank() const override { return OperatorRank::Symbolic; }
  FormResult binary_op(const PyValue& a, const PyValue& b, std::string_view op) const override;
  FormResult negative(const PyValue& self) const override;
  // A number truncated exactly; any other expression through its float.
  FormResult to_int(const PyValue& self) const override;
  PyResult<double> to_float(const PyValue& self) const override;
  std::optional<bool> equals(const PyValue& a, const PyValue& b) const override;
  // As floats.
  std::optional<PyResult<Ordering>> compare(const PyValue& a, const PyValue& b) const override;
  std::optional<std::string> json_text(const PyValue& self) const override;  // the str() text
  FormResult call_method(const PyValue& self, std::string_view name, std::span<const PyValue> args) const override;
};

struct PolyObject : PolyPayload {
  Poly poly;
  explicit PolyObject(Poly p) : poly(std::move(p)) {}
  bool truth() const override;
  std::string repr() const override;

  OperatorRank operator_rank() const override { return OperatorRank::Symbolic; }
  FormResult binary_op(const PyValue& a, const PyValue& b, std::string_view op) const override;
  FormResult negative(const PyValue& self) const override;
  // Equal only to a Poly (poly_equal).
  std::optional<bool> equals(const PyValue& a, const PyValue& b) const override;
  std::optional<std::string> json_text(const PyValue& self) const override;  // the expression's text
  FormResult call_method(const PyValue& self, std::string_view name, std::span<const PyValue> args) const override;
};

PyValue sym_value(SymExpr e);
// The result of an operation inside a SymWorkCharge, once its symbolic work
// is charged: the work limit's error when the charge passed the limit.
PyResult<PyValue> charged(PyResult<PyValue> result);
// A Sym value of an operation's result, or the depth guard's error when the
// expression is nested deeper than kMaxSymDepth: no walk may recurse further.
PyResult<PyValue> sym_result(SymExpr e);
bool too_deep(const SymExpr& e);
// The refusal of an operation whose expansion passed its bound.
PyError expansion_too_large_error();
PyError derivative_too_large_error();
PyValue poly_value(Poly p);
inline const SymExpr& sym_of(const PyValue& v) { return v.payload<SymObject>().expr; }
inline const Poly& poly_of(const PyValue& v) { return v.payload<PolyObject>().poly; }

// The expression of a number (a float as its exact binary value) or a Sym;
// nothing for every other kind and for a NaN or infinite float.
std::optional<SymExpr> value_to_expr(const PyValue& v);
// As value_to_expr, and a Poly as its sum of terms; other kinds fail with
// Type "cannot use {} as an expression".
PyResult<SymExpr> require_expr(const PyValue& v);
// A polynomial's expression: its sum of terms, or of its coefficient
// expressions when it has them.
SymExpr poly_expression(const Poly& p);

// The operators' symbolic form: nothing when neither operand is a Sym or Poly.
FormResult sym_binary(const PyValue& a, const PyValue& b, std::string_view op);

// The Poly of a value on a generator: the value itself when it is a Poly on
// it, a number or an expression polynomial in it with rational coefficients.
std::optional<Poly> poly_operand(const std::string& generator, const PyValue& v);

// Equality of two Poly payloads: generator, coefficients and expression lists.
bool poly_equal(const Poly& a, const Poly& b);
// A double of a Sym, or Type "Cannot convert expression to float".
PyResult<double> sym_to_float(const SymExpr& e);
// The type name used in messages ("Expr" for a Sym, "int" for both integer kinds).
const char* value_type_name(Kind kind);

}  // namespace qv
