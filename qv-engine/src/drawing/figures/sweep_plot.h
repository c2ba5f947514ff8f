#pragma once
// The one-input sweep plot: the answers as one input runs over a range around
// the user's value, solved again at each sample under the budget.
#include <cstddef>
#include <optional>

#include "figures/budget.h"
#include "figures/records.h"

namespace qv::fig {

std::optional<FigureBody> sweep_plot(FigureBudget& budget, const FigureContext& context, const FigureInput& input,
                                     std::size_t points);

}  // namespace qv::fig
