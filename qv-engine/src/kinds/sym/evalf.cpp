#include "sym/evalf.h"

#include <cmath>
#include <cstdint>

#include "py/convert.h"
#include "pymath/kernels.h"

namespace qv {
namespace {

enum class Rules { Strict, Lenient };
using Outcome = std::variant<double, NumericFailure>;

constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;

bool failed(const Outcome& o) { return std::holds_alternative<NumericFailure>(o); }
double value_of(const Outcome& o) { return std::get<double>(o); }

double binary_power(double base, std::int64_t n) {
  std::uint64_t bits = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  double result = 1.0;
  double square = base;
  while (bits != 0) {
    if ((bits & 1) != 0) result *= square;
    square *= square;
    bits >>= 1;
  }
  return n < 0 ? 1.0 / result : result;
}

constexpr double kLn2 = 0.6931471805599453;

// ln|q| of a nonzero exact rational, also where q itself is beyond the
// double range (a merged radicand of thousands of bits).
double rational_log(const Rational& q) {
  long num_exponent = 0;
  long den_exponent = 0;
  const double num = mpz_get_d_2exp(&num_exponent, q.get_num_mpz_t());
  const double den = mpz_get_d_2exp(&den_exponent, q.get_den_mpz_t());
  return std::log(std::fabs(num)) - std::log(den) + static_cast<double>(num_exponent - den_exponent) * kLn2;
}

bool is_positive_number(const SymExpr& e) { return e.is_number() && sgn(e.number_value()) > 0; }

// A root of a positive number: its value follows from its logarithm.
bool is_number_root(const SymExpr& e) {
  return e.is(SymVariant::Pow) && is_positive_number(e.base()) && e.exponent().is_number() &&
         !is_integer(e.exponent().number_value());
}

class Evaluator {
 public:
  Evaluator(Rules rules, const SymbolLookup& lookup) : rules_(rules), lookup_(lookup) {}

  Outcome eval(const SymExpr& e) {
    Outcome o = eval_node(e);
    if (rules_ == Rules::Strict && !failed(o) && !std::isfinite(value_of(o))) return NumericFailure::Unbound;
    return o;
  }

 private:
  [[gnu::noinline]] Outcome eval_node(const SymExpr& e) {
    switch (e.variant()) {
      case SymVariant::Number: return rational_to_double(e.number_value());
      case SymVariant::Pi: return kPi;
      case SymVariant::E: return kE;
      case SymVariant::Symbol: {
        auto v = lookup_(e.name());
        if (!v) return NumericFailure::Unbound;
        return *v;
      }
      case SymVariant::Add: return sum(e);
      case SymVariant::Mul: return product(e);
      case SymVariant::Pow: return power(e);
      case SymVariant::Apply: return apply(e);
      default: return NumericFailure::Unbound;
    }
  }

  // The factors multiplied in order from 1.0, each evaluated once. A number
  // or a root of a number may lie beyond the double range on its own (a
  // merged radicand of thousands of bits, a tiny coefficient) while the
  // product does not: then the product is formed from the factors' logarithms.
  Outcome product(const SymExpr& e) {
    double acc = 1.0;
    double log_sum = 0.0;
    bool negative = false;
    for (const auto& f : e.items()) {
      double v = 0.0;
      if (f.is_number() || is_number_root(f)) {
        v = value_of(eval_node(f));  // a positive root or a number: no failure
        log_sum += f.is_number() ? rational_log(f.number_value())
                                 : rational_to_double(f.exponent().number_value()) * rational_log(f.base().number_value());
      } else {
        Outcome o = eval(f);
        if (failed(o)) return o;
        v = value_of(o);
        log_sum += std::log(std::fabs(v));
      }
      negative = negative != std::signbit(v);
      acc *= v;
    }
    if ((std::isfinite(acc) && acc != 0.0) || !std::isfinite(log_sum)) return acc;
    const double magnitude = float_exp(log_sum);
    return negative ? -magnitude : magnitude;
  }

  // Strict sums start from 0.0, lenient ones from the first term.
  Outcome sum(const SymExpr& e) {
    double acc = 0.0;
    bool first = rules_ == Rules::Lenient;
    for (const auto& item : e.items()) {
      Outcome v = eval(item);
      if (failed(v)) return v;
      acc = first ? value_of(v) : acc + value_of(v);
      first = false;
    }
    return acc;
  }

