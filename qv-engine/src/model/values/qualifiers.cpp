#include "values/qualifiers.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <utility>

#include "text/text_util.h"
#include "units/units.h"
#include "values/clause_words.h"
#include "values/number_words.h"
#include "values/units_after.h"

namespace qv::ask {

namespace {

// "per the manual", "per our notes": a source, not an item.
constexpr std::array<std::string_view, 11> kDeterminers{"the",  "this", "that", "these", "those", "our",
                                                        "my",   "your", "their", "its",  "his"};
// After a value: the value is of all the items.
constexpr std::array<std::string_view, 6> kAllWords{"together", "combined",     "altogether",
                                                    "jointly",  "collectively", "total"};
// "for the whole group", "for the entire plaza".
constexpr std::array<std::string_view, 2> kWholeWords{"whole", "entire"};
// "the plaza as a whole", "the whole plaza", "between them", "all told": all
// the items at once, named with the subject of the value's clause.
bool whole_at(const TokenList& tokens, std::size_t k) {
  const std::string& w = tokens[k].lower;
  if (w == "whole" && k >= 2 && tokens[k - 1].lower == "a" && tokens[k - 2].lower == "as") return true;
  if (w == "told" && k >= 1 && tokens[k - 1].lower == "all") return true;
  return (w == "between" || w == "among" || w == "amongst") && k + 1 < tokens.size() && tokens[k + 1].lower == "them";
}
// Words after "each" or "per" that are no item ("each of the lanes", "each and every").
constexpr std::array<std::string_view, 8> kNoItem{"of", "and", "or", "the", "a", "an", "to", "other"};
// How far back the clause of a value is looked at for its qualifier.
constexpr std::size_t kMostWordsBefore = 8;

template <std::size_t N>
bool in(const std::array<std::string_view, N>& words, std::string_view word) {
  for (std::string_view w : words) {
    if (w == word) return true;
  }
  return false;
}

bool is_word_at(const TokenList& tokens, std::size_t k) { return k < tokens.size() && tokens[k].kind == TokenKind::Word; }

bool is_each_word(std::string_view lower) { return lower == "each" || lower == "every"; }

// A mark, "and" or "or" that ends the clause of a value, or the end of the text.
bool is_separator(const TokenList& tokens, std::size_t k) {
  if (k >= tokens.size()) return true;
  const Token& t = tokens[k];
  if (t.kind == TokenKind::Symbol) return std::string_view(",;.?!()[]").find(t.text) != std::string_view::npos;
  return t.lower == "and" || t.lower == "or" || t.lower == "but";
}

// An item a value may be per: a word that is no unit ("per hour" composes the
// unit) and no word of grammar.
bool is_item_word(const TokenList& tokens, std::size_t k) {
  if (!is_word_at(tokens, k) || in(kNoItem, tokens[k].lower) || in(kDeterminers, tokens[k].lower)) return false;
  // "1.5 h each on average", "4 s each with flow ratios ...".
  if (is_phrase_opener(tokens[k].lower) || opens_next_thought(tokens[k].lower)) return false;
  return !spelled_unit_symbol(tokens[k].lower) && !units::parse_unit(tokens[k].text).ok();
}

// "lane", "vehicles": a count the unit table holds is an item too, where no
// unit of the value's composes with it ("4 s per lane", "both lanes").
bool is_counted_item(const TokenList& tokens, std::size_t k) {
  if (is_item_word(tokens, k)) return true;
  if (!is_word_at(tokens, k) || !spelled_unit_symbol(tokens[k].lower)) return false;
  const TextResult<units::Unit> unit = units::parse_unit(std::string(*spelled_unit_symbol(tokens[k].lower)));
  return unit.ok() && units::is_dimensionless(unit.value().dim);
}

// "each front tyre and": the item is the run of item words that ends the
// clause, written whole, so that a word before its noun ("front", or one the
// reader does not know) is no item of its own; otherwise the word after
// "each" or "per". A verb ends the run ("each front tyre gives"), and so does
// a preposition, whose phrase is said of the clause ("4 s per car on average").
std::size_t item_end(const TokenList& tokens, std::size_t noun) {
  auto ends_run = [&](std::size_t k) { return is_clause_word(tokens[k].lower) || is_phrase_opener(tokens[k].lower); };
  std::size_t last = noun;
  while (is_item_word(tokens, last + 1) && !ends_run(last + 1)) ++last;
  const bool ends = is_separator(tokens, last + 1) || ends_run(last + 1);
  return ends ? last + 1 : noun + 1;
}

std::string item_written(const TokenList& tokens, std::size_t noun) {
  std::string item = tokens[noun].lower;
  for (std::size_t k = noun + 1; k < item_end(tokens, noun); ++k) item += " " + tokens[k].lower;
  return item;
}

ValueQualifier each_of(const TokenList& tokens, std::size_t first, std::size_t noun) {
  return ValueQualifier{QualifierKind::each, item_written(tokens, noun), first, item_end(tokens, noun)};
}

// "per phase", "per the manual", "per Table 3", "as per ...": at `k`, the "per".
std::optional<ValueQualifier> per_at(const TokenList& tokens, std::size_t first, std::size_t k) {
  if (!is_word_at(tokens, k + 1)) return std::nullopt;
  const Token& next = tokens[k + 1];
  const bool reference = k + 2 < tokens.size() && tokens[k + 2].kind == TokenKind::Number;
  if (first < k || in(kDeterminers, next.lower) || reference) {
    // The source's name and its number ("the manual", "Table 3"); what follows is the clause's.
    std::size_t last = k + 1;
    if (in(kDeterminers, tokens[last].lower)) ++last;
    if (is_word_at(tokens, last)) ++last;
    if (last < tokens.size() && tokens[last].kind == TokenKind::Number) ++last;
    return ValueQualifier{QualifierKind::source, "", first, last};
  }
  if (is_counted_item(tokens, k + 1) && !is_item_word(tokens, k + 1)) {
    return ValueQualifier{QualifierKind::each, tokens[k + 1].lower, first, k + 2};
  }
  if (!is_item_word(tokens, k + 1)) return std::nullopt;
  return each_of(tokens, first, k + 1);
}

// The qualifier written plainly at `after` (below, with the forms it reads).
std::optional<ValueQualifier> plain_qualifier_after(const TokenList& tokens, std::size_t after);

bool is_symbol(const Token& t, std::string_view text) { return t.kind == TokenKind::Symbol && t.text == text; }

std::string_view closing_of(std::string_view open) { return open == "(" ? ")" : open == "[" ? "]" : "}"; }

// Marks that close what another mark opened, or end or join clauses: none
// opens a remark of the value before it ("&" joins as "and" does).
bool ends_or_joins(const Token& t) { return std::string_view(",;.?!)]}&").find(t.text) != std::string_view::npos; }

// "0.8: maximum tractive force?": a colon written on the word before it
// ends the clause as a full stop would; one set apart (" : ", "::") is a
// mark of its own.
bool is_punctuating_colon(const TokenList& tokens, std::size_t k) {
  const bool doubled = k + 1 < tokens.size() && is_symbol(tokens[k + 1], ":") && !tokens[k + 1].space_before;
  return is_symbol(tokens[k], ":") && !tokens[k].space_before && !doubled;
}

// "60 m -> trains per hour?", "→ 80 km/h": an arrow points at what follows
// (a result asked, a value), and opens no remark.
bool is_arrow(const TokenList& tokens, std::size_t k) {
  const std::string& mark = tokens[k].text;
  if (mark == "\u2192" || mark == "\u21D2") return true;
  return (mark == "-" || mark == "=") && k + 1 < tokens.size() && is_symbol(tokens[k + 1], ">") &&
         !tokens[k + 1].space_before;
}

// A mark written in pairs around a remark ("<zorp>", "«zorp»", "\"zorp\""): its partner.
std::optional<std::string_view> partner_of(std::string_view open) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kPairs{{
      {"<", ">"}, {"\u00AB", "\u00BB"}, {"\u2039", "\u203A"}, {"\"", "\""}, {"'", "'"}}};
  for (const auto& [opening, closing] : kPairs) {
    if (open == opening) return closing;
  }
  return std::nullopt;
}

// The closing bracket of the one opened at `open`, brackets inside counted.
std::optional<std::size_t> closing_bracket(const TokenList& tokens, std::size_t open) {
  const std::string_view opening = tokens[open].text;
  std::size_t depth = 0;
  for (std::size_t k = open; k < tokens.size(); ++k) {
    if (is_symbol(tokens[k], opening)) ++depth;
    if (is_symbol(tokens[k], closing_of(opening)) && --depth == 0) return k;
  }
  return std::nullopt;
}

// A dash set apart from the words on both sides of it ("4 s - per phase").
bool is_spaced_dash(const TokenList& tokens, std::size_t k) {
  return is_symbol(tokens[k], "-") && tokens[k].space_before && k + 1 < tokens.size() && tokens[k + 1].space_before;
}

// "per-phase", "all-booths": words joined by hyphens; a link's name ("Q-R") is no remark.
bool is_hyphen_joined(const Token& t) {
  if (t.kind != TokenKind::Word || is_link_name(t)) return false;
  const std::size_t dash = t.text.find('-');
  return dash != std::string::npos && dash > 0 && t.text.back() != '-';
}

// A word written plainly, for the words of a remark.
Token plain_word(std::string text, bool space_before) {
  Token word;
  word.kind = TokenKind::Word;
  word.lower = lower_text(text);
  word.text = std::move(text);
  word.number = std::numeric_limits<double>::quiet_NaN();
  word.space_before = space_before;
  return word;
}

// The tokens [first, last) as plain words: a word joined by hyphens as its
// words, each other token as it is.
TokenList plain_words(const TokenList& tokens, std::size_t first, std::size_t last) {
  TokenList words;
  for (std::size_t k = first; k < last; ++k) {
    if (!is_hyphen_joined(tokens[k])) {
      words.push_back(tokens[k]);
      continue;
    }
    std::size_t from = 0;
    const std::string& text = tokens[k].text;
    while (from <= text.size()) {
      const std::size_t dash = std::min(text.find('-', from), text.size());
      if (dash > from) words.push_back(plain_word(text.substr(from, dash - from), true));
      from = dash + 1;
    }
  }
  return words;
}

// The first qualifier in the words of a remark, read as `qualifier_in_clause`
// reads a clause: "a X" only where it opens the remark.
std::optional<ValueQualifier> remark_qualifier(const TokenList& words) {
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (words[k].kind == TokenKind::Number || words[k].kind == TokenKind::List) break;
    if (k > 0 && (words[k].lower == "a" || words[k].lower == "an")) continue;
    // "(per lane)", "per-vehicle": an item the unit table counts is an item
    // here, for no unit of the value's composes with it.
    const bool per = words[k].lower == "per" || is_each_word(words[k].lower);
    if (per && is_word_at(words, k + 1) && spelled_unit_symbol(words[k + 1].lower)) {
      return ValueQualifier{QualifierKind::each, words[k + 1].lower, k, k + 2};
    }
    if (std::optional<ValueQualifier> qualifier = plain_qualifier_after(words, k)) return qualifier;
  }
  return std::nullopt;
}

