// A computed list of numbers: plotted against another computed list when
// one can serve as the horizontal axis, otherwise by entry position.
#include <algorithm>
#include <cmath>

#include "figures/charts.h"
#include "figures/kinds.h"
#include "figures/svg.h"
#include "figures/text.h"
#include "figures/values.h"

namespace qv::fig {
namespace {

// A computed list whose entries all read as finite numbers. `value` points into the context's
// values, so a candidate must not outlive the context; `entries` holds the numbers in the same
// order.
struct Candidate {
  const FigureValue* value;
  std::vector<double> entries;
};

std::vector<Candidate> candidates_of(const FigureContext& context) {
  std::vector<Candidate> out;
  for (const FigureValue& v : context.values) {
    const JsonArray* items = v.value.as_array();
    // Lists of 2 to 400 entries qualify. A longer one is left out altogether rather than cut
    // short, since a shortened curve would look like the full result.
    if (items == nullptr || items->size() < 2 || items->size() > 400) continue;
    if (std::optional<std::vector<double>> xs = json_numbers_to_floats(*items)) out.push_back(Candidate{&v, *xs});
  }
  return out;
}

// The difference is exactly zero for a whole number of either sign: 3.0 gives 0, 2.5 gives 0.5 and
// -2.5 gives -0.5.
bool is_whole(double x) { return x - std::trunc(x) == 0.0; }
bool all_whole(const Candidate& c) { return std::all_of(c.entries.begin(), c.entries.end(), is_whole); }

// Equal neighbours fail, so 1, 2, 2, 3 is refused as a horizontal axis. A list of fewer than two
// entries passes, which is why the caller tests the length as well.
bool strictly_increasing(const std::vector<double>& xs) {
  for (std::size_t i = 1; i < xs.size(); ++i) {
    if (!(xs[i] > xs[i - 1])) return false;
  }
  return true;
}

// Two names that are both shorter than three characters match whatever they are, and a short name
// does not match a long one. Two longer names match on their first or last three characters:
// "flow_in" and "flow_out" share "flo", "q_max" and "v_max" share "max".
bool names_match(const std::string& a, const std::string& b) {
  if (a == b || (a.size() < 3 && b.size() < 3)) return true;
  if (a.size() < 3 || b.size() < 3) return false;
  return a.compare(0, 3, b, 0, 3) == 0 || a.compare(a.size() - 3, 3, b, b.size() - 3, 3) == 0;
}

// Decides which lists may share one entry chart. Equal length matters most: by_entry takes the
// entry count, the labels and the axis range from the first series and uses them for the others.
bool matches(const Candidate& c, const Candidate& reference) {
  return c.entries.size() == reference.entries.size() && c.value->unit == reference.value->unit &&
         all_whole(c) == all_whole(reference) && names_match(c.value->name, reference.value->name);
}

std::string joined_names(const std::vector<const Candidate*>& series, std::string_view separator) {
  std::string out;
  for (const Candidate* c : series) out += (out.empty() ? "" : std::string(separator)) + c->value->name;
  return out;
}

// Draws up to three lists over a common horizontal list. Each list in `ys` must have as many
// entries as `x`, because the index into x is used unchecked on them; vector_output_figure selects
// them that way.
FigureBody plotted_against(const FigureContext& context, const Candidate& x, const std::vector<const Candidate*>& ys) {
  const auto [xlo, xhi] = value_extremes(x.entries);
  double ylo = 0.0;  // zero always stands on the value axis
  double yhi = 0.0;
  for (const Candidate* y : ys) {
    const auto [lo, hi] = value_extremes(y->entries);
    ylo = std::min(ylo, lo);
    yhi = std::max(yhi, hi);
  }
  const Axis h = padded_linear_axis(xlo, xhi, 96, 504);
  const Axis v = padded_linear_axis(ylo, yhi, 278, 44);
  // The height of the zero line, from the same ends as the axis above: v.min maps to 278 and v.max
  // to 278 - 234 = 44, smaller being higher up in SVG. With an axis from -5 to 15, zero lies at 5
  // / 20 * -234 + 278 = 219.5.
  const double y0 = (0.0 - v.min) / (v.max - v.min) * (-234.0) + 278.0;
  const std::string h_title = value_ref_label(context.values, ValueRef::whole(x.value->name));
  const std::string v_title =
      ys.size() == 1 ? value_ref_label(context.values, ValueRef::whole(ys[0]->value->name)) : std::string("Value");

  std::string out;
  draw_axes(out, h, v, h_title, v_title, context.answer_text);
  for (std::size_t k = 0; k < ys.size(); ++k) {
    std::vector<PlotPoint> points;
    for (std::size_t i = 0; i < x.entries.size(); ++i) points.push_back(PlotPoint{true, x.entries[i], ys[k]->entries[i]});
    out += "<path class=\"" + std::string(line_class(k)) + "\" d=\"" + path_data(points, h, v) + "\"/>";
    // The path runs through all points, but dots stop after the first 200, so a list of 300 keeps
    // its full curve with its last 100 points unmarked.
    for (std::size_t i = 0; i < points.size() && i < 200; ++i) {
      const std::string px = f1(h.position(points[i].x));
      const std::string py = f1(v.position(points[i].y));
      // Stems from the zero line to each point are drawn for up to 40 points; with more they would
      // merge into a solid area.
      if (points.size() <= 40) {
        out += "<line class=\"qvp-g\" x1=\"" + px + "\" y1=\"" + f1(y0) + "\" x2=\"" + px + "\" y2=\"" + py + "\"/>";
      }
      out += "<circle class=\"" + std::string(dot_class(k)) + "\" cx=\"" + px + "\" cy=\"" + py + "\" r=\"3.5\"/>";
    }
  }
  if (ys.size() > 1) {
    std::vector<LegendItem> items;
    for (std::size_t k = 0; k < ys.size(); ++k) items.push_back(LegendItem{ys[k]->value->name, bar_class(k)});
    legend_entry(out, items);
  }
  FigureBody body;
  body.svg_body = std::move(out);
  body.title = truncate_label(strip_parenthetical(v_title), 50) + " against " +
               decapitalize_first(truncate_label(strip_parenthetical(h_title), 50));
  body.caption = "The computed " + joined_names(ys, " and ") + " plotted against " + x.value->name + " (" +
                 std::to_string(x.entries.size()) + " points, from your inputs).";
  return body;
}

// "A-B" for each link of the first edge list among the inputs with n links:
// a per-link result is named by its links.
std::optional<std::vector<std::string>> link_labels(const FigureContext& context, std::size_t n) {
  for (const NamedInput& input : context.inputs) {
    const FigureInputSpec* spec = find_input_spec(context, input.first);
    if (spec == nullptr || spec->type_word != "edges") continue;
    const std::optional<InputValue> value = coerced_input(*spec, input.second);
    const InputEdges* edges = value ? std::get_if<InputEdges>(&*value) : nullptr;
    // A list with another number of links cannot name these entries, so the search goes on with
    // the next input. `edges` points into `value`, so the labels are built before this pass of the
    // loop ends.
    if (edges == nullptr || edges->size() != n) continue;
    std::vector<std::string> labels;
    for (const InputEdge& e : *edges) labels.push_back(truncate_label(e.u + "-" + e.v, 10));
    return labels;
  }
  return std::nullopt;
}

// Tries three sources in order: the links of an input edge list, the first computed list of
// exactly n texts, and finally the positions "1" to "n". The result has n labels in each case.
std::vector<std::string> entry_labels(const FigureContext& context, std::size_t n) {
  if (std::optional<std::vector<std::string>> links = link_labels(context, n)) return *links;
  for (const FigureValue& v : context.values) {
    const JsonArray* items = v.value.as_array();
    if (items == nullptr || items->size() != n) continue;
    if (!std::all_of(items->begin(), items->end(), [](const JsonValue& item) { return item.is_string(); })) continue;
    std::vector<std::string> labels;
    for (const JsonValue& item : *items) labels.push_back(truncate_label(*item.as_string(), 10));
    return labels;
  }
  std::vector<std::string> labels;
  for (std::size_t i = 1; i <= n; ++i) labels.push_back(std::to_string(i));
  return labels;
}

// One step over the candidates from `at` on: the next one that matches the
// reference (the reference itself comes first); `at` moves past it.
std::optional<std::size_t> next_matching_vector(const std::vector<Candidate>& candidates, const Candidate& reference,
                                                std::size_t& at) {
  for (; at < candidates.size(); ++at) {
    // The index is returned before `at` advances, so the next call starts behind this match and
    // cannot return it again.
    if (matches(candidates[at], reference)) return at++;
  }
  return std::nullopt;
}

// Needs at least one candidate. The first one matches itself, so `series` is not empty after the
// loop and front() below is valid; at most two further lists join it.
FigureBody by_entry(const FigureContext& context, const std::vector<Candidate>& candidates) {
  std::vector<const Candidate*> series;
  for (std::size_t at = 0; series.size() < 3;) {
    std::optional<std::size_t> next = next_matching_vector(candidates, candidates.front(), at);
    if (!next) break;
    series.push_back(&candidates[*next]);
  }
  const Candidate& first = *series.front();
  const std::size_t n = first.entries.size();
  std::string value_title;
  if (series.size() == 1) {
    value_title = value_ref_label(context.values, ValueRef::whole(first.value->name));
  } else {
    // Matching requires equal units, so the unit of the first series holds for the others too.
    const std::string& unit = first.value->unit;
    value_title = unit.empty() || unit == "1" ? std::string("Value") : "Value (" + unit + ")";
  }

  FigureBody body;
  // Up to 40 entries become labelled bars; from 41 on a line over the entry number takes over.
  if (n <= 40) {
    std::vector<BarSeries> bars;
    for (const Candidate* c : series) {
      bars.push_back(BarSeries{c->value->name, std::vector<std::optional<double>>(c->entries.begin(), c->entries.end())});
    }
    // link_labels is asked again because entry_labels does not tell where its labels came from;
    // the same question gives the same answer, so the axis title agrees with the labels.
    body.svg_body = bar_chart(entry_labels(context, n), bars, {}, link_labels(context, n) ? "Link" : "Entry",
                              value_title, context.answer_text);
  } else {
    LineChartSpec chart;
    for (const Candidate* c : series) {
      LineSeries line{c->value->name, {}};
      for (std::size_t i = 0; i < c->entries.size(); ++i) {
        // Positions count from 1, in step with x_min and x_max below: the first entry stands at 1
        // and the last at n.
        line.points.push_back(PlotPoint{true, static_cast<double>(i + 1), c->entries[i]});
      }
      chart.series.push_back(std::move(line));
    }
    chart.horizontal_title = "Entry";
    chart.x_min = 1;
    chart.x_max = static_cast<double>(n);
    chart.value_title = value_title;
    chart.note = context.answer_text;
    chart.pad_and_dots = true;
    body.svg_body = line_chart(chart);
  }
  body.title = series.size() == 1 ? computed_title(strip_parenthetical(value_title))
                                  : "The computed " + joined_names(series, ", ");
  std::string listed;
  // The caption lists at most eight numbers, from the first series alone; from nine entries on, ",
  // ..." marks the rest.
  for (std::size_t i = 0; i < n && i < 8; ++i) listed += (i > 0 ? ", " : "") + fs4(first.entries[i]);
  body.caption = "Every entry of " + joined_names(series, ", ") + " as computed for your inputs (" + counted(n, "entry", "entries") + (series.size() > 1 ? ", " + first.value->name + " first" : std::string()) + ": " +
                 listed + (n >= 9 ? ", ..." : "") + ").";
  return body;
}

}  // namespace

// Looks for a horizontal axis among the candidates in the order of the values and takes the first
// that has a partner to plot. Without one the lists are drawn by entry, and without any candidate
// there is no figure.
std::optional<FigureBody> vector_output_figure(const FigureContext& context) {
  const std::vector<Candidate> candidates = candidates_of(context);
  if (candidates.empty()) return std::nullopt;
  for (const Candidate& x : candidates) {
    if (x.entries.size() < 4 || !strictly_increasing(x.entries)) continue;
    std::vector<const Candidate*> ys;
    for (const Candidate& y : candidates) {
      if (ys.size() == 3) break;
      // A list of whole numbers may serve as the axis but is not plotted against one. With v = 0,
      // 2.5, 4, 5.5 before t = 0, 1, 2, 3, v finds no partner because t is whole; then t is tried
      // and v is plotted against it.
      if (y.value->name != x.value->name && y.entries.size() == x.entries.size() && !all_whole(y)) ys.push_back(&y);
    }
    if (!ys.empty()) return plotted_against(context, x, ys);
  }
  return by_entry(context, candidates);
}

}  // namespace qv::fig
