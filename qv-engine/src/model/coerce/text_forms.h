#pragma once
// Text forms of raw inputs for messages, written the way Python writes the
// corresponding values.
#include <span>
#include <string>

#include "coerce/raw_input.h"
#include "json/value.h"

namespace qv {

// None, True, 3, 2.5, 'abc', [1, 2.5], {'a': None}; a number that is not a
// finite double is "nan".
std::string value_text(const JsonValue& json);

// As a user would type it: a text unquoted.
std::string raw_input_plain_text(const RawInput& raw);
// As messages quote it: a text in quotes.
std::string raw_input_shown_text(const RawInput& raw);
// "[" + the shown texts joined by ", " + "]".
std::string raw_list_text(std::span<const RawInput> items);

}  // namespace qv
