#pragma once
// Start-up of the application once the window exists.
#include "app/app.h"
#include "cli.h"

namespace torvyn {

// Installs the fonts and theme, starts the warm-up thread and applies the start options.
App create_app(const StartOptions& options);

// The theme to start in: the option when it is exactly "dark" or "light", else the fallback.
bool choose_dark(const std::optional<std::string>& theme, bool fallback_dark);

// Builds the question index off the UI thread before the user needs it.
void warm_up();

}  // namespace torvyn
