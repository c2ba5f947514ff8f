/*
 * Turns truth-table answers that are already computed into SVG body markup, without evaluating
 * anything. Both drawing functions start with the note and then append texts, lines and rectangles
 * to one string in painting order, so what is added later lies on top. A row index is a bit
 * pattern with the first variable as its highest bit; the table walks the indexes in counting
 * order, while the map reaches the same indexes through Gray codes. A cell that is empty, or
 * beyond the end of its list, gets a placeholder instead of a number.
 */
#include "figures/kinds/truth_drawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "figures/axes.h"
#include "figures/kinds/common.h"
#include "figures/svg.h"
#include "figures/text.h"

namespace qv::fig {

namespace {

// The shortest fixed-point text that reads back as x (12.5, 14).
std::string shortest(double x) {
  if (!std::isfinite(x)) return fixed(x, 0);
  // Fixed notation has no exponent, so a very large or very small double can take over three
  // hundred characters; 400 leaves room for them.
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buf, end) : fixed(x, 1);
}

// Zero has a class of its own; every other value, negative ones included, shares the second class.
const char* cell_class(double v) { return v == 0.0 ? "qvp-b4" : "qvp-b"; }

// With n = 3, row 6 is binary 110: i = 0 shifts by 2 and gives 1, i = 2 shifts by 0 and gives 0.
// It needs i < n, since the unsigned subtraction would wrap.
bool bit_set(std::uint64_t row, std::size_t n, std::size_t i) { return ((row >> (n - 1 - i)) & 1u) != 0; }

// 0, 1, 2, 3 become 0, 1, 3, 2: consecutive codes differ in one bit, so neighbouring cells of the
// map differ in one variable.
std::uint64_t gray(std::uint64_t k) { return k ^ (k >> 1); }

// "011": `digits` bits of the code, the highest first.
std::string gray_label(std::uint64_t code, std::size_t digits) {
  std::string out;
  for (std::size_t d = digits; d > 0; --d) out.push_back(((code >> (d - 1)) & 1u) != 0 ? '1' : '0');
  return out;
}

struct TableGeometry {
  double h, height, top, w, width, left, t, fs, xs;
  std::size_t label_chars;
};

// Fits n variable and m answer columns into the drawing area. For n = 2 and m = 1 there are 5 rows
// of height 24 and 3 columns of width 72, so the table is 216 wide, starts at x = 152, and its
// answer columns start at xs = 296. At least one column is needed, because the width is divided by
// their number.
TableGeometry table_geometry(std::size_t n, std::size_t m) {
  TableGeometry g{};
  const double rows = std::ldexp(1.0, static_cast<int>(n)) + 1.0;  // with the header
  g.h = std::min(300.0 / rows, 24.0);
  g.height = g.h * rows;
  g.top = (300.0 - g.height) * 0.5 + 34.0;
  const double columns = static_cast<double>(n + m);
  g.w = std::min(440.0 / columns, 72.0);
  g.width = columns * g.w;
  g.left = (520.0 - g.width) * 0.5;
  g.t = 0.72 * g.h;
  g.fs = std::clamp(g.t, 8.0, 14.0);
  g.xs = g.left + static_cast<double>(n) * g.w;
  g.label_chars = std::max<std::size_t>(static_cast<std::size_t>(g.w / 6.8), 3);
  return g;
}

// Without a font size the class decides it.
void centred_text(std::string& out, const char* cls, double x, double y, const std::string& font_size,
                  std::string_view text) {
  out += "<text class=\"";
  out += cls;
  out += "\" x=\"" + f1(x) + "\" y=\"" + f1(y) + "\" text-anchor=\"middle\"";
  if (!font_size.empty()) out += " font-size=\"" + font_size + "\"";
  out += ">";
  out += text;
  out += "</text>";
}

void rect(std::string& out, std::string_view cls, double x, double y, double w, double h) {
  out += "<rect class=\"";
  out += cls;
  out += "\" x=\"" + f1(x) + "\" y=\"" + f1(y) + "\" width=\"" + f1(w) + "\" height=\"" + f1(h) + "\"/>";
}

}  // namespace

