// A network given as edges (an input, or computed edge lists) drawn as a
// graph: nodes on an ellipse or at given coordinates, the nodes that the
// answer or the inputs name picked out.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "figures/axes.h"
#include "figures/kinds.h"
#include "figures/svg.h"
#include "figures/text.h"
#include "figures/values.h"
#include "json/write.h"
#include "num/number_read.h"
#include "num/sigfig.h"
#include "text/text_util.h"

namespace qv::fig {
namespace {

constexpr std::size_t kMaxEdges = 60;
constexpr std::size_t kMaxNodes = 32;

struct Edge {
  std::string from;
  std::string to;
  std::optional<double> weight;
};

struct EdgeSource {
  std::vector<Edge> edges;
  std::string name;
  bool from_input = false;
};

struct Point {
  double x = 0.0;
  double y = 0.0;
};

std::optional<EdgeSource> edges_from_inputs(const FigureContext& context) {
  for (const NamedInput& input : context.inputs) {
    const FigureInputSpec* spec = find_input_spec(context, input.first);
    if (spec == nullptr || spec->type_word != "edges") continue;
    const std::optional<InputValue> value = coerced_input(*spec, input.second);
    const InputEdges* edges = value ? std::get_if<InputEdges>(&*value) : nullptr;
    if (edges == nullptr) continue;
    if (edges->empty()) return std::nullopt;
    EdgeSource source{{}, input.first, true};
    for (const InputEdge& e : *edges) source.edges.push_back(Edge{e.u, e.v, e.weight});
    return source;
  }
  return std::nullopt;
}

std::string node_text(const JsonValue& item) {
  if (const std::string* text = item.as_string()) return *text;
  return json_write(item);
}

// Edge lists among the computed values; none when one of them is malformed.
std::optional<EdgeSource> edges_from_values(const FigureContext& context) {
  EdgeSource source;
  for (const FigureValue& v : context.values) {
    const JsonArray* items = v.value.as_array();
    if (v.name.find("edge") == std::string::npos || items == nullptr) continue;
    for (std::size_t i = 0; i < items->size() && i < kMaxEdges; ++i) {
      const JsonArray* pair = (*items)[i].as_array();
      if (pair == nullptr || pair->size() < 2) return std::nullopt;
      source.edges.push_back(Edge{node_text((*pair)[0]), node_text((*pair)[1]), std::nullopt});
    }
    source.name = v.name;
  }
  return source;
}

std::optional<std::uint64_t> unsigned_digits(std::string_view text) {
  if (text.starts_with("+")) text.remove_prefix(1);
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t n = 0;
  for (char c : text) {
    if (n > (UINT64_MAX - static_cast<std::uint64_t>(c - '0')) / 10) return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return n;
}

// Coordinates of every node from a two-column matrix input whose rows the
// node names number.
std::optional<std::vector<Point>> given_coordinates(const FigureContext& context,
                                                    const std::vector<std::string>& nodes) {
  std::optional<std::vector<Point>> found;
  for (const NamedInput& input : context.inputs) {
    const FigureInputSpec* spec = find_input_spec(context, input.first);
    if (spec == nullptr || spec->type_word != "matrix") continue;
    const std::optional<InputValue> value = coerced_input(*spec, input.second);
    const InputMatrix* matrix = value ? std::get_if<InputMatrix>(&*value) : nullptr;
    if (matrix == nullptr || matrix->empty() || matrix->front().size() != 2) continue;
    std::vector<Point> points;
    for (const std::string& node : nodes) {
      std::optional<std::uint64_t> row = unsigned_digits(node);
      if (!row || *row >= matrix->size()) break;
      points.push_back(Point{(*matrix)[*row][0], (*matrix)[*row][1]});
    }
    if (points.size() == nodes.size()) found = std::move(points);
  }
  return found;
}

std::optional<std::string> item_text(const JsonValue& item) {
  if (const std::string* text = item.as_string()) return *text;
  if (const std::string* number = item.number_text()) {
    if (std::optional<std::int64_t> n = parse_int64_text(*number)) return std::to_string(*n);
  }
  return std::nullopt;
}

bool contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

struct NodeMarks {
  std::vector<std::string> answer_named;
  std::vector<std::string> input_named;
  std::string values_label;
  std::vector<std::string> value_texts;  // one per node when present
  // What the answer found among the edges: a route through the nodes, or the
  // links that a per-link value loads.
  std::vector<std::string> route;
  std::string loaded_label;
  std::vector<bool> loaded;  // one per edge when present
};

// A text of node names joined by "-" ("A-C-E"): the route it names.
std::vector<std::string> route_of(const std::string& text, const std::vector<std::string>& nodes) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t dash = text.find('-'); ; dash = text.find('-', start)) {
    pieces.push_back(text.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
    if (dash == std::string::npos) break;
    start = dash + 1;
  }
  const bool all_nodes = std::all_of(pieces.begin(), pieces.end(), [&](const std::string& p) { return contains(nodes, p); });
  if (pieces.size() < 2 || !all_nodes) return {};
  return pieces;
}

// What the answer found among the edges: the first text naming a route, and
// the first list with one finite number per edge (when it is not one per node).
void mark_answer_edges(const FigureContext& context, const std::vector<std::string>& nodes, std::size_t edge_count,
                       NodeMarks& marks) {
  for (const FigureValue& v : context.values) {
    if (const std::string* text = v.value.as_string(); text && marks.route.empty()) {
      marks.route = route_of(*text, nodes);
      for (const std::string& node : marks.route) {
        if (!contains(marks.answer_named, node)) marks.answer_named.push_back(node);
      }
    }
    const JsonArray* items = v.value.as_array();
    if (!items || items->size() != edge_count || items->size() == nodes.size() || !marks.loaded.empty()) continue;
    std::vector<bool> loaded;
    for (const JsonValue& item : *items) {
      const std::optional<double> x = finite_json_number(item);
      if (!x) break;
      loaded.push_back(*x != 0.0);
    }
    if (loaded.size() == edge_count) {
      marks.loaded = std::move(loaded);
      marks.loaded_label = v.name;
    }
  }
}

bool on_route(const std::vector<std::string>& route, const std::string& from, const std::string& to) {
  for (std::size_t i = 1; i < route.size(); ++i) {
    if ((route[i - 1] == from && route[i] == to) || (route[i - 1] == to && route[i] == from)) return true;
  }
  return false;
}

double distance_to_segment(const Point& p, const Point& a, const Point& b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double squared = dx * dx + dy * dy;
  const double t = squared > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / squared, 0.0, 1.0) : 0.0;
  return std::hypot(a.x + dx * t - p.x, a.y + dy * t - p.y);
}

bool boxes_overlap(const TextBox& a, const TextBox& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The weights' size (the qvp-wt class): a page shows the figure down to
// about 0.6 of its size (at the smallest window), where 18 px still reads as
// the page's small text does, about 11 pixels.
constexpr double kWeightSize = 18.0;

// An edge's weight beside its line, on the left of the edge's direction and
// far enough out that its own line does not strike it through (the two
// directions of a pair of nodes so stand on opposite sides). Along the edge
// it takes the place nearest the middle where it reads as its own line's:
// no other line passes through it or nearer to it than its own, no disc and
// no weight already placed is in its way. Where lines cross at their middles
// that moves it along its line, off the crossing.
std::string weight_text(const std::vector<Point>& ends, std::size_t edge, const std::vector<Point>& discs, double r,
                        double weight, std::vector<TextBox>& placed) {
  const Point& a = ends[2 * edge];
  const Point& b = ends[2 * edge + 1];
  const std::string text = fs4(weight);
  const double w = text_width(text, Face::Mono, kWeightSize);
  constexpr double kHeight = kWeightSize * 10.0 / 13.0;  // the digits' height in the monospace face
  // How much nearer its own line than any other a weight stands.
  constexpr double kOwnLineLead = 4.0;
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  double nx = 0.0;
  double ny = -1.0;
  if (length > 0.0) {
    nx = dy / length;
    ny = -dx / length;
  }
  const double d = w / 2.0 * std::fabs(nx) + kHeight / 2.0 * std::fabs(ny) + 5.0;
  auto box_at = [&](double t) {
    const double cx = a.x + dx * t + nx * d;
    const double cy = a.y + dy * t + ny * d;
    return TextBox{cx - w / 2.0 - 1.0, cy - kHeight / 2.0 - 1.0, cx + w / 2.0 + 1.0, cy + kHeight / 2.0 + 1.0};
  };
  // How clear a place is: the least lead over its own line that any other
  // line leaves it, less where a line or a disc runs through it; none where
  // it covers a weight already placed.
  auto clearance = [&](const TextBox& box) -> std::optional<double> {
    for (const TextBox& other : placed) {
      if (boxes_overlap(box, other)) return std::nullopt;
    }
    const Point centre{(box.x0 + box.x1) / 2.0, (box.y0 + box.y1) / 2.0};
    const double own = distance_to_segment(centre, a, b);
    double least = 1e300;
    for (std::size_t k = 0; 2 * k + 1 < ends.size(); ++k) {
      if (k == edge) continue;
      const Point& p = ends[2 * k];
      const Point& q = ends[2 * k + 1];
      const double lead = distance_to_segment(centre, p, q) - own;
      least = std::min(least, segment_crosses(p.x, p.y, q.x, q.y, box) ? std::min(lead, 0.0) - 1e3 : lead);
    }
    for (const Point& p : discs) {
      const double nearest_x = std::clamp(p.x, box.x0, box.x1);
      const double nearest_y = std::clamp(p.y, box.y0, box.y1);
      const double gap = std::hypot(p.x - nearest_x, p.y - nearest_y) - (r + 1.0);
      if (gap < 0.0) least = std::min(least, gap - 1e3);
    }
    return least;
  };
  // Nearest the middle first; when no place is clear, the clearest one.
  std::optional<TextBox> chosen;
  double best = -1e301;
  for (const double t : {0.5, 0.4, 0.6, 0.3, 0.7, 0.25, 0.75, 0.2, 0.8}) {
    const TextBox box = box_at(t);
    const std::optional<double> clear = clearance(box);
    if (!clear) continue;
    if (*clear >= kOwnLineLead) {
      chosen = box;
      break;
    }
    if (*clear > best) {
      best = *clear;
      chosen = box;
    }
  }
  if (!chosen) chosen = box_at(0.5);
  placed.push_back(*chosen);
  const double cx = (chosen->x0 + chosen->x1) / 2.0;
  const double cy = (chosen->y0 + chosen->y1) / 2.0;
  return "<text class=\"qvp-wt\" x=\"" + f1(cx) + "\" y=\"" + f1(cy + kHeight / 2.0) + "\" text-anchor=\"middle\">" +
         xml_escape(text) + "</text>";
}

void mark_answer_nodes(const FigureContext& context, const std::vector<std::string>& nodes, NodeMarks& marks) {
  for (const FigureValue& v : context.values) {
    if (const JsonArray* items = v.value.as_array()) {
      if (items->empty() || items->size() > 64) continue;
      std::vector<std::optional<std::string>> texts;
      for (const JsonValue& item : *items) texts.push_back(item_text(item));
      const bool all_names = std::all_of(texts.begin(), texts.end(), [&](const auto& t) { return t && contains(nodes, *t); });
      const bool all_numbers = std::all_of(items->begin(), items->end(), [](const JsonValue& item) {
        return finite_json_number(item).has_value();
      });
      if (items->size() == nodes.size() && all_numbers && marks.value_texts.empty() && !all_names) {
        marks.values_label = v.name;
        for (const JsonValue& item : *items) marks.value_texts.push_back(format_significant(3, *finite_json_number(item)));
      } else if (all_names && items->size() < nodes.size()) {
        for (const auto& t : texts) {
          if (!contains(marks.answer_named, *t)) marks.answer_named.push_back(*t);
        }
      }
      continue;
    }
    std::optional<std::string> text = item_text(v.value);
    if (!text || !contains(nodes, *text)) continue;
    for (std::string_view word : {"best", "most", "node", "nearest", "farthest"}) {
      if (v.name.find(word) != std::string::npos) {
        marks.answer_named.push_back(*text);
        break;
      }
    }
  }
}

std::vector<std::string> input_pieces(const FigureInputSpec& spec, const std::string& text) {
  std::vector<std::string> pieces;
  if (spec.type_word == "number") {
    pieces.emplace_back(trim_white_space(text));
    return pieces;
  }
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ',' && text[i] != ';' && text[i] != ' ') continue;
    std::string piece(trim_white_space(std::string_view(text).substr(start, i - start)));
    if (!piece.empty()) pieces.push_back(std::move(piece));
    start = i + 1;
  }
  return pieces;
}

