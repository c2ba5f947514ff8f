#include "values/value_reader.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "text/text_util.h"
#include "values/bounds.h"
#include "values/clause_words.h"
#include "values/number_words.h"
#include "values/qualifiers.h"

namespace qv::ask {

namespace {

constexpr std::array<std::string_view, 5> kSignWords{"minus", "negative", "neg", "plus", "positive"};
constexpr std::array<std::string_view, 4> kSignSymbols{"-", "+", "\u00B1", "\u2213"};  // "±", "∓"
// "about 100 km/h", "approx. 3 %", "maybe 1.5 s", "~ 50 veh": the value as
// written; a hedge is an approximation too.
constexpr std::array<std::string_view, 18> kApproximationWords{
    "about", "approx", "approximately", "approximate", "around",   "roughly",  "nearly", "almost",     "circa",
    "ca",    "some",   "maybe",         "perhaps",     "probably", "possibly", "likely", "presumably", "say"};
// "c. 3 %": circa shortened, an approximation only with its point ("c" alone
// is a symbol).
constexpr std::string_view kPointedApproximation = "c";
constexpr std::array<std::string_view, 4> kApproximationMarks{"~", "\u2248", "\u223C", "\u2243"};  // "≈", "∼", "≃"
// Prepositions and words of place or order that follow a value in prose
// ("300 onto links", "50 m apart", "40 and 60 respectively").
constexpr std::array<std::string_view, 28> kPlaceWords{
    "onto",   "into",   "towards",    "toward",      "across",     "along",     "upon",
    "via",    "within", "beyond",     "past",        "until",      "against",   "near",
    "beside", "behind", "ahead",      "apart",       "away",       "aft",       "alone",
    "each",   "both",   "respectively", "successive", "consecutive", "subsequent", "previous"};
// A direction written after a grade signs it.
constexpr std::array<std::string_view, 8> kDownWords{"down",     "downhill",  "downgrade",  "downward",
                                                     "downwards", "descending", "falling",   "declining"};
constexpr std::array<std::string_view, 8> kUpWords{"up",      "uphill",    "upgrade",  "upward",
                                                   "upwards", "ascending", "rising",   "climbing"};
// "Homework 8, question 2:", "problem 4.": a number that labels a part of a
// course or an exam.
constexpr std::array<std::string_view, 13> kHeadingWords{"homework", "problem",  "question", "exercise", "example",
                                                         "assignment", "chapter", "section", "tutorial", "quiz",
                                                         "lecture",  "worksheet", "task"};
// "85th", "2nd": a suffix written on the number.
constexpr std::array<std::string_view, 4> kOrdinalSuffixes{"st", "nd", "rd", "th"};
// Words before a minus set apart that make it a sign ("is - 2 %").
constexpr std::array<std::string_view, 10> kSignLeads{"of", "is", "be", "was", "are", "at", "to", "from", "by", "with"};

template <std::size_t N>
bool in(const std::array<std::string_view, N>& words, std::string_view word) {
  for (std::string_view w : words) {
    if (w == word) return true;
  }
  return false;
}

bool is_word(const Token& token) { return token.kind == TokenKind::Word; }

bool is_readable_number(const Token& token) { return token.kind == TokenKind::Number && !token.unreadable; }

bool is_approximation_mark(const Token& token) {
  return token.kind == TokenKind::Symbol && in(kApproximationMarks, token.text);
}

bool has_sign(const Token& number) { return !number.text.empty() && (number.text[0] == '-' || number.text[0] == '+'); }

// The reader's own words beside a value.
bool is_own_word(const Token& token) {
  const std::string& w = token.lower;
  return in(kSignWords, w) || in(kApproximationWords, w) || in(kDownWords, w) || in(kUpWords, w) ||
         in(kPlaceWords, w);
}

// The doubts of the numbers the reader stops, in question order.
using Doubts = std::vector<std::string>;

void stop(Token& number, std::string doubt, Doubts& doubts) {
  number.unreadable = true;
  number.stopped = true;
  doubts.push_back(std::move(doubt));
}

void stop_at_word(Token& number, const Token& word, Doubts& doubts) {
  stop(number, "the word '" + word.text + "' beside " + number.text +
                   " is not one this reader reads: write the value with its name and unit", doubts);
}

void negate(Token& number) {
  number.number = -number.number;
  const std::string digits = has_sign(number) ? number.text.substr(1) : number.text;
  number.text = (number.number < 0.0 || (number.number == 0.0 && std::signbit(number.number)) ? "-" : "") + digits;
  number.lower = number.text;
}

// What a sign set apart from its number ("g2 = - 2 %", "= - ~40") is, by
// what stands before it: a sign after "=", ":", an opening bracket, a
// separator, a stating word or an approximation; between two values a dash of
// a range; after a name either.
enum class ApartSign : std::uint8_t { Sign, Dash, Unclear };

ApartSign apart_sign(const TokenList& tokens, std::size_t i) {
  if (i == 0) return ApartSign::Sign;
  const Token& before = tokens[i - 1];
  if (before.kind == TokenKind::Number || before.kind == TokenKind::List || before.text == ")") return ApartSign::Dash;
  if (before.kind == TokenKind::Symbol) {
    const std::string& t = before.text;
    return t == "=" || t == ":" || t == "(" || t == "[" || t == "," || t == ";" || is_approximation_mark(before)
               ? ApartSign::Sign
               : ApartSign::Unclear;
  }
  if (in(kSignLeads, before.lower) || in(kApproximationWords, before.lower)) return ApartSign::Sign;
  return ApartSign::Unclear;
}

bool is_sign_symbol(const Token& token) {
  return token.kind == TokenKind::Symbol && in(kSignSymbols, token.text);
}

bool is_sign(const Token& token) { return is_sign_symbol(token) || (is_word(token) && in(kSignWords, token.lower)); }

// The unit written after the number at p is of the dimension of `unit_text`.
bool unit_after_is(const TokenList& tokens, std::size_t p, std::string_view unit_text) {
  const std::optional<UnitReading> unit = read_unit_after(tokens.data(), tokens.size(), p);
  return unit && units::dimension_eq(unit->unit.dim, units::parse_unit(unit_text).value().dim);
}

// "±", "∓": two signs in one.
bool is_two_signs(const Token& token) { return is_sign_symbol(token) && token.text != "-" && token.text != "+"; }

bool is_minus(const Token& sign) {
  return sign.text == "-" || sign.lower == "minus" || sign.lower == "negative" || sign.lower == "neg";
}

// The point joined to the word before it ("neg.", "c.").
bool is_point_after_word(const TokenList& tokens, std::size_t k) {
  return tokens[k].text == "." && !tokens[k].space_before && k > 0 && is_word(tokens[k - 1]);
}

// "c." of "c. 3 %": the word at k is circa shortened.
bool is_pointed_approximation(const TokenList& tokens, std::size_t k) {
  return is_word(tokens[k]) && tokens[k].lower == kPointedApproximation && k + 1 < tokens.size() &&
         is_point_after_word(tokens, k + 1);
}

// "neg.", "approx.", "c.": the point of a shortened word. After a sign
// written whole ("uphill is negative. 90 km/h") the point ends a sentence.
bool is_abbreviation_point(const TokenList& tokens, std::size_t k) {
  return is_point_after_word(tokens, k) && (tokens[k - 1].lower == "neg" ||
                                            in(kApproximationWords, tokens[k - 1].lower) ||
                                            is_pointed_approximation(tokens, k - 1));
}

// What may stand between a sign and its number: an approximation or a hedge
// ("- ~40", "minus about 40", "minus say 3", "minus c. 3"), an opening
// bracket ("-(3)"), the point of a shortened word ("neg. 1.2").
bool is_mark_before_number(const TokenList& tokens, std::size_t k) {
  const Token& t = tokens[k];
  return is_approximation_mark(t) || (is_word(t) && in(kApproximationWords, t.lower)) ||
         is_pointed_approximation(tokens, k) || t.text == "(" || is_abbreviation_point(tokens, k);
}

// "at least", "no more than", "max", ">", "exactly" from k, right before a number: how
// many tokens the bound takes, or 0. A sign reaches its number through it
// ("minus at least 3 %" is at least -3 %), and the bound stays for the note
// that says the answer is at the bound.
std::size_t bound_words_at(const TokenList& tokens, std::size_t k) {
  constexpr std::size_t kLongestBound = 3;
  for (std::size_t n = 1; n <= kLongestBound && k + n < tokens.size(); ++n) {
    if (tokens[k + n].kind != TokenKind::Number) continue;
    const std::optional<BoundWords> bound = bound_before(tokens, k + n);
    return bound && bound->length == n ? n : 0;
  }
  return 0;
}

// The signs from `first` on and the marks between them and the number they
// reach: "+/-", "plus or minus" join two signs.
struct SignRun {
  std::vector<std::size_t> signs;
  std::vector<std::size_t> dropped;  // signs, joints, brackets and points that go with the sign
  std::size_t number = 0;            // the token after the run
  bool direct = true;                // one sign right before the number
};

SignRun sign_run(const TokenList& tokens, std::size_t first) {
  SignRun run;
  std::size_t k = first;
  while (k < tokens.size()) {
    const Token& t = tokens[k];
    const bool after_sign = !run.signs.empty() && run.signs.back() + 1 == k;
    if (is_sign(t)) {
      run.signs.push_back(k);
      run.dropped.push_back(k);
    } else if (after_sign && (t.text == "/" || t.lower == "or") && k + 1 < tokens.size() && is_sign(tokens[k + 1])) {
      run.dropped.push_back(k);
    } else if (is_mark_before_number(tokens, k)) {
      // "c" goes with its point: left alone it would read as a symbol.
      if (t.text == "(" || t.text == "." || is_pointed_approximation(tokens, k)) run.dropped.push_back(k);
      run.direct = false;
    } else if (const std::size_t bound = bound_words_at(tokens, k); bound > 0 && !run.signs.empty()) {
      run.direct = false;
      k += bound;
      continue;
    } else {
      break;
    }
    ++k;
  }
  run.number = k;
  run.direct = run.direct && run.signs.size() == 1 && k == first + 1;
  return run;
}

// Whether a single sign before the number of `run` is one ("-(3)", "= - 2",
// "~-3"), a dash the reader already knows ("15-20", "A-2", "100 - 60"), or
// neither, which is asked back.
ApartSign single_sign(const TokenList& tokens, const SignRun& run) {
  const std::size_t i = run.signs.front();
  if (is_word(tokens[i])) return ApartSign::Sign;
  // Joined to the number: a sign right after an approximation ("≈-100"), a
  // dash joined to what stands before it ("A-2", "15-20"); set apart from
  // what stands before it ("e = −two %", the number in words) as a sign set
  // apart is.
  if (run.direct && !tokens[run.number].space_before) {
    if (i > 0 && is_approximation_mark(tokens[i - 1])) return ApartSign::Sign;
    const bool joined_to_name_or_number =
        !tokens[i].space_before && i > 0 && (is_word(tokens[i - 1]) || tokens[i - 1].kind == TokenKind::Number);
    if (joined_to_name_or_number) return ApartSign::Dash;
  }
  return apart_sign(tokens, i);
}

// "minus n. 3": a shortened word the sign cannot pass stands between it and
// its number.
bool shortened_word_before_number(const TokenList& tokens, const SignRun& run) {
  return run.number + 2 < tokens.size() && is_word(tokens[run.number]) && is_point_after_word(tokens, run.number + 1) &&
         tokens[run.number + 2].kind == TokenKind::Number;
}

// "G = −(two) %", "minus about the", "minus n. 3", "G = - # 3 %": a sign that stands where
// a sign does and goes on through a bracket or an approximation, or meets a
// mark it cannot pass, but reaches no number it can read. Its value would be
// read, if at all, without it. A sign word before a mark ("plus, ...") is
// prose.
bool reaches_no_value(const TokenList& tokens, std::size_t i, const SignRun& run) {
  if (run.number < tokens.size() && tokens[run.number].kind == TokenKind::Number) return false;  // its own doubt
  if (shortened_word_before_number(tokens, run)) return is_word(tokens[i]) || apart_sign(tokens, i) == ApartSign::Sign;
  const bool through_mark = run.number > run.signs.back() + 1;
  const bool at_mark = run.number < tokens.size() && tokens[run.number].kind == TokenKind::Symbol;
  // "grade -(~)3 %": a minus set apart from the name before it and joined to
  // the mark after it is a sign, whatever stands before it.
  const bool joined_to_mark = tokens[i].space_before && i + 1 < tokens.size() && !tokens[i + 1].space_before;
  if (through_mark) return is_word(tokens[i]) || joined_to_mark || apart_sign(tokens, i) == ApartSign::Sign;
  return at_mark && !is_word(tokens[i]) && apart_sign(tokens, i) == ApartSign::Sign;
}

// "-~2", "-(2)", "+ ~3", "minus ≈ 3": the first mark that sets a sign apart
// from its number, or none. A sign is written right before its number, or
// apart from it by a space where the text writes signs that way; a mark or a
// bracket between them may stand for something left out, so the value is
// asked back rather than read. The point of a shortened word ("neg. 1.2",
// "minus c. 3") is the word's own.
std::optional<std::size_t> mark_after_sign(const TokenList& tokens, const SignRun& run) {
  for (std::size_t k = run.signs.back() + 1; k < run.number; ++k) {
    if (tokens[k].kind == TokenKind::Symbol && !is_point_after_word(tokens, k)) return k;
  }
  return std::nullopt;
}

// "capacity -[95]", "minus [3, 2]": a sign joined to a written list, or one
// in words before it, signs no entry of it the list could be read with.
bool signs_a_list(const TokenList& tokens, std::size_t i, const SignRun& run) {
  if (run.number >= tokens.size() || tokens[run.number].kind != TokenKind::List) return false;
  return is_word(tokens[i]) || !tokens[run.number].space_before;
}

// "minus I think 1.5 %", "negative, I guess, 2 %": the words the asker puts
// between a minus in words and its number (a pronoun, a verb of thinking).
bool is_asker_aside(const Token& token) {
  static constexpr std::array<std::string_view, 11> kAsides{"i",       "we",     "you",    "they",  "i'd",     "we'd",
                                                            "believe", "reckon", "recall", "if",    "remember"};
  return is_word(token) && (in(kAsides, token.lower) || is_clause_word(token.lower) ||
                            in(kApproximationWords, token.lower));
}

// The number a minus in words reaches only through the asker's aside, or none.
// Its clause is that number's: read without the minus, the value would change
// its sign, so the value is doubted instead.
std::optional<std::size_t> number_past_aside(const TokenList& tokens, const SignRun& run) {
  constexpr std::size_t kLongestAside = 4;  // "I would have thought"
  std::size_t k = run.number;
  std::size_t words = 0;
  for (; k < tokens.size(); ++k) {
    if (tokens[k].text == ",") continue;
    if (!is_asker_aside(tokens[k]) || ++words > kLongestAside) break;
  }
  if (words == 0 || words > kLongestAside || k >= tokens.size() || !is_readable_number(tokens[k])) return std::nullopt;
  return k;
}

// Every sign before a number belongs to it ("minus 100", "≈-100", "(-3)",
// "neg. 1.2", "minus about 3"), or the value is asked back: two signs ("--3",
// "minus -2", "plus or minus 5", "+/-40"), "±", a mark between a sign and its
// number ("-(3)", "− ~40"), and a minus set apart after a name ("speed - 100")
// that may be a dash. A dash the reader knows (a range, a link) is no sign.
void fold_signs(TokenList& tokens, Doubts& doubts) {
  std::vector<bool> drop(tokens.size(), false);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!is_sign(tokens[i])) continue;
    if (separator_mark_at(tokens, i) > 0) {  // "->": an arrow, no sign
      ++i;
      continue;
    }
    const SignRun run = sign_run(tokens, i);
    if (run.number >= tokens.size() || !is_readable_number(tokens[run.number])) {
      if (is_word(tokens[i]) && is_minus(tokens[i]) && run.signs.size() == 1) {
        if (const std::optional<std::size_t> aside = number_past_aside(tokens, run)) {
          stop(tokens[*aside], "'" + written_tokens(tokens, i, *aside + 1) +
                                   "' does not say that the minus is the sign of " + tokens[*aside].text +
                                   ": write the value with its sign before the number", doubts);
          i = *aside;
          continue;
        }
      }
      if (reaches_no_value(tokens, i, run) || signs_a_list(tokens, i, run)) {
        const std::size_t shown = shortened_word_before_number(tokens, run) ? run.number + 3 : run.number + 1;
        doubts.push_back("'" + written_tokens(tokens, i, std::min(shown, tokens.size())) +
                         "' gives its sign no number in digits: write the value with its sign in digits");
      }
      continue;  // a dash, a word
    }
    Token& number = tokens[run.number];
    const std::string written = written_tokens(tokens, i, run.number + 1);
    const bool two = run.signs.size() > 1 || has_sign(number) ||
                     std::any_of(run.signs.begin(), run.signs.end(), [&](std::size_t k) { return is_two_signs(tokens[k]); });
    if (two) {
      stop(number, "'" + written + "' gives no one sign: write the value with one sign", doubts);
      i = run.number;
      continue;
    }
    switch (single_sign(tokens, run)) {
      case ApartSign::Dash: continue;
      case ApartSign::Unclear:
        stop(number, "'" + written + "' may be " + (is_minus(tokens[i]) ? "a minus sign or a dash" : "a plus sign or a sum") +
                         ": write " + tokens[i].text + number.text + ", or the value without the " +
                         (is_minus(tokens[i]) ? "dash" : "plus"), doubts);
        i = run.number;
        continue;
      case ApartSign::Sign: break;
    }
    if (const std::optional<std::size_t> mark = mark_after_sign(tokens, run)) {
      const bool closed = tokens[*mark].text == "(" && run.number + 1 < tokens.size() && tokens[run.number + 1].text == ")";
      stop(number, "'" + (closed ? written + ")" : written) + "' sets its sign apart from " + number.text + " with '" + tokens[*mark].text +
                       "': write the value with its sign right before the number", doubts);
      i = run.number;
      continue;
    }
    if (is_minus(tokens[i])) negate(number);
    number.space_before = tokens[i].space_before || i == 0;
    for (std::size_t k : run.dropped) drop[k] = true;
    // "-(3)": the bracket closed right after the number goes with the one opened.
    const bool bracket = std::any_of(run.dropped.begin(), run.dropped.end(), [&](std::size_t k) { return tokens[k].text == "("; });
    if (bracket && run.number + 1 < tokens.size() && tokens[run.number + 1].text == ")") drop[run.number + 1] = true;
    i = run.number;
  }
  std::size_t k = 0;
  tokens.erase(std::remove_if(tokens.begin(), tokens.end(), [&](const Token&) { return drop[k++]; }), tokens.end());
}

