#include "sym/evalf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "py/convert.h"
#include "pympf/mpf.h"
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

// A sum below this share of its largest term has lost that many of the
// bits of its terms (2**-10: ten bits): too few may be left for 12 digits.
constexpr double kCancelledShare = 0x1p-10;

// A nonzero magnitude the double holds with all its 53 bits.
bool is_normal_or_zero(double v) { return v == 0.0 || std::isnormal(v); }

class Evaluator {
 public:
  Evaluator(Rules rules, const SymbolLookup& lookup) : rules_(rules), lookup_(lookup) {}

  Outcome eval(const SymExpr& e) {
    Outcome o = eval_node(e);
    if (!failed(o) && !is_normal_or_zero(value_of(o))) wide_needed_ = true;
    if (rules_ == Rules::Strict && !failed(o) && !std::isfinite(value_of(o))) return NumericFailure::Unbound;
    return o;
  }

  // Whether some step went beyond the double range (an infinity, a NaN, a
  // subnormal, or a zero that only underflow made), or a sum cancelled most
  // of the bits of its terms: the value in doubles may then be wrong even
  // where it is finite.
  bool needs_wide() const { return wide_needed_; }

 private:
  [[gnu::noinline]] Outcome eval_node(const SymExpr& e) {
    switch (e.variant()) {
      case SymVariant::Number: {
        const double v = rational_to_double(e.number_value());
        if (v == 0.0 && sgn(e.number_value()) != 0) wide_needed_ = true;
        return v;
      }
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

  // The factors multiplied in order from 1.0, each evaluated once.
  Outcome product(const SymExpr& e) {
    double acc = 1.0;
    bool zero_factor = false;
    for (const auto& f : e.items()) {
      Outcome o = eval(f);
      if (failed(o)) return o;
      zero_factor = zero_factor || value_of(o) == 0.0;
      acc *= value_of(o);
    }
    if (acc == 0.0 && !zero_factor) wide_needed_ = true;
    return acc;
  }

  // Strict sums start from 0.0, lenient ones from the first term.
  Outcome sum(const SymExpr& e) {
    double acc = 0.0;
    double largest = 0.0;
    bool first = rules_ == Rules::Lenient;
    for (const auto& item : e.items()) {
      Outcome v = eval(item);
      if (failed(v)) return v;
      acc = first ? value_of(v) : acc + value_of(v);
      largest = std::max(largest, std::fabs(value_of(v)));
      first = false;
    }
    if (std::fabs(acc) < kCancelledShare * largest) wide_needed_ = true;
    return acc;
  }

  // The rules of power and apply run in their own functions, after the
  // operand's value: nested expressions cost one small frame per level.
  Outcome power(const SymExpr& e) {
    Outcome base = eval(e.base());
    if (failed(base)) return base;
    Outcome o = power_of(value_of(base), e.exponent());
    if (!failed(o) && value_of(o) == 0.0 && value_of(base) != 0.0) wide_needed_ = true;
    return o;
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
    Outcome o = apply_kind(e.function(), value_of(arg));
    if (!failed(o) && value_of(o) == 0.0 && e.function() == FunctionKind::Exp) wide_needed_ = true;
    return o;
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
  bool wide_needed_ = false;
};

// The value again in multi-precision floats, whose exponent range holds any
// exact number an expression carries: for an expression whose value in
// doubles left their range somewhere. The rules and failures are those of
// the double walk; only the values are wider and more precise.
class WideEvaluator {
 public:
  using Wide = std::variant<MpFloat, NumericFailure>;

  WideEvaluator(Rules rules, const SymbolLookup& lookup, mpfr_prec_t precision)
      : rules_(rules), lookup_(lookup), precision_(precision) {}

  Wide eval(const SymExpr& e) {
    Wide o = eval_node(e);
    if (rules_ == Rules::Strict && !wide_failed(o) && !mpfr_number_p(value(o))) return NumericFailure::Unbound;
    return o;
  }

  static bool wide_failed(const Wide& o) { return std::holds_alternative<NumericFailure>(o); }
  static mpfr_srcptr value(const Wide& o) { return std::get<MpFloat>(o).get(); }

 private:
  MpFloat make() const { return MpFloat(static_cast<std::uint64_t>(precision_)); }

  [[gnu::noinline]] Wide eval_node(const SymExpr& e) {
    MpFloat out = make();
    switch (e.variant()) {
      case SymVariant::Number: mpfr_set_q(out.get(), e.number_value().get_mpq_t(), MPFR_RNDN); return out;
      case SymVariant::Pi: mpfr_const_pi(out.get(), MPFR_RNDN); return out;
      case SymVariant::E:
        mpfr_set_ui(out.get(), 1, MPFR_RNDN);
        mpfr_exp(out.get(), out.get(), MPFR_RNDN);
        return out;
      case SymVariant::Symbol: {
        auto v = lookup_(e.name());
        if (!v) return NumericFailure::Unbound;
        mpfr_set_d(out.get(), *v, MPFR_RNDN);
        return out;
      }
      case SymVariant::Add: return sum(e);
      case SymVariant::Mul: return product(e);
      case SymVariant::Pow: return power(e);
      case SymVariant::Apply: return apply(e);
      default: return NumericFailure::Unbound;
    }
  }

  Wide sum(const SymExpr& e) {
    MpFloat acc = make();
    mpfr_set_zero(acc.get(), 1);
    for (const auto& item : e.items()) {
      Wide v = eval(item);
      if (wide_failed(v)) return v;
      mpfr_add(acc.get(), acc.get(), value(v), MPFR_RNDN);
    }
    return acc;
  }

  Wide product(const SymExpr& e) {
    MpFloat acc = make();
    mpfr_set_ui(acc.get(), 1, MPFR_RNDN);
    for (const auto& f : e.items()) {
      Wide v = eval(f);
      if (wide_failed(v)) return v;
      mpfr_mul(acc.get(), acc.get(), value(v), MPFR_RNDN);
    }
    return acc;
  }

  Wide power(const SymExpr& e) {
    Wide base = eval(e.base());
    if (wide_failed(base)) return base;
    return power_of(value(base), e.exponent());
  }

  [[gnu::noinline]] Wide power_of(mpfr_srcptr v, const SymExpr& x) {
    MpFloat out = make();
    if (x.is_number() && is_integer(x.number_value())) {
      const mpz_class& z = x.number_value().get_num();
      if (!z.fits_sint_p() && rules_ == Rules::Strict) return NumericFailure::Unbound;
      if (mpfr_zero_p(v) && sgn(z) < 0) return NumericFailure::DivisionByZero;
      mpfr_pow_z(out.get(), v, z.get_mpz_t(), MPFR_RNDN);
      return out;
    }
    if (x.is_number() && x.number_value() == rational_from_ints(1, 2)) {
      if (mpfr_sgn(v) < 0) return NumericFailure::Domain;
      mpfr_sqrt(out.get(), v, MPFR_RNDN);
      return out;
    }
    Wide exponent = eval(x);
    if (wide_failed(exponent)) return exponent;
    mpfr_srcptr w = value(exponent);
    const bool non_integral = mpfr_nan_p(w) || (mpfr_number_p(w) && !mpfr_integer_p(w));
    const bool negative = !mpfr_nan_p(v) && mpfr_sgn(v) < 0;
    if (rules_ == Rules::Strict ? (negative && non_integral) : (negative && !mpfr_nan_p(w) && non_integral)) {
      return NumericFailure::Domain;
    }
    if (mpfr_zero_p(v) && !mpfr_nan_p(w) && mpfr_sgn(w) < 0) return NumericFailure::DivisionByZero;
    mpfr_pow(out.get(), v, w, MPFR_RNDN);
    return out;
  }

  Wide apply(const SymExpr& e) {
    Wide arg = eval(e.argument());
    if (wide_failed(arg)) return arg;
    return apply_kind(e.function(), value(arg));
  }

  [[gnu::noinline]] Wide apply_kind(FunctionKind kind, mpfr_srcptr u) const {
    MpFloat out = make();
    mpfr_ptr r = out.get();
    const bool zero_sine = mpfr_zero_p(u);  // the sine of a nonzero value is never exactly 0
    switch (kind) {
      case FunctionKind::Sin: mpfr_sin(r, u, MPFR_RNDN); break;
      case FunctionKind::Cos: mpfr_cos(r, u, MPFR_RNDN); break;
      case FunctionKind::Tan: mpfr_tan(r, u, MPFR_RNDN); break;
      case FunctionKind::Sec: mpfr_sec(r, u, MPFR_RNDN); break;
      case FunctionKind::Csc:
        if (rules_ == Rules::Lenient && zero_sine) return NumericFailure::DivisionByZero;
        mpfr_csc(r, u, MPFR_RNDN);
        break;
      case FunctionKind::Cot:
        if (rules_ == Rules::Lenient && zero_sine) return NumericFailure::DivisionByZero;
        mpfr_cot(r, u, MPFR_RNDN);
        break;
      case FunctionKind::Asin:
      case FunctionKind::Acos:
        if (mpfr_cmpabs_ui(u, 1) > 0) return NumericFailure::Domain;
        (kind == FunctionKind::Asin ? mpfr_asin : mpfr_acos)(r, u, MPFR_RNDN);
        break;
      case FunctionKind::Atan: mpfr_atan(r, u, MPFR_RNDN); break;
      case FunctionKind::Sinh: mpfr_sinh(r, u, MPFR_RNDN); break;
      case FunctionKind::Cosh: mpfr_cosh(r, u, MPFR_RNDN); break;
      case FunctionKind::Tanh: mpfr_tanh(r, u, MPFR_RNDN); break;
      case FunctionKind::Exp: mpfr_exp(r, u, MPFR_RNDN); break;
      case FunctionKind::Log:
        if (!mpfr_nan_p(u) && mpfr_sgn(u) < 0) return NumericFailure::Domain;
        if (mpfr_zero_p(u) && rules_ == Rules::Strict) return NumericFailure::Unbound;
        mpfr_log(r, u, MPFR_RNDN);
        break;
      case FunctionKind::Abs: mpfr_abs(r, u, MPFR_RNDN); break;
    }
    return out;
  }

  Rules rules_;
  const SymbolLookup& lookup_;
  mpfr_prec_t precision_;
};

// Working precisions of the wide walk: from the first, doubled until two
// walks agree, up to the last. Cancellation between terms of very different
// size (sqrt(10**400 + sqrt(2)) - 10**200) needs as many more bits as the
// terms' magnitudes differ.
constexpr mpfr_prec_t kFirstWidePrecision = 128;
constexpr mpfr_prec_t kLastWidePrecision = mpfr_prec_t{1} << 14;

// The double a wide value rounds to, or the failure.
Outcome rounded(const WideEvaluator::Wide& o, Rules rules) {
  if (WideEvaluator::wide_failed(o)) return std::get<NumericFailure>(o);
  mpfr_srcptr v = WideEvaluator::value(o);
  // No value in the wide range either (an infinity beyond it met another).
  if (mpfr_nan_p(v)) return NumericFailure::OutOfRange;
  const double d = mpfr_get_d(v, MPFR_RNDN);
  if (rules == Rules::Strict && !std::isfinite(d)) return NumericFailure::Unbound;
  return d;
}

// Two walks agree when they fail alike, or their values are equal
// infinities or nonzero and within 2**-60 of each other. A zero never
// agrees: it is what a sum of terms that cancel gives at every precision.
bool agree(const WideEvaluator::Wide& a, const WideEvaluator::Wide& b) {
  using W = WideEvaluator;
  if (W::wide_failed(a) || W::wide_failed(b)) {
    return W::wide_failed(a) && W::wide_failed(b) && std::get<NumericFailure>(a) == std::get<NumericFailure>(b);
  }
  mpfr_srcptr x = W::value(a);
  mpfr_srcptr y = W::value(b);
  if (mpfr_nan_p(x) || mpfr_nan_p(y)) return mpfr_nan_p(x) && mpfr_nan_p(y);
  if (mpfr_inf_p(x) || mpfr_inf_p(y)) return mpfr_equal_p(x, y) != 0;
  if (mpfr_zero_p(x) || mpfr_zero_p(y)) return false;
  MpFloat difference(64);
  mpfr_sub(difference.get(), x, y, MPFR_RNDN);
  return mpfr_zero_p(difference.get()) || mpfr_get_exp(difference.get()) <= mpfr_get_exp(y) - 60;
}

Outcome wide_value(Rules rules, const SymExpr& e, const SymbolLookup& lookup) {
  MpfConstantsBorrow constants;  // pi, log 2 and the like cached by MPFR on this thread
  WideEvaluator::Wide last = WideEvaluator(rules, lookup, kFirstWidePrecision).eval(e);
  for (mpfr_prec_t p = 2 * kFirstWidePrecision; p <= kLastWidePrecision; p *= 2) {
    WideEvaluator::Wide next = WideEvaluator(rules, lookup, p).eval(e);
    const bool settled = agree(last, next);
    last = std::move(next);
    if (settled) break;
  }
  return rounded(last, rules);
}

// The walk in doubles, and again wide where it left the double range.
Outcome evaluate(Rules rules, const SymExpr& e, const SymbolLookup& lookup) {
  Evaluator doubles(rules, lookup);
  Outcome o = doubles.eval(e);
  if (!doubles.needs_wide()) return o;
  return wide_value(rules, e, lookup);
}

}  // namespace

std::optional<double> no_symbol_values(std::string_view) { return std::nullopt; }

std::variant<double, EvalfFailure> sym_evalf(const SymExpr& e, const SymbolLookup& lookup) {
  Outcome o = evaluate(Rules::Strict, e, lookup);
  if (!failed(o)) return value_of(o);
  return std::get<NumericFailure>(o) == NumericFailure::Domain ? EvalfFailure::Domain : EvalfFailure::Undefined;
}

std::variant<double, NumericFailure> numeric_value(const SymExpr& e, const SymbolLookup& lookup) {
  return evaluate(Rules::Lenient, e, lookup);
}

}  // namespace qv
