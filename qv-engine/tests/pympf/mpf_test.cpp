// Multi-precision floats: working precision, conversions, rounding, the
// operator forms and per-thread isolation.
#include <gtest/gtest.h>

#include <barrier>
#include <cmath>
#include <limits>
#include <thread>

#include "pympf/arith.h"
#include "pympf/compare.h"
#include "pympf/mpf.h"
#include "pympf/precision.h"
#include "py/convert.h"
#include "py/repr.h"

namespace qv {
namespace {

// Runs `body` on a fresh thread, so it starts at the initial precision.
template <class Body>
void on_fresh_thread(Body body) {
  std::thread worker(body);
  // Joining keeps the call synchronous: the checks in `body` finish before the caller goes on, and
  // destroying a thread that is still joinable would terminate the program.
  worker.join();
}

// Sets mp_prec for one test and restores it afterwards.
struct PrecisionScope {
  // The member initializer runs before the constructor body, so `saved` holds the precision from
  // before the change. The destructor also runs when a failed ASSERT returns early from a test.
  std::uint64_t saved = mp_prec();
  explicit PrecisionScope(std::uint64_t bits) { mp_prec_restore(bits); }
  ~PrecisionScope() { mp_prec_restore(saved); }
};

// A double has 53 significant bits, so the default of 64 stores it without rounding; zeros keep
// their sign, and NaN and the infinities pass through.
PyValue mpf_value(double d, std::uint64_t bits = 64) {
  MpFloat x(bits);
  mpfr_set_d(x.get(), d, MPFR_RNDN);
  return new_mpf_value(std::move(x));
}

PyValue str_value(const char* text) { return new_str_value(std::string_view(text)); }

// A FormResult has two layers: an empty one means the Mpf form does not apply, and a full one
// holds a value or an error. Since gtest's ASSERT macros cannot be used in a function that returns
// a value, a failure is recorded with EXPECT and None is handed back to let the test continue.
PyValue expect_value(const FormResult& r) {
  EXPECT_TRUE(r.has_value());
  if (!r) return PyValue::none();
  EXPECT_TRUE(r->ok()) << r->error().debug_text();
  return r->ok() ? r->value() : PyValue::none();
}

// Takes the same two layers as expect_value, but a value counts as the failure. The default
// PyError returned then is only a filler for the caller's comparison.
PyError expect_error(const FormResult& r) {
  EXPECT_TRUE(r.has_value());
  if (!r) return PyError{};
  EXPECT_FALSE(r->ok());
  return r->ok() ? PyError{} : r->error();
}

struct ContextCase {
  const char* name;
  PyValue value;
  std::uint64_t start;
  std::uint64_t expected;
};

TEST(MpPrecisionContext, NamesSetTheWorkingPrecision) {
  // The digit rows agree with round((n + 1) * log2(10)) after n is truncated: 26 * 3.3219 = 86.4
  // gives 86, 16 * 3.3219 = 53.2 gives 53, and 0.5 becomes 0 and gives 3. For extradps the figures
  // are start + bits(n) - bits(0), so 53 + 37 - 3 = 87. An unlisted name adds the number as bits,
  // 53 + 10 = 63, and -100, which would go below zero, leaves 53 in place.
  const ContextCase cases[] = {
      {"workdps", PyValue::integer(25), 53, 86},
      {"workdps", PyValue::integer(15), 53, 53},
      {"workdps", PyValue::floating(0.5), 53, 3},
      {"workdps", PyValue::floating(-7.0), 53, 1},
      {"workprec", PyValue::integer(0), 53, 1},
      {"workprec", PyValue::integer(-5), 53, 1},
      {"workprec", PyValue::floating(100.7), 53, 100},
      {"workprec", PyValue::floating(INFINITY), 53, UINT64_MAX},
      {"workprec", PyValue::floating(NAN), 53, 1},
      {"extradps", PyValue::integer(10), 53, 87},
      {"extradps", PyValue::boolean(true), 86, 86 + 7 - 3},
      {"other", PyValue::integer(10), 53, 63},
      {"other", PyValue::integer(-100), 53, 53},
      {"workdps ", PyValue::integer(25), 53, 53 + 25},  // names match by their exact bytes
  };
  for (const auto& c : cases) {
    // mp_precision_context leaves its change in force and returns the earlier precision, so each
    // case needs its own scope to begin at `start` and to keep its result from reaching the next
    // one.
    PrecisionScope scope(c.start);
    auto old = mp_precision_context(c.name, c.value);
    ASSERT_TRUE(old.ok()) << c.name;
    EXPECT_EQ(*old, c.start) << c.name;
    EXPECT_EQ(mp_prec(), c.expected) << c.name << " " << c.start;
  }
}

TEST(MpPrecisionContext, FreshThreadStartsAt53) {
  // The starting value can only be relied on in a thread where nothing has set the precision. No
  // restore is needed, because the setting ends with the thread.
  on_fresh_thread([] {
    EXPECT_EQ(mp_prec(), 53u);
    auto old = mp_precision_context("workdps", PyValue::integer(25));
    ASSERT_TRUE(old.ok());
    EXPECT_EQ(*old, 53u);
    EXPECT_EQ(mp_prec(), 86u);
  });
}

TEST(MpPrecisionContext, NonNumberFailsAndKeepsPrecision) {
  PrecisionScope scope(70);
  // Text that spells a number is still not a number here. The start of 70 differs from both the
  // initial 53 and the 86 that 25 digits would give, so a reset or a partial update would show.
  auto old = mp_precision_context("workdps", str_value("25"));
  ASSERT_FALSE(old.ok());
  EXPECT_EQ(old.error(), PyError::type("a number is required"));
  EXPECT_EQ(mp_prec(), 70u);
}

// A procedure body that raises the precision and leaves by `exit`.
PyResult<PyValue> raised_precision_body(const PyError* exit) {
  // The guard is a local, so its destructor puts the old precision back after the return value has
  // been built, whichever return is taken. A failed entry passes its own error on.
  auto guard = MpPrecisionGuard::enter("workdps", PyValue::integer(25));
  if (!guard) return std::move(guard).error();
  EXPECT_EQ(mp_prec(), 86u);
  if (exit) return *exit;
  return PyValue::floating(1.0);
}

TEST(MpPrecisionGuard, RestoresOnEveryPathOut) {
  PrecisionScope scope(53);
  const PyError work_limit = PyError::unsupported("work limit");
  const PyError domain = PyError::value("math domain error");
  // The three calls cover a normal return and two kinds of error. Precision is read after each
  // one, as a single check at the end could not tell which path failed to restore it. The errors
  // must also come through the guard unchanged.
  EXPECT_TRUE(raised_precision_body(nullptr).ok());
  EXPECT_EQ(mp_prec(), 53u);
  EXPECT_EQ(raised_precision_body(&work_limit).error(), work_limit);
  EXPECT_EQ(mp_prec(), 53u);
  EXPECT_EQ(raised_precision_body(&domain).error(), domain);
  EXPECT_EQ(mp_prec(), 53u);
}

TEST(MpPrecisionGuard, FailedEntryChangesNothing) {
  PrecisionScope scope(60);
  // `guard` is still in scope when the precision is read, so 60 shows that the failed entry never
  // changed it, not that a destructor repaired it.
  auto guard = MpPrecisionGuard::enter("workdps", new_list_value({}));
  EXPECT_FALSE(guard.ok());
  EXPECT_EQ(mp_prec(), 60u);
}

TEST(MpfThreads, WorkingPrecisionIsPerThread) {
  std::barrier sync(2);
  auto worker = [&sync](int digits, std::uint64_t expected_bits) {
    // Each round takes and drops a new guard, so setting and restoring are both exercised while
    // the other thread does the same.
    for (int round = 0; round < 50; ++round) {
      auto guard = MpPrecisionGuard::enter("workdps", PyValue::integer(digits));
      ASSERT_TRUE(guard.ok());
      sync.arrive_and_wait();  // both threads now hold their own precision
      EXPECT_EQ(mp_prec(), expected_bits);
      PyValue sum = expect_value(mpf_binary(mpf_value(1.0), PyValue::integer(2), "+"));
      // 15 digits give 53 bits, which is below 54, so 1 + 2 comes back as a Float; 25 digits give
      // 86 bits and an Mpf. The result kind therefore shows which precision mpf_binary itself
      // used.
      EXPECT_EQ(sum.kind(), expected_bits < 54 ? Kind::Float : Kind::Mpf);
      // The second wait keeps both guards alive until both sums are done. The barrier opens only
      // when two threads have arrived, so the two must make the same number of waits per round.
      sync.arrive_and_wait();
    }
    EXPECT_EQ(mp_prec(), 53u);
  };
  std::thread low(worker, 15, 53);
  std::thread high(worker, 25, 86);
  low.join();
  high.join();
}

TEST(MpfBinary, ApplicabilityAndOperandErrors) {
  // An empty result means that another form may handle the operands: here neither is an Mpf, or
  // one is complex. A string or None beside an Mpf is different, since the Mpf form then answers
  // with the type error itself and puts the operator's text in the message.
  EXPECT_FALSE(mpf_binary(PyValue::integer(1), PyValue::integer(2), "+").has_value());
  EXPECT_FALSE(mpf_binary(mpf_value(1.0), PyValue::complex(1, 2), "+").has_value());
  EXPECT_FALSE(mpf_binary(PyValue::complex(1, 2), mpf_value(1.0), "*").has_value());
  EXPECT_EQ(expect_error(mpf_binary(mpf_value(1.0), str_value("a"), "+")),
            PyError::type("unsupported operand type(s) for +"));
  EXPECT_EQ(expect_error(mpf_binary(PyValue::none(), mpf_value(1.0), "**")),
            PyError::type("unsupported operand type(s) for **"));
}

TEST(MpfBinary, ResultKindFollowsWorkingPrecision) {
  {
    PrecisionScope scope(53);
    // At 53 bits the result fits a double exactly, so it comes back as a Float and not as an Mpf.
    PyValue sum = expect_value(mpf_binary(mpf_value(0.5), PyValue::integer(2), "+"));
    ASSERT_TRUE(sum.is(Kind::Float));
    EXPECT_EQ(sum.as_float(), 2.5);
  }
  PrecisionScope scope(86);
  // 1/3 carried at 192 bits plus 1: the sum is rounded once at 150 bits
  // (two words at mpf_binary's precision) and then to 86 bits.
  MpFloat third(192);
  mpfr_set_ui(third.get(), 1, MPFR_RNDN);
  mpfr_div_ui(third.get(), third.get(), 3, MPFR_RNDN);
  PyValue sum = expect_value(mpf_binary(new_mpf_value(std::move(third)), PyValue::integer(1), "+"));
  ASSERT_TRUE(sum.is(Kind::Mpf));
  const MpFloat& x = mpf_of(sum);
  // The precision is the width of the storage, not of the value. mpfr_min_prec gives the fewest
  // bits that represent the value exactly, so at most 86 shows that the lower bits were cleared;
  // it may be less when the last kept bits are zero.
  EXPECT_EQ(x.precision(), 192u);
  EXPECT_LE(mpfr_min_prec(x.get()), 86);
  // The reference 4/3 is rounded once, straight to 86 bits, so equality shows that the longer
  // route lost nothing. mpfr_cmp compares values and accepts different precisions. An mpfr_t has
  // no destructor, hence the explicit clear.
  mpfr_t expected;
  mpfr_init2(expected, 86);
  mpfr_set_ui(expected, 4, MPFR_RNDN);
  mpfr_div_ui(expected, expected, 3, MPFR_RNDN);
  EXPECT_EQ(mpfr_cmp(x.get(), expected), 0);
  mpfr_clear(expected);
}

TEST(MpfBinary, DivisionAndPowerEdges) {
  // With 53 bits the results come back as Floats, which is what lets the checks below use
  // as_float().
  PrecisionScope scope(53);
  const PyValue zero = mpf_value(0.0);
  const PyValue minus_two = mpf_value(-2.0);
  EXPECT_EQ(expect_error(mpf_binary(mpf_value(1.0), zero, "/")), PyError::zero_division());
  // A zero divisor is reported even when the dividend is NaN, so that test has to come before NaN
  // is passed on.
  EXPECT_EQ(expect_error(mpf_binary(PyValue::floating(NAN), zero, "/")), PyError::zero_division());
  EXPECT_EQ(expect_error(mpf_binary(zero, PyValue::integer(-1), "**")), PyError::zero_division());
  EXPECT_EQ(expect_error(mpf_binary(zero, PyValue::floating(-0.5), "**")), PyError::zero_division());
  EXPECT_EQ(expect_error(mpf_binary(zero, PyValue::floating(-INFINITY), "**")), PyError::zero_division());
  // A zero base gives 0.0 for a NaN exponent, unlike the C function pow, which gives NaN. Only
  // negative exponents, minus infinity included, count as division by zero.
  EXPECT_EQ(expect_value(mpf_binary(zero, PyValue::floating(NAN), "**")).as_float(), 0.0);
  EXPECT_EQ(expect_value(mpf_binary(zero, PyValue::floating(INFINITY), "**")).as_float(), 0.0);
  EXPECT_EQ(expect_value(mpf_binary(zero, PyValue::integer(0), "**")).as_float(), 1.0);
  EXPECT_EQ(expect_value(mpf_binary(minus_two, PyValue::integer(3), "**")).as_float(), -8.0);
  EXPECT_EQ(expect_value(mpf_binary(minus_two, PyValue::integer(-2), "**")).as_float(), 0.25);
  const PyError complex_power = PyError::unsupported("a complex power (mpc) of a negative mpf");
  EXPECT_EQ(expect_error(mpf_binary(minus_two, PyValue::floating(0.5), "**")), complex_power);
  // 2^70 is a whole number, yet as a BigInt exponent of a negative base it gets the same error as
  // 0.5. The small integers 3 and -2 above are computed with the right sign.
  EXPECT_EQ(expect_error(mpf_binary(minus_two, new_int_value(BigInt(1) << 70), "**")), complex_power);
  EXPECT_EQ(expect_error(mpf_binary(mpf_value(-INFINITY), PyValue::floating(0.5), "**")), complex_power);
  // NaN is not a negative base, so it yields NaN instead of the complex power error.
  EXPECT_TRUE(std::isnan(expect_value(mpf_binary(mpf_value(NAN), PyValue::floating(0.5), "**")).as_float()));
  // With the Mpf on the right the operands must keep their order: 7 - 2 is 5 and 7 / 2 is 3.5,
  // where a swap would give -5 and about 0.29.
  EXPECT_EQ(expect_value(mpf_binary(PyValue::integer(7), mpf_value(2.0), "-")).as_float(), 5.0);
  EXPECT_EQ(expect_value(mpf_binary(PyValue::integer(7), mpf_value(2.0), "/")).as_float(), 3.5);
  EXPECT_EQ(expect_value(mpf_binary(PyValue::boolean(true), mpf_value(3.0), "*")).as_float(), 3.0);
}

TEST(MpfBinary, RealPowerIsCorrectlyRoundedAtWorkingPrecision) {
  PrecisionScope scope(86);
  PyValue root = expect_value(mpf_binary(mpf_value(2.0), PyValue::floating(0.5), "**"));
  ASSERT_TRUE(root.is(Kind::Mpf));
  mpfr_t expected;
  mpfr_init2(expected, 86);
  // MPFR rounds the square root correctly at 86 bits, so the general power must agree with it to
  // the last bit.
  mpfr_sqrt_ui(expected, 2, MPFR_RNDN);
  EXPECT_EQ(mpfr_cmp(mpf_of(root).get(), expected), 0);
  mpfr_clear(expected);
  EXPECT_TRUE(mpf_constants_cache_created());
}

TEST(MpfConvert, ValueToMpf) {
  PrecisionScope scope(53);
  // The source is much wider than the working precision of 53, so keeping 256 bits shows that
  // converting an Mpf does not round it.
  MpFloat wide(256);
  mpfr_const_pi(wide.get(), MPFR_RNDN);
  auto kept = value_to_mpf(new_mpf_value(std::move(wide)));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->precision(), 256u);