// The position after the number at p and its unit ("%" included).
std::size_t after_value(const TokenList& tokens, std::size_t p, std::optional<UnitReading>& unit) {
  unit = read_unit_after(tokens.data(), tokens.size(), p);
  return p + 1 + (unit ? unit->used : 0);
}

bool is_grade_like(const std::optional<UnitReading>& unit) {
  return !unit || units::is_dimensionless(unit->unit.dim);
}

// "speed = 100 km/h", "f: 0.35": a value stated after its name, the slot of
// one value. Between the mark and the number, and right after the value and
// its unit, the words are the value's own.
bool stated_after_mark(const TokenList& tokens, std::size_t p) {
  std::size_t k = p;
  if (k > 0 && is_word(tokens[k - 1])) --k;
  return k > 0 && (tokens[k - 1].text == "=" || tokens[k - 1].text == ":");
}

// "'-3 % uphill'": the value as written with the word after it, for a doubt.
std::string quoted_with(const Token& number, const std::optional<UnitReading>& unit, const Token& word) {
  return "'" + number.text + (unit ? " " + unit->text : "") + " " + word.text + "'";
}

// "3 % down", "a 5 downgrade": a direction right after a value without a
// dimension signs it; "slows down to" is of a speed. The word stays for the
// readers that tell grades from other inputs by it.
// Where the value is not stated after its name, a direction against its sign
// ("-2 % upgrade") is left to the readers that place it by its words.
void sign_by_direction(TokenList& tokens, std::size_t p, std::size_t after, const std::optional<UnitReading>& unit,
                       bool stated, Doubts& doubts) {
  if (after >= tokens.size() || !is_word(tokens[after]) || !is_grade_like(unit)) return;
  const std::string& word = tokens[after].lower;
  const bool down = in(kDownWords, word);
  if (!down && !in(kUpWords, word)) return;
  // "down to 60", "f 0.30 downgrade 4 %": the direction goes with what follows it.
  if (after + 1 < tokens.size() && (tokens[after + 1].lower == "to" || tokens[after + 1].lower == "from" ||
                                    tokens[after + 1].kind == TokenKind::Number)) {
    return;
  }
  Token& number = tokens[p];
  if (down && number.number > 0.0) {
    negate(number);
  } else if (!down && number.number < 0.0 && stated) {
    stop(number, quoted_with(number, unit, tokens[after]) + " gives two signs: write the grade with one", doubts);
  }
}

