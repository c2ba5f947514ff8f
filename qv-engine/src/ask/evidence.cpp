#include "ask/evidence.h"

#include <cmath>

#include "ask/reader_sets.h"
#include "ask/words.h"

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

bool says_all(const std::vector<std::string>& words, const StringSet& question) {
  if (words.empty()) return false;
  for (const std::string& word : words) {
    if (question.count(word) == 0) return false;
  }
  return true;
}

}  // namespace

bool has_own_evidence(const pack::Pack& pack, const AskIndex& index, const TokenList& tokens, const Reading& reading) {
  // Values placed on its inputs, more than it left unplaced: a question
  // whose numbers are mostly of another kind ("a 2 kg ball at 3 m/s") is not
  // told by one of them landing on an input.
  if (!reading.inputs.empty() && reading.inputs.size() > reading.unread) return true;
  const pack::Procedure* procedure = pack::find_procedure(pack.procedures, reading.capability);
  const std::optional<std::size_t> position = capability_position(index, reading.capability);
  if (procedure == nullptr || !position) return true;  // a relation: its own reader judged it
  if (writes_a_symbol(*procedure, tokens)) return true;

  StringSet question;
  for (const Token& token : tokens) {
    if (token.kind == TokenKind::Word) add_content_words(question, token.lower);
  }
  const std::vector<TermField>& fields = index.capabilities[*position].fields;
  // Or a placed value beside a word of its name, key or keywords.
  if (!reading.inputs.empty()) {
    for (const TermField& field : fields) {
      if (field.weight < kKeywordFieldWeight) continue;
      for (const std::string& word : question) {
        if (field.terms.count(word) != 0) return true;
      }
    }
  }
  std::size_t name_words = 0;
  for (const std::string& word : index.name_words[*position].words) name_words += question.count(word);
  if (name_words >= 2) return true;

  // A keyword phrase said whole; a word of its name or key, or a keyword of
  // one word, that no other capability uses ("greenshields", "metro"). Words
  // inside longer keywords ("how far to clear obstructions") are ordinary.
  // ln(N / 1 + 1) is the weight of a word that one capability uses.
  const float unique_weight = std::log(static_cast<float>(index.capabilities.size()) + 1.0f) - 1e-3f;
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

}  // namespace qv::ask