  // Other numbers become 64-bit values whatever the working precision. The double 0.1 fits in
  // that, so the comparison is with the double itself and not with the decimal 0.1.
  auto tenth = value_to_mpf(PyValue::floating(0.1));
  ASSERT_TRUE(tenth);
  EXPECT_EQ(tenth->precision(), 64u);
  EXPECT_EQ(mpfr_cmp_d(tenth->get(), 0.1), 0);

  auto third = value_to_mpf(new_fraction_value(Rational(1, 3)));
  ASSERT_TRUE(third);
  mpfr_t expected;
  mpfr_init2(expected, 64);
  mpfr_set_ui(expected, 1, MPFR_RNDN);
  mpfr_div_ui(expected, expected, 3, MPFR_RNDN);
  EXPECT_EQ(mpfr_cmp(third->get(), expected), 0);
  mpfr_clear(expected);

  auto big = value_to_mpf(new_int_value((BigInt(1) << 100) + 1));
  ASSERT_TRUE(big);
  EXPECT_EQ(mpfr_cmp_ui_2exp(big->get(), 1, 100), 0);  // rounded to 64 bits

  // The magnitude 2^63 does not fit in int64_t, so a conversion that negated the integer first
  // would overflow.
  auto int_min = value_to_mpf(PyValue::integer(INT64_MIN));
  ASSERT_TRUE(int_min);
  EXPECT_EQ(mpfr_cmp_si(int_min->get(), INT64_MIN), 0);

