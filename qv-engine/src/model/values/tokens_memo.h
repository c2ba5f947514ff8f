#pragma once
// Readings of a question's tokens kept by the tokens themselves: the readers
// ask the same of one question's tokens for every capability they try.
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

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

// A reading of a token list at some arguments (positions, a span), kept
// with the tokens and the arguments.
template <typename Args, typename Value>
struct ReadingAt {
  Args args;
  Value value;
};

template <typename Args, typename Value>
using TokensAtMemo = TokensMemo<std::vector<ReadingAt<Args, Value>>>;

// What `read` makes of `tokens` at `args`, read once and kept in `memo`.
// The reference holds until the next call on `memo`.
template <typename Args, typename Value, typename Read>
const Value& remembered_at(TokensAtMemo<Args, Value>& memo, const TokenList& tokens, const Args& args, Read&& read) {
  // Room for the readings at every value of a long question.
  constexpr std::size_t kMostReadings = 64;
  for (const ReadingAt<Args, Value>& kept : memo.kept(tokens)) {
    if (kept.args == args) return kept.value;
  }
  Value value = read();
  std::vector<ReadingAt<Args, Value>>& readings = memo.kept(tokens);  // anew: the reading may have read other tokens
  if (readings.size() >= kMostReadings) readings.clear();
  readings.push_back(ReadingAt<Args, Value>{args, std::move(value)});
  return readings.back().value;
}

}  // namespace qv::ask
