#include "ask/words/reader_words.h"
#include "ask/words/words.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <unordered_map>
#include <tuple>
#include <unordered_set>

#include "values/chars.h"
#include "values/clause_words.h"
#include "values/tokens_memo.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "text/utf8.h"
#include "units/units.h"

namespace qv::ask {

namespace {

using WordTable = std::unordered_set<std::string_view>;

const WordTable kQuestionWords{"how",     "what",    "what's",  "whats",   "find",    "give",     "which",    "state",    "obtain",
                               "compute", "express", "predict", "estimate", "evaluate", "calculate", "determine",
                               "report",  "required", "build",   "produce", "allocate", "want"};

// Verbs that follow the asked result in a question ("what speeds correspond
// to", "how much load moves to", "the acceleration the tyres allow"): they end
// its name. Only verbs that are not also the nouns of results.
const WordTable kVerbsAfterResult{"correspond", "corresponds", "allow",  "allows",  "permit", "permits",
                                  "gives",      "get",         "gets",   "reach",   "reaches", "go",
                                  "goes",       "take",        "takes",  "makes",   "come",    "comes",
                                  "happen",     "happens",     "occur",  "occurs",  "become",  "becomes",
                                  "need",       "needs",       "apply",  "applies", "remain",  "remains",
                                  "move",       "moves",       "shifts",
                                  // "what fraction of headways exceed 5 s": the event the result counts.
                                  "exceed",     "exceeds",     "surpass", "surpasses", "fall",   "falls"};

// Words that open the conditions of a result ("stopping distance including
// drag", "axle load during braking", "time until it stops", "stopping
// distance taking drag into account", "counting air drag"): they end its name.
const WordTable kConditionOpeners{"during",  "including", "incl",   "excluding",   "excl",       "ignoring",
                                  "neglecting", "without", "until", "taking",      "considering", "accounting",
                                  "allowing", "counting"};

// A question without a question word that opens with one of these asks for nothing.
const WordTable kOpeners{"verify", "check", "show",  "prove",  "decide", "test",   "confirm", "is",     "are",
                         "does",   "do",    "can",   "will",   "would",  "should", "could",   "if",     "given",
                         "suppose", "assume", "consider", "let", "use",  "using",  "with",    "for",    "in",
                         "a",      "an",    "there", "we",     "i",      "you",    "they",    "it",     "here",
                         "this",   "that",  "these", "those",  "imagine", "assess", "tell",   "say",    "on",
                         "at",     "after", "when",  "two",    "three"};

const WordTable kLeadingFillers{"a",      "an",     "be",       "is",       "are",         "its",       "new",
                                "the",    "was",    "many",     "much",     "that",        "this",      "were",
                                "will",   "exact",  "their",    "these",    "total",       "value",     "would",
                                "needed", "values", "expected", "required", "numerical",   "resulting", "approximate",
                                "corresponding", "need",      "want",     "me",       "us"};

const WordTable kConnectives{"given", "with",  "when",  "if",     "where", "using",  "that",   "which",  "whose",
                             "assuming", "for", "from", "of",     "in",    "at",     "to",     "by",     "on",
                             "after", "before", "under", "between", "while", "as",   "than",   "and",    "or",
                             "is",    "are",   "was",   "were",   "be",    "will",   "does",   "do",     "would",
                             "should", "shall", "can", "could",  "must",  "has",   "have",   "had",    "about",  "around",
                             "over",  "across", "among", "within", "per",  "versus", "vs",     "into",   "onto",
                             "through", "behind"};

const WordTable kQualifierTriggers{"of", "in", "for", "about", "around"};
const WordTable kQualifierFillers{"a", "an", "of", "the", "its", "for", "this", "each", "these", "their"};

constexpr std::size_t kMaxHeadWords = 8;
constexpr std::size_t kMaxQualifiers = 6;
constexpr std::size_t kWordsBefore = 6;
constexpr std::size_t kWordsAfter = 3;

bool in(const WordTable& table, std::string_view word) { return table.count(word) != 0; }

// "I'd like", "we'll need", "you've got": a pronoun's contraction opens as the pronoun does.

// "spent", "clocked", "going": a past or present participle after a noun
// opens a clause about that noun ("the time spent in", "a car doing 100
// km/h"). Short words ("speed", "need", "ring") are no participles.
bool is_past_participle(std::string_view word) {
  if (word == "spent" || word == "taken") return true;  // the irregular ones said of times
  return word.size() >= 6 && word.ends_with("ed") && !word.ends_with("eed");
}
bool is_participle(std::string_view word) {
  return is_past_participle(word) || (word.size() >= 5 && word.ends_with("ing"));
}

}  // namespace

bool is_opener(std::string_view word) {
  if (in(kOpeners, word)) return true;
  const std::size_t apostrophe = word.find('\'');
  return apostrophe != std::string_view::npos && apostrophe > 0 && in(kOpeners, word.substr(0, apostrophe));
}

bool is_sentence_end(const Token& token) {
  return token.kind == TokenKind::Symbol &&
         (token.text == "." || token.text == "?" || token.text == "!" || token.text == ";");
}

namespace {

// The marks that end the clause an asked phrase without a question word is read from.
bool is_clause_mark(const Token& token) {
  if (token.kind != TokenKind::Symbol) return false;
  return is_sentence_end(token) || token.text == "," || token.text == ":" || (token.text == "-" && token.space_before);
}

// "what", "which" and "how" ask wherever they stand; a verb such as "find" or
// "state" asks only when it opens a sentence or clause ("steady state" does not).
bool is_unit_symbol(const Token& token);

// "32 m is how long the skid marks are", "8 m/s2 is what the leader brakes
// at", "take 50 veh/h as what the booth can process": a question word after a
// value and its copula, or the "as" that names it, says what the value is.
bool names_a_stated_value(const TokenList& tokens, std::size_t i) {
  static const std::unordered_set<std::string_view> kCopulas{"is", "was", "are", "were", "as"};
  if (i < 2 || kCopulas.count(tokens[i - 1].lower) == 0) return false;
  constexpr std::size_t kLongestUnit = 4;
  for (std::size_t k = i - 1; k > 0 && i - 1 - k < kLongestUnit; --k) {
    const Token& before = tokens[k - 1];
    if (before.kind == TokenKind::Number) return true;
    if (before.kind != TokenKind::Word && !is_unit_symbol(before)) return false;
    if (before.kind == TokenKind::Word && !units::parse_unit(before.text).ok()) return false;
  }
  return false;
}

// "If we score how attractive each option is ..., what share ...": a
// question word in a clause that "if" opens, and a comma closes, says what
// is supposed, and asks nothing. Where no comma closes it ("if I accelerate
// at 3 ft/s² how long does the pass take"), the question word opens the
// question after it.
bool in_supposing_clause(const TokenList& tokens, std::size_t i) {
  bool opened = false;
  for (std::size_t k = i; k > 0 && !is_clause_mark(tokens[k - 1]); --k) opened |= tokens[k - 1].lower == "if";
  if (!opened) return false;
  for (std::size_t k = i + 1; k < tokens.size() && !is_sentence_end(tokens[k]); ++k) {
    if (tokens[k].text == "," || tokens[k].text == ";") return true;
  }
  return false;
}

bool asks_here(const TokenList& tokens, std::size_t i) {
  const std::string& word = tokens[i].lower;
  if (names_a_stated_value(tokens, i) || in_supposing_clause(tokens, i)) return false;
  if (word == "what" || word == "what's" || word == "whats" || word == "which" || word == "how") return true;
  // An exam's "Required:" heads its asked section; "required sight distance 185 m" states a value.
  if (word == "required" && !(i + 1 < tokens.size() && tokens[i + 1].text == ":")) return false;
  if (i == 0 || is_clause_mark(tokens[i - 1])) return true;
  static const std::unordered_set<std::string_view> kBefore{"please", "and", "then", "to", "you", "also", "now", "me"};
  return tokens[i - 1].kind == TokenKind::Word && kBefore.count(tokens[i - 1].lower) != 0;
}

bool is_unit_symbol(const Token& token) {
  return token.kind == TokenKind::Symbol && token.text.size() == 1 && std::string_view("/^*()-").find(token.text) != std::string_view::npos;
}

// The tokens from `start` written together (no space after the first) that
// read as a unit: their count, or 0. With `needs_operator` the unit must hold
// "/", "^" or "*" (km/h, m/s^2, N*s/m), so that a lone word is not read as one.
std::size_t unit_run_at(const TokenList& tokens, std::size_t start, bool needs_operator) {
  if (tokens[start].kind != TokenKind::Word) return 0;
  std::string buffer;
  std::size_t best = 0;
  bool operator_seen = false;
  for (std::size_t i = start; i < tokens.size() && i - start < 12; ++i) {
    const Token& token = tokens[i];
    if (i > start && token.space_before) break;
    const bool exponent = token.kind == TokenKind::Number && i > start && tokens[i - 1].text == "^";
    if (token.kind != TokenKind::Word && !is_unit_symbol(token) && !exponent) break;
    operator_seen |= token.text == "/" || token.text == "^" || token.text == "*";
    buffer += token.text;
    const char last = buffer.back();
    if (last == '(' || last == '*' || last == '-' || last == '/' || last == '^') continue;
    if ((operator_seen || !needs_operator) && units::parse_unit(buffer).ok()) best = i - start + 1;
  }
  return best;
}

// "when", "where", "whose": a word that opens a clause of its own. "with"
// joins what the value is of to its name ("a function with exponent 2", "1000
// vph with the closure"), and "than" compares within one clause.
bool opens_own_clause(const Token& token) {
  return token.kind == TokenKind::Word && token.lower != "than" && token.lower != "with" &&
         opens_next_thought(token.lower);
}

bool ends_context(const Token& token) {
  if (token.kind == TokenKind::Number || token.kind == TokenKind::List) return true;
  if (is_sentence_end(token) || (token.kind == TokenKind::Symbol && token.text == ",")) return true;
  return token.lower == "and";
}

// The normalised pieces of a context word that are not stop words.
void add_context_word(const Token& token, float weight, std::vector<ContextWord>& out) {
  for (const std::string& piece : split_text(token.lower, '-')) {
    const std::string plain = without_apostrophes(piece);
    // A verb's family is read from its written form: "slows" before it is cut to "slow".
    std::string word = motion_word_family(plain);
    if (word == plain) word = motion_word_family(normalize_word(plain));
    if (!is_stop_word(word)) out.push_back(ContextWord{std::move(word), weight});
  }
}

}  // namespace

std::string motion_word_family(const std::string& word) {
  // "decelerates at 1.3 m/s2" names a "braking rate (decel)"; "brakes at" a "braking" one.
  if (word.starts_with("decel")) return "deceleration";
  if (word.starts_with("accel")) return "acceleration";
  if (word == "brake" || word == "braked" || word == "braking") return "braking";
  // "slows at 1.0 m/s2" is a deceleration; "slow" alone describes ("the slow car").
  if (word == "slows" || word == "slowed" || word == "slowing") return "deceleration";
  // "superelevated at 8%" names the "superelevation" (the verb's noun in -ation).
  constexpr std::size_t kShortestVerbOfNoun = 8;
  if (word.size() >= kShortestVerbOfNoun && word.ends_with("ated")) return word.substr(0, word.size() - 2) + "ion";
  return word;
}

bool is_question_word(std::string_view lower) { return in(kQuestionWords, lower); }

bool asks_at(const TokenList& tokens, std::size_t i) {
  return tokens[i].kind == TokenKind::Word && is_question_word(tokens[i].lower) && asks_here(tokens, i);
}

std::vector<std::string> token_words(const TokenList& tokens) {
  std::vector<std::string> words;
  for (const Token& token : tokens) {
    if (token.kind != TokenKind::Word) continue;
    for (const std::string& piece : split_text(token.lower, '-')) {
      if (!piece.empty()) words.push_back(without_apostrophes(piece));
    }
  }
  return words;
}

std::string typed_word(const TokenList& tokens, const std::string& normal) {
  for (const Token& token : tokens) {
    if (token.kind != TokenKind::Word) continue;
    for (const std::string& piece : split_text(token.lower, '-')) {
      if (normalize_word(without_apostrophes(piece)) == normal) return piece;
    }
  }
  return normal;
}

namespace {

bool states_value_before(const TokenList& tokens, std::size_t end) {
  return std::any_of(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const Token& token) { return token.kind == TokenKind::Number || token.kind == TokenKind::List; });
}

// The start of the clause that ends right before `end`, when it states no value.
std::optional<std::size_t> value_free_clause_before(const TokenList& tokens, std::size_t end) {
  std::size_t start = end;
  while (start > 0 && !is_clause_mark(tokens[start - 1])) {
    // "...\nmedian speed please": a line of its own after the values is a clause of its own.
    if (start < end && tokens[start].line_before && states_value_before(tokens, start)) break;
    --start;
    // A rank ("the 15th percentile") names a result; it states no value.
    if ((tokens[start].kind == TokenKind::Number && !is_ordinal(tokens, start)) || tokens[start].kind == TokenKind::List) {
      return std::nullopt;
    }
  }
  if (start == end) return std::nullopt;
  // "the optimum speed, the jam density and the capacity": value-free clauses
  // before it list results asked at once; the first leads.
  while (start > 1 && tokens[start - 1].text == ",") {
    const std::optional<std::size_t> earlier = value_free_clause_before(tokens, start - 1);
    if (!earlier) break;
    start = *earlier;
  }
  return start;
}

// "SUV, track 1.6 m, CG 0.7 m: static stability factor and rollover speed on
// a 100 m radius curve?", "flow 600 veh/h, probability that a headway is 8 s
// or longer?": after the values and a ":", "," or ".", the clause before `end`
// opens with the words of a result, ended by a connective, and only then
// states its values.
std::optional<std::size_t> named_results_clause_before(const TokenList& tokens, std::size_t end) {
  std::size_t start = end;
  while (start > 0 && !is_clause_mark(tokens[start - 1])) --start;
  const std::string& mark = start > 0 ? tokens[start - 1].text : std::string();
  if (start < 2 || start == end || (mark != ":" && mark != "," && mark != ".") || !states_value_before(tokens, start - 1)) {
    return std::nullopt;
  }
  std::size_t k = start;
  while (k < end && tokens[k].kind == TokenKind::Word && !in(kConnectives, tokens[k].lower) &&
         !is_opener(tokens[k].lower)) {
    ++k;
  }
  if (k == start || k == end || tokens[k].kind != TokenKind::Word || !in(kConnectives, tokens[k].lower)) {
    return std::nullopt;
  }
  // After a comma or a full stop, only "X of (words)" or "X that ..." names a
  // result; "time in the left lane 11 s" states a value.
  const bool names_result = (tokens[k].lower == "of" || tokens[k].lower == "that") && k + 1 < end &&
                            tokens[k + 1].kind == TokenKind::Word;
  if (mark != ":" && !names_result) return std::nullopt;
  return start;
}

constexpr std::size_t kLongestLowercaseSymbol = 3;  // "rho", "tau"

// "→", "⇒", "->", "=>" ending at `k`: how many tokens the arrow takes, or 0.
std::size_t arrow_length_ending_at(const TokenList& tokens, std::size_t k) {
  if (tokens[k].kind != TokenKind::Symbol) return 0;
  if (tokens[k].text == "→" || tokens[k].text == "⇒") return 1;
  const bool drawn = tokens[k].text == ">" && k > 0 && !tokens[k].space_before &&
                     (tokens[k - 1].text == "-" || tokens[k - 1].text == "=");
  return drawn ? 2 : 0;
}

// "Lq", "u_w", "k2": a capital, a digit or "_" marks a word as a symbol.
bool is_marked_symbol(const Token& token) {
  return token.kind == TokenKind::Word && std::any_of(token.text.begin(), token.text.end(), [](char c) {
           return c == '_' || std::isdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c));
         });
}

