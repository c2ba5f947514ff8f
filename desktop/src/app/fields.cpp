#include "app/fields.h"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>

#include "app/style.h"
#include "text/text_util.h"

namespace torvyn {
namespace {

// The clipboard reader the toolkit was given, the one pastes use instead when
// set, and why the last paste brought no text.
const char* (*g_window_clipboard)(void*) = nullptr;
std::function<PasteRead()> g_paste_reader;
RefusedPaste g_paste_refused = RefusedPaste::None;

const char* read_clipboard(void* user_data) {
  const PasteRead read = g_paste_reader ? g_paste_reader()
                                        : PasteRead{g_window_clipboard != nullptr ? g_window_clipboard(user_data) : nullptr};
  if (read.text != nullptr && *read.text != '\0')
    g_paste_refused = RefusedPaste::None;
  else
    g_paste_refused = read.why != RefusedPaste::None ? read.why : RefusedPaste::NoText;
  return read.text;
}

// The toolkit asks for the clipboard only to paste into the field being edited.
void watch_pastes() {
  ImGuiIO& io = ImGui::GetIO();
  if (io.GetClipboardTextFn == &read_clipboard) return;
  g_window_clipboard = io.GetClipboardTextFn;
  io.GetClipboardTextFn = &read_clipboard;
}

// What a field's callback works on.
struct FieldEdit {
  FieldKeys* keys;
  std::string* text;
};

int field_callback(ImGuiInputTextCallbackData* data) {
  auto* edit = static_cast<FieldEdit*>(data->UserData);
  FieldKeys* keys = edit->keys;
  if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
    // The toolkit writes into the string's own buffer, grown as it asks.
    edit->text->resize(static_cast<std::size_t>(data->BufTextLen));
    data->Buf = edit->text->data();
    return 0;
  }
  if (data->EventFlag == ImGuiInputTextFlags_CallbackAlways && keys->select == ImGui::GetActiveID()) {
    data->SelectAll();
    keys->select = 0;
  }
  if (data->EventFlag == ImGuiInputTextFlags_CallbackAlways && keys->new_line == ImGui::GetActiveID()) {
    if (data->HasSelection()) {
      const int from = std::min(data->SelectionStart, data->SelectionEnd);
      data->DeleteChars(from, std::abs(data->SelectionEnd - data->SelectionStart));
      data->CursorPos = from;
    }
    data->InsertChars(data->CursorPos, "\n");
    data->SelectionStart = data->SelectionEnd = data->CursorPos;
    keys->new_line = 0;
  }
  return 0;  // Tab (completion) is the window's: it moves between the fields
}

// Marks a key press of this frame as seen, so the field does not act on it.
void consume_key(int key) { ImGui::GetIO().KeysDownDuration[key] = 1e-6f; }

void show_refused_paste(std::string_view note, ImU32 colour) {
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  // As wide as the field, at least 320 points, and inside the window: moved
  // left from the field's edge where the window ends too soon on the right.
  const float room = widest_note(viewport->WorkSize.x);
  const float width = std::min(std::max(max.x - min.x, 320.0f), room);
  const float right_edge = viewport->WorkPos.x + (viewport->WorkSize.x + room) / 2.0f;
  const float x = std::max(std::min(min.x, right_edge - width), viewport->WorkPos.x + (viewport->WorkSize.x - room) / 2.0f);
  // Below the field, or above it when the window ends too soon below.
  constexpr float kNoteRoom = 90.0f;
  if (max.y + kNoteRoom < viewport->WorkPos.y + viewport->WorkSize.y)
    ImGui::SetNextWindowPos(ImVec2(x, max.y + 2));
  else
    ImGui::SetNextWindowPos(ImVec2(x, min.y - 2), ImGuiCond_Always, ImVec2(0, 1));
  ImGui::SetNextWindowSize(ImVec2(width, 0));
  ImGui::BeginTooltip();
  ImGui::PushFont(family_font(Family::Proportional));
  ImGui::PushTextWrapPos(width - 16);
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  ImGui::TextUnformatted(note.data(), note.data() + note.size());
  ImGui::PopStyleColor();
  ImGui::PopTextWrapPos();
  ImGui::PopFont();
  ImGui::EndTooltip();
}

}  // namespace

void read_pastes_with(std::function<PasteRead()> reader) { g_paste_reader = std::move(reader); }

void begin_fields(FieldKeys& keys, ImU32 note_colour) {
  watch_pastes();
  // Keys repeat only as the desktop repeats them (the shell makes each repeat
  // a press). The toolkit's own repeat counts the time a key is held: a frame
  // slowed by a busy machine would repeat a key held over it, and a Tab held
  // while the focus moves would move it on and on.
  ImGui::GetIO().KeyRepeatDelay = FLT_MAX;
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
  consume_key(tab);  // a box that takes tabs types none for it
}

bool enter_pressed() {
  return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), true) ||
         ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), true);
}

