/*
 * Checks the text forms of Python-like values against expected literals, from floats and integers
 * up to nested containers. Most tests walk a table of cases through value_repr, value_str or the
 * function for one type. The random test for floats has no literals and takes std::to_chars as its
 * reference instead. The last tests build cyclic, very deep or locked containers by changing
 * payloads directly, and have to undo cycles and depth themselves before the values are destroyed.
 */
#include "py/repr.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "num/float_text.h"
#include "num/int_text.h"

namespace qv {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Builds the power in exact integer arithmetic. The digit limit tests need 10^4300, far beyond a
// double.
BigInt ten_to(unsigned long k) {
  BigInt z;
  mpz_ui_pow_ui(z.get_mpz_t(), 10, k);
  return z;
}

TEST(FloatRepr, Layout) {
  struct Case {
    double x;
    const char* text;
  };
  // The pairs 1e15 and 1e16, and 0.0001 and 0.00001, mark where the layout changes to an exponent,
  // which has at least two digits. A NaN loses its sign but a zero keeps it. The last row is 2^53
  // + 1, which no double holds, so the literal itself becomes 9007199254740992.
  std::vector<Case> cases = {
      {1.0, "1.0"},
      {1e16, "1e+16"},
      {1e15, "1000000000000000.0"},
      {123456789012345678.0, "1.2345678901234568e+17"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {1.5e-05, "1.5e-05"},
      {-2.5e-07, "-2.5e-07"},
      {1e100, "1e+100"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {-0.25, "-0.25"},
      {100.0, "100.0"},
      {123.456, "123.456"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {kNaN, "nan"},
      {-kNaN, "nan"},
      {kInf, "inf"},
      {-kInf, "-inf"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {9007199254740993.0, "9007199254740992.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(float_repr(c.x), c.text) << c.text;
}

// The significant digits and the power of ten of the first one, read from
// a decimal text ("-1.25e-05", "0.000125", "1250.0").
std::pair<std::string, int> digits_and_exponent(std::string_view text) {
  int exponent_part = 0;
  if (std::size_t e = text.find('e'); e != std::string_view::npos) {
    std::string_view power = text.substr(e + 1);
    // from_chars accepts a leading minus but not a plus, so the plus of "e+16" has to go first.
    if (power.front() == '+') power.remove_prefix(1);
    std::from_chars(power.data(), power.data() + power.size(), exponent_part);
    text = text.substr(0, e);
  }
  std::string digits;
  // Counts the digits before the point. The value -1 means that no point was seen, and then all
  // digits stand before it.
  int point = -1;
  for (char c : text) {
    if (c == '.') point = static_cast<int>(digits.size());
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  if (point < 0) point = static_cast<int>(digits.size());
  // The number must not be zero: with no nonzero digit there would be no first position. The test
  // below feeds only nonzero values.
  std::size_t first = digits.find_first_not_of('0');
  // For "0.000125" the digits are 0000125, the point is 1 and the first nonzero digit is at 4,
  // giving 0 + 1 - 1 - 4 = -4. For "1250.0" it is 0 + 4 - 1 - 0 = 3.
  int exponent = exponent_part + point - 1 - static_cast<int>(first);
  digits = digits.substr(first);
  // Trailing zeros depend on the layout, not the value: 1250.0 and 1.25e+03 must both give 125.
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, exponent};
}

// The shortest round-trip digits, compared with those of to_chars for
// doubles of every magnitude, for short decimals (the results people read)
// and for their neighbours.
TEST(FloatRepr, ShortestDigitsForMillionsOfRandomDoubles) {
  // The fixed seed makes a failure repeatable.
  std::mt19937_64 random(1212);
  std::uniform_int_distribution<int> exponent(-30, 45);
  std::uniform_int_distribution<int> digit_count(1, 17);
  std::vector<double> xs;
  for (int i = 0; i < 250000; ++i) {
    std::uint64_t bits = random();
    double any;
    // Random bits, not a random number, spread the values over all exponents. Infinities, NaNs and
    // zeros are dropped because the digit comparison cannot handle them.
    std::memcpy(&any, &bits, sizeof any);
    if (std::isfinite(any) && any != 0.0) xs.push_back(any);
    // Picking the number of digits first makes short decimals as frequent as long ones. Adding 1
    // below keeps the decimal from being zero.
    const std::uint64_t mantissa = random() % static_cast<std::uint64_t>(std::pow(10.0, digit_count(random)));
    const double decimal =
        std::strtod((std::to_string(mantissa + 1) + "e" + std::to_string(exponent(random))).c_str(), nullptr);
    // The neighbours lie one step from a short decimal, so printing that decimal for them would be
    // a wrong answer that looks right.
    xs.insert(xs.end(), {decimal, std::nextafter(decimal, 0.0), std::nextafter(decimal, kInf)});
  }
  int checked = 0;
  for (double x : xs) {
    char shortest[32];
    // Without a precision, to_chars writes the shortest digits that read back as x. It adds no
    // terminating zero, so the text is delimited by the returned pointer.
    const char* end = std::to_chars(shortest, shortest + sizeof shortest, x, std::chars_format::scientific).ptr;
    const std::string repr = float_repr(x);
    ASSERT_EQ(digits_and_exponent(repr), digits_and_exponent(std::string_view(shortest, end - shortest)))
        << repr << " against " << std::string_view(shortest, end - shortest);
    // digits_and_exponent ignores the sign, so it is checked here.
    ASSERT_EQ(repr.front() == '-', x < 0) << repr;
    ++checked;
  }
  // Each of the 250000 rounds adds three or four numbers, nearly always four, so close to a
  // million are expected.
  EXPECT_GT(checked, 900000);
}

TEST(ComplexRepr, Layout) {
  struct Case {
    double re, im;
    const char* text;
  };
  // A real part of positive zero is left out along with the parentheses, while -0.0 keeps both.
  // Whole parts lose their ".0", and a NaN imaginary part is joined with a plus.
  std::vector<Case> cases = {
      {1, 2, "(1+2j)"},
      {0, 2, "2j"},
      {0, -0.0, "-0j"},
      {-0.0, 1, "(-0+1j)"},
      {1.5, kNaN, "(1.5+nanj)"},
      {0, 1, "1j"},
      {1, -1, "(1-1j)"},
      {0, 1e16, "1e+16j"},
      {0, 0, "0j"},
      {-0.0, -0.0, "(-0-0j)"},
      {kInf, -kInf, "(inf-infj)"},
      {kNaN, 0, "(nan+0j)"},
      {0.5, 1e-05, "(0.5+1e-05j)"},
  };
  for (const auto& c : cases) EXPECT_EQ(value_repr(PyValue::complex(c.re, c.im)), c.text) << c.text;
}

TEST(IntText, SignsAndExtremes) {
  EXPECT_EQ(int_to_decimal(0), "0");
  EXPECT_EQ(int_to_decimal(-42), "-42");
  // The magnitude of this value does not fit in a signed 64-bit integer, so negating it before
  // printing would overflow.
  EXPECT_EQ(int_to_decimal(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(value_repr(new_int_value(-ten_to(30))), "-1" + std::string(30, '0'));
}

// The limit counts digits without the sign. Beyond it bigint_to_decimal returns an error, whereas
// value_repr still yields a text that gives the size in bits: 2^100000 becomes "<int of 100001
// bits>".
TEST(IntText, DigitLimit) {
  const PyError limit_error = PyError::value(
      "Exceeds the limit (4300 digits) for integer string conversion; use sys.set_int_max_str_digits() to increase "
      "the limit");
  BigInt largest_allowed = ten_to(4300) - 1;  // 4300 nines, 14284 bits
  BigInt smallest_refused = ten_to(4300);     // 4301 digits, 14285 bits
  struct Case {
    const char* what;
    BigInt value;
    bool converts;
  };
  std::vector<Case> cases = {
      {"4300 digits", largest_allowed, true},
      {"-4300 digits (sign not counted)", -largest_allowed, true},
      {"4301 digits", smallest_refused, false},
      {"-4301 digits", -smallest_refused, false},
      // 14288 bits: decided by counting the produced digits.
      {"2^14287 has 4301 digits", BigInt(1) << 14287, false},
      {"far beyond the limit", BigInt(1) << 100000, false},
  };
  for (const auto& c : cases) {
    auto text = bigint_to_decimal(c.value);
    EXPECT_EQ(text.ok(), c.converts) << c.what;
    std::string repr = value_repr(new_int_value(c.value));
    if (c.converts) {
      EXPECT_EQ(*text, c.value.get_str()) << c.what;
      EXPECT_EQ(repr, c.value.get_str()) << c.what;
    } else {
      EXPECT_EQ(text.error(), limit_error) << c.what;
      EXPECT_EQ(repr, "<int of " + std::to_string(mpz_sizeinbase(c.value.get_mpz_t(), 2)) + " bits>") << c.what;
    }
  }
  // Fractions print their parts in full whatever their size.
  std::string big_fraction = value_str(new_fraction_value(Rational(smallest_refused)));
  // A fraction with denominator 1 prints as its numerator alone, so the length is the 4301 digits
  // that a plain integer would be refused for.
  EXPECT_EQ(big_fraction.size(), 4301u);
}

TEST(StrRepr, QuotesAndEscapes) {
  struct Case {
    std::string text;
    std::string repr;
  };
  // Single quotes are the rule. Double quotes are used when the text has a single quote but no
  // double one, and with both the single quote is escaped. The row with a zero byte passes its
  // length, since the string would otherwise end at that byte.
  std::vector<Case> cases = {
      {"", "''"},
      {"abc", "'abc'"},
      {"it's", "\"it's\""},
      {"say \"hi\"", "'say \"hi\"'"},
      {"it's \"both\"", "'it\\'s \"both\"'"},
      {"\t\n\r\\", "'\\t\\n\\r\\\\'"},
      {std::string("\x1b[0m"), "'\\x1b[0m'"},
      {std::string("\x7f\x01", 2), "'\\x7f\\x01'"},
      {std::string("nul\0end", 7), "'nul\\x00end'"},
      {"caf\xc3\xa9 \xe2\x80\xa8 \xc2\x80", "'caf\xc3\xa9 \xe2\x80\xa8 \xc2\x80'"},  // above 127: unchanged
  };
  for (const auto& c : cases) {
    EXPECT_EQ(str_repr(c.text), c.repr) << c.repr;
    EXPECT_EQ(value_str(new_str_value(c.text)), c.text);
  }
}

TEST(ValueRepr, ScalarsAndContainers) {
  struct Case {
    PyValue value;
    const char* repr;
    const char* str;
  };
  // The two texts differ only for a fraction or a string standing alone. Inside a container items
  // take their repr form either way, so the tuple keeps the quotes around 'x'. A tuple of one
  // needs its comma, and the empty set is "set()" because "{}" is the empty dict.
  std::vector<Case> cases = {
      {PyValue::none(), "None", "None"},
      {PyValue::boolean(true), "True", "True"},
      {PyValue::boolean(false), "False", "False"},
      {PyValue::floating(2.5), "2.5", "2.5"},
      {new_fraction_value(Rational(3)), "Fraction(3, 1)", "3"},
      {new_fraction_value(Rational(-1, 2)), "Fraction(-1, 2)", "-1/2"},
      {new_str_value("a'b"), "\"a'b\"", "a'b"},
      {new_tuple_value({PyValue::integer(1)}), "(1,)", "(1,)"},
      {new_tuple_value({}), "()", "()"},
      {new_tuple_value({PyValue::integer(1), new_str_value("x")}), "(1, 'x')", "(1, 'x')"},
      {new_list_value({}), "[]", "[]"},
      {new_list_value({PyValue::floating(1.0), new_str_value("s"), PyValue::none()}), "[1.0, 's', None]",
       "[1.0, 's', None]"},
      {new_set_value({}), "set()", "set()"},
      {new_set_value({PyValue::integer(1), PyValue::integer(2)}), "{1, 2}", "{1, 2}"},
      {new_dict_value({}), "{}", "{}"},
      {new_dict_value({{PyValue::integer(1), new_str_value("a")}}), "{1: 'a'}", "{1: 'a'}"},
      {new_dict_value({{new_str_value("k"), new_list_value({new_fraction_value(Rational(1, 3))})},
                       {PyValue::complex(0, 1), new_tuple_value({})}}),
       "{'k': [Fraction(1, 3)], 1j: ()}", "{'k': [Fraction(1, 3)], 1j: ()}"},
      {new_function_value([](std::span<const PyValue>) -> PyResult<PyValue> { return PyValue::none(); }), "<function>",
       "<function>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(value_repr(c.value), c.repr);
    EXPECT_EQ(value_str(c.value), c.str);
  }
}

// Supplies only a number; value_repr adds the mpf('...') around it. PatternText below supplies its
// whole text instead.
struct OnePointFive : MpfPayload {
  double to_f64() const override { return 1.5; }
};

struct PatternText : PatternPayload {
  std::string repr() const override { return "re.compile('a+')"; }
};

TEST(ValueRepr, PayloadsOfOtherModules) {
  PyValue mpf = PyValue::from_object(Kind::Mpf, new OnePointFive());
  EXPECT_EQ(value_repr(mpf), "mpf('1.5')");
  PyValue pattern = PyValue::from_object(Kind::Pattern, new PatternText());
  EXPECT_EQ(value_str(new_list_value({mpf, pattern})), "[mpf('1.5'), re.compile('a+')]");
}

// A container met again while it is still being printed is replaced by dots in its own kind of
// bracket, which ends the recursion.
TEST(ValueRepr, SelfReferenceIsCut) {
  PyValue list = new_list_value({PyValue::integer(1)});
  list.payload<ListObject>().items.push_back(list);
  EXPECT_EQ(value_repr(list), "[1, [...]]");

  PyValue dict = new_dict_value({});
  dict.payload<DictObject>().items.emplace_back(PyValue::integer(1), dict);
  EXPECT_EQ(value_repr(dict), "{1: {...}}");

  // The tuple is closed into a cycle through the list it holds. Printing goes from tuple to list
  // and back to the tuple, so the cut shows as (...) inside the list.
  PyValue inner = new_list_value({});
  PyValue tuple = new_tuple_value({inner});
  inner.payload<ListObject>().items.push_back(tuple);
  EXPECT_EQ(value_repr(tuple), "([(...)],)");

  // The same container twice side by side is not a cycle.
  PyValue shared = new_list_value({PyValue::integer(7)});
  EXPECT_EQ(value_repr(new_list_value({shared, shared})), "[[7], [7]]");

  // Break the cycles so the payloads are released.
  list.payload<ListObject>().items.clear();
  dict.payload<DictObject>().items.clear();
  inner.payload<ListObject>().items.clear();
}

// Following all 100000 levels could exhaust the stack, so the text must break off with dots at
// some depth. The bound of 1000 characters checks that it does so early.
TEST(ValueRepr, DeepNestingStaysFinite) {
  PyValue v = PyValue::integer(0);
  for (int i = 0; i < 100000; ++i) v = new_list_value({v});
  std::string text = value_repr(v);
  EXPECT_EQ(text.substr(0, 3), "[[[");
  EXPECT_NE(text.find("..."), std::string::npos);
  EXPECT_LT(text.size(), 1000u);
  // Unwind the chain without deep recursion in the destructors.
  while (v.is(Kind::List)) {
    // Holding the inner list before v lets go of the outer one means that each step destroys a
    // single list.
    PyValue next = v.payload<ListObject>().items[0];
    v = next;
  }
}

TEST(ValueRepr, ReadingIsHeldWhileChangingIsRefused) {
  PyValue list = new_list_value({PyValue::integer(1)});
  // The write borrow lasts until the end of the test, so value_repr meets a list that is being
  // changed and must throw instead of reading it.
  WriteBorrow writing(list.payload<ListObject>().borrow);
  EXPECT_THROW(value_repr(list), InternalDefect);
}

}  // namespace
}  // namespace qv
