// The runtime's operators, comparisons and conversions on Sym and Poly values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "native/boundary.h"
#include "py/arith.h"
#include "py/builtins.h"
#include "py/compare.h"
#include "py/convert.h"
#include "py/power.h"
#include "py/repr.h"
#include "pysym/values.h"
#include "sym/coeffs.h"
#include "sym/construct.h"

namespace qv {
namespace {

PyValue sym(SymExpr e) { return sym_value(std::move(e)); }
PyValue sx() { return sym(SymExpr::symbol("x")); }
PyValue sy() { return sym(SymExpr::symbol("y")); }
// Coefficients run from the constant term upwards: {1, -2} is -2*x + 1, {0, 0, 3} is 3*x**2 and {}
// is the zero polynomial. This is the reverse of what all_coeffs lists.
PyValue poly(std::vector<long> coeffs, const char* g = "x") {
  RationalList q;
  for (long c : coeffs) q.push_back(Rational(c));
  return poly_value(poly_from_coeffs(g, std::move(q)));
}
PyValue i(long v) { return PyValue::integer(v); }
PyValue f(double v) { return PyValue::floating(v); }
PyValue str(const char* t) { return new_str_value(t); }

// The kind goes in front of the repr because much of what the table checks is whether a result
// stays a Poly or becomes a Sym.
std::string show(const ValueResult& r) {
  if (!r) return "error " + r.error().debug_text();
  return std::string(kind_name(r->kind())) + " " + value_repr(*r);
}

using Op = ValueResult (*)(const PyValue&, const PyValue&);

// Results are computed as the table is built, errors included, and compared as text afterwards.
TEST(SymOperators, ResultByOperandPair) {
  const double inf = std::numeric_limits<double>::infinity();
  PyValue x2p1 = poly({1, 0, 1});
  struct Case {
    const char* what;
    ValueResult got;
    const char* want;
  };
  // A sum or product stays a Poly while the other operand is a polynomial in the same generator
  // with rational coefficients. Another symbol, another generator or a factor of pi turns it into
  // a Sym, and so does division, even by 2. A finite Float is taken at its exact binary value,
  // which is why 0.5 becomes 1/2 but 0.1 becomes a long fraction. As an exponent 2.0 counts as the
  // integer 2, while 2.5 gives a symbolic power.
  std::vector<Case> cases{
      {"P - P is the zero Poly", py_sub(x2p1, x2p1), "Poly Poly(0, x, domain='QQ')"},
      {"P + 0.5", py_add(poly({0, 1}), f(0.5)), "Poly Poly(x + 1/2, x, domain='QQ')"},
      {"P + 0.1 exact binary value", py_add(poly({0, 1}), f(0.1)),
       "Poly Poly(x + 3602879701896397/36028797018963968, x, domain='QQ')"},
      {"P ** 0", value_pow(poly({0, 1}), i(0)), "Poly Poly(1, x, domain='QQ')"},
      {"zero P ** 0", value_pow(poly({}), i(0)), "Poly Poly(1, x, domain='QQ')"},
      {"P ** 2.0", value_pow(poly({1, 1}), f(2.0)), "Poly Poly(x**2 + 2*x + 1, x, domain='QQ')"},
      {"P ** 2.5", value_pow(poly({0, 1}), f(2.5)), "Sym x**(5/2)"},
      {"P ** -1", value_pow(poly({0, 1}), i(-1)), "Sym 1/x"},
      {"2 ** P", value_pow(i(2), poly({0, 1})), "Sym 2**x"},
      {"P / 2", py_div(poly({0, 1}), i(2)), "Sym x/2"},
      {"P * S(x + 1)", py_mul(poly({0, 1}), *py_add(sx(), i(1))), "Poly Poly(x**2 + x, x, domain='QQ')"},
      {"P + S(y)", py_add(poly({0, 1}), sy()), "Sym x + y"},
      {"P * S(2 pi)", py_mul(poly({0, 1}), sym(sym_mul2(SymExpr::integer(2), SymExpr::pi()))), "Sym 2*pi*x"},
      {"P(x) + P(y)", py_add(poly({0, 1}), poly({0, 1}, "y")), "Sym x + y"},
      {"S(x) + str", py_add(sx(), str("a")), "error Type(\"unsupported operand for +\")"},
      {"P + str", py_add(poly({0, 1}), str("a")), "error Type(\"cannot use str as an expression\")"},
      {"str + P reports the left", py_add(str("a"), poly({0, 1})), "error Type(\"cannot use str as an expression\")"},
      {"S(x) + inf", py_add(sx(), f(inf)), "error Type(\"unsupported operand for +\")"},
      {"S(x) / 0", py_div(sx(), i(0)), "Sym zoo"},
      {"S(0) / 0", py_div(sym(SymExpr::integer(0)), i(0)), "Sym zoo"},
      {"True + S(x)", py_add(PyValue::boolean(true), sx()), "Sym x + 1"},
      {"S(x) - S(x)", py_sub(sx(), sx()), "Sym 0"},
      {"Fraction * S(x)", py_mul(new_fraction_value(Rational(1, 3)), sx()), "Sym x/3"},
      {"S(x) ** S(y)", value_pow(sx(), sy()), "Sym x**y"},
      {"-S(x + 1)", py_neg(*py_add(sx(), i(1))), "Sym -x - 1"},
      {"-P", py_neg(poly({1, -2})), "Poly Poly(2*x - 1, x, domain='QQ')"},
  };
  for (const auto& c : cases) EXPECT_EQ(show(c.got), c.want) << c.what;

  // x**512 is the largest power of x kept as a Poly here. Its coefficient list is dense, with a
  // place for each power from 0 to 512, hence 513 entries.
  auto p512 = value_pow(poly({0, 1}), i(512));
  ASSERT_TRUE(p512);
  EXPECT_EQ(poly_of(*p512).coeffs.size(), 513u);
  // One step past the exponent limit the result is still a value, but a symbolic one.
  EXPECT_TRUE(value_pow(poly({0, 1}), i(513))->is(Kind::Sym));
  // A power whose polynomial would be of a vast degree stays a symbolic power.
  EXPECT_TRUE(value_pow(*p512, i(9))->is(Kind::Sym));
  // Here the degree decides, not the exponent: 512*8 = 4096 is still expanded, while 512*9 = 4608
  // above is not.
  EXPECT_TRUE(value_pow(*p512, i(8))->is(Kind::Poly));
}

TEST(SymOperators, EqualityOrderAndConversions) {
  // About 0.7071, so it is just greater than 0.7 in the comparison below and converts to the Int
  // 0.
  PyValue half_root2 = sym(sym_sqrt(SymExpr::number(Rational(1, 2))));
  EXPECT_TRUE(value_eq(sym(SymExpr::integer(2)), i(2)));
  EXPECT_TRUE(value_eq(f(0.5), sym(SymExpr::number(Rational(1, 2)))));
  EXPECT_TRUE(value_eq(*py_add(sx(), i(1)), *py_add(i(1), sx())));
  EXPECT_FALSE(value_eq(sx(), sy()));
  // A symbol is not equal to a str that spells its name.
  EXPECT_FALSE(value_eq(sx(), str("x")));
  EXPECT_TRUE(value_eq(poly({1, 2}), poly({1, 2})));
  EXPECT_FALSE(value_eq(poly({1, 2}), poly({1, 2}, "y")));
  EXPECT_FALSE(value_eq(poly({0, 1}), sx()));  // a Poly equals only a Poly

  EXPECT_EQ(*value_cmp(half_root2, f(0.7)), Ordering::Greater);
  // Equality with a free symbol has an answer, but order needs a number, so the comparison returns
  // an error and not some default order.
  EXPECT_EQ(value_cmp(sx(), i(1)).error(), PyError::type("Cannot convert expression to float"));

  EXPECT_EQ(*value_to_float(sym(SymExpr::pi())), 3.141592653589793);
  EXPECT_EQ(value_to_float(sym(sym_pow(SymExpr::integer(0), SymExpr::integer(-1)))).error(),
            PyError::type("Cannot convert expression to float"));
  // Even a constant Poly is not accepted as a number, and its message differs from the one for a
  // Sym without a finite value.
  EXPECT_EQ(value_to_float(poly({1})).error(), PyError::type("a number is required"));
  // Conversion to Int cuts towards zero: -7/2 is -3.5 and gives -3, where rounding down would give
  // -4.
  EXPECT_EQ(show(builtin_int(sym(SymExpr::number(Rational(-7, 2))))), "Int -3");
  EXPECT_EQ(show(builtin_int(half_root2)), "Int 0");
  EXPECT_EQ(value_str(poly({0, 0, 3})), "Poly(3*x**2, x, domain='QQ')");
}

TEST(SymSubstitution, AllPairsAtOnce) {
  SymExpr x = SymExpr::symbol("x");
  SymExpr y = SymExpr::symbol("y");
  SymExpr e = sym_add2(x, sym_mul2(SymExpr::integer(2), y));
  // The swap shows that the pairs act together: x + 2*y becomes y + 2*x. Applied one after the
  // other, x to y would give 3*y, and y to x would then give 3*x.
  EXPECT_EQ(value_repr(sym(sym_subs(e, {{"x", y}, {"y", x}}))), "y + 2*x");
  // When a name is given twice the first pair wins: 1 + 2*y, not 5 + 2*y.
  EXPECT_EQ(value_repr(sym(sym_subs(e, {{"x", SymExpr::integer(1)}, {"x", SymExpr::integer(5)}}))), "2*y + 1");
  EXPECT_EQ(value_repr(sym(sym_subs(sym_mul2(x, y), {{"y", SymExpr::integer(0)}}))), "0");
  // The result is simplified again after the replacement, so sin(0) becomes 0 and does not stay an
  // unevaluated call.
  EXPECT_EQ(value_repr(sym(sym_subs(sym_apply(FunctionKind::Sin, x), {{"x", SymExpr::integer(0)}}))), "0");
}

}  // namespace
}  // namespace qv
