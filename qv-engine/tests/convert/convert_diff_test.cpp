// Conversions compared with the values CPython produced (gen_convert_table.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "py/convert.h"

namespace qv {
namespace {

// Splits a tab-separated file into rows of text fields. A file that cannot be opened gives no rows
// and no error, so the caller has to check the row count.
std::vector<std::vector<std::string>> read_table(const char* name) {
  std::ifstream in(std::string(TORVYN_TEST_DATA_DIR) + "/" + name);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream fields_in(line);
    std::string field;
    while (std::getline(fields_in, field, '\t')) fields.push_back(field);
    rows.push_back(std::move(fields));
  }
  return rows;
}

// strtod reads hexadecimal floating-point text, which can spell out a double's bits exactly, with
// no decimal rounding on the way.
double from_hex(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The sign test separates 0.0 from -0.0, which == treats as equal. A nan matches nothing here.
bool same_double(double a, double b) { return std::signbit(a) == std::signbit(b) && a == b; }

TEST(ConvertAgainstCPython, Table) {
  auto rows = read_table("convert_table.txt");
  ASSERT_GT(rows.size(), 3000u);
  int integers = 0, fractions = 0, ratios = 0;
  for (const auto& row : rows) {
    if (row[0] == "I") {
      ASSERT_EQ(row.size(), 3u);
      auto d = value_to_float(new_int_value(BigInt(row[1])));
      if (row[2] == "OVERFLOW") {
        ASSERT_FALSE(d.ok()) << row[1];
        EXPECT_EQ(d.error(), PyError::overflow()) << row[1];
      } else {
        ASSERT_TRUE(d.ok()) << row[1];
        EXPECT_TRUE(same_double(*d, from_hex(row[2]))) << row[1] << " gave " << *d;
      }
      ++integers;
    } else if (row[0] == "Q") {
      ASSERT_EQ(row.size(), 4u);
      Rational q{BigInt(row[1]), BigInt(row[2])};
      auto d = value_to_float(new_fraction_value(q));
      ASSERT_TRUE(d.ok());
      EXPECT_TRUE(same_double(*d, from_hex(row[3]))) << row[1] << "/" << row[2] << " gave " << *d;
      ++fractions;
    } else if (row[0] == "R") {
      ASSERT_EQ(row.size(), 4u);
      double x = from_hex(row[1]);
      auto q = float_as_integer_ratio(x);
      ASSERT_TRUE(q.ok()) << row[1];
      EXPECT_EQ(q->get_num(), BigInt(row[2])) << row[1];
      EXPECT_EQ(q->get_den(), BigInt(row[3])) << row[1];
      // And back: the ratio converts to the same double.
      EXPECT_TRUE(same_double(rational_to_double(*q), std::fabs(x) == 0.0 ? 0.0 : x)) << row[1];
      ++ratios;
    } else {
      FAIL() << "unknown row " << row[0];
    }
  }
  // The total above could still be reached with one kind of row gone, so each kind has its own
  // minimum.
  EXPECT_GT(integers, 500);
  EXPECT_GT(fractions, 500);
  EXPECT_GT(ratios, 500);
}

}  // namespace
}  // namespace qv
