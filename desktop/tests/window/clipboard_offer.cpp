#include "clipboard_offer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace torvyn {

struct ClipboardOffer::Owner {
  std::string display_name;
  std::string text;
  Display* x = nullptr;
  Window window = 0;
  Atom clipboard = 0, targets = 0, utf8 = 0, incr = 0;
  std::thread server;
  std::size_t part = 0;  // the largest part one request carries; 0: the whole text at once
  bool answers = true;
  // The paste being handed over in parts: where, and how far it has come.
  Window requestor = 0;
  Atom property = 0, target = 0;
  std::size_t sent = 0;
  bool sending = false;

  // Answers one paste request: the list of forms offered, or the text itself.
  void answer(const XSelectionRequestEvent& request) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;  // refused unless a form below fits
    const Atom property = request.property != None ? request.property : request.target;
    if (request.target == targets) {
      const Atom offered[] = {targets, utf8, XA_STRING};
      XChangeProperty(x, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 3);
      reply.xselection.property = property;
    } else if ((request.target == utf8 || request.target == XA_STRING) && part != 0 && text.size() > part) {
      // The size first; each part follows once the reader has taken the one before.
      const long size = static_cast<long>(text.size());
      XSelectInput(x, request.requestor, PropertyChangeMask);
      XChangeProperty(x, request.requestor, property, incr, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&size), 1);
      requestor = request.requestor, this->property = property, target = request.target;
      sent = 0, sending = true;
      reply.xselection.property = property;
    } else if (request.target == utf8 || request.target == XA_STRING) {
      XChangeProperty(x, request.requestor, property, request.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
      reply.xselection.property = property;
    }
    XSendEvent(x, request.requestor, False, NoEventMask, &reply);
    XFlush(x);
  }

  // The next part of a paste handed over in parts, once the reader deleted the last.
  void send_part(const XPropertyEvent& event) {
    if (!sending || event.window != requestor || event.atom != property || event.state != PropertyDelete) return;
    const std::size_t n = std::min(part, text.size() - sent);
    XChangeProperty(x, requestor, property, target, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data() + sent), static_cast<int>(n));
    sent += n;
    sending = n > 0;  // an empty part ends the paste
    XFlush(x);
  }

  // Serves paste requests until the test ends it through `stop`: a pipe of
  // its own, so ending depends on nothing the X server or a paster does.
  void serve() {
    const int connection = ConnectionNumber(x);
    for (;;) {
      while (XPending(x) > 0) {
        XEvent event;
        XNextEvent(x, &event);
        if (event.type == SelectionRequest && answers) answer(event.xselectionrequest);
        if (event.type == PropertyNotify) send_part(event.xproperty);
      }
      pollfd watched[2] = {{connection, POLLIN, 0}, {stop[0], POLLIN, 0}};
      if (poll(watched, 2, -1) < 0 && errno != EINTR) return;
      if (watched[1].revents != 0) return;
      if ((watched[0].revents & (POLLERR | POLLHUP)) != 0) return;  // the server went away
    }
  }
  int stop[2] = {-1, -1};
};

ClipboardOffer::ClipboardOffer(const std::string& display, std::string text, std::size_t part, bool answers)
    : owner_(std::make_unique<Owner>()) {
  Owner& o = *owner_;
  o.part = part;
  o.answers = answers;
  o.display_name = display;
  o.text = std::move(text);
  o.x = XOpenDisplay(display.c_str());
  if (o.x == nullptr) return;
  o.window = XCreateSimpleWindow(o.x, DefaultRootWindow(o.x), 0, 0, 1, 1, 0, 0, 0);
  o.clipboard = XInternAtom(o.x, "CLIPBOARD", False);
  o.targets = XInternAtom(o.x, "TARGETS", False);
  o.utf8 = XInternAtom(o.x, "UTF8_STRING", False);
  o.incr = XInternAtom(o.x, "INCR", False);
  XSetSelectionOwner(o.x, o.clipboard, o.window, CurrentTime);
  XSync(o.x, False);
  if (XGetSelectionOwner(o.x, o.clipboard) != o.window || pipe(o.stop) != 0) return;
  o.server = std::thread([&o] { o.serve(); });
}

ClipboardOffer::~ClipboardOffer() {
  Owner& o = *owner_;
  if (o.server.joinable()) {
    const char end = 0;
    while (write(o.stop[1], &end, 1) < 0 && errno == EINTR) {
    }
    o.server.join();
  }
  for (int fd : o.stop)
    if (fd >= 0) close(fd);
  if (o.x == nullptr) return;
  XDestroyWindow(o.x, o.window);
  XCloseDisplay(o.x);
}

bool ClipboardOffer::offered() const { return owner_->server.joinable(); }

unsigned long ClipboardOffer::window() const { return owner_->window; }

ClipboardOwnerProcess::ClipboardOwnerProcess(const std::string& display, const std::string& text) : display_(display) {
  int ready[2], live[2];
  if (pipe(ready) != 0) return;
  if (pipe(live) != 0) {
    close(ready[0]), close(ready[1]);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    // The owner: says which window holds the clipboard (0: none), then serves
    // until the test closes its end of the pipe.
    close(ready[0]), close(live[1]);
    {
      ClipboardOffer offer(display, text);
      const unsigned long window = offer.offered() ? offer.window() : 0;
      if (write(ready[1], &window, sizeof window) != sizeof window) _exit(1);
      char c;
      while (read(live[0], &c, 1) < 0 && errno == EINTR) {
      }
    }
    _exit(0);
  }
  close(ready[1]), close(live[0]);
  live_ = live[1];
  unsigned long window = 0;
  if (pid_ > 0 && read(ready[0], &window, sizeof window) == sizeof window) window_ = window;
  close(ready[0]);
}

ClipboardOwnerProcess::~ClipboardOwnerProcess() {
  if (live_ >= 0) close(live_);
  if (pid_ <= 0) return;
  kill(pid_, SIGCONT);
  int status = 0;
  waitpid(pid_, &status, 0);
}

void ClipboardOwnerProcess::stop() { kill(pid_, SIGSTOP); }

void ClipboardOwnerProcess::wake() { kill(pid_, SIGCONT); }

bool ClipboardOwnerProcess::holds_clipboard() const {
  Display* x = XOpenDisplay(display_.c_str());
  if (x == nullptr) return false;
  const bool holds = window_ != 0 && XGetSelectionOwner(x, XInternAtom(x, "CLIPBOARD", False)) == window_;
  XCloseDisplay(x);
  return holds;
}

}  // namespace torvyn
