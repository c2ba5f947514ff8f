#pragma once
// Physical dimensions as eight exact rational exponents. Every operation is
// checked: unit texts come from typed questions, so an exponent product that
// leaves 64 bits is a refusal, never a wrap-around.
#include <array>
#include <cstdint>
#include <optional>

namespace qv::units {

// A reduced fraction with a positive denominator; zero is 0/1. INT64_MIN never
// appears in either part, so negation and absolute values are always safe.
struct Ratio {
  std::int64_t num = 0;
  std::int64_t den = 1;
  friend bool operator==(const Ratio&, const Ratio&) = default;
};

// Reduces n/d and moves the sign to the numerator; none for d == 0 or when a
// part is INT64_MIN.
std::optional<Ratio> make_ratio(std::int64_t num, std::int64_t den);
std::optional<Ratio> ratio_add(Ratio a, Ratio b);
std::optional<Ratio> ratio_sub(Ratio a, Ratio b);
std::optional<Ratio> ratio_mul(Ratio a, Ratio b);

// Exponent order: kg, m, s, A, K, mol, cd, rad.
enum BaseDimension : int { kKg, kM, kS, kA, kK, kMol, kCd, kRad, kBaseCount };

struct Dimension {
  std::array<Ratio, kBaseCount> exps{};

  static Dimension of_integers(const std::array<std::int64_t, kBaseCount>& exponents);
};

std::optional<Dimension> dimension_add(const Dimension& a, const Dimension& b);
std::optional<Dimension> dimension_sub(const Dimension& a, const Dimension& b);
// Every exponent times p/q.
std::optional<Dimension> dimension_scale(const Dimension& d, Ratio factor);
// Exponents are always reduced, so comparing parts is exact.
bool dimension_eq(const Dimension& a, const Dimension& b);
bool is_dimensionless(const Dimension& d);

}  // namespace qv::units
