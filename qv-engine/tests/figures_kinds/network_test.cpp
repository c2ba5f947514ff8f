// Networks drawn as graphs: edges from an input or computed lists, the
// layout, and the nodes the answer and the inputs name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "figures/kinds.h"
#include "figures/text.h"
#include "kinds_util.h"

namespace qv::fig {
namespace {

using test::count_of;
using test::value;

using test::typed_spec;

struct Network {
  std::vector<NamedInput> inputs;
  FigureContext context;
};

Network network(std::vector<std::pair<std::string, std::string>> texts, std::vector<FigureValue> values = {}) {
  Network n;
  for (auto& [name, text] : texts) n.inputs.emplace_back(name, raw_text(text));
  n.context.input_specs = {typed_spec("roads", "edges"), typed_spec("xy", "matrix"), typed_spec("via", "text"),
                           typed_spec("from", "number")};
  n.context.values = std::move(values);
  n.context.answer_text = "cost = 5";
  return n;
}

std::optional<FigureBody> draw(Network& n) {
  n.context.inputs = n.inputs;
  return network_figure(n.context);
}

std::string chain(int nodes) {
  std::string out;
  for (int i = 1; i < nodes; ++i) out += (i > 1 ? ", " : "") + ("N" + std::to_string(i)) + "-N" + std::to_string(i + 1);
  return out;
}

TEST(NetworkFigure, WeightedEdgesOnAnEllipse) {
  Network n = network({{"roads", "A-B 2, B-C 3, C-A 4.25"}});
  std::optional<FigureBody> body = draw(n);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->title, "The network of roads (3 nodes, 3 edges)");
  EXPECT_EQ(body->caption, "The 3 edges as given (weights written on them), drawn with the nodes on a circle.");
  EXPECT_TRUE(body->svg_body.starts_with("<text class=\"qvp-mt\" x=\"96\" y=\"20\">cost = 5</text>"));
  // A at the top, B to its lower right, C to its lower left; the lines first,
  // then each weight beside its line, clear of it (on the left of A to B).
  EXPECT_NE(body->svg_body.find("<line class=\"qvp-k\" x1=\"300.0\" y1=\"56.0\" x2=\"418.0\" y2=\"219.5\"/>"),
            std::string::npos);
  EXPECT_NE(body->svg_body.find("<text class=\"qvp-wt\" x=\"369.9\" y=\"136.8\" text-anchor=\"middle\">2</text>"),
            std::string::npos);
  EXPECT_LT(body->svg_body.rfind("<line"), body->svg_body.find("<text class=\"qvp-wt\""));
  EXPECT_NE(body->svg_body.find(">4.25</text>"), std::string::npos);
  EXPECT_NE(body->svg_body.find("<circle class=\"qvp-d4\" cx=\"300.0\" cy=\"56.0\" r=\"13\"/><text class=\"qvp-bt\" "
                                "style=\"fill:#1d1b22\" x=\"300.0\" y=\"60.5\" text-anchor=\"middle\">A</text>"),
            std::string::npos);
}

// What the answer found is drawn over the graph: the route a text names, or
// the links a per-link list loads; the names read dark on their discs.
TEST(NetworkFigure, TheRouteOrTheLoadedLinksAreColoured) {
  Network routed = network({{"roads", "A-B 4, A-C 2.5, B-C 1.2, C-E 10, B-E 2"}},
                           {value("route", "\"A-C-E\""), value("time", "9.7", "min")});
  std::optional<FigureBody> body = draw(routed);
  ASSERT_TRUE(body);
  EXPECT_EQ(count_of(body->svg_body, "<line class=\"qvp-c\""), 2);  // A-C and C-E
  EXPECT_EQ(count_of(body->svg_body, "<circle class=\"qvp-d\""), 3);
  EXPECT_NE(body->caption.find(" Coloured: the route the answer names (A-C-E)."), std::string::npos);
  EXPECT_EQ(count_of(body->svg_body, "style=\"fill:#1d1b22\""), 4);

  Network loaded = network({{"roads", "A-B 5, B-A 5, A-C 3, C-A 3"}}, {value("flows", "[0, 800, 300, 0]")});
  body = draw(loaded);
  ASSERT_TRUE(body);
  EXPECT_EQ(count_of(body->svg_body, "<line class=\"qvp-c\""), 2);
  EXPECT_NE(body->caption.find(" Coloured: the links whose entry in flows is not zero."), std::string::npos);
  // The two directions of one pair put their weights on opposite sides.
  const std::size_t first = body->svg_body.find(">5</text>");
  EXPECT_NE(body->svg_body.find(">5</text>", first + 1), std::string::npos);
  EXPECT_NE(body->svg_body.substr(first - 40, 40), body->svg_body.substr(body->svg_body.find(">5</text>", first + 1) - 40, 40));

  Network not_a_route = network({{"roads", "A-B 1, B-C 1"}}, {value("route", "\"A-X\"")});
  body = draw(not_a_route);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->svg_body.find("qvp-c"), std::string::npos);
}

