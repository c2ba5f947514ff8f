// Short inputs take bounded work: costs are counted in symbolic work steps
// (nodes made and nodes printed), never timed, and nesting deeper than the
// depth limit is refused with an error instead of exhausting the stack.
#include <gtest/gtest.h>

#include <functional>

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

// The steps one computation charges to the work limit and the symbolic
// work it does (expressions made and compared, and the work counted with
// them), with the work limit armed at `allowance` steps.
struct Charge {
  std::uint64_t charged = 0;
  std::uint64_t symbolic = 0;
  bool hit = false;
};

template <typename F>
Charge charge_of(std::uint64_t allowance, F&& f) {
  work_limit_arm_allowance(allowance);
  const std::uint64_t charged = work_steps();
  const std::uint64_t symbolic = sym_work_steps() + sym_compare_steps();
  f();
  Charge c{work_steps() - charged, sym_work_steps() + sym_compare_steps() - symbolic, work_limit_take_hit()};
  work_limit_disarm();
  return c;
}

constexpr std::uint64_t kUnlimited = UINT64_MAX;
const std::string kWorkLimit = "Unsupported(\"work limit\")";

// Every operation on symbolic values charges its symbolic work to the work
// limit, not one step per operator.
TEST(SymBounds, OperationsChargeTheirSymbolicWork) {
  const PyValue x = S("x");
  const PyValue wide = S("(x+1)*(x+2)*(x+3)*(x+4)*(x+5)*(x+6)*(x+7)*(x+8)");
  struct Case {
    const char* what;
    std::function<PyResult<PyValue>()> run;
  };
  for (const auto& c : std::vector<Case>{
           {"*", [&] { return py_mul(wide, *py_add(x, i(9))); }},
           {"+", [&] { return py_add(wide, *py_mul(wide, i(3))); }},
           {"**", [&] { return value_pow(wide, S("1/2")); }},
           {"-", [&] { return py_neg(wide); }},
           {"sqrt", [&] { return call("sqrt", {wide}); }},
           {"diff", [&] { return call("diff", {wide, x, i(3)}); }},
           {"expand", [&] { return method(wide, "expand"); }},
           {"subs", [&] { return method(wide, "subs", {x, S("y + 1")}); }},
           {"integrate", [&] { return method(wide, "integrate", {x}); }},
           {"Poly", [&] { return call("Poly", {wide, x}); }},
       }) {
    PyResult<PyValue> result = PyValue();
    const Charge charge = charge_of(kUnlimited, [&] { result = c.run(); });
    EXPECT_TRUE(result) << c.what << ": " << error_text(result);
    EXPECT_GE(charge.charged, charge.symbolic) << c.what;
  }
}

// A list of the sums x + k (or their square roots), k = 1 ... n.
PyValue sum_factors(long n, bool roots) {
  ValueVec items;
  const PyValue x = S("x");
  for (long k = 1; k <= n; ++k) {
    PyValue sum = *py_add(x, i(k));
    items.push_back(roots ? *call("sqrt", {sum}) : sum);
  }
  return new_list_value(std::move(items));
}

// Every x + k may be a rational multiple of another sum of the product, so
// a product of such factors compared every pair of its sums at every step:
// prod of 1,000 linear factors took 79 s, of 12,300 roots of them more than
// 200 s, counted as one step per product. Sums that cannot be multiples of
// each other are now told apart by a key, the work grows with the square of
// the factors (each product copies the ones before), and all of it is
// charged, so the work limit stops a long product.
TEST(SymBounds, ProductsOfManySumsChargeTheirWork) {
  for (bool roots : {false, true}) {
    const char* what = roots ? "roots of sums" : "sums";
    auto product = [&](long n) {
      const PyValue factors = sum_factors(n, roots);
      return charge_of(kUnlimited, [&] { EXPECT_TRUE(call("prod", {factors})) << what; });
    };
    const Charge half = product(100);
    const Charge full = product(200);
    EXPECT_GE(full.charged, full.symbolic) << what;
    EXPECT_LE(full.symbolic, 5 * half.symbolic) << what << ": " << half.symbolic << ", " << full.symbolic;
    EXPECT_LE(product(1000).symbolic, 5000000u) << what;

    const PyValue many = sum_factors(12300, roots);
    PyResult<PyValue> result = PyValue();
    const std::uint64_t allowance = 5000000;
    const Charge limited = charge_of(allowance, [&] { result = call("prod", {many}); });
    EXPECT_TRUE(limited.hit) << what;
    EXPECT_EQ(error_text(result), kWorkLimit) << what;
    EXPECT_LE(limited.charged, allowance + allowance / 2) << what;
    EXPECT_LE(limited.symbolic, limited.charged) << what;
  }
}

