#pragma once
// Kept apart from the tests: the X library's macros clash with the test framework's names.
#include <sys/types.h>

#include <memory>
#include <string>

namespace torvyn {

// Owns the clipboard of an X display with a text, as a program that copied it
// does, and hands the text to every program that pastes it while it lives.
class ClipboardOffer {
 public:
  // `part`: when not 0, a text longer than that many bytes is handed over in
  // parts of that size, as programs that copy large texts do; else whole, at once.
  // `answers`: false for an owner that hangs, taking requests and never answering them.
  ClipboardOffer(const std::string& display, std::string text, std::size_t part = 0, bool answers = true);
  ~ClipboardOffer();
  ClipboardOffer(const ClipboardOffer&) = delete;
  ClipboardOffer& operator=(const ClipboardOffer&) = delete;

  // False when the display could not be opened or the clipboard not taken.
  bool offered() const;
  // The window that holds the clipboard.
  unsigned long window() const;

 private:
  struct Owner;
  std::unique_ptr<Owner> owner_;
};

// A program of its own that owns the clipboard of an X display with a text,
// which the test can stop and let go on, as a program that stalls (stopped,
// busy, swapping) and wakes again.
class ClipboardOwnerProcess {
 public:
  ClipboardOwnerProcess(const std::string& display, const std::string& text);
  ~ClipboardOwnerProcess();
  ClipboardOwnerProcess(const ClipboardOwnerProcess&) = delete;
  ClipboardOwnerProcess& operator=(const ClipboardOwnerProcess&) = delete;

  // False when the program did not start or could not take the clipboard.
  bool offered() const { return window_ != 0; }
  void stop();
  void wake();
  // True while the program's window holds the display's clipboard.
  bool holds_clipboard() const;

 private:
  std::string display_;
  pid_t pid_ = -1;
  int live_ = -1;  // the program ends when this pipe closes
  unsigned long window_ = 0;
};

}  // namespace torvyn
