#include "app/fields.h"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "app/style.h"

namespace torvyn {
namespace {

// The clipboard reader the window layer installed, and whether the last
// paste it served brought any text.
const char* (*g_window_clipboard)(void*) = nullptr;
bool g_paste_brought_nothing = false;

const char* read_clipboard(void* user_data) {
  const char* text = g_window_clipboard != nullptr ? g_window_clipboard(user_data) : nullptr;
  g_paste_brought_nothing = text == nullptr || *text == '\0';
  return text;
}

// The toolkit asks for the clipboard only to paste into the field being edited.
void watch_pastes() {
  ImGuiIO& io = ImGui::GetIO();
  if (io.GetClipboardTextFn == &read_clipboard) return;
  g_window_clipboard = io.GetClipboardTextFn;
  io.GetClipboardTextFn = &read_clipboard;
}

int field_callback(ImGuiInputTextCallbackData* data) {
  auto* keys = static_cast<FieldKeys*>(data->UserData);
  if (data->EventFlag == ImGuiInputTextFlags_CallbackAlways && keys->select == ImGui::GetActiveID()) {
    data->SelectAll();
    keys->select = 0;
  }
  return 0;  // Tab (completion) is the window's: it moves between the fields
}

void show_refused_paste(ImU32 colour) {
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  const float width = std::max(max.x - min.x, 320.0f);
  // Below the field, or above it when the window ends too soon below.
  constexpr float kNoteRoom = 90.0f;
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  if (max.y + kNoteRoom < viewport->WorkPos.y + viewport->WorkSize.y)
    ImGui::SetNextWindowPos(ImVec2(min.x, max.y + 2));
  else
    ImGui::SetNextWindowPos(ImVec2(min.x, min.y - 2), ImGuiCond_Always, ImVec2(0, 1));
  ImGui::SetNextWindowSize(ImVec2(width, 0));
  ImGui::BeginTooltip();
  ImGui::PushFont(family_font(Family::Proportional));
  ImGui::PushTextWrapPos(width - 16);
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  ImGui::TextUnformatted(kRefusedPaste);
  ImGui::PopStyleColor();
  ImGui::PopTextWrapPos();
  ImGui::PopFont();
  ImGui::EndTooltip();
}

}  // namespace

void begin_fields(FieldKeys& keys, ImU32 note_colour) {
  watch_pastes();
  keys.note_colour = note_colour;
  keys.order = std::move(keys.drawing);
  keys.drawing.clear();
  // A field that went away, or never takes the focus, holds no keys back.
  constexpr int kLongestFocusMove = 3;
  if (std::find(keys.order.begin(), keys.order.end(), keys.pending) == keys.order.end() ||
      ++keys.pending_frames > kLongestFocusMove)
    keys.pending = 0;
  ImGuiIO& io = ImGui::GetIO();
  const int tab = ImGui::GetKeyIndex(ImGuiKey_Tab);
  if (io.KeyCtrl || io.KeyAlt || !ImGui::IsKeyPressed(tab, true) || keys.order.empty()) return;
  // A second Tab before the field of the first holds focus goes on from that field.
  const ImGuiID from = keys.pending != 0 ? keys.pending : ImGui::GetActiveID() != 0 ? ImGui::GetActiveID() : keys.last;
  const auto at = std::find(keys.order.begin(), keys.order.end(), from);
  const std::size_t n = keys.order.size();
  std::size_t next = 0;
  if (at == keys.order.end())
    next = io.KeyShift ? n - 1 : 0;
  else
    next = (static_cast<std::size_t>(at - keys.order.begin()) + (io.KeyShift ? n - 1 : 1)) % n;
  keys.request = keys.select = keys.pending = keys.order[next];
  keys.pending_frames = 0;
}

bool enter_pressed() {
  return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), true) ||
         ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), true);
}

FieldEvents text_field(FieldKeys& keys, const char* id, std::string& text, float width, const char* hint, bool focus) {
  const ImGuiID field = ImGui::GetID(id);
  keys.drawing.push_back(field);
  if (focus) keys.select = field;
  if (keys.request == field || focus) {
    ImGui::SetKeyboardFocusHere();
    keys.request = 0;
  }
  ImGui::SetNextItemWidth(width);
  // The toolkit's own Tab would stay inside one panel; the fields' order spans them.
  ImGui::PushItemFlag(ImGuiItemFlags_NoTabStop, true);
  const ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackAlways | ImGuiInputTextFlags_CallbackCompletion;
  FieldEvents events;
  g_paste_brought_nothing = false;
  events.changed = hint != nullptr ? ImGui::InputTextWithHint(id, hint, &text, flags, &field_callback, &keys)
                                   : ImGui::InputText(id, &text, flags, &field_callback, &keys);
  ImGui::PopItemFlag();
  events.active = ImGui::IsItemActive();
  events.left = ImGui::IsItemDeactivated();
  events.entered = events.left && enter_pressed();
  if (events.active) keys.last = field;
  if (events.active && keys.pending == field) keys.pending = 0;
  if (events.active && g_paste_brought_nothing) keys.refused_paste = field;
  g_paste_brought_nothing = false;
  if (keys.refused_paste == field) {
    if (!events.active || events.changed)
      keys.refused_paste = 0;
    else
      show_refused_paste(keys.note_colour);
  }
  return events;
}

}  // namespace torvyn
