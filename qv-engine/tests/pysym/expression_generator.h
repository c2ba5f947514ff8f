#pragma once
// Random expression texts in calculator notation (polynomials, rational
// functions, fractional powers of numbers and sums, trigonometric,
// exponential and logarithmic terms in x, y, z, t), and the identities every
// canonical form must keep. A fixed seed gives a fixed set.
#include <cmath>
#include <cstdint>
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

class ExpressionGenerator {
 public:
  explicit ExpressionGenerator(std::uint64_t seed) : rng_(seed) {}

  // A text of at most 300 characters.
  std::string next() {
    for (;;) {
      std::string text = expression(3);
      if (text.size() <= 300) return text;
    }
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  std::string integer(int lo, int hi) { return std::to_string(lo + pick(hi - lo + 1)); }

  std::string number() {
    switch (pick(6)) {
      case 0: return integer(1, 9);
      case 1: return integer(1, 9) + "/" + integer(2, 9);
      case 2: return "(" + integer(1, 12) + "/" + integer(2, 16) + ")^(" + integer(1, 5) + "/" + integer(2, 4) + ")";
      case 3: return "sqrt(" + integer(2, 50) + ")";
      case 4: return integer(2, 64) + "^(" + integer(-3, 3) + "/" + integer(2, 6) + ")";
      default: return pick(2) == 0 ? "pi" : "e";
    }
  }

  std::string symbol() {
    static const char* const names[] = {"x", "y", "z", "t"};
    return names[pick(4)];
  }

  std::string leaf() { return pick(3) == 0 ? number() : symbol(); }

  std::string expression(int depth) {
    if (depth == 0) return leaf();
    const std::string a = expression(depth - 1);
    switch (pick(15)) {
      case 0: return a + " + " + expression(depth - 1);
      case 1: return a + " - " + expression(depth - 1);
      case 2: return "(" + a + ")*(" + expression(depth - 1) + ")";
      case 3: return "(" + a + ")/(" + expression(depth - 1) + ")";
      case 4: return "(" + a + ")^" + integer(-2, 3);
      case 5: return "(" + a + ")^(" + integer(-3, 3) + "/" + integer(2, 4) + ")";
      case 6: return "sqrt(" + a + ")";
      case 7: {
        static const char* const functions[] = {"sin", "cos", "tan", "exp", "log", "atan"};
        return std::string(functions[pick(6)]) + "(" + a + ")";
      }
      case 8: return number() + "*" + symbol() + "*(" + a + ")";
      case 9: return "(" + a + ")^2 - (" + a + ")";
      case 10: return leaf() + "*(" + a + ")";
      // Powers of one base that combine: (a)^(1/3)*(a)^(2/3), ((a)^4)^(-1/2).
      case 11: {
        const std::string q = integer(2, 4);
        return "(" + a + ")^(" + integer(1, 3) + "/" + q + ")*(" + a + ")^(" + integer(-2, 3) + "/" + q + ")";
      }
      case 12: return "((" + a + ")^" + integer(2, 4) + ")^(" + integer(-1, 1) + "/2)";
      case 13: return symbol() + "*sqrt(" + a + ")*sqrt(" + a + ")";
      default: return a;
    }
  }

  std::mt19937_64 rng_;
};

// What the identity check found for one text.
struct IdentityReport {
  bool parsed = false;
  bool self_difference_zero = false;  // e - e is 0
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
  return std::fabs(a - b) <= 1e-7 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// e - e, e/e, -(-e), e + 0, 3e/3, substitution there and back, the expanded
// form (idempotent, and equal in value at a point).
inline IdentityReport check_identities(const std::string& text) {
  IdentityReport report;
  auto parsed = sym_call("S", std::vector<PyValue>{new_str_value(text)});
  if (!parsed) return report;
  report.parsed = true;
  const PyValue& v = *parsed;
  const SymExpr& e = sym_of(v);
  auto fail = [&report](const char* what) { report.broken.push_back(what); };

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
    const double point[4] = {0.7, 1.3, 2.1, 0.4};
    if (!close_values(value_at(e, point), value_at(ex, point))) fail("value of the expanded form");
  }
  return report;
}

}  // namespace qv::symgen
