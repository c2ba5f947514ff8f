// Operations that mix library kinds (multi-precision, symbolic, pattern) with
// one another and with core kinds, in both orders: the kind of higher rank
// decides, whichever side it stands on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "py/arith.h"
#include "py/builtins.h"
#include "py/compare.h"
#include "py/containers.h"
#include "py/methods.h"
#include "py/power.h"
#include "py/repr.h"
#include "pympf/mpf.h"
#include "pyre/pattern.h"
#include "pysym/values.h"
#include "sym/coeffs.h"

namespace qv {
namespace {

// At the default working precision of 53 bits, Mpf results come back as Floats.
PyValue mpf(double d) {
  // A double has 53 significant bits, so 64 hold it exactly and the rounding mode below never
  // comes into play.
  MpFloat x(64);
  mpfr_set_d(x.get(), d, MPFR_RNDN);
  return new_mpf_value(std::move(x));
}
PyValue sym_x() { return sym_value(SymExpr::symbol("x")); }
// A number wrapped as a Sym, not an Int, so that the cases show the kind deciding and not the
// numeric value.
PyValue sym_int(long v) { return sym_value(SymExpr::integer(v)); }
// Coefficients run from the constant term upwards: {0, 1} is 0 + 1*x.
PyValue poly_x() { return poly_value(poly_from_coeffs("x", {Rational(0), Rational(1)})); }
PyValue pattern() { return *re_compile("a"); }

// Puts the kind before the repr, so that equal numbers of different kinds do not pass for each
// other, and turns errors into text, so that one table can hold results and refusals alike.
std::string show(const ValueResult& r) {
  if (!r) return "error " + r.error().debug_text();
  return std::string(kind_name(r->kind())) + " " + value_repr(*r);
}
std::string show(const PyResult<bool>& r) {
  if (!r) return "error " + r.error().debug_text();
  return *r ? "true" : "false";
}
std::string show(const PyResult<Ordering>& r) {
  if (!r) return "error " + r.error().debug_text();
  return *r == Ordering::Less ? "less" : *r == Ordering::Equal ? "equal" : "greater";
}

using BinaryOp = ValueResult (*)(const PyValue&, const PyValue&);

TEST(LibraryKinds, OperatorsTakeTheHigherRankFirstInEitherOrder) {
  // One pair of operands with the text expected for each order; b_op_a belongs to the swapped
  // call.
  struct Case {
    const char* what;
    BinaryOp op;
    PyValue a, b;
    const char* a_op_b;
    const char* b_op_a;
  };
  // The wording of a refusal tells whose rules were applied. Each refused pair with an Mpf says
  // "operand type(s)", also against a Sym, Poly or Pattern, while the refused pairs without one
  // say "unsupported operand for". In Sym + Poly the symbol x is taken into the polynomial, giving
  // 2*x.
  const std::vector<Case> cases = {
      {"Mpf + Sym", py_add, mpf(0.5), sym_x(), R"(error Type("unsupported operand type(s) for +"))",
       R"(error Type("unsupported operand type(s) for +"))"},
      {"Mpf * Sym number", py_mul, mpf(0.5), sym_int(2), R"(error Type("unsupported operand type(s) for *"))",
       R"(error Type("unsupported operand type(s) for *"))"},
      {"Mpf - Poly", py_sub, mpf(0.5), poly_x(), R"(error Type("unsupported operand type(s) for -"))",
       R"(error Type("unsupported operand type(s) for -"))"},
      {"Mpf ** Sym", value_pow, mpf(2.0), sym_int(2), R"(error Type("unsupported operand type(s) for **"))",
       R"(error Type("unsupported operand type(s) for **"))"},
      {"Mpf + Int", py_add, mpf(0.5), PyValue::integer(2), "Float 2.5", "Float 2.5"},
      {"Mpf + Complex leaves both library forms", py_add, mpf(0.5), PyValue::complex(0, 1), "Complex (0.5+1j)",
       "Complex (0.5+1j)"},
      {"Sym + Poly", py_add, sym_x(), poly_x(), "Poly Poly(2*x, x, domain='QQ')", "Poly Poly(2*x, x, domain='QQ')"},
      {"Sym + Complex", py_add, sym_x(), PyValue::complex(0, 1), R"(error Type("unsupported operand for +"))",
       R"(error Type("unsupported operand for +"))"},
      {"Sym + Pattern", py_add, sym_x(), pattern(), R"(error Type("unsupported operand for +"))",
       R"(error Type("unsupported operand for +"))"},
      {"Mpf + Pattern", py_add, mpf(0.5), pattern(), R"(error Type("unsupported operand type(s) for +"))",
       R"(error Type("unsupported operand type(s) for +"))"},
      {"Pattern + Int", py_add, pattern(), PyValue::integer(1), R"(error Type("unsupported operand for +"))",
       R"(error Type("unsupported operand for +"))"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(show(c.op(c.a, c.b)), c.a_op_b) << c.what;
    EXPECT_EQ(show(c.op(c.b, c.a)), c.b_op_a) << c.what << ", reversed";
  }
}

// Floor division and remainder are no power: an Mpf takes the float form,
// symbolic values are refused.
TEST(LibraryKinds, FloorDivisionAndRemainderAreNoPower) {
  // The operation already runs while the table is built, so got holds its finished result.
  struct Case {
    const char* what;
    ValueResult got;
    const char* want;
  };
  // The quotient is rounded down and the remainder takes the sign of the divisor: -7 % 2.0 is -7 -
  // 2 * (-4) = 1.0. An Int zero as divisor is an error, not an infinity.
  const std::vector<Case> cases = {
      {"Mpf // Int", py_floordiv(mpf(7.0), PyValue::integer(2)), "Float 3.0"},
      {"Int // Mpf", py_floordiv(PyValue::integer(7), mpf(2.0)), "Float 3.0"},
      {"Mpf % Int", py_mod(mpf(7.0), PyValue::integer(2)), "Float 1.0"},
      {"Int % Mpf", py_mod(PyValue::integer(-7), mpf(2.0)), "Float 1.0"},
      {"Mpf // 0", py_floordiv(mpf(7.0), PyValue::integer(0)), "error ZeroDivision"},
      {"Sym // Int", py_floordiv(sym_x(), PyValue::integer(2)), R"(error Type("unsupported operand for //"))"},
      {"Int % Sym", py_mod(PyValue::integer(2), sym_x()), R"(error Type("unsupported operand for %"))"},
      {"Poly % Int", py_mod(poly_x(), PyValue::integer(2)), R"(error Type("unsupported operand for %"))"},
  };
  for (const Case& c : cases) EXPECT_EQ(show(c.got), c.want) << c.what;
}

TEST(LibraryKinds, ComparisonsTakeTheHigherRankFirstInEitherOrder) {
  // The Mpf rules decide: a Sym has no multi-precision value, so the two are
  // unordered even where the Sym has a float.
  const PyValue m = mpf(0.5);
  const PyValue two = sym_int(2);
  EXPECT_EQ(show(value_cmp(m, two)), R"(error Unsupported("nan or not a number"))");
  EXPECT_EQ(show(value_cmp(two, m)), R"(error Unsupported("nan or not a number"))");
  // An unordered pair is an error for value_cmp but simply false for value_lt, in both orders.
  EXPECT_EQ(show(value_lt(m, two)), "false");
  EXPECT_EQ(show(value_lt(two, m)), "false");
  // Equal as numbers, yet unequal in either order, for the same reason.
  EXPECT_FALSE(value_eq(mpf(2.0), two));
  EXPECT_FALSE(value_eq(two, mpf(2.0)));

  EXPECT_FALSE(value_eq(poly_x(), sym_x()));
  EXPECT_FALSE(value_eq(sym_x(), poly_x()));
  // Neither side can be ordered here, and the message follows the left operand, so swapping the
  // two changes the text.
  EXPECT_EQ(show(value_cmp(poly_x(), sym_x())), R"(error Type("a number is required"))");
  EXPECT_EQ(show(value_cmp(sym_x(), poly_x())), R"(error Type("Cannot convert expression to float"))");
  // Patterns compiled from the same text are still not equal.
  EXPECT_FALSE(value_eq(pattern(), pattern()));
  EXPECT_EQ(show(value_cmp(pattern(), sym_int(1))), R"(error Type("a number is required"))");
  // Against a core Int the refusal is worded differently than against a Sym.
  EXPECT_EQ(show(value_cmp(pattern(), PyValue::integer(1))), R"(error Type("'<' not supported"))");
}

// An operation that a library kind does not provide has to end in an ordinary Type error, the same
// as for a core kind. An unknown method is the exception and gives Unsupported. The last two lines
// are the counterpart, where the kind does provide the operation.
TEST(LibraryKinds, KindsWithoutASlotGetTheCoreRefusals) {
  const PyValue p = pattern();
  EXPECT_EQ(show(py_neg(p)), R"(error Type("unsupported operand for unary -"))");
  EXPECT_EQ(show(builtin_abs(sym_x())), R"(error Type("unsupported operand for abs"))");
  EXPECT_EQ(show(builtin_int(poly_x())), R"(error Type("unsupported operand for int"))");
  EXPECT_EQ(show(builtin_float(p)), R"(error Type("a number is required"))");
  EXPECT_EQ(show(value_getitem(sym_x(), PyValue::integer(0))), R"(error Type("object is not subscriptable"))");
  EXPECT_EQ(show(call_method(mpf(0.5), "conjugate", {})), R"(error Unsupported("method .conjugate"))");
  EXPECT_EQ(show(py_neg(poly_x())), "Poly Poly(-x, x, domain='QQ')");
  // Conversion to Int cuts towards zero; rounding down would give -3.
  EXPECT_EQ(show(builtin_int(mpf(-2.5))), "Int -2");
}

}  // namespace
}  // namespace qv
