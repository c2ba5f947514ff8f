// The kernels' documented special values: exact results, compared bit for
// bit (so +0.0 and -0.0 differ; any NaN matches any NaN).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "pymath/kernels.h"

namespace qv {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The smallest positive double, 2^-1074. Being a power of two, it has exact answers in the tables
// below: log2 gives -1074 and the power 0.5 gives 2^-537.
constexpr double kMinSub = std::numeric_limits<double>::denorm_min();

// NaN is tested first because two NaNs may differ in sign and payload bits; one NaN against a
// number is a mismatch. The bits are compared because == would let -0.0 pass for 0.0.
bool same_double(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// One call and its exact answer. The name serves only the failure message; the function pointer
// lets a single loop run all the kernels.
struct UnaryCase {
  const char* name;
  double (*fn)(double);
  double x;
  double expected;
};

TEST(KernelEdges, UnaryKernelsGiveTheirDocumentedSpecialValues) {
  // No error bound applies here, so an expected value must be the exact double. Finite arguments
  // can still round to a limit: expm1(-40) is -1 because e^-40, about 4e-18, is less than half the
  // spacing of doubles next to -1, and tanh(25) misses 1 by only about 4e-22. For a tiny x, expm1
  // and log1p must return x itself, and -0.0 must keep its sign through expm1, log1p, sinh and
  // tanh.
  const std::vector<UnaryCase> cases = {
      {"exp", float_exp, 0.0, 1.0},
      {"exp", float_exp, -0.0, 1.0},
      {"exp", float_exp, 1e-300, 1.0},
      {"exp", float_exp, 710.0, kInf},
      {"exp", float_exp, 1e300, kInf},
      {"exp", float_exp, -745.2, 0.0},
      {"exp", float_exp, -1e300, 0.0},
      {"exp", float_exp, -kInf, 0.0},
      {"exp", float_exp, kInf, kInf},
      {"exp", float_exp, kNaN, kNaN},
      {"log", float_log, 1.0, 0.0},
      {"log", float_log, 0.0, -kInf},
      {"log", float_log, -0.0, -kInf},
      {"log", float_log, -1.0, kNaN},
      {"log", float_log, -kInf, kNaN},
      {"log", float_log, kInf, kInf},
      {"log", float_log, kNaN, kNaN},
      {"log2", float_log2, 1.0, 0.0},
      {"log2", float_log2, 0.0, -kInf},
      {"log2", float_log2, -0.0, -kInf},
      {"log2", float_log2, -3.0, kNaN},
      {"log2", float_log2, -kMinSub, kNaN},
      {"log2", float_log2, kInf, kInf},
      {"log2", float_log2, 1024.0, 10.0},
      {"log2", float_log2, kMinSub, -1074.0},
      {"log10", float_log10, 0.0, -kInf},
      {"log10", float_log10, -0.0, -kInf},
      {"log10", float_log10, -2.0, kNaN},
      {"log10", float_log10, 1.0, 0.0},
      {"log10", float_log10, kInf, kInf},
      {"log10", float_log10, kNaN, kNaN},
      {"log10", float_log10, 1000.0, 3.0},
      {"log10", float_log10, 1e-300, -300.0},
      {"expm1", float_expm1, 1e-300, 1e-300},
      {"expm1", float_expm1, -0.0, -0.0},
      {"expm1", float_expm1, -40.0, -1.0},
      {"expm1", float_expm1, 709.8, kInf},
      {"expm1", float_expm1, kInf, kInf},
      {"expm1", float_expm1, -kInf, -1.0},
      {"expm1", float_expm1, kNaN, kNaN},
      {"log1p", float_log1p, -1.0, -kInf},
      {"log1p", float_log1p, -1.5, kNaN},
      {"log1p", float_log1p, -kInf, kNaN},
      {"log1p", float_log1p, 1e-20, 1e-20},
      {"log1p", float_log1p, -0.0, -0.0},
      {"log1p", float_log1p, kInf, kInf},
      {"log1p", float_log1p, kNaN, kNaN},
      {"sinh", float_sinh, -0.0, -0.0},
      {"sinh", float_sinh, 0.0, 0.0},
      {"sinh", float_sinh, 710.48, kInf},
      {"sinh", float_sinh, -710.48, -kInf},
      {"sinh", float_sinh, kInf, kInf},
      {"sinh", float_sinh, -kInf, -kInf},
      {"sinh", float_sinh, kNaN, kNaN},
      {"cosh", float_cosh, 0.0, 1.0},
      {"cosh", float_cosh, -0.0, 1.0},
      {"cosh", float_cosh, 710.48, kInf},
      {"cosh", float_cosh, -710.48, kInf},
      {"cosh", float_cosh, -kInf, kInf},
      {"cosh", float_cosh, kNaN, kNaN},
      {"tanh", float_tanh, 25.0, 1.0},
      {"tanh", float_tanh, -25.0, -1.0},
      {"tanh", float_tanh, kInf, 1.0},
      {"tanh", float_tanh, -kInf, -1.0},
      {"tanh", float_tanh, -0.0, -0.0},
      {"tanh", float_tanh, 0.0, 0.0},
      {"tanh", float_tanh, kNaN, kNaN},
  };
  for (const UnaryCase& c : cases) {
    const double got = c.fn(c.x);
    EXPECT_TRUE(same_double(got, c.expected)) << c.name << "(" << c.x << ") = " << got << ", expected " << c.expected;
  }
}

// Arguments just inside the limits, to catch a kernel that gives up too early. The table above
// holds the matching arguments just outside, such as 709.78 here against 710.0 there for exp.
TEST(KernelEdges, ResultsAtTheEdgesOfTheRange) {
  EXPECT_TRUE(std::isfinite(float_exp(709.0)));
  EXPECT_TRUE(std::isfinite(float_exp(709.78)));
  // e^-745.1 is about 2^-1074.95, still above 2^-1075, half the smallest subnormal, so it must not
  // round to zero. At -745.2 it falls below that half and the result is 0.
  const double sub = float_exp(-745.1);
  EXPECT_GT(sub, 0.0);
  EXPECT_LT(sub, std::numeric_limits<double>::min());
  // The exact value is -1074 * ln 2, about -744.44.
  EXPECT_NEAR(float_log(kMinSub), -744.44, 0.01);
  EXPECT_TRUE(std::isfinite(float_expm1(709.78)));
  // sinh and cosh are close to e^x / 2 here, so they stay finite about ln 2 = 0.69 further than
  // exp does. A kernel that formed e^x first and halved it afterwards would already have
  // overflowed.
  EXPECT_TRUE(std::isfinite(float_sinh(710.47)));
  EXPECT_TRUE(std::isfinite(float_sinh(-710.47)));
  EXPECT_TRUE(std::isfinite(float_cosh(710.47)));
  // The last finite argument of sinh and cosh, and the next double after it.
  const double edge = std::bit_cast<double>(std::uint64_t{0x408633ce8fb9f87d});
  EXPECT_TRUE(std::isfinite(float_sinh(edge)));
  EXPECT_TRUE(std::isfinite(float_cosh(edge)));
  // One step past the edge must already give infinity, which pins the overflow threshold to a
  // single double.
  EXPECT_EQ(float_sinh(std::nextafter(edge, kInf)), kInf);
  EXPECT_EQ(float_cosh(std::nextafter(edge, kInf)), kInf);
}

// One power x ** y with its exact answer, the sign of a zero included.
struct PowCase {
  double x;
  double y;
  double expected;
};

TEST(KernelEdges, PowerSpecialCases) {
  // An exponent of zero, or a base of 1, gives 1 even when the other operand is NaN. A negative
  // finite base with a fractional exponent gives NaN. For a negative base, zero and infinity
  // included, an odd integer exponent keeps the minus sign: -0.0 ** 3 is -0.0, but -0.0 ** 2 is
  // 0.0. 1e300 is an even integer, as doubles that large are, so -1 ** 1e300 is 1.
  const std::vector<PowCase> cases = {
      {2.0, 0.0, 1.0},        {kNaN, 0.0, 1.0},      {kNaN, -0.0, 1.0},     {-kInf, 0.0, 1.0},
      {0.0, 0.0, 1.0},        {1.0, kNaN, 1.0},      {1.0, kInf, 1.0},      {2.0, kNaN, kNaN},
      {kNaN, 1.0, kNaN},      {-8.0, 1.0 / 3, kNaN}, {-2.0, 0.5, kNaN},     {0.0, -1.0, kInf},
      {-0.0, -1.0, -kInf},    {-0.0, -2.0, kInf},    {-0.0, 2.0, 0.0},      {-0.0, 3.0, -0.0},
      {0.0, 3.0, 0.0},        {0.5, kInf, 0.0},      {2.0, -kInf, 0.0},     {0.5, -kInf, kInf},
      {2.0, kInf, kInf},      {-1.0, kInf, 1.0},     {-1.0, -kInf, 1.0},    {-0.5, kInf, 0.0},
      {10.0, 400.0, kInf},    {-10.0, 401.0, -kInf}, {-10.0, 400.0, kInf},  {10.0, -400.0, 0.0},
      {-10.0, -401.0, -0.0},  {kInf, -1.0, 0.0},     {-kInf, 3.0, -kInf},   {-kInf, -3.0, -0.0},
      {-kInf, 2.0, kInf},     {2.0, 10.0, 1024.0},   {-2.0, 3.0, -8.0},     {-2.0, 2.0, 4.0},
      {1.0, 1e300, 1.0},      {-1.0, 1e300, 1.0},    {2.0, 0x1p-70, 1.0},   {0.5, 0x1p64, 0.0},
      {3.0, -0x1p64, 0.0},    {3.0, 0x1p64, kInf},   {kMinSub, 0.5, 0x1p-537},
  };
  for (const PowCase& c : cases) {
    const double got = float_pow(c.x, c.y);
    EXPECT_TRUE(same_double(got, c.expected))
        << "pow(" << c.x << ", " << c.y << ") = " << got << ", expected " << c.expected;
  }
}

// Compares the kernel with itself, so only the sign handling is checked: the magnitude for -base
// must match the one for base to the last bit. Accuracy is not tested here.
TEST(KernelEdges, PowerOfANegativeBaseTakesTheSignOfTheIntegerExponent) {
  for (double base : {2.0, 1.5, 7.25, 1e-3, 1e10}) {
    for (double y : {-7.0, -2.0, 2.0, 3.0, 5.0, 20.0, 21.0}) {
      const double positive = float_pow(base, y);
      // fabs is needed because fmod keeps the sign of its first argument: fmod(-7, 2) is -1, which
      // would make -7 look even.
      const bool odd = std::fmod(std::fabs(y), 2.0) == 1.0;
      EXPECT_TRUE(same_double(float_pow(-base, y), odd ? -positive : positive)) << base << " ** " << y;
    }
  }
}

}  // namespace
}  // namespace qv
