#pragma once
// The per-frame step of the application and the panels it lays out.
#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/style.h"

namespace torvyn {

// One frame: applies worker results, handles the shortcuts and draws every panel.
void update(App& app);

// The panels' contents.
void top_bar(App& app, ImU32 accent);
void about_contents(ImU32 weak_text, ImU32 accent);
void search_panel(App& app, const Palette& palette);
// The search result that stands for the page on screen, the row the list
// highlights; none when the page shown is not among the hits.
std::optional<std::size_t> shown_hit(const App& app, const std::vector<SearchHit>& hits);
void centre_page(App& app, float width, const Palette& palette);
void model_overview(App& app, const Palette& palette, std::string_view model_id);

// A page card with the common frame.
struct PageCard {
  explicit PageCard(const char* id, const Palette& palette);
  Card card;
};

// "transportation" when the program carries it.
std::string_view program_model_id();

}  // namespace torvyn