// The token of a value of its own in the remark's words, past its
// qualifier's (a source's number, "Table 3"); none when it holds none.
bool holds_a_value(const ValueRemark& remark) {
  for (std::size_t k = 0; k < remark.words.size(); ++k) {
    const bool in_qualifier = remark.qualifier && k >= remark.qualifier->first && k < remark.qualifier->last;
    const TokenKind kind = remark.words[k].kind;
    if (!in_qualifier && (kind == TokenKind::Number || kind == TokenKind::List)) return true;
  }
  return false;
}

constexpr std::array<std::string_view, 8> kQuestionWords{"what", "how", "which", "why", "when", "where", "who", "whose"};

bool is_plain_word(const Token& word) { return word.kind == TokenKind::Word && !is_remark_word(word.lower); }

// A verb that opens a question asked for yes or no ("- is the sight distance longer?").
constexpr std::array<std::string_view, 9> kYesNoOpeners{"is", "are", "does", "do", "can", "could", "will", "would", "should"};

// "- what peak speed does it reach?", "- is it longer than the curve?": a
// question word asks the question's own.
bool asks_something(const TokenList& words) {
  if (!words.empty() && in(kYesNoOpeners, words.front().lower)) return true;
  return std::any_of(words.begin(), words.end(),
                     [](const Token& word) { return is_plain_word(word) && in(kQuestionWords, word.lower); });
}

