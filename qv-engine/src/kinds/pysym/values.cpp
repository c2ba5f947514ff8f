/*
 * Gives Sym and Poly values their Python behaviour and converts between values and expressions.
 * Binary operators of both kinds meet in sym_binary, which tries polynomial arithmetic when an
 * operand is a Poly and falls back to expressions when that does not apply. value_to_expr signals
 * failure with an empty result, while require_expr also accepts a Poly and turns failure into a
 * type error. Binary operators and symbolic negation open a work charge first and pass their
 * result through charged, so that a passed limit replaces it.
 */
#include "pysym/values.h"

#include <cmath>
#include <iterator>
#include <string>

#include "py/builtins.h"
#include "py/compare.h"
#include "py/convert.h"
#include "py/repr.h"
#include "pysym/module.h"
#include "sym/calculus.h"
#include "sym/coeffs.h"
#include "sym/construct.h"
#include "sym/evalf.h"
#include "sym/print.h"

namespace qv {

bool SymObject::truth() const { return !is_zero(expr); }
std::string SymObject::repr() const {
  SymWorkCharge charge;  // printing cannot fail: a passed limit stops the next step
  return sym_to_string(expr);
}

// coeffs is empty both for the zero polynomial and for one with irrational coefficients, so exprs
// has to be asked as well.
bool PolyObject::truth() const { return !poly.coeffs.empty() || poly.exprs.has_value(); }
std::string PolyObject::repr() const {
  return "Poly(" + sym_to_string(poly_expression(poly)) + ", " + poly.generator + ", domain='QQ')";
}

// Wraps without a depth test; sym_result is the form to use where an operation may have nested the
// expression further.
PyValue sym_value(SymExpr e) { return PyValue::from_object(Kind::Sym, new SymObject(std::move(e))); }
bool too_deep(const SymExpr& e) { return e.depth() > kMaxSymDepth; }

PyError expansion_too_large_error() {
  return PyError::unsupported("an expansion into more than " + std::to_string(ExpansionBound::kMaxTermProducts) +
                              " products of terms");
}

PyError derivative_too_large_error() {
  return PyError::unsupported("a derivative costing more than " + std::to_string(DerivativeBound::kMaxWorkSteps) +
                              " steps of symbolic work");
}

// The result is already computed when it arrives here. A passed work limit replaces it, even when
// it is itself an error.
PyResult<PyValue> charged(PyResult<PyValue> result) {
  if (charge_sym_work()) return work_limit_error();
  return result;
}

PyResult<PyValue> sym_result(SymExpr e) {
  if (too_deep(e)) return DepthGuard::error();
  return sym_value(std::move(e));
}

PyValue poly_value(Poly p) { return PyValue::from_object(Kind::Poly, new PolyObject(std::move(p))); }

// Python's names of the kinds, for messages. A kind added later answers with
// its own name instead of reading past the table.
const char* value_type_name(Kind kind) {
  // The table is indexed by the kind's number, so its order must follow the Kind enumeration.
  // "int" stands twice because Int and BigInt are separate kinds with one Python name.
  static const char* const names[] = {"NoneType", "bool",  "int",        "int",      "float", "complex",
                                      "Fraction", "str",   "list",       "tuple",    "dict",  "set",
                                      "function", "re.Pattern", "re.Match", "Expr", "Poly",  "mpf"};
  const auto index = static_cast<std::size_t>(kind);
  return index < std::size(names) ? names[index] : kind_name(kind);
}

// The conversion is exact: 0.5 becomes 1/2, and a float without an integer ratio gives nothing. A
// Poly also gives nothing, so callers that accept one must handle it themselves.
std::optional<SymExpr> value_to_expr(const PyValue& v) {
  switch (v.kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::BigInt: return SymExpr::number(Rational(value_to_bigint(v)));
    case Kind::Fraction: return SymExpr::number(v.payload<FractionObject>().q);
    case Kind::Float: {
      auto q = float_as_integer_ratio(v.as_float());
      if (!q) return std::nullopt;
      return SymExpr::number(std::move(*q));
    }
    case Kind::Sym: return sym_of(v);
    default: return std::nullopt;
  }
}

SymExpr poly_expression(const Poly& p) { return p.exprs ? poly_exprs_to_sym(p) : poly_to_sym(p); }

PyResult<SymExpr> require_expr(const PyValue& v) {
  if (v.is(Kind::Poly)) return poly_expression(poly_of(v));
  if (auto e = value_to_expr(v)) return std::move(*e);
  return PyError::type(std::string("cannot use ") + value_type_name(v.kind()) + " as an expression");
}

// The coefficients carry no variable name, so a Poly qualifies only under the same generator.
// Other values are converted to a polynomial in that generator where possible.
std::optional<Poly> poly_operand(const std::string& generator, const PyValue& v) {
  if (v.is(Kind::Poly)) {
    const Poly& p = poly_of(v);
    // A polynomial with irrational coefficients takes part only as an expression.
    if (p.generator != generator || p.exprs) return std::nullopt;
    return p;
  }
  auto e = value_to_expr(v);
  if (!e) return std::nullopt;
  // A conversion whose coefficients would not fit the bound is no polynomial
  // operand; the operator then works on expressions.
  ExpansionBound bound;
  auto converted = expr_to_poly(*e, generator);
  if (bound.exceeded()) return std::nullopt;
  if (auto* p = std::get_if<Poly>(&converted)) return std::move(*p);
  return std::nullopt;
}

namespace {

constexpr long kMaxPolyPower = 512;
// Powers whose polynomial would exceed this degree stay symbolic powers:
// repeated multiplication to such degrees would run for hours.
constexpr std::size_t kMaxPolyPowerDegree = 4096;

bool poly_power_applies(const Poly& p, const Rational& n) {
  // Limiting n to whole numbers from 0 to 512 first lets get_ui below read it without loss.
  if (!is_integer(n) || sgn(n) < 0 || n > kMaxPolyPower) return false;
  const std::size_t degree = p.coeffs.empty() ? 0 : p.coeffs.size() - 1;
  // Degree 8 to the power 512 gives exactly 4096 and is multiplied out; degree 9 would give 4608
  // and stays symbolic.
  return degree * n.get_num().get_ui() <= kMaxPolyPowerDegree;
}

SymExpr expression_op(SymExpr a, SymExpr b, std::string_view op) {
  if (op == "+") return sym_add2(std::move(a), std::move(b));
  if (op == "-") return sym_sub2(std::move(a), std::move(b));
  if (op == "*") return sym_mul2(std::move(a), std::move(b));
  // A zero divisor gives complex infinity instead of an error, whatever the numerator is.
  if (op == "/") return is_zero(b) ? SymExpr::complex_infinity() : sym_quotient(std::move(a), std::move(b));
  return sym_pow(std::move(a), std::move(b));
}

// An empty result means that the operands do not work as polynomials here, and the caller retries
// with expressions. At least one operand must be a Poly, since the generator is taken from a if it
// is one and from b otherwise.
std::optional<PyValue> poly_arithmetic(const PyValue& a, const PyValue& b, std::string_view op) {
  const std::string& g = a.is(Kind::Poly) ? poly_of(a).generator : poly_of(b).generator;
  if (op == "+" || op == "-" || op == "*") {
    auto pa = poly_operand(g, a);
    if (!pa) return std::nullopt;
    auto pb = poly_operand(g, b);
    if (!pb) return std::nullopt;
    if (op == "+") return poly_value(poly_add(*pa, pb->coeffs));
    if (op == "-") return poly_value(poly_add(*pa, poly_neg(*pb).coeffs));
    return poly_value(poly_mul(*pa, pb->coeffs));
  }
  // Only the base may be the polynomial: a number raised to a Poly goes on to the expression path.
  if (op == "**" && a.is(Kind::Poly) && !poly_of(a).exprs) {
    auto e = value_to_expr(b);
    if (e && e->is_number() && poly_power_applies(poly_of(a), e->number_value())) {
      return poly_value(poly_pow(poly_of(a), static_cast<std::uint32_t>(e->number_value().get_num().get_ui())));
    }
  }
  return std::nullopt;
}

}  // namespace

namespace {

FormResult symbolic_binary(const PyValue& a, const PyValue& b, std::string_view op) {
  // Polys are handled first because value_to_expr cannot convert them; a Sym combined with a Poly
  // therefore also comes through here.
  if (a.is(Kind::Poly) || b.is(Kind::Poly)) {
    if (auto p = poly_arithmetic(a, b, op)) return ValueResult(std::move(*p));
    auto ea = require_expr(a);
    if (!ea) return ValueResult(std::move(ea).error());
    auto eb = require_expr(b);
    if (!eb) return ValueResult(std::move(eb).error());
    return sym_result(expression_op(std::move(*ea), std::move(*eb), op));
  }
  // An empty result says that the operator is not a symbolic one at all, whereas a Sym beside a
  // value that cannot be converted is a type error.
  if (!a.is(Kind::Sym) && !b.is(Kind::Sym)) return std::nullopt;
  auto ea = value_to_expr(a);
  auto eb = value_to_expr(b);
  if (!ea || !eb) return ValueResult(PyError::type("unsupported operand for " + std::string(op)));
  return sym_result(expression_op(std::move(*ea), std::move(*eb), op));
}

}  // namespace

FormResult sym_binary(const PyValue& a, const PyValue& b, std::string_view op) {
  SymWorkCharge charge;
  FormResult result = symbolic_binary(a, b, op);
  // Only an actual result goes through charged; an empty one is passed on so that the caller can
  // still tell that nothing applied.
  return result ? charged(std::move(*result)) : std::move(result);
}

FormResult SymObject::binary_op(const PyValue& a, const PyValue& b, std::string_view op) const {
  return sym_binary(a, b, op);
}
FormResult PolyObject::binary_op(const PyValue& a, const PyValue& b, std::string_view op) const {
  return sym_binary(a, b, op);
}

FormResult SymObject::negative(const PyValue& /*self*/) const {
  SymWorkCharge charge;
  return charged(sym_result(sym_neg(expr)));
}
FormResult PolyObject::negative(const PyValue& /*self*/) const { return poly_value(poly_neg(poly)); }

FormResult SymObject::to_int(const PyValue& self) const {
  // An exact number is converted without passing through a double, so a large integer keeps all
  // its digits.
  if (!expr.is_number()) return int_through_float(self);
  return new_int_value(rational_to_integer(expr.number_value()).get_num());
}

PyResult<double> SymObject::to_float(const PyValue& /*self*/) const { return sym_to_float(expr); }

std::optional<bool> SymObject::equals(const PyValue& a, const PyValue& b) const {
  auto x = value_to_expr(a);
  auto y = value_to_expr(b);
  // A value that does not convert makes the answer false rather than empty, so a Sym compared with
  // a str or a Poly is simply unequal.
  return x && y && sym_eq(*x, *y);
}
std::optional<bool> PolyObject::equals(const PyValue& a, const PyValue& b) const {
  // A Poly equals only another Poly, never a Sym that holds the same expression.
  return a.is(Kind::Poly) && b.is(Kind::Poly) && poly_equal(poly_of(a), poly_of(b));
}

std::optional<PyResult<Ordering>> SymObject::compare(const PyValue& a, const PyValue& b) const {
  // Ordering compares the operands as floats, unlike equality, which works on the expressions
  // themselves.
  return float_ordering(a, b);
}

std::optional<std::string> SymObject::json_text(const PyValue& self) const { return value_str(self); }
std::optional<std::string> PolyObject::json_text(const PyValue& /*self*/) const {
  return sym_to_string(poly_expression(poly));
}

FormResult SymObject::call_method(const PyValue& self, std::string_view name, std::span<const PyValue> args) const {
  return sym_method(self, name, args);
}
FormResult PolyObject::call_method(const PyValue& self, std::string_view name, std::span<const PyValue> args) const {
  return poly_method(self, name, args);
}

// The generator counts, so the same coefficients in x and in y are different polynomials.
bool poly_equal(const Poly& a, const Poly& b) {
  if (a.generator != b.generator || a.coeffs != b.coeffs) return false;
  if (a.exprs.has_value() != b.exprs.has_value()) return false;
  if (!a.exprs) return true;
  // Equal sizes are needed before the loop, which indexes both lists with one counter.
  if (a.exprs->size() != b.exprs->size()) return false;
  for (std::size_t i = 0; i < a.exprs->size(); ++i) {
    if (!sym_eq((*a.exprs)[i], (*b.exprs)[i])) return false;
  }
  return true;
}

// No symbol is given a value here, so an expression that cannot be evaluated to a double on its
// own is a type error.
PyResult<double> sym_to_float(const SymExpr& e) {
  auto v = sym_evalf(e, no_symbol_values);
  if (const double* d = std::get_if<double>(&v)) return *d;
  return PyError::type("Cannot convert expression to float");
}

}  // namespace qv
