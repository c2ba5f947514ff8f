#pragma once
// The figure kinds that the planner offers a result beside the sweep plot,
// one builder each. A builder gives no body when its kind does not fit.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "figures/budget.h"
#include "figures/records.h"

namespace qv::fig {

// The title of a figure that shows a computed value.
std::string computed_title(std::string_view label);

// The answer for every option of the first suitable choice or true/false input.
std::optional<FigureBody> choice_bars(FigureBudget& budget, const FigureContext& context);
std::optional<FigureBody> truth_table_figure(FigureBudget& budget, const FigureContext& context);
// Bars first, then the grid; at most two.
std::vector<FigureBody> genotype_figures(FigureBudget& budget, const FigureContext& context);
std::optional<FigureBody> network_figure(const FigureContext& context);
std::optional<FigureBody> plane_figure(const FigureContext& context);
std::optional<FigureBody> complex_roots_locus(FigureBudget& budget, const FigureContext& context,
                                              std::span<const FigureInput> ranked);
std::optional<FigureBody> vector_output_figure(const FigureContext& context);
std::optional<FigureBody> matrix_heat_map(const FigureContext& context);
// min_count 1 or 2.
std::optional<FigureBody> answer_bars(const FigureContext& context, std::size_t min_count);
std::optional<FigureBody> same_unit_bars(const FigureContext& context, std::size_t min_count);
std::optional<FigureBody> letter_shift_bars(const FigureContext& context);
// A varies along the horizontal axis, B along the vertical one.
std::optional<FigureBody> two_input_grid(FigureBudget& budget, const FigureContext& context, const FigureInput& a,
                                         const FigureInput& b);
std::optional<FigureBody> text_prefix_figure(FigureBudget& budget, const FigureContext& context);
// At most `count` prefix lengths spread over 1 to n, first 1 and last n.
std::vector<std::size_t> spaced_prefix_lengths(std::size_t n, std::size_t count);

}  // namespace qv::fig
