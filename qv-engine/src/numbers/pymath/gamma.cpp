// Lanczos approximation with g = 6.024680040776729583740234375 and N = 13;
// the reflection formula for negative arguments.
#include "pymath/gamma.h"

#include <cmath>

#include "pymath/kernels.h"

namespace qv {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kLogPi = 1.1447298858494002;
constexpr double kLanczosG = 6.024680040776729583740234375;
constexpr double kLanczosGMinusHalf = 5.524680040776729583740234375;
constexpr int kLanczosTerms = 13;

constexpr double kLanczosNum[kLanczosTerms] = {
    23531376880.41076,  42919803642.6491,   35711959237.35567,  17921034426.03721, 6039542586.352028,
    1439720407.3117216, 248874557.86205417, 31426415.585400194, 2876370.6289353725, 186056.26539522348,
    8071.672002365816,  210.82427775157936, 2.5066282746310002,
};
// Coefficients of a(a+1)...(a+11).
constexpr double kLanczosDen[kLanczosTerms] = {
    0.0, 39916800.0, 120543840.0, 150917976.0, 105258076.0, 45995730.0, 13339535.0,
    2637558.0, 357423.0, 32670.0, 1925.0, 66.0, 1.0,
};

// gamma(n) = (n - 1)! for n = 1..23, all exact doubles.
constexpr int kGammaTableSize = 23;
constexpr double kFactorials[kGammaTableSize] = {
    1.0, 1.0, 2.0, 6.0, 24.0, 120.0, 720.0, 5040.0, 40320.0, 362880.0, 3628800.0, 39916800.0,
    479001600.0, 6227020800.0, 87178291200.0, 1307674368000.0, 20922789888000.0, 355687428096000.0,
    6402373705728000.0, 121645100408832000.0, 2432902008176640000.0, 51090942171709440000.0,
    1124000727777607680000.0,
};

// Accuracy of pow(y, a - 0.5) drops for large a; the square of the half power is used beyond.
constexpr double kHalfPowerFrom = 140.0;

bool is_integral(double x) { return x == std::trunc(x); }

}  // namespace

// Both branches give the same ratio: the second divides numerator and denominator by a^12, which
// cancels. The lowest denominator coefficient is 0, so a must not be zero.
double lanczos_sum(double a) {
  double num = 0.0;
  double den = 0.0;
  if (a < 5.0) {
    // Horner from the top coefficient: stable for small a.
    for (int i = kLanczosTerms - 1; i >= 0; --i) {
      num = num * a + kLanczosNum[i];
      den = den * a + kLanczosDen[i];
    }
  } else {
    // In powers of 1/a, so large a cannot overflow.
    for (int i = 0; i < kLanczosTerms; ++i) {
      num = num / a + kLanczosNum[i];
      den = den / a + kLanczosDen[i];
    }
  }
  return num / den;
}

// Reduces abs(x) to y in [0, 2), where fmod is exact, then measures from the nearest multiple of
// 0.5 so that the argument of sin or cos stays small. For x = 1.25, n is 3 and the result is
// -cos(-pi/4), about -0.707.
double sinpi(double x) {
  const double y = std::fmod(std::fabs(x), 2.0);
  const int n = static_cast<int>(std::round(2.0 * y));
  double r;
  switch (n) {
    case 0: r = std::sin(kPi * y); break;
    case 1: r = std::cos(kPi * (y - 0.5)); break;
    case 2: r = std::sin(kPi * (1.0 - y)); break;
    case 3: r = -std::cos(kPi * (y - 1.5)); break;
    default: r = std::sin(kPi * (y - 2.0)); break;  // n = 4
  }
  return std::copysign(1.0, x) * r;
}

