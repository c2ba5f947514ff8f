#pragma once
// Small helpers shared by the figure-kind tests.
#include <cstddef>
#include <string>
#include <string_view>

namespace qv::fig::test {

// Non-overlapping occurrences of `needle` in `text`.
inline std::size_t count_of(std::string_view text, std::string_view needle) {
  std::size_t count = 0;
  for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + needle.size())) {
    ++count;
  }
  return count;
}

}  // namespace qv::fig::test
