#pragma once
// Pieces of the text-prefix figures, exposed for their tests.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace qv::fig {

// At most `count` prefix lengths spread over 1 to n, first 1 and last n.
std::vector<std::size_t> spaced_prefix_lengths(std::size_t n, std::size_t count);
// The prefix of each length, shortened from the left to 6 characters.
std::vector<std::string> prefix_labels(std::string_view word, std::span<const std::size_t> lengths);

}  // namespace qv::fig
