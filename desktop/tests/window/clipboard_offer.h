#pragma once
// Kept apart from the tests: the X library's macros clash with the test framework's names.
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

 private:
  struct Owner;
  std::unique_ptr<Owner> owner_;
};

}  // namespace torvyn
