#pragma once
// Which inputs a figure varies, and in which order: candidates from the
// request's inputs, identifiers dropped, each probed at a few nearby values
// and ranked by how strongly the answer responds.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "figures/budget.h"
#include "figures/records.h"

namespace qv::fig {

// The leading finite number of a text and the rest as its unit ("100 km/h");
// nothing when the rest reads as an expression ("2*3").
std::optional<std::pair<double, std::string>> parse_number_text(std::string_view text);

// The quantities the request's inputs offer, before probing: numbers and
// integers first, then vector entries and numbers inside texts (matrix cells
// only when nothing else qualifies), at most ten, node identifiers dropped.
std::vector<FigureInput> sweep_candidates(const FigureContext& context);

// The ranked inputs (possibly none); every probe is charged to the budget.
std::vector<FigureInput> discover_sweep_inputs(const FigureContext& context, FigureBudget& budget);

}  // namespace qv::fig
