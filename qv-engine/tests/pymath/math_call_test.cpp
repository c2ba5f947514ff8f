// math functions by name: the CPython differential table over edge
// arguments, then the cases CPython cannot show (error texts of this
// engine, names, kinds of results, values shared with the argument).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "py/math_call.h"
#include "py/value.h"
#include "pymath/kernels.h"

namespace qv {
namespace {

PyValue big(const char* decimal) { return new_int_value(BigInt(decimal)); }

// The text form is not reduced by the constructor, so it is canonicalized before it is wrapped, as
// GMP requires for later arithmetic.
PyValue fraction(const char* text) {
  Rational q(text);
  q.canonicalize();
  return new_fraction_value(q);
}

// The names for NaN and the infinities are handled first; the rest is hexadecimal float text,
// which strtod reads without a decimal rounding step, so table values arrive bit for bit.
double parse_float(const std::string& text) {
  if (text == "nan") return std::nan("");
  if (text == "inf") return INFINITY;
  if (text == "-inf") return -INFINITY;
  return std::strtod(text.c_str(), nullptr);  // hexadecimal float text
}

// A field is a one-letter kind, a separator and the body, such as "i:42" or "b:True". Any letter
// other than f, i or b is read as a fraction. A field shorter than two characters makes substr
// throw.
PyValue parse_arg(const std::string& field) {
  const std::string body = field.substr(2);
  switch (field[0]) {
    case 'f': return PyValue::floating(parse_float(body));
    case 'i': return new_int_value(BigInt(body));
    case 'b': return PyValue::boolean(body == "True");
    default: return fraction(body.c_str());
  }
}

// The result in the table's notation, so a mismatch prints readably.
std::string describe(const PyResult<PyValue>& r) {
  if (!r) {
    const PyError& e = r.error();
    // Overflow is written without its message, so a table row for it matches on the kind alone;
    // other errors must agree in kind and message.
    if (e.kind == PyErrorKind::Overflow) return "e:Overflow";
    return std::string("e:") + error_kind_name(e.kind) + ":" + e.message;
  }
  const PyValue& v = *r;
  char buf[64];
  switch (v.kind()) {
    case Kind::Float:
      if (std::isnan(v.as_float())) return "f:nan";
      if (std::isinf(v.as_float())) return v.as_float() > 0 ? "f:inf" : "f:-inf";
      // "%a" prints the double exactly. snprintf's return value is the text length, and the
      // longest double needs far fewer than 64 characters, so nothing is cut off.
      return "f:" + std::string(buf, std::snprintf(buf, sizeof buf, "%a", v.as_float()));
    case Kind::Bool: return v.as_bool() ? "b:True" : "b:False";
    case Kind::Int:
    case Kind::BigInt: return "i:" + value_to_bigint(v).get_str();
    default: return std::string("kind ") + kind_name(v.kind());
  }
}

// Decides whether a result agrees with a table entry. Floats are compared as bits, because one
// value has several hexadecimal spellings: 0x1p+2 and 0x2p+1 are both 4. Booleans, errors and
// integers end in the text comparison, and so does a result of the wrong kind, which then fails.
bool matches(const PyResult<PyValue>& got, const std::string& expected) {
  if (expected.rfind("f:", 0) == 0 && got && got->is(Kind::Float)) {
    const double want = parse_float(expected.substr(2));
    const double have = got->as_float();
    if (std::isnan(want)) return std::isnan(have);
    return std::bit_cast<std::uint64_t>(want) == std::bit_cast<std::uint64_t>(have);
  }
  if (expected.rfind("i:", 0) == 0 && got) {
    // Canonical integers: an Int whenever the value fits 64 bits.
    const bool fits = BigInt(expected.substr(2)).fits_slong_p();
    // A BigInt holding a small value would print the same digits as an Int, so the text comparison
    // below could not tell them apart; the kind is checked here.
    if (got->kind() != (fits ? Kind::Int : Kind::BigInt)) return false;
  }
  return describe(got) == expected;
}

// Each table line holds a function name, an argument and the expected result, separated by tabs. A
// mismatch is recorded and the loop goes on, so one run lists the differing rows together.
TEST(MathCall, AgreesWithCPythonOnEdgeArguments) {
  std::ifstream table(std::string(TORVYN_TEST_DATA_DIR) + "/math_table.tsv");
  ASSERT_TRUE(table.good());
  std::string line;
  int rows = 0;
  int mismatches = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string name, arg, expected;
    std::getline(fields, name, '\t');
    std::getline(fields, arg, '\t');
    std::getline(fields, expected, '\t');
    ++rows;
    const PyResult<PyValue> got = math_call(name, parse_arg(arg));
    if (!matches(got, expected)) {
      ++mismatches;
      ADD_FAILURE() << name << "(" << arg << ") = " << describe(got) << ", CPython: " << expected;
    }
  }
  // Without a lower bound on the rows, a shortened table would pass with little or nothing
  // compared.
  EXPECT_GT(rows, 5000);
  EXPECT_EQ(mismatches, 0);
}

struct ErrorCase {
  const char* name;
  PyValue arg;
  PyError expected;
};

// The two string rows with the unknown or unsupported name "pow" and the known "isnan" give the
// same type error, so a bad argument is reported ahead of the name. Names are case sensitive:
// "Sqrt" is not found. For -10^400 log10 must report the domain error although the number is too
// large for a double, while isinf of 10^400 does overflow.
TEST(MathCall, ErrorsOfThisEngine) {
  const PyError domain = PyError::value("math domain error");
  const PyError number_required = PyError::type("a number is required");
  const std::vector<ErrorCase> cases = {
      {"isnan", new_str_value("x"), number_required},
      {"pow", PyValue::floating(2.0), PyError::unsupported("math.pow")},
      {"pow", new_str_value("x"), number_required},
      {"ln", PyValue::integer(1), PyError::unsupported("math.ln")},
      {"factorial", PyValue::integer(1), PyError::unsupported("math.factorial")},
      {"Sqrt", PyValue::integer(4), PyError::unsupported("math.Sqrt")},
      {"sqrt", PyValue::complex(1.0, 1.0), number_required},
      {"floor", PyValue::none(), number_required},
      {"log10", big(("-1" + std::string(400, '0')).c_str()), domain},
      {"exp", PyValue::floating(710.0), PyError::overflow()},
      {"cosh", PyValue::floating(1000.0), PyError::overflow()},
      {"gamma", PyValue::floating(171.7), PyError::overflow()},
      {"floor", PyValue::floating(INFINITY), PyError::overflow()},
      {"floor", PyValue::floating(NAN), PyError::value("cannot convert float NaN to integer")},
      {"sqrt", PyValue::floating(-1e-300), domain},
      {"log", PyValue::integer(0), domain},
      {"gamma", PyValue::integer(0), domain},
      {"lgamma", PyValue::integer(-3), domain},
      {"asin", PyValue::floating(NAN), domain},
      {"isinf", big(("1" + std::string(400, '0')).c_str()), PyError::overflow()},
  };
  for (const ErrorCase& c : cases) {
    const PyResult<PyValue> got = math_call(c.name, c.arg);
    // Ends the test before r's error is read; describe can print either outcome.
    ASSERT_FALSE(got.ok()) << c.name << " gave " << describe(got);
    EXPECT_EQ(got.error(), c.expected) << c.name << ": " << got.error().debug_text();
  }
}

// Expected texts use the table's notation and go through the same matcher, so signs of zero and
// integer kinds count. The rounding directions show on -7/2: floor gives -4 and trunc gives -3.
// floor(1e20) exceeds 64 bits, so it must be a BigInt.
TEST(MathCall, ResultsWithExactValuesAndKinds) {
  struct Case {
    const char* name;
    PyValue arg;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"gamma", PyValue::floating(1e-30), "f:0x1.93e5939a08ce9p+99"},  // 9.999999999999999e29
      {"gamma", PyValue::floating(-200.5), "f:-0x0p+0"},
      {"gamma", PyValue::integer(5), "f:0x1.8p+4"},
      {"sqrt", PyValue::integer(16), "f:0x1p+2"},
      {"sqrt", PyValue::floating(-0.0), "f:-0x0p+0"},
      {"exp", PyValue::floating(-INFINITY), "f:0x0p+0"},
      {"tanh", PyValue::floating(1000.0), "f:0x1p+0"},
      {"acosh", PyValue::floating(NAN), "f:nan"},
      {"degrees", PyValue::floating(3.141592653589793), "f:0x1.68p+7"},
      {"radians", PyValue::integer(180), "f:0x1.921fb54442d18p+1"},
      {"floor", PyValue::boolean(true), "i:1"},
      {"floor", PyValue::floating(1e20), "i:100000000000000000000"},
      {"ceil", PyValue::floating(-2.5), "i:-2"},
      {"floor", fraction("7/2"), "i:3"},
      {"ceil", fraction("7/2"), "i:4"},
      {"trunc", fraction("-7/2"), "i:-3"},
      {"floor", fraction("-7/2"), "i:-4"},
      {"isnan", PyValue::floating(NAN), "b:True"},
      {"isfinite", PyValue::integer(3), "b:True"},
  };
  for (const Case& c : cases) {
    const PyResult<PyValue> got = math_call(c.name, c.arg);
    EXPECT_TRUE(matches(got, c.expected)) << c.name << " gave " << describe(got) << ", expected " << c.expected;
  }
}

