#pragma once
// Typed inputs from raw request values: lenient about how a value is
// written, strict about what it means.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "coerce/raw_input.h"
#include "native/input_value.h"
#include "pack/pack.h"

namespace qv {

// A refusal: a complete message that names the input (shown with a full stop
// appended), or WrongShape when the raw value does not have the shape the
// type needs at all (the caller words that one).
struct CoerceError {
  std::optional<std::string> message;

  static CoerceError wrong_shape() { return CoerceError{}; }
  static CoerceError text(std::string message) { return CoerceError{std::move(message)}; }
  bool is_wrong_shape() const { return !message.has_value(); }
};

using CoerceResult = std::variant<InputValue, CoerceError>;

// Every input type except "number" (numbers are converted by the solve
// pipeline with their units). Pure; the result owns copies of its texts.
CoerceResult coerce_input(const pack::InputSpec& spec, const RawInput& raw);

// Pieces of a written list: one pair of brackets removed, split at spaces,
// commas, semicolons and white space, empty pieces dropped.
std::vector<std::string> split_list_text(std::string_view text);

}  // namespace qv
