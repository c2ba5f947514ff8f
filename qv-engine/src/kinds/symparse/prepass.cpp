// The textual pre-pass: calculator notation rewritten into Python syntax.
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstdio>

#include "pyre/match.h"
#include "pyre/ops.h"
#include "pyre/pattern.h"
#include "pyre/search.h"
#include "symparse/parse_expression.h"
#include "text/text_util.h"

namespace qv {
namespace {

// Used twice: joined into the alternation of function_power_pattern and compared whole in
// is_function_name. The names go into the pattern unescaped, so an entry has to be plain letters.
constexpr std::array<const char*, 19> kFunctionNames{"arcsin", "arccos", "arctan", "sinh", "cosh", "tanh", "asin",
                                                     "acos",   "atan",   "sqrt",   "sin",  "cos",  "tan",  "sec",
                                                     "csc",    "cot",    "exp",    "log",  "ln"};
// Each round rewrites one power, so a fifth one in the same text keeps its sin**2(x) form and goes
// on to the later steps like that.
constexpr int kMaxFunctionPowerRewrites = 4;

// The patterns are fixed texts; failing to compile one is a defect of this file.
PyValue fixed_pattern(std::string_view text) {
  auto pattern = re_compile(text);
  if (!pattern) {
    std::fputs("a fixed pattern\n", stderr);
    std::abort();
  }
  return std::move(*pattern);
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    // Continuing after the inserted text keeps a replacement from being scanned again. The text in
    // from must not be empty, since an empty match would be found at every position.
    at += to.size();
  }
  return text;
}

std::string replace_characters(std::string text) {
  static const std::array<std::pair<const char*, const char*>, 12> replacements{{
      {"^", "**"},
      {"\u2212", "-"},
      {"\u00b7", "*"},
      {"\u00d7", "*"},
      {"\u03c0", "pi"},
      {"\u00b2", "**2"},
      {"\u00b3", "**3"},
      {"\u03b8", "theta"},
      {"{", "("},
      {"[", "("},
      {"}", ")"},
      {"]", ")"},
  }};
  // No replacement contains a text that another entry looks for, so the order of the table does
  // not affect the result. With { and [ turned into (, the later steps need to recognise one kind
  // of bracket only.
  for (const auto& [from, to] : replacements) {
    text = replace_all(std::move(text), from, to);
  }
  return text;
}

bool is_function_name(std::string_view word) {
  for (const char* name : kFunctionNames) {
    if (word == name) return true;
  }
  return false;
}

std::string function_power_pattern() {
  std::string names;
  for (const char* name : kFunctionNames) names += concat({names.empty() ? "" : "|", name});
  // Group 1 is the function name and group 2 an unsigned exponent, so sin**-1(x) is not matched.
  // The pattern ends on the opening parenthesis, which rewrite_function_powers relies on to find
  // the argument.
  return "\\b(" + names + ")\\s*\\*\\*\\s*(\\d+)\\s*\\(";
}

// Whether the text after a rewritten function power would join its
// exponent or multiply it implicitly: (sin(x))**2 followed by 3 must not read
// as the exponent 23, so the power is closed in parentheses before it.
bool continues_implicitly(std::string_view rest) {
  const std::size_t next = rest.find_first_not_of(" \t");
  if (next == std::string_view::npos) return false;
  const char c = rest[next];
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' || c == '(';
}

// sin**2(x) becomes (sin(x))**2, at most a few times.
std::string rewrite_function_powers(std::string text) {
  const PyValue pattern = fixed_pattern(function_power_pattern());
  for (int round = 0; round < kMaxFunctionPowerRewrites; ++round) {
    const PyValue subject = new_str_value(text);
    auto found = re_match(pattern, MatchMode::Search, subject, 0);
    if (!found || !found->is(Kind::Match)) break;
    const MatchObject& m = match_of(*found);
    // The match ends with the opening parenthesis, so its last character is where the argument
    // begins. For sin**2(x)3, open is 6 and the scan below stops with close at 8.
    const std::size_t open = m.spans[0].end - 1;
    std::size_t close = open;
    int depth = 0;
    for (; close < text.size(); ++close) {
      if (text[close] == '(') ++depth;
      if (text[close] == ')' && --depth == 0) break;
    }
    // The parenthesis is never closed, so the text stays as it is and no further powers are tried.
    if (close >= text.size()) break;
    const std::string_view whole(text);
    const std::string_view rest = whole.substr(close + 1);
    const std::string power = concat({"(", match_group_bytes(m, 1), whole.substr(open, close - open + 1), ")**",
                                      match_group_bytes(m, 2)});
    const bool wrapped = continues_implicitly(rest);
    // For sin**2(x)3 this gives ((sin(x))**2)3, and the last substitution of the pre-pass then
    // puts a * before the 3. The next round searches from the start again, which also reaches a
    // power nested inside the argument just moved.
    text = concat({whole.substr(0, m.spans[0].start), wrapped ? "(" : "", power, wrapped ? ")" : "", rest});
  }
  return text;
}

bool only_variable_letters(std::string_view word) {
  return word.find_first_not_of("xyzte") == std::string_view::npos;
}

// Runs of letters: variable names joined into products, x(y) into x*(y).
std::string split_names(const std::string& text) {
  const PyValue pattern = fixed_pattern("[A-Za-z_]+");
  // An exact function name stays whole so that sin(x) remains a call. The single variables and pi
  // get a * before a directly following parenthesis, and a run made only of x, y, z, t and e is
  // split, so xyz( becomes x*y*z*(. Other words, such as theta or foo(, pass unchanged.
  auto runs = re_captures_all(pattern_of(pattern), text);
  if (!runs) return text;
  std::string out;
  std::size_t copied = 0;
  for (const auto& captures : *runs) {
    const std::size_t start = captures[0].start;
    const std::size_t end = captures[0].end;
    // Text between runs, such as digits and operators, is copied through untouched. copied marks
    // the end of the part of the input already dealt with.
    out.append(text, copied, start - copied);
    copied = end;
    const std::string word = text.substr(start, end - start);
    const bool parenthesis_follows = end < text.size() && text[end] == '(';
    if (is_function_name(word)) {
      out += word;
    } else if (word == "x" || word == "y" || word == "z" || word == "t" || word == "e" || word == "pi") {
      out += word;
      if (parenthesis_follows) out += "*";
    } else if (only_variable_letters(word)) {
      for (std::size_t i = 0; i < word.size(); ++i) {
        if (i > 0) out += "*";
        out += word[i];
      }
      if (parenthesis_follows) out += "*";
    } else {
      out += word;
    }
  }
  out.append(text, copied, std::string::npos);
  return out;
}

std::string fixed_pattern_sub(std::string_view pattern_text, std::string_view replacement, const std::string& subject) {
  const PyValue pattern = fixed_pattern(pattern_text);
  auto result = re_sub(pattern, new_str_value(replacement), new_str_value(subject));
  // If the substitution fails, the step is skipped and the subject is returned unchanged.
  if (!result || !result->is(Kind::Str)) return subject;
  return std::string(str_view(*result));
}

}  // namespace

std::string rewrite_calculator_notation(std::string_view trimmed) {
  std::string text = replace_characters(std::string(trimmed));
  // This has to follow replace_characters, which produces the ** and the round parentheses it
  // searches for. It also has to precede the digit substitution below, which would turn sin**2(x)
  // into sin**2*(x) and hide the power from the pattern.
  text = rewrite_function_powers(std::move(text));
  text = split_names(text);
  // 2x becomes 2*x and 2(x) becomes 2*(x). The lookahead leaves exponents such as 2e5 or 2e-5
  // whole, while 2e with no digits after it becomes 2*e.
  text = fixed_pattern_sub("(\\d)\\s*(?![eE][-+]?\\d)([A-Za-z(])", "\\1*\\2", text);
  return fixed_pattern_sub("\\)\\s*([A-Za-z0-9(])", ")*\\1", text);
}

}  // namespace qv
