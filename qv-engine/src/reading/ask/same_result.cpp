#include "ask/same_result.h"

#include <algorithm>
#include <unordered_set>

#include "ask/reader_sets.h"
#include "ask/reader_words.h"
#include "ask/result_checks.h"
#include "ask/target.h"
#include "ask/words.h"
#include "text/utf8.h"
#include "units/dimension.h"

namespace qv::ask {

namespace {

// A kind the pack does not list ("number", "text") is a plain number.
units::Dimension dimension_of(const pack::Pack& pack, const std::string& kind) {
  const auto found = pack.kinds.find(kind);
  return found == pack.kinds.end() ? units::Dimension{} : found->second.dim;
}

std::vector<std::string> normalised_head(const std::string& meaning) {
  std::vector<std::string> head = meaning_head_words(meaning);
  for (std::string& word : head) word = normalize_word(word);
  return head;
}

bool all_words_in(const StringSet& words, const StringSet& in) {
  return std::all_of(words.begin(), words.end(), [&](const std::string& word) { return in.count(word) != 0; });
}

// Whether some input of `inputs` takes the value `input` takes.
bool takes_value_of(const pack::Pack& pack, const std::vector<pack::InputSpec>& inputs, const pack::InputSpec& input) {
  return std::any_of(inputs.begin(), inputs.end(),
                     [&](const pack::InputSpec& other) { return same_stated_value(pack, input, other); });
}

bool takes_value_of(const pack::Pack& pack, const std::vector<const pack::InputSpec*>& inputs,
                    const pack::InputSpec& input) {
  return std::any_of(inputs.begin(), inputs.end(),
                     [&](const pack::InputSpec* other) { return same_stated_value(pack, input, *other); });
}

// Every required input of `of` takes a value that an input of `by` takes too.
bool required_taken_by(const pack::Pack& pack, const pack::Procedure& of, const pack::Procedure& by) {
  return std::all_of(of.inputs.begin(), of.inputs.end(), [&](const pack::InputSpec& input) {
    return !input.required || takes_value_of(pack, by.inputs, input);
  });
}

}  // namespace

bool same_result(const pack::Pack& pack, const pack::OutputSpec& a, const pack::OutputSpec& b) {
  if (!units::dimension_eq(dimension_of(pack, a.kind), dimension_of(pack, b.kind))) return false;
  const std::vector<std::string> ha = normalised_head(a.meaning);
  const std::vector<std::string> hb = normalised_head(b.meaning);
  if (ha.empty() || hb.empty() || ha.back() != hb.back()) return false;
  // Past the head, the words that describe it ("mean time in the system",
  // "mean waiting time") tell results of one noun apart.
  StringSet wa;
  StringSet wb;
  add_content_words(wa, short_meaning(a.meaning));
  add_content_words(wb, short_meaning(b.meaning));
  return all_words_in(wa, wb) || all_words_in(wb, wa);
}

bool same_stated_value(const pack::Pack& pack, const pack::InputSpec& a, const pack::InputSpec& b) {
  if (!units::dimension_eq(dimension_of(pack, a.kind), dimension_of(pack, b.kind))) return false;
  if (a.symbol == b.symbol) return true;
  const std::vector<std::string> ha = normalised_head(a.meaning);
  return !ha.empty() && ha == normalised_head(b.meaning);
}

std::vector<SameResult> find_same_results(const pack::Pack& pack) {
  std::vector<SameResult> pairs;
  for (const pack::Procedure& one : pack.procedures) {
    for (const pack::Procedure& other : pack.procedures) {
      if (&one == &other || !required_taken_by(pack, one, other) || !required_taken_by(pack, other, one)) continue;
      for (const pack::OutputSpec& a : one.outputs) {
        for (const pack::OutputSpec& b : other.outputs) {
          if (same_result(pack, a, b)) pairs.push_back(SameResult{one.key, a.symbol, other.key, b.symbol});
        }
      }
    }
  }
  return pairs;
}

std::vector<SameResult> same_result_rivals(const pack::Pack& pack, const std::vector<SameResult>& pairs,
                                           const Reading& reading) {
  std::vector<SameResult> rivals;
  const pack::Procedure* own = pack::find_procedure(pack.procedures, reading.capability);
  if (own == nullptr || !reading.target || reading.inputs.empty()) return rivals;
  std::vector<const pack::InputSpec*> read;
  for (const auto& [symbol, value] : reading.inputs) {
    if (const pack::InputSpec* input = input_of_symbol(*own, symbol)) read.push_back(input);
  }
  for (const SameResult& pair : pairs) {
    if (pair.key != own->key || pair.output != *reading.target) continue;
    if (std::any_of(rivals.begin(), rivals.end(), [&](const SameResult& r) { return r.rival == pair.rival; })) continue;
    const pack::Procedure* rival = pack::find_procedure(pack.procedures, pair.rival);
    if (rival == nullptr) continue;
    const bool takes_all = std::all_of(read.begin(), read.end(), [&](const pack::InputSpec* input) {
      return takes_value_of(pack, rival->inputs, *input);
    });
    const bool needs_no_more = std::all_of(rival->inputs.begin(), rival->inputs.end(), [&](const pack::InputSpec& input) {
      return !input.required || takes_value_of(pack, read, input);
    });
    if (takes_all && needs_no_more) rivals.push_back(pair);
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
// three letters or more and two short of it at least.
bool cuts_short(const StringSet& words, const std::string& word) {
  constexpr std::size_t kShortest = 3;
  constexpr std::size_t kCut = 2;
  if (utf8_char_count(word) < kShortest) return false;
  const auto count = std::count_if(words.begin(), words.end(), [&](const std::string& own) {
    return own.size() >= word.size() + kCut && own.starts_with(word);
  });
  return count == 1;
}

}  // namespace

Telling telling_word(const pack::Procedure& own, const pack::Procedure& other, const QuestionWords& question,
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
  std::vector<std::string> telling;
  for (const std::string& word : name_word_set(own.name)) {
    if (theirs.count(word) == 0 && !is_method_word(word)) telling.push_back(word);
  }
  if (telling.empty()) return Telling{};
  std::sort(telling.begin(), telling.end());
  // The words of own's name, of its keywords and of its asked result that
  // the other does not use ("minimum", "markovian", "smallest").
  StringSet own_words(telling.begin(), telling.end());
  for (const std::string& keyword : own.keywords) {
    for (const std::string& word : name_word_set(keyword)) own_words.insert(word);
  }
  if (asked != nullptr) {
    for (const std::string& word : name_word_set(asked->meaning)) own_words.insert(word);
    // A symbol of one or two letters ("R", "v") names a quantity, not a capability.
    if (const std::string symbol = joined_symbol(asked->symbol); utf8_char_count(symbol) >= 3) own_words.insert(symbol);
  }
  std::erase_if(own_words, [&](const std::string& word) { return theirs.count(word) != 0 || is_method_word(word); });
  Telling told{telling.front(), false};
  // Written whole, cut short ("min" radius) or as a symbol ("R_min").
  for (const std::string& word : question.text) {
    const std::string normal = normalize_word(word);
    told.said = told.said || own_words.count(normal) != 0 || own_words.count(joined_symbol(word)) != 0 ||
                near_or_abbreviated_word(own_words, normal) != nullptr || cuts_short(own_words, word);
  }
  told.said = told.said || writes_own_keyword(own, other, question) || writes_own_mark(own, other, question);
  return told;
}

}  // namespace qv::ask
