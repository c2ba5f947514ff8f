#include "app/key_batch.h"

namespace torvyn {
namespace {

bool is_key_or_text(const SDL_Event& event) {
  return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT ||
         event.type == SDL_TEXTEDITING;
}

}  // namespace

std::vector<SDL_Event> take_frame_events(std::vector<SDL_Event>& pending) {
  std::vector<SDL_Event> now, held;
  bool pressed = false, holding = false;
  for (const SDL_Event& event : pending) {
    // A release after a press, of that key or of a modifier held with it, would
    // undo the press before the frame sees it.
    holding = holding || (pressed && event.type == SDL_KEYUP);
    if (holding && is_key_or_text(event)) {
      held.push_back(event);
      continue;
    }
    pressed = pressed || event.type == SDL_KEYDOWN;
    now.push_back(event);
  }
  pending = std::move(held);
  return now;
}

}  // namespace torvyn
