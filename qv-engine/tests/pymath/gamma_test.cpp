// Gamma and log-gamma kernels: the table, the small and large ends, the
// reflection for negative arguments, and their failures.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "pymath/gamma.h"

namespace qv {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using Status = GammaOutcome::Status;

// Compares bits, so 0.0 and -0.0 differ, which == would miss. NaNs are matched first as a class
// because their bits may vary and NaN is not equal to itself.
bool same_double(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

struct KernelCase {
  double x;
  Status status;
  double value;  // for Ok
};

// Runs one kernel over a table. The status is checked for each row, but the value only if both
// statuses are Ok, so the 0 in failure rows is a filler that is not compared.
void expect_cases(const char* name, GammaOutcome (*kernel)(double), const std::vector<KernelCase>& cases) {
  for (const KernelCase& c : cases) {
    const GammaOutcome got = kernel(c.x);
    EXPECT_EQ(got.status, c.status) << name << "(" << c.x << ")";
    if (got.status == Status::Ok && c.status == Status::Ok) {
      EXPECT_TRUE(same_double(got.value, c.value))
          << name << "(" << c.x << ") = " << std::hexfloat << got.value << ", expected " << c.value;
    }
  }
}

// Gamma changes sign from one unit interval to the next below zero. At -200.5 and -201.5 the
// result is too small for a double, and only the sign of the zero remains: negative, then
// positive. At 5e-324 it behaves like 1/x, which is beyond the largest double, so the status is
// Overflow and not an infinite Ok value.
TEST(GammaKernel, SpecialValuesAndFailures) {
  expect_cases("gamma", gamma_kernel,
               {
                   {5.0, Status::Ok, 24.0},
                   {1.0, Status::Ok, 1.0},
                   {23.0, Status::Ok, 1124000727777607680000.0},
                   {0.0, Status::DomainError, 0},
                   {-0.0, Status::DomainError, 0},
                   {-1.0, Status::DomainError, 0},
                   {-1e300, Status::DomainError, 0},
                   {-kInf, Status::DomainError, 0},
                   {kInf, Status::Ok, kInf},
                   {kNaN, Status::Ok, kNaN},
                   {1e-30, Status::Ok, 9.999999999999999e29},
                   {-1e-30, Status::Ok, -9.999999999999999e29},
                   {5e-324, Status::Overflow, 0},
                   {171.7, Status::Overflow, 0},
                   {201.0, Status::Overflow, 0},
                   {-200.5, Status::Ok, -0.0},
                   {-201.5, Status::Ok, 0.0},
               });
}

// Small results are held to an absolute error. The two large ones are divided by their reference
// first, so 1e-13 is a relative bound there; an absolute bound would mean nothing near 1e238.
TEST(GammaKernel, LanczosValuesAreClose) {
  EXPECT_NEAR(gamma_kernel(0.5).value, 1.7724538509055159, 4e-16);
  EXPECT_NEAR(gamma_kernel(-0.5).value, -3.5449077018110318, 8e-16);
  EXPECT_NEAR(gamma_kernel(2.5).value, 1.329340388179137, 4e-16);
  // Both sides of the switch to the squared half power.
  EXPECT_NEAR(gamma_kernel(139.9).value / 5.8686743182631972e238, 1.0, 1e-13);
  EXPECT_NEAR(gamma_kernel(150.3).value / 1.7112969992195767e261, 1.0, 1e-13);
}

// The zeros at 1 and 2 must be exact. Minus infinity gives plus infinity here, whereas gamma
// reports a domain error for it.
TEST(LgammaKernel, SpecialValuesAndFailures) {
  expect_cases("lgamma", lgamma_kernel,
               {
                   {1.0, Status::Ok, 0.0},
                   {2.0, Status::Ok, 0.0},
                   {0.0, Status::DomainError, 0},
                   {-3.0, Status::DomainError, 0},
                   {-kInf, Status::Ok, kInf},
                   {kInf, Status::Ok, kInf},
                   {kNaN, Status::Ok, kNaN},
                   {1e308, Status::Overflow, 0},
               });
  EXPECT_NEAR(lgamma_kernel(-0.5).value, 1.2655121234846454, 1e-15);
  EXPECT_NEAR(lgamma_kernel(1e-30).value, 69.07755278982137, 1e-13);
  EXPECT_NEAR(lgamma_kernel(100.0).value, 359.1342053695754, 1e-12);
}

// Zeros carry a sign that gamma's reflection could pass on, so the table compares bits. Whole
// turns drop out: 2.5 is one turn of 2 plus 0.5 and gives 1.0, while -200.5 leaves -0.5 and gives
// -1.0.
TEST(Sinpi, ExactAtIntegersAndHalvesWithTheSignOfX) {
  const std::vector<std::pair<double, double>> cases = {
      {0.0, 0.0}, {-0.0, -0.0}, {0.5, 1.0}, {-0.5, -1.0}, {1.0, 0.0}, {1.5, -1.0},
      {2.0, 0.0}, {-200.5, -1.0}, {-201.5, 1.0}, {2.5, 1.0},
  };
  for (const auto& [x, expected] : cases) {
    EXPECT_TRUE(same_double(sinpi(x), expected)) << "sinpi(" << x << ") = " << sinpi(x);
  }
  EXPECT_NEAR(sinpi(0.25), std::sqrt(0.5), 1e-16);
}

}  // namespace
}  // namespace qv
