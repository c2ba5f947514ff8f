// The form card: one row per input, the quantity to find, Compute and Reset.
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "app/fields.h"
#include "app/page_parts.h"
#include "app/rules.h"
#include "app/style.h"
#include "text/text_util.h"

namespace torvyn {
namespace {

std::string value_hint(const FormRow& row) {
  if (row.type == "vector") return "e.g. 1, 2, 3";
  if (row.type == "matrix") return "e.g. [[1, 2], [3, 4]]";
  return optional_hint(row);
}

// What a row's value field takes, for the words of its notes.
FieldTakes value_takes(const FormRow& row) {
  return row.type == "vector" || row.type == "matrix" || row.type == "edges" ? FieldTakes::Values : FieldTakes::Value;
}

// A text field of the form, in monospace; Enter that ends its editing computes.
void form_field(const char* id, std::string& text, float width, const char* hint, bool focus, FieldTakes takes,
                FormRequests& requests) {
  ImGui::PushFont(family_font(Family::Monospace));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(6, 4));
  const FieldEvents events = text_field(*requests.fields, id, text, width, hint, focus, takes);
  ImGui::PopStyleVar();
  ImGui::PopFont();
  if (events.entered) requests.compute = true;
}

void choice_box(std::size_t position, FormRow& row, float width) {
  static const std::vector<std::string> kBooleans = {"true", "false"};
  const std::vector<std::string>& choices = row.type == "boolean" ? kBooleans : row.choices;
  const std::string closed = !row.value.empty() ? row.value
                             : row.required       ? "— choose —"
                                                  : "— " + optional_hint(row) + " —";
  ImGui::PushID(static_cast<int>(position));
  ImGui::SetNextItemWidth(width);
  if (ImGui::BeginCombo(("##" + row.symbol).c_str(), closed.c_str())) {
    // Picking this empties the value again. A required row has no such line, so once chosen its
    // value can be changed here but not taken back.
    if (!row.required && ImGui::Selectable("— default —", row.value.empty())) row.value.clear();
    for (const auto& choice : choices)
      if (ImGui::Selectable(choice.c_str(), row.value == choice) && row.value != choice) row.value = choice;
    ImGui::EndCombo();
  }
  ImGui::PopID();
}

// Why the question's value for this field was not placed, under the field and
// wrapped to its width, while the field waits for a value.
void doubt_note(std::string_view reason, float width, const Palette& palette) {
  ImFont* font = family_font(Family::Proportional);
  // `CalcWordWrapPositionA` takes a factor on the font's own size, not a size in points: a 16
  // point font and a 12 point note would give 0.75.
  const float scale = kSmallText / font->FontSize;
  const std::string lines = wrapped_text(reason, width, [&](const char* s, const char* e, float w) {
    return font->CalcWordWrapPositionA(scale, s, e, w);
  });
  label(lines, Family::Proportional, kSmallText, palette.weak_text, false);
}

// Gives the first doubt whose name equals the row's symbol, or null when there is none. The
// pointer reaches into `doubted`, so it holds only while that vector is left unchanged.
const ReadDoubt* doubt_of(const std::vector<ReadDoubt>& doubted, const FormRow& row) {
  for (const ReadDoubt& doubt : doubted)
    if (doubt.name == row.symbol) return &doubt;
  return nullptr;
}

void input_row(std::size_t position, FormRow& row, const ReadDoubt* doubt, const Palette& palette,
               const std::optional<std::string>& focus, FormRequests& requests) {
  // Each row reuses the names "##value" and "##unit"; the position keeps their IDs apart, and with
  // them focus and editing.
  ImGui::PushID(static_cast<int>(position));
  label(row.symbol, Family::Monospace, kMonoText, palette.accent, false);
  // The label follows the symbol and wraps inside the column; it starts a line
  // of its own only when too little room is left beside the symbol.
  constexpr float kShortestRun = 90.0f;
  // A row paired with another names both: label "Mass", symbol "m" and partner "W" read "Mass
  // (give m or W)".
  const std::string meaning = row.pair_with.empty()
                                  ? input_label(row.label, row.required)
                                  : row.label + " (give " + row.symbol + " or " + row.pair_with + ")";
  ImGui::SameLine();
  // A label 40 points wide needs 40 points beside the symbol; one 300 wide needs 90 and wraps from
  // there.
  if (ImGui::GetContentRegionAvail().x < std::min(text_width(meaning, Family::Proportional, kBodyText), kShortestRun))
    ImGui::NewLine();
  label(meaning, Family::Proportional, kBodyText, palette.weak_text);
  // What explains the name stands behind it, so the label stays one name.
  if (!row.note.empty() && ImGui::IsItemHovered()) wrapped_tooltip(row.note);

  const float field_top = ImGui::GetCursorScreenPos().y;
  const float u = has_unit_box(row) ? 96.0f : 0.0f;
  // With 330 points free, a row with a unit box gives 330 - 96 - 8 = 226 to the value, one without
  // gives 322. Below 60 it stops shrinking, even if the row then outgrows its column.
  const float v = std::max(ImGui::GetContentRegionAvail().x - u - 8, 60.0f);
  if (row.type == "choice" || row.type == "boolean") {
    choice_box(position, row, v);
  } else {
    const std::string hint = value_hint(row);
    form_field("##value", row.value, v, hint.empty() ? nullptr : hint.c_str(), focus && *focus == row.symbol,
               value_takes(row), requests);
  }
  // Asks about the item drawn last, so it has to stand before the unit box, which would take that
  // place.
  const bool entered = ImGui::IsItemActivated();
  if (u > 0) {
    ImGui::SameLine();
    form_field("##unit", row.unit, u - 12, nullptr, false, FieldTakes::Unit, requests);
    if (ImGui::IsItemHovered())
      wrapped_tooltip("Unit (any unit of the same kind, e.g. " + row.kind_unit + ")");
  }
  // Spaces alone count as no value, so the reason stays until something else is typed.
  if (doubt != nullptr && qv::trim_white_space(row.value).empty()) {
    doubt_note(doubt->reason, v, palette);
    // The field entered is in view with the reason it waits for.
    if (entered) {
      // The last item is now the note, so the rectangle runs from the top of the field to the
      // bottom of the note. Asking only on entry leaves later scrolling to the user.
      const ImVec2 left = ImGui::GetItemRectMin();
      ImGui::ScrollToBringRectIntoView(ImGui::GetCurrentWindow(),
                                       ImRect(left.x, field_top, left.x + v, ImGui::GetItemRectMax().y));
    }
  }
  ImGui::PopID();
}

// Changes `form.target` alone; what the rows hold stays, so the quantity that was hidden comes
// back with its old value.
void chooser_row(CapabilityForm& form) {
  label("Find", Family::Bold, kBodyText, ImGui::GetColorU32(ImGuiCol_Text), false);
  ImGui::SameLine();
  std::string closed;
  if (form.target) {
    closed = *form.target;
    for (const auto& row : form.rows)
      if (row.symbol == *form.target) {
        closed = row.symbol + " — " + row.label;
        break;
      }
  }
  ImGui::SetNextItemWidth(std::min(ImGui::GetContentRegionAvail().x - 8, 460.0f));
  if (ImGui::BeginCombo(("##find-" + form.key).c_str(), closed.c_str())) {
    for (std::size_t i = 0; i < form.rows.size(); ++i) {
      const FormRow& row = form.rows[i];
      const bool selected = form.target && *form.target == row.symbol;
      ImGui::PushID(static_cast<int>(i));
      if (ImGui::Selectable((row.symbol + " — " + row.label).c_str(), selected) && !selected) form.target = row.symbol;
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
}

void buttons_row(bool computing, const Palette& palette, FormRequests& requests) {
  ImFont* bold = family_font(Family::Bold);
  ImGui::PushFont(bold);
  // The scale belongs to the window, not to the font stack: `PopFont` would not undo it, so it is
  // set back to 1 by hand below.
  ImGui::SetWindowFontScale(kButtonText / bold->FontSize);
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0xff, 0xff, 0xff, 0xff));
  ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(0xe0, 0x30, 0x6f, 0xff));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, IM_COL32(0xe8, 0x45, 0x80, 0xff));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, IM_COL32(0xc8, 0x25, 0x60, 0xff));
  // Stops clicks alone: Enter in a field still sets `requests.compute` while a computation runs,
  // and Reset stays usable.
  if (computing) ImGui::BeginDisabled();
  if (ImGui::Button("Compute", ImVec2(110, 30))) requests.compute = true;
  if (computing) ImGui::EndDisabled();
  ImGui::PopStyleColor(4);
  ImGui::SetWindowFontScale(1.0f);
  ImGui::PopFont();
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) wrapped_tooltip("Enter");
  ImGui::SameLine();
  if (ImGui::Button("Reset", ImVec2(80, 30))) requests.reset = true;
  if (ImGui::IsItemHovered()) wrapped_tooltip("Back to the worked example");
  if (computing) {
    ImGui::SameLine();
    const float h = ImGui::GetFrameHeight();
    ImVec2 pos = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(h, h));
    // The spinner: an arc that turns with time.
    ImDrawList* list = ImGui::GetWindowDrawList();
    // Six radians a second is about one turn a second; the arc spans 4.2 of the 6.28 radians of a
    // circle, about two thirds.
    const float t = static_cast<float>(ImGui::GetTime()) * 6.0f;
    list->PathArcTo(ImVec2(pos.x + h / 2, pos.y + h / 2 + 2), h / 2 - 3, t, t + 4.2f, 24);
    list->PathStroke(palette.accent, 0, 2.5f);
  }
  const char* note = "Runs on this computer, offline.";
  ImGui::SameLine();
  if (ImGui::GetContentRegionAvail().x < std::min(text_width(note, Family::Proportional, kBodyText), 90.0f))
    ImGui::NewLine();
  label(note, Family::Proportional, kBodyText, palette.weak_text);
}

}  // namespace

