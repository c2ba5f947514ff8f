// Function application: exact values at known points, inverse pairs and the
// symmetries of odd and even functions under a leading minus sign.
#include "sym/construct.h"

namespace qv {
namespace {

Rational half() { return rational_from_ints(1, 2); }

SymExpr pi_times(const Rational& c) { return sym_mul2(SymExpr::number(c), SymExpr::pi()); }

// The rational c with x = c*pi, for the shapes pi, c*pi and 0.
std::optional<Rational> pi_multiple(const SymExpr& x) {
  if (x.is(SymVariant::Pi)) return Rational(1);
  if (is_zero(x)) return Rational(0);
  // Relies on the number standing first in a product. A product with further factors, such as
  // 2*x*pi, gives nothing.
  if (x.is(SymVariant::Mul) && x.items().size() == 2 && x.items()[0].is_number() && x.items()[1].is(SymVariant::Pi)) {
    return x.items()[0].number_value();
  }
  return std::nullopt;
}

// Kinds with f(-x) = -f(x), for which sym_apply moves the minus sign outside. Acos, Exp and Log
// are neither odd nor even, and Abs has its own rules.
bool is_odd_kind(FunctionKind k) {
  switch (k) {
    case FunctionKind::Sin:
    case FunctionKind::Tan:
    case FunctionKind::Csc:
    case FunctionKind::Cot:
    case FunctionKind::Asin:
    case FunctionKind::Atan:
    case FunctionKind::Sinh:
    case FunctionKind::Tanh: return true;
    default: return false;
  }
}

bool is_even_kind(FunctionKind k) { return k == FunctionKind::Cos || k == FunctionKind::Sec || k == FunctionKind::Cosh; }

// The circular functions at c*pi from the exact sine and cosine.
std::optional<SymExpr> circular_at_pi_multiple(FunctionKind k, const Rational& c) {
  auto s = exact_sin_pi(c);
  // cos(t) = sin(t + pi/2), so one table serves both. At c = 1/3 the sine is sqrt(3)/2, and 1/3 +
  // 1/2 = 5/6 folds to 1/6, which gives the cosine 1/2. The table's angles map onto each other
  // under this shift, so the two values are found or missing together.
  auto co = exact_sin_pi(c + half());
  if (!s || !co) return std::nullopt;
  switch (k) {
    case FunctionKind::Sin: return *s;
    case FunctionKind::Cos: return *co;
    // The zero test comes before the division: at c = 1/2 the cosine is 0 and the tangent is a
    // pole, returned as complex infinity.
    case FunctionKind::Tan: return is_zero(*co) ? SymExpr::complex_infinity() : sym_quotient(*s, *co);
    case FunctionKind::Sec: return is_zero(*co) ? SymExpr::complex_infinity() : sym_quotient(SymExpr::integer(1), *co);
    case FunctionKind::Csc: return is_zero(*s) ? SymExpr::complex_infinity() : sym_quotient(SymExpr::integer(1), *s);
    default: return is_zero(*s) ? SymExpr::complex_infinity() : sym_quotient(*co, *s);  // cot
  }
}

// Depends on the declaration order of FunctionKind: a kind placed before Cot counts as circular,
// and without a case of its own it would be computed as a cotangent.
bool is_circular(FunctionKind k) { return static_cast<int>(k) <= static_cast<int>(FunctionKind::Cot); }

// Values at the numbers 0, 1 and -1 (and the other special points) by kind.
std::optional<SymExpr> special_value(FunctionKind k, const SymExpr& x) {
  if (x.is(SymVariant::Number)) {
    const Rational& v = x.number_value();
    const bool zero = sgn(v) == 0;
    const bool one = v == 1;
    const bool minus_one = v == -1;
    switch (k) {
      case FunctionKind::Asin:
        if (zero) return SymExpr::integer(0);
        if (one) return pi_times(half());
        if (minus_one) return sym_neg(pi_times(half()));
        break;
      case FunctionKind::Acos:
        if (zero) return pi_times(half());
        if (one) return SymExpr::integer(0);
        if (minus_one) return SymExpr::pi();
        break;
      case FunctionKind::Atan:
        if (zero) return SymExpr::integer(0);
        if (one) return pi_times(rational_from_ints(1, 4));
        if (minus_one) return sym_neg(pi_times(rational_from_ints(1, 4)));
        break;
      case FunctionKind::Sinh:
      case FunctionKind::Tanh:
        if (zero) return SymExpr::integer(0);
        break;
      case FunctionKind::Cosh:
      case FunctionKind::Exp:
        if (zero) return SymExpr::integer(1);
        // Cosh shares this case for its value at 0, so the value at 1 has to check for Exp.
        if (one && k == FunctionKind::Exp) return SymExpr::e();
        break;
      case FunctionKind::Log:
        if (one) return SymExpr::integer(0);
        if (zero) return SymExpr::complex_infinity();
        break;
      case FunctionKind::Abs: return SymExpr::number(rational_abs(v));
      default: break;
    }
  }
  if (k == FunctionKind::Exp && x.is(SymVariant::Apply) && x.function() == FunctionKind::Log) return x.argument();
  if (k == FunctionKind::Log) {
    if (x.is(SymVariant::E)) return SymExpr::integer(1);
    if (x.is(SymVariant::Apply) && x.function() == FunctionKind::Exp) return x.argument();
  }
  return std::nullopt;
}

std::optional<SymExpr> abs_rules(const SymExpr& x) {
  // The recursion ends because negated_argument never turns the same pair of arguments back and
  // forth.
  if (auto y = negated_argument(x)) return sym_apply(FunctionKind::Abs, std::move(*y));
  if (x.is(SymVariant::Apply) && x.function() == FunctionKind::Abs) return x;
  if (x.is(SymVariant::Pow) && x.exponent().is_number()) {
    const Rational& n = x.exponent().number_value();
    // An even integer power comes back without the Abs: x**2 stays x**2, while x**3 keeps it.
    if (is_integer(n) && mpz_even_p(n.get_num_mpz_t()) != 0) return x;
  }
  return std::nullopt;
}

}  // namespace

// The sine of c*pi, by folding c into [0, 1/2] and looking it up; nothing for an angle outside the
// table. For c = -1/6 the remainder is 11 of 12, so folded is 11/6, then 5/6 with sign -1, then
// 1/6, and the result is -1/2.
std::optional<SymExpr> exact_sin_pi(const Rational& c) {
  Rational folded;
  mpz_class remainder;
  // c mod 2 in [0, 2): the remainder of the numerator by 2*denominator.
  mpz_class period = 2 * c.get_den();
  // Floor division keeps the remainder non-negative for a negative c; the folding below handles no
  // negative value.
  mpz_fdiv_r(remainder.get_mpz_t(), c.get_num_mpz_t(), period.get_mpz_t());
  folded = Rational(remainder, c.get_den());
  folded.canonicalize();
  long sign = 1;
  // sin(t + pi) = -sin(t) brings the angle into the first half turn.
  if (folded >= 1) {
    folded -= 1;
    sign = -1;
  }
  // sin(pi - t) = sin(t) brings it into the first quarter, where the table lies.
  if (folded > half()) folded = 1 - folded;
  std::optional<SymExpr> v;
  if (sgn(folded) == 0) {
    v = SymExpr::integer(0);
  } else if (folded == rational_from_ints(1, 6)) {
    v = SymExpr::number(half());
  } else if (folded == rational_from_ints(1, 4)) {
    v = sym_mul2(sym_sqrt(SymExpr::integer(2)), sym_pow(SymExpr::integer(2), SymExpr::integer(-1)));
  } else if (folded == rational_from_ints(1, 3)) {
    v = sym_mul2(sym_sqrt(SymExpr::integer(3)), sym_pow(SymExpr::integer(2), SymExpr::integer(-1)));
  } else if (folded == half()) {
    v = SymExpr::integer(1);
  } else {
    return std::nullopt;
  }
  return sym_mul2(SymExpr::integer(sign), std::move(*v));
}

bool has_leading_minus(const SymExpr& x) {
  if (sgn(sym_split_coefficient(x).first) < 0) return true;
  if (!x.is(SymVariant::Add)) return false;
  for (const auto& t : x.items()) {
    // A sum is judged by its first term that is not a number: 3 - x has a leading minus through
    // -x, whatever the sign of the constant.
    if (t.is_number()) continue;
    return sgn(sym_split_coefficient(t).first) < 0;
  }
  return false;
}

std::optional<SymExpr> negated_argument(const SymExpr& x) {
  if (!has_leading_minus(x)) return std::nullopt;
  SymExpr y = sym_neg(x);
  // Negating a sum can reorder its terms, so both x and -x may seem to have a leading minus. Only
  // the one that sorts lower is then accepted, which gives f(x) and f(-x) the same inner argument
  // and keeps sym_apply from recursing forever.
  if (has_leading_minus(y) && sym_cmp(y, x) > 0) return std::nullopt;
  return y;
}

// Tries the rules in a fixed order: infinite and undefined arguments, exact values, the Abs rules,
// then odd and even symmetry. What none of them settles becomes a plain application through
// raw_apply.
SymExpr sym_apply(FunctionKind k, SymExpr x) {
  if (x.is(SymVariant::ComplexInfinity)) {
    return (k == FunctionKind::Log || k == FunctionKind::Abs) ? SymExpr::complex_infinity() : SymExpr::nan();
  }
  if (x.is(SymVariant::NaN)) return SymExpr::nan();
  if (is_circular(k)) {
    // An angle that is a multiple of pi but outside the table, such as pi/5, falls through to the
    // symmetry rule.
    if (auto c = pi_multiple(x)) {
      if (auto value = circular_at_pi_multiple(k, *c)) return std::move(*value);
    }
  } else if (auto value = special_value(k, x)) {
    return std::move(*value);
  }
  if (k == FunctionKind::Abs) {
    if (auto value = abs_rules(x)) return std::move(*value);
    return SymExpr::raw_apply(k, std::move(x));
  }
  if (k != FunctionKind::Acos && (is_odd_kind(k) || is_even_kind(k))) {
    if (auto y = negated_argument(x)) {
      // Applied anew, so the negated argument gets the exact values as well. sin(-x) becomes
      // -sin(x), and cos(-x) becomes cos(x).
      SymExpr inner = sym_apply(k, std::move(*y));
      return is_odd_kind(k) ? sym_neg(std::move(inner)) : inner;
    }
  }
  return SymExpr::raw_apply(k, std::move(x));
}

}  // namespace qv
