/*
 * Turns the byte spans left by a search into what a script sees of a match: group texts, tuples,
 * dicts and character positions. build_match copies the spans and group names and stores the
 * subject, so later calls need neither the Pattern nor the Searcher. Selectors given by a caller
 * pass through resolve_group first, because the helpers behind it index spans unchecked. Offsets
 * stay in bytes until match_char_span converts them.
 */
#include "pyre/match.h"

#include "py/repr.h"
#include "text/utf8.h"

namespace qv {

namespace {

// The group a Str name or Int number selects; Index error otherwise.
PyResult<std::size_t> resolve_group(const MatchObject& match, const PyValue& group) {
  switch (group.kind()) {
    case Kind::Str: {
      std::string_view name = str_view(group);
      for (const GroupName& entry : match.group_names) {
        if (entry.name == name) return static_cast<std::size_t>(entry.index);
      }
      return PyError::index_error(0);
    }
    case Kind::Int: {
      std::int64_t n = group.as_int();
      // The sign is tested first, so the cast sees no negative number. The count leaves out group
      // 0, so the bound is inclusive: with two groups, 0, 1 and 2 pass and 3 is an error.
      if (n < 0 || static_cast<std::uint64_t>(n) > match.group_count()) return PyError::index_error(n);
      return static_cast<std::size_t>(n);
    }
    default: return PyError::index_error(0);  // a Bool is no group index
  }
}

PyValue group_value(const MatchObject& match, std::size_t group, const PyValue& absent) {
  // Tests took_part and not the length, since a group may match empty text: on "b", (a*)b gives ""
  // for group 1 while (a)|b gives absent.
  if (!match.spans[group].took_part) return absent;
  return new_str_value(match_group_bytes(match, group));
}

PyValue groups_tuple(const MatchObject& match, const PyValue& absent) {
  ValueVec items;
  items.reserve(match.group_count());
  for (std::size_t g = 1; g <= match.group_count(); ++g) items.push_back(group_value(match, g, absent));
  return new_tuple_value(std::move(items));
}

PyValue groups_dict(const MatchObject& match, const PyValue& absent) {
  PairVec pairs;
  pairs.reserve(match.group_names.size());
  for (const GroupName& entry : match.group_names) {
    pairs.emplace_back(new_str_value(entry.name), group_value(match, entry.index, absent));
  }
  return new_dict_value(std::move(pairs));
}

PyResult<PyValue> group_of_args(const PyValue& match, std::span<const PyValue> args) {
  if (args.empty()) return match_group(match, PyValue::integer(0));
  if (args.size() == 1) return match_group(match, args[0]);
  ValueVec items;
  items.reserve(args.size());
  for (const PyValue& arg : args) {
    auto text = match_group(match, arg);
    // One bad selector fails the whole call, while a group that merely took no part adds None.
    if (!text) return std::move(text).error();
    items.push_back(std::move(text).value());
  }
  return new_tuple_value(std::move(items));
}

}  // namespace

std::string MatchObject::repr() const {
  auto [start, end] = match_char_span(*this, 0);
  return "<re.Match object; span=(" + std::to_string(start) + ", " + std::to_string(end) +
         "), match=" + str_repr(match_group_bytes(*this, 0)) + ">";
}

FormResult MatchObject::call_method(const PyValue& self, std::string_view name, std::span<const PyValue> args) const {
  return match_attribute(self, name, args);
}

FormResult MatchObject::get_item(const PyValue& self, const PyValue& group) const { return match_group(self, group); }

PyValue build_match(const PatternObject& pattern, const PyValue& subject, const Captures& captures) {
  auto* match = new MatchObject();
  match->spans = captures;
  match->group_names = pattern.group_names;
  match->subject = subject;
  return PyValue::from_object(Kind::Match, match);
}

// Returns a view into the subject, valid only while that text lives. An empty view also stands for
// a group that took no part, so callers that must tell the two apart test took_part.
std::string_view match_group_bytes(const MatchObject& match, std::size_t group) {
  const GroupSpan& span = match.spans[group];
  if (!span.took_part) return {};
  return match.text().substr(span.start, span.end - span.start);
}

std::pair<std::int64_t, std::int64_t> match_char_span(const MatchObject& match, std::size_t group) {
  const GroupSpan& span = match.spans[group];
  if (!span.took_part) return {-1, -1};
  std::string_view text = match.text();
  // Counts the characters before the span and then those inside it: for a match on "a" in "éa",
  // bytes 2 to 3 become characters 1 to 2.
  auto start = static_cast<std::int64_t>(utf8_chars_before(text, span.start));
  auto length = static_cast<std::int64_t>(utf8_char_count(text.substr(span.start, span.end - span.start)));
  return {start, start + length};
}

PyResult<PyValue> match_group(const PyValue& match, const PyValue& group) {
  const MatchObject& m = match_of(match);
  auto index = resolve_group(m, group);
  if (!index) return std::move(index).error();
  return group_value(m, *index, PyValue::none());
}

PyResult<PyValue> match_attribute(const PyValue& match, std::string_view name, std::span<const PyValue> args) {
  const MatchObject& m = match_of(match);
  // The first argument is the default value for groups and groupdict, but the group selector for
  // start, end and span.
  PyValue absent = args.empty() ? PyValue::none() : args[0];
  if (name == "group") return group_of_args(match, args);
  if (name == "groups") return groups_tuple(m, absent);
  if (name == "groupdict") return groups_dict(m, absent);
  if (name == "start" || name == "end" || name == "span") {
    auto index = resolve_group(m, args.empty() ? PyValue::integer(0) : args[0]);
    if (!index) return std::move(index).error();
    auto [start, end] = match_char_span(m, *index);
    if (name == "start") return PyValue::integer(start);
    if (name == "end") return PyValue::integer(end);
    return new_tuple_value({PyValue::integer(start), PyValue::integer(end)});
  }
  return PyError::unsupported("Match." + std::string(name));
}

}  // namespace qv