// The early returns depend on their order: poles leave first, so the table index is never negative
// and the later divisions by sinpi never meet a zero.
GammaOutcome gamma_kernel(double x) {
  if (!std::isfinite(x)) {
    if (x == -INFINITY) return GammaOutcome::domain_error();
    return GammaOutcome::ok(x);
  }
  if (x == 0.0) return GammaOutcome::domain_error();
  if (is_integral(x)) {
    if (x < 0.0) return GammaOutcome::domain_error();
    // The entry for n sits at n - 1: x = 5 reads index 4, which is 24.
    if (x <= kGammaTableSize) return GammaOutcome::ok(kFactorials[static_cast<int>(x) - 1]);
  }
  const double a = std::fabs(x);
  // Near zero gamma(x) is 1/x to double precision, and the smallest subnormals overflow even that.
  if (a < 1e-20) {
    const double r = 1.0 / x;
    return std::isinf(r) ? GammaOutcome::overflow() : GammaOutcome::ok(r);
  }
  if (a > 200.0) {
    if (x > 0.0) return GammaOutcome::overflow();
    // The magnitude is below the double range, so only the sign is left, taken from sinpi: -200.5
    // gives -0.0.
    return GammaOutcome::ok(0.0 / sinpi(x));
  }

  const double y = a + kLanczosGMinusHalf;
  // z corrects the rounding of y, to first order.
  double z = a > kLanczosGMinusHalf ? (y - a) - kLanczosGMinusHalf : (y - kLanczosGMinusHalf) - a;
  // y - (a - 0.5) equals g, so an excess z in y scales pow(y, a - 0.5) / exp(y) by about 1 - z * g
  // / y. This product is the relative correction that undoes it.
  z = z * kLanczosG / y;
  double r;
  if (x > 0.0) {
    r = lanczos_sum(a) / float_exp(y);
    r = r + z * r;
    if (a < kHalfPowerFrom) {
      r = r * float_pow(y, a - 0.5);
    } else {
      const double p = float_pow(y, 0.5 * a - 0.25);
      // Multiplying by p twice, left to right, avoids forming p * p: at a = 171 the full power
      // exceeds the double range although gamma itself fits.
      r = r * p * p;
    }
  } else {
    // From gamma(-a) = -pi / (a * sin(pi a) * gamma(a)): each factor of gamma(a) is applied
    // inverted, and the correction is subtracted.
    r = -kPi / sinpi(a) / a * float_exp(y) / lanczos_sum(a);
    r = r - z * r;
    if (a < kHalfPowerFrom) {
      r = r / float_pow(y, a - 0.5);
    } else {
      const double p = float_pow(y, 0.5 * a - 0.25);
      r = r / p / p;
    }
  }
  return std::isinf(r) ? GammaOutcome::overflow() : GammaOutcome::ok(r);
}

GammaOutcome lgamma_kernel(double x) {
  if (!std::isfinite(x)) {
    if (std::isnan(x)) return GammaOutcome::ok(x);
    return GammaOutcome::ok(INFINITY);
  }
  // The zeros at 1 and 2 are returned exactly, while zero and the negative integers are poles.
  if (is_integral(x) && x <= 2.0) {
    if (x <= 0.0) return GammaOutcome::domain_error();
    return GammaOutcome::ok(0.0);
  }
  const double a = std::fabs(x);
  if (a < 1e-20) return GammaOutcome::ok(-float_log(a));

  double r = float_log(lanczos_sum(a)) - kLanczosG;
  // The log of the power and the -y of the exponential are merged: with y = a - 0.5 + g, the g
  // part is already subtracted above and the rest becomes the -1.0 inside the product.
  r = (float_log((kLanczosG + a) - 0.5) - 1.0) * (a - 0.5) + r;
  if (x < 0.0) {
    // Reflection: lgamma(x) = log(pi / abs(sin(pi x) * x)) - lgamma(-x).
    r = ((kLogPi - float_log(std::fabs(sinpi(a)))) - float_log(a)) - r;
  }
  // A finite x can still overflow here: near 1e306 the result would be about 7e308.
  return std::isinf(r) ? GammaOutcome::overflow() : GammaOutcome::ok(r);
}

}  // namespace qv
