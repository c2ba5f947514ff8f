#include "ask/reader/reader_sets.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <unordered_set>

#include "values/chars.h"
#include "values/value_reader.h"
#include "ask/reader/target.h"
#include "ask/words/reader_words.h"
#include "text/unicode.h"
#include "text/utf8.h"
#include "units/units.h"
#include "values/units_after.h"

namespace qv::ask {

namespace {

const std::unordered_set<std::string_view> kOperationWords{
    "divided", "divide",   "ratio",    "times",      "plus",       "minus",    "multiplied", "multiply",
    "product", "squared",  "square",   "root",       "twice",      "double",   "triple",     "half",
    "adding",  "add",      "subtract", "subtracting", "difference", "quotient", "reciprocal", "inverse",
    "percent", "percentage", "fraction", "proportion", "total",     "combined"};

const std::unordered_set<std::string_view> kResultQualifiers{
    "max",      "maximum",  "min",     "minimum", "required", "needed",  "highest", "lowest",   "smallest",
    "largest",  "tightest", "average", "avg",     "mean",     "total",   "how",     "many",     "much",
    "zero",     "one",      "two",     "three",   "four",     "five",    "six",     "seven",    "eight",
    "nine",     "ten",      "eleven",  "twelve",  "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
    "eighteen", "nineteen", "twenty",   "allowed",  "allowable", "permissible", "possible", "estimated", "expected",
    "actual",   "approximate", "overall", "design",  "quickest", "fastest",  "shortest",  "longest",   "least",
    "greatest", "most",   "fewest",  "biggest",
    // Which one of a kind, not which quantity: "the next gap", "the resulting shock wave".
    "next",     "resulting"};

const std::unordered_set<std::string_view> kGreatestWords{"max",    "maximum", "most",    "greatest", "largest",
                                                          "biggest", "highest", "longest", "top",      "peak"};
const std::unordered_set<std::string_view> kLeastWords{"min",     "minimum",  "least",    "fewest",
                                                       "smallest", "lowest",  "shortest", "tightest"};

// What results are counted or measured on ("how many cars", "the share of
// drivers"): the subject of an asked phrase, not a result.
const std::unordered_set<std::string_view> kCountedSubjects{
    "vehicle", "veh", "car",  "truck", "lorry",  "bus",      "train",      "tram",    "driver", "motorist",
    "user",    "customer", "passenger", "people", "person", "pedestrian", "cyclist", "pcu",
    "someone", "somebody", "anyone",   "anybody"};

// Unit symbols this short are also the symbols of results ("t", "L", "Cd").
constexpr std::size_t kShortestUnitWord = 3;

constexpr std::size_t kShortestForgivenWord = 5;

// "accel", "dist", "freq": an abbreviation keeps four letters or more and cuts two or more.
constexpr std::size_t kShortestAbbreviation = 4;
constexpr std::size_t kShortestCut = 2;

// Optimal string alignment distance of at most one: one letter dropped, added,
// changed, or two neighbours swapped.
bool one_edit_apart(const std::vector<char32_t>& a, const std::vector<char32_t>& b) {
  if (a.size() == b.size()) {
    std::size_t first = 0;
    while (first < a.size() && a[first] == b[first]) ++first;
    if (first == a.size()) return false;
    if (std::equal(a.begin() + static_cast<std::ptrdiff_t>(first) + 1, a.end(), b.begin() + static_cast<std::ptrdiff_t>(first) + 1)) {
      return true;
    }
    return first + 1 < a.size() && a[first] == b[first + 1] && a[first + 1] == b[first] &&
           std::equal(a.begin() + static_cast<std::ptrdiff_t>(first) + 2, a.end(), b.begin() + static_cast<std::ptrdiff_t>(first) + 2);
  }
  const std::vector<char32_t>& longer = a.size() > b.size() ? a : b;
  const std::vector<char32_t>& shorter = a.size() > b.size() ? b : a;
  if (longer.size() != shorter.size() + 1) return false;
  std::size_t first = 0;
  while (first < shorter.size() && longer[first] == shorter[first]) ++first;
  return std::equal(shorter.begin() + static_cast<std::ptrdiff_t>(first), shorter.end(),
                    longer.begin() + static_cast<std::ptrdiff_t>(first) + 1);
}

bool family_of(const pack::InputSpec& input, InputFamily family) {
  const std::string& type = input.type;
  switch (family) {
    case InputFamily::Number: return type.empty() || type == "integer" || type == "number";
    case InputFamily::List: return type == "vector" || type == "matrix" || type == "edges";
    case InputFamily::Choice: return type == "choice";
  }
  return false;
}

}  // namespace

bool is_operation_word(std::string_view word) { return kOperationWords.count(word) != 0; }

// "capacity approx?", "roughly what delay": an approximation says how
// closely a result is wanted, not which.
bool is_result_qualifier(std::string_view word) {
  return kResultQualifiers.count(word) != 0 || is_approximation_word(word);
}

std::optional<std::string> extreme_sense(std::string_view word) {
  if (kGreatestWords.count(word) != 0) return "maximum";
  if (kLeastWords.count(word) != 0) return "minimum";
  return std::nullopt;
}

bool says_word(const StringSet& words, const std::string& word) {
  if (words.count(word) != 0) return true;
  constexpr std::size_t kShortestGerund = 6;
  if (word.size() >= kShortestGerund && word.ends_with("ing")) {
    const std::string stem = word.substr(0, word.size() - 3);
    const bool doubled = stem[stem.size() - 1] == stem[stem.size() - 2];  // "running" of "run"
    if (words.count(stem) != 0 || words.count(stem + "e") != 0 ||
        (doubled && words.count(stem.substr(0, stem.size() - 1)) != 0)) {
      return true;
    }
  }
  const std::optional<std::string> sense = extreme_sense(word);
  return sense && std::any_of(words.begin(), words.end(),
                              [&](const std::string& said) { return extreme_sense(said) == sense; });
}

bool is_counted_subject(std::string_view word) { return kCountedSubjects.count(word) != 0; }

bool is_initialism_of(std::string_view word, std::string_view text) {
  const std::size_t letters = word.size();
  if (letters < 2 || !std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return false;
  std::vector<char> initials;
  for (const std::string& piece : split_text(utf8_lower(text), ' ')) {
    for (const std::string& part : split_text(piece, '-')) {
      if (!part.empty()) initials.push_back(part.front());
    }
  }
  for (std::size_t k = 0; k + letters <= initials.size(); ++k) {
    if (std::equal(word.begin(), word.end(), initials.begin() + static_cast<std::ptrdiff_t>(k))) return true;
  }
  return false;
}

namespace {

std::optional<units::Dimension> read_unit_word(std::string_view word) {
  if (const std::optional<std::string_view> symbol = spelled_unit_symbol(word)) {
    // A count ("vehicles", "lanes") says what is counted, not a unit of a result.
    const units::Dimension dim = units::parse_unit(*symbol).value().dim;
    if (units::is_dimensionless(dim)) return std::nullopt;
    return dim;
  }
  if (utf8_char_count(word) < kShortestUnitWord || is_result_qualifier(word)) return std::nullopt;
  const TextResult<units::Unit> unit = units::parse_unit(word);
  if (!unit.ok()) return std::nullopt;
  return unit.value().dim;
}

}  // namespace

std::optional<units::Dimension> unit_word_dimension(std::string_view word) {
  // Each reading asks this of the same few words for every capability: each thread keeps the answers.
  thread_local std::unordered_map<std::string, std::optional<units::Dimension>> remembered;
  std::string key(word);
  if (auto found = remembered.find(key); found != remembered.end()) return found->second;
  if (remembered.size() >= 4096) remembered.clear();
  return remembered.emplace(std::move(key), read_unit_word(word)).first->second;
}

bool is_subject_or_unit_word(std::string_view word) {
  return is_counted_subject(word) || unit_word_dimension(word).has_value();
}

const std::string* near_word(const StringSet& set, std::string_view word) {
  const std::vector<char32_t> chars = decode_chars(word);
  if (chars.size() < kShortestForgivenWord) return nullptr;
  for (const std::string& candidate : set) {
    const std::size_t size = utf8_char_count(candidate);
    if (size + 1 < chars.size() || size > chars.size() + 1 || size < kShortestForgivenWord) continue;
    if (one_edit_apart(chars, decode_chars(candidate))) return &candidate;
  }
  return nullptr;
}

bool has_near_word(const StringSet& set, std::string_view word) { return near_word(set, word) != nullptr; }

namespace {

constexpr std::size_t kShortestMended = 6;

bool is_plain_letters(std::string_view word) {
  return std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Long words whose vowel a typist may change ("decelaration") without making another word of it.
constexpr std::size_t kShortestVowelSlip = 9;

bool is_vowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// Typed words this long seldom lose or gain a vowel into another word ("frction", "radious").
constexpr std::size_t kShortestVowelDropped = 7;

// No English word holds a letter three times running ("speeed"): it is a doubled or single one.
bool has_tripled_letter(std::string_view word) {
  for (std::size_t k = 2; k < word.size(); ++k) {
    if (word[k] == word[k - 1] && word[k] == word[k - 2]) return true;
  }
  return false;
}

// A tripled letter mends even a short word ("speeed"), which no other slip may.
constexpr std::size_t kShortestMendedFromTripled = 4;

// The slips of a typist that seldom make another English word: two
// neighbours swapped ("lenght"), a doubled letter written once or a letter
// doubled ("stoping", "acceleration"), and in a long word one vowel for
// another ("decelaration") or a vowel dropped or added ("frction"). A letter dropped or changed otherwise often
// makes a word of its own ("swerved": served, "stepping": stopping).
bool typing_slip_apart(std::string_view typed, std::string_view word) {
  if (typed.size() == word.size()) {
    std::size_t first = 0;
    while (first < typed.size() && typed[first] == word[first]) ++first;
    if (first == typed.size()) return false;
    const auto same_from = [&](std::size_t k) { return typed.substr(k) == word.substr(k); };
    if (first + 1 < typed.size() && typed[first] == word[first + 1] && typed[first + 1] == word[first] && same_from(first + 2)) {
      return true;
    }
    return typed.size() >= kShortestVowelSlip && is_vowel(typed[first]) && is_vowel(word[first]) && same_from(first + 1);
  }
  const std::string_view longer = typed.size() > word.size() ? typed : word;
  const std::string_view shorter = typed.size() > word.size() ? word : typed;
  if (longer.size() != shorter.size() + 1) return false;
  std::size_t first = 0;
  while (first < shorter.size() && longer[first] == shorter[first]) ++first;
  const bool doubled = first > 0 && longer[first] == longer[first - 1];
  const bool vowel_slip = typed.size() >= kShortestVowelDropped && first > 0 && is_vowel(longer[first]);
  return (doubled || vowel_slip) && longer.substr(first + 1) == shorter.substr(first);
}

// The vocabulary words, with the word's first letter, a typing slip from it; one of each normalised form.
std::vector<std::string> vocabulary_words_slipped_from(const AskIndex& index, std::string_view word) {
  std::vector<std::string> found;
  const std::size_t shortest = has_tripled_letter(word) ? kShortestMendedFromTripled : kShortestMended;
  for (const std::string& candidate : index.vocabulary) {
    if (candidate.empty() || candidate[0] != word[0] || candidate.size() + 1 < word.size() ||
        candidate.size() > word.size() + 1 || candidate.size() < shortest) {
      continue;
    }
    if (!typing_slip_apart(word, candidate)) continue;
    const bool known_form = std::any_of(found.begin(), found.end(), [&](const std::string& word_found) {
      return normalize_word(word_found) == normalize_word(candidate);
    });
    if (!known_form) found.push_back(candidate);
  }
  return found;
}

// The words a typed word may be a slip from: of the word as typed, else, for
// a plural, of the word without its "s", read as a plural still ("vehicels":
// vehicles). A plural in "es" of a word of the vocabulary ("stiffnesses") is
// spelt right.
std::vector<std::string> words_slipped_from(const AskIndex& index, const std::string& typed) {
  std::vector<std::string> found = vocabulary_words_slipped_from(index, typed);
  if (!found.empty() || !typed.ends_with('s') || typed.size() <= kShortestMended) return found;
  const std::string singular = typed.substr(0, typed.size() - 1);
  for (const std::string& word : vocabulary_words_slipped_from(index, singular)) {
    if (singular != word + "e") found.push_back(word + "s");
  }
  return found;
}

// Of several words a slip may be from ("frction": friction, fraction), the one
// that is a word of the capability the question's other words choose; none
// where that capability has none or several of them.
std::optional<std::string> word_of_chosen_capability(const AskIndex& index, const std::vector<std::string>& words,
                                                     std::optional<std::size_t> chosen) {
  if (!chosen) return std::nullopt;
  std::optional<std::string> found;
  for (const std::string& word : words) {
    if (!is_capability_term(index, *chosen, normalize_word(word))) continue;
    if (found) return std::nullopt;
    found = word;
  }
  return found;
}

}  // namespace

TokenList with_misspellings_read(const AskIndex& index, TokenList tokens, std::vector<std::string>& said,
                                 const CapabilityOfWords& capability_of_words) {
  std::optional<std::optional<std::size_t>> chosen;  // ranked once, only for a slip that fits several words
  for (Token& token : tokens) {
    if (token.kind != TokenKind::Word || token.glued || token.lower.size() < kShortestMended ||
        !is_plain_letters(token.lower) || reads_word(index, token)) {
      continue;
    }
    const std::vector<std::string> words = words_slipped_from(index, token.lower);
    std::optional<std::string> mended;
    if (words.size() == 1) {
      mended = words.front();
    } else if (words.size() > 1) {
      if (!chosen) chosen = capability_of_words(tokens);
      mended = word_of_chosen_capability(index, words, *chosen);
    }
    if (!mended) continue;
    said.push_back("'" + token.text + "' read as '" + *mended + "'");
    token.lower = std::move(*mended);
  }
  return tokens;
}

namespace {

std::vector<const std::string*> words_abbreviated(const StringSet& set, std::string_view word) {
  std::vector<const std::string*> found;
  const bool long_enough = utf8_char_count(word) >= kShortestAbbreviation;
  for (const std::string& candidate : set) {
    const bool cut = long_enough && candidate.size() >= word.size() + kShortestCut && candidate.starts_with(word);
    if (cut || is_consonant_form_of(word, candidate)) found.push_back(&candidate);
  }
  return found;
}

}  // namespace

const std::string* near_or_abbreviated_word(const StringSet& set, std::string_view word) {
  if (const std::string* near = near_word(set, word)) return near;
  const std::vector<const std::string*> found = words_abbreviated(set, word);
  // "dist" of both distance and distribution is neither.
  return found.size() == 1 ? found.front() : nullptr;
}

bool has_near_or_abbreviated_word(const StringSet& set, std::string_view word) {
  return has_near_word(set, word) || !words_abbreviated(set, word).empty();
}

StringSet input_word_set(std::string_view meaning, std::string_view symbol) {
  StringSet set = string_set_from_list(content_words(meaning));
  for (std::string& piece : symbol_pieces(symbol)) set.insert(std::move(piece));
  return set;
}

std::vector<std::string> joined_names(const pack::InputSpec& input) {
  std::vector<std::string> names{joined_symbol(input.symbol)};
  for (const std::string& word : content_words(input.meaning)) {
    if (word.find('_') != std::string::npos) names.push_back(joined_symbol(word));
  }
  std::erase_if(names, [](const std::string& name) { return utf8_char_count(name) < 2 || is_stop_word(name); });
  return names;
}

namespace {

StringSet read_input_word_set(const pack::InputSpec& input) {
  StringSet set = input_word_set(input.meaning, input.symbol);
  for (std::string& name : joined_names(input)) set.insert(std::move(name));
  std::vector<std::string> families;
  for (const std::string& word : set) families.push_back(motion_word_family(word));
  for (std::string& family : families) set.insert(std::move(family));
  return set;
}

}  // namespace

const StringSet& arrival_subject_words(const pack::Pack& pack) {
  thread_local const pack::Pack* read = nullptr;
  thread_local StringSet words;
  if (read != &pack) {
    words.clear();
    for (const std::string& word : pack::member_text_list(pack.terms, "arrival_subjects")) words.insert(normalize_word(word));
    read = &pack;
  }
  return words;
}

bool is_slope_input(const pack::InputSpec& input) {
  return !input.required && (input.kind == "grade" || input.kind == "superelevation_rate");
}

StringSet whole_names(const pack::InputSpec& input) {
  const auto folded = [](std::string word) {
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return normalize_word(word);
  };
  StringSet names{folded(input.symbol)};
  std::string part;
  int depth = 0;
  const auto close_part = [&] {
    const bool one_word = !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
      return std::isalpha(static_cast<unsigned char>(c)) != 0;
    });
    if (one_word) names.insert(folded(part));
    part.clear();
  };
  for (const char c : input.meaning) {
    if (c == '(') {
      ++depth;
      part.clear();
    } else if (c == ')' && depth > 0) {
      close_part();
      --depth;
    } else if (depth > 0 && (c == ',' || c == ';')) {
      close_part();
    } else if (depth > 0 && !(c == ' ' && part.empty())) {
      part += c;
    }
  }
  return names;
}

StringSet input_word_set(const pack::InputSpec& input) {
  // Asked for every stated value against every input of every candidate
  // capability, from a few hundred inputs: each thread keeps them.
  thread_local std::unordered_map<std::string, StringSet> remembered;
  std::string key = input.symbol + '\n' + input.meaning;
  if (auto found = remembered.find(key); found != remembered.end()) return found->second;
  if (remembered.size() >= 4096) remembered.clear();
  return remembered.emplace(std::move(key), read_input_word_set(input)).first->second;
}

StringSet output_word_set(const pack::OutputSpec& output) { return input_word_set(output.meaning, output.symbol); }

StringSet name_word_set(std::string_view text) {
  StringSet set;
  for (std::string& word : content_words(text)) {
    if (utf8_char_count(word) >= 3 && word.find('-') == std::string::npos && !is_generic_data_word(word)) {
      set.insert(std::move(word));
    }
  }
  return set;
}

void add_asked_word(StringSet& set, std::string_view word) {
  std::string normal = normalize_word(word);
  if (!is_stop_word(normal) && !is_generic_data_word(normal)) set.insert(std::move(normal));
}

namespace {

// "μarrival", "λservice": a Greek letter glued to a word is the letter's
// symbol and the word, each seen on its own. A letter with a short tail
// ("μr", "Δv", "μs") is one symbol or unit.
bool add_greek_letter_and_word(std::vector<std::string>& pieces, std::string_view piece) {
  constexpr std::size_t kShortestGluedWord = 3;
  if (piece.empty() || static_cast<unsigned char>(piece[0]) < 0x80) return false;
  const std::size_t letter = utf8_char_length_at(piece, 0);
  const std::string_view rest = piece.substr(letter);
  std::string name = normalize_word(piece.substr(0, letter));
  const bool latin_word = rest.size() >= kShortestGluedWord &&
                          std::all_of(rest.begin(), rest.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  if (!latin_word || name == piece.substr(0, letter)) return false;
  pieces.push_back(std::move(name));
  pieces.push_back(normalize_word(rest));
  return true;
}

}  // namespace

std::vector<std::string> hyphen_pieces(std::string_view word) {
  std::vector<std::string> pieces;
  for (const std::string& piece : split_text(word, '-')) {
    if (!add_greek_letter_and_word(pieces, piece)) pieces.push_back(normalize_word(piece));
  }
  return pieces;
}

std::vector<const pack::InputSpec*> unread_inputs(const pack::Procedure& procedure, const ReadInputMap& read,
                                                   InputFamily family) {
  std::vector<const pack::InputSpec*> out;
  for (const pack::InputSpec& input : procedure.inputs) {
    if (family_of(input, family) && read.count(input.symbol) == 0) out.push_back(&input);
  }
  return out;
}

bool is_capability_term(const AskIndex& index, std::size_t position, const std::string& word) {
  for (const TermField& field : index.capabilities[position].fields) {
    if (field.terms.count(word) != 0) return true;
  }
  return false;
}

bool is_capability_term_or_near(const AskIndex& index, std::size_t position, const std::string& word) {
  if (is_capability_term(index, position, word)) return true;
  for (const TermField& field : index.capabilities[position].fields) {
    if (has_near_word(field.terms, word)) return true;
  }
  return false;
}

bool is_term_of_any_capability(const AskIndex& index, const std::string& word) {
  if (index.term_weights.count(word) != 0) return true;  // the cheap look-up first
  for (const IndexedCapability& capability : index.capabilities) {
    for (const TermField& field : capability.fields) {
      if (field.terms.count(word) != 0 || has_near_or_abbreviated_word(field.terms, word)) return true;
    }
  }
  return false;
}

std::optional<std::string> group_word_of(const pack::InputSpec& input) {
  if (input.type != "vector" || !input.meaning.starts_with(input.symbol + " number (1, 2")) return std::nullopt;
  return input.symbol;
}

}  // namespace qv::ask
