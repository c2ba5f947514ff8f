#pragma once
// The application shell: one SDL2 window with an OpenGL 3 context, the
// toolkit's backends and the event loop.
#include <optional>
#include <string>

#include "cli.h"

namespace torvyn {

// Opens the main window, runs the application until the window closes and
// returns nothing; returns the reason when the window cannot be opened.
std::optional<std::string> run_window(const StartOptions& options);

}  // namespace torvyn