// "Wq", "k2", "rho", "theta": marked as a symbol, short enough to be one or a
// Greek letter spelled out, and no word of grammar.
bool is_symbol_like(const Token& token) {
  return token.kind == TokenKind::Word && !is_stop_word(token.lower) &&
         (token.lower.size() <= kLongestLowercaseSymbol || is_marked_symbol(token) || is_greek_letter_name(token.lower));
}

// "v_max = ?", "v ≈ ?": a sign that the asked value would follow.
bool is_value_sign(const Token& token) {
  return token.kind == TokenKind::Symbol && (token.text == "=" || token.text == "≈" || token.text == "~");
}

// "x y theta?", "Wf, Wr?", "W_f and W_r?": symbols listed straight before the
// closing one ask together, and the first written leads. The first of them.
std::size_t first_of_listed_symbols(const TokenList& tokens, const std::vector<bool>& in_unit, std::size_t last) {
  std::size_t first = last;
  while (first > 0) {
    std::size_t before = first - 1;
    if (before > 0 && (tokens[before].text == "," || tokens[before].lower == "and")) --before;
    if (in_unit[before] || !is_symbol_like(tokens[before])) break;
    first = before;
  }
  return first;
}

// "mu 400 vph Wq?", "... 0.12 Rmin?", "..., f = 0.14 → v_max ≈ ?", "... v
// km/h?": a symbol right after a value (or an arrow after it) and right
// before the question mark, or the unit it is asked in or a sign the value
// would follow, asks for that result.
std::optional<std::size_t> symbol_asked_after_value(const TokenList& tokens, std::size_t mark) {
  const std::vector<bool> in_unit = unit_text_tokens(tokens);
  bool blank = false;  // "P_B = ?": the symbol and its sign
  while (mark > 0 && is_value_sign(tokens[mark - 1])) {
    --mark;
    blank = true;
  }
  // "u_w (m/s) = ?": the unit the blank is asked in, in brackets before its sign.
  if (blank && mark >= 3 && tokens[mark - 1].text == ")") {
    std::size_t open = mark - 1;
    while (open > 0 && in_unit[open - 1]) --open;
    if (open > 0 && open < mark - 1 && tokens[open - 1].text == "(") mark = open - 1;
  }
  const std::size_t unit_end = mark;
  while (mark > 2 && in_unit[mark - 1] && tokens[mark - 2].kind != TokenKind::Number) --mark;
  // "u_w in m/s?": the unit asked in, said with "in".
  if (mark < unit_end && mark > 2 && tokens[mark - 1].lower == "in") --mark;
  if (mark < 2 || tokens[mark - 1].kind != TokenKind::Word) return std::nullopt;
  if (!is_symbol_like(tokens[mark - 1]) || in_unit[mark - 1]) return std::nullopt;
  mark = first_of_listed_symbols(tokens, in_unit, mark - 1) + 1;
  if (mark < 2) return std::nullopt;
  const Token& symbol = tokens[mark - 1];
  std::size_t before = mark - 2;
  before -= std::min(before, arrow_length_ending_at(tokens, before));
  // "..., c = 60; P_B = ?", "..., 120 veh/km; u_w in m/s?": a blank, or a
  // symbol marked as one, is listed after the last value like one more value.
  const bool marked = is_marked_symbol(symbol);
  const std::string& separator = tokens[before].text;
  // "... 0.15 m. S = ?": a blank may open a sentence of its own.
  const bool blank_sentence = blank && separator == ".";
  if ((blank || marked) && before > 0 && (separator == ";" || separator == "," || separator == ":" || blank_sentence)) --before;
  if (tokens[before].kind != TokenKind::Number && tokens[before].kind != TokenKind::List && !in_unit[before]) {
    return std::nullopt;
  }
  return mark - 1;
}

// "L = ?, K = ?", "f_body=? f_wheel=?": the question mark of a result's blank
// that another blank follows only ends that blank, not the question.
bool ends_a_listed_blank(const TokenList& tokens, std::size_t mark) {
  if (mark == 0 || tokens[mark].text != "?" || !is_value_sign(tokens[mark - 1])) return false;
  if (mark + 1 >= tokens.size()) return false;
  const Token& next = tokens[mark + 1];
  if (next.text == "," || next.text == ";" || next.lower == "and") return true;
  return next.kind == TokenKind::Word && mark + 2 < tokens.size() && is_value_sign(tokens[mark + 2]);
}

// "→ L = ?, K = ?", "t = ?, d = ?": of several results written as blanks, the
// first named is asked first.
std::optional<std::size_t> first_of_listed_blanks(const TokenList& tokens) {
  for (std::size_t k = 2; k < tokens.size(); ++k) {
    if (ends_a_listed_blank(tokens, k) && tokens[k - 2].kind == TokenKind::Word) return k - 2;
  }
  return std::nullopt;
}

// "... h2 = 0.6 m -> S?", "... -> P(N >= 2)?", "... -> wn, zeta": the
// results named after the last arrow that follows the stated values, where
// nothing after it states a value (a number only inside brackets, a bound of
// the result): the start of that clause. "100 -> 60 km/h" states a value
// after its arrow and asks nothing.
std::optional<std::size_t> results_named_after_arrow(const TokenList& tokens) {
  std::optional<std::size_t> arrow_end;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (arrow_length_ending_at(tokens, k) != 0) arrow_end = k;
  }
  if (!arrow_end || *arrow_end + 1 >= tokens.size() || tokens[*arrow_end + 1].kind != TokenKind::Word) {
    return std::nullopt;
  }
  bool value_before = false;
  for (std::size_t k = 0; k < *arrow_end && !value_before; ++k) {
    value_before = tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::List;
  }
  if (!value_before) return std::nullopt;
  std::size_t depth = 0;
  for (std::size_t k = *arrow_end + 1; k < tokens.size(); ++k) {
    const Token& token = tokens[k];
    if (token.text == "(") ++depth;
    if (token.text == ")" && depth > 0) --depth;
    if ((token.kind == TokenKind::Number || token.kind == TokenKind::List) && depth == 0) return std::nullopt;
    const bool last = k + 1 == tokens.size();
    if (is_sentence_end(token) && !last && !ends_a_listed_blank(tokens, k)) return std::nullopt;
  }
  return *arrow_end + 1;
}

