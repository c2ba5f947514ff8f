#pragma once
// Unicode white space and case for the readers of inputs.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace qv {

// Without leading and trailing White_Space characters.
std::string_view trim_white_space(std::string_view text);
// Without leading White_Space characters.
std::string_view trim_leading_white_space(std::string_view text);
// Full Unicode lowercase; text that is not valid UTF-8 is lowered in ASCII only.
std::string lower_text(std::string_view text);
// The pieces joined, built by appending (one allocation, and none of the
// insert-at-front forms that upset GCC's -Wrestrict at -O3).
std::string concat(std::initializer_list<std::string_view> pieces);

// "temperature_difference" as "temperature difference".
std::string underscores_as_spaces(std::string_view name);

// Every U+2212 MINUS SIGN written as "-".
std::string replace_minus_signs(std::string_view text);

// Whether two short texts (symbols, unit texts, kind names) are the same
// bytes. They are a few bytes long, so a plain loop costs less than a call
// to memcmp.
inline bool same_short_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Hashes a text as a view: a map keyed by strings with this hash and
// std::equal_to<> looks a text up without making a string of it.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// What was read of short texts asked for again and again (the model's
// meanings, names and phrases), kept by text.
template <typename Value>
using TextMemo = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

// What `read` makes of `text`, read once and kept in `memo` (a thread's own),
// which is emptied when full. The reference holds until the next call on `memo`.
template <typename Value, typename Read>
const Value& remembered(TextMemo<Value>& memo, std::string_view text, Read&& read) {
  // Room for every text of the model with the question's own beside them:
  // a memo emptied within one question reads them all again every question.
  constexpr std::size_t kMostRemembered = 16384;
  if (auto found = memo.find(text); found != memo.end()) return found->second;
  if (memo.size() >= kMostRemembered) memo.clear();
  std::string key(text);
  Value value = read(key);
  return memo.emplace(std::move(key), std::move(value)).first->second;
}

}  // namespace qv
