// Methods of Sym and Poly values.
#include <cmath>
#include <limits>
#include <string>

#include "py/convert.h"
#include "pysym/module.h"
#include "pysym/values.h"
#include "sym/calculus.h"
#include "sym/construct.h"
#include "text/text_util.h"

namespace qv {
namespace {

// Puts the receiver in front of the arguments, the layout sym_call expects when a method is
// answered by the module function.
ValueVec with_receiver(const PyValue& receiver, std::span<const PyValue> args) {
  ValueVec all;
  all.reserve(args.size() + 1);
  all.push_back(receiver);
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

// A single argument must be a dict of replacements; otherwise the first two arguments are one
// variable and its replacement.
PyResult<PyValue> substitute(const SymExpr& self, std::string_view method, std::span<const PyValue> args) {
  if (args.empty()) return PyError::type(concat({".", method, "() missing an argument"}));
  std::vector<SubsPair> pairs;
  if (args.size() == 1) {
    if (!args[0].is(Kind::Dict)) return PyError::type("subs() arguments");
    auto& dict = args[0].payload<DictObject>();
    PairVec items;
    {
      // The borrow lasts only for the copy; the conversion below works on the copied items after
      // it has been released.
      ReadBorrow read(dict.borrow);
      items = dict.items;
    }
    auto collected = collect_subs_pairs(items);
    if (!collected) return std::move(collected).error();
    pairs = std::move(*collected);
  } else {
    auto name = expect_variable(args[0]);
    if (!name) return std::move(name).error();
    auto e = require_expr(args[1]);
    if (!e) return std::move(e).error();
    pairs.push_back({std::move(*name), std::move(*e)});
  }
  return sym_result(sym_subs(self, pairs));
}

// An argument that is not a Sym counts as not found rather than as an error, and no arguments give
// false.
bool has_any(const SymExpr& self, std::span<const PyValue> args) {
  for (const auto& arg : args) {
    if (arg.is(Kind::Sym) && sym_has(self, sym_of(arg))) return true;
  }
  return false;
}

ValueVec rationals_to_sym_values(const RationalList& rationals) {
  ValueVec out;
  out.reserve(rationals.size());
  for (const auto& q : rationals) out.push_back(sym_value(SymExpr::number(q)));
  return out;
}

ValueVec sqf_factors_to_values(const std::vector<SquareFreeFactor>& factors) {
  ValueVec out;
  out.reserve(factors.size());
  for (const auto& f : factors) {
    out.push_back(new_tuple_value({poly_value(f.factor), PyValue::integer(static_cast<std::int64_t>(f.multiplicity))}));
  }
  return out;
}

// A point that converts to an exact number gives an exact result; a float, or an expression that
// is not a plain number, is evaluated in doubles.
PyResult<PyValue> evaluate_at(const Poly& p, std::span<const PyValue> args) {
  if (args.empty()) return PyError::type("eval() needs a point");
  auto e = value_to_expr(args[0]);
  // value_to_expr also turns floats into exact numbers, so the kind is tested separately to keep a
  // float point on the floating path.
  if (e && e->is_number() && !args[0].is(Kind::Float)) {
    return sym_value(SymExpr::number(poly_eval_at(p.coeffs, e->number_value())));
  }
  auto x = value_to_float(args[0]);
  if (!x) return std::move(x).error();
  double acc = 0.0;
  // Horner's scheme from the highest power down. Coefficients 1, 2, 3 (constant first) at 2.0 give
  // 3, then 3*2+2 = 8, then 8*2+1 = 17. An empty list leaves 0.0.
  for (auto it = p.coeffs.rbegin(); it != p.coeffs.rend(); ++it) {
    const double product = acc * *x;  // kept apart: no fused multiply-add
    acc = product + rational_to_double(*it);
  }
  return PyValue::floating(acc);
}

// The coefficients are in exprs, lowest power first, so the degree is the size less one and
// all_coeffs walks backwards to put the highest power first.
PyResult<PyValue> irrational_poly_method(const Poly& p, std::string_view name) {
  if (name == "degree") return PyValue::integer(static_cast<std::int64_t>(p.exprs->size()) - 1);
  if (name == "all_coeffs") {
    ValueVec out;
    for (auto it = p.exprs->rbegin(); it != p.exprs->rend(); ++it) out.push_back(sym_value(*it));
    return new_list_value(std::move(out));
  }
  if (name == "as_expr") return sym_result(poly_exprs_to_sym(p));
  return PyError::unsupported("method ." + std::string(name) + " of a polynomial with irrational coefficients");
}

PyResult<PyValue> expression_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args) {
  const SymExpr& self = sym_of(receiver);
  if (name == "as_expr") return sym_value(self);
  if (name == "expand") {
    // The bound must exist before the expansion starts. sym_expand returns an expression even when
    // the bound was passed, so that result has to be dropped.
    ExpansionBound bound;
    SymExpr expanded = sym_expand(self);
    if (bound.exceeded()) return expansion_too_large_error();
    return sym_result(std::move(expanded));
  }
  if (name == "evalf") return sym_call("N", with_receiver(receiver, {}));
  if (name == "diff") return sym_call("diff", with_receiver(receiver, args));
  if (name == "integrate") return sym_integrate(self, args);
  if (name == "subs") return substitute(self, name, args);
  if (name == "has") return PyValue::boolean(has_any(self, args));
  return PyError::unsupported("expression method ." + std::string(name));
}

PyResult<PyValue> polynomial_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args) {
  const Poly& p = poly_of(receiver);
  // This test comes first because the branches below read coeffs, which make_poly leaves empty
  // when it fills exprs.
  if (p.exprs) return irrational_poly_method(p, name);
  if (name == "degree") {
    // The zero polynomial has no coefficients; its degree is minus infinity as a float, not the -1
    // that the size would give.
    if (p.coeffs.empty()) return PyValue::floating(-std::numeric_limits<double>::infinity());
    return PyValue::integer(static_cast<std::int64_t>(p.coeffs.size()) - 1);
  }
  if (name == "all_coeffs") return new_list_value(rationals_to_sym_values(poly_all_coeffs(p.coeffs)));
  if (name == "as_expr") return sym_value(poly_to_sym(p));
  if (name == "eval") return evaluate_at(p, args);
  if (name == "monic") return poly_value(poly_monic(p));
  if (name == "diff") return poly_value(poly_diff(p));
  if (name == "integrate") return poly_value(poly_integrate(p));
  if (name == "sqf_part") return poly_value(poly_sqf_part(p));
  if (name == "sqf_list") {
    SquareFreeList s = poly_sqf_list(p);
    return new_tuple_value({sym_value(SymExpr::number(s.coefficient)), new_list_value(sqf_factors_to_values(s.factors))});
  }
  return PyError::unsupported("polynomial method ." + std::string(name));
}

}  // namespace

PyResult<PyValue> sym_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args) {
  // The charge is opened before the method runs and stays alive while charged looks at the work
  // done. Methods answered through sym_call open a further charge inside this one.
  SymWorkCharge charge;
  return charged(expression_method(receiver, name, args));
}

PyResult<PyValue> poly_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args) {
  SymWorkCharge charge;
  return charged(polynomial_method(receiver, name, args));
}

}  // namespace qv