// "(which is the design value?)": a bracket asks where it opens with a
// question word; "(lower when wet)" is a remark.
bool bracket_asks(const TokenList& words) {
  return !words.empty() && is_plain_word(words.front()) &&
         (in(kQuestionWords, words.front().lower) || in(kYesNoOpeners, words.front().lower));
}

// "- the lane closed in the third period": a question word, or a verb among
// four words or more, makes a sentence of its own after a dash, no remark of
// the value ("- all booths together" is one). In a bracket right after the
// value it is the value's remark all the same, unless it asks.
bool is_prose(const TokenList& words) {
  // "- if the limit is raised": a condition is said of the value before it.
  if (!words.empty() && (words.front().lower == "if" || words.front().lower == "unless")) return false;
  const auto count = static_cast<std::size_t>(
      std::count_if(words.begin(), words.end(), [](const Token& word) { return word.kind == TokenKind::Word; }));
  return asks_something(words) || std::any_of(words.begin(), words.end(), [&](const Token& word) {
           return is_plain_word(word) && count >= 4 && is_clause_word(word.lower);
         });
}

// A remark's tail after a mark ends with its clause, its line ("18 min -
// zorp" over a pasted table), or a word that opens the next thought ("- zorp
// with 4 % ...").
bool ends_tail(const TokenList& tokens, std::size_t k) {
  if (is_separator(tokens, k) || tokens[k].line_before) return true;
  return is_word_at(tokens, k) && opens_next_thought(tokens[k].lower);
}

