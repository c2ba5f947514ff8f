#pragma once
// Binary files the program carries inside itself: the interface fonts and the
// window icon. Nothing is read from disk at run time.
#include <span>
#include <string_view>

namespace qv::data {

struct EmbeddedFont {
  std::string_view name;   // the name the interface registers it under
  std::string_view bytes;  // the whole TrueType file
};

// In this order: "sans", "bold", "mono", "serif", "serif-it", "serif-bf".
std::span<const EmbeddedFont> embedded_fonts();
// The font registered under `name`; empty bytes when there is none.
std::string_view embedded_font(std::string_view name);

// The window icon as a PNG file.
std::string_view window_icon_png();

}  // namespace qv::data
