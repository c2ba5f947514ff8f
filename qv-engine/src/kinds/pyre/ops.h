#pragma once
// The operations of a Pattern on a Str subject: match, search, fullmatch,
// split, sub and findall. Positions are characters; spans inside are bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "py/value.h"

namespace qv {

enum class MatchMode : std::uint8_t { Match, Search, Fullmatch };

// Byte offsets of a character start (clamped to the text) and of the optional
// end (the byte length when absent).
std::pair<std::size_t, std::size_t> char_span_to_bytes(std::string_view text, std::int64_t start,
                                                       std::optional<std::int64_t> end = std::nullopt);

// A Match, or None.
PyResult<PyValue> re_match(const PyValue& pattern, MatchMode mode, const PyValue& subject, std::int64_t pos);
// A List of the pieces between matches, with the groups of each match between them.
PyResult<PyValue> re_split(const PyValue& pattern, const PyValue& subject, std::int64_t maxsplit);
// Every match replaced by a template (Str) or by the text of a Function's result.
PyResult<PyValue> re_sub(const PyValue& pattern, const PyValue& repl, const PyValue& subject);
// A List of Str, or of Tuples of Str when the pattern has more than one group.
PyResult<PyValue> re_findall(const PyValue& pattern, const PyValue& subject, std::int64_t pos);

// pattern.name(args...) for match, search, fullmatch, split, findall and sub:
// the checks of the arguments, then the operation.
PyResult<PyValue> pattern_method(const PyValue& pattern, std::string_view name, std::span<const PyValue> args);

}  // namespace qv
