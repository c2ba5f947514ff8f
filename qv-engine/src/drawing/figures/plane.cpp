// Two-dimensional data: the rows of a two-column matrix input as points
// (coloured by a per-row key, with centres, query stars and a separating
// line), or two-entry vectors as arrows from the origin.
#include <algorithm>
#include <cmath>

#include "figures/axes.h"
#include "figures/discovery.h"
#include "figures/kinds.h"
#include "figures/svg.h"
#include "figures/text.h"
#include "figures/values.h"

namespace qv::fig {
namespace {

// Draws at most one figure from the two-entry data in a context. plane_figure leaves any context
// with an edges input alone, then read_inputs sorts the remaining inputs into one set of points
// and a list of two-entry vectors. Points take precedence: point_form draws them and treats the
// vectors as stars or as the normal of a line, while vector_form draws arrows only when there are
// no points. Both forms first gather the coordinates they mean to show, build one frame from them,
// and then place their marks through that frame, so data left out of the gathering step may fall
// outside the plot.
struct Vec2 {
  std::string name;
  double x = 0.0;
  double y = 0.0;
  // Set for vectors taken from the answer's values. It decides where the unit is looked up and
  // which line class is used, and vector_form draws nothing unless one such vector remains.
  bool computed = false;
};

struct XY {
  double x = 0.0;
  double y = 0.0;
};

struct SquareSeries {
  std::string name;
  std::vector<XY> pairs;
};

using Frame = PlaneAxes;

// Reads two entries from every row without checking, so callers test the width first. They look at
// the front row only and rely on the other rows being as wide.
std::vector<XY> pairs_of(const std::vector<std::vector<double>>& rows) {
  std::vector<XY> out;
  for (const std::vector<double>& row : rows) out.push_back(XY{row[0], row[1]});
  return out;
}

bool two_columns(const InputMatrix& m) { return !m.empty() && m.front().size() == 2; }

// Callers pass at least one position: point_form has three or more points, and vector_form starts
// from the origin.
Frame frame_around(const std::vector<XY>& all) {
  std::vector<double> xs;
  std::vector<double> ys;
  for (const XY& p : all) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  return equal_scale_axes(xs, ys);
}

struct Inputs {
  std::vector<Vec2> vectors;
  // Kept so that square_series can skip this input; otherwise the same rows would be drawn again
  // as squares.
  std::string points_name;
  std::vector<XY> points;
};

Inputs read_inputs(const FigureContext& context) {
  Inputs in;
  // An empty result does not rule out a figure: vector_form can still draw two or more computed
  // vectors.
  if (context.inputs.empty() || context.input_specs.empty()) return in;
  for (const NamedInput& input : context.inputs) {
    const FigureInputSpec* spec = find_input_spec(context, input.first);
    if (spec == nullptr) continue;
    const std::optional<InputValue> value = coerced_input(*spec, input.second);
    if (!value) continue;
    // Only vectors of exactly two entries are kept; longer ones may still serve as the colour key.
    if (const InputVector* v = std::get_if<InputVector>(&*value); v && v->size() == 2) {
      in.vectors.push_back(Vec2{input.first, (*v)[0], (*v)[1], false});
    } else if (const InputMatrix* m = std::get_if<InputMatrix>(&*value);
               m && two_columns(*m) && m->size() >= 3 && m->size() <= 400 && in.points.empty()) {
      // The first matrix with two columns and 3 to 400 rows becomes the points. A later one, or
      // one with fewer than three rows, can still appear as squares.
      in.points_name = input.first;
      in.points = pairs_of(*m);
    }
  }
  return in;
}

struct ColourKey {
  std::string label;
  // One text per point, in row order. Colours are matched on these texts, so numbers that fs4
  // prints alike share a colour.
  std::vector<std::string> texts;
};

// A list qualifies by its length alone, and computed values are tried before inputs, so a computed
// label wins over a given one. Since there are at least three points, a two-entry vector drawn as
// a star can never be the key.
std::optional<ColourKey> colour_key(const FigureContext& context, std::size_t points) {
  for (const FigureValue& v : context.values) {
    const JsonArray* items = v.value.as_array();
    if (items == nullptr || items->size() != points) continue;
    if (!std::all_of(items->begin(), items->end(), [](const JsonValue& i) { return i.is_number() || i.is_string(); })) {
      continue;
    }
    ColourKey key{v.name, {}};
    for (const JsonValue& item : *items) {
      // A number without a finite reading is keyed as 0.0, which keeps the texts in step with the
      // points.
      key.texts.push_back(item.is_string() ? *item.as_string() : fs4(finite_json_number(item).value_or(0.0)));
    }
    return key;
  }
  for (const NamedInput& input : context.inputs) {
    const FigureInputSpec* spec = find_input_spec(context, input.first);
    if (spec == nullptr) continue;
    const std::optional<InputValue> value = coerced_input(*spec, input.second);
    const InputVector* vector = value ? std::get_if<InputVector>(&*value) : nullptr;
    if (vector == nullptr || vector->size() != points) continue;
    ColourKey key{input.first, {}};
    for (double x : *vector) key.texts.push_back(fs4(x));
    return key;
  }
  return std::nullopt;
}

// Computed matrices are taken at any length, and point_form limits how many of their rows it
// draws. Given matrices are taken only up to 20 rows.
std::vector<SquareSeries> square_series(const FigureContext& context, const std::string& points_name) {
  std::vector<SquareSeries> out;
  for (const FigureValue& v : context.values) {
    std::optional<std::vector<std::vector<double>>> rows = json_number_matrix(v.value);
    if (rows && rows->front().size() == 2) out.push_back(SquareSeries{v.name, pairs_of(*rows)});
  }
  for (const NamedInput& input : context.inputs) {
    const FigureInputSpec* spec = find_input_spec(context, input.first);
    if (spec == nullptr || input.first == points_name) continue;
    const std::optional<InputValue> value = coerced_input(*spec, input.second);
    const InputMatrix* m = value ? std::get_if<InputMatrix>(&*value) : nullptr;
    if (m != nullptr && two_columns(*m) && m->size() <= 20) out.push_back(SquareSeries{input.first, pairs_of(*m)});
  }
  return out;
}

// The first input of this name settles the matter: if its text is not a number, there is no line,
// even if a later input has the same name.
std::optional<double> input_b(const FigureContext& context) {
  for (const NamedInput& input : context.inputs) {
    if (input.first != "b") continue;
    std::optional<std::string> text = input_value_text(input.second);
    if (!text) return std::nullopt;
    std::optional<std::pair<double, std::string>> number = parse_number_text(*text);
    return number ? std::optional(number->first) : std::nullopt;
  }
  return std::nullopt;
}

std::string separating_line(const Frame& f, const Vec2& w, double b) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Solves w.x * x + w.y * y + b = 0 for y at both ends of the horizontal range. With w = (1, 2),
  // b = -4 and a range of 0 to 4, the line runs from (0, 2) to (4, 0). The ends may lie above or
  // below the frame, and the caller's clip path cuts them off.
  if (std::fabs(w.y) > 1e-300) {
    x1 = f.h.min;
    x2 = f.h.max;
    y1 = -(w.x * x1 + b) / w.y;
    y2 = -(w.x * x2 + b) / w.y;
  } else if (std::fabs(w.x) > 1e-300) {
    // With no y part the line is vertical and y cannot be solved for: w = (2, 0) and b = -6 give x
    // = 3 over the full height.
    x1 = x2 = -b / w.x;
    y1 = f.v.min;
    y2 = f.v.max;
  } else {
    return {};
  }
  return "<line class=\"qvp-c4\" stroke-dasharray=\"6 4\" x1=\"" + f1(f.h.position(x1)) + "\" y1=\"" +
         f1(f.v.position(y1)) + "\" x2=\"" + f1(f.h.position(x2)) + "\" y2=\"" + f1(f.v.position(y2)) + "\"/>";
}

FigureBody point_form(const FigureContext& context, const Inputs& in) {
  const std::optional<ColourKey> key = colour_key(context, in.points.size());
  const std::vector<SquareSeries> squares = square_series(context, in.points_name);
  const Vec2* w = nullptr;
  std::vector<const Vec2*> stars;
  for (const Vec2& v : in.vectors) {
    if (v.name == "w") {
      // The first "w" is the line's normal, not a position, so it is neither a star nor part of
      // the frame. The pointers refer into in.vectors, which must stay unchanged while they are
      // used.
      if (w == nullptr) w = &v;
    } else {
      stars.push_back(&v);
    }
  }
  const std::optional<double> b = input_b(context);

  std::vector<XY> all = in.points;
  for (const SquareSeries& s : squares) all.insert(all.end(), s.pairs.begin(), s.pairs.end());
  for (const Vec2* s : stars) all.push_back(XY{s->x, s->y});
  const Frame f = frame_around(all);

  std::string out;
  draw_axes(out, f.h, f.v, "First column", "Second column", context.answer_text);
  out += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
         "<g clip-path=\"url(#CLIPID)\">";
  // Drawn before the dots, so that they lie on top of it.
  if (w != nullptr && b) out += separating_line(f, *w, *b);
  std::vector<std::string> distinct;
  for (std::size_t i = 0; i < in.points.size(); ++i) {
    std::size_t k = 0;
    if (key) {
      const std::string text = i < key->texts.size() ? key->texts[i] : std::string();
      auto found = std::find(distinct.begin(), distinct.end(), text);
      if (found == distinct.end()) {
        distinct.push_back(text);
        // push_back may move the storage, so the iterator has to be taken afresh before the index
        // is computed.
        found = distinct.end() - 1;
      }
      // Colours are numbered by first appearance: the texts "1", "0", "1" give 0, 1, 0. Without a
      // key every dot keeps 0.
      k = static_cast<std::size_t>(found - distinct.begin());
    }
    out += "<circle class=\"" + std::string(dot_class(k)) + "\" cx=\"" + f1(f.h.position(in.points[i].x)) +
           "\" cy=\"" + f1(f.v.position(in.points[i].y)) + "\" r=\"5\"/>";
  }
  for (const SquareSeries& s : squares) {
    for (std::size_t i = 0; i < s.pairs.size() && i < 40; ++i) {
      out += "<rect class=\"qvp-k\" x=\"" + f1(f.h.position(s.pairs[i].x) - 6.0) + "\" y=\"" +
             f1(f.v.position(s.pairs[i].y) - 6.0) + "\" width=\"12\" height=\"12\"/>";
    }
  }
  for (const Vec2* s : stars) {
    const double px = f.h.position(s->x);
    const double py = f.v.position(s->y);
    // The five corners are visited by skipping one each time, which makes the outline cross itself
    // into a star; joining neighbours would give a pentagon.
    out += "<path class=\"qvp-m\" d=\"M" + f1(px) + "," + f1(py - 9) + " L" + f1(px + 8) + "," + f1(py + 6) + " L" +
           f1(px - 8) + "," + f1(py - 3) + " L" + f1(px + 8) + "," + f1(py - 3) + " L" + f1(px - 8) + "," +
           f1(py + 6) + " Z\"/>";
  }
  out += "</g>";
  // Beyond four distinct texts the legend is left out, though the dots stay coloured and the
  // caption still names the key.
  if (key && !distinct.empty() && distinct.size() <= 4) {
    std::vector<LegendItem> items;
    for (std::size_t k = 0; k < distinct.size(); ++k) items.push_back(LegendItem{key->label + " " + distinct[k], dot_class(k)});
    legend_entry(out, items);
  }

  FigureBody body;
  body.svg_body = std::move(out);
  body.title = "The points of " + in.points_name + " in the plane";
  body.caption = "The " + counted(in.points.size(), "row", "rows") + " of " + in.points_name +
                 " as points (first column across, second up)" + (key ? ", coloured by " + key->label : "") + ".";
  for (const SquareSeries& s : squares) {
    body.caption += " Squares: " + s.name + " (" + counted(s.pairs.size(), "point", "points") + ").";
  }
  for (const Vec2* s : stars) body.caption += " Star: " + s->name + " = (" + fs4(s->x) + ", " + fs4(s->y) + ").";
  if (w != nullptr && b) body.caption += " Line: where w.x + b = 0.";
  return body;
}

std::string unit_of_vector(const FigureContext& context, const Vec2& v) {
  if (v.computed) {
    for (const FigureValue& value : context.values) {
      if (value.name == v.name) return value.unit;
    }
    return {};
  }
  const FigureInputSpec* spec = find_input_spec(context, v.name);
  return spec ? spec->unit : std::string();
}

std::optional<FigureBody> vector_form(const FigureContext& context, std::vector<Vec2> vectors) {
  const std::size_t first_computed = vectors.size();
  for (const FigureValue& v : context.values) {
    const JsonArray* items = v.value.as_array();
    if (items == nullptr || items->size() != 2) continue;
    if (std::optional<std::vector<double>> xy = json_numbers_to_floats(*items)) {
      vectors.push_back(Vec2{v.name, (*xy)[0], (*xy)[1], true});
    }
  }
  if (vectors.size() > first_computed) {
    // Copied before the erase, which moves the elements. The first computed vector sets the unit,
    // and given or computed vectors with another unit are dropped because all arrows share one
    // scale.
    const std::string common = unit_of_vector(context, vectors[first_computed]);
    std::erase_if(vectors, [&](const Vec2& v) { return unit_of_vector(context, v) != common; });
  }
  std::vector<std::string> zeros;
  // Runs after the unit filter, so the caption lists only zero vectors that share the common unit.
  std::erase_if(vectors, [&](const Vec2& v) {
    if (v.x != 0.0 || v.y != 0.0) return false;
    zeros.push_back(v.name);
    return true;
  });
  if (vectors.size() < 2 || std::none_of(vectors.begin(), vectors.end(), [](const Vec2& v) { return v.computed; })) {
    return std::nullopt;
  }
  // Five at most, and the answer always among them: when the given vectors
  // alone would fill the five, the last place goes to the first computed one.
  if (vectors.size() > 5) {
    auto computed = std::find_if(vectors.begin(), vectors.end(), [](const Vec2& v) { return v.computed; });
    // With six given vectors and one computed, index 6 is swapped into index 4, and the given
    // vectors 0 to 3 stay. The search always finds one, because the check above has returned
    // otherwise.
    if (computed - vectors.begin() >= 5) std::iter_swap(vectors.begin() + 4, computed);
    vectors.resize(5);
  }

  // The origin is included because every arrow starts there, even when all the tips lie far from
  // it.
  std::vector<XY> all{XY{0.0, 0.0}};
  for (const Vec2& v : vectors) all.push_back(XY{v.x, v.y});
  const Frame f = frame_around(all);
  std::string out;
  draw_axes(out, f.h, f.v, "First entry", "Second entry", context.answer_text);
  const std::string ox = f1(f.h.position(0.0));
  const std::string oy = f1(f.v.position(0.0));
  std::string listed;
  for (std::size_t i = 0; i < vectors.size(); ++i) {
    const Vec2& v = vectors[i];
    // Counts given vectors too, so after three given ones the first computed vector takes class 0
    // again.
    const std::size_t c = i % 3;
    const std::string line = v.computed ? std::string(line_class(c)) : "qvp-c4";
    const std::string dot = v.computed ? std::string(dot_class(c)) : "qvp-d4";
    const double px = f.h.position(v.x);
    const double py = f.v.position(v.y);
    const std::string item = v.name + " (" + fs4(v.x) + ", " + fs4(v.y) + ")";
    out += "<line class=\"" + line + "\" x1=\"" + ox + "\" y1=\"" + oy + "\" x2=\"" + f1(px) + "\" y2=\"" + f1(py) +
           "\"/><circle class=\"" + dot + "\" cx=\"" + f1(px) + "\" cy=\"" + f1(py) +
           "\" r=\"4.5\"/><text class=\"qvp-bt\" x=\"" + f1(px + 7) + "\" y=\"" + f1(py - 7) + "\">" +
           xml_escape(item) + "</text>";
    listed += (listed.empty() ? "" : ", ") + v.name + " = (" + fs4(v.x) + ", " + fs4(v.y) + ")";
  }
  FigureBody body;
  body.svg_body = std::move(out);
  body.title = "The vectors in the plane";
  body.caption = "Each vector drawn from the origin: " + listed + " (answers drawn bold).";
  if (!zeros.empty()) {
    std::string names;
    for (const std::string& z : zeros) names += (names.empty() ? "" : ", ") + z;
    body.caption += " Zero (not drawn): " + names + ".";
  }
  return body;
}

}  // namespace

std::optional<FigureBody> plane_figure(const FigureContext& context) {
  for (const NamedInput& input : context.inputs) {
    const FigureInputSpec* spec = find_input_spec(context, input.first);
    // Declines on the input's type alone, whether or not a network can be drawn from it.
    if (spec != nullptr && spec->type_word == "edges") return std::nullopt;  // the network figure draws these
  }
  Inputs in = read_inputs(context);
  if (!in.points.empty()) return point_form(context, in);
  return vector_form(context, std::move(in.vectors));
}

}  // namespace qv::fig