  // The rules of power and apply run in their own functions, after the
  // operand's value: nested expressions cost one small frame per level.
  Outcome power(const SymExpr& e) {
    // A root of a number beyond the double range (a merged radicand) is
    // taken in logarithms: its value is finite though its radicand is not.
    if (is_number_root(e)) {
      const double v = rational_to_double(e.base().number_value());
      if (!std::isnormal(v)) {
        return float_exp(rational_to_double(e.exponent().number_value()) * rational_log(e.base().number_value()));
      }
    }
    Outcome base = eval(e.base());
    if (failed(base)) return base;
    return power_of(value_of(base), e.exponent());
  }

  [[gnu::noinline]] Outcome power_of(double v, const SymExpr& x) {
    if (x.is_number() && is_integer(x.number_value())) {
      const mpz_class& z = x.number_value().get_num();
      std::int64_t n;
      if (z.fits_sint_p()) {
        n = z.get_si();
      } else if (rules_ == Rules::Strict) {
        return NumericFailure::Unbound;
      } else {
        n = sgn(z) < 0 ? INT32_MIN : INT32_MAX;
      }
      if (v == 0.0 && n < 0) return NumericFailure::DivisionByZero;
      return binary_power(v, n);
    }
    if (x.is_number() && x.number_value() == rational_from_ints(1, 2)) {
      if (v < 0) return NumericFailure::Domain;
      return std::sqrt(v);
    }
    Outcome exponent = eval(x);
    if (failed(exponent)) return exponent;
    return real_power(v, value_of(exponent));
  }

  [[gnu::noinline]] Outcome real_power(double v, double w) const {
    const bool non_integral = std::isnan(w) || (std::isfinite(w) && w != std::trunc(w));
    if (rules_ == Rules::Strict ? (v < 0 && non_integral) : (v < 0 && !std::isnan(w) && non_integral)) {
      return NumericFailure::Domain;
    }
    if (v == 0.0 && w < 0) return NumericFailure::DivisionByZero;
    return float_pow(v, w);
  }

  Outcome apply(const SymExpr& e) {
    Outcome arg = eval(e.argument());
    if (failed(arg)) return arg;
    return apply_kind(e.function(), value_of(arg));
  }

  [[gnu::noinline]] Outcome apply_kind(FunctionKind kind, double u) const {
    switch (kind) {
      case FunctionKind::Sin: return std::sin(u);
      case FunctionKind::Cos: return std::cos(u);
      case FunctionKind::Tan: return std::tan(u);
      case FunctionKind::Sec: return 1.0 / std::cos(u);
      case FunctionKind::Csc:
        if (rules_ == Rules::Lenient && std::sin(u) == 0.0) return NumericFailure::DivisionByZero;
        return 1.0 / std::sin(u);
      case FunctionKind::Cot:
        if (rules_ == Rules::Lenient && std::sin(u) == 0.0) return NumericFailure::DivisionByZero;
        return std::cos(u) / std::sin(u);
      case FunctionKind::Asin:
        if (std::fabs(u) > 1.0) return NumericFailure::Domain;
        return std::asin(u);
      case FunctionKind::Acos:
        if (std::fabs(u) > 1.0) return NumericFailure::Domain;
        return std::acos(u);
      case FunctionKind::Atan: return std::atan(u);
      case FunctionKind::Sinh: return float_sinh(u);
      case FunctionKind::Cosh: return float_cosh(u);
      case FunctionKind::Tanh: return float_tanh(u);
      case FunctionKind::Exp: return float_exp(u);
      case FunctionKind::Log:
        if (u < 0) return NumericFailure::Domain;
        if (u == 0.0) {
          if (rules_ == Rules::Strict) return NumericFailure::Unbound;
          return -HUGE_VAL;
        }
        return float_log(u);
      case FunctionKind::Abs: return std::fabs(u);
    }
    return NumericFailure::Unbound;
  }

  Rules rules_;
  const SymbolLookup& lookup_;
};

}  // namespace

std::optional<double> no_symbol_values(std::string_view) { return std::nullopt; }

std::variant<double, EvalfFailure> sym_evalf(const SymExpr& e, const SymbolLookup& lookup) {
  Outcome o = Evaluator(Rules::Strict, lookup).eval(e);
  if (!failed(o)) return value_of(o);
  return std::get<NumericFailure>(o) == NumericFailure::Domain ? EvalfFailure::Domain : EvalfFailure::Undefined;
}

std::variant<double, NumericFailure> numeric_value(const SymExpr& e, const SymbolLookup& lookup) {
  return Evaluator(Rules::Lenient, lookup).eval(e);
}

}  // namespace qv
