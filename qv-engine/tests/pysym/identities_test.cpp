// Canonical forms cancel: whatever path builds an expression (parser,
// operators, substitution, expansion), equal constructions give one form.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "expression_generator.h"
#include "py/repr.h"

namespace qv {
namespace {

// Feeds calculator texts to the kernel through S and checks that different ways of building one
// value end in one canonical form. Most tests write two constructions as a difference and require
// it to print as "0" and its reciprocal to be refused; others pin the exact printed form. text_of
// turns a failed result into text as well, so refusals and values are compared by the same string
// equality. The last two tests replace the hand-written tables with generated texts and run
// symgen::check_identities on each.
std::string text_of(const PyResult<PyValue>& r) {
  if (!r) return "error " + r.error().debug_text();
  return value_repr(*r);
}

PyResult<PyValue> S(const std::string& text) { return sym_call("S", std::vector<PyValue>{new_str_value(text)}); }

TEST(SymIdentities, FormsThatMustCancel) {
  struct Case {
    const char* text;
    const char* printed;
  };
  // The printed side can be worked out by hand: 3/4 is 6/8, so its cube root is 6**(1/3)/2. In the
  // last row 12^(1/3)*12^(1/6) is 12^(1/2), or 2*3^(1/2), and a further 3^(1/3) makes 2*3**(5/6).
  const std::vector<Case> cases{
      {"(3/4)^(1/3)", "6**(1/3)/2"},
      {"(1/3)^(3/2)", "sqrt(3)/9"},
      {"sqrt(1/2)", "sqrt(2)/2"},
      {"pi*(pi*z)^(1/3)*(pi*z)^(2/3)", "z*pi**2"},
      {"x*sqrt(x*y)*sqrt(x*y)", "y*x**2"},
      {"2*x*(z^4)^(-1/2) - 2*x/z^2", "0"},
      {"4^(1/4) - sqrt(2)", "0"},
      {"8^(1/6) - sqrt(2)", "0"},
      {"(1/2)^(1/2) - 2^(-1/2)", "0"},
      {"12^(1/3)*12^(1/6)*3^(1/3)", "2*3**(5/6)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_of(S(c.text)), c.printed) << c.text;
    // No written value is passed, so the comparison with the text's own value is skipped and the
    // remaining identities still run.
    auto report = symgen::check_identities(c.text);
    // Checked apart from broken, which is also empty when the text could not be read at all.
    EXPECT_TRUE(report.parsed) << c.text;
    EXPECT_TRUE(report.broken.empty()) << c.text << ": " << testing::PrintToString(report.broken);
  }
  // Both roots have one form, so their difference is 0 and the division is refused.
  EXPECT_EQ(text_of(S("1/(sqrt(1/2) - sqrt(1/2))")), "error Value(\"division by zero in the expression\")");
}

// Each text is 0 as a value; read it, it is 0, and its reciprocal is refused
// as a division by zero.
void expect_zero_and_refused_reciprocal(const std::string& text) {
  EXPECT_EQ(text_of(S(text)), "0") << text;
  // The parentheses put the whole difference under the division; without them only its first term
  // would be the divisor.
  EXPECT_EQ(text_of(S("1/(" + text + ")")), "error Value(\"division by zero in the expression\")") << text;
}

std::string str(long n) { return std::to_string(n); }

TEST(SymIdentities, ProductsOfRootsMeetTheRootOfTheProduct) {
  // The ranges include 1 and perfect squares, so roots that vanish altogether are covered too: a =
  // 4 and b = 9 give 2*3 - 6.
  for (long a = 1; a <= 40; a += 3) {
    for (long b = 1; b <= 30; b += 2) {
      const std::string ab = str(a * b);
      expect_zero_and_refused_reciprocal("sqrt(" + str(a) + ")*sqrt(" + str(b) + ") - sqrt(" + ab + ")");
      expect_zero_and_refused_reciprocal(str(a) + "^(1/3)*" + str(b) + "^(1/3) - " + ab + "^(1/3)");
      expect_zero_and_refused_reciprocal("x*sqrt(" + str(a) + ")*y*sqrt(" + str(b) + ") - x*y*sqrt(" + ab + ")");
    }
  }
  // Mixed roots meet over the common denominator of their exponents: 2^(1/2)*3^(1/3) is
  // (2^3*3^2)^(1/6), which is 72^(1/6).
  for (const char* text : {"sqrt(37)*sqrt(15) - sqrt(555)", "sqrt(2)*sqrt(3)*sqrt(6) - 6",
                           "2^(1/2)*3^(1/3) - 72^(1/6)", "4^(1/3)*3^(1/3) - 12^(1/3)",
                           "sqrt(2)*sqrt(3)*sin(x) - sqrt(6)*sin(x)", "sqrt(x)*x^(1/3) - x^(5/6)"}) {
    expect_zero_and_refused_reciprocal(text);
  }
}

// Products of roots reach one form whatever order, grouping, power or
// substitution built them, also where the common radicand is too large to
// merge, and radicands sharing a factor above the trial division bound cancel.
TEST(SymIdentities, ProductsOfRootsHaveOneFormWhateverBuiltThem) {
  // Over the common denominator 8174, the first product would need the radicand
  // 2^134*3^122*5^4087. The rows with large numbers share the factor 100003: 200006 is 2*100003,
  // 500015 is 5*100003 and 2500075 is 25*100003, so that factor must come out whole.
  for (const char* text : {"2^(1/61)*3^(1/67)*5^(1/2) - 5^(1/2)*3^(1/67)*2^(1/61)",
                           "(2^(1/61)*3^(1/67))*5^(1/2) - 2^(1/61)*(3^(1/67)*5^(1/2))",
                           "sqrt(2)*3^(1/3)*5^(1/5)*7^(1/7)*11^(1/11) - 11^(1/11)*7^(1/7)*5^(1/5)*3^(1/3)*sqrt(2)",
                           "(2^(1/1013)*3^(1/1019))^2 - 2^(2/1013)*3^(2/1019)",
                           "(2^(1/61)*5^(1/2))^(3/2) - 2^(3/122)*5^(3/4)",
                           "sqrt(200006)*sqrt(100003) - 100003*sqrt(2)",
                           "(500015)^(1/3)*(2500075)^(2/3) - 500015*5^(2/3)",
                           "sqrt(100003)*sqrt(100019)*sqrt(100003) - 100003*sqrt(100019)"}) {
    expect_zero_and_refused_reciprocal(text);
  }
  EXPECT_EQ(text_of(S("sqrt(200006)*sqrt(100003)")), "100003*sqrt(2)");

  const PyValue x = *S("x");
  const PyValue y = *S("y");
  const std::string typed = "2^(1/61)*3^(1/67)*5^(1/2)";
  struct Substitution {
    const char* expression;
    std::vector<std::pair<PyValue, const char*>> values;
  };
  // Every row must multiply out to the typed product. In the last one x^2 turns 2^(1/122)*5^(1/4)
  // into 2^(1/61)*5^(1/2), and y supplies 3^(1/67).
  for (const auto& c : std::vector<Substitution>{{"x*3^(1/67)*5^(1/2)", {{x, "2^(1/61)"}}},
                                                 {"x*y", {{x, "2^(1/61)*3^(1/67)"}, {y, "5^(1/2)"}}},
                                                 {"x*y", {{y, "5^(1/2)*3^(1/67)"}, {x, "2^(1/61)"}}},
                                                 {"x^2*y", {{x, "2^(1/122)*5^(1/4)"}, {y, "3^(1/67)"}}}}) {
    PyValue e = *S(c.expression);
    // Values go in one at a time in the listed order, each result feeding the next call, so the
    // second and third rows build the product along different paths.
    for (const auto& [name, value] : c.values) e = *call_method(e, "subs", std::vector<PyValue>{name, *S(value)});
    EXPECT_EQ(text_of(e), text_of(S(typed))) << c.expression;
    // Equal printing alone would not show that the kernel sees the two as equal, so their
    // difference must vanish as well.
    EXPECT_EQ(text_of(py_sub(e, *S(typed))), "0") << c.expression;
  }
}

TEST(SymIdentities, RootsOfRootsMultiplyTheirExponents) {
  // Numerator and denominator pairs, with exponents above 1 and below 0 among them. The bases are
  // positive integers, so multiplying the exponents is valid for every pair.
  const std::vector<std::pair<long, long>> exponents{{1, 2}, {1, 3}, {2, 3}, {3, 2}, {3, 4}, {-1, 2}, {5, 6}};
  for (long a = 2; a <= 13; ++a) {
    for (const auto& [p, m] : exponents) {
      for (const auto& [q, n] : exponents) {
        const std::string inner = "(" + str(a) + "^(" + str(p) + "/" + str(m) + "))";
        // The product is left unreduced, so 2/3 with 3/2 is written as 6/6 and the reader has to
        // reduce it.
        const std::string product = "(" + str(p * q) + "/" + str(m * n) + ")";
        expect_zero_and_refused_reciprocal(inner + "^(" + str(q) + "/" + str(n) + ") - " + str(a) + "^" + product);
      }
    }
  }
  // The inner exponents on symbols lie between 0 and 1, where multiplying exponents holds for the
  // principal root whatever the sign of the base. It would not hold for sqrt(x^2), which is not x
  // for negative x.
  for (const char* text : {"(2^(1/2))^(1/2) - 2^(1/4)", "sqrt(sqrt(x)) - x^(1/4)", "(x^(1/3))^(1/2) - x^(1/6)",
                           "sqrt(sqrt(sqrt(x + 1))) - (x + 1)^(1/8)", "(y^(2/3))^(3/4) - sqrt(y)",
                           "sqrt(sqrt(12)) - sqrt(2)*3^(1/4)"}) {
    expect_zero_and_refused_reciprocal(text);
  }
}

TEST(SymIdentities, RootsOfFractionsAreRationalised) {
  // Multiplying above and below clears the root from the denominator: p/q is p*q/q^2 under a
  // square root and p*q^2/q^3 under a cube root. For 1/2 that gives sqrt(2)/2 and 4^(1/3)/2.
  // Unreduced fractions such as 4/8 are included.
  for (long p = 1; p <= 20; ++p) {
    for (long q = 2; q <= 20; q += 3) {
      const std::string fraction = "(" + str(p) + "/" + str(q) + ")";
      expect_zero_and_refused_reciprocal("sqrt" + fraction + " - sqrt(" + str(p * q) + ")/" + str(q));
      expect_zero_and_refused_reciprocal(fraction + "^(1/3) - " + str(p * q * q) + "^(1/3)/" + str(q));
      expect_zero_and_refused_reciprocal("x*sqrt" + fraction + " - x*sqrt(" + str(p) + ")/sqrt(" + str(q) + ")");
    }
  }
  struct Case {
    const char* text;
    const char* printed;
  };
  for (const auto& c : std::vector<Case>{{"sqrt(5/3)", "sqrt(15)/3"},
                                         {"sqrt(15)/3", "sqrt(15)/3"},
                                         {"sqrt(5)/sqrt(3)", "sqrt(15)/3"},
                                         {"(2/9)^(1/3)", "6**(1/3)/3"},
                                         {"sqrt(2)*sqrt(3)", "sqrt(6)"},
                                         {"sqrt(sqrt(x))", "x**(1/4)"},
                                         {"(2^(1/2))^(1/2)", "2**(1/4)"},
                                         {"sqrt(2)*3^(1/3)", "72**(1/6)"}}) {
    EXPECT_EQ(text_of(S(c.text)), c.printed) << c.text;
  }
  // The three roots multiply to 6, so the integrand must have become the plain number 60 for the
  // result to print as 60*x.
  auto integral = call_method(*S("10*sqrt(2)*sqrt(3)*sqrt(6)"), "integrate", std::vector<PyValue>{*S("x")});
  EXPECT_EQ(text_of(integral), "60*x");
}

// Every product of the factors, in each order and grouping, as a text.
std::vector<std::string> orders_and_groupings(std::vector<std::string> factors) {
  std::vector<std::string> texts;
  // next_permutation stops after the last order in sorting sequence, so starting from anything but
  // the sorted order would skip some.
  std::sort(factors.begin(), factors.end());
  do {
    // Two groupings are written per order, nested fully to the left and fully to the right:
    // ((a*b)*c) and (a*(b*c)). Each factor has its own parentheses, so a sum or power inside it
    // stays whole. Three distinct factors give 6 orders and 12 texts.
    std::string left = "(" + factors[0] + ")";
    for (std::size_t k = 1; k < factors.size(); ++k) left = "(" + left + "*(" + factors[k] + "))";
    std::string right = "(" + factors.back() + ")";
    // The index is tested before it is decremented, so the body sees size - 2 down to 0 and the
    // unsigned value never wraps inside it. A single factor skips the loop.
    for (std::size_t k = factors.size() - 1; k-- > 0;) right = "((" + factors[k] + ")*" + right + ")";
    texts.push_back(left);
    texts.push_back(right);
  } while (std::next_permutation(factors.begin(), factors.end()));
  return texts;
}

// A symbolic power of a number keeps its base apart from the number's
// radical, whose rational exponent joins the other radicals: the product has
// one form whatever order and grouping built it.
TEST(SymIdentities, SymbolicPowersBesideRadicalsHaveOneForm) {
  // Some rows let the radicals collapse beside the symbolic power: sqrt(2)*sqrt(8) is 4, and the
  // 1/2 split from 2**(x + 1/2) joins sqrt(6) to make 2*sqrt(3).
  for (const auto& factors : std::vector<std::vector<std::string>>{
           {"2**x", "sqrt(2)", "3**(1/3)"},
           {"sqrt(2)", "sqrt(8)", "2**x"},
           {"3**y", "3**(1/5)", "5**(1/7)"},
           {"2**(x + 1/2)", "sqrt(6)", "3**y"},
           {"4**x", "2**(1/3)", "sqrt(x)"},
           {"(1/2)**x", "sqrt(2)", "2**y"},
           {"sqrt(2)", "sqrt(x)", "sqrt(3)", "2**x"},
       }) {
    const auto texts = orders_and_groupings(factors);
    for (const auto& text : texts) {
      EXPECT_EQ(text_of(S(text)), text_of(S(texts.front()))) << text;
      // The first text serves as reference for the whole row. It is enclosed in parentheses, so
      // the subtraction covers the full product.
      expect_zero_and_refused_reciprocal(text + " - " + texts.front());
    }
  }
  struct Case {
    const char* text;
    const char* printed;
  };
  for (const auto& c : std::vector<Case>{{"2**x*sqrt(2)*3**(1/3)", "2**x*72**(1/6)"},
                                         {"2**(x + 1)", "2*2**x"},
                                         {"(1/4)**x", "2**(-2*x)"},
                                         {"sqrt(2**x)", "2**(x/2)"}}) {
    EXPECT_EQ(text_of(S(c.text)), c.printed) << c.text;
  }
}

// A positive rational or radical under a power beside symbols comes out of
// it, and a power of a power of a positive number multiplies the exponents,
// so the forms written apart meet.
TEST(SymIdentities, PositiveNumbersUnderRootsBesideSymbolsComeOut) {
  // Only the positive part leaves the root: sqrt(-2*x) gives sqrt(2)*sqrt(-x), with the sign
  // staying beside x, since splitting off sqrt(-1) is not valid for every x.
  for (const char* text : {"sqrt(2)*sqrt(x) - sqrt(2*x)", "sqrt(x)*sqrt(2) - sqrt(x*2)",
                           "(8*x)**(1/3) - 2*x**(1/3)", "(x*8)**(1/3) - x**(1/3)*2",
                           "sqrt(x/100003) - sqrt(x)/sqrt(100003)", "sqrt(2**x) - 2**(x/2)",
                           "sqrt(2)**x - 2**(x/2)", "sqrt(4**x) - 2**x", "4**x - 2**(2*x)",
                           "(1/2)**x - 2**(-x)", "2**(x + 1) - 2*2**x", "8**(x/3) - 2**x",
                           "sqrt(12*x) - 2*sqrt(3)*sqrt(x)", "(x/8)**(1/3) - x**(1/3)/2",
                           "sqrt(-2*x) - sqrt(2)*sqrt(-x)",
                           "(2*x)**y - 2**y*x**y", "sqrt(2*x*y) - sqrt(2)*sqrt(x*y)",
                           "sqrt(3)**(2*x + 1) - sqrt(3)*3**x"}) {
    expect_zero_and_refused_reciprocal(text);
  }
  // Here the square of a sum has to be multiplied out before its terms can cancel, hence the call
  // to expand: (sqrt(x) + sqrt(2))**2 becomes x + 2*sqrt(2*x) + 2.
  for (const char* text : {"(sqrt(x) + sqrt(2))**2 - x - 2*sqrt(2*x) - 2", "(sqrt(2*x) + 1)**2 - 2*x - 2*sqrt(2)*sqrt(x) - 1"}) {
    auto expanded = call_method(*S(text), "expand", {});
    EXPECT_EQ(text_of(expanded), "0") << text;
  }
}

// Radicands with prime factors above the trial division bound still lose
// their square factors, also when a substitution builds them.
TEST(SymIdentities, LargePrimeSquaresLeaveTheRadicand) {
  for (const char* text : {"sqrt(100003**2*100019) - 100003*sqrt(100019)",
                           "sqrt(100019*100003**2) - sqrt(100019)*100003",
                           "(100003**3*100019)**(1/3) - 100003*100019**(1/3)",
                           "sqrt(100003**2*100019*1000003**2) - 100003*1000003*sqrt(100019)"}) {
    expect_zero_and_refused_reciprocal(text);
  }
  const PyValue x = *S("x");
  // Three routes to the same radicand 100003**2*100019: the value supplies the squared factor, the
  // remaining factor, or the whole radicand at once.
  for (const auto& [expression, value] : std::vector<std::pair<const char*, const char*>>{
           {"sqrt(x**2*100019)", "100003"}, {"sqrt(100003**2*x)", "100019"}, {"sqrt(x)", "100003**2*100019"}}) {
    auto e = call_method(*S(expression), "subs", std::vector<PyValue>{x, *S(value)});
    // A fatal check, because the next line dereferences the result.
    ASSERT_TRUE(e) << expression;
    EXPECT_EQ(text_of(py_sub(*e, *S("100003*sqrt(100019)"))), "0") << expression << " at " << value;
  }
}

// A fixed generated set: every identity holds for every expression read.
TEST(SymIdentities, GeneratedSet) {
  // The standard fixes the engine's output but not how uniform_int_distribution maps it, so
  // another standard library may draw other texts from this seed.
  symgen::ExpressionGenerator generator(20261212);
  int parsed = 0;
  for (int i = 0; i < 300; ++i) {
    const symgen::GeneratedText g = generator.next();
    const std::string& text = g.text;
    auto report = symgen::check_identities(text, g.value);
    // A text the kernel refuses, such as one dividing by zero, is passed over and not counted as a
    // failure.
    if (!report.parsed) continue;
    ++parsed;
    EXPECT_TRUE(report.broken.empty()) << text << ": " << testing::PrintToString(report.broken);
  }
  // Without this floor, a reader that refused every text would pass the test with nothing checked.
  EXPECT_GT(parsed, 200);  // the generator mostly writes readable texts
}

// Run by hand on a fresh set: --gtest_also_run_disabled_tests
// --gtest_random_seed=N --gtest_filter=*FreshSetShare. Prints the share of
// expressions for which e - e is 0 and the texts that break an identity.
TEST(SymIdentities, DISABLED_FreshSetShare) {
  // Seed 1 becomes 7936 and seed 2 becomes 15855. The cast comes first so that the product is
  // taken in 64 bits.
  symgen::ExpressionGenerator generator(static_cast<std::uint64_t>(testing::UnitTest::GetInstance()->random_seed()) *
                                            7919 + 17);
  int parsed = 0;
  int cancelled = 0;
  int intact = 0;
  int compared = 0;
  for (int i = 0; i < 12000; ++i) {
    const symgen::GeneratedText g = generator.next();
    const std::string& text = g.text;
    auto report = symgen::check_identities(text, g.value);
    if (!report.parsed) continue;
    ++parsed;
    // A failed e - e is also listed in broken, so intact can never exceed cancelled, nor cancelled
    // exceed parsed.
    cancelled += report.self_difference_zero ? 1 : 0;
    intact += report.broken.empty() ? 1 : 0;
    compared += report.value_compared ? 1 : 0;
    // Broken identities are printed and not asserted, so one run surveys the whole set.
    if (!report.broken.empty()) std::cout << text << ": " << testing::PrintToString(report.broken) << "\n";
  }
  std::cout << "read " << parsed << ", e - e is 0 for " << cancelled << ", every identity holds for " << intact
            << ", value compared with the written one for " << compared << "\n";
}

}  // namespace
}  // namespace qv
