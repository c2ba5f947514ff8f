// Computed lists drawn against another list or by entry position.
#include <gtest/gtest.h>

#include "figures/kinds.h"
#include "kinds_util.h"

namespace qv::fig {
namespace {

using test::context_with;
using test::count_of;
using test::value;

TEST(VectorOutput, PlottedAgainstAnIncreasingList) {
  // The first list rises strictly and the second has fractions, so v is drawn over t. The vertical
  // range takes in zero although the least value is 0.5: 0 to 4.5, widened by 6 percent (0.27) at
  // each end, gives the -0.27 to 4.77 named below.
  const FigureContext context = context_with(
      {value("t", "[0, 1, 2, 3, 4]", "s", "time"), value("v", "[0.5, 1.5, 2.5, 3.5, 4.5]", "m/s", "speed")});
  std::optional<FigureBody> body = vector_output_figure(context);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->title, "Speed against time");
  EXPECT_EQ(body->caption, "The computed v plotted against t (5 points, from your inputs).");
  EXPECT_EQ(count_of(body->svg_body, "<path class=\"qvp-c\""), 1);
  EXPECT_EQ(count_of(body->svg_body, "<circle class=\"qvp-d\""), 5);
  EXPECT_EQ(body->svg_body.find("qvp-lt"), std::string::npos);  // one series: no legend
  // Every value positive: zero still stands on the axis (-0.27 to 4.77), five stems rise from it.
  EXPECT_EQ(count_of(body->svg_body, "y1=\"265.5\" x2=\""), 5 + 1);  // and the grid line of 0
}

TEST(VectorOutput, ThreeSeriesAtMost) {
  // Four lists could be drawn over x, and d, the last, is dropped. The first entry of each is a
  // fraction, because lists of whole numbers alone would give bars instead. With no units and
  // several series the axis reads just Value.
  const FigureContext context = context_with({value("x", "[1, 2, 3, 4]"), value("a", "[0.5, 1, 1, 1]"),
                                              value("b", "[1.5, 1, 1, 1]"), value("c", "[2.5, 1, 1, 1]"),
                                              value("d", "[3.5, 1, 1, 1]")});
  std::optional<FigureBody> body = vector_output_figure(context);
  ASSERT_TRUE(body);
  // The closing quote is part of each class, so that the count for qvp-c does not also match
  // qvp-c2 and qvp-c3.
  for (const char* cls : {"qvp-c\"", "qvp-c2\"", "qvp-c3\""}) {
    EXPECT_EQ(count_of(body->svg_body, std::string("<path class=\"") + cls), 1) << cls;
  }
  EXPECT_EQ(count_of(body->svg_body, "qvp-c4"), 0);
  EXPECT_EQ(count_of(body->svg_body, "<text class=\"qvp-lt\""), 3);
  EXPECT_NE(body->svg_body.find(">Value</text>"), std::string::npos);
  EXPECT_EQ(body->caption, "The computed a and b and c plotted against x (4 points, from your inputs).");
}

TEST(VectorOutput, NoHorizontalListGivesBarsByEntry) {
  struct Case {
    const char* what;
    std::vector<FigureValue> values;
  };
  // Each case breaks one condition for a plot and keeps the others: v has no fraction, the lists
  // have three entries where four are enough, or t repeats the 2.
  const std::vector<Case> cases{
      {"whole numbers only", {value("t", "[0, 1, 2, 3, 4]"), value("v", "[1, 2, 3, 4, 5]")}},
      {"three entries", {value("t", "[0, 1, 2]"), value("v", "[0.5, 1.5, 2.5]")}},
      {"not strictly increasing", {value("t", "[1, 2, 2, 3]"), value("v", "[0.5, 1.5, 2.5, 3.5]")}},
  };
  for (const Case& c : cases) {
    std::optional<FigureBody> body = vector_output_figure(context_with(c.values));
    ASSERT_TRUE(body) << c.what;
    EXPECT_EQ(body->title.find("against"), std::string::npos) << c.what;
    EXPECT_NE(body->svg_body.find(">Entry</text>"), std::string::npos) << c.what;
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // caption's first words.
    EXPECT_EQ(body->caption.rfind("Every entry of t", 0), 0u) << c.what;  // led by the first list
  }
}

TEST(VectorOutput, OneLongWholeList) {
  // The title takes the list's meaning, the caption its name. Only the first 8 of the 12 entries
  // are quoted, followed by dots, while every entry gets a bar.
  const FigureContext context =
      context_with({value("n", "[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]", "veh", "vehicles per lane")});
  std::optional<FigureBody> body = vector_output_figure(context);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->title, "The computed vehicles per lane");
  EXPECT_EQ(body->caption, "Every entry of n as computed for your inputs (12 entries: 1, 2, 3, 4, 5, 6, 7, 8, ...).");
  EXPECT_EQ(count_of(body->svg_body, "<rect class=\"qvp-b\""), 12);
  EXPECT_NE(body->svg_body.find(">12</text>"), std::string::npos);
}