bool is_clause_mark(const Token& token) {
  return token.kind == TokenKind::Symbol && std::string_view(",.;:?!()").find(token.text) != std::string_view::npos;
}

// The word at k is the last of its clause.
bool ends_clause_at(const TokenList& tokens, std::size_t k) {
  return k + 1 >= tokens.size() || tokens[k + 1].lower == "and" || is_clause_mark(tokens[k + 1]);
}

// "100 km/h down.": a downward direction that ends the clause of a value
// with a dimension gives it no sign it can take ("1.5 m up" is a height);
// "down to 60", "down the hill" go on.
bool direction_ends_clause(const TokenList& tokens, std::size_t k) {
  // "60 km/h downhill": where the vehicle goes, not a sign.
  if (!in(kDownWords, tokens[k].lower) || tokens[k].lower == "downhill" || tokens[k].lower == "downgrade") return false;
  return ends_clause_at(tokens, k);
}

// "req'd", "int'l": a word shortened with an apostrophe inside it.
bool is_contraction(const Token& word) {
  const std::size_t apostrophe = word.text.find('\'');
  return apostrophe != std::string::npos && apostrophe > 0 && apostrophe + 1 < word.text.size();
}

bool knows(const Token& word, const KnownWord& known) {
  return is_own_word(word) || is_clause_word(word.lower) || number_word_value(word.lower).has_value() ||
         is_link_name(word) || is_contraction(word) || known(word);
}

