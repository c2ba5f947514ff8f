// A bounded, deterministic run of the coercion fuzz body: seeds written the
// ways users write inputs, each mutated many times.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../../fuzz/coerce_fuzz_one.h"

namespace qv {
namespace {

// Some literals are split right after a hex escape, as in "\x93" "B", because B is itself a hex
// digit and would otherwise be read as part of the escape.
const std::vector<std::string> kSeeds = {
    "100 km/h", "3.4m/s^2", "1/4", "1 000", "-2e3", "1_000.5", "nan", "inf/2", "1e308/1e-308",
    "[1, 2, 3]", "1 2; 3 4", "[[1, 2], [3, 4]]", "[[1 2][3 4]]", "A-B 2, B-C 3.5", "A B; B C",
    "A\xE2\x80\x93" "B \xE2\x88\x92" "1", "yes", " SIEGLOCH ", "\xE2\x88\x92" "7", "1,250.5", "[\"AB3\"]",
    "[[\"A\", \"B\", 2]]", "{\"a\": [1, 2.5, true]}", "99999999999999999999", "9223372036854775808",
    "[[], [1]]", "]]][[[", "\xC3\xA9\xE3\x80\x80", ";;,,", "1e-400", "0x10", "--1", "\"\\u2212 5\"",
};

// Characters the readers treat specially, for insertions.
constexpr std::string_view kAlphabet = "0123456789.,;:[]{}\"'_-+eE/ \t\nABnaif";

std::string mutate(std::string text, std::mt19937& random) {
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < edits; ++i) {
    // The position may equal the size, so an insertion can also append.
    const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    switch (random() % 4) {
      case 0: text.insert(at, 1, kAlphabet[random() % kAlphabet.size()]); break;
      case 1:
        if (!text.empty() && at < text.size()) text.erase(at, 1);
        break;
      // Copies a prefix of the text into itself, so one edit can double its length: "1/4" can
      // become "1/41/4".
      case 2: text.insert(at, text.substr(0, random() % (text.size() + 1))); break;
      default: text.insert(at, 1, static_cast<char>(random() % 256)); break;
    }
  }
  return text;
}

TEST(CoerceFuzz, BoundedRunOverMutatedInputs) {
  // The standard fixes the output of mt19937 for a given seed, and the draws use % instead of a
  // library distribution, so the same texts come up on each platform.
  std::mt19937 random(20261212);
  for (const std::string& seed : kSeeds) {
    fuzz::coerce_one_text(seed);
    std::string text = seed;
    for (int round = 0; round < 600; ++round) {
      // Rounds 0, 10, 20 and so on start again from the seed; the rounds between pile up edits, up
      // to ten mutate calls deep.
      text = mutate(round % 10 == 0 ? seed : text, random);
      // Without the cap, doubling edits could make the text grow without limit until the next
      // restart.
      if (text.size() > 256) text.resize(256);
      fuzz::coerce_one_text(text);
    }
  }
}

}  // namespace
}  // namespace qv
