// Exact polynomial arithmetic on coefficient lists, lowest degree first.
#include <gtest/gtest.h>

#include "sym/poly.h"
#include "sym/print.h"

namespace qv {
namespace {

// The constant term comes first, so P({-1, 0, 1}) is x**2 - 1 and P({}) is the zero polynomial.
Poly P(std::vector<Rational> c) { return poly_from_coeffs("x", std::move(c)); }
// GMP does not reduce a fraction built from two integers, and its equality test expects reduced
// operands: without canonicalize, q(2, 4) would not equal 1/2.
Rational q(long a, long b = 1) {
  Rational r(a, b);
  r.canonicalize();
  return r;
}

// Prints the list as it stands, without trimming, so a zero left at the high end shows up as a
// mismatch: [] and [0] are different results.
std::string text(const RationalList& coeffs) {
  std::string out = "[";
  for (std::size_t k = 0; k < coeffs.size(); ++k) out += (k ? ", " : "") + coeffs[k].get_str();
  return out + "]";
}
std::string text(const Poly& p) { return text(p.coeffs); }

TEST(Poly, Arithmetic) {
  struct Case {
    const char* what;
    Poly got;
    const char* want;
  };
  // The square-free part keeps each distinct factor once and comes out monic: x**3 - x**2 =
  // x**2*(x - 1) gives x*(x - 1), which is [0, -1, 1]. The gcd is monic too, so x**2 - 1 and 2*x +
  // 2 give x + 1, and the constants 3 and 5 give 1.
  std::vector<Case> cases{
      {"add cancels", poly_add(P({1, 2}), {-1, -2}), "[]"},
      {"mul", poly_mul(P({1, 1}), {-1, 1}), "[-1, 0, 1]"},
      {"mul by zero", poly_mul(P({1, 1}), {}), "[]"},
      {"pow 3", poly_pow(P({1, 1}), 3), "[1, 3, 3, 1]"},
      {"pow 0", poly_pow(P({1, 1}), 0), "[1]"},
      {"gcd", poly_gcd(P({-1, 0, 1}), P({2, 2})), "[1, 1]"},
      {"gcd of constants", poly_gcd(P({3}), P({5})), "[1]"},
      {"monic", poly_monic(P({1, 2})), "[1/2, 1]"},
      {"monic zero", poly_monic(P({})), "[]"},
      {"diff of a constant", poly_diff(P({5})), "[]"},
      {"integrate", poly_integrate(P({1, 1})), "[0, 1, 1/2]"},
      {"sqf part", poly_sqf_part(P({0, 0, -1, 1})), "[0, -1, 1]"},
      {"sqf part of a constant", poly_sqf_part(P({4})), "[1]"},
      {"sqf part of zero", poly_sqf_part(P({})), "[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(c.got), c.want) << c.what;

  auto [q1, r1] = poly_divmod(P({-1, 0, 1}), {-1, 1});
  EXPECT_EQ(text(q1) + text(r1), "[1, 1][]");
  auto [q2, r2] = poly_divmod(P({1, 0, 1}), {0, 2});
  EXPECT_EQ(text(q2) + text(r2), "[0, 1/2][1]");
  auto [q3, r3] = poly_divmod(P({1}), {0, 1});
  EXPECT_EQ(text(q3) + text(r3), "[][1]");

  // This list runs the other way, highest degree first, and zero becomes [0] instead of an empty
  // list.
  EXPECT_EQ(text(poly_all_coeffs({1, 0, 3})), "[3, 0, 1]");
  EXPECT_EQ(text(poly_all_coeffs({})), "[0]");
  EXPECT_EQ(poly_eval_at({1, 0, 3}, q(1, 3)), q(4, 3));
  EXPECT_EQ(sym_to_string(poly_to_sym(P({0, 0, 3}))), "3*x**2");
  EXPECT_EQ(sym_to_string(poly_to_sym(P({1, -1}))), "-x + 1");
}

TEST(Poly, SquareFreeDecomposition) {
  auto show = [](const SquareFreeList& s) {
    std::string out = s.coefficient.get_str();
    for (const auto& f : s.factors) out += " " + text(f.factor) + "^" + std::to_string(f.multiplicity);
    return out;
  };
  // 2*x + 4*x**2 + 2*x**3 = 2*x*(x + 1)**2: the leading coefficient is split off, and the monic
  // factors follow by rising multiplicity.
  EXPECT_EQ(show(poly_sqf_list(P({0, 2, 4, 2}))), "2 [0, 1]^1 [1, 1]^2");
  EXPECT_EQ(show(poly_sqf_list(P({7}))), "7");
  EXPECT_EQ(show(poly_sqf_list(P({}))), "0");
  EXPECT_EQ(show(poly_sqf_list(P({1, 3, 3, 1}))), "1 [1, 1]^3");
  // (x - 1)(x + 2)^2 (x^2 + 1)^3 times 5/2, multiplied out by hand.
  // (x+2)^2 = x^2+4x+4; (x^2+1)^3 = x^6+3x^4+3x^2+1.
  Poly a = poly_mul(P({-1, 1}), {4, 4, 1});
  Poly b = poly_mul(a, {1, 0, 3, 0, 3, 0, 1});
  Poly c = poly_mul(b, {q(5, 2)});
  EXPECT_EQ(show(poly_sqf_list(c)), "5/2 [-1, 1]^1 [2, 1]^2 [1, 0, 1]^3");
}

}  // namespace
}  // namespace qv
