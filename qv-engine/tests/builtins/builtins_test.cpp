/*
 * Runs Python-style numeric functions (conversions, abs, two kinds of sum, factorial) over tables
 * of inputs and compares each result with an expected value or an expected error. A row holds a
 * function pointer, its one argument and the outcome, and run_cases applies the function and picks
 * the check. What does not fit this one-argument form, such as a start value for a sum, a count of
 * work steps or a product over a range, is checked by separate expectations after the tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../operators_support/values.h"
#include "py/builtins.h"
#include "py/work_limit.h"

namespace qv {
namespace {

using namespace qv::testing;

const double kInf = std::numeric_limits<double>::infinity();
// NaN is unequal to itself, so the rows that expect it rely on IsValue accepting two NaNs as a
// match.
const double kNan = std::numeric_limits<double>::quiet_NaN();

// A row must fill one of expected and error. run_cases looks at expected first, so an error given
// beside it would go unchecked, and a row with neither would read an empty optional.
struct Case {
  const char* what;
  ValueResult (*fn)(const PyValue&);
  PyValue in;
  std::optional<PyValue> expected;
  std::optional<PyError> error;
};

void run_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    auto r = c.fn(c.in);
    if (c.expected) EXPECT_TRUE(IsValue(r, *c.expected)) << c.what;
    else EXPECT_TRUE(IsError(r, *c.error)) << c.what;
  }
}

// builtin_sum can also take a start value, so this wrapper gives it the one-argument signature
// that Case::fn needs and leaves the start out.
ValueResult sum_of(const PyValue& v) { return builtin_sum(v); }
ValueResult factorial_of(const PyValue& v) { return math_factorial(v); }

TEST(FloatAndInt, Conversions) {
  const PyError invalid_dunder = PyError::value("invalid literal for int() with base 10: '1__0'");
  // An underscore is accepted only between two digits, so ' -0_42 ' gives -42 while '1__0', '_1'
  // and '1_' fail. int() cuts towards zero: -7/2 is -3.5 and gives -3, not -4. NaN is a value
  // error but infinity an overflow. The literal with the no-break space is split because a hex
  // escape would otherwise take the following 7 as one more digit.
  run_cases({
      {"float(' 1_000.5 ')", builtin_float, S(" 1_000.5 "), F(1000.5), {}},
      {"float('-Infinity')", builtin_float, S("-Infinity"), F(-kInf), {}},
      {"float('abc')", builtin_float, S("abc"), {}, PyError::value("could not convert string to float: 'abc'")},
      {"float('0x10')", builtin_float, S("0x10"), {}, PyError::value("could not convert string to float: '0x10'")},
      {"float(Fraction 1/3)", builtin_float, Frac(1, 3), F(1.0 / 3.0), {}},
      {"float(None)", builtin_float, N(), {}, TypeErr("a number is required")},
      {"int(' -0_42 ')", builtin_int, S(" -0_42 "), I(-42), {}},
      {"int('1__0')", builtin_int, S("1__0"), {}, invalid_dunder},
      {"int('_1')", builtin_int, S("_1"), {}, PyError::value("invalid literal for int() with base 10: '_1'")},
      {"int('1_')", builtin_int, S("1_"), {}, PyError::value("invalid literal for int() with base 10: '1_'")},
      {"int('')", builtin_int, S(""), {}, PyError::value("invalid literal for int() with base 10: ''")},
      {"int('+')", builtin_int, S("+"), {}, PyError::value("invalid literal for int() with base 10: '+'")},
      {"int(no-break space around)", builtin_int, S("\xC2\xA0" "7\xE2\x80\x83"), I(7), {}},
      {"int('99999999999999999999')", builtin_int, S("99999999999999999999"), Big("99999999999999999999"), {}},
      {"int(2.9)", builtin_int, F(2.9), I(2), {}},
      {"int(-2.9)", builtin_int, F(-2.9), I(-2), {}},
      {"int(1e20)", builtin_int, F(1e20), Big("100000000000000000000"), {}},
      {"int(nan)", builtin_int, F(kNan), {}, PyError::value("cannot convert float NaN to integer")},
      {"int(inf)", builtin_int, F(kInf), {}, PyError::overflow()},
      {"int(Fraction -7/2)", builtin_int, Frac(-7, 2), I(-3), {}},
      {"int(True)", builtin_int, B(true), I(1), {}},
      {"int(complex)", builtin_int, C(1, 0), {}, TypeErr("unsupported operand for int")},
  });
  // The limit counts written digits, not the size of the number: 4301 zeros are refused although
  // they mean 0. The check after it shows that 4300 zeros pass even with a minus sign in front.
  const std::string zeros(4301, '0');
  EXPECT_TRUE(IsError(builtin_int(S(zeros.c_str())),
                      PyError::value("Exceeds the limit (4300 digits) for integer string conversion: value has 4301 "
                                     "digits; use sys.set_int_max_str_digits() to increase the limit")));
  EXPECT_TRUE(IsValue(builtin_int(S(("-" + std::string(4300, '0')).c_str())), I(0)));
}

TEST(Abs, EveryNumericKind) {
  // The smallest 64-bit integer has no positive counterpart in 64 bits, so its result becomes a
  // big integer. For complex values an infinite part wins over NaN. 1e308+1.5e308i has length of
  // about 1.803e308, above the largest double of about 1.798e308, and overflows; 1e308+1e308i
  // fits, though squaring its parts would not. The subnormal case would come out as 0 if the parts
  // were squared directly.
  run_cases({
      {"abs(True)", builtin_abs, B(true), I(1), {}},
      {"abs(min int)", builtin_abs, I(std::numeric_limits<std::int64_t>::min()), Big("9223372036854775808"), {}},
      {"abs(-big)", builtin_abs, Big("-9223372036854775809"), Big("9223372036854775809"), {}},
      {"abs(-0.0)", builtin_abs, F(-0.0), F(0.0), {}},
      {"abs(3+4i)", builtin_abs, C(3, 4), F(5.0), {}},
      {"abs(inf+nan i)", builtin_abs, C(kInf, kNan), F(kInf), {}},
      {"abs(nan+1i)", builtin_abs, C(kNan, 1), F(kNan), {}},
      {"abs(1e308+1.5e308i)", builtin_abs, C(1e308, 1.5e308), {}, PyError::overflow()},
      {"abs(1e308+1e308i)", builtin_abs, C(1e308, 1e308), F(1.4142135623730951e308), {}},
      {"abs(tiny subnormal complex)", builtin_abs, C(3e-320, 4e-320), F(5e-320), {}},
      {"abs(Fraction -1/2)", builtin_abs, Frac(-1, 2), Frac(1, 2), {}},
      {"abs(Str)", builtin_abs, S("a"), {}, TypeErr("unsupported operand for abs")},
  });
}

TEST(Sum, ExactRunsCompensatedFloatsAndConcatenation) {
  ValueVec tenths(10, F(0.1));
  // Adding 0.1 ten times in plain double arithmetic gives 0.9999999999999999, and 1e100 + 1.0 -
  // 1e100 gives 0.0; both rows expect 1.0, so the lost low parts must be carried along. An empty
  // list gives the integer 0, and a string fails because it would be added to that 0.
  run_cases({
      {"sum of ten 0.1", sum_of, new_list_value(tenths), F(1.0), {}},
      {"sum [1, 2.5, 3]", sum_of, L({I(1), F(2.5), I(3)}), F(6.5), {}},
      {"sum [] is 0", sum_of, L({}), I(0), {}},
      {"sum of Fractions", sum_of, L({Frac(1, 2), Frac(1, 3)}), Frac(5, 6), {}},
      {"sum of complex", sum_of, L({C(1, 1), I(2)}), C(3, 1), {}},
      {"sum crossing 2^63", sum_of, L({I(std::numeric_limits<std::int64_t>::max()), I(1)}),
       Big("9223372036854775808"), {}},
      {"sum [1e100, 1.0, -1e100]", sum_of, L({F(1e100), F(1.0), F(-1e100)}), F(1.0), {}},
      {"sum of Str without start", sum_of, L({S("a")}), {}, TypeErr("unsupported operand for +")},
      {"sum of an Int", sum_of, I(3), {}, TypeErr("object is not iterable")},
  });
  // With a list as the start, + joins lists: [] + [1] + [2] gives [1, 2]. An empty input returns
  // the start as it is, here 2.5.
  EXPECT_TRUE(IsValue(builtin_sum(L({L({I(1)}), L({I(2)})}), L({})), L({I(1), I(2)})));
  EXPECT_TRUE(IsValue(builtin_sum(L({}), F(2.5)), F(2.5)));
  // work_steps is a running total, so only the difference across the call means anything: three
  // integers add three steps.
  const std::uint64_t before = work_steps();
  EXPECT_TRUE(IsValue(builtin_sum(L({I(1), I(2), I(3)})), I(6)));
  EXPECT_EQ(work_steps() - before, 3u);
  const std::uint64_t floats = work_steps();
  EXPECT_TRUE(IsValue(builtin_sum(L({F(1.0), F(2.0), I(3)})), F(6.0)));
  EXPECT_EQ(work_steps(), floats);  // the float phase counts nothing
}

TEST(Fsum, ExactPartialsAndSpecialValues) {
  // At 1e16 neighbouring doubles are 2 apart, so 1e16 + 1 is a tie that would round down to 1e16;
  // the extra 1e-16 tips it up to 1.0000000000000002e16. In the last row 1.5e-16 is more than half
  // the step above 1.0, though adding the terms one by one would leave 1.0. Two times 1e308
  // overflows on the way even if a later -1e308 would bring the total back into range. An empty
  // list gives 0.0, where sum gives the integer 0.
  run_cases({
      {"[1e100, 1.0, -1e100]", math_fsum, L({F(1e100), F(1.0), F(-1e100)}), F(1.0), {}},
      {"[1e-16, 1.0, 1e16]", math_fsum, L({F(1e-16), F(1.0), F(1e16)}), F(1.0000000000000002e16), {}},
      {"[]", math_fsum, L({}), F(0.0), {}},
      {"[inf, 1.0] is inf", math_fsum, L({F(kInf), F(1.0)}), F(kInf), {}},
      {"[inf]", math_fsum, L({F(kInf)}), F(kInf), {}},
      {"[-inf, 5, -inf]", math_fsum, L({F(-kInf), I(5), F(-kInf)}), F(-kInf), {}},
      {"[inf, -inf] is nan", math_fsum, L({F(kInf), F(-kInf)}), F(kNan), {}},
      {"[nan, 1.0] is nan", math_fsum, L({F(kNan), F(1.0)}), F(kNan), {}},
      {"[1e308, 1e308] overflows", math_fsum, L({F(1e308), F(1e308)}), {}, PyError::overflow()},
      {"[1e308, 1e308, -1e308] also", math_fsum, L({F(1e308), F(1e308), F(-1e308)}), {}, PyError::overflow()},
      {"ints and fractions", math_fsum, L({I(1), Frac(1, 2), B(true)}), F(2.5), {}},
      {"a Str item", math_fsum, L({S("1")}), {}, TypeErr("a number is required")},
      {"half-way rounding", math_fsum, L({F(1.0), F(1e-16), F(1e-16 / 2)}), F(1.0000000000000002), {}},
  });
}

TEST(Factorial, RangeAndErrors) {
  // 20! is the last factorial that fits in 64 bits, so 21! has to come back as a big integer. True
  // is refused here, although int, abs and fsum take it as 1.
  run_cases({
      {"0!", factorial_of, I(0), I(1), {}},
      {"1!", factorial_of, I(1), I(1), {}},
      {"20!", factorial_of, I(20), I(2432902008176640000), {}},
      {"21!", factorial_of, I(21), Big("51090942171709440000"), {}},
      {"True", factorial_of, B(true), {}, TypeErr("factorial() only accepts integral values")},
      {"5.0", factorial_of, F(5.0), {}, TypeErr("factorial() only accepts integral values")},
      {"BigInt", factorial_of, Big("18446744073709551616"), {}, TypeErr("factorial() only accepts integral values")},
      {"-1", factorial_of, I(-1), {}, PyError::value("factorial() not defined for negative values")},
      {"200001", factorial_of, I(200001), {}, Unsup("an integer beyond 64 bits")},
  });
  // Both ends are included, so 1 to 30 gives 30!. A lower end above the upper one is an empty
  // product, which is 1.
  EXPECT_EQ(range_product(5, 4), 1);
  EXPECT_EQ(range_product(1, 30), BigInt("265252859812191058636308480000000"));
}

TEST(IntFromFloat, Boundaries) {
  // The 64-bit range is not symmetric: -2^63 still fits, while 2^63 is the first value that needs
  // a big integer. NaN gives an unsupported error here, unlike builtin_int, which reports a value
  // error for it.
  EXPECT_TRUE(IsValue(int_from_float(9.1e18), I(9100000000000000000)));
  EXPECT_TRUE(IsValue(int_from_float(-9223372036854775808.0), I(std::numeric_limits<std::int64_t>::min())));
  EXPECT_TRUE(IsValue(int_from_float(9223372036854775808.0), Big("9223372036854775808")));
  EXPECT_TRUE(IsError(int_from_float(kNan), Unsup("an integer beyond 64 bits")));
}

}  // namespace
}  // namespace qv
