#pragma once
// Compiled regular expressions: Python pattern syntax translated into the
// PCRE2 dialect, four compiled forms per pattern, and a per-thread cache.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "py/value.h"

struct pcre2_real_code_8;

namespace qv {

using CompiledForm = pcre2_real_code_8;

// Which compiled form an operation searches with.
enum class PatternForm : std::uint8_t {
  Unanchored = 0,         // T
  MatchAtStart = 1,       // \A(?:T)
  FullmatchAtStart = 2,   // \A(?:T)\z
  FullmatchFromPos = 3,   // (?:T)\z
};

struct GroupName {
  std::string name;
  std::uint64_t index = 0;
  bool operator==(const GroupName&) const = default;
};

struct PatternObject : PatternPayload {
  std::array<CompiledForm*, 4> forms{};
  std::string text;  // the Python pattern as given, not its translation
  std::vector<GroupName> group_names;  // ordered by group index
  std::uint64_t flags = 0;
  std::uint64_t group_count = 0;  // group 0 not counted

  PatternObject() = default;
  ~PatternObject() override;
  std::string repr() const override;  // re.compile('...')
  FormResult call_method(const PyValue& self, std::string_view name, std::span<const PyValue> args) const override;
  CompiledForm* form(PatternForm f) const { return forms[static_cast<std::size_t>(f)]; }
};

inline const PatternObject& pattern_of(const PyValue& pattern) { return pattern.payload<PatternObject>(); }

// Every regular-expression failure: Other "re.error: {text}".
PyError re_error_from_text(std::string_view text);
// The same error with the engine's description of one of its error codes.
PyError re_error_from_engine(int error_code);

// The PCRE2 text for a Python pattern, or the "bad escape" error.
PyResult<std::string> translate_pattern(std::string_view python_pattern);

// A Pattern value; the same text gives the same shared Pattern on one thread.
PyResult<PyValue> re_compile(std::string_view text);

// Stores a reference to `pattern` under (text, flags), replacing any entry.
void pattern_cache_insert(std::string_view text, std::uint64_t flags, const PyValue& pattern);

}  // namespace qv
