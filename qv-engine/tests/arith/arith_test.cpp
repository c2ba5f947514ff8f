/*
 * Checks the runtime's arithmetic on Python values: result kinds, rounding, error kinds and size
 * caps, mostly through tables of operands and outcomes. Further tests cover the counter of work
 * steps that certain operators spend, and the reading of a double as a fraction. The work limit is
 * state of the running thread, so a test that arms it also disarms it and takes the recorded hit
 * before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "../operators_support/values.h"
#include "py/arith.h"
#include "py/work_limit.h"

namespace qv {
namespace {

using namespace qv::testing;
using BinaryOp = ValueResult (*)(const PyValue&, const PyValue&);

const double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

// One row of a table. Exactly one of expected and error must be set, since the runner reads error
// whenever expected is empty.
struct Case {
  const char* what;
  BinaryOp op;
  PyValue a, b;
  std::optional<PyValue> expected;
  std::optional<PyError> error;
};

void run_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    auto r = c.op(c.a, c.b);
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the text in what
    // identifies the row.
    if (c.expected) EXPECT_TRUE(IsValue(r, *c.expected)) << c.what;
    else EXPECT_TRUE(IsError(r, *c.error)) << c.what;
  }
}

TEST(Arith, IntegersStayCanonicalAcrossTheSixtyFourBitEdge) {
  const std::int64_t max = std::numeric_limits<std::int64_t>::max();
  const std::int64_t min = std::numeric_limits<std::int64_t>::min();
  // An Int holds up to 2**63 - 1, so results one step past either end become BigInt, and min * -1
  // is 2**63, just too large. In the other direction, 2**63 - (2**63 + 1) = -1 must come back as
  // an Int.
  run_cases({
      {"max + 1", py_add, I(max), I(1), Big("9223372036854775808"), {}},
      {"min - 1", py_sub, I(min), I(1), Big("-9223372036854775809"), {}},
      {"big - 1 is Int again", py_sub, Big("9223372036854775808"), I(1), I(max), {}},
      {"big + big back in range", py_add, Big("9223372036854775808"), Big("-9223372036854775809"), I(-1), {}},
      {"max * max", py_mul, I(max), I(max), Big("85070591730234615847396907784232501249"), {}},
      {"min * -1", py_mul, I(min), I(-1), Big("9223372036854775808"), {}},
      {"True + True", py_add, B(true), B(true), I(2), {}},
      {"Bool * Int", py_mul, B(true), I(7), I(7), {}},
      {"Int - Bool", py_sub, I(3), B(true), I(2), {}},
  });
}

TEST(Arith, FloatsFractionsAndComplex) {
  // Mixed forms turn the fraction into a double first: 0.5 - 1/3 gives 0.16666666666666669, not
  // the double nearest 1/6. The integer 9007199254740993 is 2**53 + 1, halfway between two
  // doubles, and rounds to the even one, 2**53. The complex quotient is (11 + 2i)/25 = 0.44 +
  // 0.08i.
  run_cases({
      {"int / int is a float", py_div, I(7), I(2), F(3.5), {}},
      {"1e308 * 10 is inf, not an error", py_mul, F(1e308), F(10.0), F(kInf), {}},
      {"inf - inf is nan", py_sub, F(kInf), F(kInf), F(kNan), {}},
      {"Fraction + Fraction", py_add, Frac(1, 3), Frac(1, 6), Frac(1, 2), {}},
      {"Fraction with denominator 1 stays a Fraction", py_mul, Frac(1, 2), I(2), Frac(1, 1), {}},
      {"Fraction / Fraction", py_div, Frac(1, 2), Frac(3, 4), Frac(2, 3), {}},
      {"Int - Fraction", py_sub, I(1), Frac(1, 3), Frac(2, 3), {}},
      {"Fraction + Float", py_add, Frac(1, 3), F(0.5), F(0.8333333333333333), {}},
      {"Float - Fraction keeps the order", py_sub, F(0.5), Frac(1, 3), F(0.16666666666666669), {}},
      {"complex product", py_mul, C(1, 2), C(3, 4), C(-5, 10), {}},
      {"complex quotient", py_div, C(1, 2), C(3, 4), C(0.44, 0.08), {}},
      {"complex by imaginary divisor", py_div, C(1, 1), C(0, 2), C(0.5, -0.5), {}},
      {"complex + int", py_add, C(1, 2), I(1), C(2, 2), {}},
      {"complex + fraction", py_add, Frac(1, 2), C(0, 1), C(0.5, 1), {}},
      {"complex divisor with nan", py_div, C(1, 1), C(kNan, 1), C(kNan, kNan), {}},
      {"BigInt / Int rounded once", py_div, Big("9007199254740993"), I(1), F(9007199254740992.0), {}},
      {"BigInt / BigInt exact quotient rounded",
       py_div, Big("100000000000000000000000000000000000001"), Big("300000000000000000000000000000000000000"),
       F(0.33333333333333331), {}},
      {"BigInt + Float", py_add, Big("18446744073709551616"), F(1.0), F(18446744073709551616.0), {}},
  });
}

TEST(Arith, Errors) {
  // The integer 10**400 exceeds the largest double, about 1.8e308, and so does a third of it. Both
  // conversions report overflow, whereas a float product that grows too large simply becomes inf.
  // False counts as a zero divisor, yet a Bool does not work as a repeat count for a Str.
  run_cases({
      {"1 / 0", py_div, I(1), I(0), {}, PyError::zero_division()},
      {"1.0 / -0.0", py_div, F(1.0), F(-0.0), {}, PyError::zero_division()},
      {"Fraction / 0", py_div, Frac(1, 2), I(0), {}, PyError::zero_division()},
      {"complex / 0", py_div, C(1, 1), C(0, 0), {}, PyError::zero_division()},
      {"BigInt / 0", py_div, Big("18446744073709551616"), B(false), {}, PyError::zero_division()},
      {"huge BigInt quotient overflows", py_div, Big(("1" + std::string(400, '0')).c_str()), I(3), {},
       PyError::overflow()},
      {"huge BigInt to float overflows", py_add, Big(("1" + std::string(400, '0')).c_str()), F(1.0), {},
       PyError::overflow()},
      {"Str + Int", py_add, S("a"), I(1), {}, TypeErr("unsupported operand for +")},
      {"List + Tuple", py_add, L({I(1)}), T({I(1)}), {}, TypeErr("unsupported operand for +")},
      {"Tuple * Int", py_mul, T({I(1), I(2)}), I(2), {}, TypeErr("unsupported operand for *")},
      {"Bool * Str", py_mul, B(true), S("ab"), {}, TypeErr("unsupported operand for *")},
      {"Dict - Dict", py_sub, D({}), D({}), {}, TypeErr("unsupported operand for -")},
      {"List - Tuple", py_sub, L({I(1)}), T({I(1)}), {}, TypeErr("unsupported operand for -")},
      {"None / 1", py_div, N(), I(1), {}, TypeErr("unsupported operand for /")},
  });
}

TEST(Arith, SequencesConcatenateRepeatAndSubtract) {
  // List subtraction yields a Set and compares by Python equality: 1, 1.0 and True are one
  // element, of which the first is kept, and 2.0 removes 2. A negative repeat count gives an empty
  // string.
  run_cases({
      {"Str + Str", py_add, S("ab"), S("c"), S("abc"), {}},
      {"List + List", py_add, L({I(1)}), L({F(2)}), L({I(1), F(2)}), {}},
      {"Tuple + Tuple", py_add, T({I(1)}), T({}), T({I(1)}), {}},
      {"Str * 3", py_mul, S("ab"), I(3), S("ababab"), {}},
      {"Str * -2", py_mul, S("ab"), I(-2), S(""), {}},
      {"3 * List", py_mul, I(3), L({I(1), I(2)}), L({I(1), I(2), I(1), I(2), I(1), I(2)}), {}},
      {"List - List is a Set", py_sub, L({I(1), I(2), I(2), I(3)}), L({I(2)}), Set({I(1), I(3)}), {}},
      {"repeats dropped by equality", py_sub, L({I(1), F(1.0), B(true), I(4)}), Set({}), Set({I(1), I(4)}), {}},
      {"Set - List", py_sub, Set({I(1), I(2)}), L({F(2.0)}), Set({I(1)}), {}},
  });
}

TEST(Arith, HugeRepetitionFailsInsteadOfAborting) {
  // Two characters repeated 2**62 times make 2**63, one more than a signed 64-bit length can hold.
  const std::int64_t huge = std::int64_t{1} << 62;
  EXPECT_TRUE(IsError(py_mul(S("ab"), I(huge)), PyError::overflow()));
  EXPECT_TRUE(IsError(py_mul(I(huge), L({I(1)})), PyError::overflow()));
  // A length of 2**40 fits in 64 bits, so this refusal has to come from a bound on size and not
  // from a wrapped multiplication.
  EXPECT_TRUE(IsError(py_mul(S("x"), I(std::int64_t{1} << 40)), PyError::overflow()));
  // Repeating an empty sequence any number of times is fine.
  EXPECT_TRUE(IsValue(py_mul(S(""), I(huge)), S("")));
}

TEST(Arith, BigIntProductCap) {
  PyValue two_to_2m = Big(("0x1" + std::string(524288, '0')).c_str());   // 2^2097152
  PyValue two_to_2m_less = Big(("0x8" + std::string(524287, '0')).c_str());  // 2^2097151
  auto at_cap = py_mul(two_to_2m, two_to_2m_less);  // 2^4194303: exactly 4194304 bits
  // The result is dereferenced below, so the test has to stop here if the product failed.
  ASSERT_TRUE(at_cap);
  EXPECT_EQ(at_cap->kind(), Kind::BigInt);
  // Doubling gives 2**4194304, which needs 4194305 bits, one past the cap. The square on the next
  // line reaches the same value from smaller operands.
  EXPECT_TRUE(IsError(py_mul(*at_cap, I(2)), Unsup("an integer beyond 64 bits")));
  EXPECT_TRUE(IsError(py_mul(two_to_2m, two_to_2m), Unsup("an integer beyond 64 bits")));
}

TEST(Arith, ExactFractionsObeyTheSameCap) {
  PyValue big_over_3 = Frac(("0x1" + std::string(524288, '0')).c_str(), "3");  // 2^2097152 / 3
  // The numerator of the square is 2**4194304, one bit too long. The sum and the quotient below
  // keep numerator and denominator near 2**2097152 and therefore pass.
  EXPECT_TRUE(IsError(py_mul(big_over_3, big_over_3), Unsup("an integer beyond 64 bits")));
  EXPECT_EQ(py_add(big_over_3, Frac(1, 3))->kind(), Kind::Fraction);
  EXPECT_EQ(py_div(I(1), big_over_3)->kind(), Kind::Fraction);
}

TEST(Arith, Negation) {
  struct NegCase {
    PyValue in;
    // An empty out means that negation must fail with a type error.
    std::optional<PyValue> out;
  };
  // The smallest Int has no positive counterpart in 64 bits, so its negation is a BigInt, and
  // negating that BigInt must lead back to an Int. A Bool negates to an Int.
  const std::vector<NegCase> cases = {
      {B(true), I(-1)},
      {B(false), I(0)},
      {I(std::numeric_limits<std::int64_t>::min()), Big("9223372036854775808")},
      {Big("9223372036854775808"), I(std::numeric_limits<std::int64_t>::min())},
      {F(0.0), F(-0.0)},
      {C(1, -2), C(-1, 2)},
      {Frac(1, 3), Frac(-1, 3)},
      {S("a"), std::nullopt},
  };
  for (const auto& c : cases) {
    if (c.out) EXPECT_TRUE(IsValue(py_neg(c.in), *c.out)) << describe(c.in);
    else EXPECT_TRUE(IsError(py_neg(c.in), TypeErr("unsupported operand for unary -")));
  }
}

TEST(Arith, FloorDivisionAndRemainderFollowTheDivisorSign) {
  // The quotient rounds down and the remainder is a - b * quotient: -7 // 2 is -4, so -7 % 2 is -7
  // + 8 = 1. With fractions, 7/2 over 1/3 is 10.5 and floors to 10, while -7/2 % 2 is -7/2 + 4 =
  // 1/2. A nonzero remainder takes the sign of the divisor, as in 2**64 + 1 modulo -3, which is
  // -1.
  run_cases({
      {"7 // -2", py_floordiv, I(7), I(-2), I(-4), {}},
      {"-7 % 2", py_mod, I(-7), I(2), I(1), {}},
      {"min // -1", py_floordiv, I(std::numeric_limits<std::int64_t>::min()), I(-1), Big("9223372036854775808"), {}},
      {"big % -3", py_mod, Big("18446744073709551617"), I(-3), I(-1), {}},
      {"-7.5 // 2", py_floordiv, F(-7.5), I(2), F(-4.0), {}},
      {"-0.0 % 5 keeps divisor sign", py_mod, F(-0.0), F(5.0), F(0.0), {}},
      {"5.0 % -inf", py_mod, F(5.0), F(-kInf), F(-kInf), {}},
      {"Fraction // Fraction is an integer", py_floordiv, Frac(7, 2), Frac(1, 3), I(10), {}},
      {"Fraction % Int", py_mod, Frac(-7, 2), I(2), Frac(1, 2), {}},
      {"1 // 0", py_floordiv, I(1), I(0), {}, PyError::zero_division()},
      {"1.0 % 0.0", py_mod, F(1.0), F(0.0), {}, PyError::zero_division()},
      {"complex // 1", py_floordiv, C(1, 0), I(1), {}, TypeErr("unsupported operand for //")},
      {"Str % Int", py_mod, S("a"), I(1), {}, TypeErr("unsupported operand for %")},
  });
}

TEST(WorkLimit, CountedOperatorsSpendOneStepEach) {
  // The counter keeps running across tests, so differences are compared rather than absolute
  // values.
  const std::uint64_t before = work_steps();
  ASSERT_TRUE(py_add(F(1.0), F(2.0)));
  ASSERT_TRUE(py_sub(I(1), I(2)));
  ASSERT_TRUE(py_mul(S("a"), I(2)));
  ASSERT_FALSE(py_div(I(1), I(0)));  // a failing operation still counts
  ASSERT_TRUE(py_neg(I(1)));
  ASSERT_TRUE(py_floordiv(I(7), I(2)));
  // Six operators ran but four steps were spent: add, subtract, multiply and divide count, while
  // negation and floor division do not.
  EXPECT_EQ(work_steps() - before, 4u);
  // The fraction-float form applies the operator again to two floats.
  const std::uint64_t mixed = work_steps();
  EXPECT_TRUE(IsValue(py_add(Frac(1, 3), F(0.5)), F(0.8333333333333333)));
  EXPECT_EQ(work_steps() - mixed, 2u);
}

TEST(WorkLimit, ExhaustedLimitFailsBeforeTheOperands) {
  work_limit_arm_allowance(3);
  // Uses up the allowance exactly; the next counted operation is the first to be refused.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(py_add(I(1), I(i)));
  const std::uint64_t before = work_steps();
  EXPECT_TRUE(IsError(py_add(I(1), I(1)), Unsup("work limit")));
  // Dividing by zero reports the work limit here, which shows that the limit is checked before the
  // divisor.
  EXPECT_TRUE(IsError(py_div(I(1), I(0)), Unsup("work limit")));
  EXPECT_TRUE(work_limit_hit());
  // Refused operations still advance the counter.
  EXPECT_EQ(work_steps() - before, 2u);
  // Negation spends no step, so it works even with the limit exhausted.
  EXPECT_TRUE(IsValue(py_neg(I(3)), I(-3)));
  work_limit_disarm();
  // The record of a hit outlives disarming and has to be taken separately.
  EXPECT_TRUE(work_limit_take_hit());
  EXPECT_TRUE(IsValue(py_add(I(1), I(1)), I(2)));
}

TEST(WorkLimit, EachThreadCountsAgainstItsOwnLimit) {
  // With an allowance of 0, the first counted operation on this thread already fails, while the
  // new thread starts without a limit.
  work_limit_arm_allowance(0);
  bool other_thread_ok = false;
  std::thread other([&] { other_thread_ok = py_add(I(1), I(2)).ok() && py_mul(F(2.0), F(3.0)).ok(); });
  // Joining before the flag is read makes the plain bool safe to share between the two threads.
  other.join();
  EXPECT_TRUE(other_thread_ok);
  EXPECT_FALSE(py_add(I(1), I(2)));
  work_limit_disarm();
  // Clears the hit recorded by the failed addition, so that it does not leak into later tests on
  // this thread.
  work_limit_take_hit();
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(FractionFromText, ReadsTheShortestDecimalText) {
  struct Case {
    double x;
    std::string expected;
  };
  // The double nearest 0.1 is not exactly one tenth, so 1/10 can only come from its shortest
  // decimal text. Negative zero loses its sign, and 1.5e300 is the integer 15 * 10**299, printed
  // without a denominator.
  const std::vector<Case> cases = {
      {0.1, "1/10"}, {1e-05, "1/100000"}, {-0.0, "0"}, {-2.5, "-5/2"}, {1.5e300, "15" + std::string(299, '0')},
  };
  for (const auto& c : cases) {
    auto q = fraction_from_text(c.x);
    ASSERT_TRUE(q) << c.x;
    EXPECT_EQ(q->get_str(), c.expected) << c.x;
  }
  // NaN and the infinities have no fraction, so the result is empty.
  EXPECT_FALSE(fraction_from_text(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(fraction_from_text(-std::numeric_limits<double>::infinity()));
}

}  // namespace
}  // namespace qv
