#include "app/x11_clipboard.h"

#include <SDL_events.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <optional>

// The X library's "None" would stand for the fields' own word.
constexpr unsigned long kXNone = None;
#undef None

namespace torvyn {
namespace {

// As long as the window layer's own wait: a busy owner gets the same chance.
constexpr std::chrono::milliseconds kOwnerWait{1000};
// How often, while waiting, the window answers requests for its own copies:
// the clipboard may be this program's, copied from one of its fields.
constexpr int kLookMs = 10;

// A text of the X string form (Latin-1) in UTF-8.
std::string utf8_of_latin1(const unsigned char* text, unsigned long n) {
  std::string out;
  out.reserve(n);
  for (unsigned long i = 0; i < n; ++i) {
    const unsigned char c = text[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

struct X11Clipboard::Connection {
  Display* x = nullptr;
  Window window = 0;
  Atom clipboard = 0, utf8 = 0, incr = 0, property = 0;

  ~Connection() {
    if (x == nullptr) return;
    if (window != 0) XDestroyWindow(x, window);
    XCloseDisplay(x);
  }

  // Answers that arrived after their paste gave up are not the next paste's.
  void drop_late_answers() {
    while (XPending(x) > 0) {
      XEvent event;
      XNextEvent(x, &event);
    }
  }

  // The owner's answer to the request just sent; none when it gave none within the wait.
  std::optional<XSelectionEvent> answer() {
    const auto deadline = std::chrono::steady_clock::now() + kOwnerWait;
    for (;;) {
      while (XPending(x) > 0) {
        XEvent event;
        XNextEvent(x, &event);
        if (event.type == SelectionNotify && event.xselection.requestor == window &&
            event.xselection.selection == clipboard)
          return event.xselection;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) return std::nullopt;
      SDL_PumpEvents();
      pollfd watched{ConnectionNumber(x), POLLIN, 0};
      poll(&watched, 1, static_cast<int>(std::min<long long>(left, kLookMs)));
    }
  }
};

std::unique_ptr<X11Clipboard> X11Clipboard::for_window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
      info.info.x11.display == nullptr)
    return nullptr;
  return std::make_unique<X11Clipboard>(DisplayString(info.info.x11.display));
}

X11Clipboard::X11Clipboard(std::string display_name) : display_name_(std::move(display_name)) {}

X11Clipboard::~X11Clipboard() = default;

PasteRead X11Clipboard::read() {
  if (!x_) {
    auto c = std::make_unique<Connection>();
    c->x = XOpenDisplay(display_name_.c_str());
    if (c->x == nullptr) return PasteRead{"", RefusedPaste::Unreadable};
    c->window = XCreateSimpleWindow(c->x, DefaultRootWindow(c->x), 0, 0, 1, 1, 0, 0, 0);
    c->clipboard = XInternAtom(c->x, "CLIPBOARD", False);
    c->utf8 = XInternAtom(c->x, "UTF8_STRING", False);
    c->incr = XInternAtom(c->x, "INCR", False);
    c->property = XInternAtom(c->x, "TORVYN_PASTE", False);
    x_ = std::move(c);
  }
  Connection& c = *x_;
  if (XGetSelectionOwner(c.x, c.clipboard) == kXNone) return PasteRead{"", RefusedPaste::Empty};
  c.drop_late_answers();
  // UTF-8 first; an owner that refuses it may still give the older string form.
  for (const Atom form : {c.utf8, static_cast<Atom>(XA_STRING)}) {
    XDeleteProperty(c.x, c.window, c.property);
    XConvertSelection(c.x, c.clipboard, form, c.property, c.window, CurrentTime);
    XFlush(c.x);
    const std::optional<XSelectionEvent> answer = c.answer();
    if (!answer) return PasteRead{"", RefusedPaste::NoAnswer};
    if (answer->property == kXNone) continue;
    Atom type = kXNone;
    int bits = 0;
    unsigned long n = 0, more = 0;
    unsigned char* data = nullptr;
    // Not deleted: for a copy handed over in parts that would ask for the first part.
    if (XGetWindowProperty(c.x, c.window, c.property, 0, INT_MAX / 4, False, AnyPropertyType, &type, &bits, &n, &more,
                           &data) != Success)
      return PasteRead{"", RefusedPaste::Unreadable};
    RefusedPaste why = RefusedPaste::None;
    if (type == c.incr || more > 0) {
      why = RefusedPaste::TooLarge;
    } else if (bits != 8 || (type != c.utf8 && type != XA_STRING)) {
      why = RefusedPaste::NotText;
    } else if (n == 0) {
      why = RefusedPaste::Empty;
    } else {
      text_ = type == XA_STRING ? utf8_of_latin1(data, n) : std::string(reinterpret_cast<const char*>(data), n);
    }
    if (data != nullptr) XFree(data);
    if (why != RefusedPaste::None) return PasteRead{"", why};
    return PasteRead{text_.c_str(), RefusedPaste::None};
  }
  return PasteRead{"", RefusedPaste::NotText};
}

}  // namespace torvyn
