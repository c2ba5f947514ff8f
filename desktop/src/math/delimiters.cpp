// Delimiters that grow with their contents, and matrices.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "math/layout.h"

namespace torvyn {
namespace {

// The slope is zero at 0 and at 1, so the bent parts of a brace meet its straight parts without a
// kink. Expects v within 0 to 1.
float smooth_step(float v) { return v * v * (3 - 2 * v); }

// The horizontal profile of a brace at a distance u (0 middle, 1 ends) from its middle.
float brace_profile(float u) {
  // Results are fractions of the delimiter's width: 0.82 at the ends, 0.45 along the straight
  // parts and 0.08 at the middle tip.
  if (u > 0.82f) return 0.45f + 0.37f * smooth_step((u - 0.82f) / 0.18f);
  if (u < 0.18f) return 0.45f - 0.37f * smooth_step((0.18f - u) / 0.18f);
  return 0.45f;
}

}  // namespace

// `top` and `bottom` are distances above and below the baseline. The width depends on `size`
// alone, however tall the delimiter grows. Text that matches no shape is set as an ordinary glyph,
// which ignores both distances.
MathBox stretchy_delimiter(std::string_view text, float top, float bottom, const MathInk& ink, float size) {
  const float w = 0.45f * size;
  const float stroke = nan_max(0.075f * size, 1.3f);
  // Y grows downwards: top 30 and bottom 10 give yt -30, yb 10 and a middle of -10.
  const float yt = -top, yb = bottom, ym = (bottom - top) / 2, h = top + bottom;
  MathBox box;
  box.width = w;
  box.height = top;
  box.depth = bottom;
  auto line = [&](std::initializer_list<ImVec2> points) { add_item(box, PolylineItem{points, stroke}); };
  // Half a sine wave that leaves x0, bulges by 0.45 w and returns. For "(" it runs from 0.7 w out
  // to 0.25 w, and ")" mirrors that from 0.3 w to 0.75 w.
  auto curve = [&](float x0, float sign) {
    PolylineItem p{{}, stroke};
    for (int i = 0; i <= 16; ++i) {
      float s = i / 16.0f;
      p.points.emplace_back(x0 + sign * 0.45f * w * std::sin(std::numbers::pi_v<float> * s), yt + s * h);
    }
    add_item(box, std::move(p));
  };
  auto brace = [&](bool mirrored) {
    PolylineItem p{{}, stroke};
    for (int i = 0; i <= 48; ++i) {
      float y = i / 48.0f * h - top;
      // The clamp keeps rounding at the two ends from pushing u past 1, the end of the profile's
      // range.
      float u = std::min(std::fabs(y - ym) / (0.5f * h), 1.0f);
      float f = brace_profile(u);
      p.points.emplace_back((mirrored ? 1 - f : f) * w, y);
    }
    add_item(box, std::move(p));
  };
  if (text == "(") curve(0.7f * w, -1);
  else if (text == ")") curve(0.3f * w, 1);
  else if (text == "[") line({{0.8f * w, yt}, {0.35f * w, yt}, {0.35f * w, yb}, {0.8f * w, yb}});
  else if (text == "]") line({{0.2f * w, yt}, {0.65f * w, yt}, {0.65f * w, yb}, {0.2f * w, yb}});
  else if (text == "⌈") line({{0.8f * w, yt}, {0.35f * w, yt}, {0.35f * w, yb}});
  else if (text == "⌊") line({{0.35f * w, yt}, {0.35f * w, yb}, {0.8f * w, yb}});
  else if (text == "⌉") line({{0.2f * w, yt}, {0.65f * w, yt}, {0.65f * w, yb}});
  else if (text == "⌋") line({{0.65f * w, yt}, {0.65f * w, yb}, {0.2f * w, yb}});
  else if (text == "‖") {
    line({{0.35f * w, yt}, {0.35f * w, yb}});
    line({{0.65f * w, yt}, {0.65f * w, yb}});
  } else if (text == "|") line({{0.5f * w, yt}, {0.5f * w, yb}});
  else if (text == "⟨") line({{0.8f * w, yt}, {0.25f * w, ym}, {0.8f * w, yb}});
  else if (text == "⟩") line({{0.2f * w, yt}, {0.75f * w, ym}, {0.2f * w, yb}});
  else if (text == "{") brace(false);
  else if (text == "}") brace(true);
  else return layout_text_atom(text, MathFamily::Math, size, ink.ink, *ink.fonts);
  return box;
}

MathBox layout_delimited(std::string_view open, std::string_view close, MathBox body, const MathInk& ink, float size) {
  // With size 20 the limit is 23: a body of 14.8 + 4.4 keeps plain glyphs, while one of 18 + 12
  // gets drawn delimiters reaching 19.6 up and 13.6 down.
  const bool stretchy = body.height + body.depth > 1.15f * size;
  const float h = nan_max(body.height, 0.74f * size);
  const float d = nan_max(body.depth, 0.22f * size);
  auto delimiter = [&](std::string_view text) {
    // A missing side still takes a sliver of space, so one-sided delimiters work.
    if (text.empty()) return space_box(0.05f * size);
    if (stretchy) return stretchy_delimiter(text, h + 0.08f * size, d + 0.08f * size, ink, size);
    return layout_text_atom(text, MathFamily::Math, size, ink.ink, *ink.fonts);
  };
  const float gap = (stretchy ? 0.1f : 0.04f) * size;
  MathBox acc;
  append_after(acc, delimiter(open));
  append_after(acc, space_box(gap));
  append_after(acc, std::move(body));
  append_after(acc, space_box(gap));
  append_after(acc, delimiter(close));
  acc.single = false;
  return acc;
}

// Works in two passes: all cells are laid out first, because column widths and row heights must be
// known before any cell can be placed.
MathBox layout_matrix(const qv::JsonArray& rows, std::string_view open, std::string_view close, std::string_view align,
                      const MathInk& ink, float size, float base) {
  const MathStyle cell_style{size, base, false};
  std::vector<std::vector<MathBox>> cells;
  for (const auto& row : rows) {
    std::vector<MathBox> laid;
    // A row that is not an array becomes an empty row, which still takes the minimum height below.
    if (const auto* list = row.as_array())
      for (const auto& cell : *list) laid.push_back(layout_math_node(cell, ink, cell_style));
    cells.push_back(std::move(laid));
  }
  // Rows may differ in length; a short row leaves its last columns blank.
  std::size_t n = 0;
  for (const auto& row : cells) n = std::max(n, row.size());
  std::vector<float> colw(n, 0.0f);
  for (const auto& row : cells)
    for (std::size_t k = 0; k < row.size(); ++k) colw[k] = nan_max(colw[k], row[k].width);
  std::vector<float> rh, rd;
  float inner = 0;
  for (const auto& row : cells) {
    float h = 0.7f * size, d = 0.2f * size;
    for (const auto& c : row) {
      h = nan_max(h, c.height);
      d = nan_max(d, c.depth);
    }
    rh.push_back(h);
    rd.push_back(d);
    inner += h + d;
  }
  // The size is unsigned, so without the check an empty matrix would wrap around to a huge gap.
  if (!cells.empty()) inner += (cells.size() - 1) * 0.28f * size;
  // Distance from the baseline up to the top edge, which puts the block's middle 0.3 size above
  // the baseline. At size 20, two minimum rows give inner 41.6 and c0 26.8, so their baselines
  // fall at -12.8 and 10.8.
  const float c0 = 0.3f * size + inner / 2;

  enum class Align { Left, Centre, RightLeft } mode = Align::Centre;
  // Gaps are chosen by the parity of the column before them. In "rl" mode a right-aligned column
  // is followed by a full gap and a left-aligned one by none; unknown `align` text centres.
  float gap_after_even = 0.8f * size, gap_after_odd = 0.8f * size;
  if (align == "l") {
    mode = Align::Left;
    gap_after_even = gap_after_odd = size;
  } else if (align == "rl") {
    mode = Align::RightLeft;
    gap_after_even = size;
    gap_after_odd = 0;
  }
  auto gap_after = [&](std::size_t k) { return k % 2 == 0 ? gap_after_even : gap_after_odd; };
  std::vector<float> colx(n, 0.0f);
  float x = 0;
  for (std::size_t k = 0; k < n; ++k) {
    colx[k] = x;
    // The last column adds no gap, so x ends as the block's width.
    x += colw[k] + (k + 1 < n ? gap_after(k) : 0.0f);
  }
  MathBox block;
  float y = 0;
  for (std::size_t r = 0; r < cells.size(); ++r) {
    const float baseline = y - c0 + rh[r];
    for (std::size_t k = 0; k < cells[r].size(); ++k) {
      MathBox& c = cells[r][k];
      float offset = (colw[k] - c.width) / 2;
      if (mode == Align::Left) offset = 0;
      if (mode == Align::RightLeft) offset = k % 2 == 0 ? colw[k] - c.width : 0;
      append_box(block, std::move(c), colx[k] + offset, baseline);
    }
    y += rh[r] + rd[r] + 0.28f * size;
  }
  block.width = x;
  // Cells shorter than their row would leave the box too small, so it is widened to the full
  // extent of the rows.
  block.height = nan_max(block.height, c0);
  block.depth = nan_max(block.depth, inner - c0);
  if (open.empty() && close.empty()) return block;

  const float top = block.height + 0.06f * size, bottom = block.depth + 0.06f * size;
  MathBox acc;
  // Matrix delimiters are drawn to the block's height even when it is small, without the size test
  // of layout_delimited.
  if (!open.empty()) append_after(acc, stretchy_delimiter(open, top, bottom, ink, size));
  append_after(acc, space_box(0.18f * size));
  append_after(acc, std::move(block));
  append_after(acc, space_box(0.18f * size));
  if (!close.empty()) append_after(acc, stretchy_delimiter(close, top, bottom, ink, size));
  return acc;
}

}  // namespace torvyn
