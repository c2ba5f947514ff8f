#pragma once
// Readings of a question's tokens kept by the tokens themselves: the readers
// ask the same of one question's tokens for every capability they try.
#include <array>
#include <cstddef>
#include <utility>

#include "values/tokens.h"

namespace qv::ask {

// Whether two token lists are the same in every field of every token (a NaN
// number the same as a NaN): a reading kept for one list holds for the other.
bool same_tokens(const TokenList& a, const TokenList& b);

// What a reading made of the last few token lists it read (a thread's own).
// The reference holds until the next call.
template <typename Value>
class TokensMemo {
 public:
  template <typename Read>
  const Value& remembered(const TokenList& tokens, Read&& read) {
    for (Entry& entry : entries_) {
      if (entry.filled && same_tokens(entry.tokens, tokens)) return entry.value;
    }
    Value value = read();  // before a slot is taken: the reading may ask this memo of other tokens
    Entry& slot = entries_[next_];
    next_ = (next_ + 1) % kEntries;
    slot.tokens = tokens;
    slot.value = std::move(value);
    slot.filled = true;
    return slot.value;
  }

  // The value kept for these tokens, to add to; an empty one for tokens not
  // read before. The reference holds until the next call.
  Value& kept(const TokenList& tokens) {
    for (Entry& entry : entries_) {
      if (entry.filled && same_tokens(entry.tokens, tokens)) return entry.value;
    }
    Entry& slot = entries_[next_];
    next_ = (next_ + 1) % kEntries;
    slot.tokens = tokens;
    slot.value = Value{};
    slot.filled = true;
    return slot.value;
  }

 private:
  // A question's own tokens and the few clauses cut from it.
  static constexpr std::size_t kEntries = 4;
  struct Entry {
    TokenList tokens;
    Value value{};
    bool filled = false;
  };
  std::array<Entry, kEntries> entries_{};
  std::size_t next_ = 0;
};

}  // namespace qv::ask
