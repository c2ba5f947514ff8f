// The kernels against MPFR's correctly rounded results on a few thousand
// arguments per kernel, spread over the ranges where each kernel changes
// method (tiny, near 1, the table range, the scaled and subnormal ends).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "mpfr_reference.h"
#include "pymath/kernels.h"

namespace qv {
namespace {

using testing_support::Big;

constexpr int kSamplesPerRange = 1000;

// Fixed seed: failures must be reproducible.
class ArgumentSource {
 public:
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  // abs value log-uniform over [2^lo_exp, 2^hi_exp), random sign when signed.
  double log_uniform(double lo_exp, double hi_exp, bool signed_result) {
    const double v = std::exp2(uniform(lo_exp, hi_exp));
    return signed_result && (rng_() & 1) ? -v : v;
  }
  // Any positive finite double, subnormals included, by random bit pattern.
  double positive_pattern() {
    for (;;) {
      const double d = std::bit_cast<double>(rng_() >> 1);
      if (std::isfinite(d) && d > 0.0) return d;
    }
  }
  std::uint64_t next() { return rng_(); }

 private:
  std::mt19937_64 rng_{20240611};
};

struct Accuracy {
  double max_ulp = 0.0;
  double worst_x = 0.0;
  double worst_y = 0.0;
  int incorrectly_rounded = 0;
  int count = 0;

  void add(double err, double result, const Big& exact, double x, double y = 0.0) {
    ++count;
    if (!(result == exact.to_double()) && !(std::isnan(result) && std::isnan(exact.to_double()))) {
      ++incorrectly_rounded;
    }
    if (!(err <= max_ulp)) {
      max_ulp = err;
      worst_x = x;
      worst_y = y;
    }
  }
};

void check_unary(const char* name, double (*kernel)(double), testing_support::Unary reference,
                 const std::vector<double>& args, double bound_ulp) {
  Accuracy acc;
  Big exact;
  for (double x : args) {
    testing_support::reference_unary(reference, x, exact);
    const double got = kernel(x);
    acc.add(testing_support::ulp_error(got, exact), got, exact, x);
  }
  EXPECT_LE(acc.max_ulp, bound_ulp) << name << ": worst at x = " << std::hexfloat << acc.worst_x;
  std::printf("%-6s %5d args, max error %.4f ulp, %d not correctly rounded\n", name, acc.count, acc.max_ulp,
              acc.incorrectly_rounded);
}

TEST(KernelAccuracy, ExpAgainstMpfr) {
  ArgumentSource src;
  std::vector<double> args;
  for (int i = 0; i < kSamplesPerRange; ++i) {
    args.push_back(src.uniform(-708.0, 709.7));
    args.push_back(src.uniform(512.0, 709.78));  // scaled finish
    args.push_back(src.uniform(-745.13, -708.0));  // subnormal results
    args.push_back(src.log_uniform(-60, 0, true));
  }
  check_unary("exp", float_exp, mpfr_exp, args, 0.52);
}

std::vector<double> logarithm_arguments() {
  ArgumentSource src;
  std::vector<double> args;
  for (int i = 0; i < kSamplesPerRange; ++i) {
    args.push_back(src.positive_pattern());
    args.push_back(src.uniform(0.9, 1.1));  // the near-1 paths
    args.push_back(1.0 + src.log_uniform(-52, -4, true));
    args.push_back(src.log_uniform(-1074, -1022, false));  // subnormal
  }
  return args;
}

TEST(KernelAccuracy, LogarithmsAgainstMpfr) {
  const std::vector<double> args = logarithm_arguments();
  check_unary("log", float_log, mpfr_log, args, 0.52);
  check_unary("log2", float_log2, mpfr_log2, args, 0.55);
  // log10 rounds log(m) and then its product with 1/ln 10: near 1 the two
  // roundings add up to about 1.5 ulp.
  check_unary("log10", float_log10, mpfr_log10, args, 2.0);
}

TEST(KernelAccuracy, Expm1AndLog1pAgainstMpfr) {
  ArgumentSource src;
  std::vector<double> expm1_args;
  std::vector<double> log1p_args;
  for (int i = 0; i < kSamplesPerRange; ++i) {
    expm1_args.push_back(src.uniform(-40.0, 709.78));
    expm1_args.push_back(src.uniform(-1.1, 1.1));  // the k = -1, 0, 1 reductions
    expm1_args.push_back(src.log_uniform(-60, 0, true));
    log1p_args.push_back(src.uniform(-1.0, 1.0));
    log1p_args.push_back(src.log_uniform(-60, 0, true));
    log1p_args.push_back(src.log_uniform(0, 1023, false));
  }
  check_unary("expm1", float_expm1, mpfr_expm1, expm1_args, 1.0);
  check_unary("log1p", float_log1p, mpfr_log1p, log1p_args, 1.0);
}

TEST(KernelAccuracy, HyperbolicAgainstMpfr) {
  ArgumentSource src;
  std::vector<double> args;
  for (int i = 0; i < kSamplesPerRange; ++i) {
    args.push_back(src.uniform(-710.47, 710.47));
    args.push_back(src.uniform(-22.0, 22.0));
    args.push_back(src.log_uniform(-60, 0, true));
  }
  check_unary("sinh", float_sinh, mpfr_sinh, args, 2.0);
  check_unary("cosh", float_cosh, mpfr_cosh, args, 2.0);
  check_unary("tanh", float_tanh, mpfr_tanh, args, 2.0);
}

TEST(KernelAccuracy, PowAgainstMpfr) {
  ArgumentSource src;
  Accuracy acc;
  Big exact;
  auto check = [&](double x, double y) {
    testing_support::reference_pow(x, y, exact);
    const double got = float_pow(x, y);
    acc.add(testing_support::ulp_error(got, exact), got, exact, x, y);
  };
  for (int i = 0; i < kSamplesPerRange; ++i) {
    check(src.log_uniform(-10, 10, false), src.uniform(-50.0, 50.0));
    // y * log(x) spread over the whole range, subnormal and huge results included.
    const double x = src.log_uniform(-1074, 1024, false);
    check(x, src.uniform(-1075.0, 1024.0) / std::log2(x));
    check(1.0 + src.log_uniform(-52, -10, true), src.log_uniform(10, 60, true));  // near 1, large y
    const double odd = static_cast<double>(2 * (src.next() % 50) + 1);
    check(-src.log_uniform(-8, 8, false), src.next() & 1 ? odd : -odd);  // negative base
  }
  EXPECT_LE(acc.max_ulp, 0.52) << "pow: worst at " << std::hexfloat << acc.worst_x << " ** " << acc.worst_y;
  std::printf("pow    %5d args, max error %.4f ulp, %d not correctly rounded\n", acc.count, acc.max_ulp,
              acc.incorrectly_rounded);
}

}  // namespace
}  // namespace qv
