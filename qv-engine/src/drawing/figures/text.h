#pragma once
// Short texts of figures, counted in Unicode characters, never in bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace qv::fig {

// At most n characters (n >= 3): the first n - 3 without trailing white
// space, then "..."; the cut goes back to the last word boundary when that
// keeps at least half of them, so a word is not broken in the middle.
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
// The bracket opened at `open` follows an operator, as in "t / (2h)": a part
// of a formula, not a note.
bool formula_bracket(std::string_view text, std::size_t open);
// "&", "<", ">" and '"' as entities, in that order.
std::string xml_escape(std::string_view text);

// x with four significant digits, the figures' number text.
std::string fs4(double x);
// "1 point", "34 points": a count with its noun in the number it takes.
std::string counted(std::size_t n, std::string_view one, std::string_view many);

// The faces a figure's texts are drawn in (the embedded DejaVu faces).
enum class Face { Sans, Bold, Mono };
// The advance width of a text in view-box units at a font size.
double text_width(std::string_view text, Face face, double size);
// The text cut at a word boundary with "..." so that it is at most max_width
// wide; unchanged when it fits.
std::string fit_width(std::string_view text, double max_width, Face face, double size);

}  // namespace qv::fig
