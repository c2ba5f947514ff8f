/*
 * Turns an expression tree into text. append_sym picks a function by variant, and the functions
 * for compound variants call it again for their parts, all appending to a string passed down. The
 * enclosing operator decides on parentheses, because a node does not know where it stands. Sums
 * are put in print order first, while products are split into a numerator and a denominator.
 * sym_to_string renders a whole expression, and sym_factor_texts renders a range of factors one by
 * one.
 */
#include "sym/print.h"

#include <algorithm>

#include "sym/construct.h"

namespace qv {
namespace {

void append_rational(std::string& out, const Rational& q) {
  out += q.get_num().get_str();
  if (q.get_den() != 1) {
    out += '/';
    out += q.get_den().get_str();
  }
}

// The printer appends to one text instead of joining the texts of the parts,
// and keeps the work of each variant in its own function: nesting costs one
// small frame per level and no copies of the text below it.
void append_sym(std::string& out, const SymExpr& e);

// Within a product only a sum binds more loosely than its surroundings, as in x*(y + 1).
void append_factor(std::string& out, const SymExpr& f) {
  if (!f.is(SymVariant::Add)) {
    append_sym(out, f);
    return;
  }
  out += '(';
  append_sym(out, f);
  out += ')';
}

[[gnu::noinline]] void append_add(std::string& out, const SymExpr& e) {
  // Sorting pointers leaves the expression's own item order untouched and copies no terms.
  std::vector<const SymExpr*> terms;
  terms.reserve(e.items().size());
  for (const auto& t : e.items()) terms.push_back(&t);
  sort_terms_for_print(terms);
  for (std::size_t i = 0; i < terms.size(); ++i) {
    if (i == 0) {
      append_sym(out, *terms[i]);
      continue;
    }
    // A later term is rendered apart because its sign shows only in the finished text: after x,
    // the text -2*y becomes " - 2*y". The first term keeps its own minus.
    std::string text;
    append_sym(text, *terms[i]);
    if (!text.empty() && text[0] == '-') {
      out += " - ";
      out.append(text, 1);
    } else {
      out += " + ";
      out += text;
    }
  }
}

bool negative_number(const SymExpr& e) { return e.is_number() && sgn(e.number_value()) < 0; }

[[gnu::noinline]] void append_mul(std::string& out, const SymExpr& e) {
  auto [c, rest] = sym_split_coefficient(e);
  // Lets a lone factor go through the same loop as a product. It must outlive the reference below,
  // which may point to it.
  const SymList single{rest};
  const SymList& factors = rest.is(SymVariant::Mul) ? rest.items() : single;
  SymList numerator;
  SymList denominator;
  for (const auto& f : factors) {
    if (f.is(SymVariant::Pow) && negative_number(f.exponent())) {
      // The negated exponent moves the power under the bar, so 3*x**(-2) prints as 3/x**2.
      denominator.push_back(sym_pow(f.base(), SymExpr::number(-f.exponent().number_value())));
    } else {
      numerator.push_back(f);
    }
  }
  if (sgn(c) < 0) out += '-';
  const mpz_class magnitude = abs(c.get_num());
  bool first = true;
  // A magnitude of 1 is left out unless nothing else stands above the bar: -1/2 times x gives
  // -x/2, but 1/3 times y**(-2) gives 1/(3*y**2).
  if (magnitude != 1 || numerator.empty()) {
    out += magnitude.get_str();
    first = false;
  }
  for (const auto& f : numerator) {
    if (!first) out += '*';
    append_factor(out, f);
    first = false;
  }
  const bool integral = c.get_den() == 1;
  // Counts the pieces under the bar. Two or more need parentheses, since a/b*c would read as
  // (a/b)*c.
  const std::size_t bottom = denominator.size() + (integral ? 0 : 1);
  if (bottom == 0) return;
  out += bottom == 1 ? "/" : "/(";
  first = true;
  if (!integral) {
    out += c.get_den().get_str();
    first = false;
  }
  for (const auto& f : denominator) {
    if (!first) out += '*';
    append_factor(out, f);
    first = false;
  }
  if (bottom > 1) out += ')';
}

bool base_needs_parentheses(const SymExpr& b) {
  switch (b.variant()) {
    case SymVariant::Add:
    case SymVariant::Mul:
    case SymVariant::Pow: return true;
    // Without parentheses -2**x would read as -(2**x), and 1/2**x as 1/(2**x).
    case SymVariant::Number: return sgn(b.number_value()) < 0 || !is_integer(b.number_value());
    default: return false;
  }
}

// Numeric exponents do not get here, as append_pow writes them itself.
bool exponent_needs_parentheses(const SymExpr& e) {
  switch (e.variant()) {
    case SymVariant::Pi:
    case SymVariant::E:
    case SymVariant::Symbol: return false;
    default: return true;
  }
}

void append_parenthesized(std::string& out, const SymExpr& e, bool parentheses) {
  if (parentheses) out += '(';
  append_sym(out, e);
  if (parentheses) out += ')';
}

[[gnu::noinline]] void append_pow(std::string& out, const SymExpr& e) {
  const SymExpr& b = e.base();
  const SymExpr& x = e.exponent();
  if (!x.is_number()) {
    append_parenthesized(out, b, base_needs_parentheses(b));
    out += "**";
    append_parenthesized(out, x, exponent_needs_parentheses(x));
    return;
  }
  const Rational& n = x.number_value();
  // Covers 1/2 and -1/2. The brackets of sqrt already enclose the base, so it needs no others.
  const bool half = n.get_den() == 2 && abs(n.get_num()) == 1;
  if (half) {
    out += sgn(n) > 0 ? "sqrt(" : "1/sqrt(";
    append_sym(out, b);
    out += ')';
    return;
  }
  if (n == -1) out += "1/";
  append_parenthesized(out, b, base_needs_parentheses(b));
  if (n == -1) return;
  // Negative or fractional exponents are bracketed, as in x**(-2) or x**(2/3).
  const bool plain = is_integer(n) && sgn(n) >= 0;
  out += plain ? "**" : "**(";
  append_rational(out, n);
  if (!plain) out += ')';
}

[[gnu::noinline]] void append_apply(std::string& out, const SymExpr& e) {
  out += function_kind_name(e.function());
  out += '(';
  append_sym(out, e.argument());
  out += ')';
}

void append_sym(std::string& out, const SymExpr& e) {
  count_sym_work_step();
  switch (e.variant()) {
    case SymVariant::Number: append_rational(out, e.number_value()); return;
    case SymVariant::Pi: out += "pi"; return;
    case SymVariant::E: out += 'E'; return;
    case SymVariant::Symbol: out += e.name(); return;
    case SymVariant::Add: append_add(out, e); return;
    case SymVariant::Mul: append_mul(out, e); return;
    case SymVariant::Pow: append_pow(out, e); return;
    case SymVariant::Apply: append_apply(out, e); return;
    case SymVariant::ComplexInfinity: out += "zoo"; return;
    case SymVariant::NaN: out += "nan"; return;
  }
}

}  // namespace

// Adds up the numeric exponents of plain symbols, so x**2*y has degree 3 and x**(-1) has -1.
// Numbers, sums, function calls and powers with another base or a symbolic exponent count as 0.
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

// Higher degrees come first, and on a tie a number goes last: x**2 + x + pi + 3. Terms of negative
// degree follow the constants.
bool print_order_before(const SymExpr& a, const SymExpr& b) {
  const int c = cmp(term_degree(a), term_degree(b));
  if (c != 0) return c > 0;
  return !a.is_number() && b.is_number();
}

void sort_terms_for_print(std::vector<const SymExpr*>& terms) {
  // Stability matters because x and y compare as equal, and such terms must keep their stored
  // order.
  std::stable_sort(terms.begin(), terms.end(),
                   [](const SymExpr* a, const SymExpr* b) { return print_order_before(*a, *b); });
}

void sym_factor_texts(const SymExpr* first, const SymExpr* last, std::vector<std::string>& texts) {
  for (const SymExpr* f = first; f != last; ++f) {
    std::string text;
    // Sums come out already parenthesized, so the texts can be joined with '*'. They are added
    // after whatever the list holds.
    append_factor(text, *f);
    texts.push_back(std::move(text));
  }
}

std::string sym_to_string(const SymExpr& e) {
  std::string out;
  append_sym(out, e);
  return out;
}

}  // namespace qv
