#pragma once
// What a procedure finds true of one call that its answer should say beside
// the assumptions it always makes ("the attractions were scaled to the
// productions' sum" only when they were). The dispatcher gathers the notes
// around each call.
#include <string>
#include <utility>
#include <vector>

namespace transport {

// Gathers the notes made on this thread while it is open; of several open
// at once, the one opened last.
class CallNotes {
 public:
  CallNotes();
  ~CallNotes();
  CallNotes(const CallNotes&) = delete;
  CallNotes& operator=(const CallNotes&) = delete;

  bool empty() const { return notes_.empty(); }
  std::vector<std::string> take() { return std::move(notes_); }

 private:
  friend void note_for_answer(std::string text);
  std::vector<std::string> notes_;
  CallNotes* outer_;
};

// Adds the text to this thread's open CallNotes; with none open (a procedure
// called directly) it is dropped.
void note_for_answer(std::string text);

}  // namespace transport
