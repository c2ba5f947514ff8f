// Exact powers of rationals, with exact roots taken out where they exist.
#include <algorithm>
#include <cmath>
#include <limits>

#include "sym/construct.h"

namespace qv {
namespace {

// Exact results above this many bits stay unevaluated powers, so that a
// large exponent cannot exhaust memory (the runtime caps its integers alike).
constexpr double kExactPowerBitCap = 4194304.0;

std::optional<long> fitting_long(const mpz_class& z) {
  if (!z.fits_slong_p()) return std::nullopt;
  return z.get_si();
}

double bit_length(const mpz_class& z) { return static_cast<double>(mpz_sizeinbase(z.get_mpz_t(), 2)); }

bool power_too_large(const Rational& b, unsigned long n) {
  const double bits = std::max(bit_length(b.get_num()), bit_length(b.get_den()));
  return bits * static_cast<double>(n) > kExactPowerBitCap;
}

// b**n for n >= 0 (square and multiply through GMP).
Rational rational_power(const Rational& b, unsigned long n) {
  Rational r;
  mpz_pow_ui(r.get_num_mpz_t(), b.get_num_mpz_t(), n);
  mpz_pow_ui(r.get_den_mpz_t(), b.get_den_mpz_t(), n);
  r.canonicalize();  // a negative base leaves the sign on the numerator already
  return r;
}

// b**n for any signed n, b nonzero when n < 0; nothing when too large.
std::optional<Rational> signed_power(const Rational& b, long n) {
  const unsigned long magnitude = n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
  if (power_too_large(b, magnitude)) return std::nullopt;
  if (n < 0) return rational_power(1 / b, magnitude);
  return rational_power(b, magnitude);
}

std::optional<SymExpr> integer_power(const Rational& b, const Rational& e) {
  auto n = fitting_long(e.get_num());
  if (!n) return std::nullopt;
  if (sgn(b) == 0) {
    if (*n > 0) return SymExpr::integer(0);
    if (*n < 0) return SymExpr::complex_infinity();
    return SymExpr::integer(1);
  }
  auto value = signed_power(b, *n);
  if (!value) return std::nullopt;
  return SymExpr::number(std::move(*value));
}

unsigned long next_prime(unsigned long p) {
  for (unsigned long c = p + 1;; ++c) {
    bool prime = true;
    for (unsigned long k = 2; k * k <= c && prime; ++k) prime = c % k != 0;
    if (prime) return c;
  }
}

// n = root**j with j as large as possible (root itself no perfect power).
std::pair<mpz_class, unsigned long> perfect_power_root(mpz_class n) {
  unsigned long j = 1;
  mpz_class root;
  for (unsigned long p = 2; mpz_perfect_power_p(n.get_mpz_t()) != 0 && p <= mpz_sizeinbase(n.get_mpz_t(), 2);) {
    if (mpz_root(root.get_mpz_t(), n.get_mpz_t(), p) != 0) {
      n = root;
      j *= p;
      continue;  // the same degree may divide again
    }
    p = next_prime(p);
  }
  return {n, j};
}

// A radical m**(r/d) with 0 < r < d, or the exact part of one.
struct RootPower {
  Rational coefficient{1};
  std::optional<SymExpr> radical;
};

// Radicands of at most this many bits are reduced whole; larger ones (rare,
// and slow to reduce) keep a radical whose power may hide a d-th power.
constexpr double kMaxRadicandBits = 4096.0;

// out times n**(r/d) for n no perfect power and 1 < r < d, taken as the d-th
// root of n**r: a d-th power that n**r holds comes out (12**(2/3) is
// 2*18**(1/3)), so that the radical is the one every route to it gives.
RootPower with_root_of_power(RootPower out, const mpz_class& n, unsigned long r, std::uint32_t d) {
  mpz_class power;
  mpz_pow_ui(power.get_mpz_t(), n.get_mpz_t(), r);
  auto [a, c] = split_perfect_power(power, d);
  out.coefficient *= Rational(a);
  if (c == 1) return out;
  auto [root, j] = perfect_power_root(c);
  Rational fraction = rational_from_ints(static_cast<std::int64_t>(j), d);
  out.radical = SymExpr::raw_pow(SymExpr::number(Rational(root)), SymExpr::number(std::move(fraction)));
  return out;
}

// The canonical form of n**f for a positive integer n and a non-integral f:
// a rational times at most one radical m**(r/d) with 0 < r/d < 1 whose base
// is no perfect power and whose r-th power holds no d-th power factor. So 4**(1/4) and
// 2**(1/2) meet in one form, and a negative f leaves the root in the
// numerator (2**(-1/2) is 2**(1/2)/2). Nothing when a part is too large.
std::optional<RootPower> integer_root_power(mpz_class n, Rational f) {
  RootPower out;
  while (n != 1) {
    auto [root, j] = perfect_power_root(n);
    if (j > 1) {
      n = root;
      f *= static_cast<unsigned long>(j);
    }
    if (is_integer(f)) {
      auto whole = fitting_long(f.get_num());
      if (!whole) return std::nullopt;
      auto w = signed_power(Rational(n), *whole);
      if (!w) return std::nullopt;
      out.coefficient *= *w;
      return out;
    }
    const mpz_class& d = f.get_den();
    if (mpz_sizeinbase(d.get_mpz_t(), 2) > 32) return std::nullopt;
    const auto degree = static_cast<std::uint32_t>(d.get_ui());
    mpz_class q;
    mpz_fdiv_q(q.get_mpz_t(), f.get_num_mpz_t(), d.get_mpz_t());
    const mpz_class r = f.get_num() - q * d;
    auto whole = fitting_long(q);
    if (!whole) return std::nullopt;
    auto w = signed_power(Rational(n), *whole);
    if (!w) return std::nullopt;
    if (r > 1 && bit_length(n) * r.get_d() <= kMaxRadicandBits) {
      out.coefficient *= *w;
      return with_root_of_power(std::move(out), n, r.get_ui(), degree);
    }
    auto [a, c] = split_perfect_power(n, degree);
    out.coefficient *= *w * rational_power(Rational(a), r.get_ui());  // 1 <= r < d < 2**32
    const Rational fraction(r, d);
    if (c == n) {
      out.radical = SymExpr::raw_pow(SymExpr::number(Rational(c)), SymExpr::number(fraction));
      return out;
    }
    // What remains may be a perfect power again (72**(1/3) leaves 9**(1/3)).
    n = c;
    f = fraction;
  }
  return out;
}

// k * radical, or k alone.
SymExpr root_power_expr(RootPower root) {
  if (!root.radical) return SymExpr::number(std::move(root.coefficient));
  return sym_with_coefficient(std::move(root.coefficient), std::move(*root.radical));
}


std::optional<SymExpr> fractional_power(const Rational& b, const Rational& e) {
  if (sgn(b) == 0) return sgn(e) > 0 ? SymExpr::integer(0) : SymExpr::complex_infinity();
  if (sgn(b) < 0) return std::nullopt;
  if (mpz_sizeinbase(e.get_den_mpz_t(), 2) > 32) return std::nullopt;
  // (p/q)**e is p**e times q**(-e); the two radical bases are coprime.
  auto top = integer_root_power(b.get_num(), e);
  if (!top) return std::nullopt;
  auto bottom = integer_root_power(b.get_den(), -e);
  if (!bottom) return std::nullopt;
  Rational k = top->coefficient * bottom->coefficient;
  SymList radicals;
  if (top->radical) radicals.push_back(std::move(*top->radical));
  if (bottom->radical) radicals.push_back(std::move(*bottom->radical));
  if (radicals.empty()) return SymExpr::number(std::move(k));
  if (radicals.size() == 2) {
    // sqrt(5/3) is sqrt(15)/3: the root of the rationalised denominator
    // joins the numerator's.
    if (auto merged = merge_integer_radicals(radicals)) {
      auto [c, rest] = sym_split_coefficient(*merged);
      return sym_with_coefficient(k * c, std::move(rest));
    }
  }
  std::sort(radicals.begin(), radicals.end(), sym_less);
  SymExpr rest = radicals.size() == 1 ? std::move(radicals.front()) : SymExpr::raw_mul(std::move(radicals));
  return sym_with_coefficient(std::move(k), std::move(rest));
}

}  // namespace

std::optional<SymExpr> rational_pow(const Rational& b, const Rational& e) {
  if (is_integer(e)) return integer_power(b, e);
  return fractional_power(b, e);
}

bool is_integer_radical(const SymExpr& f) {
  if (!f.is(SymVariant::Pow) || !f.base().is_number() || !f.exponent().is_number()) return false;
  const Rational& c = f.base().number_value();
  const Rational& e = f.exponent().number_value();
  return is_integer(c) && c > 1 && sgn(e) > 0 && e < 1 && mpz_sizeinbase(e.get_den_mpz_t(), 2) <= 32;
}

std::optional<SymExpr> merge_integer_radicals(const SymList& radicals) {
  mpz_class degree = 1;
  for (const auto& r : radicals) {
    mpz_lcm(degree.get_mpz_t(), degree.get_mpz_t(), r.exponent().number_value().get_den_mpz_t());
    if (mpz_sizeinbase(degree.get_mpz_t(), 2) > 32) return std::nullopt;
  }
  // Under the common degree D every radical c**(r/d) is the D-th root of
  // c**(r*D/d); the product of these is reduced like any root.
  double bits = 0.0;
  for (const auto& r : radicals) {
    const Rational& e = r.exponent().number_value();
    bits += bit_length(r.base().number_value().get_num()) * e.get_num().get_d() * (degree.get_d() / e.get_den().get_d());
  }
  if (bits > kMaxRadicandBits) return std::nullopt;  // left apart: too large to reduce
  mpz_class radicand = 1;
  mpz_class power;
  for (const auto& r : radicals) {
    const Rational& e = r.exponent().number_value();
    const mpz_class multiplicity = e.get_num() * (degree / e.get_den());
    mpz_pow_ui(power.get_mpz_t(), r.base().number_value().get_num_mpz_t(), multiplicity.get_ui());
    radicand *= power;
  }
  auto root = integer_root_power(std::move(radicand), Rational(mpz_class(1), degree));
  if (!root) return std::nullopt;
  return root_power_expr(std::move(*root));
}

std::pair<mpz_class, mpz_class> split_perfect_power(const mpz_class& n, std::uint32_t d) {
  mpz_class a = 1;
  mpz_class c = n;
  // Trial factors p with p**d > c cannot divide; stopping there early gives
  // the same result without forming huge powers for large d.
  mpz_class pd;
  for (unsigned long p = 2; p < 100000; ++p) {
    if (mpz_cmp_ui(c.get_mpz_t(), p * p) < 0) break;
    if (static_cast<double>(d) * std::log2(static_cast<double>(p)) > bit_length(c) + 1.0) break;
    mpz_ui_pow_ui(pd.get_mpz_t(), p, d);
    if (pd > c) break;
    while (mpz_divisible_p(c.get_mpz_t(), pd.get_mpz_t()) != 0) {
      mpz_divexact(c.get_mpz_t(), c.get_mpz_t(), pd.get_mpz_t());
      a *= p;
    }
  }
  mpz_class t;
  mpz_root(t.get_mpz_t(), c.get_mpz_t(), d);
  mpz_class check;
  mpz_pow_ui(check.get_mpz_t(), t.get_mpz_t(), d);
  if (check == c) {
    a *= t;
    c = 1;
  }
  return {a, c};
}

}  // namespace qv
