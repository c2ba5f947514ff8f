// The heat-map drawing and the matrix heat map of a computed matrix.
#include <gtest/gtest.h>

#include <cmath>

#include "figures/charts.h"
#include "figures/kinds.h"
#include "kinds_util.h"

namespace qv::fig {
namespace {

using Rows = std::vector<std::vector<double>>;
using test::context_with;
using test::count_of;
using test::value;

Rows grid(std::size_t rows, std::size_t columns, double v = 1.0) {
  return Rows(rows, std::vector<double>(columns, v));
}

std::vector<std::string> numbered(std::size_t n, const std::string& stem = "") {
  std::vector<std::string> out;
  for (std::size_t i = 1; i <= n; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

TEST(HeatMap, CellsShadeBySizeAndSign) {
  const std::string out = heat_map(Rows{{2, -2}, {0, 4}}, {}, {}, "note");
  EXPECT_TRUE(out.starts_with("<text class=\"qvp-mt\" x=\"96\" y=\"20\">note</text>"));
  // Cell 70 (the cap binds), x0 = 237; 2 and -2 at 0.51, 0 at 0.12, 4 at 0.90.
  EXPECT_NE(out.find("<rect class=\"qvp-hp\" x=\"237.0\" y=\"52.0\" width=\"69.0\" height=\"69.0\" "
                     "fill-opacity=\"0.51\"/><text class=\"qvp-ht\" style=\"fill:#3d3a45\" x=\"272.0\" y=\"91.9\" text-anchor=\"middle\" "
                     "font-size=\"14\">2</text>"),
            std::string::npos);
  EXPECT_NE(out.find("<rect class=\"qvp-hn\" x=\"307.0\" y=\"52.0\" width=\"69.0\" height=\"69.0\" fill-opacity=\"0.51\""),
            std::string::npos);
  EXPECT_NE(out.find("fill-opacity=\"0.12\"/><text class=\"qvp-ht\" style=\"fill:#3d3a45\" x=\"272.0\" y=\"161.9\""), std::string::npos);
  // The number on the darkest cell is white: grey would not read on it in the light theme.
  EXPECT_NE(out.find("fill-opacity=\"0.90\"/><text class=\"qvp-ht\" style=\"fill:#ffffff\""), std::string::npos);
  EXPECT_EQ(count_of(out, "style=\"fill:#ffffff\""), 1);

  const std::string zeros = heat_map(Rows{{0, 0}, {0, NAN}}, {}, {}, "");
  EXPECT_EQ(count_of(zeros, "fill-opacity=\"0.12\""), 3);
  EXPECT_NE(zeros.find("<rect class=\"qvp-f\" x=\"307.0\" y=\"122.0\" width=\"70.0\" height=\"70.0\"/>"),
            std::string::npos);
}

TEST(HeatMap, CellTextsUpTo144Cells) {
  EXPECT_EQ(count_of(heat_map(grid(12, 12), {}, {}, ""), "<text class=\"qvp-ht\""), 144);
  EXPECT_EQ(count_of(heat_map(grid(13, 12), {}, {}, ""), "<text class=\"qvp-ht\""), 0);
}

TEST(HeatMap, RowAndColumnLabels) {
  const std::vector<std::string> long_rows{"Northern district", "b"};
  const std::vector<std::string> columns{"origin zone A", "B"};
  const std::string two = heat_map(grid(2, 2), long_rows, columns, "");
  EXPECT_NE(two.find("text-anchor=\"end\" font-size=\"12\">Norther...</text>"), std::string::npos);
  EXPECT_NE(two.find(">..zone A</text>"), std::string::npos);  // cut from the left to 8 characters

  // 40 columns: every third labelled; cell 9.85 gives labels of 3 characters.
  const std::string wide = heat_map(grid(1, 40), {}, numbered(40, "col"), "");
  EXPECT_EQ(count_of(wide, "<text class=\"qvp-lt\""), 14);
  EXPECT_NE(wide.find("y=\"76.8\" text-anchor=\"middle\" font-size=\"8\">..1</text>"), std::string::npos);
  EXPECT_NE(wide.find(">..4</text>"), std::string::npos);
  // Cell 9.07 (28 rows) and step 1 leave 2 characters: every longer label is ".." alone.
  const std::string narrow = heat_map(grid(28, 16), {}, numbered(16, "ab"), "");
  EXPECT_EQ(count_of(narrow, ">..</text>"), 16);
}

TEST(MatrixHeatMap, DrawsTheFirstComputedMatrix) {
  std::optional<FigureBody> body = matrix_heat_map(context_with(
      {value("edge_weights", "[[1, 2], [3, 4]]"), value("T", "[[1, 2, 3, 4], [5, 6, 7, 8], [9, 10, 11, 12]]", "",
                                                         "balanced trip table")}));
  ASSERT_TRUE(body);
  EXPECT_EQ(body->title, "The computed balanced trip table (3 x 4)");
  EXPECT_EQ(body->caption,
            "Each cell is one entry of balanced trip table for your inputs (row by row; shade by size and sign).");
  EXPECT_EQ(count_of(body->svg_body, "<rect class=\"qvp-hp\""), 12);

  // A matrix of places names its rows and columns by the computed places.
  body = matrix_heat_map(context_with({value("places", "[\"Alton\", \"Bury\"]"), value("times", "[[0, 7], [7, 0]]")}));
  ASSERT_TRUE(body);
  EXPECT_EQ(body->title, "The computed times (2 x 2)");
  EXPECT_EQ(count_of(body->svg_body, ">Alton</text>"), 2);
  EXPECT_EQ(count_of(body->svg_body, ">Bury</text>"), 2);
  body = matrix_heat_map(context_with({value("places", "\"Alton, Bury\""), value("times", "[[0, 7], [7, 0]]")}));
  ASSERT_TRUE(body);
  EXPECT_EQ(count_of(body->svg_body, ">Bury</text>"), 2);  // a joined text of places reads the same
  body = matrix_heat_map(context_with({value("places", "[\"Alton\"]"), value("times", "[[0, 7], [7, 0]]")}));
  EXPECT_EQ(count_of(body->svg_body, ">Alton</text>"), 0);  // not one name per row: numbered

  EXPECT_FALSE(matrix_heat_map(context_with({value("m", "[[1]]")})));
  EXPECT_TRUE(matrix_heat_map(context_with({value("m", "[[1, 2]]")})));
  EXPECT_FALSE(matrix_heat_map(context_with({value("m", "[[1, 2], [3]]"), value("v", "[1, 2]")})));
}

}  // namespace
}  // namespace qv::fig
