/*
 * Checks the text that format_significant produces for a digit count and a double, in the style of
 * printf's %g: trailing zeros dropped, and an exponent form for very large or small values. One
 * test holds a table of edge cases, the other reads rows from a data file, rebuilds each double
 * from its bits and compares the texts.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>

#include "num/sigfig.h"

namespace qv {
namespace {

struct SigfigCase {
  unsigned n;
  double x;
  const char* expected;
};

TEST(FormatSignificant, EdgeCases) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The form is chosen after rounding: 9999.6 at four digits becomes 10000, whose exponent 4 is no
  // longer below the count, so it prints as 1e+04. A count of 0 acts as 1, and a negative NaN
  // prints without its sign.
  const SigfigCase cases[] = {
      {6, 123456.7, "123457"},   {6, 1234567.0, "1.23457e+06"}, {6, 0.0001, "0.0001"},
      {6, 0.00001, "1e-05"},     {6, 100.0, "100"},             {6, 2.5, "2.5"},
      {6, 1e100, "1e+100"},      {6, 5e-324, "4.94066e-324"},   {6, 999999.5, "1e+06"},
      {6, -0.5, "-0.5"},         {6, 0.1 + 0.2, "0.3"},         {6, 1.5e-7, "1.5e-07"},
      {6, 0.012345, "0.012345"}, {6, 12.0, "12"},               {6, 3.5, "3.5"},
      // 12345 is exact in binary, so its last digit is a true tie: to even.
      {4, 12345.0, "1.234e+04"}, {4, 0.000123456, "0.0001235"}, {4, 9999.6, "1e+04"},
      {0, 25.0, "2e+01"},        {0, 35.0, "4e+01"},            {1, 25.0, "2e+01"},
      {6, -0.0, "-0"},           {6, 0.0, "0"},                 {6, nan, "nan"},
      {6, -nan, "nan"},          {6, inf, "inf"},               {6, -inf, "-inf"},
      {12, 0.1, "0.1"},          {12, 1.0 / 3.0, "0.333333333333"},
      {12, 1234567.891, "1234567.891"},
      // Counts beyond every double's digits print the exact binary value.
      {65536, 0.1, "0.1000000000000000055511151231257827021181583404541015625"},
      {1000000, 0.5, "0.5"},
  };
  for (const SigfigCase& c : cases) {
    EXPECT_EQ(format_significant(c.n, c.x), c.expected) << "N=" << c.n << " x=" << c.x;
  }
}

TEST(FormatSignificant, AgreesWithPythonGeneralFormat) {
  std::ifstream in(std::string(TORVYN_TEST_DATA_DIR) + "/sigfig_table.tsv");
  std::string line;
  int rows = 0;
  int failures = 0;
  while (std::getline(in, line)) {
    ++rows;
    // A row is the digit count, the bits of the double in hex and the expected text, split by
    // tabs.
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = line.find('\t', tab1 + 1);
    const unsigned n = static_cast<unsigned>(std::stoul(line.substr(0, tab1)));
    // Bits carry the double exactly, with no decimal parsing in between: 3ff0000000000000 is 1.0.
    const double x = std::bit_cast<double>(std::stoull(line.substr(tab1 + 1, tab2 - tab1 - 1), nullptr, 16));
    const std::string expected = line.substr(tab2 + 1);
    const std::string got = format_significant(n, x);
    // The increment runs only on a mismatch, so failures counts them all while just the first 20
    // are printed.
    if (got != expected && ++failures <= 20) {
      ADD_FAILURE() << "line " << rows << " N=" << n << ": got " << got << " expected " << expected;
    }
  }
  // A file that fails to open yields no rows and no mismatches; this check turns that into a
  // failure.
  EXPECT_GT(rows, 8000);
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace qv