void mark_input_nodes(const FigureContext& context, const EdgeSource& source, const std::vector<std::string>& nodes,
                      NodeMarks& marks) {
  for (const NamedInput& input : context.inputs) {
    if (input.first == source.name) continue;
    const FigureInputSpec* spec = find_input_spec(context, input.first);
    if (spec == nullptr) continue;
    const std::string& type = spec->type_word;
    if (type != "text" && type != "integer" && type != "vector" && type != "number") continue;
    const std::vector<std::string> pieces = input_pieces(*spec, input_value_text(input.second).value_or(""));
    if (pieces.size() >= nodes.size()) continue;
    if (!std::all_of(pieces.begin(), pieces.end(), [&](const std::string& p) { return contains(nodes, p); })) continue;
    for (const std::string& p : pieces) {
      if (!contains(marks.input_named, p)) marks.input_named.push_back(p);
    }
  }
}

std::vector<Point> ellipse_layout(std::size_t n) {
  std::vector<Point> points;
  for (std::size_t i = 0; i < n; ++i) {
    const double a = static_cast<double>(i) * 2.0 * std::numbers::pi / static_cast<double>(n) - std::numbers::pi / 2.0;
    points.push_back(Point{300.0 + 136.25 * std::cos(a), 165.0 + 109.0 * std::sin(a)});
  }
  return points;
}

