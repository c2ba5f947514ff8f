/*
 * Runs the compiled forms through PCRE2 and copies the resulting offsets into Captures. A Searcher
 * keeps one match data block for repeated searches of one subject, under limits from a context
 * that each thread creates once. re_captures_all drives it across the whole subject to collect the
 * matches in order.
 */
#include "pyre/search.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <new>
#include <optional>

#include "text/utf8.h"

namespace qv {

namespace {

// Backtracking bounds. Time spent grows with steps times depth, so both are
// bounded: a pathological pattern such as "(||){,2555}" fails within a second
// or two instead of running for a minute under the engine's defaults, while a
// repeated group can still iterate a few thousand times.
constexpr std::uint32_t kMatchLimit = 1'000'000;
// Crossing either bound makes pcre2_match return a negative code, which search reports as an error
// and not as a missing match.
constexpr std::uint32_t kDepthLimit = 5'000;

struct MatchContext {
  pcre2_match_context* context = pcre2_match_context_create(nullptr);
  MatchContext() {
    if (context == nullptr) throw std::bad_alloc();
    pcre2_set_match_limit(context, kMatchLimit);
    pcre2_set_depth_limit(context, kDepthLimit);
  }
  ~MatchContext() { pcre2_match_context_free(context); }
  MatchContext(const MatchContext&) = delete;
  MatchContext& operator=(const MatchContext&) = delete;
};

pcre2_match_context* match_context() {
  thread_local MatchContext holder;
  return holder.context;
}

}  // namespace

// Reserves one offset pair per group plus one for the whole match, so the result code of a
// successful match is not 0, the sign of too few pairs.
Searcher::Searcher(const PatternObject& pattern, std::string_view subject)
    : pattern_(pattern),
      subject_(subject),
      match_data_(pcre2_match_data_create(static_cast<std::uint32_t>(pattern.group_count + 1), nullptr)) {
  if (match_data_ == nullptr) throw std::bad_alloc();
}

Searcher::~Searcher() { pcre2_match_data_free(match_data_); }

PyResult<bool> Searcher::search(PatternForm form, std::size_t offset, Captures& out) {
  // Only the first search validates the UTF-8. Later ones skip that cost and therefore need
  // offsets that lie on character boundaries.
  std::uint32_t options = subject_checked_ ? PCRE2_NO_UTF_CHECK : 0;
  int rc = pcre2_match(pattern_.form(form), reinterpret_cast<PCRE2_SPTR>(subject_.data()), subject_.size(), offset,
                       options, match_data_, match_context());
  subject_checked_ = true;
  // Comes before the general test because this code is negative too.
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  if (rc < 0) return re_error_from_engine(rc);
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match_data_);
  // Resets every group, so nothing survives from an earlier search into the same buffer.
  out.assign(pattern_.group_count + 1, GroupSpan{});
  // The result code is one more than the highest group that took part: (a)|(b) on "a" gives 2, and
  // group 2 keeps its default.
  for (std::size_t g = 0; g < out.size() && g < static_cast<std::size_t>(rc); ++g) {
    PCRE2_SIZE start = ovector[2 * g];
    PCRE2_SIZE end = ovector[2 * g + 1];
    // A lower group can be unset as well: (a)|(b) on "b" gives 3 with group 1 unset.
    if (start == PCRE2_UNSET) continue;
    out[g] = GroupSpan{true, start, end};
  }
  return true;
}

PyResult<std::vector<Captures>> re_captures_all(const PatternObject& pattern, std::string_view subject) {
  std::vector<Captures> matches;
  Searcher searcher(pattern, subject);
  std::size_t next_start = 0;
  std::optional<std::uint64_t> last_reported_end;
  Captures captures;
  while (next_start <= subject.size()) {
    auto found = searcher.search(PatternForm::Unanchored, next_start, captures);
    if (!found) return std::move(found).error();
    if (!*found) break;
    const GroupSpan whole = captures[0];
    if (whole.start != whole.end) {
      next_start = whole.end;
    } else {
      next_start = whole.end + std::max<std::size_t>(utf8_char_length_at(subject, whole.end), 1);
      // Drops an empty match that touches the previous match: a* on "baac" finds "aa" at 1 to 3
      // and skips the empty one at 3. The start has already moved on, so the loop still advances.
      if (last_reported_end == whole.end) continue;
    }
    last_reported_end = whole.end;
    matches.push_back(captures);
  }
  return matches;
}

}  // namespace qv