// Edits go straight into `form`, while Compute, Reset and Enter only raise flags in `requests` for
// the caller to act on. The chooser comes before the rows are gathered, so a newly chosen quantity
// loses its row in the same frame.
void form_card(CapabilityForm& form, const std::vector<ReadDoubt>& doubted, bool computing, std::string_view help,
               const Palette& palette, const std::optional<std::string>& focus, FormRequests& requests) {
  label("Compute", Family::Bold, 17);
  label(form.is_relation
            ? "Choose the quantity to find, fill in the others (any unit of the right kind), then press Compute."
            : help,
        Family::Proportional, kBodyText, palette.weak_text);
  vspace(6);
  if (form.is_relation) {
    chooser_row(form);
    vspace(4);
  }
  // Indices into `form.rows`, not copies, so edits reach the form itself. With three rows and the
  // second as target it holds 0 and 2.
  std::vector<std::size_t> visible;
  for (std::size_t i = 0; i < form.rows.size(); ++i)
    if (!form.target || form.rows[i].symbol != *form.target) visible.push_back(i);
  const std::size_t n = columns_for(ImGui::GetContentRegionAvail().x, 330);
  // One table per line of rows. Five visible rows in two columns start tables at 0, 2 and 4; the
  // last keeps its second column empty, so its field is as wide as those above. The step relies on
  // `columns_for` giving at least 1.
  for (std::size_t start = 0; start < visible.size(); start += n) {
    ImGui::PushID(static_cast<int>(start));
    if (ImGui::BeginTable("rows", static_cast<int>(n), ImGuiTableFlags_SizingStretchSame | ImGuiTableFlags_NoSavedSettings)) {
      ImGui::TableNextRow();
      for (std::size_t k = 0; k < n && start + k < visible.size(); ++k) {
        begin_cell(static_cast<int>(k));
        FormRow& row = form.rows[visible[start + k]];
        input_row(visible[start + k], row, doubt_of(doubted, row), palette, focus, requests);
      }
      ImGui::EndTable();
    }
    ImGui::PopID();
    vspace(4);
  }
  vspace(6);
  buttons_row(computing, palette, requests);
}

}  // namespace torvyn
