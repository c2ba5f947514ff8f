// Signs, magnitudes and their reliability, from values where the values are
// usable and from the tree's structure where they overflow or underflow.
#include "expr/analysis.h"

#include <cmath>
#include <string>

#include "pymath/kernels.h"

namespace qv {
namespace {

constexpr double kLn10 = 2.302585092994046;

bool is_finite_real(Complex z) { return z.im == 0.0 && std::isfinite(z.re); }

// Requiring an argument lets callers take children.front() without a test of their own.
bool is_exp(const Expr& e) {
  return e.tag == ExprTag::Function && e.function == ExprFunction::Exp && !e.children.empty();
}

// A finite real exponent or exp argument, as evaluated.
std::optional<double> real_value(const Expr& e, const SymbolValues& values) {
  auto z = eval_complex(e, values);
  if (!z || !is_finite_real(z.value())) return std::nullopt;
  return z->re;
}

// Zero, infinities and NaN give none, which tells callers to look at the structure or give up.
std::optional<double> sign_of(double x) {
  if (!std::isfinite(x) || x == 0.0) return std::nullopt;
  return x > 0.0 ? 1.0 : -1.0;
}

// A sum whose value is out of range still has a magnitude when one term
// dominates all others by more than 17 decades (beyond a double's digits).
std::optional<double> dominant_term_magnitude(const Expr& sum, const SymbolValues& values) {
  if (sum.children.empty()) return std::nullopt;
  std::vector<double> magnitudes;
  magnitudes.reserve(sum.children.size());
  for (const Expr& term : sum.children) {
    auto m = expr_magnitude(term, values);
    // One term without a magnitude leaves the sum without one; this includes a term that is
    // exactly zero, as zero has no logarithm.
    if (!m) return std::nullopt;
    magnitudes.push_back(*m);
  }
  double largest = -INFINITY;
  for (double m : magnitudes) largest = std::fmax(largest, m);
  int at_largest = 0;
  double next = -INFINITY;
  for (double m : magnitudes) {
    // Ties are counted because two terms of equal magnitude may cancel; `next` becomes the largest
    // magnitude below the top one.
    if (m == largest) {
      ++at_largest;
    } else if (m < largest && m > next) {
      next = m;
    }
  }
  // Magnitudes 1000, 980 and 3 give 1000, as the gap is 20; 1000 and 990 give none. With a single
  // term `next` is still -infinity, so the gap is infinite and the term's magnitude is returned.
  if (at_largest == 1 && largest - next > 17.0) return largest;
  return std::nullopt;
}

}  // namespace

bool value_is_reliable(const SymbolValues& values, const Expr& e) {
  auto v = eval_bounded(e, values);
  if (!v || !std::isfinite(v->re) || !std::isfinite(v->im) || !std::isfinite(v->bound)) return false;
  double m = modulus(v->value());
  // A value of 4 with bound 2 passes and with bound 3 does not. Zero passes only with a zero
  // bound, since otherwise its sign and size are open.
  return v->bound <= 0.5 * m || (m == 0.0 && v->bound == 0.0);
}

std::optional<double> direct_magnitude(const SymbolValues& values, const Expr& e) {
  auto z = eval_complex(e, values);
  if (!z || !std::isfinite(z->re) || !std::isfinite(z->im)) return std::nullopt;
  double m = modulus(z.value());
  // Written as a negation so that a NaN modulus is turned away along with zero.
  if (!(m > 0.0)) return std::nullopt;
  return float_log10(m);
}

// Recurses by node type, so a product or power is never evaluated as a whole and its overflow does
// not matter. Leaves and functions other than exp need a usable value of their own.
std::optional<double> expr_magnitude(const Expr& e, const SymbolValues& values) {
  switch (e.tag) {
    case ExprTag::Add: {
      // The value comes first because it accounts for cancellation, which the terms' magnitudes
      // cannot show. For e^2302.6 + 1 the value overflows, the terms have magnitudes of about 1000
      // and 0, and the first dominates.
      if (auto direct = direct_magnitude(values, e)) return direct;
      return dominant_term_magnitude(e, values);
    }
    case ExprTag::Mul: {
      // Negative zero is the exact neutral start: adding it changes no number, not even the sign
      // of a zero.
      double total = -0.0;
      for (const Expr& factor : e.children) {
        auto m = expr_magnitude(factor, values);
        if (!m) return std::nullopt;
        total += *m;
      }
      return total;
    }
    case ExprTag::Pow: {
      auto x = real_value(e.exponent(), values);
      if (!x) return std::nullopt;
      auto m = expr_magnitude(e.base(), values);
      if (!m) return std::nullopt;
      // log10 of |b^x| is x times log10 of |b|: 10^400 gives 400 * 1, though its value is no
      // finite double.
      return *x * *m;
    }
    case ExprTag::Function:
      if (is_exp(e)) {
        auto r = real_value(e.children.front(), values);
        if (!r) return std::nullopt;
        return *r / kLn10;
      }
      return direct_magnitude(values, e);
    default: return direct_magnitude(values, e);
  }
}

bool magnitude_is_reliable(const Expr& e, const SymbolValues& values) {
  switch (e.tag) {
    case ExprTag::Add: {
      // A trusted value settles the sum at once. Otherwise the sum needs a magnitude from
      // expr_magnitude and every term must be reliable, because an uncertain term could upset the
      // dominance.
      if (value_is_reliable(values, e)) return true;
      if (!expr_magnitude(e, values)) return false;
      for (const Expr& term : e.children) {
        if (!magnitude_is_reliable(term, values)) return false;
      }
      return true;
    }
    case ExprTag::Mul:
      for (const Expr& factor : e.children) {
        if (!magnitude_is_reliable(factor, values)) return false;
      }
      return true;
    case ExprTag::Pow: {
      auto x = eval_bounded(e.exponent(), values);
      if (!x || x->im != 0.0 || !std::isfinite(x->re) || !std::isfinite(x->bound)) return false;
      if (!magnitude_is_reliable(e.base(), values)) return false;
      // A base that is exactly zero can be reliable yet has no magnitude; 0.0 then stands in and
      // the test below passes.
      double f = expr_magnitude(e.base(), values).value_or(0.0);
      // An exponent error shifts the magnitude by that error times |f|. With base 100, f is 2: an
      // error of 0.2 shifts it by 0.4 and passes, while 0.3 gives 0.6 and passes only if the
      // relative limit is at least that large.
      return x->bound * std::fabs(f) <= std::fmax(std::fabs(x->re * f) * 1e-9, 0.5);
    }
    case ExprTag::Function:
      if (is_exp(e)) {
        auto r = eval_bounded(e.children.front(), values);
        if (!r || r->im != 0.0 || !std::isfinite(r->re) || !std::isfinite(r->bound)) return false;
        // The argument's error is turned into decades: an error of 1 shifts the magnitude by about
        // 0.43, within the half decade allowed.
        return r->bound / kLn10 <= std::fmax(std::fabs(r->re / kLn10) * 1e-9, 0.5);
      }
      return value_is_reliable(values, e);
    default: return value_is_reliable(values, e);
  }
}

std::optional<double> expr_sign(const Expr& e, const SymbolValues& values) {
  switch (e.tag) {
    case ExprTag::Add: {
      auto z = eval_complex(e, values);
      if (z && z->im == 0.0) {
        if (auto s = sign_of(z->re)) return s;
      }
      // An out-of-range sum takes the sign of its dominant term.
      auto sum_magnitude = expr_magnitude(e, values);
      if (!sum_magnitude) return std::nullopt;
      for (const Expr& term : e.children) {
        auto m = expr_magnitude(term, values);
        // Exact comparison works because dominant_term_magnitude returns the winning term's own
        // magnitude unchanged, and computing it again gives the same double.
        if (m && *m == *sum_magnitude) return expr_sign(term, values);
      }
      return std::nullopt;
    }
    case ExprTag::Mul: {
      double sign = 1.0;
      for (const Expr& factor : e.children) {
        auto s = expr_sign(factor, values);
        if (!s) return std::nullopt;
        sign *= *s;
      }
      return sign;
    }
    case ExprTag::Pow: {
      auto base_sign = expr_sign(e.base(), values);
      if (!base_sign) return std::nullopt;
      // A positive base settles the sign without evaluating the exponent.
      if (*base_sign > 0.0) return 1.0;
      auto x = eval_complex(e.exponent(), values);
      if (!x || x->im != 0.0 || std::trunc(x->re) != x->re) return std::nullopt;
      // fmod keeps the sign of its first operand, so an exponent of -3 gives -1; comparing with
      // zero handles odd exponents of both signs.
      return std::fmod(x->re, 2.0) == 0.0 ? 1.0 : -1.0;
    }
    case ExprTag::Function:
      // Answered without evaluating, so an exp that overflows or underflows to zero still has a
      // sign.
      if (e.function == ExprFunction::Exp) return 1.0;
      [[fallthrough]];
    default: {
      auto z = eval_complex(e, values);
      if (!z || z->im != 0.0) return std::nullopt;
      return sign_of(z->re);
    }
  }
}

// Tests the node itself, then its children depth-first, and stops at the first match.
bool contains_log1p(const Expr& e) {
  if (e.tag == ExprTag::Function && e.function == ExprFunction::Log1p) return true;
  for (const Expr& child : e.children) {
    if (contains_log1p(child)) return true;
  }
  return false;
}

std::optional<PerturbedSum> perturbed_sum(std::span<const Expr> terms, const SymbolValues& values,
                                          std::string_view name, double value) {
  // Works on a copy; the assignment below replaces the symbol's value, or adds the symbol when it
  // is absent.
  SymbolValues moved = values;
  moved[std::string(name)] = value;
  PerturbedSum total;
  for (const Expr& term : terms) {
    auto t = eval_bounded(term, moved);
    if (!t || !std::isfinite(t->re) || t->im != 0.0) return std::nullopt;
    total.sum += t->re;
    // Only the terms' own bounds are added, with no share for rounding in this summation. A bound
    // may be infinite without making the result none, so callers must test it.
    total.bound += t->bound;
  }
  return total;
}

}  // namespace qv