  // A complex number is refused even with a zero imaginary part, and text is not parsed.
  EXPECT_FALSE(value_to_mpf(PyValue::complex(1, 0)));
  EXPECT_FALSE(value_to_mpf(str_value("1")));
  EXPECT_FALSE(value_to_mpf(PyValue::none()));
}

TEST(MpfConvert, ToDoubleRoundsTiesToEven) {
  // 128 bits hold the sums below exactly, so the only rounding under test is the one in
  // mpf_to_f64.
  MpFloat x(128);
  mpfr_set_ui_2exp(x.get(), 1, -53, MPFR_RNDN);
  mpfr_add_ui(x.get(), x.get(), 1, MPFR_RNDN);  // 1 + 2^-53: a tie
  EXPECT_EQ(mpf_to_f64(x), 1.0);
  mpfr_set_ui_2exp(x.get(), 3, -54, MPFR_RNDN);
  mpfr_add_ui(x.get(), x.get(), 1, MPFR_RNDN);  // 1 + 3 * 2^-54: above the tie
  EXPECT_EQ(mpf_to_f64(x), std::nextafter(1.0, 2.0));
  // MPFR keeps the sign of zero, but the conversion gives a positive zero.
  mpfr_set_zero(x.get(), -1);
  EXPECT_FALSE(std::signbit(mpf_to_f64(x)));
  mpfr_set_inf(x.get(), -1);
  EXPECT_EQ(mpf_to_f64(x), -INFINITY);
  mpfr_set_ui_2exp(x.get(), 1, -1080, MPFR_RNDN);
  EXPECT_EQ(mpf_to_f64(x), 0.0);  // below half the smallest subnormal
  mpfr_set_ui_2exp(x.get(), 3, -1076, MPFR_RNDN);
  EXPECT_EQ(mpf_to_f64(x), std::ldexp(1.0, -1074));  // 0.75 of the smallest subnormal
}

TEST(MpfConvert, RuntimeReadsMpfValues) {
  EXPECT_EQ(value_repr(mpf_value(1.5)), "mpf('1.5')");
  EXPECT_EQ(value_repr(mpf_value(-0.0)), "mpf('0.0')");
  EXPECT_EQ(value_repr(new_list_value({mpf_value(INFINITY)})), "[mpf('inf')]");
  MpFloat third(192);
  mpfr_set_ui(third.get(), 1, MPFR_RNDN);
  mpfr_div_ui(third.get(), third.get(), 3, MPFR_RNDN);
  PyValue v = new_mpf_value(std::move(third));
  // The bits of 1/3 alternate, so its 192-bit value lies far from a tie between doubles, and
  // rounding it again gives the same double as 1.0 / 3.0.
  auto d = value_to_float(v);
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(*d, 1.0 / 3.0);
  auto c = value_to_complex(v);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->re, 1.0 / 3.0);
  EXPECT_EQ(c->im, 0.0);
}

