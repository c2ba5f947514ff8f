// Numerical integration: reference integrals, interval handling, guarded ends,
// the work limit, and complex(re, im).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "py/arith.h"
#include "py/math_call.h"
#include "py/work_limit.h"
#include "pymp/complex.h"
#include "pymp/quad.h"
#include "pympf/precision.h"

namespace qv {
namespace {

using RealFunction = std::function<double(double)>;

// Wraps a plain double function as a callable value. The optional counter goes up before the
// function runs, so a function that reads the same counter sees the current call included. The
// counter is held by pointer and must outlive the value.
PyValue real_function(RealFunction fn, int* calls = nullptr) {
  return new_function_value([fn = std::move(fn), calls](std::span<const PyValue> args) -> PyResult<PyValue> {
    if (calls) ++*calls;
    return PyValue::floating(fn(args[0].as_float()));
  });
}

PyValue points(std::initializer_list<double> xs) {
  ValueVec items;
  for (double x : xs) items.push_back(PyValue::floating(x));
  return new_list_value(std::move(items));
}

// mp_quad takes its arguments as a span, so the array has to live until the call returns.
PyResult<PyValue> quad(const PyValue& f, const PyValue& pts) {
  const PyValue args[] = {f, pts};
  return mp_quad(args);
}

// Runs the body at a working precision given in decimal digits.
template <class Body>
void at_workdps(int digits, Body body) {
  // The guard holds the new precision until it goes out of scope, so the body has to run inside
  // this function. If entering fails, the assertion leaves only this helper, and the caller
  // carries on without the body having run.
  auto guard = MpPrecisionGuard::enter("workdps", PyValue::integer(digits));
  ASSERT_TRUE(guard.ok());
  body();
}

// The table is built once, on first use, and is only read afterwards, so the threads of a later
// test can share it. Lookups use at(), which throws on an unknown name instead of adding an empty
// function.
const std::map<std::string, RealFunction>& integrands() {
  static const std::map<std::string, RealFunction> table = {
      {"exp_neg_sq", [](double x) { return std::exp(-x * x); }},
      {"inv_sqrt_x_minus_1", [](double x) { return 1.0 / std::sqrt(x - 1.0); }},
      {"inv_sqrt", [](double x) { return 1.0 / std::sqrt(x); }},
      {"log", [](double x) { return std::log(x); }},
      {"sin", [](double x) { return std::sin(x); }},
      {"cube", [](double x) { return x * x * x; }},
      {"semicircle", [](double x) { return std::sqrt(1.0 - x * x); }},
      {"speed_time", [](double v) { return 1000.0 / (v * (0.9 - 0.0004 * v * v)); }},
      {"lorentz", [](double x) { return 1.0 / (1.0 + x * x); }},
      {"exp_neg", [](double x) { return std::exp(-x); }},
      {"inv_sq", [](double x) { return 1.0 / (x * x); }},
      {"gauss_half", [](double x) { return std::exp(-x * x / 2.0); }},
  };
  return table;
}

// Returns cos x + i sin x, giving the reference test an integrand whose values are complex.
PyValue exp_i_function() {
  return new_function_value([](std::span<const PyValue> args) -> PyResult<PyValue> {
    double x = args[0].as_float();
    return PyValue::complex(std::cos(x), std::sin(x));
  });
}

// The ends stay as text until they are used, where std::stod also accepts infinities. A nonzero im
// marks the rows whose result must be complex.
struct ReferenceRow {
  std::string name, a, b;
  double re, im, tolerance;
};

// Blank lines and lines starting with '#' are skipped. A file that cannot be opened gives an empty
// list, not an error, so the caller has to check the number of rows.
std::vector<ReferenceRow> reference_rows() {
  std::ifstream in(std::string(TORVYN_TEST_DATA_DIR) + "/quad_reference.tsv");
  std::vector<ReferenceRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    ReferenceRow row;
    std::string re, im, tolerance;
    std::getline(fields, row.name, '\t');
    std::getline(fields, row.a, '\t');
    std::getline(fields, row.b, '\t');
    std::getline(fields, re, '\t');
    std::getline(fields, im, '\t');
    std::getline(fields, tolerance, '\t');
    row.re = std::stod(re);
    row.im = std::stod(im);
    row.tolerance = std::stod(tolerance);
    rows.push_back(row);
  }
  return rows;
}

TEST(MpQuad, AgreesWithReferenceIntegrals) {
  const auto rows = reference_rows();
  ASSERT_GE(rows.size(), 15u);
  for (int digits : {15, 25}) {
    at_workdps(digits, [&] {
      for (const auto& row : rows) {
        PyValue f = row.name == "exp_i" ? exp_i_function() : real_function(integrands().at(row.name));
        auto result = quad(f, points({std::stod(row.a), std::stod(row.b)}));
        ASSERT_TRUE(result.ok()) << row.name << " " << result.error().debug_text();
        std::complex<double> got = result->is(Kind::Complex) ? std::complex<double>(result->real(), result->imag())
                                                             : std::complex<double>(result->as_float(), 0.0);
        // The kind is part of the expectation: an integral with no imaginary part must come back
        // as a Float, not as a complex number with a zero part.
        EXPECT_EQ(result->is(Kind::Complex), row.im != 0.0) << row.name;
        // The tolerance is relative for integrals larger than 1 in size and absolute below that: a
        // reference of 50 allows 50 times the row's tolerance, one of 0.01 allows the tolerance
        // itself.
        const double expected_size = std::max(1.0, std::abs(std::complex<double>(row.re, row.im)));
        EXPECT_LE(std::abs(got - std::complex<double>(row.re, row.im)), row.tolerance * expected_size)
            << row.name << " [" << row.a << ", " << row.b << "] at " << digits << " digits: " << got.real() << " "
            << got.imag();
      }
    });
  }
}

// Counts the calls and forwards them, leaving results and errors unchanged. It keeps its own copy
// of f but refers to the caller's counter, which must outlive the integration.
PyValue counted(const PyValue& f, int& calls) {
  return new_function_value([f, &calls](std::span<const PyValue> args) {
    ++calls;
    return f.payload<PyFunction>().call(args);
  });
}

double as_double(const PyResult<PyValue>& r) {
  EXPECT_TRUE(r.ok()) << r.error().debug_text();
  EXPECT_TRUE(r.ok() && r->is(Kind::Float));
  // NaN compares unequal to everything, so a caller's check also fails after a bad result, and no
  // value is read from a failed one.
  return r.ok() && r->is(Kind::Float) ? r->as_float() : NAN;
}

// Equal ends give a positive zero before the integrand is looked at, so even a value that cannot
// be called is accepted. Equal infinities need this too, since their difference would be NaN. The
// last check shows that differing ends do require a callable.
TEST(MpQuad, EmptyIntervalsNeverCallTheIntegrand) {
  for (const PyValue& not_callable : {PyValue::integer(3), new_str_value("f"), PyValue::none()}) {
    auto r = quad(not_callable, points({2.5, 2.5}));
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->is(Kind::Float));
    EXPECT_EQ(r->as_float(), 0.0);
    EXPECT_FALSE(std::signbit(r->as_float()));
  }
  int calls = 0;
  PyValue f = real_function([](double) { return 1.0; }, &calls);
  EXPECT_EQ(as_double(quad(f, points({INFINITY, INFINITY}))), 0.0);
  EXPECT_EQ(as_double(quad(f, points({-INFINITY, -INFINITY}))), 0.0);
  EXPECT_EQ(as_double(quad(f, points({4.0, 4.0, 4.0}))), 0.0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(quad(PyValue::integer(3), points({0.0, 1.0})).error(), PyError::type("object is not callable"));
}

TEST(MpQuad, ConsecutiveIntervalsAddUp) {
  PyValue f = real_function([](double x) { return std::exp(x) * std::cos(3 * x); });
  // The points form a chain: 0 to 1, 1 to 1 and 1 to 2. The middle piece adds 0, so the total must
  // equal the sum of the other two exactly.
  const double whole = as_double(quad(f, points({0.0, 1.0, 1.0, 2.0})));
  EXPECT_EQ(whole, as_double(quad(f, points({0.0, 1.0}))) + as_double(quad(f, points({1.0, 2.0}))));
  // Integers, fractions and booleans serve as points: 0, 1/2 and True, which is 1. The split at
  // 1/2 uses other nodes than the whole interval, hence a tolerance instead of equality.
  const PyValue tuple_points = new_tuple_value({PyValue::integer(0), new_fraction_value(Rational(1, 2)),
                                                PyValue::boolean(true)});
  EXPECT_NEAR(as_double(quad(f, tuple_points)), as_double(quad(f, points({0.0, 1.0}))), 1e-15);
}

// Covers finite intervals and those with one infinite end. Exact equality holds only if the
// reversed interval is worked out on the same nodes, with the sign changed at the end.
TEST(MpQuad, ReversedEndsNegateOnBothRules) {
  PyValue f = real_function([](double x) { return 1.0 / (1.0 + x * x * x * x); });
  EXPECT_EQ(as_double(quad(f, points({3.0, -1.0}))), -as_double(quad(f, points({-1.0, 3.0}))));
  EXPECT_EQ(as_double(quad(f, points({INFINITY, 2.0}))), -as_double(quad(f, points({2.0, INFINITY}))));
  EXPECT_EQ(as_double(quad(f, points({2.0, -INFINITY}))), -as_double(quad(f, points({-INFINITY, 2.0}))));
}

TEST(MpQuad, SingularEndNodesCountAsZero) {
  // 1 / sqrt(x - 1) fails where x - 1 is 0.0 (as Python's division does) and
  // is infinite nowhere else; nodes that fall onto 1 in doubles count as 0.
  int calls_at_end = 0;
  PyValue f = new_function_value([&calls_at_end](std::span<const PyValue> args) -> PyResult<PyValue> {
    const double shifted = args[0].as_float() - 1.0;
    if (shifted == 0.0) {
      ++calls_at_end;
      return PyError::zero_division();
    }
    return PyValue::floating(1.0 / std::sqrt(shifted));
  });
  for (int digits : {15, 25}) {
    // Doubles just above 1 are about 2.2e-16 apart, and the integral over that first gap is 2 *
    // sqrt(2.2e-16), about 3e-8. That is the share lost when nodes fall onto the end, and so the
    // tolerance. Near 0 doubles are much denser, so the pole below allows only 1e-9.
    at_workdps(digits, [&] { EXPECT_NEAR(as_double(quad(f, points({1.0, 2.0}))), 2.0, 3e-8); });
  }
  // Shows that some node really landed on the end; otherwise the test could pass without meeting
  // the failing case.
  EXPECT_GT(calls_at_end, 0);
  // A node beyond the end that gives an infinity also counts as 0.
  PyValue pole = real_function([](double x) { return x == 0.0 ? INFINITY : 1.0 / std::sqrt(x); });
  EXPECT_NEAR(as_double(quad(pole, points({0.0, 1.0}))), 2.0, 1e-9);
  // Strictly inside the interval a failure ends the integration.
  PyValue inner_fault = new_function_value([](std::span<const PyValue> args) -> PyResult<PyValue> {
    if (args[0].as_float() > 0.7) return PyError::value("math domain error");
    return PyValue::floating(1.0);
  });
  EXPECT_EQ(quad(inner_fault, points({0.0, 1.0})).error(), PyError::value("math domain error"));
}

// Complex values whose imaginary parts are zero add up to a Float. In the mixed case the imaginary
// part is 0 on the left half and 1 on the right, so the result must be Complex.
TEST(MpQuad, ResultKindAndInputErrors) {
  PyValue real_complex = new_function_value([](std::span<const PyValue> args) -> PyResult<PyValue> {
    return PyValue::complex(args[0].as_float(), 0.0);
  });
  EXPECT_NEAR(as_double(quad(real_complex, points({0.0, 2.0}))), 2.0, 1e-15);
  PyValue bump = new_function_value([](std::span<const PyValue> args) -> PyResult<PyValue> {
    return PyValue::complex(1.0, args[0].as_float() > 0.5 ? 1.0 : 0.0);
  });
  auto mixed = quad(bump, points({0.0, 1.0}));
  ASSERT_TRUE(mixed.ok());
  EXPECT_TRUE(mixed->is(Kind::Complex));

  PyValue one = real_function([](double) { return 1.0; });
  PyValue text = new_function_value([](std::span<const PyValue>) -> PyResult<PyValue> { return new_str_value("x"); });
  struct Case {
    PyValue f, pts;
    PyError expected;
  };
  // Bad points, bad integrand values and an integrand that cannot be called each have their own
  // error. The text integrand is tried on a finite and on an infinite interval.
  const Case cases[] = {
      {one, PyValue::integer(5), PyError::type("object is not iterable")},
      {one, new_list_value({PyValue::integer(0), new_str_value("1")}), PyError::type("a number is required")},
      {one, points({1.0}), PyError::type("quad needs at least two points")},
      {one, new_list_value({}), PyError::type("quad needs at least two points")},
      {text, points({0.0, 1.0}), PyError::type("a number is required")},
      {text, points({0.0, INFINITY}), PyError::type("a number is required")},
      {new_list_value({}), points({0.0, INFINITY}), PyError::type("object is not callable")},
  };
  for (const auto& c : cases) EXPECT_EQ(quad(c.f, c.pts).error(), c.expected);
}

// The integrand 1e-308 brings the results back to ordinary size: a width of 1e308 gives 1.0 and
// one of 0.7e308 gives 0.7. From -1.5e308 to 1.5e308 the width is 3e308, above the largest double
// of about 1.8e308, so that must be Overflow.
TEST(MpQuad, IntervalsNearTheWidthOfTheDoubleRangeStayReal) {
  // Node weights there exceed the largest double unless formed with care; a
  // real integrand must still give a finite Float, not NaN parts, and an
  // interval whose weights cannot be held at all is Overflow.
  PyValue tiny = real_function([](double) { return 1e-308; });
  for (int digits : {15, 25}) {
    at_workdps(digits, [&] {
      EXPECT_NEAR(as_double(quad(tiny, points({0.0, 1e308}))), 1.0, 1e-12);
      EXPECT_NEAR(as_double(quad(tiny, points({1e308, 1.7e308}))), 0.7, 1e-12);
      EXPECT_NEAR(as_double(quad(tiny, points({-1e308, -0.9e308}))), 0.1, 1e-12);
      EXPECT_EQ(quad(tiny, points({-1.5e308, 1.5e308})).error(), PyError::overflow());
      // The same chain of points split at 1e308 keeps each piece within range, and the parts add
      // up to 1.0 + 0.7.
      EXPECT_NEAR(as_double(quad(tiny, points({0.0, 1e308, 1.7e308}))), 1.7, 1e-12);
    });
  }
}

// NaN is not equal to itself or to 1.0, so the interval does not count as empty: the integrand is
// called, and the NaN nodes lead to a complex result with both parts NaN.
TEST(MpQuad, NanPointGivesNanComplex) {
  int calls = 0;
  auto r = quad(real_function([](double) { return 1.0; }, &calls), points({NAN, 1.0}));
  ASSERT_TRUE(r.ok());
  ASSERT_TRUE(r->is(Kind::Complex));
  EXPECT_TRUE(std::isnan(r->real()));
  EXPECT_TRUE(std::isnan(r->imag()));
  EXPECT_GT(calls, 0);
}

// The settings follow from the precision in bits: at 86 bits eps is 2^-88, two bits finer, and tol
// is 2^-96, ten bits finer. Even a precision of 1 bit keeps 6 levels.
TEST(MpQuad, LevelsFollowTheWorkingPrecision) {
  EXPECT_EQ(quad_settings(53).max_level, 6);
  EXPECT_EQ(quad_settings(86).max_level, 7);
  EXPECT_EQ(quad_settings(86).eps, std::ldexp(1.0, -88));
  EXPECT_EQ(quad_settings(86).tol, std::ldexp(1.0, -96));
  EXPECT_EQ(quad_settings(1).max_level, 6);
  // An integrand that never settles runs every level: more levels, more calls.
  auto calls_at = [](int digits) {
    int calls = 0;
    // The wrapper raises the counter before this function reads it, so the values cycle through
    // 0.25, 0.5 and 0 whatever x is. Successive levels therefore do not agree, and the integration
    // cannot stop early.
    PyValue noisy = real_function([&calls](double) { return (calls % 3) * 0.25; }, &calls);
    at_workdps(digits, [&] { EXPECT_TRUE(quad(noisy, points({0.0, 1.0})).ok()); });
    return calls;
  };
  const int calls_53 = calls_at(15);
  const int calls_86 = calls_at(25);
  EXPECT_GT(calls_86, calls_53);
  // 20 << 8 is 5120, a ceiling that keeps the number of nodes from growing unnoticed.
  EXPECT_LT(calls_86, 20 << 8);
}

// An integrand that spends one work step per call, as a counted operation would.
PyValue counting_integrand() {
  return new_function_value([](std::span<const PyValue> args) -> PyResult<PyValue> {
    // The step is counted before the value is worked out, and once the allowance is spent the call
    // returns the limit error in place of a number.
    if (work_step_exceeds_limit()) return work_limit_error();
    return PyValue::floating(std::exp(-args[0].as_float()));
  });
}

// First runs without an allowance and compares steps with calls, then sets a small allowance and
// checks that the integration stops with the limit error.
TEST(MpQuad, WorkLimitEndsTheIntegrationAndPrecisionIsRestored) {
  // The counter runs on across integrations, so only the difference is meaningful. It equals the
  // number of calls, which means the integrator spends no steps of its own.
  const std::uint64_t before = work_steps();
  int calls = 0;
  auto done = quad(counted(counting_integrand(), calls), points({0.0, 1.0, INFINITY}));
  ASSERT_TRUE(done.ok());
  EXPECT_EQ(work_steps() - before, static_cast<std::uint64_t>(calls));

  work_limit_arm_allowance(40);
  // The lambda is called on the spot so that the guard is gone before mp_prec is read below; the
  // precision must be back at 53 bits even though the integration ended in an error.
  auto stopped = [] {
    auto guard = MpPrecisionGuard::enter("workdps", PyValue::integer(25));
    if (!guard) return PyResult<PyValue>(std::move(guard).error());
    return quad(counting_integrand(), points({0.0, 1.0}));
  }();
  EXPECT_EQ(stopped.error(), work_limit_error());
  EXPECT_EQ(mp_prec(), 53u);
  EXPECT_TRUE(work_limit_take_hit());
  // The allowance outlives this block, so it is taken away here; otherwise later tests would run
  // against it.
  work_limit_disarm();
}

// exp(-(x * x)) through the runtime's operators, as a procedure writes it.
PyValue runtime_gaussian() {
  // Each operator's error is returned unchanged. That is how a limit hit inside the multiplication
  // reaches the integrator as the limit error and not as some other failure.
  return new_function_value([](std::span<const PyValue> args) -> PyResult<PyValue> {
    auto square = py_mul(args[0], args[0]);
    if (!square) return square;
    auto negated = py_neg(*square);
    if (!negated) return negated;
    return math_call("exp", *negated);
  });
}

TEST(MpQuad, RuntimeOperatorsInTheIntegrandCountTheirSteps) {
  int calls = 0;
  const std::uint64_t before = work_steps();
  double value = 0;
  at_workdps(25, [&] { value = as_double(quad(counted(runtime_gaussian(), calls), points({0.0, 1.0}))); });
  EXPECT_NEAR(value, 0.746824132812427025399467436132, 1e-15);
  EXPECT_EQ(work_steps() - before, static_cast<std::uint64_t>(calls));  // one product per call

  // Half the steps of the full run is enough to start but not to finish, so the limit is reached
  // inside a multiplication, part of the way through.
  work_limit_arm_allowance(static_cast<std::uint64_t>(calls) / 2);
  at_workdps(25, [&] { EXPECT_EQ(quad(runtime_gaussian(), points({0.0, 1.0})).error(), work_limit_error()); });
  EXPECT_TRUE(work_limit_take_hit());
  work_limit_disarm();
  EXPECT_EQ(mp_prec(), 53u);
}

// A division by zero at an end node counts as 0, but the limit error must not be treated that way:
// it has to end the integration even when it comes from the node at 1.0.
TEST(MpQuad, WorkLimitAtAnEndNodeIsNotSwallowed) {
  PyValue f = new_function_value([](std::span<const PyValue> args) -> PyResult<PyValue> {
    if (args[0].as_float() == 1.0) return work_limit_error();
    return PyValue::floating(1.0 / std::sqrt(args[0].as_float() - 1.0));
  });
  EXPECT_EQ(quad(f, points({1.0, 2.0})).error(), work_limit_error());
}

// Two threads integrate at different precisions at the same time, and each must get exactly the
// value found for its precision alone. A precision shared between threads would let one change the
// other's settings.
TEST(MpQuad, ThreadsIntegrateAtTheirOwnPrecision) {
  PyValue f = real_function(integrands().at("inv_sqrt"));
  double alone_15 = 0, alone_25 = 0;
  at_workdps(15, [&] { alone_15 = as_double(quad(f, points({0.0, 1.0}))); });
  at_workdps(25, [&] { alone_25 = as_double(quad(f, points({0.0, 1.0}))); });
  // The two precisions have to give different values here; if they agreed, a mix-up between the
  // threads could not be seen.
  ASSERT_NE(alone_15, alone_25);
  auto worker = [](int digits, double* out) {
    PyValue g = real_function(integrands().at("inv_sqrt"));  // values stay on their thread
    // Twenty rounds make it likelier that the threads overlap, with the precision entered and left
    // again in each round.
    for (int i = 0; i < 20; ++i) at_workdps(digits, [&] { *out = as_double(quad(g, points({0.0, 1.0}))); });
  };
  double got_15 = 0, got_25 = 0;
  std::thread low(worker, 15, &got_15);
  std::thread high(worker, 25, &got_25);
  // Both joins must come before the results are read, since the workers write them through plain
  // pointers.
  low.join();
  high.join();
  EXPECT_EQ(got_15, alone_15);
  EXPECT_EQ(got_25, alone_25);
}

TEST(BuiltinComplex, PartsAndErrors) {
  auto make = [](PyValue re, PyValue im) {
    const PyValue args[] = {re, im};
    return builtin_complex(args);
  };
  struct Case {
    PyValue re, im;
    double real, imag;
  };
  // The result is re + im * i, also when the parts are complex themselves. For 1+2j and 3j the
  // second becomes 3j * j = -3, so the sum is -2+2j. Several rows carry a negative zero, whose
  // sign must survive the addition.
  const Case cases[] = {
      {PyValue::integer(1), PyValue::integer(2), 1.0, 2.0},
      {PyValue::complex(1, 2), PyValue::complex(0, 3), -2.0, 2.0},
      {PyValue::floating(1.0), PyValue::floating(-0.0), 1.0, -0.0},
      {PyValue::floating(-0.0), PyValue::integer(0), -0.0, 0.0},
      {PyValue::boolean(true), new_fraction_value(Rational(1, 2)), 1.0, 0.5},
      {PyValue::integer(4), PyValue::complex(1, -0.0), 4.0, 1.0},
      {PyValue::complex(0, -0.0), PyValue::floating(-0.0), 0.0, -0.0},
  };
  for (const auto& c : cases) {
    auto r = make(c.re, c.im);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r->is(Kind::Complex));
    EXPECT_EQ(r->real(), c.real);
    EXPECT_EQ(r->imag(), c.imag);
    // EXPECT_EQ treats 0.0 and -0.0 as equal, so the signs need their own check.
    EXPECT_EQ(std::signbit(r->real()), std::signbit(c.real));
    EXPECT_EQ(std::signbit(r->imag()), std::signbit(c.imag));
  }
  // Strings and None are refused in either position; even "1" is not parsed as a number when two
  // parts are given.
  const PyError error = PyError::type("unsupported operand for complex");
  EXPECT_EQ(make(new_str_value("1"), PyValue::integer(1)).error(), error);
  EXPECT_EQ(make(PyValue::integer(1), PyValue::none()).error(), error);
}

}  // namespace
}  // namespace qv
