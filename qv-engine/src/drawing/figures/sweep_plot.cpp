/*
 * Solves the problem again at positions around one input's value and turns the answers into a line
 * chart with title and caption. The user's own answers become a ready-made sample, so that point
 * costs no evaluation; other positions are paid for from the shared budget, which may run out
 * midway. A Sweep gathers samples by walking outward in whole steps or by passing over a prepared
 * list, and leaves them sorted by x. The chart, its range and the counts in the caption are then
 * read from that one vector, so samples outside the range must be erased before anything is
 * counted. No figure results when too few samples are useful or nothing visibly changes.
 */
#include "figures/sweep_plot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "figures/axes.h"
#include "figures/charts.h"
#include "figures/sweep_range.h"
#include "figures/text.h"
#include "figures/values.h"
#include "text/text_util.h"
#include "text/utf8.h"

namespace qv::fig {
namespace {

// One position with its answers. ys runs parallel to input.tracked, with an empty slot where a
// quantity has no finite number, so index j means the same quantity in every sample.
struct SweepSample {
  std::vector<std::optional<double>> ys;
  double x = 0.0;
  std::optional<std::string> label;

  // A text answer alone is enough, so a sweep whose only output is a word still counts its
  // samples.
  bool useful() const {
    return label.has_value() || std::any_of(ys.begin(), ys.end(), [](const auto& y) { return y.has_value(); });
  }
};

SweepSample sample_of(std::span<const FigureValue> values, const FigureInput& input, double x) {
  SweepSample s;
  for (const ValueRef& t : input.tracked) s.ys.push_back(is_finite_number_value(values, t));
  s.x = x;
  s.label = current_value_label(values, input.text_output);
  return s;
}

// One sampling run of a sweep: the samples and the positions stopped by the
// work limit.
struct Sweep {
  FigureBudget& budget;
  const FigureContext& context;
  const FigureInput& input;
  // Built from the answers already at hand and added wherever a position stands for the user's
  // value.
  SweepSample own;
  std::vector<SweepSample> samples;
  // Kept apart from samples because a solve cut off by the work limit says nothing about whether
  // an answer exists; the caption reports the two cases separately.
  std::vector<double> stopped;

  // Each call has one of three outcomes: an answered sample, a stopped position when the budget
  // reports an abort, or an empty sample when the inputs admit no answer.
  void evaluate(double x) {
    std::optional<SolveResponse> response = budgeted_evaluate(budget, substitute_sample(context.inputs, input, x));
    if (response) {
      samples.push_back(sample_of(gather_figure_values(*budget.pack, budget.key, *response), input, x));
    } else if (budget.aborted) {
      stopped.push_back(x);
    } else {
      // The empty slots still number input.tracked.size(), because the chart later indexes ys by
      // tracked quantity without checking its length.
      samples.push_back(SweepSample{std::vector<std::optional<double>>(input.tracked.size()), x, std::nullopt});
    }
  }