// "Greenberg fit -> capacity: v 55 42 ... km/h": a heading that states no
// value, an arrow, and value-free words up to the colon the values follow:
// those words name the asked result, the heading only the capability. The
// clause [start, end), or none.
std::optional<std::pair<std::size_t, std::size_t>> result_named_after_heading_arrow(const TokenList& tokens) {
  std::size_t k = 0;
  for (; k < tokens.size() && arrow_length_ending_at(tokens, k) == 0; ++k) {
    if (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::List || is_sentence_end(tokens[k])) {
      return std::nullopt;
    }
  }
  const std::size_t start = k + 1;
  if (start >= tokens.size() || tokens[start].kind != TokenKind::Word) return std::nullopt;
  std::size_t colon = start;
  while (colon < tokens.size() && tokens[colon].kind == TokenKind::Word) ++colon;
  if (colon >= tokens.size() || tokens[colon].text != ":") return std::nullopt;
  for (std::size_t v = colon + 1; v < tokens.size(); ++v) {
    if (tokens[v].kind == TokenKind::Number || tokens[v].kind == TokenKind::List) return std::make_pair(start, colon);
  }
  return std::nullopt;
}

// "..., t = 30 s, P(N ≥ 2)?", "...; P(n ≤ 4) = ?": a probability written as
// a letter with the event in brackets, listed after the values and ending
// the question, asks for it; the number in the brackets bounds the event.
std::optional<std::size_t> probability_asked_after_values(const TokenList& tokens, std::size_t mark) {
  while (mark > 0 && is_value_sign(tokens[mark - 1])) --mark;
  if (mark < 4 || tokens[mark - 1].text != ")") return std::nullopt;
  std::size_t open = mark - 1;
  while (open > 0 && tokens[open].text != "(") {
    if (tokens[open - 1].text == ")" || is_clause_mark(tokens[open - 1])) return std::nullopt;
    --open;
  }
  if (open < 2 || tokens[open].text != "(" || tokens[open].space_before) return std::nullopt;
  const Token& letter = tokens[open - 1];
  if (letter.kind != TokenKind::Word || utf8_char_count(letter.text) != 1 || !std::isupper(static_cast<unsigned char>(letter.text[0]))) {
    return std::nullopt;
  }
  const std::size_t before = open - 2;
  const bool listed = tokens[before].text == "," || tokens[before].text == ";" || tokens[before].text == ":" ||
                      arrow_length_ending_at(tokens, before) != 0;
  if (!listed || !states_value_before(tokens, before)) return std::nullopt;
  return open - 1;
}

constexpr std::size_t kMostNameWordsAfterValues = 3;

// "curve R=180m e=7% f=0.15 safe speed km/h?": a short name right after the
// last value and before the unit it is asked in and the question mark asks
// for that result. Without that unit the name is the value's own ("on a
// 200 m radius curve?", "5% super?").
std::optional<std::size_t> name_asked_after_values(const TokenList& tokens, std::size_t mark) {
  const std::vector<bool> in_unit = unit_text_tokens(tokens);
  while (mark > 0 && is_value_sign(tokens[mark - 1])) --mark;
  const std::size_t unit_end = mark;
  while (mark > 2 && in_unit[mark - 1] && tokens[mark - 2].kind != TokenKind::Number) --mark;
  if (mark == unit_end) return std::nullopt;
  std::size_t start = mark;
  while (start > 0 && mark - start < kMostNameWordsAfterValues && tokens[start - 1].kind == TokenKind::Word &&
         !in_unit[start - 1] && !in(kConnectives, tokens[start - 1].lower) && !is_stop_word(tokens[start - 1].lower) &&
         !is_question_word(tokens[start - 1].lower)) {
    --start;
  }
  if (start == mark || start == 0) return std::nullopt;
  const Token& before = tokens[start - 1];
  if (before.kind != TokenKind::Number && before.kind != TokenKind::List && !in_unit[start - 1]) return std::nullopt;
  return start;
}

// "Find: (i) the queue length (ii) the utilisation": under an exam's heading
// the first listed item leads; the asked clause ends where the next begins.
std::size_t first_listed_item_end(const TokenList& tokens, std::size_t question, std::size_t end) {
  if (question + 2 >= end || tokens[question + 1].text != ":") return end;
  const std::size_t first = past_list_marker(tokens, question + 2);
  if (first == question + 2) return end;
  for (std::size_t i = first + 1; i < end; ++i) {
    if (past_list_marker(tokens, i) != i) return i;
  }
  return end;
}

// A value-free heading ended by ":", values after it, and a value-free last clause.
std::optional<std::size_t> closing_clause_after_heading(const TokenList& tokens) {
  std::size_t colon = 0;
  while (colon < tokens.size() && tokens[colon].text != ":") {
    if (tokens[colon].kind == TokenKind::Number || tokens[colon].kind == TokenKind::List || is_clause_mark(tokens[colon])) {
      return std::nullopt;
    }
    ++colon;
  }
  std::size_t end = tokens.size();
  while (end > 0 && is_sentence_end(tokens[end - 1])) --end;
  const std::optional<std::size_t> start = value_free_clause_before(tokens, end);
  if (!start || colon == 0 || *start <= colon + 1) return std::nullopt;
  const bool states_values = std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(colon), tokens.begin() + static_cast<std::ptrdiff_t>(*start),
                                         [](const Token& token) { return token.kind == TokenKind::Number; });
  if (!states_values) return std::nullopt;
  return start;
}

// The question opens with a value after its bare name ("red 40 s", "cycle
// 90 s"), not after a result it asks for ("total road load at 110 km/h").
bool opens_with_named_value(const TokenList& tokens) {
  // "v = 20 m/s": a symbol named first; "speeds [72, 68] km/h": a list is values too.
  if (tokens.size() > 2 && tokens[0].kind == TokenKind::Word && tokens[1].text == "=") return true;
  for (const Token& token : tokens) {
    if (token.kind == TokenKind::Number || token.kind == TokenKind::List) return true;
    if (token.kind != TokenKind::Word || in(kConnectives, token.lower)) return false;
  }
  return false;
}

// "Logit with utilities [...], cost [...]: direct and cross elasticities":
// values, then a ":" and a value-free clause that ends the question.
std::optional<std::size_t> closing_clause_after_colon(const TokenList& tokens) {
  std::size_t end = tokens.size();
  while (end > 0 && is_sentence_end(tokens[end - 1])) --end;
  std::size_t colon = end;
  while (colon > 0 && tokens[colon - 1].text != ":") --colon;
  if (colon < 2 || colon == end || !states_value_before(tokens, colon - 1)) return std::nullopt;
  for (std::size_t k = colon; k < end; ++k) {
    if (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::List || is_sentence_end(tokens[k]) ||
        tokens[k].text == "=") {
      return std::nullopt;
    }
  }
  if (tokens[colon].kind != TokenKind::Word) return std::nullopt;
  return colon;
}

// "red 40 s, arrivals 900 veh/h, ... - max queue length": a question that opens
// by stating a value and ends with a value-free clause asks in that clause.
std::optional<std::size_t> closing_clause_after_values(const TokenList& tokens) {
  if (!opens_with_named_value(tokens)) return std::nullopt;
  std::size_t first_mark = 0;
  while (first_mark < tokens.size() && !is_clause_mark(tokens[first_mark])) ++first_mark;
  std::size_t end = tokens.size();
  while (end > 0 && is_sentence_end(tokens[end - 1])) --end;
  const std::optional<std::size_t> start = value_free_clause_before(tokens, end);
  if (!start || *start <= first_mark) return std::nullopt;
  return start;
}

// "Underwood fit: optimum density for speeds 80, 66, ...": after a heading, a
// value-free phrase joined to the values by a connective asks.
std::optional<std::size_t> asked_phrase_after_heading(const TokenList& tokens) {
  std::size_t colon = 0;
  while (colon < tokens.size() && tokens[colon].text != ":") {
    if (tokens[colon].kind != TokenKind::Word) return std::nullopt;
    ++colon;
  }
  static const WordTable kOwners{"for", "of", "given", "with"};
  std::size_t k = colon + 1;
  while (k < tokens.size() && tokens[k].kind == TokenKind::Word && !in(kConnectives, tokens[k].lower)) ++k;
  if (k == colon + 1 || k + 1 >= tokens.size() || !in(kOwners, tokens[k].lower)) return std::nullopt;
  const bool values_follow = tokens[k + 1].kind == TokenKind::Number || tokens[k + 1].kind == TokenKind::List ||
                             (k + 2 < tokens.size() && tokens[k + 1].kind == TokenKind::Word &&
                              (tokens[k + 2].kind == TokenKind::Number || tokens[k + 2].kind == TokenKind::List));
  if (!values_follow) return std::nullopt;
  return colon + 1;
}

// The sentence after position i names several results and states no value
// ("d1, d2, d3 and the total").
bool lists_results_after(const TokenList& tokens, std::size_t i) {
  bool comma = false;
  for (std::size_t k = i + 1; k < tokens.size() && !is_sentence_end(tokens[k]); ++k) {
    if (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::List) return false;
    comma |= tokens[k].text == ",";
  }
  return comma;
}

// "..., reduced to 1800 veh/h. max queue, how long it lasts, total delay?": a
// sentence that lists results, one of them asked with a question word, asks
// first for the value-free clause that opens it (not one that sets a condition:
// "using ...", "assuming ...").
std::size_t listed_before_question_word(const TokenList& tokens, std::size_t question) {
  if (question == 0 || tokens[question - 1].text != ",") return question;
  const std::optional<std::size_t> start = value_free_clause_before(tokens, question - 1);
  if (!start || (*start > 0 && !is_sentence_end(tokens[*start - 1]))) return question;
  const Token& opener = tokens[*start];
  if (opener.kind != TokenKind::Word || in(kConnectives, opener.lower) || is_opener(opener.lower) ||
      is_question_word(opener.lower) || !lists_results_after(tokens, question)) {
    return question;
  }
  return *start;
}

}  // namespace

std::optional<std::size_t> symbol_asked_after_values(const TokenList& tokens) {
  if (const std::optional<std::size_t> start = results_named_after_arrow(tokens)) return start;
  if (const std::optional<std::size_t> first = first_of_listed_blanks(tokens)) return first;
  for (std::size_t k = tokens.size(); k > 0; --k) {
    if (tokens[k - 1].kind == TokenKind::Symbol && tokens[k - 1].text == "?") return symbol_asked_after_value(tokens, k - 1);
  }
  return std::nullopt;
}

