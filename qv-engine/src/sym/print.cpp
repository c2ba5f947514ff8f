/*
 * Renders expressions as text with Python operators such as ** for powers. A dispatch on the
 * variant hands sums, products and powers to helpers, which call back into it for their operands.
 * The dispatcher adds no outer parentheses, so each helper wraps an operand where its own operator
 * would otherwise bind wrongly. Sums are printed by falling degree without changing the expression
 * itself.
 */
#include "sym/print.h"

#include <algorithm>

#include "sym/construct.h"

namespace qv {
namespace {

std::string rational_text(const Rational& q) {
  if (q.get_den() == 1) return q.get_num().get_str();
  return q.get_num().get_str() + "/" + q.get_den().get_str();
}

std::string join(const std::vector<std::string>& texts, const char* separator) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += separator;
    out += texts[i];
  }
  return out;
}

std::string add_text(const SymExpr& e) {
  // Sorting pointers reorders the output and leaves the stored terms untouched.
  std::vector<const SymExpr*> terms;
  for (const auto& t : e.items()) terms.push_back(&t);
  sort_terms_for_print(terms);
  std::string out;
  for (std::size_t i = 0; i < terms.size(); ++i) {
    std::string text = sym_to_string(*terms[i]);
    if (i == 0) {
      out = std::move(text);
    } else if (!text.empty() && text[0] == '-') {
      out += " - ";
      // The leading minus becomes the separator, so x**2 and -3*x print as x**2 - 3*x.
      out.append(text, 1);
    } else {
      out += " + ";
      out += text;
    }
  }
  return out;
}

bool negative_number(const SymExpr& e) { return e.is_number() && sgn(e.number_value()) < 0; }

// Gathers everything into one fraction: coefficient -3/2 with x and y**-1 gives top 3, x and
// bottom 2, y, printed as -3*x/(2*y).
std::string mul_text(const SymExpr& e) {
  auto [c, rest] = sym_split_coefficient(e);
  // A lone factor is put in a list so that the loop below handles it like a Mul; both possible
  // targets of the reference outlive its use.
  const SymList single{rest};
  const SymList& factors = rest.is(SymVariant::Mul) ? rest.items() : single;
  SymList numerator;
  SymList denominator;
  for (const auto& f : factors) {
    if (f.is(SymVariant::Pow) && negative_number(f.exponent())) {
      // The exponent changes sign on its way to the denominator, so y**-2 appears there as y**2
      // and y**-1 as plain y.
      denominator.push_back(sym_pow(f.base(), SymExpr::number(-f.exponent().number_value())));
    } else {
      numerator.push_back(f);
    }
  }
  const mpz_class magnitude = abs(c.get_num());
  std::vector<std::string> top;
  // A magnitude of 1 is written only when nothing else stands on top, as in 1/x; otherwise it
  // would give 1*x.
  if (magnitude != 1 || numerator.empty()) top.push_back(magnitude.get_str());
  sym_factor_texts(numerator.data(), numerator.data() + numerator.size(), top);
  std::vector<std::string> bottom;
  if (c.get_den() != 1) bottom.push_back(c.get_den().get_str());
  sym_factor_texts(denominator.data(), denominator.data() + denominator.size(), bottom);
  std::string out = sgn(c) < 0 ? "-" : "";
  out += join(top, "*");
  if (bottom.size() == 1) out += "/" + bottom[0];
  // Several divisors need parentheses, because a/b*c would divide by b alone.
  if (bottom.size() > 1) out += "/(" + join(bottom, "*") + ")";
  return out;
}

// Since ** binds tighter than a minus sign or a slash, -2 and 1/2 need parentheses as bases. A Pow
// needs them because ** groups from the right.
bool base_needs_parentheses(const SymExpr& b) {
  switch (b.variant()) {
    case SymVariant::Add:
    case SymVariant::Mul:
    case SymVariant::Pow: return true;
    case SymVariant::Number: return sgn(b.number_value()) < 0 || !is_integer(b.number_value());
    default: return false;
  }
}

bool exponent_needs_parentheses(const SymExpr& e) {
  switch (e.variant()) {
    case SymVariant::Pi:
    case SymVariant::E:
    case SymVariant::Symbol: return false;
    default: return true;
  }
}

std::string pow_text(const SymExpr& e) {
  const SymExpr& b = e.base();
  const SymExpr& x = e.exponent();
  std::string base = sym_to_string(b);
  if (base_needs_parentheses(b)) base = "(" + base + ")";
  if (!x.is_number()) {
    std::string exponent = sym_to_string(x);
    if (exponent_needs_parentheses(x)) exponent = "(" + exponent + ")";
    return base + "**" + exponent;
  }
  const Rational& n = x.number_value();
  // The call syntax already groups its argument, so this uses the text of b without the
  // parentheses added to base.
  if (n == rational_from_ints(1, 2)) return "sqrt(" + sym_to_string(b) + ")";
  if (n == -1) return "1/" + base;
  if (n == rational_from_ints(-1, 2)) return "1/sqrt(" + sym_to_string(b) + ")";
  if (is_integer(n) && sgn(n) >= 0) return base + "**" + rational_text(n);
  return base + "**(" + rational_text(n) + ")";
}

}  // namespace

// Adds up the exponents of plain symbols: x**2*y has degree 3 and 5*x has degree 1. A symbolic
// exponent, or a base that is not a symbol, counts as 0.
Rational term_degree(const SymExpr& term) {
  switch (term.variant()) {
    case SymVariant::Symbol: return Rational(1);
    case SymVariant::Mul: {
      Rational sum(0);
      for (const auto& f : term.items()) sum += term_degree(f);
      return sum;
    }
    case SymVariant::Pow:
      if (term.base().is(SymVariant::Symbol) && term.exponent().is_number()) return term.exponent().number_value();
      return Rational(0);
    default: return Rational(0);
  }
}

bool print_order_before(const SymExpr& a, const SymExpr& b) {
  const int c = cmp(term_degree(a), term_degree(b));
  if (c != 0) return c > 0;
  // On equal degree a number goes last, as in sin(x) + 3. A negative degree still follows it, as
  // in 1 + 1/x.
  return !a.is_number() && b.is_number();
}

void sort_terms_for_print(std::vector<const SymExpr*>& terms) {
  std::stable_sort(terms.begin(), terms.end(),
                   [](const SymExpr* a, const SymExpr* b) { return print_order_before(*a, *b); });
}

// Appends to texts for the half-open range [first, last), which may be empty. Sums are wrapped
// because the caller joins the pieces with *.
void sym_factor_texts(const SymExpr* first, const SymExpr* last, std::vector<std::string>& texts) {
  for (const SymExpr* f = first; f != last; ++f) {
    std::string text = sym_to_string(*f);
    texts.push_back(f->is(SymVariant::Add) ? "(" + text + ")" : std::move(text));
  }
}

std::string sym_to_string(const SymExpr& e) {
  switch (e.variant()) {
    case SymVariant::Number: return rational_text(e.number_value());
    case SymVariant::Pi: return "pi";
    case SymVariant::E: return "E";
    case SymVariant::Symbol: return e.name();
    case SymVariant::Add: return add_text(e);
    case SymVariant::Mul: return mul_text(e);
    case SymVariant::Pow: return pow_text(e);
    case SymVariant::Apply: return std::string(function_kind_name(e.function())) + "(" + sym_to_string(e.argument()) + ")";
    case SymVariant::ComplexInfinity: return "zoo";
    case SymVariant::NaN: return "nan";
  }
  return {};
}

}  // namespace qv
