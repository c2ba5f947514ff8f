// Figure kinds not drawn yet. Each gives no body, so the planner goes on with
// its other phases; replace them one by one with their own files.
#include "figures/kinds.h"

namespace qv::fig {

std::optional<FigureBody> choice_bars(FigureBudget&, const FigureContext&) { return std::nullopt; }
std::optional<FigureBody> network_figure(const FigureContext&) { return std::nullopt; }
std::optional<FigureBody> two_input_grid(FigureBudget&, const FigureContext&, const FigureInput&, const FigureInput&) {
  return std::nullopt;
}

}  // namespace qv::fig
