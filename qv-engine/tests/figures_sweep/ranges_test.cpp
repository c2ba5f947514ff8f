// Sweep ranges, sample positions, the visiting order and number texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "figures/discovery.h"
#include "figures/sweep_range.h"

namespace qv::fig {
namespace {

// Pins the interval a figure input is swept over, the positions sampled in it, the order in which
// they are visited, and the parsing of a number with a unit. sweep_range gives the interval from
// the value and its flags, and sweep_values places samples there or takes explicit ones. Doubles
// are compared exactly, without a tolerance.
struct RangeCase {
  const char* what;
  FigureInput input;
  double lo, hi;
};

FigureInput input_of(double v) {
  FigureInput in;
  in.value = v;
  return in;
}

// Sets the value first and then lets the change edit the same record, so a case states only what
// differs from a plain input.
template <typename F>
FigureInput with(double v, F change) {
  FigureInput in = input_of(v);
  change(in);
  return in;
}

TEST(SweepRange, RangeClassesAndBounds) {
  // A plain value spans 0.75 of its size to both sides: 4 gives 4 - 3 = 1 and 4 + 3 = 7. Bounds
  // then cut the interval: 10 would reach 17.5 but stops at its upper bound 12. A lower bound
  // above the whole interval still leaves one of positive width, 5 to 6.
  const std::vector<RangeCase> cases{
      {"zero", input_of(0), -1, 1},
      {"default", input_of(4), 1, 7},
      {"negative default", input_of(-4), -7, -1},
      {"small integer", with(3, [](FigureInput& i) { i.integer = true; }), 0, 7},
      {"negative integer", with(-3, [](FigureInput& i) { i.integer = true; }), -7, 1},
      {"large integer", with(12, [](FigureInput& i) { i.integer = true; }), -8, 32},
      {"logarithmic", with(50, [](FigureInput& i) { i.logarithmic = true; }), 5, 500},
      {"symmetric", with(5, [](FigureInput& i) { i.symmetric = true; }), -5, 15},
      {"symmetric zero", with(0, [](FigureInput& i) { i.symmetric = true; }), -3, 3},
      {"step", with(40, [](FigureInput& i) { i.step = 2.5; }), 20, 60},
      {"lower above the range", with(2, [](FigureInput& i) { i.lower = 5.0; }), 5, 6},
      {"integer lower above", with(2, [](FigureInput& i) { i.integer = true; i.lower = 7.0; }), 7, 11},
      {"upper", with(10, [](FigureInput& i) { i.upper = 12.0; }), 2.5, 12},
  };
  for (const RangeCase& c : cases) {
    const auto [lo, hi] = sweep_range(c.input);
    EXPECT_EQ(lo, c.lo) << c.what;
    EXPECT_EQ(hi, c.hi) << c.what;
  }
}

TEST(SweepRange, SampleValues) {
  struct Case {
    const char* what;
    FigureInput input;
    std::size_t n;
    std::vector<double> expected;
  };
  // The samples member needs a vector before push_back can reach it through the arrow. The 100
  // samples are cut to 64 despite n = 9, and the user's 0.5 is then put in its sorted place,
  // giving 65.
  FigureInput many = input_of(0.5);
  many.samples = std::vector<double>();
  for (int i = 0; i < 100; ++i) many.samples->push_back(i);
  std::vector<double> first64;
  for (int i = 0; i < 64; ++i) first64.push_back(i);
  first64.insert(first64.begin() + 1, 0.5);

  // For 30 the range is 7.5 to 52.5. Nine points lie 45 / 8 = 5.625 apart and hit 30 at the fifth;
  // eight miss it, so it is inserted as a ninth. The coarse integer case takes 1, 4, 7 and inserts
  // 5.
  const std::vector<Case> cases{
      {"even, user value among them", input_of(30), 9, {7.5, 13.125, 18.75, 24.375, 30, 35.625, 41.25, 46.875, 52.5}},
      {"even, user value appended",
       input_of(30),
       8,
       {7.5, 13.928571428571429, 20.357142857142858, 26.785714285714285, 30, 33.214285714285715, 39.642857142857146,
        46.07142857142857, 52.5}},
      {"integer", with(5, [](FigureInput& i) { i.integer = true; }), 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"integer, coarse", with(5, [](FigureInput& i) { i.integer = true; }), 3, {1, 4, 5, 7}},
      {"step within bounds", with(10, [](FigureInput& i) { i.step = 1.0; i.lower = 9.0; i.upper = 11.0; }), 9,
       {9, 10, 11}},
      {"logarithmic", with(10, [](FigureInput& i) { i.logarithmic = true; }), 3, {1, 10, 100}},
      {"explicit samples", many, 9, first64},
  };
  for (const Case& c : cases) EXPECT_EQ(sweep_values(c.input, c.n), c.expected) << c.what;
}

TEST(SweepRange, CoarseToFineOrder) {
  // Both ends come first, then the middle, then the middles of the halves, so a sweep that stops
  // early still covers the whole range.
  EXPECT_EQ(coarse_to_fine_order(9), (std::vector<std::size_t>{0, 8, 4, 2, 6, 1, 3, 5, 7}));
  EXPECT_EQ(coarse_to_fine_order(0), std::vector<std::size_t>{});
  EXPECT_EQ(coarse_to_fine_order(1), std::vector<std::size_t>{0});
  EXPECT_EQ(coarse_to_fine_order(2), (std::vector<std::size_t>{0, 1}));
  // 40 intervals halve evenly only down to 5, so uneven splits must not repeat or lose an index.
  std::vector<std::size_t> order = coarse_to_fine_order(41);
  std::sort(order.begin(), order.end());
  for (std::size_t i = 0; i < 41; ++i) EXPECT_EQ(order[i], i);  // each index once
}

TEST(SweepRange, NumberTexts) {
  using Parsed = std::optional<std::pair<double, std::string>>;
  // An exponent needs digits, so "1e m" is 1 with the unit "e m". Arithmetic after the number, or
  // a value too large for a double, rejects the text.
  const std::vector<std::pair<std::string, Parsed>> cases{
      {"100 km/h", std::pair(100.0, std::string("km/h"))},
      {"  2.5e3 m ", std::pair(2500.0, std::string("m"))},
      {"3 eggs", std::pair(3.0, std::string("eggs"))},
      {"1e m", std::pair(1.0, std::string("e m"))},
      {"\u22124.5 m/s^2", std::pair(-4.5, std::string("m/s^2"))},
      {"+7", std::pair(7.0, std::string())},
      {"2*3", std::nullopt},
      {"2 (3)", std::nullopt},
      {"1.2.3", std::nullopt},
      {"km/h", std::nullopt},
      {"1e400", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parse_number_text(text), expected) << text;
}

}  // namespace
}  // namespace qv::fig
