// The standalone document around a figure body and the number forms of markup.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "figures/svg.h"

namespace qv::fig {
namespace {

// Checks how wrap_svg_figure turns a title, an SVG fragment and a caption into a complete numbered
// document, and how f0, f1 and f2 print decimals. Successive calls append to one vector of
// figures, and a figure's place there shows up in its slug and element ids, so the order of calls
// matters. The helpers build the input records and cut a part out of the finished markup.
FigureBody body(std::string title, std::string svg, std::string caption) {
  return FigureBody{std::move(title), std::move(svg), std::move(caption)};
}

// Returns the text after the first open mark up to the next close mark. Without an open mark it
// gives a marker text, so a comparison fails visibly; without a close mark the rest of the text
// comes back.
std::string between(const std::string& text, const std::string& open, const std::string& close) {
  const std::size_t start = text.find(open);
  if (start == std::string::npos) return "<missing>";
  const std::size_t from = start + open.size();
  return text.substr(from, text.find(close, from) - from);
}

TEST(FigureDocument, WrapsABodyIntoTheNumberedDocument) {
  std::vector<Figure> figures;
  wrap_svg_figure(" Your inputs: x = 1.", "abc", figures, body("t1", "<g/>", "c1."));
  wrap_svg_figure(" Your inputs: x = 1.", "abc", figures,
                  body("A < B & C", "<clipPath id=\"CLIPID\"/><g clip-path=\"url(#CLIPID)\"/>", ""));
  ASSERT_EQ(figures.size(), 2u);
  const Figure& second = figures[1];
  EXPECT_EQ(second.slug, "abc-live-2");
  EXPECT_EQ(second.title, "A < B & C");
  EXPECT_EQ(second.caption, " Your inputs: x = 1.");
  const std::string expected =
      "<svg class=\"qvp\" viewBox=\"0 0 520 340\" role=\"img\" aria-labelledby=\"qvr-abc-2-t\" "
      "aria-describedby=\"qvr-abc-2-d\" xmlns=\"http://www.w3.org/2000/svg\" font-family=\"system-ui, sans-serif\" "
      "font-size=\"12\" width=\"520\" height=\"340\"><style>" +
      std::string(plot_style_sheet()) +
      "</style><title id=\"qvr-abc-2-t\">A &lt; B &amp; C</title><desc id=\"qvr-abc-2-d\"> Your inputs: x = "
      "1.</desc><clipPath id=\"qvr-abc-2-k\"/><g clip-path=\"url(#qvr-abc-2-k)\"/></svg>";
  EXPECT_EQ(second.svg, expected);
  // The expected document above is built from plot_style_sheet() itself and would follow a change
  // of the sheet. The fixed length here is what notices one.
  EXPECT_EQ(between(figures[0].svg, "<style>", "</style>").size(), 1316u);
  EXPECT_EQ(figures[0].caption, "c1. Your inputs: x = 1.");
  EXPECT_NE(figures[0].svg.find("<g/></svg>"), std::string::npos);
}

TEST(FigureDocument, AtMostFourFiguresAndAbsentBodiesAddNothing) {
  std::vector<Figure> figures;
  wrap_svg_figure("", "s", figures, std::nullopt);
  EXPECT_TRUE(figures.empty());
  // An empty fragment still makes a figure, unlike an absent body. The fifth call is dropped and
  // replaces nothing, so t4 stays last.
  for (int i = 1; i <= 5; ++i) wrap_svg_figure("", "s", figures, body("t" + std::to_string(i), "", ""));
  ASSERT_EQ(figures.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(figures[i].slug, "s-live-" + std::to_string(i + 1));
  EXPECT_EQ(figures[3].title, "t4");
}

TEST(FigureDocument, FixedDecimalForms) {
  EXPECT_EQ(f1(300.0), "300.0");
  EXPECT_EQ(f1(0.25), "0.2");  // ties to even on the exact value
  EXPECT_EQ(f1(-0.0), "-0.0");
  EXPECT_EQ(f0(22.4), "22");
  EXPECT_EQ(f0(12.5), "12");
  EXPECT_EQ(f2(0.505), "0.51");  // 0.505 is slightly above the tie
  EXPECT_EQ(f1(NAN), "NaN");
  EXPECT_EQ(f1(-INFINITY), "-inf");
}

}  // namespace
}  // namespace qv::fig
