/*
 * Expands a replacement string against one match, copying plain bytes and turning backslash
 * escapes into group text or control characters. expand_template walks the template with a single
 * index; its helpers append to the same output string, and the one for named references also moves
 * that index past what it read. Spans are byte offsets into the subject, so the captures must come
 * from a match over that same subject. An error ends the walk at once and leaves in the output
 * whatever was appended before it.
 */
#include "pyre/template.h"

#include <charconv>

#include "py/text_limits.h"
#include "text/ascii.h"
#include "text/utf8.h"

namespace qv {

namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The text of group n (nothing when it did not take part).
PyStatus append_group(const PatternObject& pattern, std::string_view subject, const Captures& captures,
                      std::uint64_t n, std::string& out) {
  // The captures are indexed directly below, so this test keeps n in range: with two groups, 2
  // passes and 3 is an error.
  if (n > pattern.group_count) return re_error_from_text("invalid group reference " + std::to_string(n));
  const GroupSpan& span = captures[n];
  if (!span.took_part) return ok_status();
  if (!text_fits(1, span.end - span.start, out.size())) return PyError::overflow();
  out.append(subject.substr(span.start, span.end - span.start));
  return ok_status();
}

// A reference of decimal digits (optionally after one "+") that fits 64 bits.
bool parse_group_number(std::string_view reference, std::uint64_t& n) {
  if (!reference.empty() && reference.front() == '+') reference.remove_prefix(1);
  if (reference.empty()) return false;
  for (char c : reference) {
    if (!is_ascii_digit(c)) return false;
  }
  // A number too large for 64 bits is reported by from_chars rather than wrapped, so
  // 18446744073709551616 returns false and the caller then tries it as a group name.
  auto [end, ec] = std::from_chars(reference.data(), reference.data() + reference.size(), n);
  return ec == std::errc() && end == reference.data() + reference.size();
}

// "\g<name or number>" starting at the backslash `at`; advances `i` past the ">".
PyStatus append_named_reference(const PatternObject& pattern, std::string_view subject, const Captures& captures,
                                std::string_view repl, std::size_t at, std::size_t& i, std::string& out) {
  std::size_t close = repl.find('>', at);
  if (close == std::string_view::npos) return re_error_from_text("missing >");
  // The character after "g" ("<" when well formed) is skipped unread.
  std::size_t skipped = at + 2;
  if (skipped >= close) return re_error_from_text("missing <");
  // The skipped character may take several bytes. For "\g<12>" with `at` 0, skipped is 2, the
  // reference starts at 3, the ">" is at 5, and `i` becomes 6.
  std::size_t reference_start = skipped + utf8_char_length_at(repl, skipped);
  std::string_view reference = repl.substr(reference_start, close - reference_start);
  i = close + 1;
  std::uint64_t n = 0;
  if (parse_group_number(reference, n)) return append_group(pattern, subject, captures, n, out);
  for (const GroupName& entry : pattern.group_names) {
    if (entry.name == reference) return append_group(pattern, subject, captures, entry.index, out);
  }
  return re_error_from_text("unknown group name '" + std::string(reference) + "'");
}

// Returns 0 for a letter without a control character, which the caller's condition reads as false.
char control_character(char letter) {
  switch (letter) {
    case 'a': return '\a';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return 0;
  }
}

}  // namespace

PyStatus expand_template(const PatternObject& pattern, std::string_view subject, const Captures& captures,
                         std::string_view repl, std::string& out) {
  std::size_t i = 0;
  while (i < repl.size()) {
    char c = repl[i];
    if (c != '\\') {
      out += c;
      ++i;
      continue;
    }
    std::size_t at = i;
    if (at + 1 == repl.size()) {
      out += '\\';
      break;
    }
    char next = repl[at + 1];
    i = at + 2;
    if (is_ascii_digit(next)) {
      std::uint64_t n = static_cast<std::uint64_t>(next - '0');
      // At most two digits are taken, so "\123" is group 12 followed by a plain 3, and "\0" is the
      // whole match.
      if (i < repl.size() && is_ascii_digit(repl[i])) n = n * 10 + static_cast<std::uint64_t>(repl[i++] - '0');
      auto status = append_group(pattern, subject, captures, n, out);
      if (!status) return status;
    } else if (next == '\\') {
      out += '\\';
    } else if (char control = control_character(next)) {
      out += control;
    } else if (next == 'g') {
      // "g" has to be tested before the general letter branch, which would reject it as a bad
      // escape.
      auto status = append_named_reference(pattern, subject, captures, repl, at, i, out);
      if (!status) return status;
    } else if (is_ascii_letter(next)) {
      return re_error_from_text(std::string("bad escape \\") + next);
    } else {
      // Any other character stays behind its backslash; the continuation
      // bytes of a multi-byte character follow through the plain branch.
      out += '\\';
      out += next;
    }
  }
  return ok_status();
}

}  // namespace qv
