// The side panel: the search field, its result list and the model's topic tree.
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "app/fields.h"
#include "app/frame.h"
#include "app/style.h"
#include "text/text_util.h"

namespace torvyn {
namespace {

// A held arrow keeps stepping: the shell turns each desktop repeat into a release and a fresh
// press, and each press counts here.
bool pressed(ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), true); }

// Scrolls the current window by the least amount that shows the last item whole.
void keep_last_item_in_view() {
  // Item and window edges are both in screen coordinates, so their difference is the scroll
  // needed: in a view from 100 to 500, a row ending at 530 scrolls the window 30 further. A row
  // already whole moves nothing.
  const float top = ImGui::GetItemRectMin().y, bottom = ImGui::GetItemRectMax().y;
  const float view_top = ImGui::GetWindowPos().y, view_bottom = view_top + ImGui::GetWindowHeight();
  if (top < view_top) ImGui::SetScrollY(ImGui::GetScrollY() - (view_top - top));
  else if (bottom > view_bottom) ImGui::SetScrollY(ImGui::GetScrollY() + (bottom - view_bottom));
}

// How a result row is marked: filled when it is the page on screen, outlined
// where the keyboard's choice stands while the search field is being typed in
// (Enter opens that one).
struct RowMarks {
  bool shown = false;
  bool chosen = false;
};

// One result row; true when clicked.
bool hit_row(std::size_t index, const SearchHit& hit, RowMarks marks, bool dark, const Palette& palette) {
  const float width = ImGui::GetContentRegionAvail().x;
  const std::string second = hit.model_display + " · " + hit.topic;
  // The sum of what is drawn below: 5 above, the name's line, a gap of 2, the second line, 5 under
  // it. The text offsets repeat these numbers and must change with them.
  const float height = 5 + kBodyText * 1.2f + 2 + kSmallText * 1.2f + 5;
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  // Every row's button has the same name, so the index is what tells their ids apart.
  ImGui::PushID(static_cast<int>(index));
  // The button takes the row's space and moves the cursor on, so all drawing uses the position
  // saved before it. It also remains the last item, which the caller's scrolling measures.
  const bool clicked = ImGui::InvisibleButton("hit", ImVec2(width, height));
  const bool hovered = ImGui::IsItemHovered();
  ImGui::PopID();
  ImDrawList* list = ImGui::GetWindowDrawList();
  const ImVec2 end(pos.x + width, pos.y + height);
  if (marks.shown) list->AddRectFilled(pos, end, scaled_colour(palette.accent, dark ? 0.22f : 0.10f), 6);
  if (marks.chosen) list->AddRect(pos, end, scaled_colour(palette.accent, 0.8f), 6, 0, 1.5f);
  ImFont* font = family_font(Family::Proportional);
  ImGui::PushClipRect(pos, ImVec2(pos.x + width - 8, pos.y + height), true);
  const std::string name = fitted_text(hit.name, Family::Proportional, kBodyText, width - 16);
  const std::string where = fitted_text(second, Family::Proportional, kSmallText, width - 16);
  list->AddText(font, kBodyText, ImVec2(pos.x + 8, pos.y + 5), palette.text, name.c_str());
  list->AddText(font, kSmallText, ImVec2(pos.x + 8, pos.y + 5 + kBodyText * 1.2f + 2), palette.weak_text,
                where.c_str());
  ImGui::PopClipRect();
  // A name cut short is whole in its tooltip.
  if (hovered && name != hit.name) wrapped_tooltip(hit.name);
  return clicked;
}

void result_list(App& app, const std::vector<SearchHit>& hits, bool typing, const Palette& palette) {
  if (hits.empty()) {
    label("Nothing matches. Try fewer or shorter words.", Family::Proportional, kBodyText, palette.weak_text);
    return;
  }
  const std::optional<std::size_t> shown = shown_hit(app, hits);
  std::optional<std::size_t> clicked;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    // With no shown hit the optional is empty and equals no index, so no row is filled.
    const RowMarks marks{i == shown, typing && i == app.selected_hit};
    if (hit_row(i, hits[i], marks, app.dark, palette)) clicked = i;
    if (marks.chosen && hits.size() > 1) keep_last_item_in_view();
  }
  if (clicked) open_capability(app, hits[*clicked].model_id, hits[*clicked].key, true);
}

