#pragma once
// Short texts of figures, counted in Unicode characters, never in bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace qv::fig {

// At most n characters (n >= 3): the first n - 3 without trailing white
// space, then "...".
std::string truncate_label(std::string_view text, std::size_t n);
// At most n characters (n >= 2): ".." and the last n - 2.
std::string keep_last_chars(std::string_view text, std::size_t n);
// The first character upper-cased by its full mapping.
std::string capitalize_first(std::string_view text);
// The first character lower-cased only when the first word is capitalised
// like an ordinary word ("Braking" but not "AADT", "V2" or "A").
std::string decapitalize_first(std::string_view text);
// "Stopping sight distance (m)" without " (m)".
std::string strip_parenthetical(std::string_view text);
// "&", "<", ">" and '"' as entities, in that order.
std::string xml_escape(std::string_view text);

// x with four significant digits, the figures' number text.
std::string fs4(double x);

}  // namespace qv::fig
