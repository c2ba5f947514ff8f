/*
 * Exact arithmetic, division, gcd, calculus and square-free factoring on dense lists in which
 * index k holds the coefficient of generator**k. New polynomials are built by poly_from_coeffs,
 * which trims trailing zeros, so the size is the degree plus one and back() is a nonzero leading
 * coefficient. Division, gcd and the monic form depend on this. Operations on two polynomials keep
 * the left generator without comparing it to the right one.
 */
#include "sym/poly.h"

#include <algorithm>

#include "sym/construct.h"

namespace qv {

void trim_coeffs(RationalList& coeffs) {
  while (!coeffs.empty() && sgn(coeffs.back()) == 0) coeffs.pop_back();
}

Poly poly_from_coeffs(std::string generator, RationalList coeffs) {
  trim_coeffs(coeffs);
  return Poly{std::move(coeffs), std::move(generator), std::nullopt};
}

Poly poly_add(const Poly& a, const RationalList& b) {
  // The longer length fits both inputs; cancelled leading terms are trimmed afterwards, so [1, 1]
  // plus [1, -1] gives [2, 0] and then [2].
  RationalList sum(std::max(a.coeffs.size(), b.size()), Rational(0));
  for (std::size_t k = 0; k < a.coeffs.size(); ++k) sum[k] += a.coeffs[k];
  for (std::size_t k = 0; k < b.size(); ++k) sum[k] += b[k];
  return poly_from_coeffs(a.generator, std::move(sum));
}

Poly poly_neg(const Poly& p) {
  RationalList negated;
  negated.reserve(p.coeffs.size());
  for (const auto& c : p.coeffs) negated.push_back(-c);
  return poly_from_coeffs(p.generator, std::move(negated));
}

Poly poly_mul(const Poly& a, const RationalList& b) {
  // With two empty lists the size below would wrap around, since it is unsigned.
  if (a.coeffs.empty() || b.empty()) return poly_from_coeffs(a.generator, {});
  RationalList product(a.coeffs.size() + b.size() - 1, Rational(0));
  for (std::size_t i = 0; i < a.coeffs.size(); ++i) {
    if (sgn(a.coeffs[i]) == 0) continue;  // sparse powers stay cheap
    for (std::size_t j = 0; j < b.size(); ++j) product[i + j] += a.coeffs[i] * b[j];
  }
  return poly_from_coeffs(a.generator, std::move(product));
}

Poly poly_pow(const Poly& p, std::uint32_t n) {
  Poly result = poly_from_coeffs(p.generator, {Rational(1)});
  // The power zero leaves the starting 1, even for the zero polynomial.
  for (std::uint32_t i = 0; i < n; ++i) result = poly_mul(result, p.coeffs);
  return result;
}

std::pair<Poly, Poly> poly_divmod(const Poly& a, const RationalList& b) {
  // A dividend shorter than the divisor is already the remainder, and the quotient size below
  // would wrap for it.
  if (a.coeffs.size() < b.size()) return {poly_from_coeffs(a.generator, {}), a};
  RationalList r = a.coeffs;
  RationalList q(a.coeffs.size() - b.size() + 1, Rational(0));
  const Rational& lead = b.back();
  // Runs from the highest quotient term down. For [-1, 0, 1] by [-1, 1], k = 1 gives c = 1 and
  // leaves [-1, 1, 0], then k = 0 gives c = 1 and leaves zeros, so the quotient is [1, 1].
  for (std::size_t k = q.size(); k-- > 0;) {
    Rational c = r[k + b.size() - 1] / lead;
    // Exact rationals make the top entry exactly zero, so the trimmed remainder is shorter than
    // the divisor.
    for (std::size_t j = 0; j < b.size(); ++j) r[k + j] -= c * b[j];
    q[k] = std::move(c);
  }
  return {poly_from_coeffs(a.generator, std::move(q)), poly_from_coeffs(a.generator, std::move(r))};
}

Poly poly_gcd(const Poly& a, const Poly& b) {
  Poly x = poly_from_coeffs(a.generator, a.coeffs);
  Poly y = poly_from_coeffs(a.generator, b.coeffs);
  // Euclid's loop ends because each remainder is shorter than the last divisor. Two zero inputs
  // give zero.
  while (!y.coeffs.empty()) {
    Poly remainder = poly_divmod(x, y.coeffs).second;
    x = std::move(y);
    y = std::move(remainder);
  }
  return poly_monic(x);
}

Poly poly_monic(const Poly& p) {
  if (p.coeffs.empty()) return p;
  const Rational inverse = 1 / p.coeffs.back();
  RationalList scaled;
  scaled.reserve(p.coeffs.size());
  for (const auto& c : p.coeffs) scaled.push_back(c * inverse);
  return poly_from_coeffs(p.generator, std::move(scaled));
}

RationalList poly_all_coeffs(const RationalList& coeffs) {
  if (coeffs.empty()) return {Rational(0)};
  return RationalList(coeffs.rbegin(), coeffs.rend());
}

Rational poly_eval_at(const RationalList& coeffs, const Rational& x) {
  Rational acc(0);
  // Horner's scheme: [1, 2, 3] at 2 goes 3, 8, 17.
  for (auto it = coeffs.rbegin(); it != coeffs.rend(); ++it) acc = acc * x + *it;
  return acc;
}

Poly poly_diff(const Poly& p) {
  RationalList d;
  for (std::size_t k = 1; k < p.coeffs.size(); ++k) d.push_back(p.coeffs[k] * static_cast<unsigned long>(k));
  return poly_from_coeffs(p.generator, std::move(d));
}

Poly poly_integrate(const Poly& p) {
  if (p.coeffs.empty()) return poly_from_coeffs(p.generator, {});
  // The leading zero is the constant of integration and shifts the rest up one power: [2, 6]
  // becomes [0, 2, 3].
  RationalList integral{Rational(0)};
  for (std::size_t k = 0; k < p.coeffs.size(); ++k) {
    integral.push_back(p.coeffs[k] / Rational(static_cast<unsigned long>(k + 1)));
  }
  return poly_from_coeffs(p.generator, std::move(integral));
}

Poly poly_sqf_part(const Poly& p) {
  if (p.coeffs.size() < 2) return poly_monic(p);
  // The gcd with the derivative holds each repeated factor one time fewer than p does, so the
  // quotient has each factor once.
  Poly g = poly_gcd(p, poly_diff(p));
  return poly_monic(poly_divmod(p, g.coeffs).first);
}

SquareFreeList poly_sqf_list(const Poly& p) {
  if (p.coeffs.empty()) return {Rational(0), {}};
  SquareFreeList out{p.coeffs.back(), {}};
  if (p.coeffs.size() == 1) return out;
  // Yun's algorithm on the monic polynomial.
  Poly f = poly_monic(p);
  Poly f1 = poly_diff(f);
  Poly g = poly_gcd(f, f1);
  Poly b = poly_divmod(f, g.coeffs).first;
  Poly c = poly_divmod(f1, g.coeffs).first;
  Poly d = poly_add(c, poly_neg(poly_diff(b)).coeffs);
  // On entry b is the product of the factors with multiplicity at least i. For x**3 + x**2, b =
  // x**2 + x and d = x + 1 give x + 1 at i = 1; then b = x and d = 0 give x at i = 2.
  for (std::uint32_t i = 1; b.coeffs.size() >= 2; ++i) {
    Poly a = poly_gcd(b, d);
    // A constant gcd means that no factor has multiplicity i.
    if (a.coeffs.size() >= 2) out.factors.push_back({a, i});
    b = poly_divmod(b, a.coeffs).first;
    c = poly_divmod(d, a.coeffs).first;
    d = poly_add(c, poly_neg(poly_diff(b)).coeffs);
  }
  return out;
}

SymExpr poly_to_sym(const Poly& p) {
  const SymExpr generator = SymExpr::symbol(p.generator);
  SymList terms;
  for (std::size_t k = 0; k < p.coeffs.size(); ++k) {
    if (sgn(p.coeffs[k]) == 0) continue;
    terms.push_back(sym_mul2(SymExpr::number(p.coeffs[k]),
                             sym_pow(generator, SymExpr::number(Rational(static_cast<unsigned long>(k))))));
  }
  return sym_add(std::move(terms));
}

SymExpr poly_exprs_to_sym(const Poly& p) {
  if (!p.exprs) return poly_to_sym(p);
  const SymExpr generator = SymExpr::symbol(p.generator);
  SymList terms;
  for (std::size_t k = 0; k < p.exprs->size(); ++k) {
    terms.push_back(sym_mul2((*p.exprs)[k], sym_pow(generator, SymExpr::number(Rational(static_cast<unsigned long>(k))))));
  }
  return sym_add(std::move(terms));
}

}  // namespace qv
