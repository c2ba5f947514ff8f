// Complex values of the result as points in the complex plane, and how each
// one moves as the best-ranked input runs over its range (a root locus).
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

struct Root {
  std::string name;
  double re = 0.0;
  double im = 0.0;
};

// The list of roots runs parallel to the names given to sample_roots, so index i means the same
// root in every sample.
struct Sample {
  double x = 0.0;
  std::vector<std::optional<std::pair<double, double>>> roots;  // one per root value
};

// Solves the procedure at points across the input's range and picks out the named complex values.
// The result is sorted by x and may hold fewer samples than planned, or none, when runs fail or
// the budget ends.
std::vector<Sample> sample_roots(FigureBudget& budget, const FigureContext& context, const FigureInput& input,
                                 const std::vector<std::string>& names) {
  const std::uint64_t n = remaining_evaluations(budget);
  // Plans up to 9 points, or 30% of the remaining evaluations if that is more, with 31 as the
  // ceiling: 100 remaining give 30 points, 400 give 31. Below 3 it settles for 2.
  const std::uint64_t m = std::max(std::min<std::uint64_t>(n, 9), count_from_float(std::floor(0.3 * static_cast<double>(n))));
  const std::size_t points = m < 3 ? 2 : static_cast<std::size_t>(std::min<std::uint64_t>(m, 31));
  const std::vector<double> xs = sweep_values(input, points);
  std::vector<Sample> samples;
  // Visiting the points from coarse to fine means that a budget which runs out early still leaves
  // samples spread over the range.
  for (std::size_t i : coarse_to_fine_order(xs.size())) {
    if (!can_evaluate(budget)) break;
    std::optional<SolveResponse> response = budgeted_evaluate(budget, substitute_sample(context.inputs, input, xs[i]));
    if (!response) continue;
    const std::vector<FigureValue> values = gather_figure_values(*budget.pack, budget.key, *response);
    Sample s{xs[i], {}};
    for (const std::string& name : names) {
      auto found = std::find_if(values.begin(), values.end(), [&](const FigureValue& v) { return v.name == name; });
      // A value that is missing or not complex keeps its place as an empty element, so the later
      // roots do not shift.
      s.roots.push_back(found == values.end() ? std::nullopt : json_complex(found->value));
    }
    samples.push_back(std::move(s));
  }
  // The points were visited out of order, and a path drawn through them must follow increasing x.
  std::stable_sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.x < b.x; });
  return samples;
}

}  // namespace

// Collects up to four complex outputs, samples them along the best-ranked input, if there is one,
// and fits the axes around both the current roots and the samples. The curves are drawn first and
// the current roots on top.
std::optional<FigureBody> complex_roots_locus(FigureBudget& budget, const FigureContext& context,
                                              std::span<const FigureInput> ranked) {
  std::vector<std::string> names;
  std::vector<Root> current;
  bool unit_circle = false;
  for (const FigureValue& v : context.values) {
    // This test comes before the skip below so that outputs which are not complex can also call
    // for the unit circle.
    unit_circle = unit_circle || v.meaning.find("radius") != std::string::npos || v.name == "radius";
    const JsonObject* object = v.value.as_object();
    // A full list skips further outputs but does not end the loop, because the unit circle test
    // still has to see them.
    if (object == nullptr || object->find("re") == nullptr || object->find("im") == nullptr || names.size() == 4) {
      continue;
    }
    // The name is kept even if the value cannot be read as a complex number, so current can be
    // shorter than names and the two must not share an index.
    names.push_back(v.name);
    if (std::optional<std::pair<double, double>> z = json_complex(v.value)) current.push_back(Root{v.name, z->first, z->second});
  }
  if (names.empty()) return std::nullopt;
  const FigureInput* swept = ranked.empty() ? nullptr : &ranked.front();
  const std::vector<Sample> samples = swept ? sample_roots(budget, context, *swept, names) : std::vector<Sample>{};

  std::vector<double> res, ims;
  for (const Root& r : current) {
    res.push_back(r.re);
    ims.push_back(r.im);
  }
  for (const Sample& s : samples) {
    for (const auto& z : s.roots) {
      if (!z) continue;
      res.push_back(z->first);
      ims.push_back(z->second);
    }
  }
  if (unit_circle) {
    // Adding -1 and 1 in both directions widens the axes until the whole circle fits.
    res.insert(res.end(), {-1.0, 1.0});
    ims.insert(ims.end(), {-1.0, 1.0});
  }
  // Both axes need the same scale: the circle below takes its radius from the horizontal axis
  // alone.
  const PlaneAxes axes = equal_scale_axes(res, ims);
  const Axis& h = axes.h;
  const Axis& v = axes.v;

  std::string out;
  draw_axes(out, h, v, "Real part", "Imaginary part", context.answer_text);
  // Curves and circle are clipped to the plot frame, 96 to 504 across and 44 to 278 down.
  out += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
         "<g clip-path=\"url(#CLIPID)\">";
  if (unit_circle) {
    out += "<circle class=\"qvp-c4\" stroke-dasharray=\"5 4\" cx=\"" + f1(h.position(0.0)) + "\" cy=\"" +
           f1(v.position(0.0)) + "\" r=\"" + f1(h.position(1.0) - h.position(0.0)) + "\"/>";
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::vector<PlotPoint> points;
    for (const Sample& s : samples) {
      const auto& z = s.roots[i];
      // An absent root becomes a point marked not present, and not a point at the origin.
      points.push_back(z ? PlotPoint{true, z->first, z->second} : PlotPoint{});
    }
    const std::string d = path_data(points, h, v);
    if (!d.empty()) out += "<path class=\"" + std::string(line_class(i)) + "\" d=\"" + d + "\"/>";
  }
  out += "</g>";
  std::string listed;
  for (std::size_t i = 0; i < current.size(); ++i) {
    const Root& r = current[i];
    const double px = h.position(r.re);
    const double py = v.position(r.im);
    const std::string text = r.name + " = " + complex_text(r.re, r.im);
    // The markers stand outside the clipped group, so one on the edge is not cut. Each further
    // label sits 16 lower relative to its marker, which keeps labels of coinciding roots apart.
    out += "<circle class=\"qvp-m\" cx=\"" + f1(px) + "\" cy=\"" + f1(py) + "\" r=\"6\"/><text class=\"qvp-mt\" x=\"" +
           f1(px + 9) + "\" y=\"" + f1(py + 16.0 * static_cast<double>(i) - 8.0) + "\">" + xml_escape(text) + "</text>";
    listed += (listed.empty() ? "" : ", ") + text;
  }

  FigureBody body;
  body.svg_body = std::move(out);
  body.title = swept ? "The roots in the complex plane as " + sweep_input_name(*swept) + " varies"
                     : std::string("The roots in the complex plane");
  body.caption = "Your inputs give " + listed + ".";
  if (swept) {
    const auto [lo, hi] = sweep_range(*swept);
    body.caption += " The lines trace each root as " + sweep_input_name(*swept) + " runs from " + fs4(lo) + " to " +
                    fs4(hi) + " (the other inputs as entered).";
  }
  if (unit_circle) body.caption += " Dashed: the unit circle.";
  return body;
}

}  // namespace qv::fig
