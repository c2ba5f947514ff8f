/*
 * Checks how values turn into text under Python format specs: the text itself, the errors, the
 * digit limit, the spec parser and the padding. Tables of value, spec and expectation drive most
 * of it; each row goes through format_value, and failures name the value's kind and the spec. Text
 * cases pass through a helper that turns an error into bracketed text, while error cases compare
 * the error object directly. Parser and grouping helpers are also called on their own, so a fault
 * there shows apart from number formatting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "pyfmt/format.h"
#include "pyfmt/format_spec.h"

namespace qv {
namespace {

// GMP rationals must be in lowest terms with a positive denominator before they are used, so the
// pair is canonicalized before it is wrapped.
PyValue fraction(long num, long den) {
  Rational q(num, den);
  q.canonicalize();
  return new_fraction_value(q);
}

// Writes the power straight into the GMP integer, so 10^5000 needs no decimal text that could
// itself run into a digit limit.
PyValue power_of(unsigned long base, unsigned long exponent) {
  BigInt z;
  mpz_ui_pow_ui(z.get_mpz_t(), base, exponent);
  return new_int_value(z);
}

// A failed format comes back as "<...>" text, so a comparison with the expected string fails with
// the error visible and the empty result is not dereferenced.
std::string text_of(const PyValue& v, std::string_view spec) {
  PyResult<std::string> r = format_value(v, spec);
  if (r) return *r;
  std::string error_text(1, '<');
  error_text += r.error().debug_text();
  error_text.push_back('>');
  return error_text;
}

struct FormatCase {
  PyValue value;
  const char* spec;
  const char* expected;
};

// Ties round half to even on the exact value: 1/8 is 0.125 and gives 0.12, 3/8 is 0.375 and gives
// 0.38, 7/2 gives 4. Zero padding goes between sign and digits and the sign counts towards the
// width, so -5 with "08d" is a minus and seven digits. Hexadecimal groups by four digits, not
// three: 1234567 is 12d687, hence 12_d687.
TEST(FormatValue, NumbersAsPresented) {
  const double inf = std::numeric_limits<double>::infinity();
  const FormatCase cases[] = {
      {PyValue::floating(1234567.891), ".12g", "1234567.891"},
      {PyValue::floating(0.1 + 0.2), ".12g", "0.3"},
      {PyValue::floating(1e-05), ".6g", "1e-05"},
      {PyValue::floating(1.0), ".3", "1"},
      {PyValue::boolean(true), "", "True"},
      {PyValue::boolean(true), "d", "1"},
      {PyValue::boolean(true), ".2f", "1.00"},
      {PyValue::integer(255), "#x", "0xff"},
      {PyValue::integer(255), "#X", "0XFF"},
      {PyValue::integer(5), "08b", "00000101"},
      {PyValue::integer(-5), "08d", "-0000005"},
      {PyValue::integer(1234567), ",", "1,234,567"},
      {PyValue::integer(1234567), "_x", "12_d687"},
      {PyValue::integer(65), "c", "A"},
      {PyValue::integer(65), "5c", "A    "},  // 'c' aligns left by default
      {PyValue::integer(5), "s", "5.0"},      // no integer meaning: float formatting
      {PyValue::integer(5), "2000000", "5"},  // width beyond the limit: unreadable spec
      {PyValue::floating(3.14159), "10.2f", "      3.14"},
      {PyValue::floating(3.14159), "<10.2f", "3.14      "},
      {PyValue::floating(3.14159), "^9.2f", "  3.14   "},
      {PyValue::floating(3.14159), "+.2f", "+3.14"},
      {PyValue::floating(3.14159), " .2f", " 3.14"},
      {PyValue::floating(3.14159), "010.2f", "0000003.14"},
      {PyValue::floating(-3.14159), "010.2f", "-000003.14"},
      {PyValue::floating(-3.14159), "*>8.1f", "****-3.1"},
      {PyValue::floating(-3.14159), "-.3f", "-3.142"},  // the default sign keeps the precision
      {PyValue::floating(1234.5), "e", "1.234500e+03"},
      {PyValue::floating(1234.5), "E", "1.234500e+03"},
      {PyValue::floating(0.001234), ".2%", "0.12%"},
      {PyValue::floating(1e20), ",.0f", "100,000,000,000,000,000,000"},
      {PyValue::floating(2.5), ".0f", "2"},
      {PyValue::floating(std::nan("")), "f", "nan"},
      {PyValue::floating(inf), "+e", "+inf"},
      {PyValue::floating(2.5), "xyz", "2.5"},
      {PyValue::floating(2.5), "#.2f", "2.50"},  // '#' has no effect on floats
      {PyValue::floating(1234.5), "_.2f", "1_234.50"},  // '_' groups, keeping the precision
      {PyValue::complex(1, -2), ".1f", "1.0-2.0j"},
      {PyValue::complex(1, 2), ".1f", "1.0+2.0j"},
      {PyValue::complex(1, 2), "+.1f", "+1.0+2.0j"},  // one sign per part, never "++"
      {PyValue::complex(1, 2), "", "(1+2j)"},
      {fraction(1, 3), ".3f", "0.333"},
      {fraction(-1, 1000), ".2f", "-0.00"},
      {fraction(1, 8), ".2f", "0.12"},
      {fraction(3, 8), ".2f", "0.38"},
      {fraction(7, 2), ".0f", "4"},
      {fraction(1, 3), ".3g", "0.333"},
      {fraction(-1, 2), "", "-1/2"},
      {fraction(3, 1), "", "3"},
      {fraction(5, 8), ".+2f", "0.62"},
      {power_of(10, 30), "d", "1000000000000000000000000000000"},
      {power_of(10, 30), ",", "1,000,000,000,000,000,000,000,000,000,000"},
      {power_of(10, 30), "e", "1.000000e+30"},
      {new_str_value("abc"), "", "abc"},
      {PyValue::none(), "", "None"},
      {new_list_value({PyValue::integer(1), new_str_value("a")}), "", "[1, 'a']"},
  };
  for (const FormatCase& c : cases) {
    // The rows share one assertion, so the kind and spec in the message are what identify the
    // failing row.
    EXPECT_EQ(text_of(c.value, c.spec), c.expected) << kind_name(c.value.kind()) << " '" << c.spec << "'";
  }
}

struct ErrorCase {
  PyValue value;
  const char* spec;
  PyError expected;
};

// The 'c' rows sit on the edges of the accepted range: 1114112 is 0x110000, one past the last code
// point, and 0xD800 and 0xDFFF are the first and last surrogates. 10^400 fails with "e" because it
// exceeds the largest double, about 1.8e308.
TEST(FormatValue, ErrorsOfIntegerPresentation) {
  // 10^5000 has 5001 digits, so decimal output with "d", with an empty spec and with grouping must
  // give this same error.
  const PyError digits = PyError::value(
      "Exceeds the limit (4300 digits) for integer string conversion; use sys.set_int_max_str_digits() to "
      "increase the limit");
  const ErrorCase cases[] = {
      {PyValue::integer(255), ",x", PyError::value("Cannot specify ',' with 'x'.")},
      {PyValue::integer(5), ".2d", PyError::value("Precision not allowed in integer format specifier")},
      {PyValue::integer(5), ".2", PyError::value("Precision not allowed in integer format specifier")},
      {PyValue::integer(1114112), "c", PyError::value("%c arg not in range(0x110000)")},
      {PyValue::integer(-1), "c", PyError::value("%c arg not in range(0x110000)")},
      {PyValue::integer(0xD800), "c", PyError::value("%c arg not in range(0x110000)")},
      {PyValue::integer(0xDFFF), "c", PyError::value("%c arg not in range(0x110000)")},
      {power_of(10, 400), "e", PyError::overflow()},
      {power_of(10, 5000), "d", digits},
      {power_of(10, 5000), "", digits},
      {power_of(10, 5000), ",", digits},
      {new_str_value("abc"), "10", PyError::unsupported("format spec 10 for this value")},
      {new_list_value({PyValue::integer(1)}), ".2f", PyError::unsupported("format spec .2f for this value")},
      {PyValue::none(), "d", PyError::unsupported("format spec d for this value")},
  };
  for (const ErrorCase& c : cases) {
    PyResult<std::string> r = format_value(c.value, c.spec);
    // The assertion has to end the test here, since reading r.error() below needs a failed result.
    // The streamed *r is evaluated only when the assertion fails, which is when a value exists.
    ASSERT_FALSE(r) << kind_name(c.value.kind()) << " '" << c.spec << "' gave " << *r;
    EXPECT_EQ(r.error(), c.expected) << r.error().debug_text();
  }
}

// Bit length alone cannot settle values close to the limit, so the cases lie on both sides of it.
// The hexadecimal size follows from the bits: 10^5000 takes 16610 bits, and at four bits a digit
// that is 4153 digits.
TEST(FormatValue, DigitLimitDecidedAtTheBoundary) {
  // 10^4299 has 4300 digits (14281 bits) and 10^4300 has 4301 (14285 bits, in
  // the band where the digits are counted); 2^14288 has 4302 digits.
  EXPECT_EQ(text_of(power_of(10, 4299), "d").size(), 4300u);
  // 4300 digits make 1434 groups of up to three, so 1433 separators are added. They do not count
  // towards the limit: the text is longer than 4300 characters and still accepted.
  EXPECT_EQ(text_of(power_of(10, 4299), "_d").size(), 4300u + 1433u);
  EXPECT_FALSE(format_value(power_of(10, 4300), "d"));
  EXPECT_FALSE(format_value(power_of(10, 4300), "+d"));
  EXPECT_FALSE(format_value(power_of(2, 14288), "d"));
  // Other bases have no limit.
  EXPECT_EQ(text_of(power_of(10, 5000), "x").size(), 4153u);
}

// The first spec sets each field at once to show that the parser keeps their order. Its explicit
// '^' and arrow fill win over the zero flag, which is still recorded.
TEST(FormatSpecParser, FieldsAndInvalidSpecs) {
  const std::optional<FormatSpec> spec = parse_format_spec("\u2192^+#012,.3e");
  ASSERT_TRUE(spec);
  EXPECT_EQ(spec->fill, U'\u2192');
  EXPECT_EQ(spec->align, '^');
  EXPECT_EQ(spec->sign, '+');
  EXPECT_TRUE(spec->alternate);
  EXPECT_TRUE(spec->zero);
  EXPECT_EQ(spec->width, 12u);
  EXPECT_EQ(spec->grouping, ',');
  EXPECT_TRUE(spec->has_precision);
  EXPECT_EQ(spec->precision, 3u);
  EXPECT_EQ(spec->type, "e");

  // With no alignment given, a leading zero stands for fill '0' with '=' alignment, which puts the
  // padding after the sign.
  const std::optional<FormatSpec> zero = parse_format_spec("08");
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->fill, U'0');
  EXPECT_EQ(zero->align, '=');

  // 1048576 is the largest width accepted; the first invalid spec below is one more. The long
  // digit runs do not fit 64 bits and must be refused, not wrapped round to a small number. A
  // point without digits and two type letters are refused too.
  EXPECT_TRUE(parse_format_spec("1048576"));
  for (const char* invalid : {"1048577", "99999999999999999999", ".", ".f", "ff", ".99999999999999999999f"}) {
    EXPECT_FALSE(parse_format_spec(invalid)) << invalid;
  }
}

TEST(FormatSpecPadding, CountsCharactersNotBytes) {
  // Width 5 around one digit leaves four fill characters, two on each side. The fill takes two
  // bytes in UTF-8, so counting bytes would give the wrong padding.
  EXPECT_EQ(text_of(PyValue::integer(7), "\u00e9^5d"), "\u00e9\u00e97\u00e9\u00e9");
  EXPECT_EQ(text_of(PyValue::integer(0x263A), ">3c"), "  \u263A");
  // Only the digits before the point are grouped; the sign, the fraction and the exponent pass
  // through, and text without digits is left as it is.
  EXPECT_EQ(group_thousands("-1234567.5e+10"), "-1,234,567.5e+10");
  EXPECT_EQ(group_thousands("123"), "123");
  EXPECT_EQ(group_thousands("nan"), "nan");
}

// A value that is not a string gives empty text instead of being converted, so the integer 3 does
// not become "3".
TEST(FormatValue, StrTextOrEmpty) {
  EXPECT_EQ(str_text_or_empty(new_str_value("a\u00e9")), "a\u00e9");
  EXPECT_EQ(str_text_or_empty(PyValue::integer(3)), "");
}

}  // namespace
}  // namespace qv