// Given coordinates scaled equally in both directions and centred in the frame.
std::vector<Point> coordinate_layout(const std::vector<Point>& given) {
  std::vector<double> xs;
  std::vector<double> ys;
  for (const Point& p : given) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  const PlaneAxes axes = equal_scale_axes(xs, ys);
  std::vector<Point> points;
  for (const Point& p : given) points.push_back(Point{axes.h.position(p.x), axes.v.position(p.y)});
  return points;
}

std::string small_value_text(double x, double y, std::string_view text) {
  return "<text class=\"qvp-vt\" x=\"" + f1(x) + "\" y=\"" + f1(y) + "\" text-anchor=\"middle\">" + xml_escape(text) +
         "</text>";
}

// Links are one-way where a "directed" input says so, or where the edge
// input's own label says its links are one-way.
bool one_way_links(const FigureContext& context, const EdgeSource& source) {
  if (!source.from_input) return false;
  for (const NamedInput& input : context.inputs) {
    if (input.first != "directed") continue;
    const std::optional<std::string> text = input_value_text(input.second);
    return text && (*text == "true" || *text == "True" || *text == "yes" || *text == "1");
  }
  const FigureInputSpec* spec = find_input_spec(context, source.name);
  return spec != nullptr && spec->label.find("one-way") != std::string::npos;
}

