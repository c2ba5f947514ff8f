// The plane figure: points of a two-column matrix, or vectors from the origin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures/kinds.h"
#include "kinds_pack.h"
#include "../figures_support/markup.h"

namespace qv::fig {
namespace {

using test::count_of;
using test::request;
using test::texts;

// Rows x, x / 2 for x = -5, -4, ...: cluster 0 below 0, 1 below 10, 2 from 10.
std::string rows(int count, int from = -5) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    // The separator goes between rows only: rows(2, 3) gives "3 1.500000; 4 2.000000". Dividing by
    // 2.0 keeps the halves of odd numbers.
    if (i > 0) out += "; ";
    out += std::to_string(from + i) + " " + std::to_string((from + i) / 2.0);
  }
  return out;
}

TEST(PlaneFigure, PointsColouredByTheComputedListWithCentres) {
  const std::string data = rows(50);
  const auto inputs = texts({{"X", data.c_str()}});
  auto r = request("kt_points", inputs);
  auto body = plane_figure(r.context);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->title, "The points of X in the plane");
  EXPECT_EQ(body->caption,
            "The 50 rows of X as points (first column across, second up), coloured by cluster. Squares: centres (3 "
            "points).");
  // The 50 rows run from -5 to 44: five lie below 0, ten from 0 to 9 and 35 from 10 up.
  EXPECT_EQ(count_of(body->svg_body, "<circle class=\"qvp-d\""), 5);
  EXPECT_EQ(count_of(body->svg_body, "<circle class=\"qvp-d2\""), 10);
  EXPECT_EQ(count_of(body->svg_body, "<circle class=\"qvp-d3\""), 35);
  EXPECT_EQ(count_of(body->svg_body, "<rect class=\"qvp-k\""), 3);
  for (const char* entry : {">cluster 0</text>", ">cluster 1</text>", ">cluster 2</text>"}) {
    EXPECT_NE(body->svg_body.find(entry), std::string::npos) << entry;
  }
  EXPECT_NE(body->svg_body.find(">First column</text>"), std::string::npos);
  EXPECT_NE(body->svg_body.find("<g clip-path=\"url(#CLIPID)\">"), std::string::npos);

  // Five distinct keys: classes repeat every four, and no legend.
  JsonArray five;
  // Each of the five keys gets ten points. Keys 0 and 4 share the first class, which makes 20
  // circles below.
  for (int i = 0; i < 50; ++i) five.push_back(JsonValue::from_int(i % 5));
  r.context.values[0].value = JsonValue::array(five);
  body = plane_figure(r.context);
  ASSERT_TRUE(body);
  EXPECT_EQ(count_of(body->svg_body, "<circle class=\"qvp-d\""), 20);
  EXPECT_EQ(body->svg_body.find("cluster 0"), std::string::npos);
}

TEST(PlaneFigure, StarsSquaresOfInputsAndTheSeparatingLine) {
  struct Case {
    const char* w;
    std::string squares;  // rows of a second matrix input
    bool line_drawn;
    int square_count;
  };
  // The squares are the three computed centres plus the rows of C while these are few enough: 20
  // rows give 23 and 2 rows give 5, but 21 rows are left out and only the centres remain. A w of
  // zero has no direction, so no line is drawn, though the caption still names it.
  const std::vector<Case> cases = {
      {"1, 1", rows(20), true, 23},
      {"1, 0", rows(21), true, 3},
      {"0, 0", rows(2), false, 5},
  };
  // The first column runs from -3 to 2, so the lines x + y = 1 and x = 1 pass through the area
  // shown.
  const std::string data = rows(6, -3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    const auto inputs =
        texts({{"X", data.c_str()}, {"q", "1.5, 2"}, {"w", c.w}, {"b", "-1"}, {"C", c.squares.c_str()}});
    auto r = request("kt_points", inputs);
    auto body = plane_figure(r.context);
    ASSERT_TRUE(body);
    EXPECT_NE(body->caption.find(" Star: q = (1.5, 2). Line: where w.x + b = 0."), std::string::npos) << body->caption;
    EXPECT_EQ(count_of(body->svg_body, "stroke-dasharray=\"6 4\""), c.line_drawn ? 1 : 0);
    EXPECT_EQ(count_of(body->svg_body, "<path class=\"qvp-m\""), 1);  // q only: w is never a star
    EXPECT_EQ(count_of(body->svg_body, "<rect class=\"qvp-k\""), c.square_count);
  }
}

TEST(PlaneFigure, FewOrManyRowsAndEdgeInputs) {
  // Two rows are no points; the two-number cluster list is then a computed vector.
  const std::string two = rows(2, 3);
  const auto small = texts({{"X", two.c_str()}, {"q", "1, 1"}});
  auto r = request("kt_points", small);
  auto body = plane_figure(r.context);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->title, "The vectors in the plane");
  EXPECT_EQ(body->caption, "Each vector drawn from the origin: q = (1, 1), cluster = (1, 1) (answers drawn bold).");

  // Too many rows give no figure at all, rather than a sample of the points.
  const std::string many = rows(401);
  const auto large = texts({{"X", many.c_str()}});
  auto l = request("kt_points", large);
  EXPECT_FALSE(plane_figure(l.context));

  const std::string data = rows(6);
  const auto inputs = texts({{"X", data.c_str()}});
  auto e = request("kt_points", inputs);
  // The same six rows would count as points under the original type word. The cluster list has six
  // entries here, so it cannot stand in as a plane vector either.
  e.context.input_specs[0].type_word = "edges";
  EXPECT_FALSE(plane_figure(e.context));
}

TEST(PlaneFigure, VectorsOfTheAnswersUnit) {
  // u and v share the kind "length". The vector a has another kind and appears nowhere in the
  // caption, while z has the right kind but no direction, so it is named without being drawn.
  const auto inputs = texts({{"u", "1, 0"}, {"a", "2, 2"}, {"z", "0, 0"}});
  auto r = request("kt_vec", inputs);
  auto body = plane_figure(r.context);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->caption,
            "Each vector drawn from the origin: u = (1, 0), v = (3, 4) (answers drawn bold). Zero (not drawn): z.");
  EXPECT_EQ(count_of(body->svg_body, "<line class=\"qvp-c4\""), 1);
  EXPECT_EQ(count_of(body->svg_body, "<line class=\"qvp-c2\""), 1);
  EXPECT_NE(body->svg_body.find(">v (3, 4)</text>"), std::string::npos);

  // Five input vectors before the answer: the answer still takes a place.
  const auto crowded = texts({{"u", "1, 0"}, {"u2", "0, 1"}, {"u3", "1, 1"}, {"u4", "3.14159, 2"}, {"u5", "2, 1"}});
  auto c = request("kt_vec", crowded);
  body = plane_figure(c.context);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->caption,
            "Each vector drawn from the origin: u = (1, 0), u2 = (0, 1), u3 = (1, 1), u4 = (3.142, 2), v = (3, 4) "
            "(answers drawn bold).");

  // Only inputs of another unit than the answer: fewer than two vectors.
  const auto alone = texts({{"a", "2, 2"}});
  auto a = request("kt_vec", alone);
  EXPECT_FALSE(plane_figure(a.context));
}

}  // namespace
}  // namespace qv::fig