namespace {

// ", in km/h?", "..., km/h": a closing clause after a comma that only names
// the unit the result is asked in asks nothing of its own; the clause before
// it asks. The end of that earlier clause, or `end` where no such unit clause
// closes the question.
std::size_t before_asked_unit_clause(const TokenList& tokens, std::size_t end) {
  std::size_t start = end;
  while (start > 0 && !is_clause_mark(tokens[start - 1])) --start;
  if (start == 0 || start == end || tokens[start - 1].text != ",") return end;
  const std::vector<bool> in_unit = unit_text_tokens(tokens);
  const std::size_t unit_from = tokens[start].lower == "in" ? start + 1 : start;
  if (unit_from == end) return end;
  for (std::size_t k = unit_from; k < end; ++k) {
    if (!in_unit[k]) return end;
  }
  return start - 1;
}

}  // namespace

// "braking distance in ft is what?", "sight distance available how much": a
// question word that ends its sentence, after a copula or with only its
// label ("how much"), asks for the value-free clause before it. The span of
// that clause, up to the copula; none where the question word asks ahead or
// the clause before it states a value.
std::optional<std::pair<std::size_t, std::size_t>> clause_before_trailing_question_word(const TokenList& tokens,
                                                                                          std::size_t question) {
  static const WordTable kCopulas{"is", "are", "was", "equals"};
  std::size_t after = question + 1;
  if (tokens[question].lower == "how" && after < tokens.size() && tokens[after].kind == TokenKind::Word) ++after;
  if (after < tokens.size() && !is_sentence_end(tokens[after])) return std::nullopt;
  std::size_t end = question;
  if (end > 0 && (in(kCopulas, tokens[end - 1].lower) || tokens[end - 1].text == "=")) --end;
  // "Would I hit it, and how fast?": a question joined by a connective asks on its own.
  if (end == 0 || tokens[end - 1].kind != TokenKind::Word || in(kConnectives, tokens[end - 1].lower) ||
      is_stop_word(tokens[end - 1].lower)) {
    return std::nullopt;
  }
  const std::optional<std::size_t> start = value_free_clause_before(tokens, end);
  if (!start || *start >= end) return std::nullopt;
  return std::pair{*start, end};
}

namespace {

std::pair<std::size_t, std::size_t> read_question_word(const TokenList& tokens) {
  std::optional<std::size_t> found;
  std::optional<std::size_t> last_question_mark;
  bool ask_ended = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // "What is X? Also give Y", "Compute X. Give Y, Z and the total": an ask
    // added with "also", or a later sentence listing several results, adds to
    // the first ask; the first leads.
    if (found && is_sentence_end(tokens[i])) ask_ended = true;
    // "Yellow interval Y for ...? Please also give x_c": an ask added after a
    // question without a question word adds to it too.
    const bool also = i > 0 && tokens[i - 1].lower == "also";
    const bool added = (found && (also || (ask_ended && lists_results_after(tokens, i)))) ||
                       (!found && also && last_question_mark.has_value());
    if (tokens[i].kind == TokenKind::Word && is_question_word(tokens[i].lower) && asks_here(tokens, i) && !added) {
      found = i;
    }
    if (tokens[i].kind == TokenKind::Symbol && tokens[i].text == "?") last_question_mark = i;
  }
  if (!found) {
    if (const auto clause = result_named_after_heading_arrow(tokens)) return *clause;
    if (const std::optional<std::size_t> start = results_named_after_arrow(tokens)) {
      std::size_t end = tokens.size();
      while (end > *start && is_sentence_end(tokens[end - 1])) --end;
      return {*start, end};
    }
  }
  if (!found && last_question_mark) {
    const std::size_t asked_end = before_asked_unit_clause(tokens, *last_question_mark);
    // A clause that states values ("..., clearance 75 m?") asks nothing of its own.
    if (const std::optional<std::size_t> start = value_free_clause_before(tokens, asked_end)) {
      return {*start, *last_question_mark};
    }
    if (const std::optional<std::size_t> start = named_results_clause_before(tokens, asked_end)) {
      return {*start, *last_question_mark};
    }
    if (const std::optional<std::size_t> start = symbol_asked_after_value(tokens, *last_question_mark)) {
      return {*start, *last_question_mark};
    }
    if (const std::optional<std::size_t> start = probability_asked_after_values(tokens, *last_question_mark)) {
      return {*start, *last_question_mark};
    }
    if (const std::optional<std::size_t> start = name_asked_after_values(tokens, *last_question_mark)) {
      return {*start, *last_question_mark};
    }
  }
  if (!found && !last_question_mark) {
    std::size_t end = tokens.size();
    while (end > 0 && is_sentence_end(tokens[end - 1])) --end;
    // "MD1 lam .2/s mu .25/s Lq": a symbol marked as one right after the last
    // value ends the question as it would before a question mark.
    // The cheap test first: this runs for every question that asks without a mark.
    if (const std::optional<std::size_t> symbol =
            end > 0 && is_marked_symbol(tokens[end - 1]) ? symbol_asked_after_value(tokens, end) : std::nullopt;
        symbol && *symbol + 1 == end) {
      return {*symbol, end};
    }
    // "queue at a signal: 450 veh/h, ..., total delay": the heading names the
    // topic; the value-free clause that ends the question asks.
    std::optional<std::size_t> start = closing_clause_after_heading(tokens);
    if (!start) start = closing_clause_after_values(tokens);
    if (!start) start = closing_clause_after_colon(tokens);
    // Only a unit asked in: the question asks from its opening.
    if (start && *start > before_asked_unit_clause(tokens, end)) start.reset();
    if (start) {
      std::size_t end = tokens.size();
      while (end > *start && is_sentence_end(tokens[end - 1])) --end;
      return {*start, end};
    }
  }
  if (!found) {
    if (const std::optional<std::size_t> start = asked_phrase_after_heading(tokens)) found = *start;
  }
  if (found) {
    if (const auto clause = clause_before_trailing_question_word(tokens, *found)) return *clause;
  }
  const std::size_t question = found ? listed_before_question_word(tokens, *found) : 0;
  std::size_t end = tokens.size();
  for (std::size_t i = question + 1; i < tokens.size(); ++i) {
    if (is_sentence_end(tokens[i])) {
      end = i;
      break;
    }
  }
  return {question, first_listed_item_end(tokens, question, end)};
}

}  // namespace

std::pair<std::size_t, std::size_t> find_question_word(const TokenList& tokens) {
  thread_local TokensMemo<std::pair<std::size_t, std::size_t>> memo;
  return memo.remembered(tokens, [&] { return read_question_word(tokens); });
}

namespace {

// "8/min", "300/h": a count over a time written straight after the number.
std::optional<UnitReading> rate_over_time_after(const TokenList& tokens, std::size_t p) {
  if (p + 2 >= tokens.size() || tokens[p + 1].text != "/" || tokens[p + 1].space_before ||
      tokens[p + 2].space_before || tokens[p + 2].kind != TokenKind::Word) {
    return std::nullopt;
  }
  const std::string text = "1/" + tokens[p + 2].lower;
  const TextResult<units::Unit> unit = units::parse_unit(text);
  static const units::Dimension kFrequency = units::parse_unit("1/s").value().dim;
  if (!unit.ok() || !units::dimension_eq(unit.value().dim, kFrequency)) return std::nullopt;
  return UnitReading{text, unit.value(), 2};
}

// A count over a time is a rate; after "per" a count over a length is a
// density ("30 cars per km", "20 per mile"), as "veh/km" is.
bool is_count_over(const units::Dimension& dim, bool after_per) {
  static const units::Dimension kFrequency = units::parse_unit("1/s").value().dim;
  static const units::Dimension kDensity = units::parse_unit("1/m").value().dim;
  return units::dimension_eq(dim, kFrequency) || (after_per && units::dimension_eq(dim, kDensity));
}

std::optional<UnitReading> rate_in_words_after(const TokenList& tokens, std::size_t p) {
  if (std::optional<UnitReading> rate = rate_over_time_after(tokens, p)) return rate;
  std::size_t k = p + 1;
  const bool counted = k < tokens.size() && tokens[k].kind == TokenKind::Word && is_counted_thing(tokens[k].lower);
  if (counted) {
    // "60 cars/h", "300 trucks/hr": what is counted, over a time ("veh/h" is a unit of its own).
    if (k + 2 < tokens.size() && tokens[k + 1].text == "/" && !tokens[k + 1].space_before &&
        !tokens[k + 2].space_before && tokens[k + 2].kind == TokenKind::Word &&
        !units::parse_unit(tokens[k].text + "/" + tokens[k + 2].text).ok()) {
      const std::string text = "1/" + tokens[k + 2].text;
      const TextResult<units::Unit> unit = units::parse_unit(text);
      static const units::Dimension kFrequency = units::parse_unit("1/s").value().dim;
      if (unit.ok() && units::dimension_eq(unit.value().dim, kFrequency)) return UnitReading{text, unit.value(), 3};
    }
    ++k;
  }
  bool verb_read = false;
  {
    // "30 cars arrive per hour", "10 cars turn up an hour", "300 arrive each
    // hour": the verb of what is counted may stand before the rate's time.
    constexpr std::size_t kMostVerbWords = 2;
    auto verb_word = [&](std::size_t at) {
      if (at >= tokens.size() || tokens[at].kind != TokenKind::Word) return false;
      const std::string& w = tokens[at].lower;
      // "arrive every hour": the word that divides by the time ends the verb.
      if (divides_by_time(w)) return false;
      // "80 litres per minute": a unit's name is no verb.
      return (w == "up" || !is_stop_word(w)) && !units::parse_unit(tokens[at].text).ok() && !spelled_unit_symbol(w) &&
             std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    };
    std::size_t verb_end = k;
    while (verb_end < k + kMostVerbWords && verb_word(verb_end)) ++verb_end;
    const bool per_after = verb_end > k && verb_end + 1 < tokens.size() && divides_by_time(tokens[verb_end].lower);
    if (per_after) k = verb_end;
    verb_read = per_after;
  }
  // "70 an hour", "40 cars a minute", "300 each hour": an article or "each"
  // before a time divides as "per" does.
  if (k + 1 >= tokens.size() || !divides_by_time(tokens[k].lower) || tokens[k + 1].kind != TokenKind::Word) {
    return std::nullopt;
  }
  const std::string& per = tokens[k + 1].lower;
  if (per == "cent" && tokens[k].lower != "per") return std::nullopt;
  const std::size_t used = k + 1 - p;
  if (per == "cent") return UnitReading{"%", units::parse_unit("%").value(), used};
  const std::string text = "1/" + per;
  const TextResult<units::Unit> unit = units::parse_unit(text);
  // "22000 newtons per metre" is no count: only a count written bare or by what it counts is a density.
  if (!unit.ok() || !is_count_over(unit.value().dim, tokens[k].lower == "per" && !verb_read)) return std::nullopt;
  return UnitReading{text, unit.value(), used};
}

}  // namespace

