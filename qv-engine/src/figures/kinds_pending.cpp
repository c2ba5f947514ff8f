// Figure kinds not drawn yet. Each gives no body, so the planner goes on with
// its other phases; replace them one by one with their own files.
#include "figures/kinds.h"

namespace qv::fig {

std::optional<FigureBody> truth_table_figure(FigureBudget&, const FigureContext&) { return std::nullopt; }

}  // namespace qv::fig
