// remembered_unit keeps the last few texts a thread read: whatever it keeps,
// forgets or is asked again, it answers as parse_unit does.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <thread>
#include <vector>

#include "units/units.h"

namespace qv::units {
namespace {

// More texts than are kept, good and bad, short and longer than a kept text.
const std::vector<std::string>& texts() {
  static const std::vector<std::string> all = {
      "km/h", "m/s", "km/hh", "kg", "\xC2\xB0" "C", "m/s^2", "mi/h", "ft", "N*m", "1", "h", "bogus", "",
      "m/", "kg*m^2/(s^3*A*K*mol*cd*rad)", "kg*m^2/(s^3*A*K*mol*cd*rax)", "km/h ", "km/H"};
  return all;
}

void expect_as_parse_unit(const std::string& text) {
  SCOPED_TRACE("'" + text + "'");
  const Unit* remembered = remembered_unit(text);
  const TextResult<Unit> parsed = parse_unit(text);
  ASSERT_EQ(remembered != nullptr, parsed.ok());
  if (!parsed.ok()) return;
  EXPECT_EQ(std::bit_cast<std::uint64_t>(remembered->scale), std::bit_cast<std::uint64_t>(parsed->scale));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(remembered->offset), std::bit_cast<std::uint64_t>(parsed->offset));
  EXPECT_TRUE(dimension_eq(remembered->dim, parsed->dim));
}

void ask_repeatedly() {
  for (int round = 0; round < 3; ++round) {
    for (const std::string& text : texts()) expect_as_parse_unit(text);
    // The same text asked back to back, and again after others pushed it out.
    for (const std::string& text : texts()) {
      expect_as_parse_unit(text);
      expect_as_parse_unit(text);
    }
  }
}

TEST(RememberedUnit, AnswersAsParseUnitForRepeatedAndForgottenTexts) { ask_repeatedly(); }

TEST(RememberedUnit, EachThreadAnswersAlike) {
  std::thread first(ask_repeatedly);
  std::thread second(ask_repeatedly);
  first.join();
  second.join();
}

}  // namespace
}  // namespace qv::units
