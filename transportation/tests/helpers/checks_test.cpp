/*
 * Pins down the input checks that procedures run before they calculate: finiteness, sign, and a
 * free condition with its own message. Each check is called with name and value pairs, and
 * outcome() turns its result into text, so a refusal is compared together with the input name it
 * reports. The tests also fix the order of the checks and the number of work steps they cost. Both
 * matter to callers, since the first failing rule decides the message and the steps count against
 * a shared limit.
 */
#include "procedures/checks.h"

#include <gtest/gtest.h>

#include "test_values.h"

namespace transport {
namespace {

using namespace testing_values;

// Booleans are refused although Python treats them as integers, and a Fraction is refused although
// it is a finite number. An integer too large for a float gives Overflow, not the usual Value
// message, so the two failures stay distinguishable.
TEST(Checks, FiniteAcceptsIntegersAndFiniteFloatsOnly) {
  struct Case {
    const char* what;
    PyValue value;
    const char* expected;
  };
  const Case cases[] = {
      {"Int", I(3), "ok"},
      {"Float", F(2.5), "ok"},
      {"negative Float", F(-1e308), "ok"},
      {"BigInt within float range", qv::new_int_value(qv::BigInt("100000000000000000000")), "ok"},
      {"true", PyValue::boolean(true), "Value(\"x must be a finite number\")"},
      {"false", PyValue::boolean(false), "Value(\"x must be a finite number\")"},
      {"None", PyValue::none(), "Value(\"x must be a finite number\")"},
      {"Str", S("3"), "Value(\"x must be a finite number\")"},
      {"Fraction", fraction(1, 3), "Value(\"x must be a finite number\")"},
      {"Complex", PyValue::complex(1.0, 0.0), "Value(\"x must be a finite number\")"},
      {"List", list({F(1.0)}), "Value(\"x must be a finite number\")"},
      {"infinity", F(kInf), "Value(\"x must be a finite number\")"},
      {"minus infinity", F(-kInf), "Value(\"x must be a finite number\")"},
      {"NaN", F(kNaN), "Value(\"x must be a finite number\")"},
      {"BigInt beyond float range", huge_int(), "Overflow"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(check_finite({{"x", c.value}})), c.expected) << c.what;
}

// Zero is what separates the two checks, and -0.0 counts as zero in both. The subnormal rows show
// that the comparison is with exact zero and has no tolerance: 5e-324 is positive and its negative
// is refused. NaN is reported as not finite, never as a sign error.
TEST(Checks, SignRules) {
  struct Case {
    const char* what;
    PyValue value;
    const char* positive;
    const char* non_negative;
  };
  const Case cases[] = {
      {"0.0", F(0.0), "Value(\"v must be positive\")", "ok"},
      {"-0.0", F(-0.0), "Value(\"v must be positive\")", "ok"},
      {"Int 0", I(0), "Value(\"v must be positive\")", "ok"},
      {"-1.0", F(-1.0), "Value(\"v must be positive\")", "Value(\"v must not be negative\")"},
      {"smallest subnormal", F(5e-324), "ok", "ok"},
      {"-smallest subnormal", F(-5e-324), "Value(\"v must be positive\")", "Value(\"v must not be negative\")"},
      {"Int 7", I(7), "ok", "ok"},
      {"NaN", F(kNaN), "Value(\"v must be a finite number\")", "Value(\"v must be a finite number\")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(check_positive({{"v", c.value}})), c.positive) << c.what;
    EXPECT_EQ(outcome(check_non_negative({{"v", c.value}})), c.non_negative) << c.what;
  }
}

// The finiteness pass covers the whole list before the first sign is compared, so a NaN in b wins
// over a negative a. Within one pass the inputs are taken in the order given, hence a is named
// when both a and b are negative.
TEST(Checks, FinitenessOfAllInputsComesBeforeAnySign) {
  EXPECT_EQ(outcome(check_positive({{"a", F(-1.0)}, {"b", F(kNaN)}})), "Value(\"b must be a finite number\")");
  EXPECT_EQ(outcome(check_non_negative({{"a", F(-1.0)}, {"b", PyValue::none()}})),
            "Value(\"b must be a finite number\")");
  EXPECT_EQ(outcome(check_positive({{"a", F(-1.0)}, {"b", F(-2.0)}})), "Value(\"a must be positive\")");
  EXPECT_EQ(outcome(check_finite({{"k0", F(kInf)}, {"k1", S("x")}})), "Value(\"k0 must be a finite number\")");
}

TEST(Checks, EmptyInputsPass) {
  EXPECT_EQ(outcome(check_finite({})), "ok");
  EXPECT_EQ(outcome(check_positive({})), "ok");
  EXPECT_EQ(outcome(check_non_negative({})), "ok");
}

// A step is charged for each comparison with zero, so three inputs cost three steps, while testing
// for finiteness compares nothing that counts. A change in these numbers moves the point at which
// a long calculation reaches its work limit.
TEST(Checks, SignChecksCountOneStepPerInputAndFinitenessNone) {
  EXPECT_EQ(steps_of([] { (void)check_finite({{"a", F(1.0)}, {"b", F(2.0)}, {"c", I(3)}}); }), 0u);
  EXPECT_EQ(steps_of([] { (void)check_positive({{"a", F(1.0)}, {"b", F(2.0)}, {"c", I(3)}}); }), 3u);
  EXPECT_EQ(steps_of([] { (void)check_non_negative({{"a", F(1.0)}, {"b", F(2.0)}}); }), 2u);
  EXPECT_EQ(steps_of([] { (void)check_positive({{"a", F(-1.0)}, {"b", F(2.0)}}); }), 1u);  // stops at a
  EXPECT_EQ(steps_of([] { (void)require(false, "no"); }), 0u);
}

// The value 1.0 would pass, so the only possible source of the error is the comparison that finds
// no steps left. It must come back unchanged and not be turned into "v must be positive".
TEST(Checks, WorkLimitErrorOfAComparisonIsReturnedAsItCame) {
  NoStepsLeft limit;
  EXPECT_EQ(outcome(check_positive({{"v", F(1.0)}})), "Unsupported(\"work limit\")");
}

// The condition is judged by Python truthiness: zeros, None, the empty string and the empty list
// fail, while NaN, -1 and a list holding a zero pass. A NaN condition therefore does not trigger
// the refusal.
TEST(Checks, RequireRefusesFalseValuesWithTheMessageText) {
  const PyValue message = S("the final speed must exceed the initial speed");
  for (PyValue falsy : {PyValue::boolean(false), PyValue::none(), I(0), F(0.0), F(-0.0), S(""), list({})}) {
    EXPECT_EQ(outcome(require(falsy, message)), "Value(\"the final speed must exceed the initial speed\")")
        << qv::value_repr(falsy);
  }
  for (PyValue truthy : {PyValue::boolean(true), F(kNaN), I(-1), F(1e-300), S("no"), list({I(0)})}) {
    EXPECT_EQ(outcome(require(truthy, message)), "ok") << qv::value_repr(truthy);
  }
  EXPECT_EQ(outcome(require(I(0), I(42))), "Value(\"42\")");  // the message's text form
  // The condition may also be a plain C++ bool and the message a literal; both forms must give the
  // same text as the value form.
  EXPECT_EQ(outcome(require(false, "a must be below b")), "Value(\"a must be below b\")");
  EXPECT_EQ(outcome(require(F(0.0), "a must be below b")), "Value(\"a must be below b\")");
}

}  // namespace
}  // namespace transport
