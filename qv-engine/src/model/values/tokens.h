#pragma once
// The one tokenizer of questions, search texts and capability texts: words,
// numbers, written lists and single symbols, after pasted typography
// (no-break spaces, dashes, curly quotes, multiplication dots) is made plain.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::ask {

enum class TokenKind : std::uint8_t { Word = 0, Number = 1, List = 2, Symbol = 3 };

struct Token {
  std::string lower;  // Unicode full lower case of `text` (a parenthesised list: its text unchanged;
                      // a queue's Kendall notation: "mm1", "mmc" without slashes)
  std::string text;   // as written in the normalised text
  double number = 0.0;  // the value of a Number token; NaN otherwise
  bool space_before = false;  // first token, or white space right before it
  bool line_before = false;   // a line break in the white space right before it
  TokenKind kind = TokenKind::Symbol;
  // A Number written so that no one value can be read from it: number words
  // that make no number ("five twenty"), or a comma that may be a decimal
  // comma or a thousands separator ("10,368"). Its `number` is NaN; the
  // question is asked back for it.
  bool unreadable = false;
  // Unreadable because the value reader stopped it (a word beside it that it
  // does not read); the reader said why in its own doubt.
  bool stopped = false;
  // A Number whose value the value reader found a qualifier of ("3 s per
  // phase", "each phase loses 3 s"): the readings apply it or ask back.
  bool qualified = false;
  // A Number written joined after the name of the value it is ("R250",
  // "tr1.2"): that name's value, placed by it or by nothing.
  bool glued = false;
  // Right after a number that is no quantity, taken out with its label ("lane
  // 1: 700 veh/h", "Room 4.17"); the answer's note names what it was.
  bool after_set_aside = false;
};

using TokenList = std::vector<Token>;

// The most characters read and tokens made; callers that must refuse longer
// input test the length and the count themselves.
inline constexpr std::size_t kMaxQuestionChars = 2000;
inline constexpr std::size_t kMaxTokens = 400;

TokenList tokenize_question(std::string_view text);

// A pasted question with its typography made plain once, before anything
// reads it: HTML entities as their characters ("&nbsp;", "&times;"), spaces
// of every width as a space (a thin or figure space, which groups digits, as
// a thin space), soft hyphens and zero-width characters gone, hyphens as
// "-", and the marks that part entries ("•", a spaced "·", a spaced dash) as
// the separators they are. A dash between two numbers stays one ("40 – 60").
std::string plain_typography(std::string_view text);

// The tokens between the brackets of a flat list ("[0,2, -0.4]"), read with
// the brackets around them as the rule of list commas sees them; none when
// the text is not in brackets.
TokenList tokenize_list_entries(std::string_view list);

// The first `n` characters (Unicode scalar values) of the text.
std::string first_chars(std::string_view text, std::size_t n);

// The half-open range left after leading request phrases ("please", "what is",
// "compute", ...) and trailing ".", "?" and "!" are removed.
std::pair<std::size_t, std::size_t> trim_question_tokens(const TokenList& tokens);

TokenList clone_tokens(const Token* first, std::size_t count);

// Whether the tokens from `at` on are these lower-case words.
bool words_at(const TokenList& tokens, std::size_t at, std::initializer_list<std::string_view> words);

// The pieces of a text between the marks, empty pieces kept ("a--b" gives a, "", b).
std::vector<std::string> split_text(std::string_view text, char mark);

// Whether the letters that open a word before a number joined to them ("R"
// of "R250", "tr" of "tr1.2s") name a value, and the word whole does not;
// `before` is the token written before the word, if any.
using GluedNameTest = std::function<bool(std::string_view letters, const Token& word, const Token* before)>;

// Each word written as a name joined to its number and unit ("v100kmh",
// "m1500kg", "e6"), as `names_value` tells one, read as the name followed by
// that number (`glued`) and unit, as if set apart. A word that reads as a
// unit whole ("m2", "ft2") or names a queue ("MD1") is left as it is.
TokenList with_glued_names_parted(const TokenList& tokens, const GluedNameTest& names_value);

// A queue's Kendall notation: "M/M/1", "mm1", "M/M/c", "md1", "D/D/1".
bool is_queue_notation(const Token& token);

// A link between two places, each named with a capital or a digit ("A-B",
// "Home-Mall", "1-2").
bool is_link_name(const Token& token);

// The word at `k` ends a link written as two places with capitals joined by
// "to" ("Home to Mall", "A to B"): it names a place, as "Home-Mall" does.
bool ends_link_written_to(const TokenList& tokens, std::size_t k);

}  // namespace qv::ask