TEST(MpfRound, CarryOutOfTheTopWord) {
  MpFloat ones(128);
  // 2^128 needs a single bit and 2^128 - 1 exactly 128, so both steps are exact. MPFR scales the
  // significand into [1/2, 1), which is why the exponent is 128.
  mpfr_set_ui_2exp(ones.get(), 1, 128, MPFR_RNDN);
  mpfr_sub_ui(ones.get(), ones.get(), 1, MPFR_RNDN);  // 128 set bits, exponent 128
  ASSERT_EQ(mpfr_get_exp(ones.get()), 128);
  // The dropped 42 bits are ones, so the value rounds up and the carry runs through the 86 kept
  // ones. What remains is 2^128: one set bit and an exponent of 129. The storage stays 128 bits
  // wide.
  round_mpf_bits(ones, 86);
  EXPECT_EQ(ones.precision(), 128u);
  EXPECT_EQ(mpfr_get_exp(ones.get()), 129);
  EXPECT_EQ(mpfr_cmp_ui_2exp(ones.get(), 1, 128), 0);
  EXPECT_EQ(mpfr_min_prec(ones.get()), 1);
}

TEST(MpfRound, TiesGoToEven) {
  MpFloat x(128);
  // 2^86 + 1 has 87 bits: the guard is set, nothing after it, the last kept bit is 0.
  mpfr_set_ui_2exp(x.get(), 1, 86, MPFR_RNDN);
  mpfr_add_ui(x.get(), x.get(), 1, MPFR_RNDN);
  // At 86 bits the neighbours of 2^86 + 1 are 2^86 and 2^86 + 2, equally far away; the even last
  // bit belongs to 2^86.
  round_mpf_bits(x, 86);
  EXPECT_EQ(mpfr_cmp_ui_2exp(x.get(), 1, 86), 0);
  mpfr_set_ui_2exp(x.get(), 1, 86, MPFR_RNDN);
  mpfr_add_ui(x.get(), x.get(), 3, MPFR_RNDN);  // last kept bit odd, guard set: rounds up
  round_mpf_bits(x, 86);
  mpfr_t expected;
  // 2^86 + 3 lies midway between 2^86 + 2 and 2^86 + 4, and the latter has the even last bit. The
  // reference has 128 bits so that it holds this sum exactly.
  mpfr_init2(expected, 128);
  mpfr_set_ui_2exp(expected, 1, 86, MPFR_RNDN);
  mpfr_add_ui(expected, expected, 4, MPFR_RNDN);
  EXPECT_EQ(mpfr_cmp(x.get(), expected), 0);
  mpfr_clear(expected);
}