TEST(NetworkFigure, NodeAndEdgeLimits) {
  Network seventeen = network({{"roads", chain(17)}, {"via", "N3"}});
  std::optional<FigureBody> body = draw(seventeen);
  ASSERT_TRUE(body);
  EXPECT_EQ(count_of(body->svg_body, "r=\"9\""), 17);
  EXPECT_EQ(count_of(body->svg_body, "r=\"14.0\""), 1);
  EXPECT_TRUE(body->caption.ends_with(" Ringed: nodes named in the inputs (N3)."));

  Network many = network({{"roads", chain(33)}});
  EXPECT_FALSE(draw(many));

  std::string weighted;
  for (int i = 0; i < 31; ++i) weighted += (i ? ", " : "") + std::string("A-B ") + std::to_string(i + 1);
  Network dense = network({{"roads", weighted}});
  body = draw(dense);
  ASSERT_TRUE(body);
  EXPECT_EQ(count_of(body->svg_body, "qvp-wt"), 0);
  EXPECT_EQ(body->caption, "The 31 edges as given, drawn with the nodes on a circle.");
}

TEST(NetworkFigure, ComputedEdgeLists) {
  std::string hundred = "[";
  for (int i = 0; i < 100; ++i) hundred += (i ? ", " : "") + std::string("[") + std::to_string(i % 10) + ", \"b\"]";
  hundred += "]";
  Network n = network({}, {value("tree_edges", hundred)});
  std::optional<FigureBody> body = draw(n);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->title, "The computed tree_edges as a graph");
  EXPECT_EQ(count_of(body->svg_body, "<line"), 60);
  EXPECT_TRUE(body->caption.starts_with("The 60 edges as given, drawn with"));

  std::string forty = "[";
  for (int i = 0; i < 40; ++i) forty += (i ? ", " : "") + std::string("[\"a\", \"b\"]");
  forty += "]";
  Network two = network({}, {value("edges_1", forty), value("edges_2", forty)});
  EXPECT_FALSE(draw(two));
  Network broken = network({}, {value("edges", "[[\"a\", \"b\"], [\"c\"]]")});
  EXPECT_FALSE(draw(broken));
  Network loop = network({{"roads", "Station-Station"}});
  body = draw(loop);
  ASSERT_TRUE(body);
  EXPECT_NE(body->svg_body.find("x1=\"300.0\" y1=\"56.0\" x2=\"300.0\" y2=\"56.0\""), std::string::npos);
  EXPECT_NE(body->svg_body.find(">S...</text>"), std::string::npos);  // names cut to 4 characters
}

