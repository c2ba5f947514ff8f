/*
 * Compiles Python pattern text with PCRE2 and shares the result within a thread. re_compile asks
 * the cache first; on a miss it translates the text, compiles the four forms, reads the group data
 * from the first one and stores the finished Pattern. Any failure on the way returns a re.error
 * and leaves the cache as it was. Since later calls receive the same Pattern, its fields should
 * not change once it is stored.
 */
#include "pyre/pattern.h"

#include "py/repr.h"
#include "text/ascii.h"

// Must come before the include: it makes the unsuffixed PCRE2 names mean the 8-bit library, whose
// code type the header declares in advance.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <map>
#include <utility>

namespace qv {

namespace {

// Python's "\s \d \w \b" are Unicode-aware. "\C" could split a character and
// hand out spans that are not valid UTF-8 text, so it is refused.
constexpr std::uint32_t kCompileOptions = PCRE2_UTF | PCRE2_UCP | PCRE2_NEVER_BACKSLASH_C;

// Stands for "$": the very end, or just before a final newline, so in "a\n" it holds at offsets 1
// and 2. The enclosing group keeps the alternation from splitting the pattern around it.
constexpr std::string_view kEndOfText = "(?:\\z|(?=\\n\\z))";

// Digits, "digits,", ",digits" or "digits,digits".
bool is_repetition_text(std::string_view body) {
  std::size_t comma = body.find(',');
  std::string_view low = body.substr(0, comma);
  std::string_view high = comma == std::string_view::npos ? std::string_view() : body.substr(comma + 1);
  auto all_digits = [](std::string_view s) {
    for (char c : s) {
      if (!is_ascii_digit(c)) return false;
    }
    return true;
  };
  if (!all_digits(low) || !all_digits(high)) return false;  // also rejects a second comma
  // Without a comma, low is the whole body, so "{3}" is a repetition and "{}" is literal text.
  if (comma == std::string_view::npos) return !low.empty();
  return !low.empty() || !high.empty();
}

// The caller owns the returned code; re_compile puts it in PatternObject::forms, whose destructor
// frees it.
PyResult<CompiledForm*> compile_form(const std::string& source) {
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(), kCompileOptions,
                                   &error_code, &error_offset, nullptr);
  if (code == nullptr) return re_error_from_engine(error_code);
  return code;
}

std::vector<GroupName> read_group_names(const pcre2_code* code) {
  std::uint32_t count = 0;
  std::uint32_t entry_size = 0;
  PCRE2_SPTR table = nullptr;
  pcre2_pattern_info(code, PCRE2_INFO_NAMECOUNT, &count);
  pcre2_pattern_info(code, PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
  pcre2_pattern_info(code, PCRE2_INFO_NAMETABLE, &table);
  std::vector<GroupName> names;
  for (std::uint32_t i = 0; i < count; ++i) {
    PCRE2_SPTR entry = table + static_cast<std::size_t>(i) * entry_size;
    // An entry holds the group number in two bytes, high byte first, and then the zero-terminated
    // name. Bytes 1 and 4 give 1 * 256 + 4 = 260.
    std::uint64_t index = (static_cast<std::uint64_t>(entry[0]) << 8) | entry[1];
    names.push_back({std::string(reinterpret_cast<const char*>(entry + 2)), index});
  }
  // The engine's table is sorted by name; the Pattern lists names by group index.
  std::stable_sort(names.begin(), names.end(), [](const GroupName& a, const GroupName& b) { return a.index < b.index; });
  return names;
}

struct CacheKey {
  std::string text;
  std::uint64_t flags;
};

// Transparent, so a lookup can use a CacheKeyView and need not copy the text into a CacheKey. Both
// types are compared through the same pair of view and number, which keeps lookup and stored order
// in agreement.
struct CacheKeyLess {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return std::pair<std::string_view, std::uint64_t>(a.text, a.flags) <
           std::pair<std::string_view, std::uint64_t>(b.text, b.flags);
  }
};

struct CacheKeyView {
  std::string_view text;
  std::uint64_t flags;
};

struct PatternCache {
  std::map<CacheKey, PyValue, CacheKeyLess> entries;
  BorrowState borrow;
};

// Created on first use in each thread and released, with its Patterns, when the thread ends.
PatternCache& pattern_cache() {
  thread_local PatternCache cache;
  return cache;
}

bool cached_pattern(std::string_view text, PyValue& out) {
  PatternCache& cache = pattern_cache();
  ReadBorrow read(cache.borrow);
  // Flags 0 is what re_compile stores under; an entry inserted with other flags is not found here.
  auto it = cache.entries.find(CacheKeyView{text, 0});
  if (it == cache.entries.end()) return false;
  out = it->second;
  return true;
}

}  // namespace

PatternObject::~PatternObject() {
  // Slots that were never filled are null, which pcre2_code_free accepts, so a Pattern whose
  // compilation stopped halfway can be destroyed too.
  for (CompiledForm* code : forms) pcre2_code_free(code);
}

