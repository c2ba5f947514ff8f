#pragma once
// Kept apart from the tests: the X library's macros clash with the test framework's names.
#include <string>

namespace torvyn {

// Asks a window to close as a window manager's close button does (WM_DELETE_WINDOW).
bool send_close(const std::string& display, unsigned long window);

}  // namespace torvyn
