#pragma once
// Keeps quick key presses: the toolkit reads key state once per frame, so a
// key pressed and released between two frames would never be seen as pressed.
#include <SDL_events.h>

#include <vector>

namespace torvyn {

// Takes the events of this frame out of `pending`, in order, and leaves in it
// those held for the next frame: from the first key release that follows a key
// press in this same batch, every later key and text event waits one frame.
std::vector<SDL_Event> take_frame_events(std::vector<SDL_Event>& pending);

}  // namespace torvyn