std::string draw_truth_table(std::span<const std::string> variables, std::span<const TruthColumn> columns,
                             std::optional<std::uint64_t> ring, std::string_view note) {
  const std::size_t n = variables.size();
  const TableGeometry g = table_geometry(n, columns.size());
  const std::string font = shortest(g.fs);
  std::string out;
  draw_top_note(out, note);

  std::size_t k = 0;
  // The shared counter k runs on across both loops below, so the variables must come before the
  // answers to stand over their cells. Truncating before escaping keeps an escaped character from
  // being cut in half.
  auto header = [&](const std::string& label) {
    centred_text(out, "qvp-bt", g.left + (static_cast<double>(k) + 0.5) * g.w, g.top + g.t, font,
                 xml_escape(truncate_label(label, g.label_chars)));
    ++k;
  };
  for (const std::string& v : variables) header(v);
  for (const TruthColumn& c : columns) header(c.name);

  out += "<line class=\"qvp-g\" x1=\"" + f1(g.xs) + "\" y1=\"" + f1(g.top) + "\" x2=\"" + f1(g.xs) + "\" y2=\"" +
         f1(g.top + g.height) + "\"/>";
  out += "<line class=\"qvp-g\" x1=\"" + f1(g.left) + "\" y1=\"" + f1(g.top + g.h) + "\" x2=\"" + f1(g.left + g.width) +
         "\" y2=\"" + f1(g.top + g.h) + "\"/>";

  const std::uint64_t rows = std::uint64_t{1} << n;
  for (std::uint64_t r = 0; r < rows; ++r) {
    const double y = g.top + static_cast<double>(r + 1) * g.h;
    for (std::size_t i = 0; i < n; ++i) {
      centred_text(out, "qvp-t", g.left + (static_cast<double>(i) + 0.5) * g.w, y + g.t, font,
                   bit_set(r, n, i) ? "1" : "0");
    }
    for (std::size_t j = 0; j < columns.size(); ++j) {
      const double x = g.xs + static_cast<double>(j) * g.w;
      const auto& cells = columns[j].cells;
      if (r < cells.size() && cells[r]) {
        rect(out, cell_class(*cells[r]), x + 3, y + 1, g.w - 6, g.h - 2);
        centred_text(out, "qvp-bt", x + g.w / 2, y + g.t, font, xml_escape(fs4(*cells[r])));
      } else {
        centred_text(out, "qvp-t", x + g.w / 2, y + g.t, font, "-");
      }
    }
    // Drawn after the cells of its row so that the ring lies over them.
    if (ring && *ring == r) rect(out, "qvp-k", g.left - 2, y, g.width + 4, g.h);
  }
  return out;
}

std::string draw_karnaugh_map(std::span<const std::string> variables, std::span<const std::optional<double>> cells,
                              std::optional<std::uint64_t> ring, std::string_view note) {
  const std::size_t n = variables.size();
  // The odd variable goes to the columns: five variables give 2 row bits and 3 column bits, a map
  // of 4 by 8 cells.
  const std::size_t nr = n / 2;
  const std::size_t nc = n - nr;
  const std::uint64_t rows = std::uint64_t{1} << nr;
  const std::uint64_t cols = std::uint64_t{1} << nc;
  const double s = std::min({380.0 / static_cast<double>(cols), 240.0 / static_cast<double>(rows), 48.0});
  const double fs = std::clamp(0.4 * s, 8.0, 14.0);
  const double x0 = (380.0 - static_cast<double>(cols) * s) * 0.5 + 120.0;
  const std::string font = f0(fs);

  std::string out;
  draw_top_note(out, note);
  const auto row_vars = variables.first(nr);
  const auto col_vars = variables.subspan(nr);
  out += "<text class=\"qvp-l\" x=\"" + f1(x0 + static_cast<double>(cols) * s / 2) +
         "\" y=\"48\" text-anchor=\"middle\">" + xml_escape(joined(col_vars, " ")) + "</text>";
  out += "<text class=\"qvp-l\" x=\"" + f1(x0 - 40) + "\" y=\"" + f1(68) + "\" text-anchor=\"end\">" +
         xml_escape(joined(row_vars, " ")) + "</text>";
  for (std::uint64_t c = 0; c < cols; ++c) {
    centred_text(out, "qvp-lt", x0 + (static_cast<double>(c) + 0.5) * s, 68, "", gray_label(gray(c), nc));
  }
  for (std::uint64_t r = 0; r < rows; ++r) {
    const double y0 = 74 + static_cast<double>(r) * s;
    out += "<text class=\"qvp-lt\" x=\"" + f1(x0 - 6) + "\" y=\"" + f1(y0 + s / 2 + 4) + "\" text-anchor=\"end\">" +
           gray_label(gray(r), nr) + "</text>";
    for (std::uint64_t c = 0; c < cols; ++c) {
      // The row code holds the high bits, so multiplying by cols moves it above the column code.
      // With 8 columns, r = 2 and c = 3 give codes 3 and 2, hence k = 26, binary 11010.
      const std::uint64_t k = gray(c) + gray(r) * cols;
      const double x = x0 + static_cast<double>(c) * s;
      if (k < cells.size() && cells[k]) {
        rect(out, cell_class(*cells[k]), x, y0, s - 2, s - 2);
        centred_text(out, "qvp-bt", x + s / 2 - 1, y0 + s / 2 + 0.35 * fs, font, xml_escape(fs4(*cells[k])));
      } else {
        rect(out, "qvp-f", x, y0, s - 2, s - 2);
      }
      // The ring is compared with the row index k, not with the position on the map, so the same
      // ring value serves both drawings.
      if (ring && *ring == k) rect(out, "qvp-k", x - 2, y0 - 2, s + 2, s + 2);
    }
  }
  return out;
}

}  // namespace qv::fig