namespace {

// "cg height 22 in, wheelbase 108 in": "in" straight after a number is the
// inch where nothing follows it in its clause or a word of extent or place
// does ("21 in high", "45 in behind", "28 in off the ground"); "3 in the
// queue" keeps its word.
std::optional<UnitReading> inches_after(const TokenList& tokens, std::size_t p) {
  static const WordTable kExtent{"high", "tall", "long", "wide", "deep", "thick", "behind", "ahead", "above", "below", "aft", "and",
                                   "off", "apart"};
  if (p + 1 >= tokens.size() || tokens[p + 1].lower != "in") return std::nullopt;
  auto closes_at = [&](std::size_t k) {
    return k == tokens.size() || is_sentence_end(tokens[k]) || tokens[k].text == "," || tokens[k].text == ";" ||
           tokens[k].text == ")" || tokens[k].text == ":" || tokens[k].lower == "and";
  };
  // "62 in track and ...": one plain word naming the length, its clause closed after it.
  const bool named_after = p + 2 < tokens.size() && tokens[p + 2].kind == TokenKind::Word &&
                           !is_stop_word(tokens[p + 2].lower) && tokens[p + 2].lower != "total" && closes_at(p + 3);
  const bool closes = closes_at(p + 2) || in(kExtent, tokens[p + 2].lower) || named_after;
  if (!closes) return std::nullopt;
  return UnitReading{"inch", units::parse_unit("inch").value(), 1};
}

}  // namespace

namespace {

std::optional<UnitReading> read_unit_stated_at(const TokenList& tokens, std::size_t p) {
  if (std::optional<UnitReading> rate = rate_in_words_after(tokens, p)) return rate;
  if (std::optional<UnitReading> inches = inches_after(tokens, p)) return inches;
  return read_unit_after(tokens.data(), tokens.size(), p);
}

}  // namespace

std::optional<UnitReading> read_stated_unit(const TokenList& tokens, std::size_t p) {
  // Read at every value by each reader of values, for every capability tried.
  thread_local TokensAtMemo<std::size_t, std::optional<UnitReading>> memo;
  return remembered_at(memo, tokens, p, [&] { return read_unit_stated_at(tokens, p); });
}

namespace {

// "What's the SSF and at what speed ...": the contracted "what's" opens the
// first asked clause as "what is" does.
bool opens_asked_clause(const TokenList& tokens, std::size_t i) {
  if (tokens[i].kind != TokenKind::Word) return false;
  if (tokens[i].lower == "what's" || tokens[i].lower == "whats") return true;
  return is_question_word(tokens[i].lower) && asks_here(tokens, i);
}

}  // namespace

namespace {

// "Shock wave speed and which way does it move?": words alone, no value,
// open the sentence and are joined by "and" to "what", "which" or "how":
// they name the first result asked. A sentence opened by a verb or an opener
// ("Fit ... and give", "Using ..., what") is not such a name.
bool names_result_before(const TokenList& tokens, std::size_t question) {
  const std::string& asking = tokens[question].lower;
  if (question < 2 || tokens[question - 1].lower != "and" ||
      (asking != "what" && asking != "which" && asking != "how")) {
    return false;
  }
  std::size_t start = question - 1;
  while (start > 0 && !is_sentence_end(tokens[start - 1])) {
    --start;
    if (tokens[start].kind != TokenKind::Word || is_question_word(tokens[start].lower)) return false;
  }
  return start < question - 1 && !is_opener(tokens[start].lower) && !in(kConnectives, tokens[start].lower);
}

}  // namespace

std::size_t first_asked_clause_end(const TokenList& tokens) {
  static const WordTable kJoints{"and", "at", "in", "on", "by", "for", "to", "of", "from", "with", "over", "under", "after"};
  // A plain index with a mark for "none": GCC 12 warns falsely of an
  // optional read uninitialised here.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t first = kNone;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (is_sentence_end(tokens[i])) first = kNone;
    if (!opens_asked_clause(tokens, i)) continue;
    if (first == kNone && names_result_before(tokens, i)) return i - 1;
    if (first == kNone) {
      first = i;
      continue;
    }
    std::size_t cut = i - 1;
    const Token& joint = tokens[cut];
    if ((joint.kind == TokenKind::Word && in(kJoints, joint.lower)) || joint.text == ",") {
      while (cut > first + 1 && (tokens[cut - 1].lower == "and" || tokens[cut - 1].text == ",")) --cut;  // "and at what"
      return cut;
    }
    first = i;
  }
  return tokens.size();
}

bool states_a_value(const TokenList& tokens, std::size_t from, std::size_t to) {
  for (std::size_t k = from; k < to && k < tokens.size(); ++k) {
    if (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::List) return true;
  }
  return false;
}

namespace {

// "..., steer 2 deg. yaw rate, ay?": without a question word, the clauses
// before the one ending in "?" that state no value and end in a comma ask
// too; the end of the first of them, or none.
std::optional<std::size_t> first_clause_before_question_mark(const TokenList& tokens) {
  std::size_t mark = tokens.size();
  while (mark > 0 && !(tokens[mark - 1].kind == TokenKind::Symbol && tokens[mark - 1].text == "?")) --mark;
  if (mark == 0) return std::nullopt;
  std::size_t end = mark - 1;  // the "?" of the asked clause
  std::optional<std::size_t> first;
  while (true) {
    std::size_t start = end;
    while (start > 0 && !is_clause_mark(tokens[start - 1])) --start;
    if (start == end || states_a_value(tokens, start, end)) return first;
    // "rollover speed? SSF?": results asked one by one, each with its mark, lead in order too.
    if (start == 0 || (tokens[start - 1].text != "," && tokens[start - 1].text != "?")) return first;
    end = start - 1;  // the comma before this clause ends the one before it
    std::size_t before = end;
    while (before > 0 && !is_clause_mark(tokens[before - 1])) --before;
    if (before == end || states_a_value(tokens, before, end)) return first;
    first = end;
  }
}

}  // namespace

// The tokens before `end`, the last of them read as the "?" that ends the
// question, so that a clause without a question word is still the asked one.
TokenList ended_by_question_mark(const TokenList& tokens, std::size_t end) {
  TokenList leading(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(end));
  leading.push_back(tokens[end]);
  leading.back().kind = TokenKind::Symbol;  // also in place of an "and"
  leading.back().text.assign(1, '?');
  leading.back().lower.assign(1, '?');
  return leading;
}

namespace {

bool holds_question_word(const TokenList& tokens, std::size_t end) {
  return std::any_of(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const Token& token) { return token.kind == TokenKind::Word && is_question_word(token.lower); });
}

TokenList read_leading_asked_clause(const TokenList& tokens) {
  const std::size_t cut = first_asked_clause_end(tokens);
  if (cut < tokens.size()) {
    // Opened by "what's" only: the clause asks as if it ended the question.
    if (!holds_question_word(tokens, cut)) return ended_by_question_mark(tokens, cut);
    return TokenList(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(cut));
  }
  if (find_question_word(tokens).first < tokens.size() && is_question_word(tokens[find_question_word(tokens).first].lower)) {
    return tokens;
  }
  const std::optional<std::size_t> comma = first_clause_before_question_mark(tokens);
  if (!comma) return tokens;
  return ended_by_question_mark(tokens, *comma);
}

}  // namespace

TokenList leading_asked_clause(const TokenList& tokens) {
  thread_local TokensMemo<TokenList> memo;
  return memo.remembered(tokens, [&] { return read_leading_asked_clause(tokens); });
}

namespace {

std::vector<bool> read_unit_text_tokens(const TokenList& tokens) {
  std::vector<bool> in_unit(tokens.size(), false);
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind != TokenKind::Number) continue;
    if (std::optional<UnitReading> unit = read_stated_unit(tokens, p)) {
      for (std::size_t k = 1; k <= unit->used && p + k < tokens.size(); ++k) in_unit[p + k] = true;
    }
  }
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (in_unit[i] || tokens[i].kind != TokenKind::Word) continue;
    const bool after_in = i > 0 && tokens[i - 1].lower == "in";
    const std::size_t run = unit_run_at(tokens, i, !after_in);
    for (std::size_t k = 0; k < run; ++k) in_unit[i + k] = true;
    if (run > 0) i += run - 1;
  }
  return in_unit;
}

}  // namespace

std::vector<bool> unit_text_tokens(const TokenList& tokens) {
  thread_local TokensMemo<std::vector<bool>> memo;
  return memo.remembered(tokens, [&] { return read_unit_text_tokens(tokens); });
}

