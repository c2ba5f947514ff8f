#pragma once
// Unicode white space and case for the readers of inputs.
#include <initializer_list>
#include <string>
#include <string_view>

namespace qv {

// Without leading and trailing White_Space characters.
std::string_view trim_white_space(std::string_view text);
// Without leading White_Space characters.
std::string_view trim_leading_white_space(std::string_view text);
// Full Unicode lowercase; text that is not valid UTF-8 is lowered in ASCII only.
std::string lower_text(std::string_view text);
// The pieces joined, built by appending (one allocation, and none of the
// insert-at-front forms that upset GCC's -Wrestrict at -O3).
std::string concat(std::initializer_list<std::string_view> pieces);

// "temperature_difference" as "temperature difference".
std::string underscores_as_spaces(std::string_view name);

// Every U+2212 MINUS SIGN written as "-".
std::string replace_minus_signs(std::string_view text);

}  // namespace qv
