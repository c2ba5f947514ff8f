// Edge texts in ASCII are read directly, others by the patterns. Both
// readings must accept the same texts with the same edges and refuse the
// same texts with the same messages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "coerce/coerce_internal.h"
#include "coerce_test_util.h"

namespace qv::test {
namespace {

using coerce_detail::coerce_edges;
using coerce_detail::coerce_edges_by_pattern;

// The edges read, or the refusal's message.
std::string outcome(const CoerceResult& result) {
  if (std::get_if<CoerceError>(&result)) return "refused: " + refusal(result);
  const InputEdges& edges = std::get<InputEdges>(std::get<InputValue>(result));
  std::string text;
  for (const InputEdge& edge : edges) {
    text += "[" + edge.u + "|" + edge.v;
    if (edge.weight) text += "|" + std::to_string(*edge.weight) + "|" + std::to_string(std::signbit(*edge.weight));
    text += "]";
  }
  return text;
}

void expect_same_reading(const pack::InputSpec& spec, const std::string& text) {
  SCOPED_TRACE(::testing::Message() << "text \"" << text << "\"");
  const CoerceResult direct = coerce_edges(spec, raw_text(text));
  const CoerceResult by_pattern = coerce_edges_by_pattern(spec, raw_text(text));
  EXPECT_EQ(outcome(direct), outcome(by_pattern));
  if (const auto* edges = std::get_if<InputValue>(&direct)) {
    // Weights compared bit for bit.
    const auto* other = std::get_if<InputValue>(&by_pattern);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(std::get<InputEdges>(*edges), std::get<InputEdges>(*other));
  }
}

TEST(EdgeTexts, DirectAndPatternReadingsAgree) {
  const pack::InputSpec spec = spec_of("edges", "roads");
  const std::string texts[] = {
      "A-B 4, A-C 2.5, B-C 1.2, B-D 5, C-D 8, C-E 10, D-E 2",
      "A B 2; B C 3.5",
      "A B; B C",
      "A-B, B-C",
      "  A - B   4 ;;, ,  B-C 1  ",
      "A\t-\tB\t4",
      "A\x0b-\x0c" "B\r7",
      "A\x1c-B 4",          // not a space for the patterns
      "A-B\x1c 4",
      "A-B 4\x1c",
      std::string("A-B 4\0", 6),
      "A-B-C 4",
      "A-B 4 5",
      "A B C D",
      "A",
      "-A-B 4",
      "A- 4",
      "A-B -4",
      "A-B +.5",
      "A-B .",
      "A-B 1.2.3",
      "A-B 1e5",
      "A-B 1E+5",
      "A-B 1e-05",
      "A-B 1e",
      "A-B e5",
      "A-B 1e5x",
      "A-B 4x",
      "A-B 1,5",
      "A-B --4",
      "A-B 4, B-C",
      "A B 4x",
      "A B -",
      "A B 1e9999",
      "A-B 0x10",
      "A-B 1_000",
      "A-B 4,",
      ",A-B 4",
      ";",
      "",
      "   ",
      "A-B 4; ; ;",
      "A:B 4",
      "A--B 4",
      "A - - B",
      // Words before the weight, read by the value reader; a word after a
      // link where its number would stand is no place.
      "1-2 minus 4, 2-3 6",
      "A-C about 3",
      "B-D sunny 4",
      "P-R below 9",
      "A-D 1k, B-C 1.5k",
      "A-D 2M",
      "A-B 4 min",
      "A B about 4",
      "A B zorp 4",
      "North-Gate South-Gate 4",
      "South-Gate Depot 2",
      "1-2 minus",
      "A-B five",
      // Not ASCII: the patterns read these either way.
      "A\xE2\x80\x93" "C about 3",
      "B\xE2\x80\x93" "D sunny 4",
      "North\xE2\x80\x93" "Gate South-Gate \xE2\x88\x92" "4",
      "A\xE2\x80\x93" "B",
      "Depot-Mall \xE2\x88\x92" "1.5e1",
      "\xC3\x84rm-B 4",
      "A-B \xD9\xA4",
  };
  for (const std::string& text : texts) expect_same_reading(spec, text);
}

// Short texts of the characters that matter to either reading, drawn with a
// fixed seed.
TEST(EdgeTexts, DrawnTextsAreReadAlike) {
  const pack::InputSpec spec = spec_of("edges", "roads");
  const std::string alphabet = std::string("AB-- \t\x0b\x1c" "1.5e+E,;x0kM") + std::string(1, '\0');
  std::mt19937 draw(20261212);
  std::uniform_int_distribution<std::size_t> length(0, 14);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    for (std::size_t i = length(draw); i > 0; --i) text += alphabet[pick(draw)];
    expect_same_reading(spec, text);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace qv::test
