#pragma once
// Where a figure samples when it varies one input: the range around the
// user's value, the positions inside it, and a coarse-to-fine visiting order
// so that a sampling cut short still covers the whole range.
#include <cstddef>
#include <utility>
#include <vector>

#include "figures/records.h"

namespace qv::fig {

// (lo, hi) with lo < hi.
std::pair<double, double> sweep_range(const FigureInput& input);
// Positions to sample (n >= 2), always including the input's value.
std::vector<double> sweep_values(const FigureInput& input, std::size_t n);
// 0, n - 1, then breadth-first midpoints: for 9, 0 8 4 2 6 1 3 5 7.
std::vector<std::size_t> coarse_to_fine_order(std::size_t n);
// How close a position must be to the user's value to stand for it.
double user_value_tolerance(double v);

}  // namespace qv::fig
