#pragma once
// Pastes on an X display read the clipboard over a connection and a window of
// their own. The window layer's reader, when the clipboard's owner does not
// answer within its wait, takes the clipboard over with an empty text: the
// user's copy would be lost once that program woke. This reader only asks,
// waits a bounded time and leaves the clipboard to its owner, so a later paste
// asks again.
#include <SDL_video.h>

#include <memory>
#include <string>

#include "app/fields.h"

namespace torvyn {

class X11Clipboard {
 public:
  // The reader for `window`; none when the window is not on an X display.
  static std::unique_ptr<X11Clipboard> for_window(SDL_Window* window);

  explicit X11Clipboard(std::string display_name);
  ~X11Clipboard();
  X11Clipboard(const X11Clipboard&) = delete;
  X11Clipboard& operator=(const X11Clipboard&) = delete;

  // The clipboard's text, or why none came; the text lives until the next read.
  PasteRead read();

 private:
  struct Connection;
  std::string display_name_;
  std::unique_ptr<Connection> x_;  // opened at the first paste, kept for late answers to land on
  std::string text_;
};

}  // namespace torvyn