// "f point 7", "height point six m": "point" before a number that no word
// before it makes a decimal ("= point 7") nor a place ("a point 40 m along").
// A clause that opens with "point" ("..., point 40 m along the spiral")
// names a place too.
constexpr std::array<std::string_view, 12> kPointPlaceLeads{"a",  "the", "each", "any", "that", "this", "which",
                                                           "every", "to", "from", "on", "near"};

bool after_loose_point(const TokenList& tokens, std::size_t p) {
  if (p < 2 || tokens[p - 1].lower != "point") return false;
  return is_word(tokens[p - 2]) && !in(kPointPlaceLeads, tokens[p - 2].lower);
}

// A heading word that opens the question or a clause ("..., problem 4.").
bool is_heading(const TokenList& tokens, std::size_t k) {
  if (!in(kHeadingWords, tokens[k].lower)) return false;
  return k == 0 || (tokens[k - 1].kind == TokenKind::Symbol && tokens[k - 1].text != "=");
}

// A word written on the number ("85th") is a suffix, not a word beside it.
bool is_suffix(const TokenList& tokens, std::size_t k) {
  return !tokens[k].space_before && in(kOrdinalSuffixes, tokens[k].lower);
}

// "3 pc", "3 pct": per cent as many write it; "pc/h" and "pc per hour" are
// passenger cars.
void read_per_cent_word(TokenList& tokens, std::size_t p) {
  if (p + 1 >= tokens.size() || (tokens[p + 1].lower != "pc" && tokens[p + 1].lower != "pct")) return;
  if (p + 2 < tokens.size() && ((tokens[p + 2].text == "/" && !tokens[p + 2].space_before) || tokens[p + 2].lower == "per")) {
    return;
  }
  Token& per_cent = tokens[p + 1];
  per_cent.kind = TokenKind::Symbol;
  per_cent.text.assign(1, '%');
  per_cent.lower = per_cent.text;
}

// A unit written in words or symbols ("hour" of "vehicles per hour", "%").
bool is_unit_word(const Token& token) {
  if (token.kind == TokenKind::Symbol) return token.text == "%";
  return token.kind == TokenKind::Word && units::parse_unit(token.text).ok();
}

// "per hour", and "an hour" as an article before a time divides: the mark of
// a rate written in words at k, before its unit.
bool is_rate_mark(const TokenList& tokens, std::size_t k) {
  if (k + 1 >= tokens.size()) return false;
  if (tokens[k].lower == "per") return is_unit_word(tokens[k + 1]);
  if (tokens[k].lower != "a" && tokens[k].lower != "an") return false;
  static const units::Dimension kTime = units::parse_unit("s").value().dim;
  const auto unit = units::parse_unit(tokens[k + 1].text);
  return tokens[k + 1].kind == TokenKind::Word && unit.ok() && units::dimension_eq(unit.value().dim, kTime);
}

// "900 vehicles per hour", "30 per hour", "70 an hour": a rate written in
// words goes on past the unit read with its number, and the value ends after it.
std::size_t after_rate_words(const TokenList& tokens, std::size_t after) {
  std::size_t k = after;
  if (k + 2 < tokens.size() && is_word(tokens[k]) && is_rate_mark(tokens, k + 1)) ++k;
  while (is_rate_mark(tokens, k)) k += 2;
  return k == after + 1 ? after : k;
}

// Words in a remark that scale the value or say it holds only on a
// condition ("- twice that at night", "(halved when wet)", "(if the limit is
// raised)"): the value written is not plainly the one meant.
constexpr std::array<std::string_view, 13> kScalingWords{"twice",   "half",      "halved",  "double",  "doubled",
                                                         "triple",  "tripled",   "reduced", "increased", "raised",
                                                         "lowered", "if",        "unless"};

constexpr std::array<std::string_view, 6> kKnowingWords{"sure", "unsure", "certain", "know", "wonder", "idea"};

// A sign, a direction, a bound, a comparative, a scale or a condition, or a
// unit after "per" in a remark would change the value unsaid ("(down)", "(or
// more)", "- less in winter", "(doubled)", "(per lane)").
bool changes_value(const TokenList& words, std::size_t k, double value) {
  const std::string& w = words[k].lower;
  // "(not sure if that matters)": after a word of knowing, "if" asks whether
  // and sets the value no condition; the reader weighs such a hedge itself.
  if (w == "if" && k > 0 && in(kKnowingWords, words[k - 1].lower)) return false;
  if (is_comparative_word(w) || in(kScalingWords, w)) return true;
  const bool per_unit = k > 0 && words[k - 1].lower == "per" && is_unit_word(words[k]);
  // "(negative exponential)": a sign or direction word that names something with the next word.
  const bool last = k + 1 >= words.size() || !is_word(words[k + 1]);
  // "-2 % (descending)": a direction that agrees with the value's sign says it again.
  const bool signs = in(kSignWords, w) || (in(kDownWords, w) && value >= 0.0) || (in(kUpWords, w) && value < 0.0);
  return (signs && last) || bound_after(words, k).has_value() || bound_before(words, k + 1).has_value() || per_unit;
}

