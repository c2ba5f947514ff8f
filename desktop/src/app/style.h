#pragma once
// Fonts, themes and the small drawing helpers every panel uses.
#include <imgui.h>

#include <functional>
#include <string>
#include <string_view>

#include "math/layout.h"

namespace torvyn {

// The installed font families of the toolkit.
struct UiFonts {
  ImFont* proportional = nullptr;
  ImFont* monospace = nullptr;
  ImFont* bold = nullptr;
  ImFont* math = nullptr;
  ImFont* math_it = nullptr;
  ImFont* math_bf = nullptr;

  MathFonts math_fonts() const { return MathFonts{proportional, math, math_it, math_bf}; }
};

// Text sizes of the interface, in points.
inline constexpr float kSmallText = 12.0f;
inline constexpr float kBodyText = 14.5f;
inline constexpr float kButtonText = 14.0f;
inline constexpr float kMonoText = 14.0f;
inline constexpr float kHeadingText = 22.0f;

// Registers the program's six fonts and their families with the current
// toolkit context, replacing its font set.
void install_fonts();
// The families of the last `install_fonts`.
const UiFonts& ui_fonts();

// Makes the dark or light theme current, with the text styles and spacing of both.
void apply_theme(bool dark);
void apply_text_styles(ImGuiStyle& style);

// The toolkit has no system theme preference to report, so its fallback stands.
inline constexpr bool kFallbackDark = true;

enum class Family { Proportional, Monospace, Bold };
ImFont* family_font(Family family);

// A wrap position moved back to the space before the token it would break
// after a full stop or comma: a number at its decimal point ("113." / "471 m")
// or an ellipsis ("of." / "..").
const char* keep_numbers_whole(const char* begin, const char* fit, const char* end);
// The text with a line break at every wrap position that `wrap_position`
// gives for the width (the toolkit's word wrap), numbers kept whole.
std::string wrapped_text(std::string_view text, float width,
                         const std::function<const char*(const char*, const char*, float)>& wrap_position);

// The widest a tooltip or note may be: the window's width less a margin on
// each side, so that the toolkit can move it wholly into view.
float widest_note(float window_width);
// A tooltip at the pointer, wrapped (numbers kept whole) to stay inside the window.
void wrapped_tooltip(std::string_view text);

// A label in the given family, size and colour; wraps at the available width unless told not to.
void label(std::string_view text, Family family, float size, ImU32 colour, bool wrap = true);

// The characters of text laid out since the frame began: the measure of a
// frame's text work, which stays bounded however long a value is.
void begin_text_count();
void count_laid_out(std::size_t characters);
std::size_t laid_out_characters();
// The same, slanted like italics: the toolkit has no italic face of the proportional family.
void slanted_label(std::string_view text, Family family, float size, ImU32 colour);
// The same in the default text colour.
void label(std::string_view text, Family family, float size);

// A clickable text in `colour`, underlined while hovered; wraps at the available width when told.
bool link(std::string_view text, ImU32 colour, Family family = Family::Proportional, float size = kBodyText,
          bool wrap = false);

// Lays out items left to right, going to a new line when the next one does not fit.
class WrapRow {
 public:
  // Call before each item of the given width.
  void next(float width);

 private:
  bool first_ = true;
};
float text_width(std::string_view text, Family family, float size);
// `text` cut to fit `width` points, ending with "…" when it was cut.
std::string fitted_text(std::string_view text, Family family, float size, float width);

// A framed card: a one-cell table whose background is painted after its contents are known.
class Card {
 public:
  Card(const char* id, ImU32 fill, ImU32 border, ImVec2 padding = ImVec2(16, 16), float rounding = 10,
       bool border_line = true);
  ~Card();
  Card(const Card&) = delete;
  Card& operator=(const Card&) = delete;

 private:
  ImDrawListSplitter splitter_;
  ImU32 fill_, border_;
  float rounding_;
  bool open_ = false;
  bool border_line_;
};

void vspace(float points);

// Moves to column `index` of the current table row so that its first line
// starts at the row's top, whatever the columns before it held.
void begin_cell(int index);

// A colour with its four channels, alpha included, multiplied by `factor` as
// premultiplied values (channel × factor + 0.5, cut to a whole number), given
// back as the straight-alpha colour the toolkit blends.
ImU32 scaled_colour(ImU32 colour, float factor);

}  // namespace torvyn
