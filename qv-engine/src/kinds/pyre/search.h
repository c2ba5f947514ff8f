#pragma once
// Searching a subject with one compiled form, and the iteration over
// successive matches that split, sub and findall share.
#include <cstdint>
#include <string_view>
#include <vector>

#include "pyre/pattern.h"

struct pcre2_real_match_data_8;

namespace qv {

// Byte span of one group; start and end mean something only when it took part.
struct GroupSpan {
  bool took_part = false;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  bool operator==(const GroupSpan&) const = default;
};

// Group 0 first, then groups 1 to the group count.
using Captures = std::vector<GroupSpan>;

// One search session over one subject; owns the engine's match buffers.
class Searcher {
 public:
  Searcher(const PatternObject& pattern, std::string_view subject);
  ~Searcher();
  Searcher(const Searcher&) = delete;
  Searcher& operator=(const Searcher&) = delete;

  // The leftmost match that begins at or after byte `offset`; false when
  // there is none. "\A" and look-behind see the whole subject.
  PyResult<bool> search(PatternForm form, std::size_t offset, Captures& out);

 private:
  const PatternObject& pattern_;
  std::string_view subject_;
  pcre2_real_match_data_8* match_data_;
  bool subject_checked_ = false;  // the UTF-8 check runs once per subject
};

// Every reported match of form 0 over the whole subject, in order, with
// empty matches stepped past one character and an empty match right after
// the previous one left out.
PyResult<std::vector<Captures>> re_captures_all(const PatternObject& pattern, std::string_view subject);

}  // namespace qv
