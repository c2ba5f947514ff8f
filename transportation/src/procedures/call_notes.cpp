/*
 * Keeps each thread's open CallNotes as a linked stack, so scopes must close in reverse order of
 * opening.
 */
#include "procedures/call_notes.h"

namespace transport {

namespace {

thread_local CallNotes* open_notes = nullptr;

}  // namespace

CallNotes::CallNotes() : outer_(open_notes) { open_notes = this; }

CallNotes::~CallNotes() { open_notes = outer_; }

void note_for_answer(std::string text) {
  if (open_notes != nullptr) open_notes->notes_.push_back(std::move(text));
}

}  // namespace transport
