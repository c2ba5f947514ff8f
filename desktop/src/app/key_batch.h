#pragma once
// Keeps quick key presses and the order of input: the toolkit reads key state
// once per frame, so a key pressed and released between two frames would never
// be seen as pressed, and a click and the keys typed just before it, seen in
// one frame, would be handled click first.
#include <SDL_events.h>

#include <vector>

namespace torvyn {

// Takes the events of this frame out of `pending`, in order, and leaves in it
// those held for the next frame: from the first event that the toolkit could
// not tell apart from an earlier one of the same batch (a key release after a
// key press, a mouse button after a key or text, a key or text after a mouse
// button), every later event waits, so events are handled in the order they came.
// With `keys_wait` (a field is about to take the keyboard focus), every key or
// text event and all after it wait, so what is typed reaches that field.
std::vector<SDL_Event> take_frame_events(std::vector<SDL_Event>& pending, bool keys_wait = false);

}  // namespace torvyn
