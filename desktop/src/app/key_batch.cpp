#include "app/key_batch.h"

#include <algorithm>

namespace torvyn {
namespace {

bool is_key_or_text(const SDL_Event& event) {
  return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT ||
         event.type == SDL_TEXTEDITING;
}

}  // namespace

std::vector<SDL_Event> take_frame_events(std::vector<SDL_Event>& pending) {
  std::vector<SDL_Event> now, held;
  std::vector<SDL_Scancode> pressed;
  bool holding = false;
  for (const SDL_Event& event : pending) {
    if (holding && is_key_or_text(event)) {
      held.push_back(event);
      continue;
    }
    if (event.type == SDL_KEYDOWN) pressed.push_back(event.key.keysym.scancode);
    if (event.type == SDL_KEYUP &&
        std::find(pressed.begin(), pressed.end(), event.key.keysym.scancode) != pressed.end()) {
      holding = true;
      held.push_back(event);
      continue;
    }
    now.push_back(event);
  }
  pending = std::move(held);
  return now;
}

}  // namespace torvyn