// The first value in [first, end), or `end`.
std::size_t first_value_in(const TokenList& tokens, std::size_t first, std::size_t end) {
  std::size_t value = first;
  while (value < end && tokens[value].kind != TokenKind::Number && tokens[value].kind != TokenKind::List) ++value;
  return value;
}

// "phase" and "phases": the same noun, one or more.
bool same_noun(std::string_view one, std::string_view other) {
  if (one.size() > other.size()) std::swap(one, other);
  return other == one || (other.starts_with(one) && (other.substr(one.size()) == "s" || other.substr(one.size()) == "es"));
}

// "/ phase of the 3 phases": the words before the phrase [first, end) end on
// the noun that the value after them, before `tail`, counts.
bool item_counted_after(const TokenList& tokens, std::size_t first, std::size_t end, std::size_t tail) {
  const std::size_t value = first_value_in(tokens, end, tail);
  return end > first && value + 1 < tail && is_word_at(tokens, end - 1) && is_word_at(tokens, value + 1) &&
         same_noun(tokens[end - 1].lower, tokens[value + 1].lower);
}

// The end of a remark's tail that starts at `first`: the first token that ends it.
std::size_t tail_end(const TokenList& tokens, std::size_t first) {
  std::size_t end = first;
  while (!ends_tail(tokens, end)) ++end;
  return end;
}

// "- all booths together at 3 booths", "- zorp on a 300 m radius", "- zorp
// the deceleration 5 m/s2", "- zorp - deceleration 5 m/s2": a tail that runs
// on to another value ends before the phrase that opens it (its preposition
// or article, or a mark of its own, back over the words that name the
// value), so the remark is read to its own end as at the end of a clause. A
// tail whose words run straight into the value ("- deceleration 3.4 m/s2")
// names that value, and stays whole.
std::size_t before_phrase_of_value(const TokenList& tokens, std::size_t first, std::size_t end) {
  const std::size_t value = first_value_in(tokens, first, end);
  if (value == end) return end;
  std::size_t cut = value;
  while (cut > first && is_word_at(tokens, cut - 1) && !is_phrase_opener(tokens[cut - 1].lower)) --cut;
  if (cut == first) return end;
  if (tokens[cut - 1].kind == TokenKind::Symbol) return cut - 1 > first ? cut - 1 : end;
  while (cut > first && is_word_at(tokens, cut - 1) && is_phrase_opener(tokens[cut - 1].lower)) --cut;
  return cut > first ? cut : end;
}

