// Points of a two-column matrix input, and vectors as arrows from the origin.
#include <gtest/gtest.h>

#include "figures/kinds.h"
#include "kinds_util.h"

namespace qv::fig {
namespace {

using test::count_of;
using test::value;

using test::typed_spec;

// The inputs are kept beside the context and reach it in draw, so a test can still change either
// before drawing.
struct Plane {
  std::vector<NamedInput> inputs;
  FigureContext context;
};

// Declares the same specs for every test, whichever inputs have a text. The types and units set
// here decide the outcomes below: u is in m, g in s, and roads is an edge list.
Plane plane(std::vector<std::pair<std::string, std::string>> texts, std::vector<FigureValue> values = {}) {
  Plane p;
  for (auto& [name, text] : texts) p.inputs.emplace_back(name, raw_text(text));
  p.context.input_specs = {typed_spec("X", "matrix"), typed_spec("C", "matrix"), typed_spec("w", "vector"), typed_spec("b", "number"),
                           typed_spec("q", "vector"), typed_spec("u", "vector", "m"), typed_spec("g", "vector", "s"),
                           typed_spec("roads", "edges")};
  p.context.values = std::move(values);
  return p;
}

std::optional<FigureBody> draw(Plane& p) {
  p.context.inputs = p.inputs;
  return plane_figure(p.context);
}

// Matrix text of n points. The columns repeat after 7 and 5 rows, so row 5 is "5 0" and a whole
// point recurs only after 35 rows.
std::string rows(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? "; " : "") + std::to_string(i % 7) + " " + std::to_string(i % 5);
  return out;
}

// A JSON list of cluster keys dealt in turn: labels(5, 3) gives [0, 1, 2, 0, 1].
std::string labels(int n, int distinct) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) out += (i ? ", " : "") + std::to_string(i % distinct);
  return out + "]";
}

TEST(PlaneFigure, PointsColouredByCluster) {
  // 50 keys dealt over three clusters: 0 and 1 get 17 points each and 2 gets 16, which the circle
  // counts below check colour by colour.
  Plane p = plane({{"X", rows(50)}}, {value("cluster", labels(50, 3))});
  std::optional<FigureBody> body = draw(p);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->title, "The points of X in the plane");
  EXPECT_EQ(body->caption, "The 50 rows of X as points (first column across, second up), coloured by cluster.");
  EXPECT_EQ(count_of(body->svg_body, "<circle class=\"qvp-d\""), 17);
  EXPECT_EQ(count_of(body->svg_body, "<circle class=\"qvp-d2\""), 17);
  EXPECT_EQ(count_of(body->svg_body, "<circle class=\"qvp-d3\""), 16);
  EXPECT_NE(body->svg_body.find(">cluster 2</text>"), std::string::npos);
  EXPECT_NE(body->svg_body.find("<g clip-path=\"url(#CLIPID)\">"), std::string::npos);

  // Five clusters of 10 points: key 4 takes the colour of key 0 again, so that class counts 20,
  // and no legend is written.
  Plane five = plane({{"X", rows(50)}}, {value("cluster", labels(50, 5))});
  body = draw(five);
  EXPECT_EQ(count_of(body->svg_body, "<circle class=\"qvp-d\""), 20);  // keys 0 and 4
  EXPECT_EQ(body->svg_body.find("qvp-lt"), std::string::npos);
}

TEST(PlaneFigure, CentresStarsAndTheSeparatingLine) {
  // The line is x + y - 1 = 0, from w = (1, 1) and b = -1. The rows of ragged differ in length, so
  // it adds no squares to the three of centres. The star's 3.14159 is written with four
  // significant digits.
  Plane p = plane({{"X", "-1 -1; 1 1; -1 1; 1 -1"}, {"w", "1 1"}, {"b", "-1"}, {"q", "3.14159 0.5"}},
                  {value("centres", "[[0, 0], [1, 1], [-1, -1]]"), value("ragged", "[[1, 2], [3]]")});
  std::optional<FigureBody> body = draw(p);
  ASSERT_TRUE(body);
  EXPECT_EQ(count_of(body->svg_body, "<rect class=\"qvp-k\""), 3);
  EXPECT_EQ(count_of(body->svg_body, "<path class=\"qvp-m\""), 1);
  EXPECT_EQ(count_of(body->svg_body, "stroke-dasharray=\"6 4\""), 1);
  EXPECT_EQ(body->caption,
            "The 4 rows of X as points (first column across, second up). Squares: centres (3 points). "
            "Star: q = (3.142, 0.5). Line: where w.x + b = 0.");

  Plane flat = plane({{"X", "0 0; 1 1; 2 2"}, {"w", "0 0"}, {"b", "1"}});
  body = draw(flat);
  EXPECT_EQ(count_of(body->svg_body, "stroke-dasharray"), 0);
  EXPECT_TRUE(body->caption.ends_with(" Line: where w.x + b = 0."));

  // A second matrix is drawn as squares up to 20 rows; with 21 it gives none.
  Plane centres = plane({{"X", "0 0; 1 1; 2 2"}, {"C", rows(21)}});
  EXPECT_EQ(count_of(draw(centres)->svg_body, "<rect class=\"qvp-k\""), 0);
  Plane twenty = plane({{"X", "0 0; 1 1; 2 2"}, {"C", rows(20)}});
  EXPECT_EQ(count_of(draw(twenty)->svg_body, "<rect class=\"qvp-k\""), 20);
}

TEST(PlaneFigure, VectorsFromTheOrigin) {
  // Only vectors of one unit share the plane: u and r are in m, while g in s is left out. The
  // vector z has no direction to draw, so the caption names it instead. With a computed vector
  // present, the matrix X does not turn this into a figure of points.
  Plane p = plane({{"u", "1 0"}, {"g", "5 5"}, {"X", "1 2; 3 4"}}, {value("r", "[3, 4]", "m"), value("z", "[0, 0]", "m")});
  std::optional<FigureBody> body = draw(p);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->title, "The vectors in the plane");
  EXPECT_EQ(body->caption,
            "Each vector drawn from the origin: u = (1, 0), r = (3, 4) (answers drawn bold). Zero (not drawn): z.");
  EXPECT_NE(body->svg_body.find("<line class=\"qvp-c4\""), std::string::npos);
  EXPECT_NE(body->svg_body.find("<line class=\"qvp-c2\""), std::string::npos);  // the second vector drawn
  EXPECT_NE(body->svg_body.find(">r (3, 4)</text>"), std::string::npos);

  // Both vectors are inputs and nothing is computed, so there is no figure.
  Plane given_only = plane({{"u", "1 0"}, {"q", "0 1"}});
  EXPECT_FALSE(draw(given_only));
}

TEST(PlaneFigure, NetworksAreLeftToTheNetworkFigure) {
  // X could be drawn as points; the edge list given beside it is what makes the figure decline.
  Plane p = plane({{"X", rows(5)}, {"roads", "A-B"}});
  EXPECT_FALSE(draw(p));
}

}  // namespace
}  // namespace qv::fig