void model_tree(App& app, const Palette& palette) {
  // Taken once: the topic is forced open and scrolled to in a single frame, after which the user
  // may fold it or scroll away. Moving from an optional leaves it engaged, hence the reset. While
  // results cover the tree, the request waits.
  const std::optional<ModelCapability> reveal = std::move(app.reveal);
  app.reveal.reset();
  // Clicks are only noted while the tree is drawn and carried out after it, since opening a page
  // changes what counts as selected.
  std::optional<ModelCapability> asked_capability;
  std::optional<std::string_view> asked_model;
  if (const IndexModel* found = find_catalog_model(load_catalog(), program_model_id())) {
    const IndexModel& model = *found;
    const std::string_view model_id = program_model_id();
    std::size_t total = 0;
    for (const auto& topic : model.topics) total += topic.caps.size();
    if (link("Overview · " + std::to_string(total) + " capabilities", palette.text, Family::Proportional, kSmallText))
      asked_model = model_id;
    for (const auto& topic : model.topics) {
      bool holds = false;
      if (reveal && reveal->first == model_id)
        for (const auto& cap : topic.caps) holds |= cap.key == reveal->second;
      if (holds) ImGui::SetNextItemOpen(true);
      ImGui::PushID(model.id.c_str());
      ImGui::PushStyleColor(ImGuiCol_Text, palette.weak_text);
      ImFont* font = family_font(Family::Proportional);
      // The scale belongs to the window and lasts until changed, so it goes back to 1 after each
      // label; otherwise later text would be resized too.
      ImGui::SetWindowFontScale(13.5f / font->FontSize);
      const bool open = ImGui::TreeNodeEx(topic.name.c_str(), ImGuiTreeNodeFlags_SpanAvailWidth);
      ImGui::SetWindowFontScale(1.0f);
      ImGui::PopStyleColor();
      if (open) {
        for (const auto& cap : topic.caps) {
          const bool selected = shows_capability(app, model_id, cap.key);
          // A name too long for the panel ends with an ellipsis rather than at
          // the edge, and is whole in its tooltip.
          const std::string fitted = fitted_text(cap.name, Family::Proportional, 13.5f, ImGui::GetContentRegionAvail().x);
          // The toolkit hides what follows "##" but counts it in the id, so two names cut to the
          // same text stay separate rows.
          const std::string shown = fitted + "##" + cap.key;
          ImGui::SetWindowFontScale(13.5f / font->FontSize);
          if (ImGui::Selectable(shown.c_str(), selected)) asked_capability = ModelCapability{model_id, cap.key};
          ImGui::SetWindowFontScale(1.0f);
          if (fitted != cap.name && ImGui::IsItemHovered()) wrapped_tooltip(cap.name);
          if (selected && reveal) ImGui::SetScrollHereY(0.5f);
        }
        ImGui::TreePop();
      }
      ImGui::PopID();
    }
  }
  if (asked_capability) {
    open_capability(app, asked_capability->first, asked_capability->second, true);
    // Opening a capability asks the tree to reveal it; the row just clicked is already in view, so
    // the request is dropped to keep the tree from jumping.
    app.reveal.reset();
  } else if (asked_model) {
    app.page = Page::model(*asked_model);
    app.scroll_to_top = true;
  }
}

}  // namespace

std::optional<std::size_t> shown_hit(const App& app, const std::vector<SearchHit>& hits) {
  for (std::size_t i = 0; i < hits.size(); ++i) {
    if (shows_capability(app, hits[i].model_id, hits[i].key)) return i;
  }
  return std::nullopt;
}

void search_panel(App& app, const Palette& palette) {
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8, 5));
  const FieldEvents field = text_field(app.fields, "##search", app.search_text, ImGui::GetContentRegionAvail().x,
                                       "Search this model  (Ctrl+K)", app.focus_search);
  // The request for focus holds for one frame; left set, it would pull the keyboard back to the
  // field on every frame.
  app.focus_search = false;
  ImGui::PopStyleVar();
  const bool changed = field.changed;
  const bool focused = field.active;
  const bool left_with_enter = field.entered;
  // New words give a new list, so the choice returns to its first row.
  if (changed) app.selected_hit = 0;
  std::vector<SearchHit> hits = search_hits(app.search_text, 60);
  if (focused) {
    // Adding 1 to the index, rather than taking 1 from the size, keeps an empty list from wrapping
    // around: 0 + 1 < 0 is false. With three hits the choice stops at 2.
    if (pressed(ImGuiKey_DownArrow) && app.selected_hit + 1 < hits.size()) ++app.selected_hit;
    if (pressed(ImGuiKey_UpArrow) && app.selected_hit > 0) --app.selected_hit;
  }
  // Esc ends the toolkit's editing; the box takes the keyboard back, empty, for the next words.
  if ((focused || field.left) && pressed(ImGuiKey_Escape)) {
    app.search_text.clear();
    app.focus_search = true;
  }
  if (left_with_enter && app.selected_hit < hits.size())
    open_capability(app, hits[app.selected_hit].model_id, hits[app.selected_hit].key, true);
  vspace(6);
  // The list and the tree scroll in a child of their own, so the search field stays in place above
  // them.
  ImGui::BeginChild("side-scroll", ImVec2(0, 0), false);
  // Text of blanks alone counts as no search and shows the tree.
  if (!qv::trim_white_space(app.search_text).empty())
    result_list(app, hits, focused, palette);
  else
    model_tree(app, palette);
  ImGui::EndChild();
}

}  // namespace torvyn
