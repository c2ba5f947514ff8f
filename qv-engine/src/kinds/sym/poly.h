#pragma once
// Univariate polynomials with exact rational coefficients, lowest degree
// first, trailing zeros always dropped (the zero polynomial has none). A
// polynomial whose coefficients are not all rational carries them as
// expressions instead, with no rational coefficients.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sym/expr.h"

namespace qv {

using RationalList = std::vector<Rational>;

struct Poly {
  RationalList coeffs;
  std::string generator;
  std::optional<SymList> exprs;
};

void trim_coeffs(RationalList& coeffs);
Poly poly_from_coeffs(std::string generator, RationalList coeffs);

Poly poly_add(const Poly& a, const RationalList& b);
Poly poly_neg(const Poly& p);
Poly poly_mul(const Poly& a, const RationalList& b);
Poly poly_pow(const Poly& p, std::uint32_t n);
// Long division by a nonzero divisor: (quotient, remainder).
std::pair<Poly, Poly> poly_divmod(const Poly& a, const RationalList& b);
Poly poly_gcd(const Poly& a, const Poly& b);
Poly poly_monic(const Poly& p);
RationalList poly_all_coeffs(const RationalList& coeffs);  // highest degree first
Rational poly_eval_at(const RationalList& coeffs, const Rational& x);
Poly poly_diff(const Poly& p);
Poly poly_integrate(const Poly& p);
Poly poly_sqf_part(const Poly& p);

struct SquareFreeFactor {
  Poly factor;
  std::uint32_t multiplicity;
};
struct SquareFreeList {
  Rational coefficient;
  std::vector<SquareFreeFactor> factors;
};
SquareFreeList poly_sqf_list(const Poly& p);

// The expression sum of c_k * generator**k over the nonzero coefficients.
SymExpr poly_to_sym(const Poly& p);
// The same sum over the coefficient expressions of a polynomial that has them.
SymExpr poly_exprs_to_sym(const Poly& p);

}  // namespace qv