TEST(MpfCompare, ExactAndUnordered) {
  struct Case {
    PyValue a, b;
    MpfOrder expected;
  };
  // `expected` is the order of `a` relative to `b`, with the Mpf on either side. Zeros compare
  // equal whatever their sign, and NaN or a non-number gives Unordered, not an error.
  const Case cases[] = {
      {mpf_value(1.0), PyValue::integer(1), MpfOrder::Equal},
      {mpf_value(0.0), PyValue::floating(-0.0), MpfOrder::Equal},
      {mpf_value(-0.0), PyValue::integer(0), MpfOrder::Equal},
      {mpf_value(INFINITY), PyValue::floating(1e308), MpfOrder::Greater},
      {mpf_value(-INFINITY), mpf_value(-INFINITY), MpfOrder::Equal},
      {PyValue::integer(2), mpf_value(2.5), MpfOrder::Less},
      {mpf_value(0.5), new_fraction_value(Rational(1, 2)), MpfOrder::Equal},
      {mpf_value(NAN), mpf_value(NAN), MpfOrder::Unordered},
      {mpf_value(1.0), PyValue::floating(NAN), MpfOrder::Unordered},
      {mpf_value(1.0), str_value("1"), MpfOrder::Unordered},
      {PyValue::none(), mpf_value(1.0), MpfOrder::Unordered},
  };
  for (const auto& c : cases) EXPECT_EQ(mpf_cmp(c.a, c.b), c.expected);
  EXPECT_TRUE(mpf_eq(mpf_value(3.0), PyValue::floating(3.0)));
  // An Unordered result makes both mpf_eq and mpf_lt false, so a false mpf_lt does not imply
  // greater or equal.
  EXPECT_FALSE(mpf_eq(mpf_value(NAN), mpf_value(NAN)));
  EXPECT_TRUE(mpf_lt(mpf_value(-1.0), PyValue::boolean(false)));
  EXPECT_FALSE(mpf_lt(mpf_value(NAN), PyValue::integer(1)));
  EXPECT_EQ(mpf_unordered_error(), PyError::unsupported("nan or not a number"));
}