// "10 s?? - still to be read off the controller": question marks written on
// a value, with more said after them, doubt it. A question that ends on its
// value ("... at 100 km/h?") asks with one.
bool marked_with_doubt(const TokenList& tokens, std::size_t k) {
  const auto mark_on = [&](std::size_t at, std::string_view marks) {
    return at < tokens.size() && tokens[at].kind == TokenKind::Symbol && !tokens[at].space_before &&
           marks.find(tokens[at].text) != std::string_view::npos;
  };
  // "3 s?, friction 0.35", "-2 % ?;", "2.5? s, friction 0.35": one question
  // mark before a mark that goes on with the clause, on the value or after
  // its unit, ends no question.
  const auto goes_on = [&](std::size_t at) {
    return at < tokens.size() && !tokens[at].line_before && tokens[at].kind == TokenKind::Symbol &&
           (tokens[at].text == "," || tokens[at].text == ";" || tokens[at].text == ")");
  };
  if (k >= tokens.size() || tokens[k].kind != TokenKind::Symbol || tokens[k].text != "?") return false;
  if (goes_on(k + 1)) return true;
  if (tokens[k].space_before) return false;
  if (mark_on(k + 1, "?!")) return k + 2 < tokens.size();
  std::optional<UnitReading> unit;
  const std::size_t after_unit = after_value(tokens, k, unit);
  return unit && goes_on(after_unit);
}

// The remark of the value at p: after its unit or rate in words, or after
// what a count counts ("4 booths (all open)"). A heading's number ("Problem 4
// (from the notes)") is no value to remark on. A word no reader knows is no
// item counted ("0.7 zorp - speed?"): it is read as a word beside the value,
// wherever its clause ends.
std::optional<ValueRemark> remark_of_value(const TokenList& tokens, std::size_t p, std::size_t after,
                                           std::size_t rate_end, bool has_unit, const KnownWord& known) {
  if (p > 0 && is_heading(tokens, p - 1)) return std::nullopt;
  if (std::optional<ValueRemark> remark = remark_after(tokens, rate_end)) return remark;
  const bool counted_word = !has_unit && rate_end == after && after < tokens.size() && is_word(tokens[after]) &&
                            !is_clause_word(tokens[after].lower) && !is_own_word(tokens[after]) &&
                            !is_remark_word(tokens[after].lower) && knows(tokens[after], known);
  return counted_word ? remark_after(tokens, after + 1) : std::nullopt;
}

// How far the words said of a value are read.
constexpr std::size_t kMostClauseWords = 6;

// Words that end the words said of a value ("100 km/h measured at the
// site"): a phrase of its own (a place, a time, the next thought) opens.
bool opens_phrase(const Token& word) {
  if (!is_word(word)) return true;
  const std::string& w = word.lower;
  return is_phrase_opener(w) || opens_next_thought(w) || in(kPlaceWords, w) || (is_clause_word(w) && !is_remark_word(w));
}

// A remark written plainly after a value runs on from its first word
// ("100 km/h measured zorp", "4 s design figure") to a phrase of its own:
// each word is one the reader knows, or the value is stopped naming it.
void read_clause_words(TokenList& tokens, std::size_t p, std::size_t first, const KnownWord& known, Doubts& doubts) {
  if (first >= tokens.size() || !is_word(tokens[first]) || !is_remark_word(tokens[first].lower)) return;
  for (std::size_t k = first + 1; k < tokens.size() && k - first <= kMostClauseWords; ++k) {
    const Token& word = tokens[k];
    if (opens_phrase(word) || word.line_before) return;
    if (!is_remark_word(word.lower) && !knows(word, known)) {
      stop_at_word(tokens[p], word, doubts);
      return;
    }
  }
}

// "friction 0.8 measured last week, before the oil spill all over that
// stretch": a clause right after the value's own that says until when the
// value held ("before", "until", "prior to") is said of the value, and an
// event in it that the model does not name may have changed the case since.
// The value is stopped naming the clause, unless the clause holds a value of
// its own or asks.
void read_time_clause_after(TokenList& tokens, std::size_t p, std::size_t from, const KnownWord& known, Doubts& doubts) {
  constexpr std::array<std::string_view, 4> kUntilWords{"before", "until", "till", "prior"};
  std::size_t k = from;
  while (k < tokens.size() && k - from <= kMostClauseWords && is_word(tokens[k])) ++k;
  if (k + 1 >= tokens.size() || tokens[k].text != "," || !in(kUntilWords, tokens[k + 1].lower)) return;
  std::size_t last = k + 2;
  while (last < tokens.size() && !is_clause_mark(tokens[last])) ++last;
  if (last < tokens.size() && tokens[last].text == "?") return;
  bool event = false;
  for (std::size_t j = k + 2; j < last; ++j) {
    if (!is_word(tokens[j])) return;
    event |= !knows(tokens[j], known);
  }
  if (!event) return;
  stop(tokens[p], "'" + written_tokens(tokens, k + 1, last) + "' says " + tokens[p].text +
                      " held only until something that may have changed it: write the value of the case asked",
       doubts);
}

// A remark in the value's own marks ("(all booths together)", "- per phase",
// "/ lane", "per-phase") closes its clause: every word of it is accounted for
// by the qualifier it holds (which the readers apply or ask back), by a word
// this reader or the model reads, or by a remark that leaves the value as
// written. Any other word, or one that would sign or bound the value, stops it.
void read_remark(TokenList& tokens, std::size_t p, const ValueRemark& remark, const KnownWord& known, Doubts& doubts) {
  if (remark.qualifier && remark.qualifier->kind == QualifierKind::source) {  // "(as per Table 3)": no value
    for (std::size_t k = remark.first; k < remark.last; ++k) {
      if (tokens[k].kind == TokenKind::Number) tokens[k].kind = TokenKind::Word;
    }
  }
  std::string unread;
  bool changes = false;
  for (std::size_t k = 0; k < remark.words.size(); ++k) {
    const Token& word = remark.words[k];
    if (word.kind == TokenKind::Symbol && word.text == "?") {  // "(?)", "[??]": the writer doubts it
      stop(tokens[p], "'" + written_tokens(tokens, remark.first, remark.last) + "' beside " + tokens[p].text +
                          " is written with a doubt: write the value as it is meant, without the marks",
           doubts);
      return;
    }
    if (!is_word(word) || (remark.qualifier && k >= remark.qualifier->first && k < remark.qualifier->last)) continue;
    if (changes_value(remark.words, k, tokens[p].number)) {
      changes = true;
    } else if (is_remark_word(word.lower) || is_queue_notation(word) || knows(word, known)) {
      continue;
    }
    unread += (unread.empty() ? "'" : " '") + word.text + "'";
  }
  if (unread.empty()) return;
  const std::string written = written_tokens(tokens, remark.first, remark.last);
  stop(tokens[p], (changes ? "'" + written + "' beside " + tokens[p].text + " may change the value with " + unread +
                                 ": write the value as it is meant, without the remark"
                           : "the words " + unread + " of '" + written + "' beside " + tokens[p].text +
                                 " are not ones this reader reads: write the value with its name and unit, without them"),
       doubts);
}

// "[0.3, 0.22, 0.18] (measured)": a list in brackets and its unit close
// their clause as a value does. No reader applies a qualifier to a whole
// list written so, so one there is asked back.
void read_list_remark(TokenList& tokens, std::size_t p, const KnownWord& known, Doubts& doubts) {
  std::optional<UnitReading> unit;
  const std::optional<ValueRemark> remark = remark_after(tokens, after_value(tokens, p, unit));
  if (!remark) return;
  if (remark->qualifier && remark->qualifier->kind != QualifierKind::source) {
    stop(tokens[p], "'" + written_tokens(tokens, remark->first, remark->last) + "' says what the list " + tokens[p].text +
                        " is per or of: write its entries as they are meant, without it", doubts);
    return;
  }
  read_remark(tokens, p, *remark, known, doubts);
}

