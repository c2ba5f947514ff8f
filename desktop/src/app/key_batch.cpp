#include "app/key_batch.h"

#include <algorithm>

namespace torvyn {
namespace {

bool is_key_or_text(const SDL_Event& event) {
  return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT ||
         event.type == SDL_TEXTEDITING;
}

bool is_mouse_button(const SDL_Event& event) {
  return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
}

// What the events taken so far in a frame hold.
struct Batch {
  bool key_pressed = false, typed = false, clicked = false;
  std::vector<SDL_Scancode> released;

  // A release after a press, of that key or of a modifier held with it, would
  // undo the press before the frame sees it. A click ends the text field that
  // keys typed before it were going to (their text would be lost or land in the
  // clicked field), and keys after a click would reach the field before it holds focus.
  // A press after a release, of that key, would join a press held over from
  // an earlier frame and never be seen as a press of its own.
  bool must_wait(const SDL_Event& event) const {
    return (key_pressed && event.type == SDL_KEYUP) || (event.type == SDL_KEYDOWN && was_released(event)) ||
           (typed && is_mouse_button(event)) || (clicked && is_key_or_text(event));
  }
  bool was_released(const SDL_Event& event) const {
    return std::find(released.begin(), released.end(), event.key.keysym.scancode) != released.end();
  }
  void take(const SDL_Event& event) {
    key_pressed = key_pressed || event.type == SDL_KEYDOWN;
    if (event.type == SDL_KEYUP) released.push_back(event.key.keysym.scancode);
    typed = typed || is_key_or_text(event);
    clicked = clicked || is_mouse_button(event);
  }
};

}  // namespace

std::vector<SDL_Event> take_frame_events(std::vector<SDL_Event>& pending, bool keys_wait) {
  std::vector<SDL_Event> now;
  Batch batch;
  batch.clicked = keys_wait;  // keys wait as they do after a click
  std::size_t taken = 0;
  for (; taken < pending.size() && !batch.must_wait(pending[taken]); ++taken) {
    batch.take(pending[taken]);
    now.push_back(pending[taken]);
  }
  pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(taken));
  return now;
}

}  // namespace torvyn
