// The plane figure: the rows of a two-column matrix input as points (with
// centres, query points and a separating line), or two-entry vectors drawn
// as arrows from the origin.
#include <algorithm>
#include <cmath>

#include "figures/axes.h"
#include "figures/discovery.h"
#include "figures/kinds.h"
#include "figures/kinds/common.h"
#include "figures/svg.h"
#include "figures/text.h"
#include "figures/values.h"

namespace qv::fig {

namespace {

// Draws two-number data in the plane in one of two forms. The inputs are first sorted into
// two-entry vectors and one matrix of points; if such a matrix exists, the point form draws its
// rows as dots, coloured by a matching list, with squares, stars and a dashed line on top.
// Otherwise the vector form adds the two-entry results to the input vectors and draws them as
// arrows from the origin. In both forms the coordinates are gathered before the axes are made,
// because the axes fix the scale for all later drawing.
constexpr std::size_t kMinPoints = 3;
constexpr std::size_t kMaxPoints = 400;
constexpr std::size_t kMaxInputSquares = 20;
constexpr std::size_t kSquaresDrawn = 40;
constexpr std::size_t kMaxVectors = 5;
constexpr std::size_t kMaxLegendKeys = 4;

struct PlaneVector {
  std::string name;
  double x = 0.0;
  double y = 0.0;
  // True for a result value, false for an input. It decides where the unit is looked up and which
  // line style is used.
  bool computed = false;
};

using Pairs = std::vector<std::pair<double, double>>;

struct SquareSeries {
  std::string name;
  Pairs pairs;
};

struct ColourKey {
  std::string label;
  std::vector<std::string> texts;  // one per point
};

// An empty matrix passes, since all_of over no rows is true; read_inputs adds its own minimum of
// three rows.
bool two_columns(const InputMatrix& m) {
  return std::all_of(m.begin(), m.end(), [](const InputVector& row) { return row.size() == 2; });
}

// Reads row[0] and row[1] without a check, so each row must hold at least two numbers.
Pairs pairs_of(const std::vector<std::vector<double>>& rows) {
  Pairs out;
  for (const auto& row : rows) out.emplace_back(row[0], row[1]);
  return out;
}

struct InputsRead {
  std::vector<PlaneVector> vectors;
  std::string points_name;
  Pairs points;
};

// Collects every two-entry vector but only one matrix: the first with two columns and 3 to 400
// rows. The test on read.points.empty() keeps a later matrix from replacing it. Inputs that cannot
// be coerced are skipped.
InputsRead read_inputs(const FigureContext& context) {
  InputsRead read;
  if (context.inputs.empty() || context.input_specs.empty()) return read;
  for (const NamedInput& input : context.inputs) {
    std::optional<InputValue> value = coerced_input(context, input);
    if (!value) continue;
    if (const InputVector* v = std::get_if<InputVector>(&*value); v != nullptr && v->size() == 2) {
      read.vectors.push_back({input.first, (*v)[0], (*v)[1], false});
    } else if (const InputMatrix* m = std::get_if<InputMatrix>(&*value);
               m != nullptr && two_columns(*m) && m->size() >= kMinPoints && m->size() <= kMaxPoints &&
               read.points.empty()) {
      read.points_name = input.first;
      read.points = pairs_of(*m);
    }
  }
  return read;
}

// Looks for a list with exactly one entry per point, first among the results and then among the
// input vectors, so a computed labelling wins over an entered one. Numbers become text through
// fs4, so values that print alike share a colour.
std::optional<ColourKey> colour_key(const FigureContext& context, std::size_t count) {
  for (const FigureValue& v : context.values) {
    const JsonArray* items = v.value.as_array();
    if (items == nullptr || items->size() != count) continue;
    const bool usable = std::all_of(items->begin(), items->end(),
                                    [](const JsonValue& item) { return item.is_number() || item.is_string(); });
    if (!usable) continue;
    ColourKey key{v.name, {}};
    for (const JsonValue& item : *items) {
      // The 0.0 fallback keeps one text per point, so the positions in texts still line up with
      // the points.
      key.texts.push_back(item.is_string() ? *item.as_string() : fs4(finite_json_number(item).value_or(0.0)));
    }
    return key;
  }
  for (const NamedInput& input : context.inputs) {
    std::optional<InputValue> value = coerced_input(context, input);
    const InputVector* v = value ? std::get_if<InputVector>(&*value) : nullptr;
    if (v == nullptr || v->size() != count) continue;
    ColourKey key{input.first, {}};
    for (double entry : *v) key.texts.push_back(fs4(entry));
    return key;
  }
  return std::nullopt;
}

// Results are taken first, whatever their number of rows. Input matrices count only up to 20 rows,
// and the one already drawn as points is left out by its name.
std::vector<SquareSeries> square_series(const FigureContext& context, const std::string& points_name) {
  std::vector<SquareSeries> out;
  for (const FigureValue& v : context.values) {
    std::optional<std::vector<std::vector<double>>> rows = json_number_matrix(v.value);
    if (rows && rows->front().size() == 2) out.push_back({v.name, pairs_of(*rows)});
  }
  for (const NamedInput& input : context.inputs) {
    if (input.first == points_name) continue;
    std::optional<InputValue> value = coerced_input(context, input);
    const InputMatrix* m = value ? std::get_if<InputMatrix>(&*value) : nullptr;
    if (m != nullptr && two_columns(*m) && m->size() <= kMaxInputSquares) out.push_back({input.first, pairs_of(*m)});
  }
  return out;
}

std::string coordinates(double x, double y) { return "(" + fs4(x) + ", " + fs4(y) + ")"; }

// Draws w1*x + w2*y + b = 0 across the frame by solving for y at both ends of the horizontal axis.
// With w1 = 1, w2 = 2 and b = -4, x = 0 gives y = 2 and x = 4 gives y = 0.
void separating_line(std::string& svg, const Axis& h, const Axis& v, double w1, double w2, double b) {
  double x1, y1, x2, y2;
  // A w2 this close to zero cannot be divided by; the line is then vertical at x = -b / w1. If w1
  // is as small, no line is defined and nothing is drawn.
  if (std::fabs(w2) > 1e-300) {
    x1 = h.min;
    y1 = -(w1 * h.min + b) / w2;
    x2 = h.max;
    y2 = -(w1 * h.max + b) / w2;
  } else if (std::fabs(w1) > 1e-300) {
    x1 = x2 = -b / w1;
    y1 = v.min;
    y2 = v.max;
  } else {
    return;
  }
  svg += "<line class=\"qvp-c4\" stroke-dasharray=\"6 4\" x1=\"" + f1(h.position(x1)) + "\" y1=\"" +
         f1(v.position(y1)) + "\" x2=\"" + f1(h.position(x2)) + "\" y2=\"" + f1(v.position(y2)) + "\"/>";
}

std::optional<FigureBody> point_form(const FigureContext& context, const InputsRead& read) {
  const std::optional<ColourKey> key = colour_key(context, read.points.size());
  const std::vector<SquareSeries> squares = square_series(context, read.points_name);
  const PlaneVector* w = nullptr;
  std::vector<const PlaneVector*> stars;
  // The first vector named "w" supplies the line's coefficients and is not drawn as a point; every
  // vector with another name becomes a star.
  for (const PlaneVector& v : read.vectors) {
    if (v.name != "w") {
      stars.push_back(&v);
    } else if (w == nullptr) {
      w = &v;
    }
  }
  std::optional<double> b;
  for (const NamedInput& input : context.inputs) {
    if (input.first != "b") continue;
    if (std::optional<std::string> text = input_value_text(input.second)) {
      if (auto number = parse_number_text(*text)) b = number->first;
    }
    // The search ends at the first input named "b", even when its text did not parse; b then stays
    // empty and no line is drawn.
    break;
  }

  std::vector<double> xs, ys;
  auto gather = [&](double x, double y) {
    xs.push_back(x);
    ys.push_back(y);
  };
  // The axes must cover points, squares and stars. The entries of w are coefficients rather than a
  // position, so they do not take part in the scaling.
  for (const auto& [x, y] : read.points) gather(x, y);
  for (const SquareSeries& s : squares) {
    for (const auto& [x, y] : s.pairs) gather(x, y);
  }
  for (const PlaneVector* s : stars) gather(s->x, s->y);
  const auto [h, v] = equal_scale_axes(xs, ys);

  std::string svg;
  draw_axes(svg, h, v, "First column", "Second column", context.answer_text);
  open_frame_clip(svg);
  // The ends of the line can lie far above or below the vertical range, so it is drawn after the
  // clip has been opened.
  if (w != nullptr && b) separating_line(svg, h, v, w->x, w->y, *b);
  std::vector<std::string> distinct;
  for (std::size_t i = 0; i < read.points.size(); ++i) {
    std::size_t k = 0;
    if (key) {
      const std::string text = i < key->texts.size() ? key->texts[i] : std::string();
      // Colours are numbered by first appearance: the texts "a", "b", "a" give 0, 1, 0. The same
      // order in distinct later labels the legend.
      k = static_cast<std::size_t>(std::find(distinct.begin(), distinct.end(), text) - distinct.begin());
      if (k == distinct.size()) distinct.push_back(text);
    }
    svg += "<circle class=\"" + std::string(dot_class(k)) + "\" cx=\"" + f1(h.position(read.points[i].first)) +
           "\" cy=\"" + f1(v.position(read.points[i].second)) + "\" r=\"5\"/>";
  }
  for (const SquareSeries& s : squares) {
    for (std::size_t i = 0; i < s.pairs.size() && i < kSquaresDrawn; ++i) {
      svg += "<rect class=\"qvp-k\" x=\"" + f1(h.position(s.pairs[i].first) - 6) + "\" y=\"" +
             f1(v.position(s.pairs[i].second) - 6) + "\" width=\"12\" height=\"12\"/>";
    }
  }
  for (const PlaneVector* s : stars) {
    const double px = h.position(s->x), py = v.position(s->y);
    // Joining every second tip, from the top to the lower right, upper left, upper right and lower
    // left, gives a five-pointed star around (px, py).
    svg += "<path class=\"qvp-m\" d=\"M" + f1(px) + "," + f1(py - 9) + " L" + f1(px + 8) + "," + f1(py + 6) + " L" +
           f1(px - 8) + "," + f1(py - 3) + " L" + f1(px + 8) + "," + f1(py - 3) + " L" + f1(px - 8) + "," + f1(py + 6) +
           " Z\"/>";
  }
  svg += "</g>";
  // With more than four distinct texts the dots keep their colours but the legend is left out.
  if (key && !distinct.empty() && distinct.size() <= kMaxLegendKeys) {
    std::vector<LegendItem> items;
    for (std::size_t k = 0; k < distinct.size(); ++k) items.push_back({key->label + " " + distinct[k], dot_class(k)});
    legend_entry(svg, items);
  }

  FigureBody body;
  body.svg_body = std::move(svg);
  body.title = "The points of " + read.points_name + " in the plane";
  std::string caption = "The " + std::to_string(read.points.size()) + " rows of " + read.points_name +
                        " as points (first column across, second up)";
  if (key) caption += ", coloured by " + key->label;
  caption += ".";
  for (const SquareSeries& s : squares)
    caption += " Squares: " + s.name + " (" + std::to_string(s.pairs.size()) + " points).";
  for (const PlaneVector* s : stars) caption += " Star: " + s->name + " = " + coordinates(s->x, s->y) + ".";
  if (w != nullptr && b) caption += " Line: where w.x + b = 0.";
  body.caption = std::move(caption);
  return body;
}

// A name that is not found gives an empty unit, so such a vector is grouped with those that have
// no unit.
std::string unit_of(const FigureContext& context, const PlaneVector& v) {
  if (v.computed) {
    const FigureValue* value = value_named(context.values, v.name);
    return value != nullptr ? value->unit : std::string();
  }
  const FigureInputSpec* spec = input_spec_named(context.input_specs, v.name);
  return spec != nullptr ? spec->unit : std::string();
}

// The first five vectors; when all five are inputs, the first computed one
// takes the fifth place, so that every drawing shows an answer.
std::vector<PlaneVector> drawn_vectors(std::vector<PlaneVector> vectors) {
  if (vectors.size() <= kMaxVectors) return vectors;
  // With more than five vectors at least one must be computed, because *computed is read when the
  // first five hold none; vector_form checks this before the call. With six inputs followed by one
  // result, the result at index 6 takes the place at index 4.
  const auto computed = std::find_if(vectors.begin(), vectors.end(), [](const PlaneVector& v) { return v.computed; });
  const bool any_in_first = computed - vectors.begin() < static_cast<std::ptrdiff_t>(kMaxVectors);
  std::vector<PlaneVector> out(vectors.begin(), vectors.begin() + kMaxVectors);
  if (!any_in_first) out.back() = *computed;
  return out;
}

// Expects only input vectors; the two-entry results are appended behind them, so index
// inputs_count is the first result. Without any such result there is no figure.
std::optional<FigureBody> vector_form(const FigureContext& context, std::vector<PlaneVector> vectors) {
  const std::size_t inputs_count = vectors.size();
  for (const FigureValue& v : context.values) {
    const JsonArray* items = v.value.as_array();
    if (items == nullptr || items->empty() || items->size() > kMaxPoints) continue;
    std::optional<std::vector<double>> numbers = json_numbers_to_floats(*items);
    if (numbers && numbers->size() == 2) vectors.push_back({v.name, (*numbers)[0], (*numbers)[1], true});
  }
  if (vectors.size() == inputs_count) return std::nullopt;
  // The first result sets the unit for the whole drawing. Vectors with another unit are dropped,
  // since all arrows share one pair of axes.
  const std::string common_unit = unit_of(context, vectors[inputs_count]);
  std::vector<PlaneVector> kept;
  std::vector<std::string> zero_names;
  for (const PlaneVector& v : vectors) {
    if (unit_of(context, v) != common_unit) continue;
    // A zero vector would be an arrow without length, so it is only named in the caption.
    if (v.x == 0.0 && v.y == 0.0) {
      zero_names.push_back(v.name);
    } else {
      kept.push_back(v);
    }
  }
  const bool any_computed = std::any_of(kept.begin(), kept.end(), [](const PlaneVector& v) { return v.computed; });
  // At least two arrows must remain, one of them a result. The second condition is also what
  // drawn_vectors relies on.
  if (kept.size() < 2 || !any_computed) return std::nullopt;
  kept = drawn_vectors(std::move(kept));

  // Starting both lists with 0.0 keeps the origin, where every arrow begins, inside the axes.
  std::vector<double> xs{0.0}, ys{0.0};
  for (const PlaneVector& v : kept) {
    xs.push_back(v.x);
    ys.push_back(v.y);
  }
  const auto [h, ax] = equal_scale_axes(xs, ys);
  std::string svg;
  draw_axes(svg, h, ax, "First entry", "Second entry", context.answer_text);
  const double ox = h.position(0.0), oy = ax.position(0.0);
  std::vector<std::string> items;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const PlaneVector& v = kept[i];
    const double px = h.position(v.x), py = ax.position(v.y);
    // The index i runs over inputs and results together, so with one input drawn first the first
    // result gets class 1, not 0.
    const std::string line = v.computed ? std::string(line_class(i % 3)) : "qvp-c4";
    const std::string dot = v.computed ? std::string(dot_class(i % 3)) : "qvp-d4";
    items.push_back(v.name + " = " + coordinates(v.x, v.y));
    svg += "<line class=\"" + line + "\" x1=\"" + f1(ox) + "\" y1=\"" + f1(oy) + "\" x2=\"" + f1(px) + "\" y2=\"" +
           f1(py) + "\"/><circle class=\"" + dot + "\" cx=\"" + f1(px) + "\" cy=\"" + f1(py) +
           "\" r=\"4.5\"/><text class=\"qvp-bt\" x=\"" + f1(px + 7) + "\" y=\"" + f1(py - 7) + "\">" +
           xml_escape(v.name + " " + coordinates(v.x, v.y)) + "</text>";
  }
  FigureBody body;
  body.svg_body = std::move(svg);
  body.title = "The vectors in the plane";
  body.caption = "Each vector drawn from the origin: " + joined(items, ", ") + " (answers drawn bold).";
  if (!zero_names.empty()) body.caption += " Zero (not drawn): " + joined(zero_names, ", ") + ".";
  return body;
}

}  // namespace

std::optional<FigureBody> plane_figure(const FigureContext& context) {
  InputsRead read = read_inputs(context);
  for (const NamedInput& input : context.inputs) {
    const FigureInputSpec* spec = input_spec_named(context.input_specs, input.first);
    // An input declared as "edges" rules out both forms, even when its rows would read as
    // two-column points.
    if (spec != nullptr && spec->type_word == "edges") return std::nullopt;
  }
  if (!read.points.empty()) return point_form(context, read);
  return vector_form(context, std::move(read.vectors));
}

}  // namespace qv::fig