// "15 km/h faster than the car it passes", "2 s longer than": a comparative
// before "than" says the value is a difference, which the readers read.
bool is_comparison(const TokenList& tokens, std::size_t k) {
  const std::string& word = tokens[k].lower;
  return k + 1 < tokens.size() && tokens[k + 1].lower == "than" && word.size() > 4 && word.ends_with("er");
}

// Words that open a noun phrase a measure describes ("a 2800 lb coupe").
constexpr std::array<std::string_view, 12> kDeterminers{"a",    "an",   "the",   "my",   "our",  "your",
                                                        "his",  "her",  "their", "its",  "this", "each"};
// Words after a length that say where a thing stands from a place
// ("billboard 20 ft off the centerline", "deer 180 ft ahead").
constexpr std::array<std::string_view, 8> kStandoffWords{"off", "from", "ahead", "behind", "away", "clear", "beyond", "back"};

// The word at k follows an article ("sees a deer 150 ft ahead") or opens its
// clause.
bool opens_noun_phrase(const TokenList& tokens, std::size_t k) {
  if (k > 0 && is_word(tokens[k - 1]) && in(kDeterminers, tokens[k - 1].lower)) return true;
  if (k == 0 || tokens[k].line_before) return true;
  const Token& before = tokens[k - 1];
  return before.kind == TokenKind::Symbol && (before.text == "," || before.text == ";" || before.text == "." ||
                                              before.text == "(" || before.text == "?" || before.text == "!");
}

// A word the model does not know that names a thing standing a length from a
// place ("billboard 20 ft off the centerline"): the value's unit and the
// place word say what the value is. A word after a value ("a 1500 kg zorp
// car", "3 zorp bays") or anywhere else may change the value and stops it:
// a made-up word and a real one are alike there.
bool names_thing_standing_off(const TokenList& tokens, std::size_t p, const std::optional<UnitReading>& unit) {
  const std::size_t after = p + 1 + (unit ? unit->used : 0);
  return p > 0 && unit && unit_after_is(tokens, p, "m") && after < tokens.size() &&
         in(kStandoffWords, tokens[after].lower) && opens_noun_phrase(tokens, p - 1);
}

void read_value_at(TokenList& tokens, std::size_t p, const KnownWord& known, Doubts& doubts) {
  read_per_cent_word(tokens, p);
  std::optional<UnitReading> unit;
  const std::size_t after = after_value(tokens, p, unit);
  const bool stated = stated_after_mark(tokens, p);
  sign_by_direction(tokens, p, after, unit, stated, doubts);
  if (tokens[p].unreadable) return;
  if (after_loose_point(tokens, p)) {
    stop(tokens[p], "'point " + tokens[p].text + "' may be 0." + tokens[p].text +
                        " or a point named by it: write the decimal in digits", doubts);
    return;
  }
  // A bound before the value ("exceeding 100 km/h") is read by the readers,
  // which say so with the answer.
  // A link's places before its value ("Home to Mall 5 km") name the value, as "Home-Mall 5 km" does.
  if (p > 0 && is_word(tokens[p - 1]) && !knows(tokens[p - 1], known) && !is_heading(tokens, p - 1) &&
      !ends_link_written_to(tokens, p - 1) && !bound_before(tokens, p) && !names_thing_standing_off(tokens, p, unit)) {
    stop_at_word(tokens[p], tokens[p - 1], doubts);
    return;
  }
  // What the value is per, for or of ("3 s per phase", "1100 veh/h
  // combined", "as per Table 3") belongs to it: the readers apply it or ask
  // back. A source's numbers ("Table 3") are no values.
  // A rate written in words ("60 per hour") is the value's unit: what is
  // written after it is the value's as after any unit.
  const std::size_t rate_end = after_rate_words(tokens, after);
  if (marked_with_doubt(tokens, rate_end)) {
    stop(tokens[p], "'" + written_tokens(tokens, p, rate_end + 2) +
                        "' is written with a doubt: write the value as it is meant, without the marks", doubts);
    return;
  }
  // A rate in words after a unit ("3 % per km") is checked by the readers
  // against the unit they take with the value.
  tokens[p].qualified =
      qualifier_of_value(tokens, p, rate_end, unit || rate_end != after).has_value() || (unit && rate_end != after);
  if (const std::optional<ValueRemark> remark = remark_of_value(tokens, p, after, rate_end, unit.has_value(), known)) {
    read_remark(tokens, p, *remark, known, doubts);
    return;
  }
  if (const std::optional<ValueQualifier> qualifier = qualifier_after(tokens, after)) {
    tokens[p].qualified = true;
    if (qualifier->kind != QualifierKind::source) return;
    for (std::size_t k = qualifier->first; k < qualifier->last; ++k) {
      if (tokens[k].kind == TokenKind::Number) tokens[k].kind = TokenKind::Word;
    }
    return;
  }
  // The word right after the value and its unit (or where its unit would
  // stand) ends the value, or it is a word that changes it; after a rate
  // written in words ("900 vehicles per hour") so is the word after the rate.
  for (const std::size_t k : {after, rate_end}) {
    if (k >= tokens.size() || !is_word(tokens[k]) || is_suffix(tokens, k)) return;
    const Token& word = tokens[k];
    if (!knows(word, known) && !is_comparison(tokens, k)) {
      stop_at_word(tokens[p], word, doubts);
      return;
    }
    if (in(kSignWords, word.lower) || (!is_grade_like(unit) && direction_ends_clause(tokens, k))) {
      stop(tokens[p], quoted_with(tokens[p], unit, word) + " gives no one value: write the value with its sign before the number",
           doubts);
      return;
    }
    if (rate_end == after) break;
  }
  read_clause_words(tokens, p, rate_end, known, doubts);
}

// "(our sheet lists downgrades as positive)", "uphill is negative": a clause
// of no value that joins a sign to a direction sets the text's own sign of
// grades. Where it is the other way from this reader's (uphill positive),
// the words that say so; none where the text says nothing of it or agrees.
std::optional<std::string> grade_signs_turned(const TokenList& tokens) {
  constexpr std::array<std::string_view, 8> kRises{"upgrade", "upgrades", "uphill", "ascent", "ascents", "climb", "climbs", "rise"};
  constexpr std::array<std::string_view, 8> kFalls{"downgrade", "downgrades", "downhill", "descent", "descents", "fall", "falls", "drop"};
  std::size_t first = 0;
  for (std::size_t k = 0; k <= tokens.size(); ++k) {
    if (k < tokens.size() && !is_clause_mark(tokens[k])) continue;
    int rise = 0;
    int sign = 0;
    bool value = false;
    for (std::size_t j = first; j < k; ++j) {
      const Token& t = tokens[j];
      value |= t.kind == TokenKind::Number || t.kind == TokenKind::List;
      if (in(kRises, t.lower) || in(kUpWords, t.lower)) rise = 1;
      if (in(kFalls, t.lower) || in(kDownWords, t.lower)) rise = -1;
      if (is_sign(t) && !is_two_signs(t)) sign = is_minus(t) ? -1 : 1;
    }
    if (!value && rise != 0 && sign != 0 && rise != sign) return written_tokens(tokens, first, k);
    first = k + 1;
  }
  return std::nullopt;
}

