#pragma once
// The standalone SVG document around every figure body, and the number forms
// written into markup.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "figures/records.h"

namespace qv::fig {

// The plot style sheet written inline into every document.
std::string_view plot_style_sheet();

// Appends the body as figure number (list length + 1) unless four stand;
// an absent body changes nothing.
void wrap_svg_figure(std::string_view caption_suffix, std::string_view stem, std::vector<Figure>& figures,
                     std::optional<FigureBody> body);

// A float with exactly `decimals` decimals (ties to even, "-0.0" kept);
// "NaN", "inf", "-inf" for non-finite values.
std::string fixed(double x, int decimals);
inline std::string f1(double x) { return fixed(x, 1); }
inline std::string f2(double x) { return fixed(x, 2); }
inline std::string f0(double x) { return fixed(x, 0); }

// A text's box in document coordinates, for keeping lines off labels.
struct TextBox {
  double x0, y0, x1, y1;
};

// Whether the segment from (ax, ay) to (bx, by) passes through the box.
bool segment_crosses(double ax, double ay, double bx, double by, const TextBox& box);

}  // namespace qv::fig