  void sort_samples() {
    std::stable_sort(samples.begin(), samples.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
  }

  // Tries v - 1, v + 1, v - 2, v + 2 and so on, so the samples lie around the user's value
  // wherever the walk ends. The samples are sorted on both ways out.
  void walk(std::size_t p) {
    const double v = input.value;
    samples.push_back(own);
    std::size_t attempts = 0;
    // Bounds the solves when most neighbours have no answer: p = 10 allows 96 attempts, p = 30
    // allows 120.
    const std::size_t limit = 4 * std::max<std::size_t>(p, 24);
    auto useful_count = [&] { return std::count_if(samples.begin(), samples.end(), [](auto& s) { return s.useful(); }); };
    for (int k = 1; k <= 400; ++k) {
      for (double c : {v - k, v + k}) {
        // Ends the walk at 16 useful samples, the user's own included when it is useful.
        if (attempts == limit || useful_count() > 15 || !can_evaluate(budget)) {
          sort_samples();
          return;
        }
        // Positions beyond a limit are skipped without using up an attempt; if both sides are out
        // of bounds, the cap of 400 on k ends the loop.
        if ((input.lower && c < *input.lower) || (input.upper && c > *input.upper)) continue;
        evaluate(c);
        ++attempts;
      }
    }
    sort_samples();
  }

  // Visits the list from coarse to fine, so a budget that runs out leaves samples spread over the
  // range and not bunched at its start. It can run again on further positions, since it adds to
  // what is there.
  void pass(const std::vector<double>& xs, double tol) {
    for (std::size_t i : coarse_to_fine_order(xs.size())) {
      const double x = xs[i];
      // Positions already sampled or already stopped are not paid for a second time.
      const bool seen = std::any_of(samples.begin(), samples.end(), [&](auto& s) { return s.x == x; });
      if (seen || std::find(stopped.begin(), stopped.end(), x) != stopped.end()) continue;
      // Tested before the budget, so the user's point gets in even when no evaluation is left. The
      // sample added carries x = v exactly, not the nearby x.
      if (std::fabs(x - input.value) <= tol) {
        samples.push_back(own);
      } else if (can_evaluate(budget)) {
        evaluate(x);
      }
    }
    // refine takes neighbours by index and the chart takes points in order, so both need ascending
    // x.
    sort_samples();
  }

  // More positions between the first and last useful samples when the
  // answers exist only in a narrow part of the range.
  void refine(double tol) {
    std::vector<std::size_t> useful;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      if (samples[i].useful()) useful.push_back(i);
    }
    // Goes on only when more than half of the samples are useless: 9 useful of 25 qualifies, 13 of
    // 25 does not.
    if (useful.empty() || samples.size() <= 2 * useful.size() || remaining_evaluations(budget) < 8) return;
    // One sample is added on each side, where there is one, because the answers begin or end
    // somewhere between the outermost useful sample and its neighbour.
    const std::size_t i0 = useful.front() == 0 ? 0 : useful.front() - 1;
    const std::size_t i1 = std::min(useful.back() + 1, samples.size() - 1);
    const double x0 = samples[i0].x;
    const double x1 = samples[i1].x;
    const std::uint64_t n = remaining_evaluations(budget);
    // Spends about half of what is left, but at least 8. With 20 left, c is 10 and 9 inner
    // positions follow; with 60 left, the cap makes c 25.
    const std::uint64_t m = std::max<std::uint64_t>(std::min<std::uint64_t>(n, 8), n / 2);
    const std::uint64_t c = std::min<std::uint64_t>(m, 25);
    std::vector<double> xs;
    // k starts at 1 and stops before c because both ends are already sampled.
    for (std::uint64_t k = 1; k < c; ++k) xs.push_back(x0 + static_cast<double>(k) * (x1 - x0) / static_cast<double>(c));
    pass(xs, tol);
  }
};

// Names the vertical axis after the first tracked quantity if only one is tracked or drawn,
// otherwise with a general word. A unit of "1" counts as no unit.
std::string value_axis_title(const FigureContext& context, const FigureInput& input, std::size_t series_count) {
  const std::vector<ValueRef>& t = input.tracked;
  if (t.empty() || series_count == 0) return {};
  const ValueRef& r0 = t.front();
  std::string r0_unit;
  for (const FigureValue& v : context.values) {
    if (v.name == r0.name) {
      r0_unit = v.unit;
      break;
    }
  }
  if (t.size() == 1 || series_count == 1) {
    std::string label = value_ref_label(context.values, r0);
    // A label of 35 characters or more gives way to the short reference text with its unit.
    if (utf8_char_count(label) < 35) return label;
    return value_ref_text(r0) + (r0_unit.empty() || r0_unit == "1" ? std::string() : " (" + r0_unit + ")");
  }
  if (!r0.is_entry() && !r0_unit.empty() && r0_unit != "1") return "Value (" + r0_unit + ")";
  return "Value";
}

}  // namespace

std::optional<FigureBody> sweep_plot(FigureBudget& budget, const FigureContext& context, const FigureInput& input,
                                     std::size_t points) {
  const std::vector<ValueRef>& tracked = input.tracked;
  if (!input.text_output && tracked.empty()) return std::nullopt;
  const double v = input.value;
  const std::vector<double> xs = sweep_values(input, std::max<std::size_t>(points, 3));

  Sweep sweep{budget, context, input, sample_of(context.values, input, v), {}, {}};
  sweep.own.x = v;
  const double tol = user_value_tolerance(v);
  if (input.integer_steps) {
    sweep.walk(points);
  } else {
    sweep.pass(xs, tol);
    // Only a continuous input is refined; whole numbers, fixed steps and given samples would get
    // positions off their grid.
    if (!input.integer && !input.step && !input.samples) sweep.refine(tol);
  }

  std::vector<SweepSample>& samples = sweep.samples;
  const auto useful_count = static_cast<std::size_t>(
      std::count_if(samples.begin(), samples.end(), [](const SweepSample& s) { return s.useful(); }));
  // Two points are enough for a stepped or whole-number input, while a continuous one needs three.
  if (useful_count < ((input.integer || input.step) ? 2u : 3u)) return std::nullopt;

  std::vector<std::string> labels;
  for (const SweepSample& s : samples) {
    if (s.useful() && s.label && std::find(labels.begin(), labels.end(), *s.label) == labels.end()) {
      labels.push_back(*s.label);
    }
  }
  // Shading needs at least two different text answers to show a change, and more than four turn it
  // off.
  const bool shade = labels.size() >= 2 && labels.size() <= 4;

  bool any_y = false;
  double largest = -INFINITY;
  double smallest = INFINITY;
  double xmin = INFINITY;
  double xmax = -INFINITY;
  for (const SweepSample& s : samples) {
    if (!s.useful()) continue;
    xmin = std::min(xmin, s.x);
    xmax = std::max(xmax, s.x);
    for (const std::optional<double>& y : s.ys) {
      if (!y) continue;
      any_y = true;
      largest = std::max(largest, *y);
      smallest = std::min(smallest, *y);
    }
  }
  // The spread is pooled over the tracked quantities and compared with the largest magnitude, so
  // rounding noise does not count as change. All zeros give 0 <= 0 and are flat. A flat result
  // still makes a figure if the text answers can be shaded.
  const bool flat =
      !any_y || (largest - smallest) <= std::max(std::fabs(largest), std::fabs(smallest)) * 1e-12;
  if (flat && !shade) return std::nullopt;

  // The range is that of the useful samples, stretched to reach the user's value: useful from 4 to
  // 7 with v = 9 gives 4 to 9. Unanswered samples beyond it are dropped, while those inside stay
  // and are counted below.
  const double lo = std::min(xmin, v);
  const double hi = std::max(xmax, v);
  std::erase_if(samples, [&](const SweepSample& s) { return s.x < lo || s.x > hi; });

  LineChartSpec chart;
  if (!flat) {
    for (std::size_t j = 0; j < tracked.size(); ++j) {
      LineSeries series{value_ref_text(tracked[j]), {}};
      std::size_t present = 0;
      for (const SweepSample& s : samples) {
        const std::optional<double>& y = s.ys[j];
        // A missing answer keeps its position with a false flag; the 0.0 is only a filler. Each
        // series thus has one point per sample.
        series.points.push_back(PlotPoint{y.has_value(), s.x, y.value_or(0.0)});
        present += y.has_value();
      }
      // A quantity with fewer than two answers is left out, as it gives no line.
      if (present >= 2) chart.series.push_back(std::move(series));
    }
  }
  if (shade) {
    for (const SweepSample& s : samples) chart.bands.push_back(BandSample{s.x, s.label});
    chart.category_order = context.category_order.get();
  }

  const std::string name = sweep_input_name(input);
  const std::string units = unit_suffix(input.unit);
  std::optional<double> user_y;
  if (!tracked.empty()) user_y = is_finite_number_value(context.values, tracked.front());
  // The marker needs both a drawn line and a finite answer for the first tracked quantity;
  // otherwise its label names only the input value.
  const bool marked = !flat && user_y.has_value();
  chart.value_title = value_axis_title(context, input, chart.series.size());
  chart.marker = ChartMarker{marked, v, user_y.value_or(0.0)};
  chart.marker_label = marked ? value_ref_text(tracked.front()) + " = " + fs4(*user_y) + " at " + name + " = " + fs4(v)
                              : "your " + name + " = " + fs4(v);
  chart.horizontal_title = axis_title(input);
  chart.x_min = lo;
  chart.x_max = hi;
  chart.note = context.answer_text;
  chart.pad_and_dots = input.integer || input.step.has_value();
  chart.log_x_allowed = input.logarithmic;

  std::string subject;
  if (!flat && !tracked.empty()) {
    subject = value_ref_label(context.values, tracked.front());
  } else if (input.text_output) {
    subject = value_display_name(context.values, *input.text_output);
  }

  FigureBody body;
  body.title = capitalize_first(truncate_label(strip_parenthetical(subject), 60)) + " as " +
               decapitalize_first(truncate_label(split_unit_label(input.label, input.unit).body, 50)) + " varies";  // the unit stands on the axis
  std::string& caption = body.caption;
  // Quotes the span of the useful samples, not lo and hi, which may reach further to take in the
  // user's value.
  caption = capitalize_first(strip_parenthetical(subject)) + " as " + name + " runs from " + fs4(xmin) + " to " +
            fs4(xmax) + units + ", every other input as you entered it (" + counted(useful_count, "point", "points") +
            ").";
  const auto unanswered = static_cast<std::size_t>(
      std::count_if(samples.begin(), samples.end(), [](const SweepSample& s) { return !s.useful(); }));
  if (unanswered > 0) {
    caption += " Values in this range where the inputs admit no answer (" + std::to_string(unanswered) + " of " +
               std::to_string(samples.size()) + ") are left out.";
  }
  // Stopped positions were never in samples, so the erase above did not touch them and the range
  // has to be tested here.
  const auto too_long = static_cast<std::size_t>(
      std::count_if(sweep.stopped.begin(), sweep.stopped.end(), [&](double x) { return x >= lo && x <= hi; }));
  if (too_long > 0) {
    caption += concat({" ", std::to_string(too_long), " value", too_long != 1 ? "s" : "",
                       " that would take too long to compute here ", too_long != 1 ? "are" : "is", " left out."});
  }
  if (marked) {
    caption += " Marked: your " + name + " = " + fs4(v) + units + " gives " + value_ref_text(tracked.front()) + " = " +
               fs4(*user_y) + ".";
  }
  if (shade) {
    std::string joined;
    for (const std::string& l : labels) joined += (joined.empty() ? "" : ", ") + l;
    caption += " Shaded by " + decapitalize_first(value_display_name(context.values, *input.text_output)) + ": " +
               joined + ".";
  }
  body.svg_body = line_chart(chart);
  return body;
}

}  // namespace qv::fig
