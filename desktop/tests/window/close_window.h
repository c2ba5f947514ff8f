#pragma once
// Kept apart from the tests: the X library's macros clash with the test framework's names.
#include <string>

namespace torvyn {

// Asks a window to close as a window manager's close button does (WM_DELETE_WINDOW).
bool send_close(const std::string& display, unsigned long window);

// Turns off the server's own key repeat, which starts when a key stays down
// long enough: on a busy machine the test's tools may hold a key that long.
bool turn_off_key_repeat(const std::string& display);

}  // namespace torvyn