TEST(NetworkFigure, GivenCoordinates) {
  Network n = network({{"roads", "0-1, 1-2"}, {"xy", "0 0; 2 0; 2 1"}});
  std::optional<FigureBody> body = draw(n);
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->caption.ends_with("drawn at the given coordinates."));
  // Span 2 about (1, 0.5): x from 1 - 2.0222 to 1 + 2.0222 (equal scale), y from -0.66 to 1.66.
  EXPECT_NE(body->svg_body.find("<line class=\"qvp-k\" x1=\"199.1\" y1=\"211.4\" x2=\"400.9\" y2=\"211.4\"/>"),
            std::string::npos);
  for (const char* xy : {"0-1, 1-A", "0-1, 1-3"}) {
    Network ellipse = network({{"roads", xy}, {"xy", "0 0; 2 0; 2 1"}});
    EXPECT_TRUE(draw(ellipse)->caption.ends_with("with the nodes on a circle.")) << xy;
  }
  Network three_columns = network({{"roads", "0-1"}, {"xy", "0 0 0; 1 1 1"}});
  EXPECT_TRUE(draw(three_columns)->caption.ends_with("with the nodes on a circle."));
}

TEST(NetworkFigure, NodesNamedByTheAnswer) {
  const std::string edges = "A-B, B-C, C-D";
  Network nearest = network({{"roads", edges}}, {value("nearest_stop", "\"C\""), value("other", "\"B\"")});
  EXPECT_TRUE(draw(nearest)->caption.ends_with(" Filled: nodes named by the answer (C)."));
  Network twice = network({{"roads", edges}}, {value("best_node", "\"C\""), value("most_used", "\"C\"")});
  std::optional<FigureBody> body = draw(twice);
  EXPECT_TRUE(body->caption.ends_with("(C, C)."));
  EXPECT_EQ(count_of(body->svg_body, "<circle class=\"qvp-d\""), 1);
  Network path = network({{"roads", edges}}, {value("path", "[\"A\", \"C\"]")});
  EXPECT_TRUE(draw(path)->caption.ends_with("(A, C)."));
  Network all = network({{"roads", edges}}, {value("path", "[\"A\", \"B\", \"C\", \"D\"]")});
  EXPECT_EQ(draw(all)->caption.find("Filled"), std::string::npos);
}

TEST(NetworkFigure, ValuesUnderTheNodes) {
  Network n = network({{"roads", "A-B, B-C"}}, {value("potential", "[1.2345, 2, 3]"), value("later", "[4, 5, 6]")});
  std::optional<FigureBody> body = draw(n);
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->caption.ends_with(" Under each node: its potential."));
  EXPECT_NE(body->svg_body.find("text-anchor=\"middle\">1.23</text>"), std::string::npos);
  EXPECT_EQ(body->svg_body.find(">4</text>"), std::string::npos);
}

TEST(NetworkFigure, NodesNamedInTheInputs) {
  const std::string edges = "A-B, B-C, C-D";
  for (const char* text : {"A, C", "A;C", "A  C"}) {
    Network n = network({{"roads", edges}, {"via", text}});
    EXPECT_TRUE(draw(n)->caption.ends_with(" Ringed: nodes named in the inputs (A, C).")) << text;
  }
  for (const char* text : {"A B C D", "A, E"}) {
    Network n = network({{"roads", edges}, {"via", text}});
    EXPECT_EQ(draw(n)->caption.find("Ringed"), std::string::npos) << text;
  }
  Network number = network({{"roads", edges}, {"from", " B "}});
  EXPECT_TRUE(draw(number)->caption.ends_with("(B)."));
}

// An input called "network" titles the figure as the network; links that
// are one-way (by the input's label, or by a "directed" input set true) get
// an arrowhead at their head, two-way ones none.
TEST(NetworkFigure, OneWayLinksCarryArrows) {
  const struct {
    const char* label;
    std::optional<const char*> directed;
    int arrows;
  } cases[] = {
      {"one-way links as 'A-B time'", std::nullopt, 3},
      {"links as 'A-B time'", std::nullopt, 0},
      {"links as 'A-B time'", "true", 3},
      {"one-way links as 'A-B time'", "false", 0},
  };
  for (const auto& c : cases) {
    Network n = network({{"network", "A-B 2, B-C 3, C-A 4.25"}});
    n.context.input_specs = {typed_spec("network", "edges"), typed_spec("directed", "boolean")};
    n.context.input_specs[0].label = c.label;
    if (c.directed) n.inputs.emplace_back("directed", raw_text(*c.directed));
    std::optional<FigureBody> body = draw(n);
    ASSERT_TRUE(body) << c.label;
    EXPECT_EQ(body->title, "The network (3 nodes, 3 edges)");
    EXPECT_EQ(count_of(body->svg_body, "<polygon"), c.arrows) << c.label;
    EXPECT_EQ(body->caption.find("one-way") != std::string::npos, c.arrows > 0) << c.label;
  }
}

