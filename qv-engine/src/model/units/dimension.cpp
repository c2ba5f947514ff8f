/*
 * Does exact arithmetic on vectors of rational exponents and returns none as soon as one exponent
 * cannot be represented. The dimension functions hand a per-index operation to per_exponent, which
 * calls the ratio functions. Those multiply through the checked helpers and finish in make_ratio,
 * which restores lowest terms. Equality compares the stored parts, so it depends on that last
 * step.
 */
#include "units/dimension.h"

#include <limits>
#include <numeric>

namespace qv::units {
namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::optional<std::int64_t> checked_mul(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  // The builtin accepts a product of exactly kMin because it fits: 2^62 times -2 gives -2^63. It
  // is refused separately, so make_ratio can negate either part.
  if (__builtin_mul_overflow(a, b, &r) || r == kMin) return std::nullopt;
  return r;
}

std::optional<std::int64_t> checked_add(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r) || r == kMin) return std::nullopt;
  return r;
}

std::optional<std::int64_t> checked_sub(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_sub_overflow(a, b, &r) || r == kMin) return std::nullopt;
  return r;
}

// (a·d ± c·b) / (b·d), every step checked.
std::optional<Ratio> combine(Ratio a, Ratio b, bool subtract) {
  // 1/2 - 1/3 gives left 3, right 2 and den 6, hence 1/6. The products are formed before any
  // reduction, so a sum can be refused although its reduced form would fit.
  auto left = checked_mul(a.num, b.den);
  auto right = checked_mul(b.num, a.den);
  auto den = checked_mul(a.den, b.den);
  if (!left || !right || !den) return std::nullopt;
  auto num = subtract ? checked_sub(*left, *right) : checked_add(*left, *right);
  if (!num) return std::nullopt;
  return make_ratio(*num, *den);
}

template <class Op>
std::optional<Dimension> per_exponent(Op op) {
  Dimension out;
  for (int i = 0; i < kBaseCount; ++i) {
    auto r = op(i);
    if (!r) return std::nullopt;
    out.exps[i] = *r;
  }
  return out;
}

}  // namespace

std::optional<Ratio> make_ratio(std::int64_t num, std::int64_t den) {
  // Must come before the gcd, whose arguments negate both parts.
  if (den == 0 || num == kMin || den == kMin) return std::nullopt;
  // For 6/-4 the gcd is 2, giving 3/-2 and then -3/2. For 0/-5 it is 5, so zero ends as 0/1.
  std::int64_t g = std::gcd(num < 0 ? -num : num, den < 0 ? -den : den);
  if (g < 2) g = 1;
  num /= g;
  den /= g;
  if (den < 0) {
    num = -num;
    den = -den;
  }
  return Ratio{num, den};
}

std::optional<Ratio> ratio_add(Ratio a, Ratio b) { return combine(a, b, false); }
std::optional<Ratio> ratio_sub(Ratio a, Ratio b) { return combine(a, b, true); }

std::optional<Ratio> ratio_mul(Ratio a, Ratio b) {
  auto num = checked_mul(a.num, b.num);
  auto den = checked_mul(a.den, b.den);
  if (!num || !den) return std::nullopt;
  return make_ratio(*num, *den);
}

Dimension Dimension::of_integers(const std::array<std::int64_t, kBaseCount>& exponents) {
  Dimension d;
  // n/1 is already in lowest terms, so make_ratio is not needed; callers must keep INT64_MIN out
  // themselves.
  for (int i = 0; i < kBaseCount; ++i) d.exps[i] = Ratio{exponents[i], 1};
  return d;
}

std::optional<Dimension> dimension_add(const Dimension& a, const Dimension& b) {
  return per_exponent([&](int i) { return ratio_add(a.exps[i], b.exps[i]); });
}

std::optional<Dimension> dimension_sub(const Dimension& a, const Dimension& b) {
  return per_exponent([&](int i) { return ratio_sub(a.exps[i], b.exps[i]); });
}

std::optional<Dimension> dimension_scale(const Dimension& d, Ratio factor) {
  return per_exponent([&](int i) { return ratio_mul(d.exps[i], factor); });
}

bool dimension_eq(const Dimension& a, const Dimension& b) { return a.exps == b.exps; }

bool is_dimensionless(const Dimension& d) {
  for (const Ratio& r : d.exps) {
    // The radian is one of the exponents, so an angle does not count as dimensionless.
    if (r != Ratio{0, 1}) return false;
  }
  return true;
}

}  // namespace qv::units