// Where the text signs its grades the other way from this reader, a grade
// whose sign the reader would take from the text's sign (a signed value,
// or one named a grade with no direction word) may be read the way the text
// does not: it is asked back, to be written with its direction in words.
void stop_grades_signed_the_other_way(TokenList& tokens, Doubts& doubts) {
  const std::optional<std::string> convention = grade_signs_turned(tokens);
  if (!convention) return;
  constexpr std::array<std::string_view, 9> kGradeNames{"grade", "grades", "gradient", "slope", "incline", "g", "g1", "g2", "longitudinal"};
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (!is_readable_number(tokens[p])) continue;
    std::optional<UnitReading> unit;
    const std::size_t after = after_value(tokens, p, unit);
    if (!is_grade_like(unit)) continue;
    std::size_t name = p;
    while (name > 0 && (tokens[name - 1].text == "=" || tokens[name - 1].text == ":")) --name;
    const bool named = name > 0 && in(kGradeNames, tokens[name - 1].lower);
    const bool directed = after < tokens.size() && (in(kUpWords, tokens[after].lower) || in(kDownWords, tokens[after].lower));
    if (!has_sign(tokens[p]) && (directed || !named)) continue;  // "4 % downhill": the word alone signs it
    stop(tokens[p], "'" + *convention + "' signs grades the other way from this reader, which reads a rise as positive: "
                    "write the grade " + tokens[p].text + (unit ? " " + unit->text : "") +
                    " with 'uphill' or 'downhill' and no sign", doubts);
  }
}

// "900 vehicles per hour down.", "a flow of 900 veh per hour negative": a
// downward direction or a sign word after a unit the value reader did not
// take with its number, ending the clause, gives the clause's value no one
// sign. The value right before the word was read above with its own.
void stop_values_before_loose_signs(TokenList& tokens, Doubts& doubts) {
  for (std::size_t k = 1; k < tokens.size(); ++k) {
    const Token& word = tokens[k];
    if (!is_word(word) || !(in(kDownWords, word.lower) || in(kSignWords, word.lower))) continue;
    if (!ends_clause_at(tokens, k) || !is_unit_word(tokens[k - 1])) continue;
    std::size_t p = k - 1;
    while (p > 0 && !is_clause_mark(tokens[p - 1]) && tokens[p - 1].kind != TokenKind::Number) --p;
    if (p == 0 || tokens[p - 1].kind != TokenKind::Number) continue;
    Token& number = tokens[p - 1];
    std::optional<UnitReading> unit;
    if (number.unreadable || after_value(tokens, p - 1, unit) == k) continue;
    stop(number, "'" + word.text + "' after " + number.text + " " + tokens[k - 1].text +
                     " gives it no one sign: write the value with its sign before the number", doubts);
  }
}

// "1,500": one to three digits (not a lone zero) before the comma and three after it.
bool has_thousands_shape(std::string_view text, std::size_t comma) {
  std::string_view whole = text.substr(0, comma);
  if (!whole.empty() && (whole.front() == '-' || whole.front() == '+')) whole.remove_prefix(1);
  const std::string_view group = text.substr(comma + 1);
  return !whole.empty() && whole.size() <= 3 && whole != "0" && group.size() == 3;
}

// The marks of `separator_mark_at` as written, longest first.
constexpr std::array<std::string_view, 6> kSeparatorMarks{"->", "=>", "\u2192", "\u21D2", ":", "="};

}  // namespace

std::size_t separator_mark_at(const TokenList& tokens, std::size_t k) {
  if (k >= tokens.size() || tokens[k].kind != TokenKind::Symbol) return 0;
  const std::string& mark = tokens[k].text;
  const bool drawn_arrow = (mark == "-" || mark == "=") && k + 1 < tokens.size() && tokens[k + 1].text == ">" &&
                           !tokens[k + 1].space_before;
  if (drawn_arrow) return 2;
  // "<=", ">=": the "=" of a bound.
  if (mark == "=" && k > 0 && (tokens[k - 1].text == "<" || tokens[k - 1].text == ">") && !tokens[k].space_before) return 0;
  return mark == ":" || mark == "=" || mark == "\u2192" || mark == "\u21D2" ? 1 : 0;
}

ValueTextReading read_value_after_name(std::string_view text) {
  std::string_view value = trim_white_space(text);
  for (std::string_view mark : kSeparatorMarks) {
    if (value.substr(0, mark.size()) == mark) {
      value.remove_prefix(mark.size());
      break;
    }
  }
  const TokenList tokens = tokenize_question(value);
  const auto number = std::find_if(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == TokenKind::Number; });
  if (number == tokens.end()) return read_value_text(value);
  const std::size_t p = static_cast<std::size_t>(number - tokens.begin());
  if (const std::optional<BoundWords> bound = bound_before(tokens, p); bound && bound->bound != Bound::Exactly) {
    ValueTextReading reading;
    reading.doubt = "'" + written_tokens(tokens, p - bound->length, p) + "' before " + number->text +
                    " bounds the value rather than states it: write the value alone";
    return reading;
  }
  return read_value_text(value);
}

bool is_approximation_word(std::string_view lower) { return in(kApproximationWords, lower); }

bool is_approximation(const Token& token) {
  return is_approximation_mark(token) || (is_word(token) && in(kApproximationWords, token.lower));
}

std::optional<std::string> unreadable_number_doubt(const Token& token) {
  if (!token.unreadable || token.stopped) return std::nullopt;
  if (token.kind == TokenKind::List && token.text.size() >= 2) {
    // A bracketed list is unreadable for an entry of it.
    for (const Token& entry : tokenize_list_entries(token.text)) {
      if (std::optional<std::string> doubt = unreadable_number_doubt(entry)) return doubt;
    }
    return "'" + token.text + "' cannot be read as one list: write its entries with ', ' between them";
  }
  const std::size_t comma = token.text.find(',');
  const std::size_t space = token.text.find(' ');
  // "12 420 kg": grouped the SI way, or two values of a list.
  if (space != std::string::npos &&
      std::all_of(token.text.begin(), token.text.end(), [](char c) { return c == ' ' || (c >= '0' && c <= '9'); })) {
    return "'" + token.text + "' may be " + token.text.substr(0, space) + token.text.substr(space + 1) +
           " or the two values " + token.text.substr(0, space) + " and " + token.text.substr(space + 1) +
           ": write it without the space, or with ', ' between the values";
  }
  // "2.150" where the text does not tell a decimal point from a thousands point.
  const std::size_t point = token.text.find('.');
  if (comma == std::string::npos && point != std::string::npos && token.text.find('.', point + 1) == std::string::npos &&
      has_thousands_shape(token.text, point)) {
    return "'" + token.text + "' may be " + token.text.substr(0, point) + token.text.substr(point + 1) + " or " +
           token.text + ": write a thousands number without its point, and every decimal with the same mark";
  }
  if (comma == std::string::npos) {
    return "'" + token.text + "' cannot be read as one number: write it in digits";
  }
  // "52,5,61,48,5,57": commas that may mark decimals or part entries.
  if (token.text.find(',', comma + 1) != std::string::npos) {
    return "'" + token.text + "' may part its entries at every comma or hold decimals written with a comma: write "
           "the decimals with a point and the entries with ', ' between them";
  }
  // "0,2" in a list that writes its decimals with a point: one decimal or two entries.
  if (!has_thousands_shape(token.text, comma)) {
    std::string decimal = token.text;
    decimal[comma] = '.';
    return "'" + token.text + "' may be " + decimal + " or the two entries " + token.text.substr(0, comma) + " and " +
           token.text.substr(comma + 1) + ": write the decimal with a point, or the entries with ', ' between them";
  }
  std::string thousands = token.text;
  thousands.erase(comma, 1);
  std::string decimal = token.text;
  decimal[comma] = '.';
  return "'" + token.text + "' may be " + thousands + " or " + decimal +
         ": write it without the comma, or with a decimal point";
}

