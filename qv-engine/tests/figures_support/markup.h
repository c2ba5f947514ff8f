#pragma once
// Reading figure markup in tests.
#include <string>

namespace qv::fig::test {

// How often the piece occurs in the text (overlapping occurrences count).
inline int count_of(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

}  // namespace qv::fig::test
