// The outcome card with its result lines, and the figure cards.
#include <imgui_internal.h>

#include "app/page_parts.h"
#include "app/rules.h"
#include "app/style.h"

namespace torvyn {
namespace {

// A stretch of text in one font, size and colour; a result line is a row of these.
struct Run {
  std::string text;
  Family family;
  float size;
  ImU32 colour;
};

// Runs of text laid out in a row, wrapped at `wrap` points; returns the rectangle's size.
ImVec2 layout_runs(const std::vector<Run>& runs, float wrap, bool draw, ImVec2 origin) {
  // Only `draw` differs between measuring and drawing, so two calls with the same runs and wrap
  // give the same layout. No runs give an empty size.
  float x = 0, y = 0, line_height = 0, widest = 0;
  ImDrawList* list = ImGui::GetWindowDrawList();
  // Runs of different sizes share one baseline.
  float ascent = 0;
  for (const auto& run : runs) {
    ImFont* font = family_font(run.family);
    // A font's ascent holds for its own FontSize and is scaled to the run's size: 12 at size 15
    // becomes 16 at size 20.
    ascent = std::max(ascent, font->Ascent * run.size / font->FontSize);
  }
  for (const auto& run : runs) {
    ImFont* font = family_font(run.family);
    // Runs with a smaller ascent move down by the difference: 16 against a largest ascent of 19
    // gives 3 points.
    const float drop = ascent - font->Ascent * run.size / font->FontSize;
    const char* s = run.text.c_str();
    const char* end = s + run.text.size();
    while (s < end) {
      // Asks how much fits in the rest of the line, as a break that keep_numbers_whole may move.
      // The width is kept at 1 or more, because x can reach the wrap limit.
      const char* fit = keep_numbers_whole(
          s, font->CalcWordWrapPositionA(run.size / font->FontSize, s, end, std::max(wrap - x, 1.0f)), end);
      if (fit == s) {
        // The retry starts with x at 0, so this branch cannot repeat for the same text.
        if (x > 0) {  // nothing fits on this line: go to the next one
          x = 0;
          y += line_height;
          line_height = 0;
          continue;
        }
        // On an empty line some text must be taken, or the loop would never end.
        fit = s + 1;
      }
      ImVec2 size = font->CalcTextSizeA(run.size, FLT_MAX, 0, s, fit);
      if (draw) list->AddText(font, run.size, ImVec2(origin.x + x, origin.y + y + drop), run.colour, s, fit);
      x += size.x;
      widest = std::max(widest, x);
      // The tallest run sets the line's height: sizes 17 and 19 on one line give 19 * 1.2 = 22.8
      // points.
      line_height = std::max(line_height, run.size * 1.2f);
      s = fit;
      // Text left over means the line was broken here; the blanks at the break are dropped so the
      // next line starts with a word.
      if (s < end) {
        x = 0;
        y += line_height;
        line_height = 0;
        while (s < end && *s == ' ') ++s;
      }
    }
  }
  return ImVec2(widest, y + line_height);
}

void result_line(const ResultRow& row, const Palette& palette) {
  const float a = ImGui::GetContentRegionAvail().x;
  std::vector<Run> runs{{row.name, Family::Monospace, 17, palette.accent},
                        {" = ", Family::Monospace, 17, palette.weak_text},
                        {shown_value_text(row.display_text), Family::Bold, 19, palette.text}};
  if (!row.unit.empty()) runs.push_back({" " + row.unit, Family::Proportional, 16, palette.text});
  for (const Run& run : runs) count_laid_out(run.text.size());
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  // Measures first, then draws at the same origin. The 60 points held back leave room for the
  // button on the right.
  const ImVec2 size = layout_runs(runs, a - 60, false, origin);
  layout_runs(runs, a - 60, true, origin);
  // Text added to the draw list does not move the layout cursor. The dummy item reserves its space
  // and gives the hover test below something to refer to.
  ImGui::Dummy(size);
  if (ImGui::IsItemHovered()) {
    // Every digit of a long value is for "Copy"; the tooltip shows what a screen holds.
    const std::string shown = value_tooltip(row);
    count_laid_out(shown.size());
    wrapped_tooltip(shown);
  }
  // Places the button's right edge at the end of the row: with a = 400, a text of 28 and padding
  // of 4, it starts at 364.
  ImGui::SameLine(a - ImGui::CalcTextSize("Copy").x - 2 * ImGui::GetStyle().FramePadding.x);
  if (ImGui::SmallButton("Copy")) ImGui::SetClipboardText(copied_text(row).c_str());
  if (ImGui::IsItemHovered()) wrapped_tooltip("Copy every digit");
  if (!row.meaning.empty()) {
    label(row.meaning, Family::Proportional, kBodyText, palette.weak_text);
    // The hover test refers to the meaning just drawn, so a note is reachable only when there is a
    // meaning.
    if (!row.note.empty() && ImGui::IsItemHovered()) wrapped_tooltip(row.note);
  }
}

}  // namespace

void outcome_card(const ComputeOutcome& outcome, std::string_view message, const Palette& palette) {
  label(outcome_label(outcome.outcome), Family::Bold, 17, outcome.solved ? palette.good : palette.bad);
  // An unsolved outcome ends with its message; rows, assumptions and time belong to solved ones.
  if (!outcome.solved) {
    label(message, Family::Proportional, kBodyText);
    return;
  }
  for (std::size_t i = 0; i < outcome.rows.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    {
      Card box("result", palette.sunken, palette.sunken, ImVec2(12, 8), 8, false);
      result_line(outcome.rows[i], palette);
    }
    ImGui::PopID();
    vspace(2);
  }
  if (!outcome.title.empty()) label(outcome.title, Family::Proportional, kBodyText, palette.weak_text);
  if (!outcome.assumptions.empty()) {
    std::string text = "Assumes: ";
    for (std::size_t i = 0; i < outcome.assumptions.size(); ++i) text += (i ? "; " : "") + outcome.assumptions[i];
    label(text, Family::Proportional, kBodyText, palette.weak_text);
  }
  label("Computed in " + elapsed_text(outcome.elapsed_ms) + " on this computer.", Family::Proportional, kBodyText,
        palette.weak_text);
}

std::optional<float> figure_card(const FigureTexture& figure, const Palette& palette) {
  Card card("figure", palette.card, palette.border);
  const float a = ImGui::GetContentRegionAvail().x;
  label(figure.figure.title, Family::Bold, 15);
  std::optional<float> shown_scale;
  // The width check also guards the division by `w` below.
  if (!figure.texture || figure.texture->width() == 0 || !figure.figure.image) {
    label("This figure could not be drawn.", Family::Proportional, kBodyText, palette.bad);
  } else {
    // The figure at 1.6 times its own size, never wider than the card.
    const float w = static_cast<float>(figure.texture->width()), h = static_cast<float>(figure.texture->height());
    // Pixels divided by the image's scale give its width in points: 800 pixels at scale 2 are 400
    // points, shown at up to 640.
    const float own_width = w / figure.figure.image->scale;
    const float d = std::min(a, own_width * 1.6f);
    // Centres the image: 640 points in a card 700 wide are indented by 30.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (a - d) / 2);
    ImGui::Image(figure.texture->id(), ImVec2(d, d * h / w));
    // Converts to screen pixels per figure point: 640 points shown, at a framebuffer scale of 2,
    // over an own width of 400 give 3.2.
    shown_scale = d * ImGui::GetIO().DisplayFramebufferScale.x / own_width;
  }
  if (!figure.figure.caption.empty())
    label(figure.figure.caption, Family::Proportional, kBodyText, palette.weak_text);
  return shown_scale;
}

}  // namespace torvyn
