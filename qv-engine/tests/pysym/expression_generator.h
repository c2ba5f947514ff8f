#pragma once
// Random expression texts in calculator notation (polynomials, rational
// functions, fractional powers of numbers and sums, trigonometric,
// exponential and logarithmic terms in x, y, z, t), and the identities every
// canonical form must keep. A fixed seed gives a fixed set.
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "py/arith.h"
#include "py/methods.h"
#include "pysym/module.h"
#include "pysym/values.h"
#include "sym/evalf.h"
#include "sym/print.h"

namespace qv::symgen {

// The point at which texts and expressions are compared in value.
inline constexpr double kPoint[4] = {0.7, 1.3, 2.1, 0.4};  // x, y, z, t

// A text with its value at kPoint, computed in plain doubles as the text is
// written: an oracle independent of the symbolic kernel (NaN where a real
// power or function is undefined).
struct GeneratedText {
  std::string text;
  double value;
};

class ExpressionGenerator {
 public:
  explicit ExpressionGenerator(std::uint64_t seed) : rng_(seed) {}

  // A text of at most 300 characters.
  GeneratedText next() {
    for (;;) {
      GeneratedText g = expression(3);
      if (g.text.size() <= 300) return g;
    }
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  int integer(int lo, int hi) { return lo + pick(hi - lo + 1); }
  static std::string str(int n) { return std::to_string(n); }
  // p/q as written in an exponent, and its value.
  GeneratedText fraction(int p_lo, int p_hi, int q_lo, int q_hi) {
    const int p = integer(p_lo, p_hi);
    const int q = integer(q_lo, q_hi);
    return {str(p) + "/" + str(q), static_cast<double>(p) / q};
  }

  GeneratedText number() {
    switch (pick(6)) {
      case 0: {
        const int n = integer(1, 9);
        return {str(n), static_cast<double>(n)};
      }
      case 1: return fraction(1, 9, 2, 9);
      case 2: {
        const GeneratedText b = fraction(1, 12, 2, 16);
        const GeneratedText e = fraction(1, 5, 2, 4);
        return {"(" + b.text + ")^(" + e.text + ")", std::pow(b.value, e.value)};
      }
      case 3: {
        const int n = integer(2, 50);
        return {"sqrt(" + str(n) + ")", std::sqrt(static_cast<double>(n))};
      }
      case 4: {
        const int n = integer(2, 64);
        const GeneratedText e = fraction(-3, 3, 2, 6);
        return {str(n) + "^(" + e.text + ")", std::pow(static_cast<double>(n), e.value)};
      }
      default: return pick(2) == 0 ? GeneratedText{"pi", M_PI} : GeneratedText{"e", M_E};
    }
  }

  GeneratedText symbol() {
    static const char* const names[] = {"x", "y", "z", "t"};
    const int k = pick(4);
    return {names[k], kPoint[k]};
  }

  GeneratedText leaf() { return pick(3) == 0 ? number() : symbol(); }

  static GeneratedText wrap(const GeneratedText& a) { return {"(" + a.text + ")", a.value}; }

  GeneratedText expression(int depth) {
    if (depth == 0) return leaf();
    const GeneratedText a = expression(depth - 1);
    const GeneratedText pa = wrap(a);
    switch (pick(15)) {
      case 0: {
        const GeneratedText b = expression(depth - 1);
        return {a.text + " + " + b.text, a.value + b.value};
      }
      case 1: {
        const GeneratedText b = wrap(expression(depth - 1));
        return {a.text + " - " + b.text, a.value - b.value};
      }
      case 2: {
        const GeneratedText b = wrap(expression(depth - 1));
        return {pa.text + "*" + b.text, a.value * b.value};
      }
      case 3: {
        const GeneratedText b = wrap(expression(depth - 1));
        return {pa.text + "/" + b.text, a.value / b.value};
      }
      case 4: {
        const int n = integer(-2, 3);
        return {pa.text + "^" + str(n), std::pow(a.value, n)};
      }
      case 5: {
        const GeneratedText e = fraction(-3, 3, 2, 4);
        return {pa.text + "^(" + e.text + ")", std::pow(a.value, e.value)};
      }
      case 6: return {"sqrt" + pa.text, std::sqrt(a.value)};
      case 7: {
        static const char* const names[] = {"sin", "cos", "tan", "exp", "log", "atan"};
        static double (*const functions[])(double) = {std::sin, std::cos, std::tan, std::exp, std::log, std::atan};
        const int k = pick(6);
        return {names[k] + pa.text, functions[k](a.value)};
      }
      case 8: {
        const GeneratedText c = number();
        const GeneratedText s = symbol();
        return {c.text + "*" + s.text + "*" + pa.text, c.value * s.value * a.value};
      }
      case 9: return {pa.text + "^2 - " + pa.text, a.value * a.value - a.value};
      case 10: {
        const GeneratedText c = leaf();
        return {c.text + "*" + pa.text, c.value * a.value};
      }
      // Powers of one base that combine: (a)^(1/3)*(a)^(2/3), ((a)^4)^(-1/2).
      case 11: {
        const int q = integer(2, 4);
        const int p1 = integer(1, 3);
        const int p2 = integer(-2, 3);
        return {pa.text + "^(" + str(p1) + "/" + str(q) + ")*" + pa.text + "^(" + str(p2) + "/" + str(q) + ")",
                std::pow(a.value, static_cast<double>(p1) / q) * std::pow(a.value, static_cast<double>(p2) / q)};
      }
      case 12: {
        const int k = integer(2, 4);
        const int m = integer(-1, 1);
        return {"(" + pa.text + "^" + str(k) + ")^(" + str(m) + "/2)", std::pow(std::pow(a.value, k), m / 2.0)};
      }
      case 13: {
        const GeneratedText s = symbol();
        return {s.text + "*sqrt" + pa.text + "*sqrt" + pa.text, s.value * std::sqrt(a.value) * std::sqrt(a.value)};
      }
      default: return a;
    }
  }

  std::mt19937_64 rng_;
};

// What the identity check found for one text.
struct IdentityReport {
  bool parsed = false;
  bool self_difference_zero = false;  // e - e is 0
  bool value_compared = false;        // the written value and the expression's were both finite
  std::vector<std::string> broken;    // every identity that did not hold
};

inline bool same_expression(const PyResult<PyValue>& r, const SymExpr& e) {
  return r && r->is(Kind::Sym) && sym_eq(sym_of(*r), e);
}

inline bool is_sym_number(const PyResult<PyValue>& r, long n) {
  return r && r->is(Kind::Sym) && is_number_value(sym_of(*r), n);
}

// The value at one point of the four variables, or NaN.
inline double value_at(const SymExpr& e, const double point[4]) {
  auto lookup = [point](std::string_view name) -> std::optional<double> {
    if (name == "x") return point[0];
    if (name == "y") return point[1];
    if (name == "z") return point[2];
    if (name == "t") return point[3];
    return std::nullopt;
  };
  auto v = numeric_value(e, lookup);
  const double* d = std::get_if<double>(&v);
  return d != nullptr ? *d : std::nan("");
}

inline bool close_values(double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return true;  // no comparison where either is undefined
  return std::fabs(a - b) <= 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// The expression's value at kPoint against the one the text was written
// with (when given), then e - e, e/e, -(-e), e + 0, 3e/3, substitution there
// and back, and the expanded form (idempotent, and equal in value).
inline IdentityReport check_identities(const std::string& text, std::optional<double> written_value = std::nullopt) {
  IdentityReport report;
  auto parsed = sym_call("S", std::vector<PyValue>{new_str_value(text)});
  if (!parsed) return report;
  report.parsed = true;
  const PyValue& v = *parsed;
  const SymExpr& e = sym_of(v);
  auto fail = [&report](const char* what) { report.broken.push_back(what); };

  if (written_value) {
    const double got = value_at(e, kPoint);
    report.value_compared = std::isfinite(*written_value) && std::isfinite(got);
    if (!close_values(*written_value, got)) fail("value of the text");
  }
  report.self_difference_zero = is_sym_number(py_sub(v, v), 0);
  if (!report.self_difference_zero) fail("e - e");
  if (!is_zero(e) && !is_sym_number(py_div(v, v), 1)) fail("e/e");
  auto negated = py_neg(v);
  if (!negated || !same_expression(py_neg(*negated), e)) fail("-(-e)");
  if (!same_expression(py_add(v, PyValue::integer(0)), e)) fail("e + 0");
  auto tripled = py_mul(PyValue::integer(3), v);
  if (!tripled || !same_expression(py_div(*tripled, PyValue::integer(3)), e)) fail("(3e)/3");
  const PyValue x = sym_value(SymExpr::symbol("x"));
  const PyValue u = sym_value(SymExpr::symbol("u"));
  auto renamed = call_method(v, "subs", std::vector<PyValue>{x, u});
  if (!renamed) {
    fail("subs x -> u");
  } else {
    auto back = call_method(*renamed, "subs", std::vector<PyValue>{u, x});
    if (!back || !same_expression(*back, e)) fail("subs x -> u -> x");
  }
  if (!same_expression(call_method(v, "subs", std::vector<PyValue>{x, x}), e)) fail("subs x -> x");
  auto expanded = call_method(v, "expand", {});
  if (!expanded) {
    fail("expand");
  } else {
    const SymExpr& ex = sym_of(*expanded);
    if (!same_expression(call_method(*expanded, "expand", {}), ex)) fail("expand twice");
    if (!close_values(value_at(e, kPoint), value_at(ex, kPoint))) fail("value of the expanded form");
  }
  return report;
}

}  // namespace qv::symgen
