#pragma once
// The window's text fields: one keyboard order across the panels (the ask
// box, the search field, then the form), Tab that selects the text of the
// field it enters, Enter from either Enter key, and a paste that brings no
// text said so under its field instead of being dropped without a word.
#include <imgui.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace torvyn {

// Why a paste brought no text.
enum class RefusedPaste {
  None,
  Empty,       // nothing was copied: the clipboard has no owner, or an empty text
  NotText,     // what was copied is not text (an image, a file)
  TooLarge,    // the copy is handed over in parts, as very large ones are
  NoText,      // the window layer gave no text and says no more: empty or not text
  NoAnswer,    // the program holding the clipboard did not hand it over within the wait
  Unreadable,  // the clipboard could not be asked at all
};

// What a paste read from the clipboard: its text, or why none came.
struct PasteRead {
  const char* text = nullptr;  // lives until the next read
  RefusedPaste why = RefusedPaste::None;
};

// Pastes read the clipboard through `reader` from now on; an empty one puts
// back the toolkit's own reader, whose empty text tells no more than NoText.
void read_pastes_with(std::function<PasteRead()> reader);

// What a field takes, for the words of its notes.
enum class FieldTakes {
  Words,   // the ask box and the search field
  Values,  // a list or a matrix
  Value,   // one value
  Unit,    // a unit box
};

// What the fields keep between frames; owned by the App.
struct FieldKeys {
  ImGuiID new_line = 0;          // the box that takes a new line at its cursor (Shift+Enter)
  std::vector<ImGuiID> order;    // the fields of the last frame, in keyboard order
  std::vector<ImGuiID> drawing;  // the fields of this frame so far
  ImGuiID last = 0;              // the field edited last
  ImGuiID request = 0;           // the field that Tab moves to, until it asks for focus
  ImGuiID pending = 0;           // the field Tab moved to, until it is being edited
  int pending_frames = 0;        // frames since Tab moved to it
  ImGuiID select = 0;            // the field whose text is selected once it is entered
  ImGuiID refused_paste = 0;     // the field whose paste brought no text
  RefusedPaste refused_why = RefusedPaste::None;
  ImU32 note_colour = 0;         // the colour of that field's note
};

// Starts a frame's fields: Tab or Shift+Tab (without Ctrl or Alt) moves to the
// next or previous field of the last frame's order, wrapping at the ends.
// `note_colour` is the theme's colour for what went wrong.
void begin_fields(FieldKeys& keys, ImU32 note_colour);

// True from a Tab until the field it moved to takes keys: the toolkit hands
// that field no keys in the frame it starts editing.
inline bool focus_moving(const FieldKeys& keys) { return keys.pending != 0; }

// A press of Enter or of the keypad's Enter in this frame.
bool enter_pressed();

struct FieldEvents {
  bool changed = false;  // the text was edited in this frame
  bool entered = false;  // Enter ended the editing
  bool active = false;   // the field is being edited
  bool left = false;     // the editing ended in this frame
};

// A single-line text field `width` points wide showing `hint` while empty;
// `focus` asks for keyboard focus with the text selected.
FieldEvents text_field(FieldKeys& keys, const char* id, std::string& text, float width, const char* hint,
                       bool focus = false, FieldTakes takes = FieldTakes::Words);

// A text box that keeps the lines and tabs of a paste: Enter ends the editing
// as in a field, Shift+Enter types a new line. It is as tall as its text, one
// line as a field is, up to `most_lines`, and scrolls beyond that.
FieldEvents text_box(FieldKeys& keys, const char* id, std::string& text, float width, const char* hint,
                     int most_lines);

// The lines a text shows, at least one.
int line_count(std::string_view text);

// The note shown under a field whose paste brought nothing, in the words of what the field takes.
std::string refused_paste_note(RefusedPaste why, FieldTakes takes);

}  // namespace torvyn
