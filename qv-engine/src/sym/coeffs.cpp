/*
 * Reads an expression as a polynomial in one symbol, held as a list whose index k is the
 * coefficient of the k-th power. coeff_exprs builds the list bottom-up, and its entries may be
 * expressions themselves as long as they are free of that symbol. expr_to_poly then accepts only
 * lists of plain numbers. sym_subs is independent of this and rebuilds a tree with symbols
 * replaced.
 */
#include "sym/coeffs.h"

#include <algorithm>

#include "sym/construct.h"

namespace qv {
namespace {

// Exponents above this are not multiplied out into coefficient lists.
constexpr long kMaxPolynomialPower = 512;

// The shorter list counts as padded with zeros. Leading entries may cancel to zero and are not
// trimmed, so the length only bounds the degree.
SymList add_coeff_lists(const SymList& a, const SymList& b) {
  SymList sum(std::max(a.size(), b.size()), SymExpr::integer(0));
  for (std::size_t k = 0; k < sum.size(); ++k) {
    SymExpr x = k < a.size() ? a[k] : SymExpr::integer(0);
    SymExpr y = k < b.size() ? b[k] : SymExpr::integer(0);
    sum[k] = sym_add2(std::move(x), std::move(y));
  }
  return sum;
}

}  // namespace

// Entry i of one list times entry j of the other adds to entry i + j: {1, 1} times {1, 1} gives
// {1, 2, 1}. The lists must not be empty, or the size calculation could wrap around.
SymList mul_coeff_lists(const SymList& a, const SymList& b) {
  SymList product(a.size() + b.size() - 1, SymExpr::integer(0));
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) product[i + j] = sym_add2(product[i + j], sym_mul2(a[i], b[j]));
  }
  return product;
}

std::optional<SymList> coeff_exprs(const SymExpr& e, std::string_view name) {
  // Whatever lacks the symbol is a constant, even sin(y) or 2^y. The cases below can therefore
  // assume the symbol occurs, and a Symbol node must be the named one.
  if (!contains_symbol(e, name)) return SymList{e};
  switch (e.variant()) {
    case SymVariant::Symbol: return SymList{SymExpr::integer(0), SymExpr::integer(1)};
    case SymVariant::Add:
    case SymVariant::Mul: {
      const bool sum = e.is(SymVariant::Add);
      // Starts from the neutral element, 0 for a sum and 1 for a product.
      SymList acc{SymExpr::integer(sum ? 0 : 1)};
      for (const auto& item : e.items()) {
        auto r = coeff_exprs(item, name);
        if (!r) return std::nullopt;
        acc = sum ? add_coeff_lists(acc, *r) : mul_coeff_lists(acc, *r);
      }
      return acc;
    }
    case SymVariant::Pow: {
      const SymExpr& x = e.exponent();
      // The kind test must come first because number_value needs a number. Powers such as x^(-1),
      // x^(1/2) and 2^x are refused here, and the upper limit also guarantees that the exponent
      // fits a long below.
      if (!x.is_number() || !is_integer(x.number_value()) || sgn(x.number_value()) < 0 ||
          x.number_value() > kMaxPolynomialPower) {
        return std::nullopt;
      }
      auto r = coeff_exprs(e.base(), name);
      if (!r) return std::nullopt;
      SymList acc{SymExpr::integer(1)};
      for (long i = 0, n = x.number_value().get_num().get_si(); i < n; ++i) acc = mul_coeff_lists(acc, *r);
      return acc;
    }
    default: return std::nullopt;
  }
}

std::variant<Poly, PolyFailure> expr_to_poly(const SymExpr& e, const std::string& generator) {
  auto c = coeff_exprs(e, generator);
  if (!c) return PolyFailure::NotPolynomial;
  RationalList coeffs;
  coeffs.reserve(c->size());
  for (const auto& entry : *c) {
    // Any entry that is not a plain number ends here: pi*x + 1 gives {1, pi} and fails, and so
    // does y*x with its entry y.
    if (!entry.is_number()) return PolyFailure::IrrationalCoefficient;
    coeffs.push_back(entry.number_value());
  }
  return poly_from_coeffs(generator, std::move(coeffs));
}

SymExpr sym_subs(const SymExpr& e, const std::vector<SubsPair>& pairs) {
  auto each = [&pairs](const SymList& items) {
    SymList out;
    out.reserve(items.size());
    for (const auto& item : items) out.push_back(sym_subs(item, pairs));
    return out;
  };
  switch (e.variant()) {
    case SymVariant::Symbol:
      // The first pair with a matching name wins. Its replacement is not substituted again, so the
      // pairs x to y and y to x swap the two symbols.
      for (const auto& pair : pairs) {
        if (pair.name == e.name()) return pair.replacement;
      }
      return e;
    // Rebuilding through the constructors simplifies on the way: x + 1 with 2 for x becomes the
    // number 3.
    case SymVariant::Add: return sym_add(each(e.items()));
    case SymVariant::Mul: return sym_mul(each(e.items()));
    case SymVariant::Pow: return sym_pow(sym_subs(e.base(), pairs), sym_subs(e.exponent(), pairs));
    case SymVariant::Apply: return sym_apply(e.function(), sym_subs(e.argument(), pairs));
    default: return e;
  }
}

}  // namespace qv