// An arrowhead on the line from a to b, its tip at the rim of the disc about
// `centre` (b itself, or beside b when the line runs beside its axis).
std::string arrowhead(const Point& a, const Point& b, const Point& centre, double r, std::string_view cls) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  if (length <= 2.0 * r + 10.0) return {};
  const double ux = dx / length;
  const double uy = dy / length;
  // How far back from b the line leaves the circle of radius r + 1 about the centre.
  const double wx = b.x - centre.x;
  const double wy = b.y - centre.y;
  const double along = wx * ux + wy * uy;
  const double reach = along * along - (wx * wx + wy * wy) + (r + 1.0) * (r + 1.0);
  const double back = reach > 0.0 ? along + std::sqrt(reach) : r + 1.0;
  const Point tip{b.x - ux * back, b.y - uy * back};
  const Point base{tip.x - ux * 10.0, tip.y - uy * 10.0};
  const auto at = [](double x, double y) { return f1(x) + "," + f1(y); };
  return "<polygon class=\"" + std::string(cls) + "\" points=\"" + at(tip.x, tip.y) + " " +
         at(base.x - uy * 5.0, base.y + ux * 5.0) + " " + at(base.x + uy * 5.0, base.y - ux * 5.0) + "\"/>";
}

// Where each edge's line runs. Two links between the same nodes in opposite
// directions would lie on one line, their arrows and weights mixed up: each
// of them runs beside that line, on the left of its own direction (the side
// its weight stands on), so the two stand apart.
std::vector<Point> line_ends(const std::vector<Edge>& edges, const std::vector<Point>& at,
                             const std::vector<std::size_t>& from, const std::vector<std::size_t>& to) {
  constexpr double kApart = 7.0;  // each line's distance from the shared axis; inside even a small disc
  std::vector<Point> ends;
  for (std::size_t k = 0; k < edges.size(); ++k) {
    Point a = at[from[k]];
    Point b = at[to[k]];
    const bool reversed_too = std::any_of(edges.begin(), edges.end(), [&](const Edge& other) {
      return other.from == edges[k].to && other.to == edges[k].from;
    });
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (reversed_too && from[k] != to[k] && length > 0.0) {
      const double nx = (b.y - a.y) / length * kApart;
      const double ny = -(b.x - a.x) / length * kApart;
      a = Point{a.x + nx, a.y + ny};
      b = Point{b.x + nx, b.y + ny};
    }
    ends.push_back(a);
    ends.push_back(b);
  }
  return ends;
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

std::optional<FigureBody> network_figure(const FigureContext& context) {
  std::optional<EdgeSource> source = edges_from_inputs(context);
  if (!source) source = edges_from_values(context);
  if (!source || source->edges.empty() || source->edges.size() > kMaxEdges) return std::nullopt;
  const std::vector<Edge>& edges = source->edges;

  std::vector<std::string> nodes;
  for (const Edge& e : edges) {
    for (const std::string* name : {&e.from, &e.to}) {
      if (!contains(nodes, *name)) nodes.push_back(*name);
    }
  }
  if (nodes.size() > kMaxNodes) return std::nullopt;
  auto index_of = [&](const std::string& name) {
    return static_cast<std::size_t>(std::find(nodes.begin(), nodes.end(), name) - nodes.begin());
  };

  const std::optional<std::vector<Point>> given = given_coordinates(context, nodes);
  const std::vector<Point> at = given ? coordinate_layout(*given) : ellipse_layout(nodes.size());
  NodeMarks marks;
  mark_answer_nodes(context, nodes, marks);
  mark_input_nodes(context, *source, nodes, marks);
  mark_answer_edges(context, nodes, edges.size(), marks);

  const bool weights_drawn =
      edges.size() <= 30 && std::any_of(edges.begin(), edges.end(), [](const Edge& e) { return e.weight.has_value(); });
  const double r = nodes.size() <= 16 ? 13.0 : 9.0;
  const bool directed = one_way_links(context, *source);
  std::vector<std::size_t> from;
  std::vector<std::size_t> to;
  for (const Edge& e : edges) {
    from.push_back(index_of(e.from));
    to.push_back(index_of(e.to));
  }
  const std::vector<Point> ends = line_ends(edges, at, from, to);
  std::string out;
  draw_top_note(out, context.answer_text);
  // Every line first, what the answer found drawn over them in the first
  // series colour, then the weights, so no line crosses a weight.
  for (std::size_t k = 0; k < edges.size(); ++k) {
    const Point& a = ends[2 * k];
    const Point& b = ends[2 * k + 1];
    const bool found = on_route(marks.route, edges[k].from, edges[k].to) || (!marks.loaded.empty() && marks.loaded[k]);
    out += "<line class=\"" + std::string(found ? "qvp-c" : "qvp-k") + "\" x1=\"" + f1(a.x) + "\" y1=\"" + f1(a.y) +
           "\" x2=\"" + f1(b.x) + "\" y2=\"" + f1(b.y) + "\"/>";
    if (directed) out += arrowhead(a, b, at[to[k]], r, found ? "qvp-d" : "qvp-d4");
  }
  std::vector<TextBox> placed;
  for (std::size_t k = 0; k < edges.size(); ++k) {
    if (edges.size() <= 30 && edges[k].weight) out += weight_text(ends, k, at, r, *edges[k].weight, placed);
  }
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Point& p = at[i];
    if (contains(marks.input_named, nodes[i])) {
      out += "<circle class=\"qvp-k\" cx=\"" + f1(p.x) + "\" cy=\"" + f1(p.y) + "\" r=\"" + f1(r + 5.0) + "\"/>";
    }
    // The name in near-black, which reads on the pink and the grey disc in either theme.
    const std::string_view cls = contains(marks.answer_named, nodes[i]) ? "qvp-d" : "qvp-d4";
    out += "<circle class=\"" + std::string(cls) + "\" cx=\"" + f1(p.x) + "\" cy=\"" + f1(p.y) + "\" r=\"" +
           (r == 13.0 ? "13" : "9") + "\"/><text class=\"qvp-bt\" style=\"fill:#1d1b22\" x=\"" + f1(p.x) + "\" y=\"" + f1(p.y + 4.5) +
           "\" text-anchor=\"middle\">" + xml_escape(truncate_label(nodes[i], 4)) + "</text>";
    if (!marks.value_texts.empty()) out += small_value_text(p.x, p.y + r + 15.0, marks.value_texts[i]);
  }

  FigureBody body;
  body.svg_body = std::move(out);
  // An input called "network" is the network itself, not a network of it.
  const std::string subject =
      source->name.find("network") != std::string::npos ? "The network" : "The network of " + source->name;
  body.title = source->from_input ? subject + " (" + std::to_string(nodes.size()) + " nodes, " +
                                        std::to_string(edges.size()) + " edges)"
                                  : "The computed " + source->name + " as a graph";
  body.caption = "The " + std::to_string(edges.size()) + (directed ? " one-way" : "") + " edges as given" +
                 (weights_drawn ? " (weights written on them)" : "") + ", drawn " +
                 (given ? "at the given coordinates" : "with the nodes on a circle") + ".";
  if (!marks.answer_named.empty()) body.caption += " Filled: nodes named by the answer (" + joined(marks.answer_named) + ").";
  if (!marks.input_named.empty()) body.caption += " Ringed: nodes named in the inputs (" + joined(marks.input_named) + ").";
  if (!marks.value_texts.empty()) body.caption += " Under each node: its " + marks.values_label + ".";
  if (!marks.route.empty()) {
    std::string route;
    for (const std::string& node : marks.route) route += (route.empty() ? "" : "-") + node;
    body.caption += " Coloured: the route the answer names (" + route + ").";
  }
  // Worded so that it reads for a name of either number ("flow", "flows").
  if (!marks.loaded.empty())
    body.caption += " Coloured: the links whose entry in " + marks.loaded_label + " is not zero.";
  return body;
}

}  // namespace qv::fig
