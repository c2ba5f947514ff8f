// Two inputs varied over a grid around the user's values, each cell coloured
// by the text answer the procedure gives there.
#include <algorithm>
#include <cmath>

#include "figures/axes.h"
#include "figures/kinds.h"
#include "figures/svg.h"
#include "figures/sweep_range.h"
#include "figures/text.h"
#include "figures/values.h"

namespace qv::fig {
namespace {

// Column and row are indexes into the x and y samples. The category is the colour number from
// category_colour, not the label's position in the local category list.
struct Cell {
  std::size_t column;
  std::size_t row;
  std::size_t category;
};

// Lower and upper edge of sample k: halfway to its neighbours, half a step
// beyond the outermost samples.
std::pair<double, double> cell_edges(const std::vector<double>& xs, std::size_t k) {
  // The samples must not be empty, or this subtraction wraps around; two_input_grid returns before
  // any call when either axis has none.
  const std::size_t last = xs.size() - 1;
  double lower = xs[k];
  double upper = xs[k];
  if (last > 0) {
    // Samples 10, 20 and 40 give the edges 5 to 15, 15 to 30 and 30 to 50, so neighbouring cells
    // meet without a gap even when the steps differ.
    lower = k > 0 ? (xs[k - 1] + xs[k]) / 2.0 : xs[0] - (xs[1] - xs[0]) / 2.0;
    upper = k < last ? (xs[k] + xs[k + 1]) / 2.0 : xs[k] + (xs[k] - xs[k - 1]) / 2.0;
  }
  return {lower, upper};
}

// Picks the side of a square grid from the evaluations left: about 60 percent of them, but up to
// 25 when that share is smaller, and at most 121. With 100 left the share is 60 and the side is 7;
// with 30 left it is 25 and the side is 5; the side never exceeds 11.
std::uint64_t grid_side(std::uint64_t n) {
  const double scaled = std::trunc(0.6 * static_cast<double>(n));
  const std::uint64_t u = std::max<std::uint64_t>(std::min<std::uint64_t>(n, 25), static_cast<std::uint64_t>(scaled));
  return static_cast<std::uint64_t>(std::sqrt(static_cast<double>(std::min<std::uint64_t>(u, 121))));
}

}  // namespace

std::optional<FigureBody> two_input_grid(FigureBudget& budget, const FigureContext& context, const FigureInput& a,
                                         const FigureInput& b) {
  const std::uint64_t side = grid_side(remaining_evaluations(budget));
  // Fewer than 25 remaining evaluations give a side below 5, too coarse a grid to draw, so the
  // function gives up before evaluating anything.
  if (side < 5) return std::nullopt;
  const std::vector<double> xs = pick_evenly(sweep_values(a, side - 1), side);
  const std::vector<double> ys = pick_evenly(sweep_values(b, side - 1), side);
  if (xs.empty() || ys.empty()) return std::nullopt;

  std::vector<std::string> categories;
  std::vector<Cell> cells;
  for (std::size_t i = 0; i < ys.size(); ++i) {
    for (std::size_t j = 0; j < xs.size(); ++j) {
      // The inner call replaces a and the outer one replaces b in its result, so the two must be
      // differently named inputs: for one shared name the second text would overwrite the first.
      const std::vector<NamedInput> inputs = substitute_sample(substitute_sample(context.inputs, a, xs[j]), b, ys[i]);
      std::optional<SolveResponse> response = budgeted_evaluate(budget, inputs);
      // A sample without a response or a label adds no cell, which leaves its place blank in the
      // figure.
      if (!response || !a.text_output) continue;
      const std::vector<FigureValue> values = gather_figure_values(*budget.pack, budget.key, *response);
      std::optional<std::string> label = current_value_label(values, a.text_output);
      if (!label) continue;
      auto found = std::find(categories.begin(), categories.end(), *label);
      if (found == categories.end()) {
        // A fifth distinct label abandons the whole figure at once, and the remaining samples are
        // not evaluated.
        if (categories.size() == 4) return std::nullopt;  // too many answers to colour apart
        categories.push_back(*label);
        found = categories.end() - 1;
      }
      cells.push_back(Cell{j, i, category_colour(*context.category_order, *label)});
    }
  }
  // A single answer has no boundary to show, and fewer than 8 coloured cells make too sparse a
  // map.
  if (categories.size() < 2 || cells.size() < 8) return std::nullopt;

  const Axis h = padded_linear_axis(xs.front(), xs.back(), 96, 504);
  // The pixel range runs from 278 down to 44 because SVG y grows downwards, so larger values of b
  // stand higher.
  const Axis v = padded_linear_axis(ys.front(), ys.back(), 278, 44);
  std::string out;
  for (const Cell& cell : cells) {
    const auto [left, right] = cell_edges(xs, cell.column);
    const auto [low, high] = cell_edges(ys, cell.row);
    // Edge cells reach half a step past the outermost samples, so they are clipped to the plot
    // frame, 96 to 504 across and 44 to 278 down.
    const double x_left = std::max(96.0, h.position(left));
    const double x_right = std::min(504.0, h.position(right));
    const double y_top = std::max(44.0, v.position(high));
    const double y_bottom = std::min(278.0, v.position(low));
    // An axis with a single sample has equal lower and upper edges, and its cells of no width or
    // height are left out here.
    if (x_right > x_left && y_bottom > y_top) {
      out += "<rect class=\"" + std::string(bar_class(cell.category)) + "\" x=\"" + f1(x_left) + "\" y=\"" + f1(y_top) +
             "\" width=\"" + f1(x_right - x_left) + "\" height=\"" + f1(y_bottom - y_top) + "\"/>";
    }
  }
  // SVG paints in document order, so the axes and the ring are appended after the cells to stay
  // visible above them.
  draw_axes(out, h, v, axis_title(a), axis_title(b), context.answer_text);
  const std::string px = f1(h.position(a.value));
  const std::string py = f1(v.position(b.value));
  out += "<circle class=\"qvp-k\" cx=\"" + px + "\" cy=\"" + py + "\" r=\"8\"/><circle class=\"qvp-m\" cx=\"" + px +
         "\" cy=\"" + py + "\" r=\"4\"/>";
  std::vector<LegendItem> items;
  for (const std::string& category : categories) {
    // The colour comes from the same lookup as the cells, so the legend agrees with the map
    // whatever order the labels were met in.
    items.push_back(LegendItem{category, bar_class(category_colour(*context.category_order, category))});
  }
  legend_entry(out, items);

  const std::string display = value_display_name(context.values, a.text_output.value_or(""));
  FigureBody body;
  body.svg_body = std::move(out);
  body.title = truncate_label(capitalize_first(display), 50) + " over " + sweep_input_name(a) + " and " +
               sweep_input_name(b);
  // The first count covers only the cells that got an answer, while the product in brackets is the
  // whole grid.
  body.caption = capitalize_first(display) + " for " + std::to_string(cells.size()) + " combinations (" +
                 std::to_string(xs.size()) + " × " + std::to_string(ys.size()) + ") of " + sweep_input_name(a) + " and " +
                 sweep_input_name(b) + " around your inputs (the other inputs as entered); the ring marks your inputs, "
                 "which give " + current_value_label(context.values, a.text_output).value_or("") +
                 ". Blank cells admit no answer.";
  return body;
}

}  // namespace qv::fig