TEST(MpfUnary, TruthNegationAbs) {
  EXPECT_FALSE(py_truth(mpf_value(0.0)));
  EXPECT_FALSE(py_truth(mpf_value(-0.0)));
  // Truth means "not zero", so NaN is true while both zeros are false.
  EXPECT_TRUE(py_truth(mpf_value(NAN)));
  EXPECT_TRUE(py_truth(mpf_value(-INFINITY)));
  EXPECT_TRUE(py_truth(mpf_value(1e-300)));
  {
    PrecisionScope scope(53);
    // Negation and absolute value follow the same result rule as the binary operators: a Float at
    // 53 bits, an Mpf at 86.
    PyValue neg = mpf_neg(mpf_value(1.5));
    ASSERT_TRUE(neg.is(Kind::Float));
    EXPECT_EQ(neg.as_float(), -1.5);
    EXPECT_EQ(mpf_abs(mpf_value(-2.25)).as_float(), 2.25);
  }
  PrecisionScope scope(86);
  PyValue neg = mpf_neg(mpf_value(1.5));
  ASSERT_TRUE(neg.is(Kind::Mpf));
  EXPECT_EQ(mpf_to_f64(mpf_of(neg)), -1.5);
  EXPECT_EQ(mpf_to_f64(mpf_of(mpf_abs(neg))), 1.5);
}