std::string PatternObject::repr() const { return "re.compile(" + str_repr(text) + ")"; }

PyError re_error_from_text(std::string_view text) { return PyError::other("re.error: " + std::string(text)); }

PyError re_error_from_engine(int error_code) {
  PCRE2_UCHAR buffer[256];
  int length = pcre2_get_error_message(error_code, buffer, sizeof buffer);
  // A negative length means there is no usable message, so the bare number is reported.
  if (length < 0) return re_error_from_text("regular expression error " + std::to_string(error_code));
  return re_error_from_text(std::string_view(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length)));
}

// Makes one pass over the bytes, with in_class telling whether a character set is open. Every
// character handled specially is ASCII, so the bytes of longer UTF-8 characters pass through
// unchanged. For example, "[[]a{,2}" becomes "[\[]a{0,2}".
PyResult<std::string> translate_pattern(std::string_view in) {
  std::string out;
  out.reserve(in.size() + 16);
  bool in_class = false;
  std::size_t i = 0;
  auto next_is = [&](char c) { return i < in.size() && in[i] == c; };
  while (i < in.size()) {
    char c = in[i++];
    if (c == '\\') {
      if (i == in.size()) return re_error_from_text("bad escape (end of pattern)");
      // A multi-byte character after the backslash has its lead byte copied
      // here and its continuation bytes by the following turns of the loop.
      char escaped = in[i++];
      out += '\\';
      // Python's \Z means the very end only, while PCRE2's \Z also holds before a final newline;
      // \z is the strict one.
      out += (!in_class && escaped == 'Z') ? 'z' : escaped;
      continue;
    }
    if (in_class) {
      if (c == '[') {
        // An opening bracket in a set is a plain character in Python, but PCRE2 could read "[:" as
        // the start of a POSIX class.
        out += "\\[";
      } else {
        out += c;
        if (c == ']') in_class = false;
      }
      continue;
    }
    switch (c) {
      case '$': out += kEndOfText; break;
      case '[':
        out += '[';
        // The caret is taken first, so that a bracket right after it still counts as a member of
        // the set: "[^]a]" becomes "[^\]a]".
        if (next_is('^')) {
          out += '^';
          ++i;
        }
        if (next_is(']')) {
          out += "\\]";
          ++i;
        }
        in_class = true;
        break;
      case '{': {
        std::size_t close = in.find('}', i);
        std::string_view body = close == std::string_view::npos ? std::string_view() : in.substr(i, close - i);
        if (close != std::string_view::npos && is_repetition_text(body)) {
          out += '{';
          // Writing the missing minimum as 0 avoids depending on how PCRE2 reads "{,3}". The body
          // is not empty here, so front() is valid.
          if (body.front() == ',') out += '0';
          out += body;
          out += '}';
          i = close + 1;
        } else {
          // Only the brace is consumed, so the text after it is still translated by the following
          // turns.
          out += "\\{";
        }
        break;
      }
      case '}': out += "\\}"; break;
      default: out += c;
    }
  }
  return out;
}

void pattern_cache_insert(std::string_view text, std::uint64_t flags, const PyValue& pattern) {
  PatternCache& cache = pattern_cache();
  WriteBorrow write(cache.borrow);
  cache.entries.insert_or_assign(CacheKey{std::string(text), flags}, pattern);
}

PyResult<PyValue> re_compile(std::string_view text) {
  PyValue cached;
  if (cached_pattern(text, cached)) return cached;

  auto translated = translate_pattern(text);
  if (!translated) return std::move(translated).error();
  const std::string& t = *translated;
  // The group keeps alternatives inside the anchors: "a|b" would otherwise become "\Aa|b\z",
  // anchoring one side each. Being non-capturing, it leaves the group numbers equal in all four
  // forms. With \z in the pattern, the engine goes on to a longer alternative, so "a|ab" can fully
  // match "ab".
  const std::string sources[4] = {t, "\\A(?:" + t + ")", "\\A(?:" + t + ")\\z", "(?:" + t + ")\\z"};

  auto* pattern = new PatternObject();
  PyValue value = PyValue::from_object(Kind::Pattern, pattern);
  for (std::size_t f = 0; f < 4; ++f) {
    auto code = compile_form(sources[f]);
    if (!code) return std::move(code).error();
    pattern->forms[f] = *code;
  }
  std::uint32_t capture_count = 0;
  pcre2_pattern_info(pattern->forms[0], PCRE2_INFO_CAPTURECOUNT, &capture_count);
  pattern->group_count = capture_count;
  pattern->group_names = read_group_names(pattern->forms[0]);
  pattern->text = std::string(text);
  // Stored last, so a lookup cannot return a Pattern with fields still unset.
  pattern_cache_insert(text, 0, value);
  return value;
}

}  // namespace qv
