// A Float leaves the runtime as a JSON number that writes its repr() text
// only when asked; the kept text and the double read back must be the ones
// the written text gives.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "json/write.h"
#include "native/boundary.h"

namespace qv {
namespace {

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

TEST(FloatNumber, KeptTextAndDoubleAgreeWithThePythonReprTable) {
  std::ifstream table(TORVYN_TEST_DATA_DIR "/float_table.txt");
  ASSERT_TRUE(table) << "float_table.txt missing";
  std::string line;
  int checked = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string hex, expected;
    fields >> hex >> expected;
    const double x = std::bit_cast<double>(std::stoull(hex, nullptr, 16));
    if (!std::isfinite(x)) continue;
    SCOPED_TRACE(hex);
    const JsonValue number = value_to_json(PyValue::floating(x));
    // The sign of a zero is dropped on the way out.
    const double sent = x == 0.0 ? 0.0 : x;
    const std::string text = x == 0.0 ? "0.0" : expected;
    EXPECT_EQ(bits(*number.as_double()), bits(sent));
    EXPECT_EQ(number.as_int64(), std::nullopt);
    EXPECT_EQ(number, *JsonValue::from_number_text(text));
    ASSERT_NE(number.number_text(), nullptr);
    EXPECT_EQ(*number.number_text(), text);
    ++checked;
  }
  EXPECT_GT(checked, 400);
}

TEST(FloatNumber, ComplexPartsFollowTheFloatRule) {
  const JsonValue z = value_to_json(PyValue::complex(-0.0, 1e16));
  EXPECT_EQ(*z.find("re")->number_text(), "0.0");
  EXPECT_EQ(*z.find("im")->number_text(), "1e+16");
  EXPECT_EQ(bits(*z.find("re")->as_double()), bits(0.0));
  EXPECT_EQ(json_write(z), R"({"re":0.0,"im":1e+16})");
}

}  // namespace
}  // namespace qv
