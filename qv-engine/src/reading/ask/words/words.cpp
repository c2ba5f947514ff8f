#include "ask/words/words.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "values/tokens.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace qv::ask {

namespace {

constexpr std::array<std::string_view, 144> kStopWords{
    "a",       "an",      "the",      "of",     "in",      "on",      "at",     "to",       "for",
    "and",     "or",      "is",       "are",    "was",     "were",    "be",     "been",     "by",
    "with",    "from",    "as",       "that",   "this",    "these",   "those",  "it",       "its",
    "what",    "which",   "who",      "whom",   "find",    "compute", "calculate", "determine", "given",
    "give",    "using",   "use",      "how",    "does",    "do",      "if",     "when",     "where",
    "there",   "then",    "than",     "into",   "per",     "has",     "have",   "had",      "will",
    "would",   "can",     "could",    "should", "must",    "we",      "you",    "your",     "our",
    "i",       "me",      "my",       "they",   "their",   "he",      "she",    "his",      "her",
    "them",    "so",      "such",     "each",   "any",     "all",     "some",   "about",    "after",
    "before",  "over",    "under",    "between", "through", "during", "out",    "up",       "down",
    "off",     "not",     "no",       "only",   "also",    "very",    "just",   "please",   "evaluate",
    "obtain",  "get",     "whats",    "what's", "let",     "suppose", "assume", "consider", "value",
    "result",  "answer",  "did",     "am",
    // Contractions, with and without their apostrophe ("I'm" is no symbol "im").
    "i'm",     "im",      "i've",     "ive",    "we're",   "we've",   "weve",   "you're",   "youre",
    "it's",
    // A pronoun's contraction reaches the readers without its apostrophe ("I'd" as "id").
    "id",      "ill",     "wed",      "well",   "youd",    "youll",   "youve",  "theyre",   "theyd",
    "theyll",  "theyve",  "itll",     "itd",    "hes",     "shes",    "hed",    "thats",    "theres",
    "lets",    "heres",   "whos",     "whatll",
};

const std::unordered_set<std::string_view>& stop_word_set() {
  static const std::unordered_set<std::string_view> set(kStopWords.begin(), kStopWords.end());
  return set;
}

struct GreekName {
  std::string_view letter;
  std::string_view name;
};

constexpr std::array<GreekName, 18> kGreekNames{{
    {"\u03C3", "sigma"}, {"\u03BC", "mu"},    {"\u00B5", "mu"},    {"\u03BB", "lambda"}, {"\u03B1", "alpha"},
    {"\u03B2", "beta"},  {"\u03C1", "rho"},   {"\u03B8", "theta"}, {"\u03C9", "omega"},  {"\u03B4", "delta"},
    {"\u0394", "delta"}, {"\u03C0", "pi"},    {"\u03B3", "gamma"}, {"\u03B7", "eta"},    {"\u03C4", "tau"},
    {"\u03B5", "epsilon"}, {"\u03BA", "kappa"}, {"\u03C6", "phi"},
}};

bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

bool is_stop_word(std::string_view word) {
  if (stop_word_set().count(word) != 0) return true;
  // Some readers pass a token as typed, apostrophe and all ("we'd").
  return word.find('\'') != std::string_view::npos && stop_word_set().count(without_apostrophes(word)) != 0;
}

namespace {

// One spelling of the words British and American writers spell apart, so
// that "maneuver" is "manoeuvre" and "center" is "centre": "oeu" as "eu",
// a closing "tre"/"vre" as "ter"/"ver", "iour" as "ior".
std::string in_one_spelling(std::string word) {
  if (const std::size_t at = word.find("oeu"); at != std::string::npos) word.erase(at + 1, 1);
  if (word.size() > 4 && (word.ends_with("tre") || word.ends_with("vre"))) word.replace(word.size() - 2, 2, "er");
  if (const std::size_t at = word.find("iour"); at != std::string::npos) word.erase(at + 2, 1);
  return word;
}

}  // namespace

bool is_greek_letter_name(std::string_view word) {
  return std::any_of(kGreekNames.begin(), kGreekNames.end(), [&](const GreekName& greek) { return greek.name == word; });
}

std::string normalize_word(std::string_view word) {
  for (const GreekName& greek : kGreekNames) {
    if (word == greek.letter) return std::string(greek.name);
  }
  if (word == "times") return std::string(word);
  // Abbreviations engineers write for the words results are named by.
  if (word == "avg") return "average";
  if (word == "max") return "maximum";
  if (word == "reqd" || word == "req") return "required";
  // "webster optimum cycle pls": a courtesy, as "please" is, names nothing.
  if (word == "pls" || word == "plz") return "please";
  // Cut to three letters or to their consonants, too short to read as a cut word.
  if (word == "cap") return "capacity";
  if (word == "spd") return "speed";
  if (word == "lat") return "lateral";
  if (word == "nat") return "natural";
  if (word == "stn") return "station";
  if (word == "gen") return "generation";
  // "minor st", "minor rd": a street or road, as on a map; the "st" of "1st" is
  // read with its number.
  if (word == "st") return "street";
  if (word == "rd") return "road";
  // "85th %ile", "85th pctile": "ile" after the percent sign or its short form writes "percentile".
  if (word == "ile" || word == "pctile") return "percentile";
  const std::size_t chars = utf8_char_count(word);
  if (chars > 4 && ends_with(word, "ies")) return std::string(word.substr(0, word.size() - 3)) + "y";
  if (chars >= 4 && ends_with(word, "s") && !ends_with(word, "ss") && !ends_with(word, "us") &&
      !ends_with(word, "is")) {
    return in_one_spelling(std::string(word.substr(0, word.size() - 1)));
  }
  return in_one_spelling(std::string(word));
}

std::optional<std::pair<std::string, std::string>> letter_and_extreme(std::string_view word) {
  for (const std::string_view extreme : {"min", "max"}) {
    if (word.size() != 1 + extreme.size() || !word.ends_with(extreme)) continue;
    const char letter = word.front();
    if ((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')) {
      return std::make_pair(std::string(1, letter), std::string(extreme));
    }
  }
  return std::nullopt;
}

std::optional<std::string> extreme_of_symbol(std::string_view word) {
  if (const auto lettered = letter_and_extreme(word)) return lettered->second;
  const std::size_t mark = word.rfind('_');
  if (mark == std::string_view::npos || mark == 0) return std::nullopt;
  const std::string_view after = word.substr(mark + 1);
  if (after == "max" || after == "min") return std::string(after);
  return std::nullopt;
}

std::string without_apostrophes(std::string_view lower) {
  std::string out(lower);
  out.erase(std::remove(out.begin(), out.end(), '\''), out.end());
  return out;
}

namespace {

std::vector<std::string> read_content_words(std::string_view text) {
  std::vector<std::string> out;
  for (const Token& token : tokenize_question(text)) {
    if (token.kind != TokenKind::Word) continue;
    const std::string w = without_apostrophes(token.lower);
    std::string n = normalize_word(w);
    if (!is_stop_word(w) && !is_stop_word(n)) out.push_back(std::move(n));
    if (w.find('-') == std::string::npos) continue;
    for (const std::string& part : split_text(w, '-')) {
      if (!part.empty() && !is_stop_word(part)) out.push_back(normalize_word(part));
    }
  }
  return out;
}

// The readers ask for the words of the same names, meanings and keywords
// many times per question, so each thread keeps the short texts it has read.
constexpr std::size_t kLongestRememberedText = 1000;


// The words of `text` as read last: valid until the next text is read.
const std::vector<std::string>& remembered_content_words(std::string_view text) {
  if (text.size() > kLongestRememberedText) {
    thread_local std::vector<std::string> long_text;
    long_text = read_content_words(text);
    return long_text;
  }
  thread_local TextMemo<std::vector<std::string>> memo;
  return remembered(memo, text, read_content_words);
}

}  // namespace

std::vector<std::string> content_words(std::string_view text) { return remembered_content_words(text); }

void add_content_words(StringSet& set, std::string_view text) {
  for (const std::string& word : remembered_content_words(text)) set.insert(word);
}

std::vector<std::string> symbol_pieces(std::string_view symbol) {
  std::vector<std::string> pieces;
  for (const std::string& piece : split_text(utf8_lower(symbol), '_')) {
    if (!piece.empty()) pieces.push_back(normalize_word(piece));
  }
  return pieces;
}

std::string joined_symbol(std::string_view symbol) {
  std::string joined = utf8_lower(symbol);
  joined.erase(std::remove(joined.begin(), joined.end(), '_'), joined.end());
  return joined;
}

bool string_set_insert(StringSet& set, std::string text) { return !set.insert(std::move(text)).second; }

namespace {

bool has_vowel(std::string_view word) { return word.find_first_of("aeiouy") != std::string_view::npos; }

}  // namespace

std::vector<std::string> words_shortened(std::string_view cut, const std::vector<std::string>& name,
                                         bool opening_only) {
  constexpr std::size_t kShortestForm = 3;
  if (cut.size() < kShortestForm) return {};
  for (const std::string& word : name) {
    if (word.size() > cut.size() && word.starts_with(cut)) return {word};
  }
  // Real words have vowels; a short form without one is no word of its own,
  // and short: a longer run of consonants ("ttdhcw") is made up.
  constexpr std::size_t kLongestForm = 4;
  if (opening_only || cut.size() > kLongestForm || has_vowel(cut) || utf8_char_count(cut) != cut.size()) return {};
  for (std::size_t k = 0; k + cut.size() <= name.size(); ++k) {
    bool initials = true;
    for (std::size_t n = 0; n < cut.size() && initials; ++n) initials = name[k + n].starts_with(cut[n]);
    if (initials) return {name.begin() + static_cast<std::ptrdiff_t>(k), name.begin() + static_cast<std::ptrdiff_t>(k + cut.size())};
  }
  for (const std::string& word : name) {
    if (word.size() <= cut.size() || word.front() != cut.front()) continue;
    std::size_t at = 0;
    for (char c : word) at += at < cut.size() && c == cut[at];
    if (at == cut.size()) return {word};
  }
  return {};
}

bool cuts_short_a_word_of(std::string_view cut, const StringSet& words) {
  constexpr std::size_t kShortestCut = 3;
  if (cut.size() < kShortestCut) return false;
  return std::any_of(words.begin(), words.end(),
                     [&](const std::string& word) { return word.size() > cut.size() && word.starts_with(cut); });
}

bool is_consonant_form_of(std::string_view form, const std::string& word) {
  return !word.starts_with(form) && !words_shortened(form, {word}).empty();
}

std::optional<std::string> noun_of_verb(const std::string& verb, const StringSet& names) {
  static constexpr std::array<std::string_view, 4> kNounEndings{"al", "ion", "tion", "ation"};
  constexpr std::size_t kShortestStem = 5;
  std::string stem = verb;
  for (const std::string_view ending : {"ing", "ed", "es", "e", "s"}) {
    if (stem.size() >= ending.size() + kShortestStem && stem.ends_with(ending)) {
      stem.resize(stem.size() - ending.size());
      break;
    }
  }
  if (stem.size() < kShortestStem) return std::nullopt;
  for (const std::string& name : names) {
    if (!name.starts_with(stem)) continue;
    const std::string_view ending = std::string_view(name).substr(stem.size());
    if (std::find(kNounEndings.begin(), kNounEndings.end(), ending) != kNounEndings.end()) return name;
  }
  return std::nullopt;
}

std::optional<std::string> adjective_of_adverb(const std::string& word) {
  constexpr std::size_t kShortestAdjective = 4;
  std::string adjective;
  if (word.ends_with("ily")) {
    adjective = word.substr(0, word.size() - 3) + "y";
  } else if (word.ends_with("ly")) {
    adjective = word.substr(0, word.size() - 2);
  }
  if (utf8_char_count(adjective) < kShortestAdjective) return std::nullopt;
  return adjective;
}

}  // namespace qv::ask