namespace {

// A field or, with `box_lines` above 0, a box that many lines tall.
FieldEvents edit_text(FieldKeys& keys, const char* id, std::string& text, float width, const char* hint, bool focus,
                      int box_lines, FieldTakes takes) {
  const ImGuiID field = ImGui::GetID(id);
  keys.drawing.push_back(field);
  if (focus) {
    // What is typed while the focus moves here waits for it.
    keys.select = keys.pending = field;
    keys.pending_frames = 0;
  }
  if (keys.request == field || focus) {
    ImGui::SetKeyboardFocusHere();
    keys.request = 0;
  }
  const bool box = box_lines > 0;
  // Shift+Enter in a box types a new line where Enter would end the editing.
  if (box && ImGui::GetActiveID() == field && ImGui::GetIO().KeyShift && !ImGui::GetIO().KeyCtrl && enter_pressed()) {
    consume_key(ImGui::GetKeyIndex(ImGuiKey_Enter));
    consume_key(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter));
    keys.new_line = field;
  }
  // The toolkit's own Tab would stay inside one panel; the fields' order spans them.
  ImGui::PushItemFlag(ImGuiItemFlags_NoTabStop, true);
  // A box takes the tabs of a paste; the Tab key still moves between the fields (`begin_fields`).
  ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackAlways | ImGuiInputTextFlags_CallbackResize;
  // The toolkit keeps this flag among its internal ones, in an enumeration of its own.
  constexpr ImGuiInputTextFlags kMultiline = ImGuiInputTextFlags_Multiline;
  flags |= box ? kMultiline | ImGuiInputTextFlags_CtrlEnterForNewLine | ImGuiInputTextFlags_AllowTabInput
               : ImGuiInputTextFlags_CallbackCompletion;
  const ImGuiStyle& style = ImGui::GetStyle();
  const ImVec2 size(width, box ? ImGui::GetFontSize() * static_cast<float>(box_lines) + style.FramePadding.y * 2 : 0);
  if (!box) ImGui::SetNextItemWidth(width);
  FieldEvents events;
  g_paste_refused = RefusedPaste::None;
  FieldEdit edit{&keys, &text};
  events.changed = ImGui::InputTextEx(id, hint, text.data(), static_cast<int>(text.capacity()) + 1, size, flags,
                                      &field_callback, &edit);
  ImGui::PopItemFlag();
  events.active = ImGui::IsItemActive();
  events.left = ImGui::IsItemDeactivated();
  events.entered = events.left && enter_pressed();
  if (!events.active && keys.new_line == field) keys.new_line = 0;
  if (events.active) keys.last = field;
  if (events.active && keys.pending == field) keys.pending = 0;
  if (events.active && g_paste_refused != RefusedPaste::None) {
    keys.refused_paste = field;
    keys.refused_why = g_paste_refused;
  }
  g_paste_refused = RefusedPaste::None;
  if (keys.refused_paste == field) {
    if (!events.active || events.changed)
      keys.refused_paste = 0;
    else
      show_refused_paste(refused_paste_note(keys.refused_why, takes), keys.note_colour);
  }
  return events;
}

}  // namespace

FieldEvents text_field(FieldKeys& keys, const char* id, std::string& text, float width, const char* hint, bool focus,
                       FieldTakes takes) {
  return edit_text(keys, id, text, width, hint, focus, 0, takes);
}

FieldEvents text_box(FieldKeys& keys, const char* id, std::string& text, float width, const char* hint,
                     int most_lines) {
  return edit_text(keys, id, text, width, hint, false, std::clamp(line_count(text), 1, std::max(most_lines, 1)),
                   FieldTakes::Words);
}

std::string refused_paste_note(RefusedPaste why, FieldTakes takes) {
  // What to copy instead, in the words of what the field takes.
  const bool many = takes == FieldTakes::Values;
  const std::string_view thing = takes == FieldTakes::Words    ? "the text"
                                 : takes == FieldTakes::Values ? "the values"
                                 : takes == FieldTakes::Value  ? "the value"
                                                               : "the unit";
  const std::string_view it = many ? "them" : "it";
  switch (why) {
    case RefusedPaste::NoAnswer:
      return "Nothing was pasted: the program that holds the clipboard did not hand it over within a second. "
             "The clipboard is left to it: paste again once it answers.";
    case RefusedPaste::Empty:
      return qv::concat({"Nothing was pasted: nothing was copied (the clipboard is empty). Copy ", thing,
                         " first, then paste ", it, "."});
    case RefusedPaste::NotText:
      return qv::concat({"Nothing was pasted: what was copied is not text (an image or a file, perhaps). Copy ",
                         thing, " as text, then paste ", it, "."});
    case RefusedPaste::TooLarge: {
      const std::string_view instead = takes == FieldTakes::Words    ? "copy a shorter text"
                                       : takes == FieldTakes::Values ? "copy fewer values"
                                       : takes == FieldTakes::Value  ? "copy the value alone"
                                                                     : "copy the unit alone";
      return qv::concat({"Nothing was pasted: the copy is too large to paste here; ", instead, "."});
    }
    case RefusedPaste::Unreadable:
      return "Nothing was pasted: the clipboard could not be read. Paste again.";
    case RefusedPaste::NoText:
    case RefusedPaste::None: break;
  }
  return qv::concat({"Nothing was pasted: the clipboard holds no text (nothing was copied, or what was copied is "
                     "not text). Copy ",
                     thing, ", then paste ", it, "."});
}

int line_count(std::string_view text) {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace torvyn
