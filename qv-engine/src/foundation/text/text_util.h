#pragma once
// Unicode white space and case for the readers of inputs.
#include <cstddef>
#include <functional>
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

// Whether two short texts (symbols, unit texts, kind names) are the same
// bytes. They are a few bytes long, so a plain loop costs less than a call
// to memcmp.
inline bool same_short_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Hashes a text as a view: a map keyed by strings with this hash and
// std::equal_to<> looks a text up without making a string of it.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

}  // namespace qv
