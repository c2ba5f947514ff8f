/*
 * Runs compiled patterns over a Str subject and builds the Python result from the spans found.
 * Character positions become byte offsets on entry, and from there on the subject is cut by bytes.
 * re_match does a single search with the compiled form that suits its mode and position, while
 * split, sub and findall first collect all the matches and then walk them in order.
 */
#include "pyre/ops.h"

#include <algorithm>

#include "py/repr.h"
#include "py/text_limits.h"
#include "pyre/match.h"
#include "pyre/search.h"
#include "pyre/template.h"
#include "text/utf8.h"

namespace qv {

namespace {

std::size_t char_to_byte(std::string_view text, std::int64_t position) {
  // Handled before the cast, which would turn a negative position into a huge offset.
  if (position <= 0) return 0;
  return utf8_byte_offset(text, static_cast<std::size_t>(position));
}

PyValue subject_slice(std::string_view text, std::size_t from, std::size_t to) {
  return new_str_value(text.substr(from, to - from));
}

PyValue group_text_or(std::string_view text, const GroupSpan& span, const PyValue& absent) {
  if (!span.took_part) return absent;
  return subject_slice(text, span.start, span.end);
}

PyStatus append_replacement(const PatternObject& pattern, const PyValue& repl, const PyValue& subject,
                            const Captures& captures, std::string& out) {
  if (repl.is(Kind::Str)) return expand_template(pattern, str_view(subject), captures, str_view(repl), out);
  if (repl.is(Kind::Function)) {
    // The Match is built on the whole subject, so the spans the function sees refer to the
    // original text and not to what is already in out.
    PyValue match = build_match(pattern, subject, captures);
    auto result = repl.payload<PyFunction>().call(std::span<const PyValue>(&match, 1));
    if (!result) return std::move(result).error();
    out += value_str(*result);  // any kind: its str() text
    return ok_status();
  }
  return PyError::type("repl must be a str or a function");
}

// findall from a position after 0: its own loop, without the rule against an
// empty match right after the previous one.
PyResult<std::vector<Captures>> captures_from(const PatternObject& pattern, std::string_view text, std::size_t start) {
  std::vector<Captures> matches;
  Searcher searcher(pattern, text);
  Captures captures;
  // An offset equal to the size is still searched, because an empty match can sit at the end of
  // the text.
  while (start <= text.size()) {
    auto found = searcher.search(PatternForm::Unanchored, start, captures);
    if (!found) return std::move(found).error();
    if (!*found) break;
    const GroupSpan whole = captures[0];
    start = whole.end;
    // An empty match would be found again at the same offset, so step over one whole character.
    // The minimum of 1 pushes start past the size at the end of the text, which ends the loop.
    if (whole.start == whole.end) start += std::max<std::size_t>(utf8_char_length_at(text, whole.end), 1);
    matches.push_back(captures);
  }
  return matches;
}

PyValue findall_item(std::string_view text, const Captures& captures) {
  auto group_text = [&](std::size_t g) {
    // A group that took no part becomes an empty Str here, whereas re_split gives None for it.
    return captures[g].took_part ? subject_slice(text, captures[g].start, captures[g].end) : new_str_value("");
  };
  std::size_t groups = captures.size() - 1;
  if (groups == 0) return group_text(0);
  if (groups == 1) return group_text(1);
  ValueVec items;
  items.reserve(groups);
  for (std::size_t g = 1; g <= groups; ++g) items.push_back(group_text(g));
  return new_tuple_value(std::move(items));
}

}  // namespace

std::pair<std::size_t, std::size_t> char_span_to_bytes(std::string_view text, std::int64_t start,
                                                       std::optional<std::int64_t> end) {
  return {char_to_byte(text, start), end ? char_to_byte(text, *end) : text.size()};
}

PyResult<PyValue> re_match(const PyValue& pattern, MatchMode mode, const PyValue& subject, std::int64_t pos) {
  const PatternObject& p = pattern_of(pattern);
  std::string_view text = str_view(subject);
  std::size_t start = char_span_to_bytes(text, pos).first;
  PatternForm form = PatternForm::Unanchored;
  // The \A forms can match only at offset 0 of the subject. From a later start the search runs
  // without \A, and the place where the match begins is checked afterwards.
  if (start == 0) {
    if (mode == MatchMode::Match) form = PatternForm::MatchAtStart;
    if (mode == MatchMode::Fullmatch) form = PatternForm::FullmatchAtStart;
  } else if (mode == MatchMode::Fullmatch) {
    form = PatternForm::FullmatchFromPos;
  }
  Searcher searcher(p, text);
  Captures captures;
  auto found = searcher.search(form, start, captures);
  if (!found) return std::move(found).error();
  if (!*found) return PyValue::none();
  bool must_begin_at_start = start > 0 && mode != MatchMode::Search;
  // The engine tries start before any later offset, so a match beginning further on means none
  // begins at start. Matching "b" from position 1 of "aab" finds offset 2 and gives None.
  if (must_begin_at_start && captures[0].start != start) return PyValue::none();
  return build_match(p, subject, captures);
}

PyResult<PyValue> re_split(const PyValue& pattern, const PyValue& subject, std::int64_t maxsplit) {
  const PatternObject& p = pattern_of(pattern);
  std::string_view text = str_view(subject);
  auto matches = re_captures_all(p, text);
  if (!matches) return std::move(matches).error();
  ValueVec pieces;
  std::size_t last = 0;
  std::int64_t splits = 0;
  for (const Captures& captures : *matches) {
    // Zero or a negative maxsplit sets no limit.
    if (maxsplit >= 1 && splits >= maxsplit) break;
    pieces.push_back(subject_slice(text, last, captures[0].start));
    // Each match adds one piece plus one item per group, with None for a group that took no part:
    // (,) on "a,b" gives "a", ",", "b".
    for (std::size_t g = 1; g < captures.size(); ++g) pieces.push_back(group_text_or(text, captures[g], PyValue::none()));
    last = captures[0].end;
    ++splits;
  }
  // The tail is added even when empty, so "," on "a," gives "a" and "", and a subject without a
  // match comes back as the only piece.
  pieces.push_back(subject_slice(text, last, text.size()));
  return new_list_value(std::move(pieces));
}

PyResult<PyValue> re_sub(const PyValue& pattern, const PyValue& repl, const PyValue& subject) {
  const PatternObject& p = pattern_of(pattern);
  std::string_view text = str_view(subject);
  auto matches = re_captures_all(p, text);
  if (!matches) return std::move(matches).error();
  if (matches->empty()) return new_str_value(text);
  std::string out;
  std::size_t last = 0;
  for (const Captures& captures : *matches) {
    out.append(text.substr(last, captures[0].start - last));
    auto status = append_replacement(p, repl, subject, captures, out);
    if (!status) return std::move(status).error();
    // Tested inside the loop, so an expansion over the limit stops at once instead of after the
    // remaining matches.
    if (!text_fits(1, out.size())) return PyError::overflow();
    last = captures[0].end;
  }
  out.append(text.substr(last));
  return new_str_value(out);
}

PyResult<PyValue> re_findall(const PyValue& pattern, const PyValue& subject, std::int64_t pos) {
  const PatternObject& p = pattern_of(pattern);
  std::string_view text = str_view(subject);
  std::size_t start = char_span_to_bytes(text, pos).first;
  // The two scans differ on an empty match that touches the previous one: a* on "baac" gives "",
  // "aa", "" from position 0, but "aa", "", "" from position 1.
  auto matches = start == 0 ? re_captures_all(p, text) : captures_from(p, text, start);
  if (!matches) return std::move(matches).error();
  ValueVec items;
  items.reserve(matches->size());
  for (const Captures& captures : *matches) items.push_back(findall_item(text, captures));
  return new_list_value(std::move(items));
}

}  // namespace qv