// 2^2000 has no double, so its logarithm comes from a split into m * 2^e with m = 0.5 and e =
// 2001, as log(m) + e * log(2).
TEST(MathCall, LogarithmsOfBigIntegersBeyondTheDoubleRange) {
  const PyValue two_2000 = new_int_value(BigInt(1) << 2000);
  const PyResult<PyValue> got = math_call("log", two_2000);
  ASSERT_TRUE(got.ok());
  // m = 0.5, e = 2001.
  EXPECT_EQ(got->as_float(), float_log(0.5) + 2001.0 * float_log(2.0));
  EXPECT_NEAR(got->as_float(), 1386.29436, 1e-5);
  // The same split gives -1 + 2001, so the result has to be exactly 2000 with no rounding error.
  EXPECT_EQ(math_call("log2", two_2000)->as_float(), 2000.0);
  // Within the double range the float path applies.
  EXPECT_EQ(math_call("log2", new_int_value(BigInt(1) << 70))->as_float(), 70.0);
}

// Rounding an integer changes nothing, so the result must refer to the same object as the
// argument; comparing object pointers shows that no copy of the number was made.
TEST(MathCall, RoundingABigIntegerSharesItsValue) {
  const PyValue n = big("123456789012345678901234567890");
  for (const char* name : {"ceil", "floor", "trunc"}) {
    const PyResult<PyValue> got = math_call(name, n);
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(got->object(), n.object()) << name;
  }
}

}  // namespace
}  // namespace qv
