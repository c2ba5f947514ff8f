// Mpf operands reach the multi-precision forms through the generic operators,
// comparisons and built-ins.
#include <gtest/gtest.h>

#include <cmath>

#include "pympf/mpf.h"
#include "pympf/precision.h"
#include "py/arith.h"
#include "py/builtins.h"
#include "py/compare.h"
#include "py/power.h"
#include "py/work_limit.h"

namespace qv {
namespace {

struct PrecisionScope {
  std::uint64_t saved = mp_prec();
  explicit PrecisionScope(std::uint64_t bits) { mp_prec_restore(bits); }
  ~PrecisionScope() { mp_prec_restore(saved); }
};

PyValue mpf_value(double d) {
  MpFloat x(64);
  mpfr_set_d(x.get(), d, MPFR_RNDN);
  return new_mpf_value(std::move(x));
}

// 1 + 2^-60: above 1.0 exactly, 1.0 as a double.
PyValue just_above_one() {
  // The value needs 61 bits, so a double's 53 cannot hold it. This exposes comparisons that
  // convert to double first.
  MpFloat x(128);
  mpfr_set_ui_2exp(x.get(), 1, -60, MPFR_RNDN);
  mpfr_add_ui(x.get(), x.get(), 1, MPFR_RNDN);
  return new_mpf_value(std::move(x));
}

TEST(MpfOperators, ArithmeticTakesTheMpfFormFirst) {
  {
    PrecisionScope scope(53);
    // The counter keeps running between operations, so only the difference is meaningful: one
    // addition costs one step.
    const std::uint64_t before = work_steps();
    auto sum = py_add(mpf_value(0.5), PyValue::integer(2));
    ASSERT_TRUE(sum.ok());
    ASSERT_TRUE(sum->is(Kind::Float));
    EXPECT_EQ(sum->as_float(), 2.5);
    EXPECT_EQ(work_steps() - before, 1u);
    // The Mpf may be the right operand alone; its errors come back through the generic operators
    // unchanged.
    EXPECT_EQ(py_div(PyValue::integer(1), mpf_value(0.0)).error(), PyError::zero_division());
    EXPECT_EQ(py_mul(mpf_value(1.0), new_str_value("a")).error(), PyError::type("unsupported operand type(s) for *"));
    auto neg = py_neg(mpf_value(1.5));
    ASSERT_TRUE(neg.ok());
    EXPECT_EQ(neg->as_float(), -1.5);
    auto abs = builtin_abs(mpf_value(-2.0));
    ASSERT_TRUE(abs.ok());
    EXPECT_EQ(abs->as_float(), 2.0);
  }
  // 3 - 0.5 is exact in a double, yet at 86 bits it stays an Mpf. The kind depends on the working
  // precision, not on the value.
  PrecisionScope scope(86);
  auto sum = py_sub(PyValue::integer(3), mpf_value(0.5));
  ASSERT_TRUE(sum.ok());
  EXPECT_TRUE(sum->is(Kind::Mpf));
  EXPECT_TRUE(py_neg(*sum)->is(Kind::Mpf));
  EXPECT_TRUE(builtin_abs(*sum)->is(Kind::Mpf));
  // Complex operands leave the Mpf form; the complex form reads the Mpf as a double.
  auto mixed = py_add(mpf_value(1.0), PyValue::complex(0, 1));
  ASSERT_TRUE(mixed.ok());
  EXPECT_TRUE(mixed->is(Kind::Complex));
}

TEST(MpfOperators, PowerTakesTheMpfFormFirst) {
  PrecisionScope scope(53);
  auto cube = value_pow(mpf_value(-2.0), PyValue::integer(3));
  ASSERT_TRUE(cube.ok());
  EXPECT_EQ(cube->as_float(), -8.0);
  EXPECT_EQ(value_pow(mpf_value(-2.0), PyValue::floating(0.5)).error(),
            PyError::unsupported("a complex power (mpc) of a negative mpf"));
  EXPECT_EQ(value_pow(mpf_value(0.0), PyValue::integer(-1)).error(), PyError::zero_division());
}

TEST(MpfOperators, ComparisonsFollowTheMpfRules) {
  EXPECT_TRUE(value_eq(mpf_value(1.0), PyValue::integer(1)));
  EXPECT_TRUE(value_eq(PyValue::floating(0.5), mpf_value(0.5)));
  EXPECT_FALSE(value_eq(mpf_value(NAN), mpf_value(NAN)));
  EXPECT_FALSE(value_eq(mpf_value(1.0), new_str_value("1")));
  // Equality is exact: as doubles the two would both be 1.0.
  EXPECT_FALSE(value_eq(just_above_one(), PyValue::floating(1.0)));

  auto order = value_cmp(PyValue::integer(2), mpf_value(2.5));
  ASSERT_TRUE(order.ok());
  EXPECT_EQ(*order, Ordering::Less);
  // Where value_eq answers false for NaN or a string, value_cmp must return an order, so it
  // reports an error instead.
  EXPECT_EQ(value_cmp(mpf_value(NAN), PyValue::integer(1)).error(), PyError::unsupported("nan or not a number"));
  EXPECT_EQ(value_cmp(mpf_value(1.0), new_str_value("1")).error(), PyError::unsupported("nan or not a number"));

  // < compares exactly, <= as doubles unless a BigInt takes part.
  EXPECT_TRUE(*value_lt(PyValue::floating(1.0), just_above_one()));
  // just_above_one() becomes 1.0 as a double, so this holds although the exact test on the
  // previous line says that 1.0 is smaller.
  EXPECT_TRUE(*value_le(just_above_one(), PyValue::floating(1.0)));
  // NaN makes both < and <= false without an error, unlike value_cmp.
  EXPECT_FALSE(*value_lt(mpf_value(NAN), PyValue::integer(1)));
  EXPECT_FALSE(*value_le(mpf_value(NAN), PyValue::integer(1)));
  // 2^70 is about 1.18e21, so 1e21 lies below it and 2^71 above it. The BigInt operand selects the
  // exact comparison.
  const PyValue big = new_int_value(BigInt(1) << 70);
  EXPECT_TRUE(*value_le(mpf_value(1e21), big));
  EXPECT_FALSE(*value_le(mpf_value(std::ldexp(1.0, 71)), big));
}

}  // namespace
}  // namespace qv