// "- or more", "- but less in winter", "- if the limit is raised -": a word
// that would end a clause, written first after the mark, opens the remark
// and is read with it, unless the clause runs on to a value of its own.
bool opens_remark_with_joining_word(const TokenList& tokens, std::size_t first) {
  if (!is_word_at(tokens, first) || tokens[first].line_before) return false;
  const std::string& w = tokens[first].lower;
  if (w != "and" && w != "or" && w != "but" && w != "if" && w != "unless") return false;
  const std::size_t end = before_phrase_of_value(tokens, first + 1, tail_end(tokens, first + 1));
  return end > first + 1 && first_value_in(tokens, first + 1, end) == end;
}

// Where the words after a dash or slash at `mark` end: with the clause, or
// at the same mark set apart again ("/ halved on ice / level road").
std::size_t tail_after_mark(const TokenList& tokens, std::size_t mark) {
  const std::size_t first = opens_remark_with_joining_word(tokens, mark + 1) ? mark + 2 : mark + 1;
  const std::size_t end = tail_end(tokens, first);
  for (std::size_t k = first; k < end; ++k) {
    if (is_symbol(tokens[k], tokens[mark].text) && tokens[k].space_before) return k;
  }
  return end;
}

// Where the remark that starts at `mark` ends, and its words.
std::optional<ValueRemark> remark_from(const TokenList& tokens, std::size_t mark) {
  const Token& t = tokens[mark];
  ValueRemark remark;
  remark.first = mark;
  if (t.kind == TokenKind::List) {
    // "[per phase]": a bracket the scanner took whole, holding words.
    if (t.text.find_first_of("0123456789") != std::string::npos) return std::nullopt;
    remark.last = mark + 1;
    remark.words = tokenize_list_entries(t.text);
  } else if (is_symbol(t, "(") || is_symbol(t, "[") || is_symbol(t, "{")) {
    // A bracket left open ("(zorp at 300 m") runs on as a dash does.
    const std::optional<std::size_t> close = closing_bracket(tokens, mark);
    remark.last = close ? *close + 1 : before_phrase_of_value(tokens, mark + 1, tail_end(tokens, mark + 1));
    remark.words = plain_words(tokens, mark + 1, close ? *close : remark.last);
  } else if (is_spaced_dash(tokens, mark) || is_symbol(t, "/")) {
    // A slash joined on both sides is the unit's or says per ("kg/wheel"): the readers of units and qualifiers take it.
    const bool set_apart = t.space_before || (mark + 1 < tokens.size() && tokens[mark + 1].space_before);
    if (!set_apart) return std::nullopt;
    const std::size_t tail = tail_after_mark(tokens, mark);
    const std::size_t end = before_phrase_of_value(tokens, mark + 1, tail);
    remark.last = end;
    remark.words = plain_words(tokens, mark + 1, end);
    // "55 mph / obstacle at 300 ft / PRT 2.5 s": a slash set apart on both
    // sides before the phrase of another value parts the entries of a run, so
    // the words up to that phrase may name the next entry as well as remark
    // on this value: they say no "per", and any of them the reader does not
    // know still doubts this value. Joined to its word ("/zorp"), where no
    // value follows ("4 s / lane"), or before a count of its item ("4 s /
    // phase of the 3 phases"), the slash says per, as joined to the unit
    // ("4 s/lane").
    const bool another_slash = tail < tokens.size() && is_symbol(tokens[tail], "/");
    const bool parts_entries = t.text == "/" && mark + 1 < tokens.size() && tokens[mark + 1].space_before &&
                               (end != tail || another_slash) && !item_counted_after(tokens, mark + 1, end, tail);
    // "8.2 m² / from the body drawing": a preposition after the slash opens
    // a phrase of its own, which says no per ("/ the phase" still does).
    const bool opens_phrase = is_word_at(tokens, mark + 1) && is_phrase_opener(tokens[mark + 1].lower) &&
                              !in(kDeterminers, tokens[mark + 1].lower) && tokens[mark + 1].lower != "per";
    if (t.text == "/" && !parts_entries && !opens_phrase) {
      Token slash = t;
      slash.space_before = false;
      if (!remark.words.empty()) remark.words.front().space_before = false;
      remark.words.insert(remark.words.begin(), slash);
    }
  } else if (is_hyphen_joined(t)) {
    remark.last = mark + 1;
    remark.words = plain_words(tokens, mark, mark + 1);
  } else if (t.kind == TokenKind::Symbol && !ends_or_joins(t) && !(t.text == "/" && !t.space_before) &&
             !is_punctuating_colon(tokens, mark) && !is_arrow(tokens, mark)) {
    // Any other mark ("| per phase", ":: zorp", "<zorp>", "# design") opens a
    // remark too: what it holds is the value's until its partner, the same
    // mark again, or the end of the clause.
    const std::optional<std::string_view> partner = partner_of(t.text);
    std::size_t first_word = mark + 1;
    while (first_word < tokens.size() && is_symbol(tokens[first_word], t.text)) ++first_word;  // "::"
    std::size_t end = first_word;
    while (!ends_tail(tokens, end) && !is_symbol(tokens[end], partner.value_or(t.text))) ++end;
    // A pair left open ("<zorp at 300 m") runs on as a single mark does.
    const bool closed = partner && end < tokens.size() && is_symbol(tokens[end], *partner);
    if (!closed) end = before_phrase_of_value(tokens, first_word, end);
    remark.last = closed ? end + 1 : end;
    remark.words = plain_words(tokens, first_word, end);
  } else {
    return std::nullopt;
  }
  const bool bracketed = t.kind == TokenKind::List || is_symbol(t, "(") || is_symbol(t, "[") || is_symbol(t, "{") ||
                         partner_of(t.text).has_value();
  if (remark.words.empty() || (bracketed ? bracket_asks(remark.words) : is_prose(remark.words))) return std::nullopt;
  remark.qualifier = remark_qualifier(remark.words);
  if (holds_a_value(remark)) return std::nullopt;
  return remark;
}

}  // namespace