struct Segment {
  double x1, y1, x2, y2;
};

// The number in attribute `name` of the element that starts at `at`.
double attribute(const std::string& svg, std::size_t at, const std::string& name) {
  const std::size_t start = svg.find(" " + name + "=\"", at) + name.size() + 3;
  return std::stod(svg.substr(start, svg.find('"', start) - start));
}

std::vector<Segment> lines_of(const std::string& svg) {
  std::vector<Segment> out;
  for (std::size_t at = svg.find("<line"); at != std::string::npos; at = svg.find("<line", at + 1)) {
    out.push_back(Segment{attribute(svg, at, "x1"), attribute(svg, at, "y1"), attribute(svg, at, "x2"),
                          attribute(svg, at, "y2")});
  }
  return out;
}

// The middle of a weight label's digits (its baseline lies 5 below it).
std::optional<std::pair<double, double>> label_at(const std::string& svg, const std::string& text) {
  const std::size_t end = svg.find("\">" + text + "</text>");
  if (end == std::string::npos) return std::nullopt;
  const std::size_t at = svg.rfind("<text", end);
  return std::make_pair(attribute(svg, at, "x"), attribute(svg, at, "y") - 5.0);
}

double distance_to(const Segment& s, double x, double y) {
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  const double t = std::clamp(((x - s.x1) * dx + (y - s.y1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(s.x1 + t * dx - x, s.y1 + t * dy - y);
}

// The least distance between two segments that do not cross.
double apart(const Segment& a, const Segment& b) {
  return std::min({distance_to(a, b.x1, b.y1), distance_to(a, b.x2, b.y2), distance_to(b, a.x1, a.y1),
                   distance_to(b, a.x2, a.y2)});
}

// B to C and C to B are two links: each is its own line, clear of the other,
// with its time beside it rather than beside the other; a lone link runs
// from node centre to node centre.
TEST(NetworkFigure, OppositeLinksAreDrawnApart) {
  for (const bool one_way : {true, false}) {
    Network n = network({{"network", "A-B 2, B-C 3, C-B 4"}});
    n.context.input_specs = {typed_spec("network", "edges")};
    n.context.input_specs[0].label = one_way ? "one-way links as 'A-B time'" : "links as 'A-B time'";
    std::optional<FigureBody> body = draw(n);
    ASSERT_TRUE(body);
    const std::vector<Segment> lines = lines_of(body->svg_body);
    ASSERT_EQ(lines.size(), 3u);
    const Segment &ab = lines[0], &bc = lines[1], &cb = lines[2];
    // Nodes on the ellipse: A at the top, B lower right, C lower left.
    EXPECT_DOUBLE_EQ(ab.x1, 300.0);
    EXPECT_DOUBLE_EQ(ab.y1, 56.0);
    EXPECT_DOUBLE_EQ(ab.x2, 418.0);
    EXPECT_DOUBLE_EQ(ab.y2, 219.5);
    EXPECT_GE(apart(bc, cb), 10.0) << body->svg_body;
    const auto three = label_at(body->svg_body, "3");
    const auto four = label_at(body->svg_body, "4");
    ASSERT_TRUE(three && four) << body->svg_body;
    EXPECT_LT(distance_to(bc, three->first, three->second), distance_to(cb, three->first, three->second));
    EXPECT_LT(distance_to(cb, four->first, four->second), distance_to(bc, four->first, four->second));
    if (one_way) {
      EXPECT_EQ(count_of(body->svg_body, "<polygon"), 3);
    }
  }
}

// The weights' font size (the qvp-wt class) and the height of their digits.
constexpr double kWeightSize = 18.0;
constexpr double kWeightHeight = kWeightSize * 10.0 / 13.0;

// The weight labels in drawing order: their texts and the middles of their digits.
struct WeightLabel {
  std::string text;
  double x, y;
};

std::vector<WeightLabel> weight_labels(const std::string& svg) {
  std::vector<WeightLabel> out;
  const std::string tag = "<text class=\"qvp-wt\"";
  for (std::size_t at = svg.find(tag); at != std::string::npos; at = svg.find(tag, at + 1)) {
    const std::size_t open = svg.find('>', at) + 1;
    out.push_back(WeightLabel{svg.substr(open, svg.find('<', open) - open), attribute(svg, at, "x"),
                              attribute(svg, at, "y") - kWeightHeight / 2.0});
  }
  return out;
}

// Wherever lines meet, every weight reads as its own line's: it stands nearer
// its own line than any other, and clear of every other weight. The first
// case is the all-or-nothing assignment's worked example, whose two pairs of
// links cross at their middles.
TEST(NetworkFigure, EveryWeightStandsNearestItsOwnLine) {
  const struct {
    const char* label;
    const char* links;
  } cases[] = {
      {"one-way links as 'A-B time'", "A-B 5, B-A 5, A-C 3, C-A 3, B-D 4, D-B 4, C-D 7, D-C 7, B-C 1, C-B 1"},
      {"links as 'A-B time'", "A-B 5, A-C 3, B-D 4, C-D 7, B-C 1"},
      {"links as 'A-B time'", "A-B 1, B-C 2, C-D 3, D-A 4, A-C 5, B-D 6"},
      {"links as 'A-B time'", "A-D 12.5, B-E 3.75, C-F 100, D-A 8, E-B 0.25, F-C 42"},
      {"links as 'A-B time'", "A-B 1, A-C 2, A-D 3, A-E 4, B-C 5, B-D 6, B-E 7, C-D 8, C-E 9, D-E 10"},
  };
  for (const auto& c : cases) {
    Network n = network({{"network", c.links}});
    n.context.input_specs = {typed_spec("network", "edges")};
    n.context.input_specs[0].label = c.label;
    std::optional<FigureBody> body = draw(n);
    ASSERT_TRUE(body) << c.links;
    const std::vector<Segment> lines = lines_of(body->svg_body);
    const std::vector<WeightLabel> labels = weight_labels(body->svg_body);
    ASSERT_EQ(labels.size(), lines.size()) << c.links;
    for (std::size_t k = 0; k < labels.size(); ++k) {
      const WeightLabel& w = labels[k];
      const double own = distance_to(lines[k], w.x, w.y);
      for (std::size_t j = 0; j < lines.size(); ++j) {
        if (j == k) continue;
        EXPECT_LT(own, distance_to(lines[j], w.x, w.y))
            << c.links << ": the weight " << w.text << " of link " << k << " stands nearer link " << j;
      }
      const double half_width = text_width(w.text, Face::Mono, kWeightSize) / 2.0;
      for (std::size_t j = 0; j < k; ++j) {
        const WeightLabel& v = labels[j];
        const double v_half = text_width(v.text, Face::Mono, kWeightSize) / 2.0;
        const bool overlap = std::fabs(w.x - v.x) < half_width + v_half && std::fabs(w.y - v.y) < kWeightHeight;
        EXPECT_FALSE(overlap) << c.links << ": the weights of links " << j << " and " << k << " overlap";
      }
    }
  }
}

TEST(NetworkFigure, NothingWithoutEdges) {
  Network none = network({{"via", "A"}}, {value("x", "1")});
  EXPECT_FALSE(draw(none));
}

}  // namespace
}  // namespace qv::fig
