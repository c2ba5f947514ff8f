#pragma once
// A typed input as the model's native runner receives it.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace qv {

// One edge of a network input: two node names and an optional weight. Within
// one Edges value either every edge has a weight or none has.
struct InputEdge {
  std::string u;
  std::string v;
  std::optional<double> weight;
  bool operator==(const InputEdge&) const = default;
};

using InputVector = std::vector<double>;
// Rows of equal, non-zero length.
using InputMatrix = std::vector<InputVector>;
using InputEdges = std::vector<InputEdge>;

// Alternatives in tag order; InputTag names them.
//   Number: a double already in SI units (made by the solve pipeline only).
//   Integer: a signed 64-bit integer.
//   Text: a text; for a choice, the choice as the input's spec spells it.
//   Boolean, Vector, Matrix, Edges.
using InputValue = std::variant<double, std::int64_t, std::string, bool, InputVector, InputMatrix, InputEdges>;

enum class InputTag : std::uint8_t { Number, Integer, Text, Boolean, Vector, Matrix, Edges };

inline InputTag input_tag(const InputValue& input) { return static_cast<InputTag>(input.index()); }

}  // namespace qv