std::optional<ValueRemark> remark_after(const TokenList& tokens, std::size_t after) {
  if (after >= tokens.size()) return std::nullopt;
  return remark_from(tokens, after);
}

std::optional<ValueQualifier> qualifier_after(const TokenList& tokens, std::size_t after) {
  if (std::optional<ValueRemark> remark = remark_after(tokens, after)) {
    if (!remark->qualifier) return std::nullopt;
    ValueQualifier qualifier = *remark->qualifier;
    qualifier.first = remark->first;
    qualifier.last = remark->last;
    return qualifier;
  }
  return plain_qualifier_after(tokens, after);
}

std::optional<ValueQualifier> qualifier_in_clause(const TokenList& tokens, std::size_t after) {
  for (std::size_t k = after; k < tokens.size() && k - after <= kMostWordsBefore; ++k) {
    if (is_separator(tokens, k) || tokens[k].kind != TokenKind::Word || opens_next_thought(tokens[k].lower)) break;
    if (k == after) continue;  // a qualifier right after the value is `qualifier_after`'s
    // "a X" is a qualifier only right after the unit ("10 per hour at a weighbridge" is a place).
    if (tokens[k].lower == "a" || tokens[k].lower == "an") continue;
    if (std::optional<ValueQualifier> qualifier = qualifier_after(tokens, k)) {
      qualifier->first = after;
      return qualifier;
    }
  }
  return std::nullopt;
}

