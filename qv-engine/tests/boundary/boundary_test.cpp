/*
 * Checks both directions of the value boundary: inputs become runtime values through
 * value_from_input, and runtime values become JSON through value_to_json. Most expectations
 * compare written JSON text, so a table row covers the conversion and the writer together. JSON
 * writes lists and tuples alike, so a separate test opens the payloads to check kinds. Other tests
 * cover the digit limit of big integers, clashing dictionary keys, containers that hold
 * themselves, and a table of float texts read from disk.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "json/write.h"
#include "native/boundary.h"
#include "pysym/values.h"
#include "sym/construct.h"

namespace qv {
namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Runs value_to_json and then json_write, so a mismatch can come from either step; the test of
// self-containing values calls value_to_json directly because it walks the tree.
std::string json_of(const PyValue& v) { return json_write(value_to_json(v)); }

PyValue str(const char* text) { return new_str_value(text); }

PyValue list(ValueVec items) { return new_list_value(std::move(items)); }

PyValue tuple(ValueVec items) { return new_tuple_value(std::move(items)); }

// Reduces the pair before wrapping it, since the two-argument constructor keeps the numbers as
// given: 6/4 would become 3/2. den must not be zero.
PyValue fraction(long num, long den) {
  Rational q(num, den);
  q.canonicalize();
  return new_fraction_value(q);
}

// Copies the pairs in the order given and does not look for repeated keys itself; the cases about
// key order depend on this.
PyValue dict(std::vector<std::pair<PyValue, PyValue>> pairs) { return new_dict_value(PairVec(pairs.begin(), pairs.end())); }

TEST(ValueFromInput, EveryInputKind) {
  struct Case {
    const char* what;
    InputValue input;
    Kind kind;
    std::string json;
  };
  // The kind is compared beside the text because vectors, matrices and edges all arrive as lists.
  // An edge whose weight is nullopt gives a two-item entry, not a third item of null, and an empty
  // vector stays a list.
  const std::vector<Case> cases = {
      {"number", InputValue{27.5}, Kind::Float, "27.5"},
      {"integer", InputValue{std::int64_t{-12}}, Kind::Int, "-12"},
      {"text", InputValue{std::string("dry asphalt")}, Kind::Str, R"("dry asphalt")"},
      {"boolean", InputValue{true}, Kind::Bool, "true"},
      {"vector", InputValue{InputVector{1.0, 2.5, -3.0}}, Kind::List, "[1.0,2.5,-3.0]"},
      {"empty vector", InputValue{InputVector{}}, Kind::List, "[]"},
      {"matrix", InputValue{InputMatrix{{1.0, 2.0}, {3.0, 4.0}}}, Kind::List, "[[1.0,2.0],[3.0,4.0]]"},
      {"weighted edges", InputValue{InputEdges{{"A", "B", 2.5}, {"B", "C", 1.0}}}, Kind::List,
       R"([["A","B",2.5],["B","C",1.0]])"},
      {"plain edges", InputValue{InputEdges{{"A", "B", std::nullopt}, {"B", "C", std::nullopt}}}, Kind::List,
       R"([["A","B"],["B","C"]])"},
  };
  for (const Case& c : cases) {
    PyValue v = value_from_input(c.input);
    EXPECT_EQ(v.kind(), c.kind) << c.what;
    EXPECT_EQ(json_of(v), c.json) << c.what;
  }
}

// Matrix rows must be lists while edges must be tuples, a difference the JSON text cannot show
// because both are written as arrays.
TEST(ValueFromInput, ContainersHoldTheExpectedKinds) {
  PyValue matrix = value_from_input(InputMatrix{{1.0, 2.0}, {3.0, 4.0}});
  for (const PyValue& row : matrix.payload<ListObject>().items) {
    ASSERT_TRUE(row.is(Kind::List));
    for (const PyValue& entry : row.payload<ListObject>().items) EXPECT_TRUE(entry.is(Kind::Float));
  }
  PyValue edges = value_from_input(InputEdges{{"A", "B", 2.5}, {"B", "C", 1.0}});
  const ValueVec& items = edges.payload<ListObject>().items;
  ASSERT_EQ(items.size(), 2u);
  for (const PyValue& edge : items) {
    // The kind has to hold before the tuple payload is taken, and the size before parts[0] to
    // parts[2] are indexed. ASSERT leaves the test at once, where EXPECT would go on to a bad
    // access.
    ASSERT_TRUE(edge.is(Kind::Tuple));
    const ValueVec& parts = edge.payload<TupleObject>().items;
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_TRUE(parts[0].is(Kind::Str));
    EXPECT_TRUE(parts[1].is(Kind::Str));
    EXPECT_TRUE(parts[2].is(Kind::Float));
  }
  PyValue text = value_from_input(std::string("ünï"));
  EXPECT_EQ(str_view(text), "ünï");
}

TEST(ValueToJson, ScalarsAndContainers) {
  struct Case {
    const char* what;
    PyValue value;
    const char* json;
  };
  // JSON has no infinity or NaN, so these become null, and in a complex value each part is treated
  // by itself: -0.0 with -inf gives re 0.0 and im null. Fractions are written as doubles, so -7/2
  // gives -3.5 and zero gives 0.0, not 0. The set is expected in the order its items were given, 3
  // before 1, not sorted.
  const std::vector<Case> cases = {
      {"None", PyValue::none(), "null"},
      {"function", new_function_value([](std::span<const PyValue>) -> PyResult<PyValue> { return PyValue(); }),
       "null"},
      {"True", PyValue::boolean(true), "true"},
      {"False", PyValue::boolean(false), "false"},
      {"Int", PyValue::integer(-42), "-42"},
      {"Int min", PyValue::integer(INT64_MIN), "-9223372036854775808"},
      {"BigInt of 30 digits", new_int_value(BigInt("-123456789012345678901234567890")),
       "-123456789012345678901234567890"},
      {"Float", PyValue::floating(2.5), "2.5"},
      {"Float integral", PyValue::floating(100.0), "100.0"},
      {"Float -0.0", PyValue::floating(-0.0), "0.0"},
      {"Float large", PyValue::floating(1e16), "1e+16"},
      {"Float small", PyValue::floating(1e-5), "1e-05"},
      {"Float inf", PyValue::floating(kInf), "null"},
      {"Float -inf", PyValue::floating(-kInf), "null"},
      {"Float NaN", PyValue::floating(kNaN), "null"},
      {"Complex", PyValue::complex(1.0, 2.0), R"({"re":1.0,"im":2.0})"},
      {"Complex NaN part", PyValue::complex(kNaN, 1.0), R"({"re":null,"im":1.0})"},
      {"Complex -0", PyValue::complex(-0.0, -kInf), R"({"re":0.0,"im":null})"},
      {"Fraction 1/3", fraction(1, 3), "0.3333333333333333"},
      {"Fraction -7/2", fraction(-7, 2), "-3.5"},
      {"Fraction 0", fraction(0, 1), "0.0"},
      {"Str", str("é \"q\"\n"), R"("é \"q\"\n")"},
      {"List", list({PyValue::integer(1), str("a"), PyValue::none()}), R"([1,"a",null])"},
      {"Tuple", tuple({PyValue::floating(0.5), tuple({})}), "[0.5,[]]"},
      {"Set", new_set_value({PyValue::integer(3), PyValue::integer(1)}), "[3,1]"},
      {"nested", list({list({list({PyValue::complex(0.0, 1.0)})})}), R"([[[{"re":0.0,"im":1.0}]]])"},
  };
  for (const Case& c : cases) EXPECT_EQ(json_of(c.value), c.json) << c.what;
}

// A multi-precision payload whose to_f64 returns a chosen double, which lets the test feed in
// values such as -0.0 and NaN without doing any multi-precision arithmetic.
struct FixedMpf : MpfPayload {
  explicit FixedMpf(double value) : value(value) {}
  double to_f64() const override { return value; }
  double value;
};

// Multi-precision values follow the float rules: -0.0 loses its sign and NaN becomes null. In the
// polynomial case the coefficients start at the constant, so 1, 0, 3 stands for 3*x**2 + 1.
TEST(ValueToJson, MultiPrecisionAndSymbolicValues) {
  EXPECT_EQ(json_of(PyValue::from_object(Kind::Mpf, new FixedMpf(0.1))), "0.1");
  EXPECT_EQ(json_of(PyValue::from_object(Kind::Mpf, new FixedMpf(-0.0))), "0.0");
  EXPECT_EQ(json_of(PyValue::from_object(Kind::Mpf, new FixedMpf(kNaN))), "null");
  // A symbol has no numeric value: its text.
  EXPECT_EQ(json_of(sym_value(SymExpr::symbol("x_1"))), R"("x_1")");
  // Unlike a bare symbol, the square root of 2 has a numeric value, so a number is written and not
  // the text of the expression.
  EXPECT_EQ(json_of(sym_value(sym_sqrt(SymExpr::integer(2)))), "1.4142135623730951");
  // A polynomial gives the text of its expression, not its Poly(...) form.
  EXPECT_EQ(json_of(poly_value(poly_from_coeffs("x", {Rational(1), Rational(0), Rational(3)}))), R"("3*x**2 + 1")");
}

// The limit is 4300 digits, and the minus sign does not count towards it. Adding 1 to 4300 nines
// gives a 1 followed by 4300 zeros, which has 4301 digits and becomes null.
TEST(ValueToJson, BigIntegersWithinTheDigitLimit) {
  const BigInt at_limit = BigInt(std::string(4300, '9'));
  EXPECT_EQ(json_of(new_int_value(at_limit)), std::string(4300, '9'));
  EXPECT_EQ(json_of(new_int_value(-at_limit)), "-" + std::string(4300, '9'));
  EXPECT_EQ(json_of(new_int_value(at_limit + 1)), "null");
}

TEST(ValueToJson, DictionaryKeysAreTheirStrTexts) {
  struct Case {
    const char* what;
    PyValue value;
    const char* json;
  };
  // Keys that differ at runtime can share one text: the integer 1 and the string "1" both become
  // "1". The later value then wins but stays at the place of the earlier key, so True, x, "True"
  // with values 1, 2, 3 gives True: 3 first and x: 2 after it.
  const std::vector<Case> cases = {
      {"order kept", dict({{str("z"), PyValue::integer(1)}, {str("a"), PyValue::integer(2)}}), R"({"z":1,"a":2})"},
      {"Int and Str alike", dict({{PyValue::integer(1), str("int")}, {str("1"), str("text")}}), R"({"1":"text"})"},
      {"later value, earlier place",
       dict({{PyValue::boolean(true), PyValue::integer(1)}, {str("x"), PyValue::integer(2)},
             {str("True"), PyValue::integer(3)}}),
       R"({"True":3,"x":2})"},
      {"Tuple key", dict({{tuple({PyValue::integer(1), PyValue::integer(2)}), PyValue::none()}}), R"j({"(1, 2)":null})j"},
      {"one-item Tuple of Str", dict({{tuple({str("a")}), PyValue::integer(0)}}), R"j({"('a',)":0})j"},
      {"None and Float keys", dict({{PyValue::none(), PyValue::integer(0)}, {PyValue::floating(1.5), PyValue::integer(1)}}),
       R"({"None":0,"1.5":1})"},
      {"nested dict", dict({{str("outer"), dict({{str("inner"), PyValue::complex(3.0, -4.0)}})}}),
       R"({"outer":{"inner":{"re":3.0,"im":-4.0}}})"},
  };
  for (const Case& c : cases) EXPECT_EQ(json_of(c.value), c.json) << c.what;
}

TEST(ValueToJson, SelfContainingContainersAreCutWithoutCrash) {
  PyValue outer = list({PyValue::integer(1)});
  // The list is now 1 followed by itself. The cycle sits in the last item, which is why the walk
  // below follows back().
  outer.payload<ListObject>().items.push_back(outer);
  PyValue map = dict({{str("self"), PyValue::none()}});
  // Replaces the None put there at construction, so the only entry of the dictionary leads back to
  // the dictionary.
  map.payload<DictObject>().items[0].second = map;

  for (const PyValue* v : {&outer, &map}) {
    JsonValue json = value_to_json(*v);
    // The walk stops at the depth guard; the cut shows as null.
    std::size_t depth = 0;
    // Follows the cycle one level at a time, through the last item of an array or the "self" key
    // of an object, and counts levels until it meets the null. A missing key would make the
    // pointer null and end the loop too, and the count would then fall short of kMaxDepth.
    const JsonValue* at = &json;
    while (at && !at->is_null()) {
      ++depth;
      at = at->is_array() ? &at->as_array()->back() : at->find("self");
    }
    EXPECT_EQ(depth, static_cast<std::size_t>(DepthGuard::kMaxDepth));
  }
  // Break the cycles so that the payloads are released.
  outer.payload<ListObject>().items.clear();
  map.payload<DictObject>().items.clear();
}

// Float texts checked against CPython's repr() (gen_float_table.py).
TEST(ValueToJson, FloatTextsAgreeWithPythonRepr) {
  std::ifstream table(TORVYN_TEST_DATA_DIR "/float_table.txt");
  ASSERT_TRUE(table) << "float_table.txt missing";
  std::string line;
  int checked = 0;
  while (std::getline(table, line)) {
    // Each row holds the 64 bits of a double in hex and then its expected text. Rebuilding the
    // double from its bits avoids any rounding by a decimal parser: 3ff0000000000000 is exactly
    // 1.0.
    std::istringstream fields(line);
    std::string hex, expected;
    fields >> hex >> expected;
    const double x = std::bit_cast<double>(std::stoull(hex, nullptr, 16));
    EXPECT_EQ(json_of(PyValue::floating(x)), expected) << hex;
    ++checked;
  }
  // A table that is empty or cut short would otherwise pass with few or no comparisons made.
  EXPECT_GT(checked, 400);
}

}  // namespace
}  // namespace qv
