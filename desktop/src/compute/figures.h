#pragma once
// Figures of a solved computation: the request to the figure planner, the
// figure list it answers and the views the pages show.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compute/compute.h"
#include "compute/figure_view.h"
#include "json/value.h"
#include "pack/pack.h"

namespace torvyn {

// Reads the figure request text (the compute request text), finds this
// thread's last solve of the same request and rasterises what the planner
// draws. Never fails: every problem ends in fewer views.
std::vector<FigureView> compute_figures(ModelAccessor model, std::string_view request_text, bool dark, float scale);

// The optional "budget" and "ms" members of a figure request.
std::optional<std::uint64_t> request_budget(const qv::JsonValue& request);
std::optional<double> request_ms(const qv::JsonValue& request);

// Thread body after a theme switch or a new size on the page: draws the views
// again in the theme at `scale` pixels per point and sends them as one
// Refigured message, then asks for a repaint.
void figure_worker(std::vector<FigureView> views, std::uint64_t request_number, bool dark, float scale,
                   ResultSender sender, std::function<void()> repaint);

}  // namespace torvyn