namespace {

// "v = 25 m/s", "l_f 1.1 m": a name written before its value starts a stated
// value, not more of the asked phrase.
// Letters only, three or more: a word, not a symbol.
bool is_plain_word(const Token& token) {
  const std::vector<char32_t> chars = decode_chars(token.text);
  return chars.size() >= 3 && std::all_of(chars.begin(), chars.end(), [](char32_t c) { return is_alphabetic(c); });
}

bool names_a_value(const TokenList& tokens, std::size_t i) {
  if (i + 1 >= tokens.size()) return false;
  const Token& next = tokens[i + 1];
  // "max queue = ?": a word before a blank is the asked phrase's own; a
  // symbol there ("v₂ = ?") is read as the symbol asked.
  if (next.text == "=") return !(i + 2 < tokens.size() && tokens[i + 2].text == "?" && is_plain_word(tokens[i]));
  if (next.kind != TokenKind::Number) return false;
  // Before a bare number only a symbol names a value ("lf 1.1 m"); a word
  // ("braking distance 25 m/s") still belongs to the asked phrase.
  const std::string& text = tokens[i].text;
  if (text.find('_') != std::string::npos || decode_chars(text).size() <= 2) return true;
  // "trk 1.55", "hcg 0.6": a word without a vowel is a short form of a name.
  if (is_plain_word(tokens[i]) && tokens[i].lower.find_first_of("aeiouy") == std::string::npos) return true;
  return std::any_of(text.begin() + 1, text.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// After "and": two or more plain words ending in a plural noun ("rear axle
// loads"), the head the words before "and" share.
template <typename IsUnit>
bool shares_plural_head(const TokenList& tokens, std::size_t from, std::size_t end, IsUnit is_unit) {
  std::size_t k = from;
  while (k < end && tokens[k].kind == TokenKind::Word && !is_unit(k) && !names_a_value(tokens, k) &&
         !in(kConnectives, tokens[k].lower) && !in(kVerbsAfterResult, tokens[k].lower) &&
         !in(kConditionOpeners, tokens[k].lower) && !in(kLeadingFillers, tokens[k].lower)) {
    ++k;
  }
  if (k - from < 2) return false;
  const std::string& last = tokens[k - 1].lower;
  return normalize_word(last) != last && last.ends_with("s");
}

}  // namespace

bool names_an_exercise(const std::string& lower) {
  static constexpr std::array<std::string_view, 8> kWords{"homework", "hw",      "exercise", "quiz",
                                                          "tutorial", "worksheet", "lecture", "exam"};
  return std::find(kWords.begin(), kWords.end(), lower) != kWords.end();
}

bool is_reference_word(const std::string& lower) {
  static constexpr std::array<std::string_view, 8> kWords{"problem",    "question", "example", "task",
                                                          "part",       "assignment", "chapter", "section"};
  return names_an_exercise(lower) || std::find(kWords.begin(), kWords.end(), lower) != kWords.end();
}

namespace {

// "the average queue length for my revision sheet", "PSD for an exam
// problem": a phrase after "for" that opens with the asker's own ("my",
// "our") or names the exercise says whom the result is wanted for, not
// which result it is.
bool names_purpose(const TokenList& tokens, std::size_t trigger, std::size_t end) {
  static const WordTable kPossessives{"my", "our", "your"};
  static const WordTable kArticles{"a", "an", "the", "this"};
  constexpr std::size_t kMostPurposeWords = 3;
  if (tokens[trigger].lower != "for" || trigger + 1 >= end) return false;
  if (in(kPossessives, tokens[trigger + 1].lower)) return true;
  std::size_t k = trigger + 1;
  if (in(kArticles, tokens[k].lower)) ++k;
  for (std::size_t n = 0; k < end && n < kMostPurposeWords && tokens[k].kind == TokenKind::Word; ++k, ++n) {
    if (is_reference_word(without_apostrophes(tokens[k].lower))) return true;
  }
  return false;
}

struct PhraseWalk {
  AskedPhrase phrase;
  std::size_t end = 0;
};

PhraseWalk walk_asked_phrase(const TokenList& tokens, std::size_t start, std::size_t end,
                             const std::vector<bool>* unit_text) {
  end = std::min(end, tokens.size());
  auto is_unit = [&](std::size_t i) { return unit_text != nullptr && i < unit_text->size() && (*unit_text)[i]; };
  const bool after_question_word = start > 0 && tokens[start - 1].kind == TokenKind::Word &&
                                   (is_question_word(tokens[start - 1].lower) || tokens[start - 1].lower == "what's" ||
                                    tokens[start - 1].lower == "whats");
  PhraseWalk walk;
  AskedPhrase& phrase = walk.phrase;
  std::size_t i = start;
  for (; i < end && phrase.head.size() < kMaxHeadWords; ++i) {
    const Token& token = tokens[i];
    if (phrase.head.empty()) {
      if (token.kind == TokenKind::Number || is_unit(i)) continue;
      if (i > start && is_ordinal(tokens, i - 1)) continue;  // the suffix of "85th"
      // "... -> capacity": the arrow's head is no word of the result.
      if (token.kind == TokenKind::Symbol &&
          (token.text == "'" || token.text == "%" || token.text == ">" || token.text == "\u2192")) {
        continue;
      }
      if (token.kind != TokenKind::Word) break;
      std::string word = without_apostrophes(token.lower);
      if (!in(kLeadingFillers, word)) {
        phrase.head.push_back(std::move(word));
      } else if (phrase.fillers.size() < kMaxQualifiers) {
        phrase.fillers.push_back(std::move(word));
      }
      continue;
    }
    if (is_ordinal(tokens, i) || (i > start && is_ordinal(tokens, i - 1))) continue;  // "the 85th percentile"
    if (token.kind != TokenKind::Word || is_unit(i) || names_a_value(tokens, i)) break;
    // "total delay veh-h": a unit joined to another after the head words is
    // the unit asked in, no word of the result.
    if (i + 2 < end && (tokens[i + 1].text == "-" || tokens[i + 1].text == "/") && !tokens[i + 1].space_before &&
        tokens[i + 2].kind == TokenKind::Word && units::parse_unit(token.text).ok() &&
        units::parse_unit(tokens[i + 2].text).ok()) {
      break;
    }
    if (const std::size_t dash = token.text.find('-'); dash != std::string::npos && dash > 0 &&
        units::parse_unit(token.text.substr(0, dash)).ok() && units::parse_unit(token.text.substr(dash + 1)).ok()) {
      break;
    }
    std::string word = without_apostrophes(token.lower);
    // "SSD homework": the exercise the question is from names no result.
    if (names_an_exercise(word)) {
      if (phrase.fillers.size() < kMaxQualifiers) phrase.fillers.push_back(std::move(word));
      continue;
    }
    // "zone to zone", "stop to stop": a word repeated around "to" names one thing.
    if (word == "to" && i + 1 < end && tokens[i + 1].lower == phrase.head.back()) {
      ++i;
      continue;
    }
    // "the front and rear axle loads": one modifier before "and" shares the
    // plural head noun of the phrase after it, so the first asked result is
    // the front axle load, not whatever "front" alone names. A symbol ("the x
    // and y coordinates") names its result by itself.
    if (word == "and" && phrase.head.size() == 1 && utf8_char_count(phrase.head.front()) >= 3 &&
        shares_plural_head(tokens, i + 1, end, is_unit)) {
      ++i;  // past the second modifier, on to the shared head words
      continue;
    }
    if (in(kConnectives, word) || in(kVerbsAfterResult, word) || in(kConditionOpeners, word)) break;
    // "time spent in the system", "distance travelled during the reaction
    // time", but "traction limited acceleration".
    if (is_past_participle(word) && i + 1 < end && tokens[i + 1].kind == TokenKind::Word &&
        (in(kConnectives, tokens[i + 1].lower) || in(kConditionOpeners, tokens[i + 1].lower))) {
      break;
    }
    // An article after the head words opens another phrase ("what's the
    // acceleration the tyres allow"); its words may still tell one result
    // from another ("the probability the system is empty"). An imperative
    // takes its object ("fit the model").
    if ((word == "the" || word == "a" || word == "an") && (after_question_word || phrase.head.size() >= 2)) {
      for (std::size_t k = i + 1; k < end && phrase.described.size() < kMaxQualifiers; ++k) {
        if (tokens[k].kind != TokenKind::Word || is_unit(k) || names_a_value(tokens, k)) break;
        std::string next = without_apostrophes(tokens[k].lower);
        if (in(kConnectives, next) || in(kVerbsAfterResult, next)) break;
        phrase.described.push_back(std::move(next));
      }
      break;
    }
    phrase.head.push_back(std::move(word));
  }
  if (i < end && in(kQualifierTriggers, tokens[i].lower) && !names_purpose(tokens, i, end)) {
    for (++i; i < end && phrase.qualifiers.size() < kMaxQualifiers; ++i) {
      if (is_unit(i)) continue;
      if (tokens[i].kind != TokenKind::Word || names_a_value(tokens, i)) break;
      std::string word = without_apostrophes(tokens[i].lower);
      if (in(kQualifierFillers, word)) continue;
      if (in(kConnectives, word) || in(kVerbsAfterResult, word) || (!phrase.qualifiers.empty() && is_participle(word))) {
        break;
      }
      phrase.qualifiers.push_back(std::move(word));
    }
  }
  walk.end = i;
  return walk;
}

}  // namespace

namespace {

// The question's asked phrase is walked for every capability tried: each
// walk of a token list is kept with the tokens, the span and the unit text.
const PhraseWalk& remembered_walk(const TokenList& tokens, std::size_t start, std::size_t end,
                                  const std::vector<bool>* unit_text) {
  using Span = std::tuple<std::size_t, std::size_t, std::optional<std::vector<bool>>>;
  thread_local TokensAtMemo<Span, PhraseWalk> memo;
  const Span span{start, end, unit_text ? std::optional(*unit_text) : std::nullopt};
  return remembered_at(memo, tokens, span, [&] { return walk_asked_phrase(tokens, start, end, unit_text); });
}

}  // namespace

AskedPhrase asked_phrase_words(const TokenList& tokens, std::size_t start, std::size_t end,
                               const std::vector<bool>* unit_text) {
  return remembered_walk(tokens, start, end, unit_text).phrase;
}

std::size_t asked_phrase_end(const TokenList& tokens, std::size_t start, std::size_t end,
                             const std::vector<bool>* unit_text) {
  return remembered_walk(tokens, start, end, unit_text).end;
}

namespace {

constexpr std::size_t kLongestListMarkerChars = 4;  // "(iii)", "(iv)"

// "a", "b", "ii", "iv": what marks an item of a list, as in "(a)", "ii)".
bool is_list_marker_text(const Token& token) {
  if (token.kind != TokenKind::Word || token.lower.empty() || token.lower.size() > kLongestListMarkerChars) return false;
  if (token.lower.size() == 1) return token.lower[0] >= 'a' && token.lower[0] <= 'z';
  return token.lower.find_first_not_of("ivx") == std::string::npos;
}

}  // namespace

std::size_t past_list_marker(const TokenList& tokens, std::size_t k) {
  const bool opened = k < tokens.size() && tokens[k].text == "(";
  const std::size_t text = opened ? k + 1 : k;
  if (text + 1 >= tokens.size() || !is_list_marker_text(tokens[text])) return k;
  const std::string& close = tokens[text + 1].text;
  return close == ")" ? text + 2 : k;
}

namespace {

// "I'd like the ...", "we need to know the ...": the asker's own wish before
// the asked phrase. The phrase must open with "the", so "we need to stop from
// 90 km/h" states no wish for a result.
std::optional<std::size_t> past_stated_wish(const TokenList& tokens, std::size_t at) {
  static const WordTable kAskers{"i", "we"};
  static const WordTable kWishes{"like", "want", "need", "require", "wish"};
  static const WordTable kFindings{"know", "find", "get", "see", "have", "compute", "calculate", "determine"};
  auto word_at = [&](std::size_t k) { return k < tokens.size() && tokens[k].kind == TokenKind::Word; };
  if (!word_at(at)) return std::nullopt;
  const std::string& asker = tokens[at].lower;
  if (!in(kAskers, asker.substr(0, asker.find('\'')))) return std::nullopt;
  std::size_t k = at + 1;
  if (!word_at(k) || !in(kWishes, tokens[k].lower)) return std::nullopt;
  ++k;
  if (word_at(k + 1) && tokens[k].lower == "to" && in(kFindings, tokens[k + 1].lower)) k += 2;
  if (!word_at(k) || tokens[k].lower != "the") return std::nullopt;
  return k;
}

// "could you work out the ...", "can someone figure out the ...", "please
// sort out the ...": a request's courtesy and its verb, whatever the verb,
// before the asked phrase. As with a wish, the phrase must open with "the".
// The verb of a request after its courtesy ("could you", "please"); none
// where no courtesy opens the question at `at`.
std::optional<std::size_t> request_verb(const TokenList& tokens, std::size_t at) {
  static const WordTable kModals{"could", "can", "would", "will"};
  static const WordTable kAddressed{"you", "u", "someone", "somebody", "anyone", "anybody"};
  static const WordTable kSoftening{"please", "pls", "plz", "kindly", "just", "also", "quickly"};
  auto word_at = [&](std::size_t k) { return k < tokens.size() && tokens[k].kind == TokenKind::Word; };
  std::size_t k = at;
  if (word_at(k + 1) && in(kModals, tokens[k].lower) && in(kAddressed, tokens[k + 1].lower)) {
    k += 2;
  } else if (!word_at(k) || !in(kSoftening, tokens[k].lower)) {
    return std::nullopt;
  }
  while (word_at(k) && in(kSoftening, tokens[k].lower)) ++k;
  return k;
}

// "... ? I mainly want the ...", "... ? And the braking time?": a sentence
// after the one at `from` may ask instead, unless it states values and asks
// by neither a question word, a wish nor its own "?" ("It's on a 2%
// downgrade; use 1 s reaction.").
bool later_sentence_asks(const TokenList& tokens, std::size_t from) {
  std::size_t start = from;
  while (start < tokens.size() && !is_sentence_end(tokens[start])) ++start;
  while (++start < tokens.size()) {
    std::size_t end = start;
    bool asks = false;
    for (; end < tokens.size() && !is_sentence_end(tokens[end]); ++end) {
      asks = asks || (tokens[end].kind == TokenKind::Word && (asks_at(tokens, end) || past_stated_wish(tokens, end)));
    }
    const bool has_words = std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(start),
                                       tokens.begin() + static_cast<std::ptrdiff_t>(end),
                                       [](const Token& token) { return token.kind == TokenKind::Word; });
    const bool own_mark = end < tokens.size() && tokens[end].text == "?";
    if (has_words && (asks || own_mark || !states_a_value(tokens, start, end))) return true;
    start = end;
  }
  return false;
}

std::optional<std::size_t> past_request(const TokenList& tokens, std::size_t at) {
  constexpr std::size_t kLongestVerb = 4;  // "help me work out", "have a go at"
  auto word_at = [&](std::size_t k) { return k < tokens.size() && tokens[k].kind == TokenKind::Word; };
  const std::optional<std::size_t> request = request_verb(tokens, at);
  if (!request) return std::nullopt;
  std::size_t k = *request;
  // "could you check the ...": a request to verify asks for no result.
  static const WordTable kChecking{"verify", "check", "prove", "confirm", "test", "decide", "assess", "show"};
  const std::size_t verb = k;
  if (word_at(verb) && in(kChecking, tokens[verb].lower)) return std::nullopt;
  while (word_at(k) && tokens[k].lower != "the" && k < verb + kLongestVerb) ++k;
  if (k == verb || !word_at(k) || tokens[k].lower != "the") return std::nullopt;
  // "can you fit the model ...? I mainly want the ...": a later sentence may ask instead.
  if (later_sentence_asks(tokens, k)) return std::nullopt;
  return k;
}

}  // namespace

namespace {

// "Using the simplified formula R = v²/(g(e+f)), radius for 70 km/h ...",
// "Using Dijkstra, quickest travel time ...": an opening clause that names
// the method; the clause after its comma asks, where it opens with a word
// that names no value ("e 0.07", "f = 0.15" state one).
std::optional<std::size_t> past_method_clause(const TokenList& tokens, std::size_t at) {
  if (at != 0 || (tokens[at].lower != "using" && tokens[at].lower != "use")) return std::nullopt;
  std::size_t comma = at;
  while (comma < tokens.size() && tokens[comma].text != "," && !is_sentence_end(tokens[comma])) ++comma;
  const std::size_t first = comma + 1;
  if (first + 1 >= tokens.size() || tokens[comma].text != "," || tokens[first].kind != TokenKind::Word ||
      is_opener(tokens[first].lower) || is_question_word(tokens[first].lower)) {
    return std::nullopt;
  }
  const Token& next = tokens[first + 1];
  if (next.kind == TokenKind::Number || next.kind == TokenKind::List || next.text == "=" || next.text == ":") {
    return std::nullopt;
  }
  return first;
}

}  // namespace

namespace {

std::optional<std::size_t> read_asked_phrase_start(const TokenList& tokens) {
  auto [question, end] = find_question_word(tokens);
  // "... -> effective green": an arrow opens the asked clause.
  while (question < end && question < tokens.size() && tokens[question].kind == TokenKind::Symbol &&
         (tokens[question].text == ">" || tokens[question].text == "\u2192")) {
    ++question;
  }
  if (question < tokens.size() && tokens[question].kind == TokenKind::Word && is_question_word(tokens[question].lower) &&
      asks_here(tokens, question)) {
    // "Find: (a) the braking distance": an exam's heading and the first item's mark.
    const std::size_t after = question + 1;
    if (after < end && tokens[after].text == ":") return past_list_marker(tokens, after + 1);
    // "what does the braking distance come to": the auxiliary before the asked
    // noun phrase is no word of it.
    static const WordTable kAuxiliaries{"does", "do", "did"};
    static const WordTable kArticles{"the", "a", "an"};
    if (after + 1 < end && in(kAuxiliaries, tokens[after].lower) && in(kArticles, tokens[after + 1].lower)) return after + 1;
    // "determine whether the sight distance is shorter or longer": a verdict
    // on the phrase after "whether".
    if (after + 1 < end && tokens[after].lower == "whether") return after + 1;
    return after;
  }
  // "85th percentile speed of ...": a rank opens the asked phrase.
  if (question < tokens.size() && is_ordinal(tokens, question)) return question;
  if (question < tokens.size()) {
    if (std::optional<std::size_t> requested = past_request(tokens, question)) return requested;
  }
  if (question >= tokens.size() || tokens[question].kind != TokenKind::Word || is_opener(tokens[question].lower)) {
    if (question < tokens.size()) {
      if (std::optional<std::size_t> after = past_method_clause(tokens, question)) return after;
      return past_stated_wish(tokens, question);
    }
    return std::nullopt;
  }
  return question;
}

}  // namespace

std::optional<std::size_t> asked_phrase_start(const TokenList& tokens) {
  thread_local TokensMemo<std::optional<std::size_t>> memo;
  return memo.remembered(tokens, [&] { return read_asked_phrase_start(tokens); });
}

std::optional<std::string> verifying_verb(const TokenList& tokens) {
  static const WordTable kVerifying{"verify", "check", "confirm", "prove"};
  const std::size_t question = find_question_word(tokens).first;
  if (question >= tokens.size()) return std::nullopt;
  const std::size_t verb = request_verb(tokens, question).value_or(question);
  if (verb >= tokens.size() || tokens[verb].kind != TokenKind::Word || !in(kVerifying, tokens[verb].lower))
    return std::nullopt;
  return tokens[verb].lower;
}

bool is_ordinal(const TokenList& tokens, std::size_t p) {
  if (p + 1 >= tokens.size() || tokens[p].kind != TokenKind::Number) return false;
  const Token& suffix = tokens[p + 1];
  return !suffix.space_before && (suffix.lower == "th" || suffix.lower == "st" || suffix.lower == "nd" || suffix.lower == "rd");
}

namespace {

std::vector<std::string> read_asked_words(const TokenList& tokens) {
  const std::optional<std::size_t> start = asked_phrase_start(tokens);
  if (!start) return {};
  const std::vector<bool> unit_text = unit_text_tokens(tokens);
  return asked_phrase_words(tokens, *start, find_question_word(tokens).second, &unit_text).head;
}

}  // namespace

std::vector<std::string> asked_words(const TokenList& tokens) {
  thread_local TokensMemo<std::vector<std::string>> memo;
  return memo.remembered(tokens, [&] { return read_asked_words(tokens); });
}

namespace {

std::vector<std::string> read_asked_filler_words(const TokenList& tokens) {
  const std::optional<std::size_t> start = asked_phrase_start(tokens);
  if (!start) return {};
  const std::vector<bool> unit_text = unit_text_tokens(tokens);
  AskedPhrase phrase = asked_phrase_words(tokens, *start, find_question_word(tokens).second, &unit_text);
  phrase.fillers.insert(phrase.fillers.end(), phrase.described.begin(), phrase.described.end());
  phrase.fillers.insert(phrase.fillers.end(), phrase.qualifiers.begin(), phrase.qualifiers.end());
  return phrase.fillers;
}

}  // namespace

std::vector<std::string> asked_filler_words(const TokenList& tokens) {
  thread_local TokensMemo<std::vector<std::string>> memo;
  return memo.remembered(tokens, [&] { return read_asked_filler_words(tokens); });
}

std::vector<std::string> phrase_words(std::string_view text) {
  std::string spaced(text);
  std::replace(spaced.begin(), spaced.end(), '-', ' ');
  std::replace(spaced.begin(), spaced.end(), '_', ' ');
  return token_words(tokenize_question(spaced));
}

bool contains_run(const std::vector<std::string>& words, const std::vector<std::string>& run) {
  if (run.empty() || run.size() > words.size()) return false;
  return std::search(words.begin(), words.end(), run.begin(), run.end()) != words.end();
}

bool phrase_occurs(const std::vector<std::string>& words, std::string_view phrase) {
  // The phrases are the model's few terms, looked for in every reading: each thread keeps their words.
  thread_local TextMemo<std::vector<std::string>> memo;
  return contains_run(words, remembered(memo, phrase, phrase_words));
}

namespace {

// "1.0 m behind the front axle at a height of 0.5 m": an article that opens a
// name ending in "of" right before a value opens the phrase that names it
// where an earlier value of the clause stands before it: the words between
// that value and the article are the earlier value's, as the words between
// two values are. The position of that article, or none.
std::optional<std::size_t> article_of_name_before(const TokenList& tokens, std::size_t position) {
  constexpr std::size_t kMostNameWords = 3;
  if (position < 3 || tokens[position - 1].lower != "of") return std::nullopt;
  std::optional<std::size_t> article;
  for (std::size_t k = position - 1; k-- > 0 && position - 1 - k <= kMostNameWords + 1;) {
    const Token& token = tokens[k];
    if (token.kind != TokenKind::Word) return std::nullopt;
    if (token.lower == "a" || token.lower == "an" || token.lower == "the") {
      if (k + 1 < position - 1) article = k;
      break;
    }
  }
  if (!article) return std::nullopt;
  for (std::size_t k = *article; k-- > 0;) {
    if (tokens[k].kind == TokenKind::Number) return article;
    if (ends_context(tokens[k])) return std::nullopt;
  }
  return std::nullopt;
}

// "cg 1.8 m track 2.0 m", "acc 0.9 m/s2 dec 1.1 m/s2": where a value is
// written right after its name, the names after it that run straight into
// the next value, with no mark or small word between, head that value as
// this one's name heads this one: a list of names and values. An adverb
// after a value says how that value is ("capacity 4000 vph normally, 2000 vph
// during works"), and heads nothing.
bool named_before(const TokenList& tokens, std::size_t position, const std::vector<bool>* unit_text) {
  if (position == 0 || position >= tokens.size() || tokens[position].kind != TokenKind::Number) return false;
  const Token& name = tokens[position - 1];
  if (name.kind != TokenKind::Word || (unit_text != nullptr && (*unit_text)[position - 1])) return false;
  return !is_stop_word(name.lower) && !in(kConnectives, name.lower);
}

bool heads_next_value(const TokenList& tokens, std::size_t from) {
  for (std::size_t i = from; i < tokens.size() && i < from + kWordsAfter + 1; ++i) {
    const Token& token = tokens[i];
    if (token.kind == TokenKind::Number) return i > from;
    if (token.kind != TokenKind::Word || is_stop_word(token.lower) || in(kConnectives, token.lower) ||
        opens_own_clause(token) || adjective_of_adverb(token.lower)) {
      return false;
    }
  }
  return false;
}

}  // namespace

namespace {

std::vector<ContextWord> read_context_words_around(const TokenList& tokens, std::size_t position, std::size_t extra,
                                                   const std::vector<bool>* unit_text) {
  std::vector<ContextWord> words;
  std::size_t taken = 0;
  const std::optional<std::size_t> name_opens = article_of_name_before(tokens, position);
  // "60 m along a 90 m spiral", "the top speed of a 1500 kg car": an article
  // right before a value opens the noun it is said of, named after it; the
  // words before the article are another phrase's. A capital there is a
  // symbol ("Davis A 6 kN").
  const bool opens_noun = position > 0 && position < tokens.size() && tokens[position].kind == TokenKind::Number &&
                          (tokens[position - 1].text == "a" || tokens[position - 1].text == "an");
  if (opens_noun) taken = kWordsBefore;
  for (std::size_t i = position; i > 0 && taken < kWordsBefore; --i) {
    const Token& token = tokens[i - 1];
    if (ends_context(token) || (name_opens && i - 1 < *name_opens)) break;
    // "a 350 m radius curve when a wall stands 7 m ...": the words before the
    // word that opens the value's clause are the clause before.
    if (opens_own_clause(token)) break;
    if (unit_text != nullptr && (*unit_text)[i - 1]) break;  // the unit of an earlier value
    if (token.kind != TokenKind::Word) continue;
    add_context_word(token, taken < 2 ? 1.0f : 0.8f, words);
    ++taken;
  }
  if (named_before(tokens, position, unit_text) && heads_next_value(tokens, position + extra + 1)) return words;
  for (ContextWord& word : context_words_after(tokens, position, extra)) words.push_back(std::move(word));
  return words;
}

}  // namespace

std::vector<ContextWord> context_words_around(const TokenList& tokens, std::size_t position, std::size_t extra,
                                              const std::vector<bool>* unit_text) {
  // Read at every value for every capability tried: kept with the tokens, the place and the unit text.
  using Place = std::tuple<std::size_t, std::size_t, std::optional<std::vector<bool>>>;
  thread_local TokensAtMemo<Place, std::vector<ContextWord>> memo;
  const Place place{position, extra, unit_text ? std::optional(*unit_text) : std::nullopt};
  return remembered_at(memo, tokens, place,
                       [&] { return read_context_words_around(tokens, position, extra, unit_text); });
}

namespace {

// "lets 1800 an hour through while green, ...": a word that opens a clause
// of a word or two and no value of its own opens no thought of its own; it
// says when the value before holds.
bool opens_reduced_clause(const TokenList& tokens, std::size_t opener) {
  constexpr std::size_t kMostReducedWords = 2;
  std::size_t count = 0;
  for (std::size_t k = opener + 1; k < tokens.size(); ++k) {
    if (ends_context(tokens[k])) return count > 0 && tokens[k].kind != TokenKind::Number && tokens[k].kind != TokenKind::List;
    if (tokens[k].kind != TokenKind::Word || opens_own_clause(tokens[k]) || ++count > kMostReducedWords) return false;
  }
  return count > 0;
}

}  // namespace

std::vector<ContextWord> context_words_after(const TokenList& tokens, std::size_t position, std::size_t extra) {
  std::vector<ContextWord> words;
  std::size_t taken = 0;
  for (std::size_t i = position + extra + 1; i < tokens.size() && taken < kWordsAfter; ++i) {
    const Token& token = tokens[i];
    // "3 bays: buses arrive ...": a colon after a value heads what follows.
    if (ends_context(token) || token.text == ":") break;
    if (opens_own_clause(token)) {
      if (!opens_reduced_clause(tokens, i)) break;
      continue;
    }
    if (token.kind != TokenKind::Word) continue;
    add_context_word(token, taken == 0 ? 1.5f : 0.5f, words);
    ++taken;
  }
  return words;
}

namespace {

const std::string* written_word_in(const StringSet& set, const std::string& word) {
  const auto found = set.find(word);
  return found == set.end() ? nullptr : &*found;
}

const std::string* set_word_of_past_form(const StringSet& set, const std::string& word);

// "normally" of "normal", "heavily" of "heavy", "come" of "coming", "arrive"
// of "arrival": the word of the set a written word is, or whose adverb or verb
// it is. A word shorter than four letters ("only", "use") is too short to tell
// one by.
const std::string* set_word_of_form(const StringSet& set, const std::string& word) {
  constexpr std::size_t kShortestStem = 4;
  if (const std::string* written = written_word_in(set, word)) return written;
  if (utf8_char_count(word) < kShortestStem) return nullptr;
  std::vector<std::string> forms;
  // An adverb names what its adjective names.
  if (std::optional<std::string> adjective = adjective_of_adverb(word)) forms.push_back(std::move(*adjective));
  // A verb names what its -ing form in the set names ("come" of "coming").
  const std::string bare = word.ends_with('e') ? word.substr(0, word.size() - 1) : word;
  forms.push_back(bare + "ing");
  for (const std::string& form : forms) {
    if (utf8_char_count(form) < kShortestStem) continue;
    if (const std::string* found = written_word_in(set, form)) return found;
  }
  // A verb names what its noun names ("cars arrive" of "arrival flow").
  if (const std::optional<std::string> noun = noun_of_verb(word, set)) return written_word_in(set, *noun);
  return set_word_of_past_form(set, word);
}

// "are served at 360 veh/h" of "how many it can serve", "processed" of
// "process": a verb's past form names what its plain form names. Only a
// known verb's form, so that a word merely ending in "-ed" names nothing.
const std::string* set_word_of_past_form(const StringSet& set, const std::string& word) {
  constexpr std::size_t kShortestPastStem = 4;
  if (!word.ends_with("ed") || !is_clause_word(word)) return nullptr;
  const std::string without_d = word.substr(0, word.size() - 1);
  const std::string without_ed = word.substr(0, word.size() - 2);
  std::vector<std::string> stems{without_d, without_ed};
  const std::size_t n = without_ed.size();
  if (n >= 2 && without_ed[n - 1] == without_ed[n - 2]) stems.push_back(without_ed.substr(0, n - 1));  // "stopped"
  for (const std::string& stem : stems) {
    if (stem.ends_with("ed") || utf8_char_count(stem) < kShortestPastStem) continue;
    if (const std::string* found = set_word_of_form(set, stem)) return found;
  }
  return nullptr;
}

}  // namespace

float context_score(const std::vector<ContextWord>& words, const StringSet& set, const TermWeights& weights,
                    WordForms forms) {
  if (words.empty() || set.empty()) return 0.0f;
  float total = 0.0f;
  StringSet scored;
  for (const ContextWord& context_word : words) {
    const std::string* word = forms == WordForms::Inflected ? set_word_of_form(set, context_word.word)
                                                            : written_word_in(set, context_word.word);
    if (word == nullptr || string_set_insert(scored, *word)) continue;
    auto weight = weights.find(*word);
    const float factor = weight == weights.end() ? 1.0f : std::max(weight->second, 0.5f);
    total = total + context_word.weight * factor;
  }
  return total;
}

ScoreMatrix repeat_score_row(const std::vector<float>& row, std::size_t count) { return ScoreMatrix(count, row); }

Assignment assign_by_margin(const ScoreMatrix& matrix, float margin) {
  Assignment result;
  const std::size_t rows = matrix.size();
  const std::size_t columns = rows == 0 ? 0 : matrix.front().size();
  std::vector<bool> row_free(rows, true), column_free(columns, true);
  std::vector<bool> row_aside(rows, false), column_aside(columns, false);
  for (std::size_t round = 0; columns > 0 && round < rows + columns; ++round) {
    std::optional<std::pair<std::size_t, std::size_t>> best;
    float best_value = 0.0f;
    for (std::size_t r = 0; r < rows; ++r) {
      if (!row_free[r] || row_aside[r]) continue;
      for (std::size_t c = 0; c < columns; ++c) {
        if (!column_free[c] || column_aside[c]) continue;
        if (matrix[r][c] > best_value) {  // NaN never wins
          best_value = matrix[r][c];
          best = std::make_pair(r, c);
        }
      }
    }
    if (!best) break;
    const auto [r, c] = *best;
    float row_runner_up = 0.0f;
    for (std::size_t k = 0; k < columns; ++k) {
      if (k != c && matrix[r][k] > row_runner_up) row_runner_up = matrix[r][k];
    }
    float column_runner_up = 0.0f;
    for (std::size_t k = 0; k < rows; ++k) {
      if (k != r && row_free[k] && matrix[k][c] > column_runner_up) column_runner_up = matrix[k][c];
    }
    if (row_runner_up * margin > best_value) {
      row_aside[r] = true;
    } else if (column_runner_up * margin > best_value) {
      column_aside[c] = true;
    } else {
      result.pairs.emplace_back(r, c);
      row_free[r] = false;
      column_free[c] = false;
    }
  }
  for (std::size_t r = 0; r < rows; ++r) {
    if (row_free[r]) result.unassigned_rows.push_back(r);
  }
  for (std::size_t c = 0; c < columns; ++c) {
    if (column_free[c]) result.unassigned_columns.push_back(c);
  }
  return result;
}

std::size_t count_common_words(const StringSet& a, const StringSet& b) {
  if (b.empty()) return 0;
  std::size_t count = 0;
  for (const std::string& word : a) count += b.count(word);
  return count;
}

StringSet string_set_from_list(std::vector<std::string> words) {
  StringSet set;
  for (std::string& word : words) set.insert(std::move(word));
  return set;
}

void insert_split_words(std::string_view text, StringSet& set) {
  for (const std::string& piece : split_text(text, '_')) set.insert(normalize_word(piece));
}

std::vector<std::string> meaning_head_words(std::string_view meaning) {
  // Meanings and names are few and asked for again and again: each thread keeps them.
  thread_local std::unordered_map<std::string, std::vector<std::string>> remembered;
  std::string key(meaning);
  if (auto found = remembered.find(key); found != remembered.end()) return found->second;
  if (remembered.size() >= 4096) remembered.clear();
  const TokenList tokens = tokenize_question(meaning);
  return remembered.emplace(std::move(key), asked_phrase_words(tokens, 0, tokens.size()).head).first->second;
}

// A meaning up to its brackets or notes ("optimum density k0 (veh/km ...)": "optimum density k0").
std::string short_meaning(const std::string& meaning) {
  const std::size_t cut = meaning.find_first_of("(;");
  std::string text = meaning.substr(0, cut);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text.empty() ? meaning : text;
}

}  // namespace qv::ask
