#pragma once
// Unicode white space and case for the readers of inputs.
#include <string>
#include <string_view>

namespace qv {

// Without leading and trailing White_Space characters.
std::string_view trim_white_space(std::string_view text);
// Full Unicode lowercase; text that is not valid UTF-8 is lowered in ASCII only.
std::string lower_text(std::string_view text);
// Every U+2212 MINUS SIGN written as "-".
std::string replace_minus_signs(std::string_view text);

}  // namespace qv
