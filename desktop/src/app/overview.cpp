// The home page and model pages: the model's header card and its topics.
#include "app/frame.h"
#include "app/rules.h"
#include "app/style.h"
#include "text/unicode.h"

namespace torvyn {

// An id the catalogue does not hold draws nothing. A clicked capability is only noted while the
// cards are drawn.
void model_overview(App& app, const Palette& palette, std::string_view model_id) {
  const IndexModel* model = find_catalog_model(load_catalog(), model_id);
  if (model == nullptr) return;
  std::optional<std::string> clicked;
  std::size_t total = 0;
  for (const auto& topic : model->topics) total += topic.caps.size();
  {
    PageCard card("model-header", palette);
    label(qv::utf8_upper(model->field), Family::Bold, 11.5f, palette.weak_text);
    label(model->display, Family::Bold, 26);
    label(model->summary, Family::Proportional, kBodyText, palette.weak_text);
    label(std::to_string(total) + " capabilities in " + std::to_string(model->topics.size()) + " topics · version " +
              model->version,
          Family::Proportional, kBodyText, palette.accent);
  }
  vspace(10);
  // Aims at 360 points or more per column, with one to three columns: 800 / 360 = 2.2 gives two.
  const std::size_t n = columns_for(ImGui::GetContentRegionAvail().x, 360);
  for (std::size_t start = 0; start < model->topics.size(); start += n) {
    // Each row of topics is a table of its own under the same name, so the index of its first
    // topic keeps their ids apart.
    ImGui::PushID(static_cast<int>(start));
    if (ImGui::BeginTable("topics", static_cast<int>(n), ImGuiTableFlags_SizingStretchSame | ImGuiTableFlags_NoSavedSettings)) {
      ImGui::TableNextRow();
      // The last row may be short: with 5 topics and n = 3 it starts at 3 and fills two cells.
      for (std::size_t k = 0; k < n && start + k < model->topics.size(); ++k) {
        const IndexTopic& topic = model->topics[start + k];
        begin_cell(static_cast<int>(k));
        ImGui::PushID(static_cast<int>(k));
        {
          PageCard card("topic", palette);
          label(topic.name, Family::Bold, 15);
          vspace(2);
          for (std::size_t c = 0; c < topic.caps.size(); ++c) {
            ImGui::PushID(static_cast<int>(c));
            if (link(topic.caps[c].name, palette.accent, Family::Proportional, kBodyText, true)) clicked = topic.caps[c].key;
            ImGui::PopID();
          }
        }
        ImGui::PopID();
      }
      ImGui::EndTable();
    }
    ImGui::PopID();
    vspace(6);
  }
  // Waits until the tables and ids are closed, so the page does not change halfway through
  // drawing.
  if (clicked) open_capability(app, model_id, *clicked, true);
}

}  // namespace torvyn