TEST(VectorOutput, MatchingListsAreGrouped) {
  // The two speeds share a unit and a length and go into one chart; x has the same length but is
  // in m, so it stays out. The caption quotes the entries of the first list only.
  std::optional<FigureBody> body = vector_output_figure(
      context_with({value("speed_in", "[1, 2]", "m/s"), value("speed_out", "[3, 4]", "m/s"), value("x", "[1, 2]", "m")}));
  ASSERT_TRUE(body);
  EXPECT_EQ(body->title, "The computed speed_in, speed_out");
  EXPECT_NE(body->svg_body.find(">Value (m/s)</text>"), std::string::npos);
  EXPECT_EQ(body->caption, "Every entry of speed_in, speed_out as computed for your inputs (2 entries, speed_in first: 1, 2).");

  // Lengths and units agree in both pairs, so the names alone decide: a and b are drawn together,
  // while alpha is drawn without beta.
  EXPECT_EQ(vector_output_figure(context_with({value("a", "[1, 2]"), value("b", "[3, 4]")}))->title,
            "The computed a, b");
  EXPECT_EQ(vector_output_figure(context_with({value("alpha", "[1, 2]"), value("beta", "[3, 4]")}))->title,
            "The computed alpha");
}

TEST(VectorOutput, LongListsAndTextLabels) {
  // Entries run from 1.5 to 75. At 50 entries the list is drawn as a line with a dot for each
  // entry, not as bars.
  std::string fifty = "[";
  for (int i = 1; i <= 50; ++i) fifty += (i > 1 ? ", " : "") + std::to_string(i * 1.5);
  fifty += "]";
  std::optional<FigureBody> line = vector_output_figure(context_with({value("y", fifty)}));
  ASSERT_TRUE(line);
  EXPECT_EQ(count_of(line->svg_body, "<circle class=\"qvp-d\""), 50);
  EXPECT_EQ(count_of(line->svg_body, "<rect class=\"qvp-b\""), 0);

  // A list of texts as long as the numbers labels the bars. "Northern district" is too long for
  // its place and is cut to seven characters and dots.
  std::optional<FigureBody> bars = vector_output_figure(context_with(
      {value("zone", R"(["Northern district", "b", "c", "d", "e"])"), value("trips", "[1, 2, 3, 4, 5]")}));
  ASSERT_TRUE(bars);
  EXPECT_NE(bars->svg_body.find(">Norther...</text>"), std::string::npos);
}

// A list with one entry per link of an edge-list input is named by its
// links; a list of another length keeps its entry numbers.
TEST(VectorOutput, PerLinkListsAreNamedByTheirLinks) {
  // Three links and three flows, matched by position. A-B and B-A count as two links, so each
  // direction has its own bar and label.
  std::vector<NamedInput> inputs{{"network", raw_text("A-B 5, B-A 5, A-C 3")}};
  FigureContext context = context_with({value("flows", "[800, 0, 300]")});
  context.input_specs = {test::typed_spec("network", "edges")};
  context.inputs = inputs;
  std::optional<FigureBody> body = vector_output_figure(context);
  ASSERT_TRUE(body);
  for (const char* link : {">A-B</text>", ">B-A</text>", ">A-C</text>", ">Link</text>"})
    EXPECT_NE(body->svg_body.find(link), std::string::npos) << link;

  // Only the values change and the three links stay in the context, so the length of 2 is the sole
  // reason for falling back to entry numbers.
  context.values = {value("flows", "[800, 0]")};
  body = vector_output_figure(context);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->svg_body.find(">A-B</text>"), std::string::npos);
  EXPECT_NE(body->svg_body.find(">Entry</text>"), std::string::npos);
}

TEST(VectorOutput, NothingWithoutAList) {
  // None of these counts as a list to draw: a has a single entry, b mixes a number with a text,
  // and c is a plain number. Two numeric entries are enough, as the grouped lists above show.
  EXPECT_FALSE(vector_output_figure(context_with({value("a", "[1]"), value("b", "[1, \"x\"]"), value("c", "3")})));
}

}  // namespace
}  // namespace qv::fig
