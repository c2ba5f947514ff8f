#pragma once
// Lenient reading of the compute request and the engine's replies: a member
// that is missing or of another type reads as empty.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/solve.h"
#include "json/value.h"

namespace torvyn {

const std::string* text_member(const qv::JsonValue& object, std::string_view name);
std::string text_or_empty(const qv::JsonValue& object, std::string_view name);

// The first `limit` named inputs of a request's "inputs": an object of name to
// value, or a list of [name, value] pairs (a malformed pair gives an empty
// name and null).
std::vector<qv::NamedInput> request_inputs(const qv::JsonValue& request, std::size_t limit);

}  // namespace torvyn
