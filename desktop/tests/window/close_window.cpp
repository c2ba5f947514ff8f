/*
 * Sends single requests to an X server, each over a connection of its own that is closed before
 * returning; false when the display cannot be opened.
 */
#include "close_window.h"

#include <X11/Xlib.h>

namespace torvyn {

bool send_close(const std::string& display, unsigned long window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty mask the event goes to the client that created the window. Success means it was
  // sent, not that the window closed.
  const bool sent = XSendEvent(x, window, False, NoEventMask, &event) != 0;
  XFlush(x);
  XCloseDisplay(x);
  return sent;
}

bool turn_off_key_repeat(const std::string& display) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  XAutoRepeatOff(x);
  // Waits until the server has handled the request, so repeat is off on return.
  XSync(x, False);
  XCloseDisplay(x);
  return true;
}

}  // namespace torvyn
