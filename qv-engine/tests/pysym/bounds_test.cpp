// Short inputs take bounded work: costs are counted in symbolic work steps
// (nodes made and nodes printed), never timed, and nesting deeper than the
// depth limit is refused with an error instead of exhausting the stack.
#include <gtest/gtest.h>

#include "py/arith.h"
#include "py/methods.h"
#include "py/power.h"
#include "py/repr.h"
#include "py/work_limit.h"
#include "pysym/module.h"
#include "pysym/values.h"
#include "sym/calculus.h"
#include "sym/construct.h"
#include "sym/poly.h"

namespace qv {
namespace {

PyValue S(const char* text) { return *sym_call("S", std::vector<PyValue>{new_str_value(text)}); }
PyValue i(long v) { return PyValue::integer(v); }
PyResult<PyValue> call(const char* name, std::vector<PyValue> args) { return sym_call(name, args); }
PyResult<PyValue> method(const PyValue& v, const char* name, std::vector<PyValue> args = {}) {
  return call_method(v, name, args);
}
std::string error_text(const PyResult<PyValue>& r) { return r ? "no error" : r.error().debug_text(); }

// Work steps of one computation.
template <typename F>
std::uint64_t steps_of(F&& f) {
  const std::uint64_t before = sym_work_steps();
  f();
  return sym_work_steps() - before;
}

// sqrt(sqrt(...(x + 1)...) + 1), or 1/sqrt(1/sqrt(...) + 1), n levels (a
// root of a root alone would be one power of x).
PyValue nested_roots(int n, bool reciprocal) {
  PyValue e = S("x");
  for (int k = 0; k < n; ++k) {
    e = *call("sqrt", {*py_add(e, i(1))});
    if (reciprocal) e = *py_div(i(1), e);
  }
  return e;
}

TEST(SymBounds, NestedRootsPrintInLinearSteps) {
  // 20 levels first: a printer exponential in the depth fails there at once.
  for (std::size_t levels : {20u, 200u}) {
    for (bool reciprocal : {false, true}) {
      std::string text;
      const PyValue deep = nested_roots(static_cast<int>(levels), reciprocal);
      const std::uint64_t steps = steps_of([&] { text = value_repr(deep); });
      ASSERT_LE(steps, 4 * levels) << reciprocal;
      EXPECT_EQ(text.size(), (reciprocal ? 12 : 10) * levels + 1) << text.substr(0, 40);
      EXPECT_EQ(text.rfind(reciprocal ? "1/sqrt(1/sqrt(" : "sqrt(sqrt(", 0), 0u);
    }
  }
}

TEST(SymBounds, MultivariatePolyPowerHasExpandedCoefficients) {
  PyValue p;
  const std::uint64_t build = steps_of([&] { p = *call("Poly", {S("(x^2*y - 3/7*x*y^3 + 1)^12"), S("x")}); });
  EXPECT_LE(build, 400000u);
  EXPECT_EQ(value_repr(*method(p, "degree")), "24");
  const std::string text = value_repr(p);
  EXPECT_LE(text.size(), 20000u);  // 91 monomials with 7**12 in their denominators
  EXPECT_EQ(text.find(")**"), std::string::npos) << "a coefficient was left as a power of a sum";
  auto coeffs = method(p, "all_coeffs");
  ASSERT_TRUE(coeffs);
  EXPECT_EQ(value_repr(coeffs->payload<ListObject>().items.front()), "y**12");
  const std::uint64_t arithmetic = steps_of([&] {
    EXPECT_EQ(value_repr(*py_sub(p, p)), "0");
    EXPECT_TRUE(py_mul(p, p));
  });
  EXPECT_LE(arithmetic, 200000u);
}

// The expression of a dense polynomial 1 + 2x + ... + (n+1)x^n.
PyValue dense(std::size_t degree) {
  RationalList coeffs;
  for (std::size_t k = 0; k <= degree; ++k) coeffs.push_back(Rational(static_cast<unsigned long>(k + 1)));
  return poly_value(poly_from_coeffs("x", std::move(coeffs)));
}

TEST(SymBounds, DensePolynomialsCostNearLinearSteps) {
  auto poly_and_integral = [](std::size_t degree) {
    const PyValue e = *method(dense(degree), "as_expr");
    return steps_of([&] {
      auto p = call("Poly", {e, S("x")});
      ASSERT_TRUE(p) << error_text(p);
      EXPECT_EQ(value_repr(*method(*p, "degree")), std::to_string(degree));
      EXPECT_TRUE(method(e, "integrate", {S("x")}));
    });
  };
  const std::uint64_t half = poly_and_integral(250);
  const std::uint64_t full = poly_and_integral(500);
  EXPECT_LE(full, 3 * half);
  EXPECT_LE(full, 200u * 500u);

  // Degree 1,000: printed in linear steps; as an expression it holds x**1000,
  // beyond the powers a polynomial is read from, and is refused early with
  // that limit.
  const PyValue p = dense(1000);
  const std::uint64_t printing = steps_of([&] { EXPECT_GT(value_repr(p).size(), 8000u); });
  EXPECT_LE(printing, 20u * 1000u);
  const PyValue e = *method(p, "as_expr");
  const std::uint64_t refusals = steps_of([&] {
    EXPECT_EQ(error_text(call("Poly", {e, S("x")})), "Unsupported(\"Poly of a power above 512\")");
    EXPECT_EQ(error_text(method(e, "integrate", {S("x")})), "Unsupported(\"integrate of a power above 512\")");
  });
  EXPECT_LE(refusals, 20u * 1000u);

  // A sum of 10,000 terms is refused before any coefficient is formed.
  const PyValue wide = *method(dense(10000), "as_expr");
  const std::uint64_t wide_refusal = steps_of([&] {
    EXPECT_EQ(error_text(call("Poly", {wide, S("x")})), "Unsupported(\"Poly of a power above 512\")");
  });
  EXPECT_LE(wide_refusal, 100u);
}

TEST(SymBounds, ExpansionsBeyondTheirBoundAreRefused) {
  // Nested powers of sums: multiplied out, degree 64**3 with hours of work.
  const PyValue nested = S("(((x+1)^64+1)^64+1)^64");
  const std::string refused = "Unsupported(\"an expansion into more than 100000 products of terms\")";
  const std::uint64_t refusals = steps_of([&] {
    EXPECT_EQ(error_text(method(nested, "expand")), refused);
    EXPECT_EQ(error_text(call("Poly", {nested, S("x")})), refused);
    EXPECT_EQ(error_text(method(nested, "integrate", {S("x")})), refused);
    // As an operand of a polynomial it stays an expression.
    auto sum = py_add(*call("Poly", {S("x"), S("x")}), nested);
    ASSERT_TRUE(sum);
    EXPECT_TRUE(sum->is(Kind::Sym));
  });
  EXPECT_LE(refusals, 40000000u);
  // Expansions within the bound are untouched.
  EXPECT_EQ(value_repr(*method(S("(x+1)^64"), "expand")).substr(0, 24), "x**64 + 64*x**63 + 2016*");
  EXPECT_TRUE(method(S("(x+y+z)^32"), "expand"));
  EXPECT_TRUE(call("Poly", {S("(x+1)^64*(x-1)^64"), S("x")}));
}

// Powers of sums expand by the multinomial formula whatever their exponent,
// at a cost that follows the size of the result; past the bound the
// refusal names it, and so do the polynomial limits.
TEST(SymBounds, ExpansionAndPolynomialLimitsNameTheirBound) {
  const std::string expansion_refused = "Unsupported(\"an expansion into more than 100000 products of terms\")";
  struct Case {
    const char* base;
    long exponent;
    const char* want;  // the start of the expansion, or the error
  };
  for (const auto& c : std::vector<Case>{
           {"x+1", 65, "x**65 + 65*x**64 + 2080*x**63"},
           {"x+1", 2000, "x**2000 + 2000*x**1999 + 1999000*x**1998"},
           {"x+y+z", 58, "58*x*y**57 + 58*x*z**57 + 58*y*x**57"},
           {"x+y+z", 64, "64*x*y**63 + 64*x*z**63 + 64*y*x**63"},
           {"x+1", 100000, nullptr},
           {"x+y+z", 1000, nullptr},
           {"x+2", 5000, nullptr},  // 5,001 terms, but coefficients of thousands of digits
       }) {
    const PyValue power = *value_pow(S(c.base), i(c.exponent));
    std::string text;
    const std::uint64_t steps = steps_of([&] { text = error_text(method(power, "expand")); });
    auto expanded = method(power, "expand");
    const std::string what = std::string(c.base) + " ** " + std::to_string(c.exponent);
    if (c.want == nullptr) {
      EXPECT_EQ(text, expansion_refused) << what;
      EXPECT_LE(steps, 1000u) << what;  // refused before any term is formed
      continue;
    }
    ASSERT_TRUE(expanded) << what << ": " << text;
    EXPECT_EQ(value_repr(*expanded).rfind(c.want, 0), 0u) << what << ": " << value_repr(*expanded).substr(0, 60);
    EXPECT_LE(steps, 60u * sym_of(*expanded).items().size()) << what;
  }

  const std::string poly_refused = "Unsupported(\"Poly of a power above 512\")";
  const std::string integral_refused = "Unsupported(\"integrate of a power above 512\")";
  const PyValue x = S("x");
  const PyValue x513 = *value_pow(x, i(513));
  const PyValue sum600 = *value_pow(S("x+1"), i(600));
  EXPECT_TRUE(call("Poly", {*value_pow(x, i(512)), x}));
  EXPECT_EQ(error_text(call("Poly", {x513, x})), poly_refused);
  EXPECT_EQ(error_text(call("Poly", {sum600, x})), poly_refused);
  EXPECT_EQ(error_text(call("Poly", {*py_add(x513, S("sin(x)")), x})), "Other(\"PolynomialError\")");
  EXPECT_TRUE(call("Poly", {x513, S("y")}));
  EXPECT_EQ(error_text(method(*value_pow(x, i(600)), "integrate", {x})), integral_refused);
  EXPECT_EQ(error_text(method(*py_add(x513, S("sin(x)")), "integrate", {x})), integral_refused);
  EXPECT_EQ(error_text(method(*py_mul(x513, S("sin(x)")), "integrate", {x})),
            "Unsupported(\"integrate of a non-polynomial\")");
}

TEST(SymBounds, SumsAndChainsGrowStepByStep) {
  // A sum built by one + per term costs a few steps per term.
  PyValue sum = S("0");
  const PyValue x = S("x");
  const std::uint64_t adding = steps_of([&] {
    for (long k = 1; k <= 2000; ++k) sum = *py_add(sum, *value_pow(x, i(k)));
  });
  EXPECT_LE(adding, 20u * 2000u);
  EXPECT_EQ(value_repr(*py_sub(sum, sum)), "0");

  // The derivative of a nesting of sines, each level a factor of the product.
  auto derivative_steps = [](int n) {
    PyValue e = S("x");
    for (int k = 0; k < n; ++k) e = *call("sin", {e});
    return steps_of([&] { EXPECT_TRUE(call("diff", {e, S("x")})); });
  };
  const std::uint64_t half = derivative_steps(500);
  const std::uint64_t full = derivative_steps(1000);
  EXPECT_LE(full, 3 * half);
}

// A subtree shared by many terms is differentiated once: 50 terms x**k * S
// with one deep S cost little more than S alone.
TEST(SymBounds, SharedSubtreesAreDifferentiatedOnce) {
  PyValue shared = S("x");
  for (int k = 0; k < 300; ++k) shared = *call("sin", {shared});
  PyValue sum = S("0");
  for (long k = 1; k <= 50; ++k) sum = *py_add(sum, *py_mul(*value_pow(S("x"), i(k)), shared));
  const std::uint64_t alone = steps_of([&] { EXPECT_TRUE(call("diff", {shared, S("x")})); });
  const std::uint64_t terms = steps_of([&] { EXPECT_TRUE(call("diff", {sum, S("x")})); });
  EXPECT_LE(terms, 3 * alone);
}

// Nodes made and comparisons of a derivative along a nesting of one function.
std::uint64_t chain_derivative_cost(const char* function, int levels) {
  PyValue e = S("x");
  for (int k = 0; k < levels; ++k) e = *call(function, {e});
  const std::uint64_t nodes = sym_work_steps();
  const std::uint64_t compares = sym_compare_steps();
  auto d = call("diff", {e, S("x")});
  EXPECT_TRUE(d) << function << " " << levels << ": " << error_text(d);
  return (sym_work_steps() - nodes) + (sym_compare_steps() - compares);
}

// Each level of the chain rule adds one factor to the product of the levels
// below: it is placed in the product, not merged with every factor again
// (tan, sec and cos took cubic time in the depth).
TEST(SymBounds, DerivativesOfNestedFunctionsStayNearQuadraticInComparisons) {
  for (const char* function : {"tan", "cos", "sec", "cot", "csc", "tanh", "sin", "exp", "log", "sqrt"}) {
    const std::uint64_t half = chain_derivative_cost(function, 500);
    const std::uint64_t full = chain_derivative_cost(function, 1000);
    EXPECT_LE(full, 5 * half) << function << ": " << half << ", " << full;
    EXPECT_LE(full, 8u * 1000u * 1000u) << function;
  }
}

// Repeated derivatives grow without end: their symbolic work is bounded per
// request, and a refusal names the bound; the same work counts on the
// runtime's work limit, which stops a derivative as it stops any operation.
TEST(SymBounds, DerivativesBeyondTheirBoundAreRefused) {
  const std::string refused = "Unsupported(\"a derivative costing more than 150000000 steps of symbolic work\")";
  // A product of 12,300 factors: its product rule plans 12,300 products of
  // 12,300 factors each, refused before any is formed.
  SymList factors;
  for (long k = 1; k <= 12300; ++k) {
    factors.push_back(sym_apply(FunctionKind::Sin, sym_mul2(SymExpr::integer(k), SymExpr::symbol("x"))));
  }
  const PyValue wide = sym_value(sym_mul(std::move(factors)));
  const std::uint64_t wide_refusal = steps_of([&] { EXPECT_EQ(error_text(call("diff", {wide, S("x")})), refused); });
  EXPECT_LE(wide_refusal, 2000000u);

  struct Case {
    const char* expression;
    long order;
    std::uint64_t allowance;  // work steps allowed by the work limit
    bool refused;
  };
  for (const auto& c : std::vector<Case>{
           {"cos(x)*sec(x)", 1000, 1000000, true},
           {"x^x", 1000, 1000000, true},
           {"cos(x)*sec(x)", 8, 1000000, false},
           {"tan(x)", 60, 30000000, false},
       }) {
    const std::string what = std::string(c.expression) + ", order " + std::to_string(c.order);
    work_limit_arm_allowance(c.allowance);
    const std::uint64_t before = work_steps();
    auto d = call("diff", {S(c.expression), S("x"), i(c.order)});
    const std::uint64_t used = work_steps() - before;
    const bool hit = work_limit_take_hit();
    work_limit_disarm();
    EXPECT_EQ(hit, c.refused) << what;
    if (c.refused) {
      EXPECT_EQ(error_text(d), "Unsupported(\"work limit\")") << what;
      // Stopped at the limit: the work past it is at most that of one step.
      EXPECT_LE(used, c.allowance + c.allowance / 2) << what;
      continue;
    }
    // Within the limits a derivative is the kernel's, untouched.
    SymExpr want = sym_of(S(c.expression));
    for (long k = 0; k < c.order; ++k) want = sym_diff(want, "x");
    ASSERT_TRUE(d) << what << ": " << error_text(d);
    EXPECT_TRUE(sym_eq(sym_of(*d), want)) << what;
  }
}

TEST(SymBounds, NestingBeyondTheDepthLimitIsRefused) {
  const std::string refused = "Other(\"maximum recursion depth exceeded\")";
  // 100,000 levels asked for: the runtime stops at the limit with an error.
  for (const char* function : {"sin", "log", "exp"}) {
    PyValue e = S("x");
    int levels = 0;
    PyResult<PyValue> last = e;
    for (; levels < 100000; ++levels) {
      last = call(function, {e});
      if (!last) break;
      e = *last;
    }
    EXPECT_EQ(error_text(last), refused) << function;
    EXPECT_LE(levels, static_cast<int>(kMaxSymDepth)) << function;
    EXPECT_EQ(sym_of(e).depth(), kMaxSymDepth) << function;
  }
  // Operators and substitution refuse the same way.
  PyValue e = S("x");
  PyResult<PyValue> last = e;
  for (int k = 0; k < 100000 && last; ++k) {
    last = py_add(*value_pow(e, i(2)), i(1));
    if (last) e = *last;
  }
  EXPECT_EQ(error_text(last), refused);
  EXPECT_EQ(error_text(method(e, "subs", {S("x"), e})), refused);

  // At the limit every walk still runs on the default stack.
  PyValue deep = S("x");
  for (std::uint32_t k = 1; k < kMaxSymDepth; ++k) deep = *call("sin", {deep});
  ASSERT_EQ(sym_of(deep).depth(), kMaxSymDepth);
  EXPECT_EQ(value_repr(deep).size(), 5u * (kMaxSymDepth - 1) + 1);
  EXPECT_EQ(value_repr(*py_sub(deep, deep)), "0");
  EXPECT_TRUE(method(deep, "expand"));
  EXPECT_TRUE(method(deep, "subs", {S("x"), S("y")}));
  EXPECT_TRUE(call("N", {*method(deep, "subs", {S("x"), S("1/2")})}));
  EXPECT_EQ(error_text(method(deep, "integrate", {S("y")})), refused);  // times y: one level deeper
  EXPECT_EQ(error_text(call("Poly", {deep, S("x")})), "Other(\"PolynomialError\")");
  EXPECT_TRUE(call("Poly", {deep, S("y")}));
  EXPECT_EQ(error_text(call("diff", {deep, S("x")})), refused);  // the derivative is one level deeper

  // Sums and products nested to the limit: y*sin(y*sin(x) + 1) + 1 ...
  PyValue nest = S("x");
  const PyValue y = S("y");
  for (;;) {
    auto next = py_add(*py_mul(*call("sin", {nest}), y), i(1));
    if (!next) break;
    nest = *next;
  }
  EXPECT_GE(sym_of(nest).depth(), kMaxSymDepth - 2);
  EXPECT_GT(value_repr(nest).size(), 4000u);
  EXPECT_EQ(value_repr(*py_sub(nest, nest)), "0");
  for (const char* name : {"expand", "evalf"}) EXPECT_TRUE(method(nest, name)) << name;
  EXPECT_TRUE(method(nest, "subs", {S("y"), S("1/2")}));
  EXPECT_EQ(error_text(call("Poly", {nest, S("x")})), "Other(\"PolynomialError\")");
  EXPECT_TRUE(call("Poly", {nest, S("z")}));
}

TEST(SymBounds, ParserNestingStaysWithinItsInputLimit) {
  const std::string parentheses = std::string(149, '(') + "x" + std::string(149, ')');
  EXPECT_EQ(value_repr(S(parentheses.c_str())), "x");
  // Signs count against the size limit long before the stack could matter.
  const std::string signs = std::string(70, '-') + "x";
  EXPECT_EQ(value_repr(S(signs.c_str())), "x");
}

}  // namespace
}  // namespace qv
