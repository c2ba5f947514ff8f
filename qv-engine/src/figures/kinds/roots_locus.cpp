// The complex roots of a result in the complex plane and, when an input can
// be varied, the path each root takes as that input runs over its range.
#include <algorithm>
#include <cmath>

#include "figures/axes.h"
#include "figures/kinds.h"
#include "figures/kinds/common.h"
#include "figures/svg.h"
#include "figures/sweep_range.h"
#include "figures/text.h"
#include "figures/values.h"

namespace qv::fig {

namespace {

// Finds up to four complex results, marks where they lie for the entered inputs, and traces how
// they move as the first ranked input is varied. The sweep spends evaluations from the shared
// budget, and each sample keeps one slot per root, in the same order as the list of roots, so that
// a path can be read off by index. Samples are taken before the axes are made, because the axes
// must cover the paths as well as the current roots. Without a ranked input only the current roots
// are drawn.
constexpr std::size_t kMaxRoots = 4;
constexpr std::size_t kMaxSamples = 31;

using Root = std::optional<std::pair<double, double>>;

struct Sample {
  double x = 0.0;
  std::vector<Root> roots;  // one per root value
};

// Only the presence of both keys is tested here; the parts may still fail to read as numbers in
// json_complex.
bool is_root_value(const FigureValue& v) { return v.value.find("re") != nullptr && v.value.find("im") != nullptr; }

// A result about a radius, told by its name or by the word in its meaning, is the sign that the
// unit circle is worth showing.
bool has_unit_circle(std::span<const FigureValue> values) {
  return std::any_of(values.begin(), values.end(), [](const FigureValue& v) {
    return v.meaning.find("radius") != std::string::npos || v.name == "radius";
  });
}

// Takes about 30% of the remaining evaluations, but up to nine when the budget is small, and never
// more than 31 or fewer than 2. So 20 left gives 9, 60 gives 18 and 200 gives 31.
std::size_t sample_points(std::uint64_t n) {
  const std::uint64_t m = std::max<std::uint64_t>(std::min<std::uint64_t>(n, 9), static_cast<std::uint64_t>(0.3 * n));
  return m < 3 ? 2 : static_cast<std::size_t>(std::min<std::uint64_t>(m, kMaxSamples));
}

std::vector<Sample> sampled_roots(FigureBudget& budget, const FigureContext& context, const FigureInput& x,
                                  std::span<const FigureValue* const> roots) {
  const std::vector<double> positions = sweep_values(x, sample_points(remaining_evaluations(budget)));
  std::vector<Sample> samples;
  // Visiting positions from coarse to fine means that a budget which runs out early still leaves
  // samples spread over the range instead of only at its start.
  for (std::size_t index : coarse_to_fine_order(positions.size())) {
    if (!can_evaluate(budget)) break;
    std::optional<SolveResponse> response =
        budgeted_evaluate(budget, substitute_sample(context.inputs, x, positions[index]));
    if (!response) continue;
    const std::vector<FigureValue> values = gather_figure_values(*budget.pack, budget.key, *response);
    Sample sample{positions[index], {}};
    for (const FigureValue* root : roots) {
      const FigureValue* now = value_named(values, root->name);
      // A root that is missing or unreadable in this sample still takes a slot, because the
      // drawing reads s.roots[i] for every root i.
      sample.roots.push_back(now != nullptr ? json_complex(now->value) : std::nullopt);
    }
    samples.push_back(std::move(sample));
  }
  // The evaluation order was not left to right, and a path must join its points in order of the
  // varied input.
  std::stable_sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.x < b.x; });
  return samples;
}

}  // namespace

