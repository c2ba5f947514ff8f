#pragma once
// Rasterising one figure's SVG document into an RGBA image, with the numbers
// of its geometry tamed first and, in the dark theme, its greys lightened.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvyn {

// Rows from the top, each pixel red, green, blue, alpha with straight alpha.
struct FigureImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;
  float scale = 2.0f;  // pixels per point of the figure
};

// None when the document cannot be drawn. Callable from any thread.
std::optional<FigureImage> render_figure(std::string_view svg, bool dark, float scale);

// The text pass before parsing: geometry attributes with their numbers tamed
// and long polylines clipped.
std::string tame_attributes(std::string_view svg);
// The three figure greys replaced by their dark-theme counterparts.
std::string swap_dark_greys(std::string text);

// One attribute value with every number beyond ±100000 clamped to it and every
// infinite one written as 0; everything else exactly as written.
std::string clamp_numbers(std::string_view value);
// Two decimals without trailing zeros: 2.004 gives "2", -0.001 gives "-0".
std::string compact_number(double value);

// One command of a path: its letter and its numbers.
struct PathCommand {
  char letter = 0;
  std::vector<double> numbers;
};
// Moves and lines clipped to the figure frame widened by 4000 on every side.
std::string clip_polyline_path(const std::vector<PathCommand>& commands);

}  // namespace torvyn
