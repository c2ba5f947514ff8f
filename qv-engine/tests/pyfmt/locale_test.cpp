// Output rounding must not depend on the user's locale: a decimal comma or a
// thousands separator in the global locale must never reach a number's text.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <iostream>
#include <locale>
#include <string>

#include "num/sigfig.h"
#include "pyfmt/format.h"

namespace qv {
namespace {

// A German-style punctuation facet, for machines without a German locale.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

// Puts a decimal comma into both the C and the C++ global locale for the length of one test. The
// two are separate settings, and number code may read either.
class GermanGlobalLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // The returned pointer refers to storage that later setlocale calls may overwrite, so the name
    // is copied into a string before any locale is installed.
    saved_c_ = std::setlocale(LC_ALL, nullptr);
    saved_cpp_ = std::locale();
    const char* installed = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) {
        installed = name;
        break;
      }
    }
    std::locale base = installed ? std::locale(installed) : std::locale::classic();
    // The locale takes ownership of the new facet, so nothing deletes it here. Adding a facet
    // leaves the locale without a name, and the standard carries only named locales over to the C
    // library, so the C side relies on the setlocale calls above.
    std::locale::global(std::locale(base, new CommaDecimal));
    if (!installed) std::cout << "[ note ] no German C locale installed; numpunct facet only\n";
  }
  // Both settings are process-wide and would otherwise carry over into later tests.
  void TearDown() override {
    std::setlocale(LC_ALL, saved_c_.c_str());
    std::locale::global(saved_cpp_);
  }

 private:
  std::string saved_c_;
  std::locale saved_cpp_;
};

// An output rounded as the procedures do: through ".12g" text and back.
double round_through_text(double x) {
  PyResult<std::string> text = format_value(PyValue::floating(x), ".12g");
  EXPECT_TRUE(text);
  double back = 0;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), back);
  // from_chars ignores the locale and stops at the first character it cannot use. With "0,3" it
  // would succeed with 0 and stop at the comma, so the end position has to be checked as well as
  // the error code.
  EXPECT_TRUE(error == std::errc() && end == text->data() + text->size()) << *text;
  return back;
}

// 0.1 + 0.2 is 0.30000000000000004 as a double; twelve digits give "0.3", which must read back as
// exactly the literal 0.3.
TEST_F(GermanGlobalLocale, TwelveDigitRoundingIsLocaleFree) {
  EXPECT_EQ(*format_value(PyValue::floating(1234567.891), ".12g"), "1234567.891");
  EXPECT_EQ(*format_value(PyValue::floating(0.1 + 0.2), ".12g"), "0.3");
  EXPECT_EQ(*format_value(PyValue::floating(2.0 / 3.0), ".12g"), "0.666666666667");
  EXPECT_EQ(round_through_text(0.1 + 0.2), 0.3);
  EXPECT_EQ(round_through_text(2.0 / 3.0), 0.666666666667);
  EXPECT_EQ(round_through_text(123456789.123456789), 123456789.123);
  EXPECT_EQ(round_through_text(-1.23456789012345e-7), -1.23456789012e-7);
}

// The comma in "1,234.50" is asked for by the spec, not by the locale. The "n" row expects plain
// digits even though the installed facet defines grouping.
TEST_F(GermanGlobalLocale, EveryPresentationKeepsThePoint) {
  EXPECT_EQ(format_significant(6, 1234567.891), "1.23457e+06");
  EXPECT_EQ(*format_value(PyValue::floating(1234.5), ",.2f"), "1,234.50");
  EXPECT_EQ(*format_value(PyValue::floating(1234.5), "e"), "1.234500e+03");
  EXPECT_EQ(*format_value(PyValue::floating(0.25), ".1%"), "25.0%");
  EXPECT_EQ(*format_value(PyValue::floating(0.1), ""), "0.1");
  EXPECT_EQ(*format_value(PyValue::integer(1234567), "n"), "1234567");
}

}  // namespace
}  // namespace qv