std::optional<FigureBody> complex_roots_locus(FigureBudget& budget, const FigureContext& context,
                                              std::span<const FigureInput> ranked) {
  std::vector<const FigureValue*> roots;
  for (const FigureValue& v : context.values) {
    if (roots.size() < kMaxRoots && is_root_value(v)) roots.push_back(&v);
  }
  if (roots.empty()) return std::nullopt;

  struct Current {
    std::string name;
    double re, im;
  };
  std::vector<Current> current;
  for (const FigureValue* root : roots) {
    // Unreadable roots are skipped here, so current can be shorter than roots and its indexes need
    // not match.
    if (Root z = json_complex(root->value)) current.push_back({root->name, z->first, z->second});
  }
  const FigureInput* x = ranked.empty() ? nullptr : &ranked.front();
  const std::vector<Sample> samples = x != nullptr ? sampled_roots(budget, context, *x, roots) : std::vector<Sample>{};

  const bool circle = has_unit_circle(context.values);
  std::vector<double> res, ims;
  for (const Current& c : current) {
    res.push_back(c.re);
    ims.push_back(c.im);
  }
  for (const Sample& s : samples) {
    for (const Root& z : s.roots) {
      if (!z) continue;
      res.push_back(z->first);
      ims.push_back(z->second);
    }
  }
  // Nothing of the roots reads as a number: there is nothing to place.
  if (res.empty()) return std::nullopt;
  if (circle) {
    // The corners (-1, -1) and (1, 1) make the axes large enough for the whole unit circle.
    res.insert(res.end(), {-1.0, 1.0});
    ims.insert(ims.end(), {-1.0, 1.0});
  }
  const auto [horizontal, vertical] = equal_scale_axes(res, ims);

  std::string svg;
  draw_axes(svg, horizontal, vertical, "Real part", "Imaginary part", context.answer_text);
  open_frame_clip(svg);
  if (circle) {
    const double cx = horizontal.position(0.0);
    // Both axes have the same scale, so the radius measured along the horizontal one holds for the
    // vertical one too.
    const double radius = std::fabs(horizontal.position(1.0) - cx);
    svg += "<circle class=\"qvp-c4\" stroke-dasharray=\"5 4\" cx=\"" + f1(cx) + "\" cy=\"" +
           f1(vertical.position(0.0)) + "\" r=\"" + f1(radius) + "\"/>";
  }
  for (std::size_t i = 0; i < roots.size(); ++i) {
    std::vector<PlotPoint> points;
    for (const Sample& s : samples) {
      const Root& z = s.roots[i];
      // An unreadable root becomes an empty point, so the path never uses made-up coordinates for
      // that sample.
      points.push_back(z ? PlotPoint{true, z->first, z->second} : PlotPoint{});
    }
    const std::string d = path_data(points, horizontal, vertical);
    if (!d.empty()) svg += "<path class=\"" + std::string(line_class(i)) + "\" d=\"" + d + "\"/>";
  }
  svg += "</g>";
  std::vector<std::string> statements;
  for (std::size_t i = 0; i < current.size(); ++i) {
    const Current& c = current[i];
    const double px = horizontal.position(c.re);
    const double py = vertical.position(c.im);
    statements.push_back(c.name + " = " + complex_text(c.re, c.im));
    // Each label sits 16 units lower than the one before relative to its dot, which keeps the
    // labels of roots that nearly coincide apart.
    svg += "<circle class=\"qvp-m\" cx=\"" + f1(px) + "\" cy=\"" + f1(py) + "\" r=\"6\"/><text class=\"qvp-mt\" x=\"" +
           f1(px + 9) + "\" y=\"" + f1(py + 16.0 * static_cast<double>(i) - 8) + "\">" + xml_escape(statements.back()) +
           "</text>";
  }

  FigureBody body;
  body.svg_body = std::move(svg);
  body.title = x != nullptr ? "The roots in the complex plane as " + sweep_input_name(*x) + " varies"
                            : "The roots in the complex plane";
  body.caption = "Your inputs give " + joined(statements, ", ") + ".";
  if (x != nullptr) {
    const auto [lo, hi] = sweep_range(*x);
    body.caption += " The lines trace each root as " + sweep_input_name(*x) + " runs from " + fs4(lo) + " to " +
                    fs4(hi) + " (the other inputs as entered).";
  }
  if (circle) body.caption += " Dashed: the unit circle.";
  return body;
}

}  // namespace qv::fig
