#pragma once
// Reading JSON text into a JsonValue.
#include <cstddef>
#include <string>
#include <string_view>

#include "json/value.h"

namespace qv {

// Nesting deeper than this is refused: the value's own copies, comparisons
// and destruction recurse once per level.
inline constexpr std::size_t kMaxJsonDepth = 512;

struct JsonReadResult {
  JsonValue value;    // null on failure
  std::string error;  // empty on success, else "{} at line {} column {}"
  std::size_t line = 0;    // 1-based position of the failure
  std::size_t column = 0;  // in characters, not bytes
  bool ok() const { return error.empty(); }
};

// Reads one JSON document (surrounding white space allowed, nothing else).
// A key that occurs twice in one object keeps its first position and takes
// the later value. Numbers keep their text, except that an integer is kept as
// its value (so "-0" reads as 0).
JsonReadResult json_read(std::string_view text);

}  // namespace qv