namespace {

std::optional<ValueQualifier> plain_qualifier_after(const TokenList& tokens, std::size_t after) {
  if (after >= tokens.size()) return std::nullopt;
  const Token& t = tokens[after];
  const std::size_t k = after;
  // "kg/wheel": a quotient the unit reader did not take.
  if (t.text == "/" && !t.space_before) {
    if (is_word_at(tokens, k + 1) && !tokens[k + 1].space_before) return each_of(tokens, k, k + 1);
    return std::nullopt;
  }
  if (t.kind != TokenKind::Word) return std::nullopt;
  const std::string& w = t.lower;
  if (w == "per") return per_at(tokens, k, k);
  if (w == "as" && is_word_at(tokens, k + 1) && tokens[k + 1].lower == "per") return per_at(tokens, k, k + 1);
  if (is_each_word(w) || w == "apiece") {
    if (w != "apiece" && is_item_word(tokens, k + 1)) return each_of(tokens, k, k + 1);
    return ValueQualifier{QualifierKind::each, "", k, k + 1};
  }
  if (in(kAllWords, w)) return ValueQualifier{QualifierKind::all, "", k, k + 1};
  // "over both lanes", "across all directions": all the items ("100 kph
  // both cars" says each car's speed, so "both" alone is no total).
  const bool spans = w == "over" || w == "across";
  if (spans && is_word_at(tokens, k + 1) && (tokens[k + 1].lower == "both" || tokens[k + 1].lower == "all") &&
      is_counted_item(tokens, k + 2)) {
    return ValueQualifier{QualifierKind::all, tokens[k + 2].lower, k, k + 3};
  }
  if (w == "as" && k + 2 < tokens.size() && tokens[k + 1].lower == "a" && whole_at(tokens, k + 2)) {
    return ValueQualifier{QualifierKind::all, "", k, k + 3};
  }
  if (whole_at(tokens, k) || (w == "all" && k + 1 < tokens.size() && whole_at(tokens, k + 1))) {
    return ValueQualifier{QualifierKind::all, "", k, k + 2};
  }
  // "3 s a phase": an article and an item that end the clause.
  if ((w == "a" || w == "an") && is_item_word(tokens, k + 1) && is_separator(tokens, k + 2)) return each_of(tokens, k, k + 1);
  if (w != "in" && w != "for" && w != "on") return std::nullopt;
  if (!is_word_at(tokens, k + 1)) return std::nullopt;
  const std::string& next = tokens[k + 1].lower;
  if (is_each_word(next) && is_item_word(tokens, k + 2)) return each_of(tokens, k, k + 2);  // "in each phase"
  if (w == "on") return std::nullopt;
  if (w == "in" && next == "total") return ValueQualifier{QualifierKind::all, "", k, k + 2};
  if (next == "both" && is_counted_item(tokens, k + 2)) {  // "for both lanes"
    return ValueQualifier{QualifierKind::all, tokens[k + 2].lower, k, k + 3};
  }
  if (next == "all") {  // "in all", "for all lanes"
    if (is_item_word(tokens, k + 2)) return ValueQualifier{QualifierKind::all, tokens[k + 2].lower, k, k + 3};
    return ValueQualifier{QualifierKind::all, "", k, k + 2};
  }
  // "for the whole group": the group is all the items, whatever it is called.
  if (w == "for" && next == "the" && is_word_at(tokens, k + 2) && in(kWholeWords, tokens[k + 2].lower) &&
      is_item_word(tokens, k + 3)) {
    return ValueQualifier{QualifierKind::all, "", k, k + 4};
  }
  return std::nullopt;
}

}  // namespace

