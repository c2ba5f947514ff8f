#pragma once
// Expressions seen as polynomials in one named symbol, and substitution.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "sym/expr.h"
#include "sym/poly.h"

namespace qv {

// Powers of the symbol (or of a sum holding it) above this are not
// multiplied out into coefficient lists.
inline constexpr long kMaxPolynomialPower = 512;

// Coefficient expressions by degree, lowest first, never empty; each entry is
// free of the symbol. Nothing when the expression is not a polynomial in it.
std::optional<SymList> coeff_exprs(const SymExpr& e, std::string_view name);
// True when the expression would be a polynomial in the symbol but for a
// power above kMaxPolynomialPower.
bool is_polynomial_past_power_limit(const SymExpr& e, std::string_view name);
SymList mul_coeff_lists(const SymList& a, const SymList& b);
// True when the expression is a polynomial in the symbol (or free of it)
// with no power of it above max_power, found in one walk without forming
// any coefficient.
bool is_polynomial_in(const SymExpr& e, std::string_view name, long max_power);

// Why an expression did not become a polynomial with rational coefficients.
enum class PolyFailure { NotPolynomial, PowerTooLarge, IrrationalCoefficient };
std::variant<Poly, PolyFailure> expr_to_poly(const SymExpr& e, const std::string& generator);

struct SubsPair {
  std::string name;
  SymExpr replacement;
};
// Every pair acts at once; the first pair of a name wins.
SymExpr sym_subs(const SymExpr& e, const std::vector<SubsPair>& pairs);

}  // namespace qv