// The derivative of a product of 12,240 roots of sums forms 12,240 products
// of 12,240 factors; each merged its sums pairwise without counting it, so
// the derivative bound stopped it after 111 s. Charged, the work limit stops
// it at the limit.
TEST(SymBounds, DerivativeOfAWideProductOfRootsStopsAtTheLimit) {
  SymList factors;
  for (long k = 1; k <= 12240; ++k) factors.push_back(sym_sqrt(sym_add2(SymExpr::symbol("x"), SymExpr::integer(k))));
  const PyValue wide = sym_value(sym_mul(std::move(factors)));
  PyResult<PyValue> result = PyValue();
  const std::uint64_t allowance = 10000000;
  const Charge c = charge_of(allowance, [&] { result = call("diff", {wide, S("x")}); });
  EXPECT_EQ(error_text(result), kWorkLimit);
  EXPECT_TRUE(c.hit);
  EXPECT_LE(c.charged, allowance + allowance / 2);
  EXPECT_LE(c.symbolic, c.charged);
}

// Repeated derivatives of roots grow rational coefficients, whose arithmetic
// (a gcd per sum or product) came to cost more than the expressions made:
// diff(x**(1/3)*(1+x)**(1/5), x, 1000) passed the derivative bound's count
// and ran 18-26 s. Numbers count their size, so the same derivatives with
// large coefficients cost more steps than with small ones.
TEST(SymBounds, RepeatedDerivativesChargeTheSizeOfTheirCoefficients) {
  // A number counts its size: a fraction one step per limb beyond its first
  // two, an integer one per 8 limbs.
  mpz_class big = 1;
  mpz_ui_pow_ui(big.get_mpz_t(), 3, 40000);  // 63,398 bits: 991 limbs
  const std::uint64_t integer = steps_of([&] { SymExpr::number(Rational(big)); });
  const std::uint64_t fraction = steps_of([&] { SymExpr::number(Rational(big, big + 1)); });
  EXPECT_GE(integer, 991u / 8);
  EXPECT_GE(fraction, 2u * 991 - 2);

  const std::string roots = "x^(1/3)*(1+x)^(1/5)";
  auto derivative_cost = [&](const PyValue& e) {
    return charge_of(kUnlimited, [&] { EXPECT_TRUE(call("diff", {e, S("x"), i(60)})); });
  };
  const Charge plain = derivative_cost(S(roots.c_str()));
  const Charge scaled = derivative_cost(*py_mul(*value_pow(S("3/7"), i(2000)), S(roots.c_str())));
  EXPECT_GE(scaled.symbolic, 3 * plain.symbolic) << plain.symbolic << ", " << scaled.symbolic;
  EXPECT_GE(scaled.charged, scaled.symbolic);
}

// Between the checks of the derivative bound, the one large piece of work
// is collecting a derivative's terms into its sum (the 158,660 terms of the
// 18th derivative of x**x cost 71,000,000 steps after the last check). A
// collection that would pass what is left of the bound or of the work limit
// is refused before it is formed: diff(x**x, x, 1000) went on to 180,000,000
// steps (20 s) under a bound of 150,000,000, and passed the work limit by
// the whole sum.
TEST(SymBounds, DerivativesStopBeforeACollectionPassesTheLimit) {
  const std::uint64_t allowance = 12000000;
  PyResult<PyValue> result = PyValue();
  const Charge c = charge_of(allowance, [&] { result = call("diff", {S("x^x"), S("x"), i(1000)}); });
  EXPECT_EQ(error_text(result), kWorkLimit);
  EXPECT_TRUE(c.hit);
  EXPECT_LE(c.charged, allowance);
  EXPECT_LE(c.symbolic, c.charged);
}