// "That flow is for both lanes together.", "This is per lane.": a sentence
// of no value of its own that says what one said before it is per or of. No
// reader can tell which value it means, so the question is asked back.
void doubt_qualifiers_said_apart(const TokenList& tokens, Doubts& doubts) {
  static constexpr std::array<std::string_view, 6> kReferringBack{"that", "this", "these", "those", "it", "they"};
  const auto ends_sentence = [&](std::size_t k) {
    return k >= tokens.size() || tokens[k].line_before ||
           (tokens[k].kind == TokenKind::Symbol && (tokens[k].text == "." || tokens[k].text == "!" || tokens[k].text == "?"));
  };
  for (std::size_t first = 0; first < tokens.size();) {
    std::size_t end = first + 1;
    while (!ends_sentence(end)) ++end;
    const bool asks = end < tokens.size() && tokens[end].text == "?";
    const bool refers_back = is_word(tokens[first]) && in(kReferringBack, tokens[first].lower);
    const bool states_a_value = std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(first),
                                            tokens.begin() + static_cast<std::ptrdiff_t>(end), [](const Token& t) {
                                              return t.kind == TokenKind::Number || t.kind == TokenKind::List;
                                            });
    if (refers_back && !asks && !states_a_value) {
      for (std::size_t k = first + 1; k < end; ++k) {
        const std::optional<ValueQualifier> qualifier = qualifier_after(tokens, k);
        if (!qualifier || qualifier->kind == QualifierKind::source || qualifier->last > end) continue;
        doubts.push_back("'" + written_tokens(tokens, first, end) +
                         "' says what a value is per or of apart from it: write it beside the value it is said of");
        break;
      }
    }
    first = end < tokens.size() && tokens[end].kind == TokenKind::Symbol && !tokens[end].line_before ? end + 1 : end;
  }
}

namespace {

// "1/μ = 5 s", "1/lambda: 30 s": the "1" over a name written before "=" or
// ":" is part of that name, a reciprocal, and no value of its own.
bool opens_reciprocal_name(const TokenList& tokens, std::size_t p) {
  return tokens[p].text == "1" && p + 3 < tokens.size() && tokens[p + 1].text == "/" && !tokens[p + 1].space_before &&
         !tokens[p + 2].space_before && tokens[p + 2].kind == TokenKind::Word &&
         (tokens[p + 3].text == "=" || tokens[p + 3].text == ":");
}

}  // namespace

// "friction approx. 0.35", "ca. -2 %": the point that shortens a hedge
// before its number ends no clause, so the words before the hedge name the
// value as they do without it. "c." keeps its point: "c" alone is a symbol.
void drop_points_of_shortened_hedges(TokenList& tokens) {
  for (std::size_t k = 2; k + 1 < tokens.size(); ++k) {
    const bool point = tokens[k].kind == TokenKind::Symbol && tokens[k].text == "." && !tokens[k].space_before;
    if (!point || !is_word(tokens[k - 1]) || !in(kApproximationWords, tokens[k - 1].lower)) continue;
    // Only between a name and its number: a hedge that opens a line or a cell is left as written.
    if (!is_word(tokens[k - 2]) || tokens[k - 1].line_before) continue;
    const Token& next = tokens[k + 1];
    const bool number_follows = next.kind == TokenKind::Number || (is_sign_symbol(next) && k + 2 < tokens.size() &&
                                                                   tokens[k + 2].kind == TokenKind::Number);
    if (number_follows && !next.line_before) tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

TokenList with_values_read(TokenList tokens, const KnownWord& known, std::vector<std::string>& doubts) {
  drop_points_of_shortened_hedges(tokens);
  fold_signs(tokens, doubts);
  // Before a direction word signs a grade, so that the sign seen is the one written.
  stop_grades_signed_the_other_way(tokens, doubts);
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (is_readable_number(tokens[p]) && opens_reciprocal_name(tokens, p)) {
      tokens[p].kind = TokenKind::Word;
      tokens[p].number = std::nan("");
      continue;
    }
    if (is_readable_number(tokens[p])) read_value_at(tokens, p, known, doubts);
    if (is_readable_number(tokens[p])) {
      std::optional<UnitReading> unit;
      read_time_clause_after(tokens, p, after_rate_words(tokens, after_value(tokens, p, unit)), known, doubts);
    }
    const bool list = tokens[p].kind == TokenKind::List && tokens[p].text.find_first_of("0123456789") != std::string::npos;
    if (list && !tokens[p].unreadable) read_list_remark(tokens, p, known, doubts);
  }
  stop_values_before_loose_signs(tokens, doubts);
  doubt_qualifiers_said_apart(tokens, doubts);
  return tokens;
}

ValueTextReading read_value_text(std::string_view text) {
  ValueTextReading reading;
  std::vector<std::string> doubts;
  // A field holds what a question states after "name =": read it so, then drop the mark.
  TokenList tokens = with_values_read(with_number_words_read(tokenize_question("= " + std::string(text))),
                                      [](const Token&) { return false; }, doubts);
  tokens.erase(tokens.begin());
  if (!doubts.empty()) {
    reading.doubt = doubts.front();
    return reading;
  }
  const auto number = std::find_if(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == TokenKind::Number; });
  if (number == tokens.end()) {
    reading.doubt.append("'").append(text).append("' states no number");
    return reading;
  }
  if (std::optional<std::string> doubt = unreadable_number_doubt(*number)) {
    reading.doubt = std::move(*doubt);
    return reading;
  }
  const std::size_t p = static_cast<std::size_t>(number - tokens.begin());
  std::optional<UnitReading> unit;
  const std::size_t after = after_value(tokens, p, unit);
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (k == p || (k > p && k < after)) continue;
    if (k < p && (is_approximation_mark(tokens[k]) || in(kApproximationWords, tokens[k].lower))) continue;  // "~40"
    reading.doubt = "'" + tokens[k].text + "' beside " + number->text + " is not part of one value";
    return reading;
  }
  reading.value = ValueText{number->number, number->text, std::move(unit)};
  return reading;
}

}  // namespace qv::ask
