// The symbolic module functions by name and the methods of Sym and Poly values.
#include <gtest/gtest.h>

#include <cmath>

#include "py/arith.h"
#include "py/convert.h"
#include "py/methods.h"
#include "py/power.h"
#include "py/repr.h"
#include "pysym/module.h"
#include "pysym/values.h"

namespace qv {
namespace {

PyValue str(const char* t) { return new_str_value(t); }
// Reads an expression through the same named function the tests exercise. A text that cannot be
// read is recorded as a failure and a default PyValue comes back, so the rest of the test still
// runs.
PyValue S(const char* text) {
  auto r = sym_call("S", std::vector<PyValue>{str(text)});
  EXPECT_TRUE(r) << text;
  return r ? *r : PyValue();
}
PyValue i(long v) { return PyValue::integer(v); }
PyValue f(double v) { return PyValue::floating(v); }

// Folds a result into one string: "error " and the debug text, or the kind name followed by the
// repr. The kind has to be part of it, because an exact and a floating result are different
// answers even when their values agree, as "Sym 13" and "Float 13.0" below.
std::string show(const PyResult<PyValue>& r) {
  if (!r) return "error " + r.error().debug_text();
  return std::string(kind_name(r->kind())) + " " + value_repr(*r);
}

// Returns the result unopened, so an error can be the expected outcome of a row.
PyResult<PyValue> call(const char* name, std::vector<PyValue> args) { return sym_call(name, args); }
PyResult<PyValue> method(const PyValue& v, const char* name, std::vector<PyValue> args = {}) {
  return call_method(v, name, args);
}

// The calls run while the table is being built, and the loop afterwards only compares strings.
// Where a row opens an inner result with *, that inner call must succeed, because nothing checks
// it first.
TEST(SymModule, FunctionsByName) {
  PyValue x = S("x");
  // Shared by the rows that start from an existing Poly: S hands it back as a Poly, and Poly with
  // another symbol renames the generator from x to y.
  PyValue px = *call("Poly", {S("x^2+1"), x});
  struct Case {
    const char* what;
    PyResult<PyValue> got;
    const char* want;
  };
  // The order given to diff is cut to an integer, so 2.9 differentiates twice: x^3, 3*x^2, 6*x.
  // Orders of 0 and -1 leave the expression alone, and a Bool is taken for a variable, not an
  // order. A huge order is answered only if the derivatives settle: x^3 reaches 0 after four steps
  // and e^x is its own derivative, while sin(x) runs through a cycle of four and is refused at
  // 5000.
  std::vector<Case> cases{
      {"N of 1/3", call("N", {S("1/3")}), "Float 0.3333333333333333"},
      {"N of a symbol", call("N", {x}), "Float nan"},
      {"N of sqrt(-2)", call("N", {*call("sqrt", {i(-2)})}), "Complex (nan+nanj)"},
      {"N of zoo", call("N", {*call("log", {i(0)})}), "Float nan"},
      {"N of 3", call("N", {i(3)}), "Float 3.0"},
      {"N of a str", call("N", {str("x")}), "error Type(\"cannot use str as an expression\")"},
      {"sign of -2/3", call("sign", {new_fraction_value(Rational(-2, 3))}), "Sym -1"},
      {"sign of pi - 4", call("sign", {S("pi - 4")}), "Sym -1"},
      {"sign of x", call("sign", {x}), "error Unsupported(\"sign\")"},
      {"sign of a str", call("sign", {str("x")}), "error Type(\"sign() of this value\")"},
      {"diff x^3 by x twice", call("diff", {S("x^3"), x, i(2)}), "Sym 6*x"},
      {"diff order 0", call("diff", {S("x^3"), x, i(0)}), "Sym x**3"},
      {"diff order -1", call("diff", {S("x^3"), x, i(-1)}), "Sym x**3"},
      {"diff order 2.9", call("diff", {S("x^3"), x, f(2.9)}), "Sym 6*x"},
      {"diff by x then y", call("diff", {S("x^2 y^2"), x, S("y")}), "Sym 4*x*y"},
      {"diff by name", call("diff", {S("x^2"), str("x")}), "Sym 2*x"},
      {"diff without variable", call("diff", {S("x^2")}), "error Type(\"diff() needs a variable\")"},
      {"diff with a Bool order", call("diff", {S("x^2"), x, PyValue::boolean(true)}),
       "error Type(\"a variable is expected\")"},
      {"diff of a huge order that vanishes", call("diff", {S("x^3"), x, f(1e30)}), "Sym 0"},
      {"diff of a huge order that repeats", call("diff", {S("e^x"), x, f(1e30)}), "Sym exp(x)"},
      {"diff of a huge order that never settles", call("diff", {S("sin(x)"), x, i(5000)}),
       "error Unsupported(\"diff() of an order above 1000\")"},
      {"Poly on x", px, "Poly Poly(x**2 + 1, x, domain='QQ')"},
      {"Poly on str x", call("Poly", {S("x^2+1"), str("x")}), "Poly Poly(x**2 + 1, x, domain='QQ')"},
      {"Poly of sin", call("Poly", {S("sin(x)"), x}), "error Other(\"PolynomialError\")"},
      {"Poly without generator", call("Poly", {x}), "error Unsupported(\"Poly without a generator\")"},
      {"Poly relabelled", call("Poly", {px, S("y")}), "Poly Poly(y**2 + 1, y, domain='QQ')"},
      {"prod", call("prod", {new_list_value({i(2), i(3)})}), "Sym 6"},
      {"prod of nothing", call("prod", {new_list_value({})}), "Sym 1"},
      {"S of a Poly", call("S", {px}), "Poly Poly(x**2 + 1, x, domain='QQ')"},
      {"S of bad text", call("S", {str("x y")}), "error Value(\"cannot read the expression 'x y'\")"},
      {"sqrt", call("sqrt", {i(12)}), "Sym 2*sqrt(3)"},
      {"cos", call("cos", {S("pi")}), "Sym -1"},
      {"Abs", call("Abs", {i(-3)}), "Sym 3"},
      {"unknown", call("gamma", {i(1)}), "error Unsupported(\"sympy.gamma\")"},
      {"missing argument", call("sin", {}), "error Type(\"sympy.sin() missing an argument\")"},
  };
  // A mismatch does not stop the loop, so one run reports each wrong row under its label.
  for (const auto& c : cases) EXPECT_EQ(show(c.got), c.want) << c.what;

  // Coefficients that are not rational: an expression list.
  PyValue on_y = *call("Poly", {S("x^2+1"), S("y")});
  // x^2+1 does not contain y, so as a polynomial in y it is a constant whose single coefficient is
  // the expression x^2+1.
  EXPECT_EQ(show(method(on_y, "degree")), "Int 0");
  PyValue root2 = *call("Poly", {S("sqrt(2) x"), x});
  EXPECT_EQ(show(method(root2, "degree")), "Int 1");
  // Coefficients are listed from the highest power down: sqrt(2) for x, then 0 for the constant
  // term.
  EXPECT_EQ(show(method(root2, "all_coeffs")), "List [sqrt(2), 0]");
  EXPECT_EQ(show(method(root2, "as_expr")), "Sym x*sqrt(2)");
  // With irrational coefficients the degree, the coefficients and the conversion back to an
  // expression still work, but calculus on the polynomial is refused by an error that names the
  // method.
  EXPECT_EQ(show(method(root2, "diff")),
            "error Unsupported(\"method .diff of a polynomial with irrational coefficients\")");
}

TEST(SymModule, Methods) {
  PyValue x = S("x");
  // Worked values for the rows below: at 2 it gives 3*4 + 1 = 13, at 1/3 it gives 3/9 + 1 = 4/3,
  // monic divides by 3 to leave x^2 + 1/3, and the integral x^3 + x carries no constant.
  PyValue p = *call("Poly", {S("3x^2+1"), x});
  // The zero polynomial is the edge case of two methods: its degree is the Float -inf and not an
  // Int, and its coefficient list still holds one 0 and is not empty.
  PyValue zero = *call("Poly", {i(0), x});
  // Both pairs are applied to x+y, which gives 1 + 2 = 3. Another row shows that a key may also be
  // the name of the symbol as a str.
  PyValue dict = new_dict_value({{x, i(1)}, {S("y"), i(2)}});
  struct Case {
    const char* what;
    PyResult<PyValue> got;
    const char* want;
  };
  // Evaluating at a Float gives a Float, while an Int or a Fraction keeps the answer exact. For
  // sqf_list, 2x^3+4x^2+2x is 2*x*(x+1)^2, so the constant 2 stands apart and the factors carry
  // multiplicities 1 and 2. For sqf_part, x^3-x^2 is x^2*(x-1), and dropping the repeated factor
  // leaves x^2 - x. A str names a symbol in the dict of subs but is not looked up by has, which
  // answers False.
  std::vector<Case> cases{
      {"degree of zero", method(zero, "degree"), "Float -inf"},
      {"all_coeffs of zero", method(zero, "all_coeffs"), "List [0]"},
      {"all_coeffs", method(p, "all_coeffs"), "List [3, 0, 1]"},
      {"eval at Int", method(p, "eval", {i(2)}), "Sym 13"},
      {"eval at Float", method(p, "eval", {f(2.0)}), "Float 13.0"},
      {"eval at a Fraction", method(p, "eval", {new_fraction_value(Rational(1, 3))}), "Sym 4/3"},
      {"eval without point", method(p, "eval"), "error Type(\"eval() needs a point\")"},
      {"eval at a symbol", method(p, "eval", {x}), "error Type(\"Cannot convert expression to float\")"},
      {"monic", method(p, "monic"), "Poly Poly(x**2 + 1/3, x, domain='QQ')"},
      {"poly diff", method(p, "diff"), "Poly Poly(6*x, x, domain='QQ')"},
      {"poly integrate", method(p, "integrate"), "Poly Poly(x**3 + x, x, domain='QQ')"},
      {"sqf_list", method(*call("Poly", {S("2x^3+4x^2+2x"), x}), "sqf_list"),
       "Tuple (2, [(Poly(x, x, domain='QQ'), 1), (Poly(x + 1, x, domain='QQ'), 2)])"},
      {"sqf_part", method(*call("Poly", {S("x^3-x^2"), x}), "sqf_part"), "Poly Poly(x**2 - x, x, domain='QQ')"},
      {"unknown poly method", method(p, "roots"), "error Unsupported(\"polynomial method .roots\")"},
      {"subs dict", method(S("x+y"), "subs", {dict}), "Sym 3"},
      {"subs pair", method(S("x+y"), "subs", {x, S("y")}), "Sym 2*y"},
      {"subs by name", method(S("x+y"), "subs", {new_dict_value({{str("x"), i(2)}})}), "Sym y + 2"},
      {"subs list", method(S("x+y"), "subs", {new_list_value({x})}), "error Type(\"subs() arguments\")"},
      {"subs nothing", method(S("x+y"), "subs"), "error Type(\".subs() missing an argument\")"},
      {"has sin(y)", method(S("x+sin(y)"), "has", {S("sin(y)")}), "Bool True"},
      {"has 1", method(S("x+sin(y)"), "has", {i(1)}), "Bool False"},
      {"has a str", method(S("x"), "has", {str("x")}), "Bool False"},
      {"has nothing", method(S("x"), "has"), "Bool False"},
      {"evalf", method(S("pi"), "evalf"), "Float 3.141592653589793"},
      {"method diff", method(S("x^3"), "diff", {x, i(2)}), "Sym 6*x"},
      {"expand", method(S("(x+1)^2"), "expand"), "Sym x**2 + 2*x + 1"},
      {"as_expr", method(p, "as_expr"), "Sym 3*x**2 + 1"},
      {"unknown expression method", method(x, "free_symbols"),
       "error Unsupported(\"expression method .free_symbols\")"},
  };
  for (const auto& c : cases) EXPECT_EQ(show(c.got), c.want) << c.what;
}

// Exact parts beyond the double range (10**400 in a sum under a root or
// beside one): N() and float() give the finite value right to 12 digits, and
// N() refuses a value beyond the float range as float() of a large integer does.
TEST(SymModule, NumericValuesOfPartsBeyondTheDoubleRange) {
  // This must stay an exact integer: a double ends near 1.8e308, so 10**400 has no finite double.
  const PyValue ten400 = *value_pow(i(10), i(400));
  const PyValue ten200 = *value_pow(i(10), i(200));
  const PyValue sum = *py_add(ten400, *call("sqrt", {i(2)}));  // 10**400 + sqrt(2)
  // For a small d, sqrt(N + d) is about sqrt(N) + d/(2*sqrt(N)). Here the root exceeds 10**200 by
  // about sqrt(2)/(2*10**200) = 7.07e-201, far below the spacing of doubles of that size.
  const PyValue root = *call("sqrt", {sum});
  struct Case {
    const char* what;
    PyResult<PyValue> e;
    double want;  // from 2000-digit decimal arithmetic
  };
  // Each row has a part beyond the double range, or a difference that cancels in doubles, but a
  // finite value. For example exp(-1000) is about 5.08e-435, which underflows alone, yet times
  // 10**300 it is 5.08e-135. In the last row the excess is sqrt(2)/(2*3**500), about 1.94e-239.
  const std::vector<Case> cases{
      {"sqrt(10**400 + sqrt(2))/10**200", py_div(root, ten200), 1.0},
      {"2**(1/1201)*3**(1/1223)*(10**400 + sqrt(2))/10**400",
       py_div(*py_mul(S("2^(1/1201)*3^(1/1223)"), sum), ten400), 1.0014765236471227829},
      {"sqrt(10**400 + sqrt(2)) - 10**200", py_sub(root, ten200), 7.0710678118654752440e-201},
      {"(sqrt(10**400 + sqrt(2)) - 10**200)*10**200", py_mul(*py_sub(root, ten200), ten200), 0.70710678118654752440},
      {"10**300/(10**400 + sqrt(2))", py_div(*value_pow(i(10), i(300)), sum), 1e-100},
      {"log(10**400 + sqrt(2))", call("log", {sum}), 921.03403719761827361},
      {"(10**400 + sqrt(3))/(10**400 + sqrt(2))", py_div(*py_add(ten400, *call("sqrt", {i(3)})), sum), 1.0},
      {"exp(-1000)*10**300", py_mul(*call("exp", {i(-1000)}), *value_pow(i(10), i(300))),
       5.0759588975494567653e-135},
      {"((1 + sqrt(2))/10**200)**2*10**300",
       py_mul(*value_pow(*py_div(S("1 + sqrt(2)"), ten200), i(2)), *value_pow(i(10), i(300))),
       5.8284271247461900976e-100},
      {"sqrt(3**1000 + sqrt(2)) - 3**500",
       py_sub(*call("sqrt", {*py_add(*value_pow(i(3), i(1000)), *call("sqrt", {i(2)}))}), *value_pow(i(3), i(500))),
       1.9447225153095877864e-239},
  };
  for (const auto& c : cases) {
    // The checks that guard a dereference are fatal, so the first row without a value ends this
    // test and the later rows are not reached.
    ASSERT_TRUE(c.e) << c.what;
    auto n = call("N", {*c.e});
    ASSERT_TRUE(n && n->is(Kind::Float)) << c.what << ": " << show(n);
    // The tolerance is relative, since a fixed one would accept 0 for a value such as 7.07e-201.
    // This needs a positive want: a negative one would make the tolerance negative, and no result
    // could meet it.
    EXPECT_NEAR(n->as_float(), c.want, 1e-12 * c.want) << c.what;
    auto f = value_to_float(*c.e);
    ASSERT_TRUE(f) << c.what;
    // Exact equality is meant here: N() and the float conversion have to agree to the last bit,
    // not just within the tolerance.
    EXPECT_EQ(*f, n->as_float()) << c.what;
  }
  // The sign of a difference that cancels in doubles.
  EXPECT_EQ(show(call("sign", {*py_sub(root, ten200)})), "Sym 1");
  // Values too large for a double, such as exp(1000) at about 10**434, must be an error and not
  // infinity. The sine is refused as well, although a sine lies between -1 and 1, because its
  // argument is out of range.
  for (const auto& [what, e] : std::vector<std::pair<const char*, PyResult<PyValue>>>{
           {"10**400 + sqrt(2)", sum}, {"exp(1000)", call("exp", {i(1000)})}, {"S(10**400)", call("S", {ten400})},
           {"sin(exp(10**400))", call("sin", {*call("exp", {ten400})})}}) {
    EXPECT_EQ(show(call("N", {*e})), "error Overflow") << what;
  }
}

TEST(SymCalculus, DerivativesExpansionAndIntegrals) {
  PyValue x = S("x");
  // These helpers return finished strings, so the table holds text and its loop needs no show().
  auto d = [&](const char* e, PyValue by) { return show(call("diff", {S(e), std::move(by)})); };
  auto expand = [&](PyValue e) { return show(method(e, "expand")); };
  // Integration is reached as a method of the expression, and the argument list is passed on whole
  // so that rows can give no variable, several variables or bounds.
  auto integrate = [&](const char* e, std::vector<PyValue> args) { return show(method(S(e), "integrate", std::move(args))); };
  struct Case {
    const char* what;
    std::string got;
    const char* want;
  };
  // Integration covers powers, sums, constant factors and sin or exp of a linear argument: sin(2x)
  // gives -cos(2*x)/2, the 2 coming from the inner slope. Products such as x*sin(x), a nonlinear
  // argument and 1/x are refused. Several variables are taken in turn: xy by x is x^2*y/2, then by
  // y it is x^2*y^2/4. Bounds must come as a tuple, so (x, 0, 1) on x^2 gives 1/3 while the same
  // items in a list are an error.
  std::vector<Case> cases{
      {"xy by x", d("xy", x), "Sym y"},
      {"xy by z", d("xy", S("z")), "Sym 0"},
      {"5", d("5", x), "Sym 0"},
      {"zoo", show(call("diff", {*call("log", {i(0)}), x})), "Sym nan"},
      {"x^3", d("x^3", x), "Sym 3*x**2"},
      {"x^x", d("x^x", x), "Sym (log(x) + 1)*x**x"},
      {"2^x", d("2^x", x), "Sym 2**x*log(2)"},
      {"sqrt(x)", d("sqrt(x)", x), "Sym 1/(2*sqrt(x))"},
      {"sin(2x)", d("sin(2x)", x), "Sym 2*cos(2*x)"},
      {"exp(x^2)", d("exp(x^2)", x), "Sym 2*x*exp(x**2)"},
      {"log(x)", d("log(x)", x), "Sym 1/x"},
      {"Abs(x)", show(call("diff", {*call("Abs", {x}), x})), "Sym x/Abs(x)"},
      {"atan(x)", d("atan(x)", x), "Sym 1/(x**2 + 1)"},
      {"sin(y) by x", d("sin(y)", x), "Sym 0"},
      {"tan", d("tan(x)", x), "Sym tan(x)**2 + 1"},
      {"asin", d("asin(x)", x), "Sym 1/sqrt(-x**2 + 1)"},
      {"expand square", expand(S("(x+1)^2")), "Sym x**2 + 2*x + 1"},
      {"expand x(x+1)", expand(S("x(x+1)")), "Sym x**2 + x"},
      {"expand inside sin", expand(S("sin((x+1)^2)")), "Sym sin(x**2 + 2*x + 1)"},
      {"expand a root", expand(S("(x+1)^(1/2)")), "Sym sqrt(x + 1)"},
      {"integrate x^2", integrate("x^2", {x}), "Sym x**3/3"},
      {"integrate y x", integrate("yx", {x}), "Sym y*x**2/2"},
      {"integrate sin(2x)", integrate("sin(2x)", {x}), "Sym -cos(2*x)/2"},
      {"integrate 3 exp(x+1)", integrate("3 exp(x+1)", {x}), "Sym 3*exp(x + 1)"},
      {"integrate sin(x) + x", integrate("sin(x) + x", {x}), "Sym x**2/2 - cos(x)"},
      {"integrate e^(2x)", integrate("e^(2x)", {x}), "Sym exp(2*x)/2"},
      {"x sin(x)", integrate("x*sin(x)", {x}), "error Unsupported(\"integrate of a non-polynomial\")"},
      {"1/x", integrate("1/x", {x}), "error Unsupported(\"integrate of a non-polynomial\")"},
      {"sin(x^2)", integrate("sin(x^2)", {x}), "error Unsupported(\"integrate of a non-polynomial\")"},
      {"sin cos", integrate("sin(x) cos(x)", {x}), "error Unsupported(\"integrate of a non-polynomial\")"},
      {"definite", integrate("x^2", {new_tuple_value({x, i(0), i(1)})}), "Sym 1/3"},
      {"list bounds", integrate("x^2", {new_list_value({x, i(0), i(1)})}), "error Type(\"a variable is expected\")"},
      {"twice", integrate("xy", {x, S("y")}), "Sym x**2*y**2/4"},
      {"no variable", integrate("x", {}), "error Unsupported(\"integrate without a variable\")"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

}  // namespace
}  // namespace qv
