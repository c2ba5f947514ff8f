/*
 * Runs symbolic functions chosen by name: arguments are converted to expressions, handed to the
 * algebra routines, and the results wrapped as values again. Control enters through sym_call,
 * which opens a work charge and passes the result through charged, or through sym_integrate, which
 * the method dispatch calls under its own charge. Bound objects are opened before the routines
 * they limit and asked afterwards, since those routines hand back a result even when a bound was
 * passed. Errors travel as return values, and the first one ends the function.
 */
#include "pysym/module.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "py/arith.h"
#include "py/convert.h"
#include "py/work_limit.h"
#include "pysym/values.h"
#include "sym/calculus.h"
#include "sym/coeffs.h"
#include "sym/construct.h"
#include "sym/evalf.h"
#include "symparse/parse_expression.h"

namespace qv {
namespace {

// Repeated differentiation stops early once the result is 0 or no longer
// changes; an order beyond this with neither is refused.
constexpr std::uint64_t kMaxDiffOrder = 1000;

// Whether u is the variable plus terms free of it, so that exp(u) is its own
// derivative.
bool is_variable_plus_constant(const SymExpr& u, std::string_view name) {
  // x + 3 and x + y qualify for x. 2*x does not, because the derivative of exp(2*x) gains a factor
  // of 2.
  if (u.is(SymVariant::Symbol)) return u.name() == name;
  if (!u.is(SymVariant::Add)) return false;
  std::size_t varying = 0;
  for (const auto& t : u.items()) {
    if (!contains_symbol(t, name)) continue;
    // The variable may appear only as a bare symbol, and only once; a term such as x*y fails here
    // even beside a plain x.
    if (!t.is(SymVariant::Symbol) || ++varying > 1) return false;
  }
  return varying == 1;
}

// Whether a term's derivatives settle: a polynomial in the variable with no
// power above 999 (its derivatives end at 0 within the order limit), or
// factors free of it times exp(variable + c), which is its own derivative.
bool term_derivatives_settle(const SymExpr& t, std::string_view name) {
  if (is_polynomial_in(t, name, static_cast<long>(kMaxDiffOrder) - 1)) return true;
  auto own_derivative = [name](const SymExpr& f) {
    return f.is(SymVariant::Apply) && f.function() == FunctionKind::Exp && is_variable_plus_constant(f.argument(), name);
  };
  if (own_derivative(t)) return true;
  // 3*exp(x + 1) settles, since only one factor varies and it is its own derivative. x*exp(x) does
  // not, because the factor x is no such exponential.
  if (!t.is(SymVariant::Mul)) return false;
  std::size_t varying = 0;
  for (const auto& f : t.items()) {
    if (!contains_symbol(f, name)) continue;
    if (!own_derivative(f) || ++varying > 1) return false;
  }
  return true;
}

// Whether repeated derivatives of e reach 0 or a fixed point within the
// order limit, judged from its form alone: every term settles. An order
// beyond the limit is refused before any derivative is formed unless they do.
bool derivatives_settle(const SymExpr& e, std::string_view name) {
  if (!e.is(SymVariant::Add)) return term_derivatives_settle(e, name);
  return std::all_of(e.items().begin(), e.items().end(),
                     [name](const SymExpr& t) { return term_derivatives_settle(t, name); });
}

PyResult<PyValue> first_argument(std::string_view name, std::span<const PyValue> args) {
  if (args.empty()) return PyError::type("sympy." + std::string(name) + "() missing an argument");
  return args[0];
}

std::optional<FunctionKind> function_kind_named(std::string_view name) {
  for (int k = 0; k < kFunctionKindCount; ++k) {
    if (name == function_kind_name(static_cast<FunctionKind>(k))) return static_cast<FunctionKind>(k);
  }
  return std::nullopt;
}

// Ints and floats go straight to a float. Everything else must be an expression that evaluates
// without any symbol values.
PyResult<PyValue> numeric(const PyValue& x) {
  if (x.is(Kind::Int) || x.is(Kind::Float)) return PyValue::floating(*value_to_float(x));
  auto e = require_expr(x);
  if (!e) return std::move(e).error();
  auto v = numeric_value(*e, no_symbol_values);
  // A finite value beyond the double range has no float, as float() of a
  // large integer has none.
  if (const double* d = std::get_if<double>(&v)) {
    if (std::isinf(*d)) return PyError::overflow();
    return PyValue::floating(*d);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A domain failure becomes a complex NaN and a value out of range an overflow error; the
  // remaining failures become a float NaN.
  switch (std::get<NumericFailure>(v)) {
    case NumericFailure::Domain: return PyValue::complex(nan, nan);
    case NumericFailure::OutOfRange: return PyError::overflow();
    default: return PyValue::floating(nan);
  }
}

PyResult<PyValue> sign(const PyValue& x) {
  auto e = value_to_expr(x);
  if (!e) return PyError::type("sign() of this value");
  // An exact number gives its sign without rounding. Other expressions are judged by their double
  // value, and one that has none is refused.
  if (e->is_number()) return sym_value(SymExpr::integer(sgn(e->number_value())));
  auto v = numeric_value(*e, no_symbol_values);
  const double* d = std::get_if<double>(&v);
  if (d == nullptr) return PyError::unsupported("sign");
  return sym_value(SymExpr::integer(*d > 0 ? 1 : (*d < 0 ? -1 : 0)));
}

// Turns an order into a repeat count: 2.7 gives 2, and a negative number or NaN gives 0. The value
// must convert to a float, which holds for the Int and Float kinds that diff passes.
std::uint64_t diff_count(const PyValue& v) {
  const double d = *value_to_float(v);
  if (std::isnan(d) || d < 0) return 0;
  // This double is 2^64, the first value beyond the 64-bit range, and converting it or anything
  // larger would be undefined.
  if (d >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(d);
}

PyError diff_order_error() { return PyError::unsupported("diff() of an order above " + std::to_string(kMaxDiffOrder)); }

// After the expression come variables, each optionally followed by a count: x, 2, y differentiates
// twice by x and then once by y. Each step works on the result of the one before.
PyResult<PyValue> diff(std::span<const PyValue> args) {
  auto e = require_expr(args[0]);
  if (!e) return std::move(e).error();
  if (args.size() < 2) return PyError::type("diff() needs a variable");
  SymExpr expr = std::move(*e);
  DerivativeBound bound;
  for (std::size_t i = 1; i < args.size(); ++i) {
    auto name = expect_variable(args[i]);
    if (!name) return std::move(name).error();
    std::uint64_t count = 1;
    // The increment consumes the count, so the outer loop goes on with the next variable.
    if (i + 1 < args.size() && (args[i + 1].is(Kind::Int) || args[i + 1].is(Kind::Float))) count = diff_count(args[++i]);
    // Order 5000 of x**3 is let through, and the loop ends once the fourth derivative is 0. Order
    // 5000 of sin(x) is refused here, before any work is spent.
    if (count > kMaxDiffOrder && !derivatives_settle(expr, *name)) return diff_order_error();
    for (std::uint64_t k = 0; k < count; ++k) {
      if (is_zero(expr)) break;
      SymExpr next = sym_diff(expr, *name);
      take_derivative_work(0);
      // One bound covers the derivatives by all the variables. It is asked before `next` is used,
      // and it also decides which of the two errors is reported.
      if (bound.exceeded()) return bound.work_limit_hit() ? work_limit_error() : derivative_too_large_error();
      // A fixed point ends the loop whatever the count, so exp(x) stops in the first round. This
      // comes before the order test so that a settled result is not refused.
      if (sym_eq(next, expr)) break;
      if (k >= kMaxDiffOrder) return diff_order_error();
      if (too_deep(next)) return DepthGuard::error();
      expr = std::move(next);
    }
  }
  return sym_value(std::move(expr));
}

PyResult<PyValue> make_poly(std::span<const PyValue> args) {
  if (args.size() < 2) return PyError::unsupported("Poly without a generator");
  auto g = expect_variable(args[1]);
  if (!g) return std::move(g).error();
  if (args[0].is(Kind::Poly)) return poly_value(poly_from_coeffs(*g, poly_of(args[0]).coeffs));
  auto e = require_expr(args[0]);
  if (!e) return std::move(e).error();
  ExpansionBound bound;
  auto converted = expr_to_poly(*e, *g);
  // Asked before the variant is looked at, so that a conversion past the bound reports the
  // expansion error rather than its own outcome.
  if (bound.exceeded()) return expansion_too_large_error();
  if (auto* p = std::get_if<Poly>(&converted)) return poly_value(std::move(*p));
  if (std::get<PolyFailure>(converted) == PolyFailure::NotPolynomial) return PyError::other("PolynomialError");
  if (std::get<PolyFailure>(converted) == PolyFailure::PowerTooLarge) {
    return PyError::unsupported("Poly of a power above " + std::to_string(kMaxPolynomialPower));
  }
  // The failure left over here is a polynomial whose coefficients are not all rational, so they
  // are kept as expressions, lowest power first. Zeros at the high end are removed because the
  // degree is read from the list's length.
  SymList exprs = *coeff_exprs(*e, *g);
  while (!exprs.empty() && is_zero(exprs.back())) exprs.pop_back();
  return poly_value(Poly{{}, *g, std::move(exprs)});
}

PyResult<PyValue> product(const PyValue& x) {
  auto items = value_iter_collect(x);
  if (!items) return std::move(items).error();
  // Starting from a symbolic 1 gives the first multiplication a symbolic operand, and an empty
  // iterable gives that 1.
  PyValue acc = sym_value(SymExpr::integer(1));
  for (const auto& item : *items) {
    auto next = py_mul(acc, item);
    if (!next) return next;
    acc = std::move(*next);
  }
  return acc;
}

PyResult<PyValue> from_text_or_value(const PyValue& x) {
  if (x.is(Kind::Str)) {
    auto parsed = parse_expression(str_view(x));
    // A string in the parse result is the failure message; it is passed on as a value error.
    if (auto* message = std::get_if<std::string>(&parsed)) return PyError::value(*message);
    return sym_value(std::get<SymExpr>(std::move(parsed)));
  }
  // A Poly is returned as it is, because require_expr would turn it into a plain expression.
  if (x.is(Kind::Poly)) return x;
  auto e = require_expr(x);
  if (!e) return std::move(e).error();
  return sym_value(std::move(*e));
}

}  // namespace

// A str is taken as a name without looking at its content. A Sym must be a bare symbol, so x + 1
// is refused.
PyResult<std::string> expect_variable(const PyValue& v) {
  if (v.is(Kind::Str)) return std::string(str_view(v));
  if (v.is(Kind::Sym) && sym_of(v).is(SymVariant::Symbol)) return sym_of(v).name();
  return PyError::type("a variable is expected");
}

// Keeps the pairs in the order of the dict's items; the first key or value that does not convert
// ends the whole collection.
PyResult<std::vector<SubsPair>> collect_subs_pairs(const PairVec& items) {
  std::vector<SubsPair> pairs;
  for (const auto& [key, value] : items) {
    auto name = expect_variable(key);
    if (!name) return std::move(name).error();
    auto e = require_expr(value);
    if (!e) return std::move(e).error();
    pairs.push_back({std::move(*name), std::move(*e)});
  }
  return pairs;
}

namespace {

PyResult<PyValue> module_function(std::string_view name, std::span<const PyValue> args) {
  // Unknown names are refused before the arguments are looked at, so they report an unsupported
  // function even when called with none. The last line dereferences function_kind_named on the
  // strength of this test, and a name added to the dispatch below must be added here too.
  const bool known = name == "S" || name == "N" || name == "sqrt" || name == "sign" || name == "diff" ||
                     name == "Poly" || name == "prod" || function_kind_named(name).has_value();
  if (!known) return PyError::unsupported("sympy." + std::string(name));
  auto x = first_argument(name, args);
  if (!x) return x;
  if (name == "S") return from_text_or_value(*x);
  if (name == "N") return numeric(*x);
  if (name == "sign") return sign(*x);
  if (name == "diff") return diff(args);
  if (name == "Poly") return make_poly(args);
  if (name == "prod") return product(*x);
  auto e = require_expr(*x);
  if (!e) return std::move(e).error();
  if (name == "sqrt") return sym_result(sym_sqrt(std::move(*e)));
  return sym_result(sym_apply(*function_kind_named(name), std::move(*e)));
}

}  // namespace

PyResult<PyValue> sym_call(std::string_view name, std::span<const PyValue> args) {
  SymWorkCharge charge;
  return charged(module_function(name, args));
}

namespace {

PyError integration_error(IntegrationFailure failure) {
  if (failure == IntegrationFailure::PowerTooLarge) {
    return PyError::unsupported("integrate of a power above " + std::to_string(kMaxPolynomialPower));
  }
  return PyError::unsupported("integrate of a non-polynomial");
}

// The integrals of integrate, under the expansion bound of the caller.
PyResult<PyValue> integrate_bounded(const SymExpr& self, std::span<const PyValue> args) {
  // Arguments are applied from left to right, each integrating the result of the one before.
  SymExpr e = self;
  for (const auto& arg : args) {
    // Only a tuple of exactly three items is a definite integral. A tuple of any other size goes
    // to the other branch, where expect_variable rejects it.
    if (arg.is(Kind::Tuple) && arg.payload<TupleObject>().items.size() == 3) {
      const ValueVec& bounds = arg.payload<TupleObject>().items;
      auto name = expect_variable(bounds[0]);
      if (!name) return std::move(name).error();
      auto lo = require_expr(bounds[1]);
      if (!lo) return std::move(lo).error();
      auto hi = require_expr(bounds[2]);
      if (!hi) return std::move(hi).error();
      auto F = sym_antiderivative(e, *name);
      if (auto* failure = std::get_if<IntegrationFailure>(&F)) return integration_error(*failure);
      const SymExpr& antiderivative = std::get<SymExpr>(F);
      // The value at the upper bound less the value at the lower one: x from 0 to 2 has the
      // antiderivative x**2/2, giving 2 - 0 = 2.
      e = sym_sub2(sym_subs(antiderivative, {{*name, *hi}}), sym_subs(antiderivative, {{*name, *lo}}));
      // Depth is tested in every round, so neither the next integral nor the final expansion
      // starts from an expression that is nested too deeply.
      if (too_deep(e)) return DepthGuard::error();
    } else {
      auto name = expect_variable(arg);
      if (!name) return std::move(name).error();
      auto F = sym_antiderivative(e, *name);
      if (auto* failure = std::get_if<IntegrationFailure>(&F)) return integration_error(*failure);
      if (too_deep(std::get<SymExpr>(F))) return DepthGuard::error();
      e = std::get<SymExpr>(std::move(F));
    }
  }
  return sym_result(sym_expand(e));
}

}  // namespace

PyResult<PyValue> sym_integrate(const SymExpr& self, std::span<const PyValue> args) {
  if (args.empty()) return PyError::unsupported("integrate without a variable");
  // One bound spans all the integrals and the final expansion. Passing it takes precedence over
  // whatever integrate_bounded returned, including its errors.
  ExpansionBound bound;
  auto integral = integrate_bounded(self, args);
  if (bound.exceeded()) return expansion_too_large_error();
  return integral;
}

}  // namespace qv
