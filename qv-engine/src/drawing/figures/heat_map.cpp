/*
 * Draws a matrix as SVG markup, one square per cell, with the sign choosing the style class and
 * the size of the number choosing the opacity. The top note is written first, then the cells row
 * by row, then the row and column labels, all appended to one string. Cells and labels share one
 * cell size and left edge, computed up front from the shape of the matrix. The column count comes
 * from the first row, so rows are expected to be equally long.
 */
#include <algorithm>
#include <cmath>

#include "figures/charts.h"
#include "figures/svg.h"
#include "figures/text.h"
#include "num/sigfig.h"

namespace qv::fig {

namespace {

// Turns an sRGB channel from 0 to 255 into linear light, which the weighted sum in luminance
// requires.
double channel_luminance(double c) {
  c /= 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const double (&rgb)[3]) {
  return 0.2126 * channel_luminance(rgb[0]) + 0.7152 * channel_luminance(rgb[1]) + 0.0722 * channel_luminance(rgb[2]);
}

// A cell's number in white or in a dark grey, whichever stands out more from
// the cell over the light theme's white page. The dark theme turns the dark
// grey light: there a cell that is light over white is dark, and one dark
// enough for white stays so.
std::string_view cell_text_colour(bool negative, double opacity) {
  const double hue[3] = {negative ? 122.0 : 224.0, negative ? 92.0 : 48.0, negative ? 240.0 : 111.0};
  double over_white[3];
  // Blends the hue over white as the page would: at opacity 0.9 a positive cell's red is 25.5 +
  // 201.6 = 227.1.
  for (int i = 0; i < 3; ++i) over_white[i] = 255.0 * (1.0 - opacity) + hue[i] * opacity;
  constexpr double kDarkGrey[3] = {0x3d, 0x3a, 0x45};
  const double cell = luminance(over_white) + 0.05;
  const double contrast_of_white = 1.05 / cell;
  // Takes the cell as the lighter of the two; were it darker than the grey, the ratio would fall
  // below 1 and white would win.
  const double contrast_of_grey = cell / (luminance(kDarkGrey) + 0.05);
  return contrast_of_white > contrast_of_grey ? "#ffffff" : kHeatTextDark;
}

}  // namespace

std::string heat_map(std::span<const std::vector<double>> rows, std::span<const std::string> row_labels,
                     std::span<const std::string> column_labels, std::string_view note) {
  std::string out;
  draw_top_note(out, note);
  if (rows.empty()) return out;
  const double columns = static_cast<double>(rows.front().size());
  const double row_count = static_cast<double>(rows.size());
  const double by_rows = 254.0 / row_count;
  double cell = std::isnan(by_rows) ? 394.0 / columns : std::min(394.0 / columns, by_rows);
  // Cells are square, limited by width, height and this cap: a 3 x 3 grid could have 84.7 by
  // height but gets 70.
  cell = std::min(cell, 70.0);
  double largest = 0.0;
  for (const std::vector<double>& row : rows) {
    for (double v : row) {
      if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
    }
  }
  // Centres the grid in the 394 units to the right of the row labels; three columns of 70 start at
  // 202.
  const double x0 = (394.0 - cell * columns) / 2.0 + 110.0;
  const double fs = std::clamp(cell * 0.32, 8.0, 14.0);
  const bool texts = columns * row_count <= 144.0;

  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t k = 0; k < rows[r].size(); ++k) {
      const double v = rows[r][k];
      const double x = static_cast<double>(k) * cell + x0;
      const double y = static_cast<double>(r) * cell + 52.0;
      if (!std::isfinite(v)) {
        out += "<rect class=\"qvp-f\" x=\"" + f1(x) + "\" y=\"" + f1(y) + "\" width=\"" + f1(cell) + "\" height=\"" +
               f1(cell) + "\"/>";
        continue;
      }
      // Runs from 0.12 for zero to 0.90 for the largest magnitude, so half the largest gets 0.51.
      // A matrix of zeros takes the fixed 0.12 instead of dividing by zero.
      const double opacity = largest > 0.0 ? std::fabs(v) * 0.78 / largest + 0.12 : 0.12;
      out += "<rect class=\"" + std::string(v < 0.0 ? "qvp-hn" : "qvp-hp") + "\" x=\"" + f1(x) + "\" y=\"" + f1(y) +
             "\" width=\"" + f1(cell - 1.0) + "\" height=\"" + f1(cell - 1.0) + "\" fill-opacity=\"" + f2(opacity) +
             "\"/>";
      if (texts) {
        out += "<text class=\"qvp-ht\" style=\"fill:" + std::string(cell_text_colour(v < 0.0, opacity)) + "\" x=\"" + f1(x + cell / 2.0) + "\" y=\"" + f1(y + cell / 2.0 + 0.35 * fs) +
               "\" text-anchor=\"middle\" font-size=\"" + f0(fs) + "\">" + xml_escape(format_significant(3, v)) +
               "</text>";
      }
    }
  }
  const double lf = std::clamp(0.6 * cell, 8.0, 12.0);
  // Rounds up so that at most 16 rows are labelled: 16 rows give step 1, 17 give step 2.
  const std::size_t row_step = std::max<std::size_t>((rows.size() + 15) / 16, 1);
  const std::size_t column_step = std::max<std::size_t>((rows.front().size() + 15) / 16, 1);
  for (std::size_t r = 0; r < row_labels.size(); r += row_step) {
    out += "<text class=\"qvp-lt\" x=\"" + f1(x0 - 5.0) + "\" y=\"" + f1((static_cast<double>(r) + 0.5) * cell + 56.0) +
           "\" text-anchor=\"end\" font-size=\"" + f0(lf) + "\">" + xml_escape(truncate_label(row_labels[r], 10)) +
           "</text>";
  }
  if (!column_labels.empty()) {
    // Fits the label length to the width between labelled columns, from 2 to 8 characters: 16
    // columns have cells of 24.6, which leaves room for 3.
    double chars = std::trunc(cell * static_cast<double>(column_step) / 7.5);
    chars = chars < 3.0 ? 2.0 : std::min(chars, 8.0);
    for (std::size_t c = 0; c < column_labels.size(); c += column_step) {
      out += "<text class=\"qvp-lt\" x=\"" + f1((static_cast<double>(c) + 0.5) * cell + x0) + "\" y=\"" +
             f1(row_count * cell + 67.0) + "\" text-anchor=\"middle\" font-size=\"" + f0(lf) + "\">" +
             xml_escape(keep_last_chars(column_labels[c], static_cast<std::size_t>(chars))) + "</text>";
    }
  }
  return out;
}

}  // namespace qv::fig
