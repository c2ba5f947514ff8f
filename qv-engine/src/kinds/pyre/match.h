#pragma once
// The Match value: the spans of one match and the subject it was found in.
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "py/value.h"
#include "pyre/pattern.h"
#include "pyre/search.h"

namespace qv {

struct MatchObject : MatchPayload {
  Captures spans;  // group 0 first; byte offsets into the subject
  std::vector<GroupName> group_names;
  PyValue subject;  // the Str that was matched; kept alive by the Match

  std::string_view text() const { return str_view(subject); }
  std::uint64_t group_count() const { return spans.size() - 1; }
  std::string repr() const override;  // <re.Match object; span=(s, e), match='...'>
  FormResult call_method(const PyValue& self, std::string_view name, std::span<const PyValue> args) const override;
  FormResult get_item(const PyValue& self, const PyValue& group) const override;  // match[group]
};

inline const MatchObject& match_of(const PyValue& match) { return match.payload<MatchObject>(); }

PyValue build_match(const PatternObject& pattern, const PyValue& subject, const Captures& captures);

// The text of one group (by name or number) as a Str, or None when it did not take part.
PyResult<PyValue> match_group(const PyValue& match, const PyValue& group);

// The Match methods group, groups, groupdict, start, end and span.
PyResult<PyValue> match_attribute(const PyValue& match, std::string_view name, std::span<const PyValue> args);

// Character span of a group; (-1, -1) when it did not take part.
std::pair<std::int64_t, std::int64_t> match_char_span(const MatchObject& match, std::size_t group);
// Bytes of a group that took part (empty otherwise).
std::string_view match_group_bytes(const MatchObject& match, std::size_t group);

}  // namespace qv
