/*
 * Puts the App together at start-up, leaving the preparation of model and search to a detached
 * thread so the caller need not wait.
 */
#include "app/create.h"

#include "app/style.h"
#include "threads/threads.h"
#include "search/engine_ask.h"

namespace torvyn {

bool choose_dark(const std::optional<std::string>& theme, bool fallback_dark) {
  if (theme == "dark") return true;
  if (theme == "light") return false;
  // An absent theme equals neither name, so it ends here too.
  return fallback_dark;
}

void warm_up() {
  model_table().front().model();
  (void)search_capabilities("energy", 1);
}

App create_app(const StartOptions& options) {
  install_fonts();
  const bool dark = choose_dark(options.theme, kFallbackDark);
  apply_theme(dark);
  App app = make_app(dark);
  spawn_detached(&warm_up);  // without it the index is built by the first search
  apply_start_options(app, options);
  return app;
}

}  // namespace torvyn
