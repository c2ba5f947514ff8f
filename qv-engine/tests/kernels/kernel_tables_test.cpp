// Every table entry of the float kernels checked against the rule it was
// built from, so a wrong digit cannot hide behind the kernels' error bounds.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "mpfr_reference.h"
#include "pymath/kernel_tables.h"

namespace qv {
namespace {

using testing_support::Big;
namespace tables = kernel_tables;

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

TEST(KernelTables, ExponentialTableFollowsItsRule) {
  for (std::uint64_t k = 0; k < 128; ++k) {
    Big v;
    mpfr_set_ui(v.get(), k, MPFR_RNDN);
    mpfr_div_ui(v.get(), v.get(), 128, MPFR_RNDN);
    mpfr_exp2(v.get(), v.get(), MPFR_RNDN);
    const double h = v.to_double();
    Big t;
    mpfr_sub_d(t.get(), v.get(), h, MPFR_RNDN);
    mpfr_div_d(t.get(), t.get(), h, MPFR_RNDN);
    EXPECT_EQ(tables::kExp2Words[2 * k], bits(t.to_double())) << "k=" << k;
    EXPECT_EQ(tables::kExp2Words[2 * k + 1], bits(h) - (k << 45)) << "k=" << k;
  }
  EXPECT_EQ(tables::kExp2Words[1], 0x3ff0000000000000u);
  EXPECT_EQ(tables::kExp2Words[3], 0x3feff63da9fb3335u);
}

// abs(logc - (-log_base(invc))), exactly enough to see 1e-20.
double log_table_error(double invc, double logc, int (*log_fn)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)) {
  Big l(invc);
  log_fn(l.get(), l.get(), MPFR_RNDN);
  mpfr_add_d(l.get(), l.get(), logc, MPFR_RNDN);
  mpfr_abs(l.get(), l.get(), MPFR_RNDN);
  return l.to_double();
}

TEST(KernelTables, LogarithmTablesHoldTheLogarithmsOfTheirCentres) {
  for (int i = 0; i < 128; ++i) {
    const auto& e = tables::kLogTable[i];
    EXPECT_LT(log_table_error(e.invc, e.logc, mpfr_log), 1e-19) << "log entry " << i;
  }
  for (int i = 0; i < 64; ++i) {
    const auto& e = tables::kLog2Table[i];
    EXPECT_LT(log_table_error(e.invc, e.logc, mpfr_log2), 1e-19) << "log2 entry " << i;
  }
  // The centres run downwards through the reduction interval [0x1.6p-1, 0x1.6p0).
  for (int i = 1; i < 128; ++i) EXPECT_LT(tables::kLogTable[i].invc, tables::kLogTable[i - 1].invc);
  for (int i = 1; i < 64; ++i) EXPECT_LT(tables::kLog2Table[i].invc, tables::kLog2Table[i - 1].invc);
}

TEST(KernelTables, PowerTableIsADoubleDoubleLogarithmOfShortCentres) {
  for (int i = 0; i < 128; ++i) {
    const auto& e = tables::kPowLogTable[i];
    const double scaled = e.invc * 256.0;
    EXPECT_EQ(scaled, std::floor(scaled)) << "entry " << i;
    // logctail is -ln(invc) - logc rounded to nearest.
    Big l(e.invc);
    mpfr_log(l.get(), l.get(), MPFR_RNDN);
    mpfr_neg(l.get(), l.get(), MPFR_RNDN);
    mpfr_sub_d(l.get(), l.get(), e.logc, MPFR_RNDN);
    EXPECT_EQ(e.logctail, l.to_double()) << "entry " << i;
    EXPECT_LT(std::fabs(e.logctail), 0x1p-44) << "entry " << i;
    if (i > 0) {
      EXPECT_LE(e.invc, tables::kPowLogTable[i - 1].invc);
    }
  }
}

}  // namespace
}  // namespace qv
