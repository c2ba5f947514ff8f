// The top bar: home, the question field, the theme switch and the About window.
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "app/fields.h"
#include "app/frame.h"
#include "app/rules.h"
#include "app/style.h"
#include "text/text_util.h"
#include "text/utf8.h"

namespace torvyn {
namespace {

constexpr const char* kMakerSite = "https://torvyn.app";

bool blank(std::string_view text) { return qv::trim_white_space(text).empty(); }

void switch_theme(App& app) {
  app.dark = !app.dark;
  apply_theme(app.dark);
  redraw_figures(app);
}

// Places both buttons inward from the right edge, each as wide as its label plus the frame padding
// on both sides. With right at 800, widths of 60 for About and 70 for the theme, and a spacing of
// 8, the theme button starts at 662 and About at 740.
void theme_and_about(App& app) {
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  // The label names the theme a click leads to, not the current one.
  const char* theme = app.dark ? "☀ Light" : "☾ Dark";
  const float about_w = ImGui::CalcTextSize("About").x + 2 * ImGui::GetStyle().FramePadding.x;
  const float theme_w = ImGui::CalcTextSize(theme).x + 2 * ImGui::GetStyle().FramePadding.x;
  const float right = ImGui::GetWindowContentRegionMax().x;
  ImGui::SameLine(right - about_w - spacing - theme_w);
  if (ImGui::Button(theme)) switch_theme(app);
  if (ImGui::IsItemHovered()) wrapped_tooltip("Switch theme");
  ImGui::SameLine(right - about_w);
  if (ImGui::Button("About")) app.about_open = true;
}

}  // namespace

// Everything stands on one line: each part follows the last through SameLine, and theme_and_about
// then jumps to the right edge.
void top_bar(App& app, ImU32 accent) {
  // The product name, without a frame.
  ImFont* bold = family_font(Family::Bold);
  ImGui::PushFont(bold);
  // With the bold family installed at 22, the scale is about 0.86.
  ImGui::SetWindowFontScale(19.0f / bold->FontSize);
  ImGui::PushStyleColor(ImGuiCol_Text, accent);
  // Colour 0 has no alpha, so only the accent text shows in all three button states.
  ImGui::PushStyleColor(ImGuiCol_Button, 0);
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, 0);
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, 0);
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0);
  const bool home = ImGui::Button("TORVYN");
  ImGui::PopStyleVar();
  ImGui::PopStyleColor(4);
  ImGui::SetWindowFontScale(1.0f);
  ImGui::PopFont();
  // The pops above submit no item, so this still asks about the name button.
  if (ImGui::IsItemHovered()) wrapped_tooltip("Home");
  if (home) {
    app.page = Page::home();
    app.ask_view.reset();
    app.scroll_to_top = true;  // the central area keeps one scroll offset for every page
  }
  ImGui::SameLine(0, 10);

  // Keeps 190 free on the right, but never goes below 160. With 900 available w is 710 and the box
  // gets 640; with 300 available they are 160 and 90.
  const float w = std::max(ImGui::GetContentRegionAvail().x - 190, 160.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8, 5));
  static const std::string hint = "Ask in words, e.g. " + std::string(kAskExample);
  // A pasted question keeps its lines: the box shows a few of them and scrolls beyond.
  constexpr int kShownQuestionLines = 4;
  const bool entered =
      text_box(app.fields, "##question", app.question_text, w - 70, hint.c_str(), kShownQuestionLines).entered;
  ImGui::PopStyleVar();
  ImGui::SameLine();
  // Held in a variable so that BeginDisabled and EndDisabled stay paired.
  const bool can_ask = !blank(app.question_text);
  if (!can_ask) ImGui::BeginDisabled();
  const bool clicked = ImGui::Button("Ask");
  if (!can_ask) ImGui::EndDisabled();
  // The disabled state holds back the button only; entered is passed on without the blank test.
  if (clicked || entered) ask_question(app);
  theme_and_about(app);
}

void about_contents(ImU32 weak_text, ImU32 accent) {
  ImGui::PushTextWrapPos(0.0f);
  label(window_title(), Family::Bold, 24, accent);
  label(std::string("Version ") + kProgramVersion, Family::Proportional, kBodyText);
  std::size_t models = 0, topics = 0;
  std::uint64_t capabilities = 0;
  std::string version;
  for (const auto& model : load_catalog()) {
    ++models;
    // Topics and version are overwritten by each model while capabilities add up over all of them.
    // The first two are read only when there is exactly one model, so they are then that model's
    // own.
    topics = model.topics.size();
    version = model.version;
    for (const auto& topic : model.topics) capabilities += topic.caps.size();
  }
  std::string counts;
  // An empty catalogue takes the plural branch, which needs neither topics nor version.
  if (models == 1)
    counts = group_digits(capabilities) + " capabilities in " + std::to_string(topics) + " topics (model version " +
             version + "). The app with every TORVYN model is at " + kMakerSite + ".";
  else
    counts = std::to_string(models) + " models, " + group_digits(capabilities) + " capabilities.";
  label(counts, Family::Proportional, kBodyText);
  vspace(6);
  label("Everything is computed on this computer. The app makes no network connection.", Family::Proportional,
        kBodyText);
  vspace(6);
  label("Keyboard: Ctrl+K search · Enter compute · ↑ ↓ choose a search result · Esc clear the search",
        Family::Proportional, kSmallText);
  vspace(6);
  label(std::string(kMakerSite) + " · support@torvyn.app · hello@torvyn.app", Family::Proportional, kSmallText);
  label("© TORVYN. Licensed for use on this computer. DejaVu fonts: Bitstream Vera licence and public domain changes.",
        Family::Proportional, kSmallText, weak_text);
  ImGui::PopTextWrapPos();
}

}  // namespace torvyn
