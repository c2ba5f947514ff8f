#include <gtest/gtest.h>

#include <cstddef>

#include "text/utf8.h"

namespace qv {
namespace {

struct LeadCase {
  unsigned char lead;
  std::size_t length;
};

TEST(Utf8LeadLength, GivesTheSequenceLengthOfEveryKindOfByte) {
  const LeadCase cases[] = {
      {0x00, 1}, {0x41, 1}, {0x7F, 1},  // ASCII
      {0x80, 4}, {0xA9, 4}, {0xBF, 4},  // stray continuation bytes
      {0xC0, 2}, {0xC3, 2}, {0xDF, 2},  // two-byte leads
      {0xE0, 3}, {0xE2, 3}, {0xEF, 3},  // three-byte leads
      {0xF0, 4}, {0xF4, 4}, {0xF7, 4},  // four-byte leads
      {0xF8, 4}, {0xFE, 4}, {0xFF, 4},  // never valid in UTF-8
  };
  for (const LeadCase& c : cases) {
    EXPECT_EQ(utf8_lead_length(c.lead), c.length) << "lead byte " << static_cast<int>(c.lead);
  }
}

}  // namespace
}  // namespace qv
