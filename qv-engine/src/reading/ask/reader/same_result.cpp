#include "ask/reader/same_result.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <tuple>
#include <unordered_set>

#include "ask/reader/reader_sets.h"
#include "ask/reader/reader_steps.h"
#include "ask/reader/target.h"
#include "ask/words/reader_words.h"
#include "ask/words/words.h"
#include "text/text_util.h"
#include "text/utf8.h"
#include "units/dimension.h"
#include "units/units.h"
#include "values/units_after.h"

namespace qv::ask {

std::vector<SameResult> same_result_rivals(const pack::Pack& pack, const std::vector<SameResult>& pairs,
                                           const Reading& reading) {
  std::vector<SameResult> rivals;
  const pack::Procedure* own = pack::find_procedure(pack.procedures, reading.capability);
  if (own == nullptr || !reading.target || reading.inputs.empty()) return rivals;
  std::vector<const pack::InputSpec*> read_inputs;
  for (const auto& [symbol, value] : reading.inputs) {
    if (const pack::InputSpec* input = input_of_symbol(*own, symbol)) read_inputs.push_back(input);
  }
  std::vector<ValueShape> read;  // shaped only when a pair needs them
  for (const SameResult& pair : pairs) {
    if (pair.key != own->key || pair.output != *reading.target) continue;
    if (std::any_of(rivals.begin(), rivals.end(), [&](const SameResult& r) { return r.rival == pair.rival; })) continue;
    const pack::Procedure* rival = pack::find_procedure(pack.procedures, pair.rival);
    if (rival == nullptr) continue;
    if (read.empty()) read = value_shapes(pack, read_inputs);
    const std::vector<ValueShape> theirs = value_shapes(pack, rival->inputs);
    const bool takes_all =
        std::all_of(read.begin(), read.end(), [&](const ValueShape& value) { return takes_value(theirs, value); });
    if (takes_all && required_taken_by(theirs, read)) rivals.push_back(pair);
  }
  return rivals;
}

bool is_method_word(std::string_view word) {
  static const std::unordered_set<std::string_view> kMethodWords{"approach", "equation", "formula", "method", "model"};
  return kMethodWords.count(word) != 0;
}

std::vector<std::string> sign_runs(const TokenList& tokens) {
  std::vector<std::string> runs;
  for (std::size_t k = 1; k + 1 < tokens.size(); ++k) {
    if (tokens[k].kind != TokenKind::Symbol) continue;
    if (tokens[k - 1].kind != TokenKind::Word || tokens[k + 1].kind != TokenKind::Word) continue;
    runs.push_back(tokens[k - 1].lower + " " + tokens[k].lower + " " + tokens[k + 1].lower);
  }
  return runs;
}

std::vector<std::vector<std::string>> compound_words(std::string_view text) {
  std::vector<std::vector<std::string>> compounds;
  for (const Token& token : tokenize_question(text)) {
    if (token.kind != TokenKind::Word || token.lower.find('-') == std::string::npos) continue;
    std::vector<std::string> pieces = token_words(TokenList{token});
    if (pieces.size() >= 2 && std::find(compounds.begin(), compounds.end(), pieces) == compounds.end()) {
      compounds.push_back(std::move(pieces));
    }
  }
  return compounds;
}

namespace {

// A keyword of several words written whole names `own`, unless the other's
// name or keywords hold it too ("single server random queue").
bool writes_own_keyword(const pack::Procedure& own, const pack::Procedure& other, const QuestionWords& question) {
  return std::any_of(own.keywords.begin(), own.keywords.end(), [&](const std::string& keyword) {
    return content_words(keyword).size() >= 2 && phrase_occurs(question.text, keyword) &&
           !phrase_occurs(phrase_words(other.name), keyword) &&
           std::none_of(other.keywords.begin(), other.keywords.end(), [&](const std::string& theirs) {
             return phrase_occurs(phrase_words(theirs), keyword);
           });
  });
}

// Whether a keyword of the other's holds one of own's of several words with
// words added ("toll booth with a constant service time" of "toll booth"):
// the other is a case of own, told by what it adds.
bool extends_a_keyword(const pack::Procedure& own, const pack::Procedure& other) {
  return std::any_of(own.keywords.begin(), own.keywords.end(), [&](const std::string& keyword) {
    const std::size_t size = content_words(keyword).size();
    return size >= 2 && std::any_of(other.keywords.begin(), other.keywords.end(), [&](const std::string& theirs) {
             return content_words(theirs).size() > size && phrase_occurs(phrase_words(theirs), keyword);
           });
  });
}

// Own is the plain case that holds where nothing says otherwise (the random
// queue of "toll booth"), where the other's keywords add words to own's and
// none of own's add to the other's: each adding to the other names a
// different result of one thing ("crest curve length", "crest curve sight
// distance"), and then neither is assumed.
bool is_plain_case_of(const pack::Procedure& own, const pack::Procedure& other) {
  // Asked of the same pairs at every reading: each thread keeps the answer by their keys.
  thread_local TextMemo<bool> memo;
  return remembered(memo, own.key + '\n' + other.key,
                    [&](const std::string&) { return extends_a_keyword(own, other) && !extends_a_keyword(other, own); });
}

// "e + f" of the simplified formula's name, "point-mass" of its method: marks
// of own's that the other's name and method lack.
bool writes_own_mark(const pack::Procedure& own, const pack::Procedure& other, const QuestionWords& question) {
  const std::vector<std::string> runs = sign_runs(question.tokens);
  const std::vector<std::string> their_runs = sign_runs(tokenize_question(other.name));
  for (const std::string& run : sign_runs(tokenize_question(own.name))) {
    if (std::find(runs.begin(), runs.end(), run) != runs.end() &&
        std::find(their_runs.begin(), their_runs.end(), run) == their_runs.end()) {
      return true;
    }
  }
  const std::vector<std::vector<std::string>> theirs = compound_words(other.name + " " + other.method);
  for (const std::vector<std::string>& compound : compound_words(own.name + " " + own.method)) {
    if (contains_run(question.text, compound) && std::find(theirs.begin(), theirs.end(), compound) == theirs.end()) {
      return true;
    }
  }
  return false;
}

// "min" of minimum, "simpl" of simplified: the start of one word of the set,
// three letters or more and two short of it at least, and of no word of the
// other's ("super" of superelevated and of the superelevation both take).
bool cuts_short(const StringSet& words, const StringSet& theirs, const std::string& word) {
  constexpr std::size_t kShortest = 3;
  constexpr std::size_t kCut = 2;
  if (utf8_char_count(word) < kShortest) return false;
  auto cut_of = [&](const std::string& whole) { return whole.size() >= word.size() + kCut && whole.starts_with(word); };
  return std::count_if(words.begin(), words.end(), cut_of) == 1 && std::none_of(theirs.begin(), theirs.end(), cut_of);
}

// A word of a capability's name as the index folds it and as the name writes it.
struct NameWord {
  std::string normal;   // as name_word_set holds it ("mm1", "booth")
  std::string written;  // as the name writes it ("M/M/1", "booths")
  bool plain = false;   // letters only, written as a word
};

// The words name_word_set takes from a name, each once, in the name's
// order. A piece of a hyphenated word ("multi" of "Multi-server") is shown
// as the whole word, which is what the name writes.
std::vector<NameWord> written_name_words(const std::string& name) {
  const StringSet taken = name_word_set(name);
  std::vector<NameWord> words;
  for (const Token& token : tokenize_question(name)) {
    if (token.kind != TokenKind::Word) continue;
    const bool plain = !is_queue_notation(token) && std::all_of(token.text.begin(), token.text.end(), [](char c) {
      return c == '-' || std::isalpha(static_cast<unsigned char>(c)) != 0 || (static_cast<unsigned char>(c) & 0x80) != 0;
    });
    for (const std::string& piece : split_text(token.lower, '-')) {
      std::string normal = normalize_word(without_apostrophes(piece));
      if (taken.count(normal) == 0) continue;
      if (std::any_of(words.begin(), words.end(), [&](const NameWord& w) { return w.normal == normal; })) continue;
      words.push_back(NameWord{std::move(normal), token.text, plain});
    }
  }
  return words;
}

// The words of own's name, keywords and asked result that the other does not
// use, the first of them as own's name writes it; no word when the name has none.
struct OwnWords {
  std::optional<std::string> first;
  bool said = false;
  // Said only as the extreme the result is asked as ("max" of the maximum
  // safe speed), which every formula of the family gives.
  bool said_as_extreme = false;
};

OwnWords own_words_said(const pack::Procedure& own, const pack::Procedure& other, const QuestionWords& question,
                        const pack::OutputSpec* asked) {
  // A word the other capability also uses (in its keywords or the meanings
  // of its inputs and outputs) does not tell the two apart.
  StringSet theirs = name_word_set(other.name);
  for (const std::string& keyword : other.keywords) add_content_words(theirs, keyword);
  for (const pack::InputSpec& input : other.inputs) add_content_words(theirs, input.meaning);
  for (const pack::OutputSpec& output : other.outputs) {
    add_content_words(theirs, output.meaning);
    theirs.insert(joined_symbol(output.symbol));
  }
  std::vector<NameWord> telling;
  for (const NameWord& word : written_name_words(own.name)) {
    if (theirs.count(word.normal) == 0 && !is_method_word(word.normal)) telling.push_back(word);
  }
  if (telling.empty()) return OwnWords{};
  // A plain word of the name ("random") before a mark written with signs
  // ("M/M/1"); the message shows the one chosen as the name writes it.
  std::sort(telling.begin(), telling.end(), [](const NameWord& a, const NameWord& b) {
    return std::make_tuple(!a.plain, std::cref(a.normal)) < std::make_tuple(!b.plain, std::cref(b.normal));
  });
  // The words of own's name, of its keywords and of its asked result that
  // the other does not use ("minimum", "markovian", "smallest").
  StringSet own_words;
  for (const NameWord& word : telling) own_words.insert(word.normal);
  for (const std::string& keyword : own.keywords) {
    for (const std::string& word : name_word_set(keyword)) own_words.insert(word);
  }
  if (asked != nullptr) {
    for (const std::string& word : name_word_set(asked->meaning)) own_words.insert(word);
    // A symbol of one or two letters ("R", "v") names a quantity, not a capability.
    if (const std::string symbol = joined_symbol(asked->symbol); utf8_char_count(symbol) >= 3) own_words.insert(symbol);
  }
  std::erase_if(own_words, [&](const std::string& word) { return theirs.count(word) != 0 || is_method_word(word); });
  OwnWords told{telling.front().written, false};
  // Written whole, cut short ("min" radius) or as a symbol ("R_min").
  auto says = [&](const std::string& word) {
    const std::string normal = normalize_word(word);
    // A short form of a word the other uses too ("super" of superelevation) tells neither.
    const bool shortened = near_or_abbreviated_word(own_words, normal) != nullptr &&
                           (theirs.count(normal) != 0 || near_or_abbreviated_word(theirs, normal) == nullptr);
    return own_words.count(normal) != 0 || own_words.count(joined_symbol(word)) != 0 || shortened ||
           cuts_short(own_words, theirs, word);
  };
  for (const std::string& typed : question.text) {
    // "v_max", "vmax": a symbol written with its extreme says the extreme.
    const std::string word = extreme_of_symbol(typed).value_or(typed);
    // An adverb says its adjective: "falls linearly" names the linear model.
    const std::optional<std::string> adjective = adjective_of_adverb(word);
    if (!says(word) && !(adjective && says(*adjective))) continue;
    if (extreme_sense(word) || extreme_sense(normalize_word(word))) {
      told.said_as_extreme = true;
    } else {
      told.said = true;
    }
  }
  return told;
}

// Of two that give the asked result from the same values (`asked`, none for
// a result only own gives), the plain case holds where the question says
// nothing of the other's ("lam 0.12/s, mu 0.15/s: mean time in the system?"
// is the random queue).
bool assumed_unless_said(const pack::Procedure& own, const pack::Procedure& other, const QuestionWords& question,
                         const pack::OutputSpec* asked) {
  return asked != nullptr && is_plain_case_of(own, other) && !own_words_said(other, own, question, nullptr).said;
}

}  // namespace

Telling telling_word(const pack::Procedure& own, const pack::Procedure& other, const QuestionWords& question,
                     const pack::OutputSpec* asked) {
  const OwnWords words = own_words_said(own, other, question, asked);
  if (!words.first) return Telling{};
  Telling told{words.first, words.said || writes_own_mark(own, other, question)};
  // "max speed by the simplified formula": the extreme tells own only where
  // the question does not name the other.
  told.said = told.said || (words.said_as_extreme && !own_words_said(other, own, question, nullptr).said &&
                            !writes_own_mark(other, own, question));
  // A keyword names what is assumed where nothing says otherwise ("service
  // rate" of the random-service queue): it tells nothing where the words of
  // the other are said too ("constant service rate").
  told.said = told.said || writes_telling_keyword(own, other, question) || assumed_unless_said(own, other, question, asked);
  return told;
}

bool writes_telling_keyword(const pack::Procedure& own, const pack::Procedure& other, const QuestionWords& question) {
  return writes_own_keyword(own, other, question) && !own_words_said(other, own, question, nullptr).said;
}

namespace {

bool input_takes_unit(const pack::Pack& pack, const pack::InputSpec& input, const UnitReading& unit) {
  const auto kind = pack.kinds.find(input.kind);
  if (kind != pack.kinds.end() && !units::is_dimensionless(kind->second.dim)) {
    return unit_fits_dimension(unit, kind->second.dim);
  }
  return in_meaning_unit(input, unit, 1.0).has_value();
}

bool takes_unit(const pack::Pack& pack, const pack::Procedure& procedure, const UnitReading& unit) {
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                     [&](const pack::InputSpec& input) { return input_takes_unit(pack, input, unit); });
}

}  // namespace

bool units_tell_apart(const pack::Pack& pack, const TokenList& tokens, const pack::Procedure& own,
                      const pack::Procedure& other) {
  for (std::size_t p = 0; p < tokens.size(); ++p) {
    if (tokens[p].kind != TokenKind::Number && tokens[p].kind != TokenKind::List) continue;
    const std::optional<UnitReading> unit = read_stated_unit(tokens, p);
    if (!unit || units::is_dimensionless(unit->unit.dim)) continue;
    if (takes_unit(pack, own, *unit) && !takes_unit(pack, other, *unit)) return true;
  }
  return false;
}

}  // namespace qv::ask
