#pragma once
// The text of one form field, read by the question reader's rules for
// numbers, so that a value means the same typed into a field as written in a
// question: "1,5" is 1.5, "−3" is -3, "10,368" is asked back, and "3 1" is no
// one number.
#include <cstdint>
#include <string>
#include <string_view>

#include "text/text_result.h"

namespace qv::ask {

enum class FieldShape : std::uint8_t { One, List };

// The field's text as the solve reads it: one number followed by what is
// written after it (its unit), or the numbers of a list joined by ", ". A
// number that reads no one value, or more numbers than the field takes, give
// the message that names the field (`symbol`) and says what to change. A
// single field that starts with no number is given back as written, for the
// solve to answer with an example of what its input takes.
//
// With `bound`, a single value written with a bound ("more than 100 km/h",
// "> 100", "100 or more") is read at its bound, and `bound` holds the text as
// written for the line that says so; without it the bound is no number.
TextResult<std::string> read_field_text(std::string_view symbol, std::string_view text, FieldShape shape,
                                        std::string* bound = nullptr);

}  // namespace qv::ask
