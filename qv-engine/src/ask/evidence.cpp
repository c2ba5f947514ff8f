#include "ask/evidence.h"

#include <algorithm>
#include <cmath>

#include "ask/reader_sets.h"
#include "ask/words.h"
#include "coerce/text_util.h"

namespace qv::ask {

namespace {

// The weights of the key's and the keywords' fields: only the name weighs more.
constexpr float kKeyFieldWeight = 3.5f;
constexpr float kKeywordFieldWeight = 3.0f;

std::optional<std::size_t> capability_position(const AskIndex& index, const std::string& key) {
  for (std::size_t k = 0; k < index.capabilities.size(); ++k) {
    if (index.capabilities[k].key == key) return k;
  }
  return std::nullopt;
}

// Symbols such as "C_D", "v_max", "kj" or "P0"; single letters ("a", "v")
// and symbols that are words ("route", "speeds") are ordinary words as often.
bool looks_like_a_symbol(const std::string& symbol) {
  if (symbol.size() < 2) return false;
  if (symbol.size() <= 3) return true;
  for (char c : symbol) {
    if (c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return true;
  }
  return false;
}

bool writes_a_symbol(const pack::Procedure& procedure, const TokenList& tokens) {
  auto written = [&](const std::string& symbol) {
    if (!looks_like_a_symbol(symbol)) return false;
    for (const Token& token : tokens) {
      if (token.kind == TokenKind::Word && token.text == symbol) return true;
    }
    return false;
  };
  for (const pack::InputSpec& input : procedure.inputs) {
    if (written(input.symbol)) return true;
  }
  for (const pack::OutputSpec& output : procedure.outputs) {
    if (written(output.symbol)) return true;
  }
  return false;
}

// The content words of the question in order.
std::vector<std::string> question_words(const TokenList& tokens) {
  std::vector<std::string> words;
  for (const Token& token : tokens) {
    if (token.kind != TokenKind::Word) continue;
    for (std::string& word : content_words(token.lower)) words.push_back(std::move(word));
  }
  return words;
}

// Two words next to each other in both.
bool shares_a_word_pair(const std::vector<std::string>& phrase, const std::vector<std::string>& question) {
  for (std::size_t i = 0; i + 1 < phrase.size(); ++i) {
    for (std::size_t j = 0; j + 1 < question.size(); ++j) {
      if (phrase[i] == question[j] && phrase[i + 1] == question[j + 1]) return true;
    }
  }
  return false;
}

bool says_all(const std::vector<std::string>& words, const StringSet& question) {
  if (words.empty()) return false;
  for (const std::string& word : words) {
    if (question.count(word) == 0) return false;
  }
  return true;
}

}  // namespace

bool has_own_evidence(const pack::Pack& pack, const AskIndex& index, const TokenList& tokens, const Reading& reading) {
  const pack::Procedure* procedure = pack::find_procedure(pack.procedures, reading.capability);
  const std::optional<std::size_t> position = capability_position(index, reading.capability);
  if (procedure == nullptr || !position) return true;  // a relation: its own reader judged it
  if (writes_a_symbol(*procedure, tokens)) return true;

  const std::vector<std::string> sequence = question_words(tokens);
  const StringSet question(sequence.begin(), sequence.end());
  const std::vector<TermField>& fields = index.capabilities[*position].fields;
  const float n = static_cast<float>(index.capabilities.size());
  // ln(N / df + 1): a word that a quarter of the capabilities use is
  // ordinary ("time", "speed", "rate"); one that a single capability uses is
  // its own.
  const float ordinary_weight = std::log(4.0f + 1.0f);
  const float unique_weight = std::log(n + 1.0f) - 1e-3f;
  auto telling = [&](const std::string& word) { return term_weight(index, word) > ordinary_weight; };

  // Values placed on its inputs: more than it left unplaced, or beside a
  // telling word of its name, key or keywords. A question whose numbers are
  // mostly of another kind ("a 2 kg ball at 3 m/s") is not told by one of
  // them landing on an input.
  if (!reading.inputs.empty()) {
    if (reading.inputs.size() > reading.unread) return true;
    for (const TermField& field : fields) {
      if (field.weight < kKeywordFieldWeight) continue;
      for (const std::string& word : question) {
        if (telling(word) && field.terms.count(word) != 0) return true;
      }
    }
  }
  // Two telling words of its name, or a phrase of its name or key
  // ("braking distance", "running time").
  std::size_t name_words = 0;
  for (const std::string& word : index.name_words[*position].words) name_words += question.count(word) && telling(word);
  if (name_words >= 2) return true;
  for (const std::string& text : {procedure->name, underscores_as_spaces(procedure->key)}) {
    if (shares_a_word_pair(content_words(text), sequence)) return true;
  }
  // A keyword phrase said whole; a word of its name or key, or a keyword of
  // one word, that no other capability uses ("greenshields", "metro"). Words
  // inside longer keywords ("how far to clear obstructions") are ordinary.
  auto unique_in_question = [&](const std::string& word) {
    return question.count(word) != 0 && term_weight(index, word) >= unique_weight;
  };
  for (const std::string& keyword : procedure->keywords) {
    const std::vector<std::string> words = content_words(keyword);
    if (words.size() >= 2 && says_all(words, question)) return true;
    if (words.size() == 1 && unique_in_question(words.front())) return true;
  }
  for (const TermField& field : fields) {
    if (field.weight < kKeyFieldWeight) continue;
    for (const std::string& word : field.terms) {
      if (unique_in_question(word)) return true;
    }
  }
  return false;
}

std::optional<std::size_t> capability_named_by_notation(const AskIndex& index, const TokenList& tokens) {
  std::optional<std::size_t> named;
  for (const Token& token : tokens) {
    if (!is_queue_notation(token)) continue;
    for (std::size_t k = 0; k < index.name_words.size(); ++k) {
      const std::vector<std::string>& words = index.name_words[k].words;
      if (!std::binary_search(words.begin(), words.end(), token.lower)) continue;
      if (named && *named != k) return std::nullopt;  // two queues named
      named = k;
    }
  }
  return named;
}

}  // namespace qv::ask