// Orders beyond 1,000 are refused before any derivative is formed, unless
// the derivatives settle (a polynomial, an exponential of the variable plus
// a constant): diff(tan(x), x, 10**18) formed 1,000 derivatives first.
TEST(SymBounds, OrdersOutOfRangeAreRefusedBeforeAnyDerivative) {
  const std::string refused = "Unsupported(\"diff() of an order above 1000\")";
  const PyValue x = S("x");
  const PyValue huge = i(1000000000000000000L);
  // (The reader takes exponents up to 64: larger powers are made with **.)
  const PyValue x1000 = *value_pow(x, i(1000));
  for (const PyValue& expr : {S("tan(x)"), S("sin(x)"), S("x*exp(x)"), S("exp(2*x)"), x1000, S("x^x")}) {
    const std::string e = value_repr(expr);
    PyResult<PyValue> result = PyValue();
    const Charge c = charge_of(kUnlimited, [&] { result = call("diff", {expr, x, huge}); });
    EXPECT_EQ(error_text(result), refused) << e;
    EXPECT_LE(c.symbolic, 1000u) << e;
    EXPECT_EQ(error_text(call("diff", {expr, x, i(1001)})), refused) << e;
  }
  struct Case {
    PyValue expression;
    const char* want;
  };
  for (const auto& c : std::vector<Case>{
           {S("x^3 + y"), "0"},
           {S("e^x"), "exp(x)"},
           {S("x^2 + 3*y*exp(x + 1)"), "3*y*exp(x + 1)"},
           {*py_sub(S("exp(x)*exp(y)"), *value_pow(x, i(999))), "exp(x + y)"},
           {S("sin(y)"), "0"},
       }) {
    auto d = call("diff", {c.expression, x, huge});
    ASSERT_TRUE(d) << value_repr(c.expression) << ": " << error_text(d);
    EXPECT_EQ(value_repr(*d), c.want) << value_repr(c.expression);
  }
  // Within the order limit every order is formed.
  EXPECT_EQ(value_repr(*call("diff", {S("exp(2*x)"), x, i(10)})), "1024*exp(2*x)");
}

// n square roots of distinct primes above 100,000 multiplied one at a time:
// each product divided the whole radicand again by every prime below
// 100,000 (4,000 roots took 25 s, one step per product). The split of a
// radicand is kept, trial division is charged by the limbs it divides, and
// the work limit stops a long product.
TEST(SymBounds, ProductsOfRootsOfLargePrimesChargeTheirRadicands) {
  std::vector<long> primes;
  for (long p = 100003; primes.size() < 5000; p += 2) {
    bool prime = true;
    for (long d = 3; d * d <= p && prime; d += 2) prime = p % d != 0;
    if (prime) primes.push_back(p);
  }
  // A radicand met for the first time is divided by the primes below
  // 100,000, and counted so.
  mpz_class radicand = 1;
  for (std::size_t k = 4000; k < 5000; ++k) radicand *= primes[k];
  const std::uint64_t limbs = mpz_size(radicand.get_mpz_t());
  const std::uint64_t split = steps_of([&] { sym_sqrt(SymExpr::number(Rational(radicand))); });
  EXPECT_GE(split, 9592u * limbs / 64);

  auto product_of_roots = [&](std::size_t n, std::uint64_t allowance) {
    PyResult<PyValue> acc = i(1);
    const Charge c = charge_of(allowance, [&] {
      for (std::size_t k = 0; k < n && acc; ++k) acc = py_mul(*acc, *call("sqrt", {i(primes[k])}));
    });
    return std::make_pair(c, acc);
  };
  // The radicand of the step before is known: 1,000 roots cost a few steps
  // per limb of their radicands, not a trial division each.
  auto [unlimited, root] = product_of_roots(1000, kUnlimited);
  ASSERT_TRUE(root) << error_text(root);
  EXPECT_EQ(value_repr(*root).rfind("sqrt(", 0), 0u);
  EXPECT_LE(unlimited.symbolic, 2000000u);
  EXPECT_GE(unlimited.charged, unlimited.symbolic);

  const std::uint64_t allowance = 2000000;
  auto [limited, stopped] = product_of_roots(4000, allowance);
  EXPECT_EQ(error_text(stopped), kWorkLimit);
  EXPECT_TRUE(limited.hit);
  EXPECT_LE(limited.charged, allowance + allowance / 2);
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
