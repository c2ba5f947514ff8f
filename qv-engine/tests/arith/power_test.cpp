/*
 * Checks value_pow against a table of operand pairs and against its limits on size and work. The
 * table covers integers, booleans, fractions, floats and complex numbers, and each row names
 * either a result or an error. The tests after it feed powers that lie at or beyond a limit, so a
 * refusal has to come without the huge number being built. The last one runs small powers under a
 * work allowance of zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../operators_support/values.h"
#include "py/power.h"
#include "py/work_limit.h"

namespace qv {
namespace {

using namespace qv::testing;

const double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

// One of expected and error must be set: the loop in the Table test dereferences error whenever
// expected is empty. The text in what is the failure label.
struct PowCase {
  const char* what;
  PyValue base, exponent;
  std::optional<PyValue> expected;
  std::optional<PyError> error;
};

TEST(Power, Table) {
  const PyError too_large = Unsup("an integer beyond 64 bits");
  // Some rows sit on a boundary. 3 ** 39 and (-2) ** 63 still fit a signed 64-bit integer, while
  // 10 ** 20 does not and must come back as a big integer. The row 2.0 ** nan needs IsValue to
  // accept NaN against NaN, which a plain == would refuse.
  const std::vector<PowCase> cases = {
      {"2 ** -1", I(2), I(-1), F(0.5), {}},
      {"0 ** -1", I(0), I(-1), {}, PyError::zero_division()},
      {"0 ** 0", I(0), I(0), I(1), {}},
      {"(-1) ** 4294967297", I(-1), I(4294967297), I(-1), {}},
      {"2 ** 4294967296", I(2), I(4294967296), {}, too_large},
      {"2 ** 4194305", I(2), I(4194305), {}, too_large},
      {"10 ** 20", I(10), I(20), Big("100000000000000000000"), {}},
      {"3 ** 39 fits", I(3), I(39), I(4052555153018976267), {}},
      {"-2 ** 63 fits", I(-2), I(63), I(std::numeric_limits<std::int64_t>::min()), {}},
      {"True ** 5", B(true), I(5), I(1), {}},
      {"2 ** Fraction 1/2", I(2), Frac(1, 2), F(1.4142135623730951), {}},
      {"2 ** Fraction -1/1", I(2), Frac(-1, 1), Frac(1, 2), {}},
      {"Fraction 2/1 ** -2", Frac(2, 1), I(-2), Frac(1, 4), {}},
      {"Fraction 0 ** -1", Frac(0, 1), I(-1), {}, PyError::zero_division()},
      {"Fraction 1/2 ** 100001", Frac(1, 2), I(100001), {}, Unsup("an exact power beyond 100000")},
      {"Fraction exponent beyond 64 bits", I(2), Frac("36893488147419103232", "1"), {}, too_large},
      {"Float 2.0 ** Fraction 3/1", F(2.0), Frac(3, 1), F(8.0), {}},
      {"Fraction ** Str", Frac(1, 2), S("x"), {}, TypeErr("a number is required")},
      {"BigInt ** -1", Big("100000000000000000000"), I(-1), F(1e-20), {}},
      {"BigInt ** 0", Big("100000000000000000000"), I(0), I(1), {}},
      {"-1 ** BigInt", I(-1), Big("100000000000000000001"), I(-1), {}},
      {"2 ** BigInt", I(2), Big("100000000000000000001"), {}, too_large},
      {"(-8.0) ** (1/3)", F(-8.0), F(1.0 / 3.0), C(1.0000000000000002, 1.7320508075688772), {}},
      {"10.0 ** 400", F(10.0), I(400), {}, PyError::overflow()},
      {"0.0 ** -1.0", F(0.0), F(-1.0), {}, PyError::zero_division()},
      {"0.0 ** -inf", F(0.0), F(-kInf), F(kInf), {}},
      {"nan ** 0", F(kNan), I(0), F(1.0), {}},
      {"1.0 ** nan", F(1.0), F(kNan), F(1.0), {}},
      {"2.0 ** nan", F(2.0), F(kNan), F(kNan), {}},
      {"(1+1i) ** 2", C(1, 1), I(2), C(0, 2), {}},
      {"1i ** -1", C(0, 1), I(-1), C(0, -1), {}},
      {"0i ** -1", C(0, 0), I(-1), {}, PyError::zero_division()},
      {"0i ** 0.5i", C(0, 0), C(0.5, 1), {}, PyError::zero_division()},
      {"0i ** 0.5", C(0, 0), C(0.5, 0), C(0, 0), {}},
      {"2 ** 0.5i", I(2), C(0, 0.5), C(0.9405421046832438, 0.3396771251026685), {}},
      {"complex overflow", C(1e200, 1e200), I(2), {}, PyError::overflow()},
      {"Str ** 2", S("a"), I(2), {}, TypeErr("unsupported operand for **")},
      {"None ** Fraction", N(), Frac(1, 1), {}, TypeErr("unsupported operand for **")},
  };
  for (const auto& c : cases) {
    auto r = value_pow(c.base, c.exponent);
    if (c.expected) EXPECT_TRUE(IsValue(r, *c.expected)) << c.what;
    else EXPECT_TRUE(IsError(r, *c.error)) << c.what;
  }
}

TEST(Power, SizeCapIsCheckedBeforeComputing) {
  // The largest exponent accepted for base 2. The value 2 has 2 bits, so the estimate is (2 - 1) *
  // 4194304 = 4194304, and the result is a one followed by that many zero bits, 4194305 bits in
  // all. The table refuses the next exponent, 4194305.
  auto r = value_pow(I(2), I(4194304));
  ASSERT_TRUE(r);
  ASSERT_EQ(r->kind(), Kind::BigInt);
  EXPECT_EQ(mpz_sizeinbase(r->payload<BigIntObject>().z.get_mpz_t(), 2), 4194305u);
  // The estimate (bits - 1) * e decides before any multiplication.
  EXPECT_TRUE(IsError(value_pow(I(3), I(4194305)), Unsup("an integer beyond 64 bits")));
  // Here the base itself has 4194305 bits, so the estimate is 4194304 * 1000000000.
  EXPECT_TRUE(IsError(value_pow(*r, I(1000000000)), Unsup("an integer beyond 64 bits")));
}

TEST(Power, HugeExactFractionPowerFailsInsteadOfExhaustingMemory) {
  // The numerator 10 ** 2000 has 6644 bits, so the estimate for exponent 100000 is about 664
  // million bits. The exponent is still within the limit for exact fraction powers, because the
  // table sees that error first at 100001; the size check has to stop this one.
  PyValue big_fraction = Frac(("1" + std::string(2000, '0')).c_str(), "3");
  EXPECT_TRUE(IsError(value_pow(big_fraction, I(100000)), Unsup("an integer beyond 64 bits")));
}

TEST(Power, CountsNoWorkStep) {
  // With an allowance of zero, a single counted step would show up in work_limit_hit. The checks
  // below are EXPECT and not ASSERT, so the disarm at the end runs even after a failure.
  work_limit_arm_allowance(0);
  EXPECT_TRUE(IsValue(value_pow(I(3), I(2)), I(9)));
  EXPECT_TRUE(IsValue(value_pow(F(2.0), F(0.5)), F(std::sqrt(2.0))));
  EXPECT_FALSE(work_limit_hit());
  work_limit_disarm();
}

}  // namespace
}  // namespace qv
