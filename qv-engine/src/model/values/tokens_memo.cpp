/*
 * Compares two token lists exactly, length first and then token by token, so that TokensMemo
 * reuses a reading only for identical input.
 */
#include "values/tokens_memo.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace qv::ask {

namespace {

bool same_text(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

bool same_token(const Token& a, const Token& b) {
  // Every field, so that no reading kept by tokens outlives a change of one.
  static_assert(sizeof(Token) == 2 * sizeof(std::string) + sizeof(double) + 8, "a new field of Token joins same_token");
  // The number is compared by its bits because NaN never equals itself under ==, and a list with
  // any word would then never match its kept copy; 0.0 and -0.0 differ.
  return same_text(a.text, b.text) && same_text(a.lower, b.lower) && a.kind == b.kind &&
         a.space_before == b.space_before && a.line_before == b.line_before && a.unreadable == b.unreadable &&
         a.stopped == b.stopped && a.qualified == b.qualified && a.glued == b.glued &&
         a.after_set_aside == b.after_set_aside &&
         std::bit_cast<std::uint64_t>(a.number) == std::bit_cast<std::uint64_t>(b.number);
}

}  // namespace

bool same_tokens(const TokenList& a, const TokenList& b) {
  // The sizes must match first, since std::equal takes no end for b and would read past a shorter
  // one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same_token);
}

}  // namespace qv::ask
