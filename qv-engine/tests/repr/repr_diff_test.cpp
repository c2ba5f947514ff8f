// Text forms compared with the texts CPython produced (gen_repr_table.py).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "num/float_text.h"
#include "py/repr.h"

namespace qv {
namespace {

// Splits each line at its tabs. A file that cannot be opened gives no rows, which the size check
// in the test turns into a failure.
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

// The table holds floats in hexadecimal, which strtod reads without rounding: 0x1.8p+1 is exactly
// 3.
double from_hex(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Two hex digits make one byte, so "6162" is "ab". This lets tabs and line breaks stand in a table
// that is itself split at them.
std::string from_hex_bytes(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

TEST(ReprAgainstCPython, Table) {
  auto rows = read_table("repr_table.txt");
  ASSERT_GT(rows.size(), 4000u);
  int floats = 0, complexes = 0, integers = 0, texts = 0;
  for (auto& row : rows) {
    if (row[0] == "F") {
      // The size is asserted before the fields are indexed, so a short row stops the test.
      ASSERT_EQ(row.size(), 3u);
      EXPECT_EQ(value_repr(PyValue::floating(from_hex(row[1]))), row[2]) << row[1];
      ++floats;
    } else if (row[0] == "C") {
      ASSERT_EQ(row.size(), 4u);
      EXPECT_EQ(value_repr(PyValue::complex(from_hex(row[1]), from_hex(row[2]))), row[3]) << row[1] << " " << row[2];
      ++complexes;
    } else if (row[0] == "I") {
      ASSERT_EQ(row.size(), 3u);
      EXPECT_EQ(value_repr(new_int_value(BigInt(row[1]))), row[2]);
      ++integers;
    } else if (row[0] == "S") {
      ASSERT_EQ(row.size(), 3u);
      std::string text = from_hex_bytes(row[1]);
      EXPECT_EQ(value_repr(new_str_value(text)), from_hex_bytes(row[2])) << row[1];
      ++texts;
    } else {
      FAIL() << "unknown row " << row[0];
    }
  }
  // Minimum counts per kind keep the test from passing on a table that has lost most of one kind.
  EXPECT_GT(floats, 3000);
  EXPECT_GT(complexes, 300);
  EXPECT_GT(integers, 150);
  EXPECT_GT(texts, 250);
}

}  // namespace
}  // namespace qv
