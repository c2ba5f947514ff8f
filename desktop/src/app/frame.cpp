#include "app/frame.h"

#include <SDL_scancode.h>
#include <imgui_internal.h>

#include <algorithm>

#include "app/rules.h"
#include "app/style.h"

namespace torvyn {
namespace {

// Marks a key press of this frame as seen, so no widget reacts to it.
void consume_key(int key) { ImGui::GetIO().KeysDownDuration[key] = 1e-6f; }

int key_index(ImGuiKey key) { return ImGui::GetKeyIndex(key); }

// The window layer reports keys by scan code.
constexpr int kKeyK = SDL_SCANCODE_K;

void handle_shortcuts(App& app) {
  ImGuiIO& io = ImGui::GetIO();
  // Escape closes the About window before any field sees it.
  const int escape = key_index(ImGuiKey_Escape);
  if (app.about_open && ImGui::IsKeyPressed(escape, false)) {
    consume_key(escape);
    app.about_open = false;
  }
  if (io.KeyCtrl && ImGui::IsKeyPressed(kKeyK, false)) {
    consume_key(kKeyK);
    app.focus_search = true;
  }
  const bool any_focus = ImGui::GetActiveID() != 0;
  const int enter = key_index(ImGuiKey_Enter);
  const int keypad_enter = key_index(ImGuiKey_KeyPadEnter);
  // Enter computes once per press (a held key's repeats start nothing); a
  // press while a computation runs waits for it.
  const bool enter_pressed = ImGui::IsKeyPressed(enter, false) || ImGui::IsKeyPressed(keypad_enter, false);
  const bool enter_repeated = ImGui::IsKeyPressed(enter, true) || ImGui::IsKeyPressed(keypad_enter, true);
  if (io.KeyCtrl && enter_repeated) {
    consume_key(enter);
    consume_key(keypad_enter);
    if (enter_pressed) compute_pressed(app);
    return;
  }
  if (!any_focus && enter_pressed) compute_pressed(app);
}

// Begins a panel window at a fixed place with its frame.
void begin_panel(const char* id, ImVec2 pos, ImVec2 size, ImU32 fill, ImU32 border, ImVec2 margin, bool bordered) {
  ImGui::SetNextWindowPos(pos);
  ImGui::SetNextWindowSize(size);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, fill);
  ImGui::PushStyleColor(ImGuiCol_Border, border);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, margin);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, bordered ? 1.0f : 0.0f);
  ImGui::Begin(id, nullptr,
               ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollbar |
                   ImGuiWindowFlags_NoScrollWithMouse);
  ImGui::PopStyleVar(3);
  ImGui::PopStyleColor(2);
}

float g_top_height = 52.0f;
// The width the user gave the side panel, kept for the run, and the width it
// has in this window: narrower while the window leaves too little room, back
// to the user's when the window has room again.
float g_chosen_side_width = kSidePanelWidth;
float g_side_width = kSidePanelWidth;

void central_view(App& app, const Palette& palette) {
  ImGui::BeginChild("central-scroll", ImVec2(0, 0), false, ImGuiWindowFlags_None);
  if (app.scroll_to_top) {
    app.scroll_to_top = false;
    ImGui::SetScrollY(0);
  }
  const PageColumn column = page_column(ImGui::GetContentRegionAvail().x);
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + column.inset);
  // A one-cell table holds the column: everything inside lays out to its width.
  ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(0, 0));
  const bool open = ImGui::BeginTable("page-column", 1, ImGuiTableFlags_NoSavedSettings, ImVec2(column.width, 0));
  ImGui::PopStyleVar();
  if (open) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    centre_page(app, column.width, palette);
    ImGui::EndTable();
  }
  ImGui::EndChild();
}

void about_window(App& app, const Palette& palette) {
  bool open = app.about_open;
  if (open) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(420, 0));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, palette.card);
    ImGui::PushStyleColor(ImGuiCol_Border, palette.border);
    const std::string title = "About " + window_title();
    if (ImGui::Begin(title.c_str(), &open,
                     ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize))
      about_contents(palette.weak_text, palette.accent);
    ImGui::End();
    ImGui::PopStyleColor(2);
  }
  app.about_open = open;
}

// The side panel: fixed below the top bar; its right edge is dragged by `side_panel_edge`.
void side_panel(App& app, const Palette& palette, float top, float height) {
  begin_panel("side-panel", ImVec2(0, top), ImVec2(g_side_width, height), palette.panel, palette.border,
              ImVec2(12, 12), true);
  search_panel(app, palette);
  ImGui::End();
}

// A thin window of its own over the side panel's right edge, above both panels,
// so the pointer finds it on either side of the line; dragging it sets the width.
void side_panel_edge(float left, float top, float height, float window_width) {
  constexpr float kGrip = 8;
  ImGui::SetNextWindowPos(ImVec2(left + g_side_width - kGrip / 2, top));
  ImGui::SetNextWindowSize(ImVec2(kGrip, height));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
  ImGui::Begin("side-panel-edge", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoFocusOnAppearing);
  ImGui::PopStyleVar(3);
  ImGui::InvisibleButton("drag", ImVec2(kGrip, height));
  if (ImGui::IsItemHovered() || ImGui::IsItemActive()) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
  if (ImGui::IsItemActive()) {
    g_chosen_side_width = side_panel_width(ImGui::GetIO().MousePos.x - left, window_width);
    g_side_width = g_chosen_side_width;
  }
  ImGui::End();
}

}  // namespace

PageCard::PageCard(const char* id, const Palette& palette) : card(id, palette.card, palette.border) {}

std::string_view program_model_id() { return model_table().front().id; }

void update(App& app) {
  begin_text_count();
  drain_results(app);
  const Palette palette = palette_for(app.dark);
  handle_shortcuts(app);
  begin_fields(app.fields, palette.bad);

  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  const ImVec2 origin = viewport->WorkPos, size = viewport->WorkSize;

  begin_panel("top-panel", origin, ImVec2(size.x, g_top_height), palette.panel, palette.border, ImVec2(14, 9), true);
  top_bar(app, palette.accent);
  g_top_height = std::max(20.0f, ImGui::GetCursorPosY() - ImGui::GetStyle().ItemSpacing.y + 9);
  ImGui::End();

  const float below = origin.y + g_top_height;
  g_side_width = side_panel_width(g_chosen_side_width, size.x);  // a narrow window keeps room for the page
  side_panel(app, palette, below, size.y - g_top_height);

  begin_panel("central-panel", ImVec2(origin.x + g_side_width, below),
              ImVec2(size.x - g_side_width, size.y - g_top_height), palette.background, palette.border,
              ImVec2(20, 14), false);
  central_view(app, palette);
  ImGui::End();
  side_panel_edge(origin.x, below, size.y - g_top_height, size.x);

  about_window(app, palette);
}

}  // namespace torvyn