std::optional<ValueQualifier> qualifier_before(const TokenList& tokens, std::size_t p) {
  std::size_t start = p;
  while (start > 0 && p - start < kMostWordsBefore) {
    const Token& t = tokens[start - 1];
    if (t.kind == TokenKind::Number || t.kind == TokenKind::List || is_separator(tokens, start - 1)) break;
    // "6 s per car when 450 cars an hour arrive": the next thought opens a clause of its own.
    if (opens_next_thought(t.lower)) break;
    --start;
  }
  // The whole clause before the value is what the qualifier says it of.
  for (std::size_t k = start; k < p; ++k) {
    const std::string& w = tokens[k].lower;
    if (tokens[k].kind != TokenKind::Word) continue;
    // "4 phases, each losing 4 s": "each" and a verb open the clause, and its
    // items are what the clause before it named last; "four phases each
    // losing 4 s": or the word right before "each".
    const bool each_does = is_each_word(w) && k + 1 < p && is_clause_word(tokens[k + 1].lower);
    if (each_does && k == start && start >= 2 && is_separator(tokens, start - 1) && tokens[start - 1].lower != "and" &&
        is_item_word(tokens, start - 2)) {
      return ValueQualifier{QualifierKind::each, tokens[start - 2].lower, start, p};
    }
    if (each_does && k > start && is_item_word(tokens, k - 1)) {
      return ValueQualifier{QualifierKind::each, tokens[k - 1].lower, k - 1, p};
    }
    if ((w == "per" || is_each_word(w)) && k + 1 < p && is_item_word(tokens, k + 1) && !each_does) {
      return ValueQualifier{QualifierKind::each, item_written(tokens, k + 1), start, p};
    }
    if ((in(kAllWords, w) && w != "total") || (w == "in" && k + 1 < p && tokens[k + 1].lower == "total")) {
      return ValueQualifier{QualifierKind::all, "", start, p};
    }
    // "the whole plaza serves", "the entire group handles": a whole named as the subject.
    const bool whole_subject = in(kWholeWords, w) && k > start && tokens[k - 1].lower == "the" && k + 1 < p &&
                               is_item_word(tokens, k + 1);
    if (whole_at(tokens, k) || whole_subject) return ValueQualifier{QualifierKind::all, "", start, p};
  }
  return std::nullopt;
}

std::optional<std::string> item_counted_before(const TokenList& tokens, std::size_t p) {
  auto is_count = [&](std::size_t k) {
    if (tokens[k].kind == TokenKind::Number) {
      return !tokens[k].unreadable && tokens[k].number >= 1.0 && tokens[k].number == static_cast<double>(static_cast<long long>(tokens[k].number));
    }
    return tokens[k].kind == TokenKind::Word && number_word_value(tokens[k].lower).has_value();
  };
  for (std::size_t k = p; k >= 2; --k) {
    const Token& t = tokens[k - 1];
    if (t.kind == TokenKind::Symbol && std::string_view(".?!;:").find(t.text) != std::string_view::npos) break;
    if (t.kind == TokenKind::List || t.kind == TokenKind::Number) break;  // another value stands between
    if (is_item_word(tokens, k - 1) && is_count(k - 2)) return tokens[k - 1].lower;
  }
  return std::nullopt;
}

std::optional<ClauseQualifier> qualifier_of_value(const TokenList& tokens, std::size_t p, std::size_t after,
                                                  bool has_unit) {
  std::optional<ValueQualifier> qualifier = qualifier_after(tokens, after);
  if (!qualifier && has_unit) qualifier = qualifier_in_clause(tokens, after);
  if (qualifier) return ClauseQualifier{*qualifier, false};
  // "40 spaces per bay", "300 vehicles each interval": after what a count
  // counts. "3 booths each serving 400 veh/h" goes on to the items' own value.
  // The counted word may be a unit the unit reader left ("vehicles per bay").
  // "4 arrive per interval": a verb of the items counted, then what they are per.
  const bool verb_then_per = is_word_at(tokens, after) && is_clause_word(tokens[after].lower) &&
                             is_word_at(tokens, after + 1) && tokens[after + 1].lower == "per";
  if (!has_unit && is_word_at(tokens, after) && !in(kNoItem, tokens[after].lower) &&
      !in(kDeterminers, tokens[after].lower) && (!is_clause_word(tokens[after].lower) || verb_then_per)) {
    if (std::optional<ValueQualifier> counted = qualifier_after(tokens, after + 1)) {
      const bool per = tokens[after + 1].lower == "per" || tokens[after + 1].text == "/";
      const bool own_value_follows = counted->last < tokens.size() && tokens[counted->last].kind == TokenKind::Number;
      if (counted->kind != QualifierKind::source && (per || !own_value_follows)) {
        return ClauseQualifier{*counted, false};
      }
    }
  }
  if (std::optional<ValueQualifier> before = qualifier_before(tokens, p)) return ClauseQualifier{*before, true};
  return std::nullopt;
}

}  // namespace qv::ask
