/*
 * Turns a comma-separated text into edges, splitting each item at white space into pair and weight
 * and the pair at its first dash.
 */
#include "network_cases.h"

#include <optional>
#include <sstream>
#include <string>
#include <utility>

namespace transport::testing {

qv::InputEdges edges(std::string_view text) {
  qv::InputEdges result;
  std::stringstream items{std::string(text)};
  std::string item;
  while (std::getline(items, item, ',')) {
    std::stringstream parts(item);
    std::string pair;
    std::string weight;
    parts >> pair >> weight;
    const std::size_t dash = pair.find('-');
    qv::InputEdge edge{pair.substr(0, dash), pair.substr(dash + 1), std::nullopt};
    // An item without a number keeps its weight empty, which stays distinct from a weight of 0.
    if (!weight.empty()) edge.weight = std::stod(weight);
    result.push_back(std::move(edge));
  }
  return result;
}

}  // namespace transport::testing