TEST(MpfConstantsCache, CreatedOnFirstUseAndBorrowedExclusively) {
  // An earlier test may already have created the cache on the main thread, so only a new thread
  // can show that it is absent at first.
  on_fresh_thread([] {
    EXPECT_FALSE(mpf_constants_cache_created());
    // The number needs 74 bits, more than a 64-bit word but within 128, so it is parsed without
    // rounding and must equal the integer exactly.
    MpFloat parsed = mpf_from_decimal("-12345678901234567890123", 128);
    EXPECT_TRUE(mpf_constants_cache_created());
    mpz_class expected("-12345678901234567890123");
    EXPECT_EQ(mpfr_cmp_z(parsed.get(), expected.get_mpz_t()), 0);
    {
      // While `first` lives, neither a second borrow nor dropping the cache is allowed. The inner
      // block ends the borrow, which is what makes the drop after it legal.
      MpfConstantsBorrow first;
      EXPECT_THROW(MpfConstantsBorrow second, InternalDefect);
      EXPECT_THROW(drop_mpf_constants_cache(), InternalDefect);
    }
    drop_mpf_constants_cache();
    EXPECT_FALSE(mpf_constants_cache_created());
    // Dropping is not final: the next use creates the cache again.
    MpFloat again = mpf_from_decimal("7", 64);
    EXPECT_EQ(mpfr_cmp_ui(again.get(), 7), 0);
    EXPECT_TRUE(mpf_constants_cache_created());
  });
}

TEST(MpfPrecisionCap, HugeWorkingPrecisionFailsCleanly) {
  PrecisionScope scope(UINT64_MAX);
  EXPECT_EQ(expect_error(mpf_binary(mpf_value(1.0), PyValue::integer(1), "+")).kind, PyErrorKind::Unsupported);
  // mpf_neg returns a plain PyValue with no place for an error, so it must still deliver an Mpf at
  // a precision that mpf_binary refuses.
  EXPECT_TRUE(mpf_neg(mpf_value(1.0)).is(Kind::Mpf));
}

}  // namespace
}  // namespace qv
