// Layout of the truth table and the Karnaugh map on the canvas.
#include "figures/kinds/truth_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "../figures_support/markup.h"

namespace qv::fig {
namespace {

using test::count_of;

TEST(TruthTableDrawing, TwoVariablesTwoColumnsLayout) {
  const std::vector<std::string> vars = {"a", "b"};
  const std::vector<TruthColumn> columns = {{"f", {1.0, 0.0, std::nullopt, std::nan("")}}, {"g", {2.5}}};
  const std::string body = draw_truth_table(vars, columns, 2u, "ok = yes");

  EXPECT_TRUE(body.starts_with("<text class=\"qvp-mt\" x=\"96\" y=\"20\">ok = yes</text>"));
  EXPECT_NE(
      body.find("<text class=\"qvp-bt\" x=\"152.0\" y=\"141.3\" text-anchor=\"middle\" font-size=\"14\">a</text>"),
      std::string::npos);
  EXPECT_NE(body.find("<line class=\"qvp-g\" x1=\"260.0\" y1=\"124.0\" x2=\"260.0\" y2=\"244.0\"/>"
                      "<line class=\"qvp-g\" x1=\"116.0\" y1=\"148.0\" x2=\"404.0\" y2=\"148.0\"/>"),
            std::string::npos);
  // Row 0 of the first column: a nonzero answer in pink.
  EXPECT_NE(
      body.find("<rect class=\"qvp-b\" x=\"263.0\" y=\"149.0\" width=\"66.0\" height=\"22.0\"/>"
                "<text class=\"qvp-bt\" x=\"296.0\" y=\"165.3\" text-anchor=\"middle\" font-size=\"14\">1</text>"),
      std::string::npos);
  EXPECT_NE(body.find("<rect class=\"qvp-b4\" x=\"263.0\" y=\"173.0\""), std::string::npos);
  // Not a number counts as nonzero.
  EXPECT_NE(body.find("<rect class=\"qvp-b\" x=\"263.0\" y=\"221.0\""), std::string::npos);
  EXPECT_NE(body.find(">nan</text>"), std::string::npos);
  // One empty cell in the first column, three past the end of the second.
  EXPECT_EQ(count_of(body, ">-</text>"), 4);
  EXPECT_EQ(count_of(body, "class=\"qvp-k\""), 1);
  EXPECT_NE(body.find("<rect class=\"qvp-k\" x=\"114.0\" y=\"196.0\" width=\"292.0\" height=\"24.0\"/>"),
            std::string::npos);
  // Bits: row 2 reads a = 1, b = 0.
  EXPECT_NE(body.find("<text class=\"qvp-t\" x=\"152.0\" y=\"213.3\" text-anchor=\"middle\" font-size=\"14\">1</text>"
                      "<text class=\"qvp-t\" x=\"224.0\" y=\"213.3\" text-anchor=\"middle\" font-size=\"14\">0</text>"),
            std::string::npos);
}

TEST(TruthTableDrawing, WidthsFontsAndLabelCuts) {
  struct Case {
    std::size_t columns;
    std::string first_header;  // the header text of variable "abcdefghijk"
    std::string font;
    std::string header_x;
  };
  // Four variables: 16 rows of height 300/17; one column keeps the 72-unit
  // width, four columns share 440 units.
  const std::vector<Case> cases = {
      {1, "abcdefg...", "12.705882352941178", "116.0"},
      {4, "abcde...", "12.705882352941178", "67.5"},
  };
  const std::vector<std::string> vars = {"abcdefghijk", "b", "c", "d"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    std::vector<TruthColumn> columns(c.columns, TruthColumn{"answer", {}});
    const std::string body = draw_truth_table(vars, columns, std::nullopt, "");
    EXPECT_NE(
        body.find("<text class=\"qvp-bt\" x=\"" + c.header_x + "\" y=\"46.7\" text-anchor=\"middle\" font-size=\"" +
                  c.font + "\">" + c.first_header + "</text>"),
        std::string::npos)
        << body.substr(0, 300);
    EXPECT_EQ(count_of(body, ">-</text>"), 16 * static_cast<int>(c.columns));
    EXPECT_EQ(body.find("qvp-k"), std::string::npos);
    EXPECT_EQ(body.find("qvp-mt"), std::string::npos);
  }
}

TEST(TruthTableDrawing, HeadersAreEscaped) {
  const std::vector<std::string> vars = {"a<b"};
  const std::vector<TruthColumn> columns = {{"x&y", {1.0, 0.0}}};
  const std::string body = draw_truth_table(vars, columns, std::nullopt, "");
  EXPECT_NE(body.find(">a&lt;b</text>"), std::string::npos);
  EXPECT_NE(body.find(">x&amp;y</text>"), std::string::npos);
}

std::vector<std::optional<double>> indexed_cells(std::size_t count) {
  std::vector<std::optional<double>> cells;
  for (std::size_t k = 0; k < count; ++k) cells.push_back(static_cast<double>(k));
  return cells;
}

TEST(KarnaughMapDrawing, FiveVariablesInGrayCodeOrder) {
  const std::vector<std::string> vars = {"a", "b", "c", "d", "e"};
  const std::string body = draw_karnaugh_map(vars, indexed_cells(32), 5u, "");
  EXPECT_NE(body.find("<text class=\"qvp-l\" x=\"310.0\" y=\"48\" text-anchor=\"middle\">c d e</text>"
                      "<text class=\"qvp-l\" x=\"80.0\" y=\"68.0\" text-anchor=\"end\">a b</text>"),
            std::string::npos);
  std::vector<std::string> column_labels;
  std::size_t at = 0;
  const std::string column_label = "<text class=\"qvp-lt\" x=\"";
  while ((at = body.find(column_label, at)) != std::string::npos) {
    const std::size_t open = body.find('>', at) + 1;
    const std::size_t close = body.find('<', open);
    column_labels.push_back(body.substr(open, close - open));
    at = close;
  }
  // Eight column labels first, then each row label before its cells.
  EXPECT_EQ(column_labels,
            (std::vector<std::string>{"000", "001", "011", "010", "110", "111", "101", "100", "00", "01", "11", "10"}));
  // Cell index 0 at the top left, cell size 47.5 and font size 14.
  EXPECT_NE(
      body.find("<rect class=\"qvp-b4\" x=\"120.0\" y=\"74.0\" width=\"45.5\" height=\"45.5\"/>"
                "<text class=\"qvp-bt\" x=\"142.8\" y=\"102.7\" text-anchor=\"middle\" font-size=\"14\">0</text>"),
      std::string::npos);
  // The ring follows cell 5: row 00, column 101 (the seventh).
  EXPECT_NE(body.find(">5</text><rect class=\"qvp-k\" x=\"403.0\" y=\"72.0\" width=\"49.5\" height=\"49.5\"/>"),
            std::string::npos);
}

TEST(KarnaughMapDrawing, SixVariablesCellIndexEmptyCellsAndRingOutside) {
  const std::vector<std::string> vars = {"a", "b", "c", "d", "e", "f"};
  std::vector<std::optional<double>> cells = indexed_cells(64);
  cells[7] = std::nullopt;
  const std::string body = draw_karnaugh_map(vars, cells, 64u, "");
  // Row label 11 is the third row, column label 010 the fourth column.
  EXPECT_NE(
      body.find("<rect class=\"qvp-b\" x=\"280.0\" y=\"134.0\" width=\"28.0\" height=\"28.0\"/>"
                "<text class=\"qvp-bt\" x=\"294.0\" y=\"153.2\" text-anchor=\"middle\" font-size=\"12\">26</text>"),
      std::string::npos);
  EXPECT_EQ(count_of(body, "class=\"qvp-f\""), 1);
  EXPECT_EQ(body.find("qvp-k"), std::string::npos);
  // A list shorter than the cells leaves the rest as empty frames.
  const std::string short_body = draw_karnaugh_map(vars, indexed_cells(10), std::nullopt, "");
  EXPECT_EQ(count_of(short_body, "class=\"qvp-f\""), 54);
}

}  // namespace
}  // namespace qv::fig
