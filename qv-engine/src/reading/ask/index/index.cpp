/*
 * Builds the index that questions are searched with, and decides from it which typed words the
 * model knows. Relations and procedures become capabilities with weighted groups of terms, and
 * their texts, symbols and the documented forms fill the vocabulary and lookup tables.
 * build_ask_index runs once over a pack, and the word tests then read the finished index without
 * changing it. Those tests combine exact lookups with shortened forms, which need the vocabulary
 * in sorted order.
 */
#include "ask/index/index.h"

#include <algorithm>
#include <cmath>

#include "ask/index/form_compile.h"
#include "ask/index/siphash.h"
#include "text/text_util.h"
#include "text/unicode.h"
#include "text/utf8.h"
#include "units/units.h"

namespace qv::ask {

namespace {

// Weights of the groups of texts: a word in the name says more than one in the method.
constexpr float kNameWeight = 4.0f;
constexpr float kKeyWeight = 3.5f;
constexpr float kKeywordWeight = 3.0f;
constexpr float kTopicWeight = 2.0f;
constexpr float kMeaningWeight = 1.5f;
constexpr float kExampleWeight = 1.0f;
constexpr float kMethodWeight = 0.7f;

std::vector<std::string> texts_of(std::initializer_list<const std::vector<std::string>*> lists) {
  std::vector<std::string> out;
  for (const auto* list : lists) out.insert(out.end(), list->begin(), list->end());
  return out;
}

IndexedCapability relation_capability(const pack::Relation& relation) {
  IndexedCapability cap;
  cap.key = relation.key;
  cap.name = relation.name;
  // "formulas" is a label for relations without a family. It is not added to the search terms: the
  // topic field below stays empty in that case.
  cap.topic = relation.family.empty() ? "formulas" : underscores_as_spaces(relation.family);
  cap.kind = "formula";
  add_term_field(cap.fields, {relation.name}, kNameWeight);
  add_term_field(cap.fields, {underscores_as_spaces(relation.key)}, kKeyWeight);
  add_term_field(cap.fields, relation.family.empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{underscores_as_spaces(relation.family)},
                 kTopicWeight);
  std::vector<std::string> symbols;
  for (const pack::RelationSymbol& symbol : relation.symbols) {
    // The kind's words join the symbol's description, so a question that names the quantity finds
    // the relation even where the description does not mention it.
    symbols.push_back(symbol.desc + " " + underscores_as_spaces(symbol.kind));
  }
  add_term_field(cap.fields, symbols, kMeaningWeight);
  add_term_field(cap.fields, relation.examples, kExampleWeight);
  add_term_field(cap.fields, relation.assumptions, kMethodWeight);
  cap.snippet_lines = relation.examples;
  // The equation goes after the examples and is also the fallback, so a relation without examples
  // still has a line to show.
  cap.snippet_lines.push_back(relation.equation);
  cap.fallback_snippet = relation.equation;
  return cap;
}

IndexedCapability procedure_capability(const pack::Procedure& procedure) {
  IndexedCapability cap;
  cap.key = procedure.key;
  cap.name = procedure.name;
  const std::string topic = underscores_as_spaces(procedure.topic);
  cap.topic = procedure.topic.empty() ? "other" : topic;
  cap.kind = "procedure";
  add_term_field(cap.fields, {procedure.name}, kNameWeight);
  add_term_field(cap.fields, {underscores_as_spaces(procedure.key)}, kKeyWeight);
  add_term_field(cap.fields, procedure.keywords, kKeywordWeight);
  add_term_field(cap.fields, procedure.topic.empty() ? std::vector<std::string>{} : std::vector<std::string>{topic},
                 kTopicWeight);
  std::vector<std::string> meanings;
  // Inputs and outputs share one field, so a word counts the same whether the question states that
  // quantity or asks for it.
  for (const pack::InputSpec& input : procedure.inputs) meanings.push_back(input.meaning);
  for (const pack::OutputSpec& output : procedure.outputs) meanings.push_back(output.meaning);
  add_term_field(cap.fields, meanings, kMeaningWeight);
  add_term_field(cap.fields, texts_of({&procedure.templates, &procedure.questions}), kExampleWeight);
  add_term_field(cap.fields, {procedure.method}, kMethodWeight);
  cap.snippet_lines = texts_of({&procedure.templates, &procedure.questions});
  cap.snippet_lines.push_back(procedure.method);
  cap.fallback_snippet = procedure.method;
  return cap;
}

// ln(N / df + 1) in single precision: high for words few capabilities use.
void weigh_terms(AskIndex& index) {
  std::unordered_map<std::string, std::size_t> document_frequency;
  for (const IndexedCapability& cap : index.capabilities) {
    StringSet seen;
    for (const TermField& field : cap.fields) {
      for (const std::string& term : field.terms) {
        if (!string_set_insert(seen, term)) ++document_frequency[term];
      }
    }
  }
  // With 100 capabilities, a word found in one of them weighs ln(101), about 4.6, and a word found
  // in all of them ln(2), about 0.69. The 1 inside the logarithm keeps the weight of even the
  // commonest word above zero.
  const float n = static_cast<float>(std::max<std::size_t>(index.capabilities.size(), 1));
  for (const auto& [term, df] : document_frequency) {
    index.term_weights.emplace(term, std::log(n / static_cast<float>(df) + 1.0f));
    index.terms.push_back(term);
  }
  // The map above has no fixed order; sorting makes the list the same for each build from the same
  // pack.
  std::sort(index.terms.begin(), index.terms.end());
}

// A word that occurs twice in a name counts once in the total. Sorting has to come first, because
// std::unique removes just neighbouring duplicates. The weights are looked up in the index, so
// weigh_terms must have run.
NameWords name_words_of(const AskIndex& index, const std::string& name) {
  NameWords words;
  words.words = content_words(name);
  std::sort(words.words.begin(), words.words.end());
  words.words.erase(std::unique(words.words.begin(), words.words.end()), words.words.end());
  for (const std::string& word : words.words) words.total_weight += term_weight(index, word);
  return words;
}

// The words of every text in a JSON value (the question terms).
void add_json_words(StringSet& set, const JsonValue& value) {
  if (const std::string* text = value.as_string()) {
    add_content_words(set, *text);
  } else if (const JsonArray* items = value.as_array()) {
    // Lists and objects are walked to any depth. The member names of an object are not taken, and
    // numbers, booleans and null add nothing.
    for (const JsonValue& item : *items) add_json_words(set, item);
  } else if (const JsonObject* members = value.as_object()) {
    for (const auto& [name, member] : *members) add_json_words(set, member);
  }
}

// "prt", "hcg": the initials of words in a row of an input's name, where they
// make a short form (the reader then places the value by those words).
void add_name_initials(StringSet& words, const pack::InputSpec& input) {
  // Shorter rows would give one or two letters, which reads_word accepts as symbols anyway.
  constexpr std::size_t kFewest = 3;
  constexpr std::size_t kMost = 4;
  const std::vector<std::string> name = content_words(input.meaning);
  for (std::size_t k = 0; k < name.size(); ++k) {
    std::string initials;
    for (std::size_t n = k; n < name.size() && n - k < kMost; ++n) {
      // For the words perception, reaction, time the first round builds "p", "pr" and "prt", and
      // only "prt" is long enough to be tried. The next rounds start at the second and third word,
      // so initials from inside a longer name are found too.
      initials += name[n].front();
      const std::vector<std::string> row(name.begin() + static_cast<std::ptrdiff_t>(k),
                                         name.begin() + static_cast<std::ptrdiff_t>(n + 1));
      // The initials must lead back to exactly the row they came from; if the shortening picks
      // other words of the name, they are ambiguous and left out.
      if (initials.size() >= kFewest && words_shortened(initials, name) == row) words.insert(initials);
    }
  }
}

// Needs index.capabilities to be filled. The set removes duplicates, and the sort at the end is
// what in_vocabulary and is_cut_vocabulary_word rely on for their binary searches.
std::vector<std::string> vocabulary_of(const AskIndex& index, const pack::Pack& pack) {
  StringSet words;
  for (const IndexedCapability& cap : index.capabilities) {
    for (const TermField& field : cap.fields) words.insert(field.terms.begin(), field.terms.end());
  }
  for (const JsonValue& form : pack.forms) add_json_words(words, form);
  add_json_words(words, pack.terms);
  // Just the phrase of a label is something a user types; its target is not added.
  for (const auto& [phrase, target] : pack.labels) add_content_words(words, phrase);
  // "vmax 80 km/h": a symbol written without its "_".
  for (const pack::Procedure& procedure : pack.procedures) {
    for (const pack::InputSpec& input : procedure.inputs) {
      words.insert(joined_symbol(utf8_lower(input.symbol)));
      add_name_initials(words, input);
    }
    for (const pack::OutputSpec& output : procedure.outputs) words.insert(joined_symbol(utf8_lower(output.symbol)));
  }
  std::vector<std::string> sorted(words.begin(), words.end());
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

bool in_vocabulary(const AskIndex& index, const std::string& word) {
  return std::binary_search(index.vocabulary.begin(), index.vocabulary.end(), word);
}

// "coeff", "diff", "decel": a word cut short is the first letters of a word
// of the model.
constexpr std::size_t kShortestCutWord = 3;

bool is_cut_vocabulary_word(const AskIndex& index, const std::string& word) {
  if (word.size() < kShortestCutWord) return false;
  const auto next = std::lower_bound(index.vocabulary.begin(), index.vocabulary.end(), word);
  // Words that begin with the typed letters follow directly from this position in sorted order, so
  // looking at one entry is enough. If the typed word itself is in the vocabulary, the search
  // stops on it, the length test fails, and the scan below decides.
  if (next != index.vocabulary.end() && next->size() > word.size() && next->starts_with(word)) return true;
  // "brk": the letters of a word of the model kept in order from its first.
  for (auto it = std::lower_bound(index.vocabulary.begin(), index.vocabulary.end(), word.substr(0, 1));
       it != index.vocabulary.end() && it->starts_with(word.front()); ++it) {
    // The scan starts at the first word with the same first letter and ends when that letter
    // changes, so just one stretch of the vocabulary is tried.
    if (!words_shortened(word, {*it}).empty()) return true;
  }
  return false;
}

// Files the procedure under two signatures, one from its required inputs and one from all of them.
// Procedures with equal signatures collect under the same entry.
void add_input_signatures(AskIndex& index, const pack::Procedure& procedure) {
  index.input_signatures[input_kind_pairs(procedure.inputs, true)].push_back(procedure.key);
  InputSignature all = input_kind_pairs(procedure.inputs, false);
  all.emplace_back("*", "all");  // keeps the two signatures apart even when every input is required
  index.input_signatures[std::move(all)].push_back(procedure.key);
}

}  // namespace

// One call makes one field, even from an empty list of texts. The words of all the texts go into
// one set, so repeating a word inside a field does not raise its weight.
void add_term_field(std::vector<TermField>& fields, const std::vector<std::string>& texts, float weight) {
  TermField field;
  field.weight = weight;
  for (const std::string& text : texts) {
    for (std::string& word : content_words(text)) string_set_insert(field.terms, std::move(word));
  }
  fields.push_back(std::move(field));
}

// Sorting makes the signature independent of the order in which a procedure lists its inputs.
// Equal pairs are kept, so two lengths differ from one.
InputSignature input_kind_pairs(const std::vector<pack::InputSpec>& inputs, bool only_required) {
  InputSignature pairs;
  for (const pack::InputSpec& input : inputs) {
    if (only_required && !input.required) continue;
    // An input without a type is filed as "number", so it matches one that says so outright.
    pairs.emplace_back(input.type.empty() ? "number" : input.type, input.kind);
  }
  std::stable_sort(pairs.begin(), pairs.end());
  return pairs;
}

namespace {

// "r", "l_s" and "ls": an input's symbol as written or without its "_".
bool is_input_symbol(const AskIndex& index, const std::string& lower) {
  if (index.input_symbols.count(lower) != 0) return true;
  // The set holds symbols with their "_", so the joined spelling cannot be looked up directly and
  // the symbols are walked one by one.
  return std::any_of(index.input_symbols.begin(), index.input_symbols.end(),
                     [&lower](const std::string& symbol) { return joined_symbol(symbol) == lower; });
}

// "qmaj": an input's symbol with a word of that input's name cut short after it.
bool is_symbol_with_cut_word(const AskIndex& index, const std::string& lower) {
  // Tries each split that leaves at least three letters for the word: "qmaj" allows just "q" and
  // "maj", while "vcrit" is tried as "v" with "crit" and as "vc" with "rit".
  for (std::size_t k = 1; k + kShortestCutWord <= lower.size(); ++k) {
    const auto name = index.symbol_name_words.find(lower.substr(0, k));
    const std::string rest = lower.substr(k);
    if (name == index.symbol_name_words.end() || is_stop_word(rest)) continue;
    // The remainder must shorten words from the name of that very symbol, not just any word of the
    // vocabulary; otherwise many unknown words would pass by chance.
    if (!words_shortened(rest, name->second, in_vocabulary(index, rest)).empty()) return true;
  }
  return false;
}

}  // namespace

// True when the word needs no remark as unknown to the model. Each test before the hyphen step can
// only accept, so a word is refused after all of them have failed.
bool reads_word(const AskIndex& index, const Token& word) {
  const std::string& lower = word.lower;
  if (is_stop_word(lower) || index.input_symbols.count(lower) != 0) return true;
  if (is_stop_word(normalize_word(lower))) return true;  // "values"
  // Words of one or two characters, and words with a digit or "_", are taken for symbols without a
  // lookup, so "x1" passes even when no input has that symbol.
  const bool symbol_like = utf8_char_count(lower) <= 2 ||
                           std::any_of(lower.begin(), lower.end(), [](char c) { return c == '_' || (c >= '0' && c <= '9'); });
  // The unit is read from the text as typed, since lower case would make "MW" and "mW" the same.
  if (symbol_like || units::parse_unit(word.text).ok()) return true;
  const std::string bare = without_apostrophes(lower);
  if (in_vocabulary(index, normalize_word(bare)) || is_cut_vocabulary_word(index, bare)) return true;
  if (letter_and_extreme(lower)) return true;  // "Lmin"
  if (is_symbol_with_cut_word(index, bare)) return true;
  // "drive-through": a hyphenated word is read when each of its words is.
  if (bare.find('-') == std::string::npos) return false;
  for (const std::string& part : split_text(bare, '-')) {
    // Empty pieces, as from a doubled hyphen, are passed over. A piece must be a stop word or a
    // full vocabulary word; cut forms are not accepted here.
    if (!part.empty() && !is_stop_word(part) && !in_vocabulary(index, normalize_word(part))) return false;
  }
  return true;
}

namespace {

// "prt", "spd", "decel": a short form of the model's names that is no word of its own.
bool is_short_name(const AskIndex& index, const std::string& lower) {
  // The vocabulary also holds initials such as "prt", so being in it does not make something a
  // full word. A word with a vowel that is found there, such as "speed", counts as a word of its
  // own, while one without vowels still goes to the test for short forms.
  const bool vowels = lower.find_first_of("aeiouy") != std::string::npos;
  if (is_stop_word(lower) || (vowels && in_vocabulary(index, lower))) return false;
  return is_cut_vocabulary_word(index, lower);
}

}  // namespace

// Decides whether a token such as "v100" is a name written together with its value. `letters` must
// be the leading part of `word`, because its length serves as the index of the first digit.
bool glued_name_of_value(const AskIndex& index, std::string_view letters, const Token& word, const Token* before) {
  if (before != nullptr && before->kind == TokenKind::Word && is_stop_word(before->lower)) return false;
  const std::string& whole = word.lower;
  // A token that is known as a whole, as a symbol or as a vocabulary word, is not taken apart.
  if (is_input_symbol(index, whole) || in_vocabulary(index, whole)) return false;
  const std::string head = utf8_lower(letters);
  // "k150": k1 and 50, or k and 150; "v100" is no v1 of "00", nor "f0.72" an f0 of ".72".
  const std::size_t digit = head.size();
  // For "k150" the character after the first digit is 5, so if k1 is an input symbol the split
  // after "k" is refused. For "v100" that character is 0, so v1 is not considered and "v" alone
  // decides.
  const bool after_digit = digit + 1 < whole.size() && whole[digit + 1] >= '1' && whole[digit + 1] <= '9';
  if (after_digit && is_input_symbol(index, whole.substr(0, digit + 1))) return false;
  return is_input_symbol(index, head) || is_short_name(index, head);
}

float term_weight(const AskIndex& index, const std::string& term) {
  // A word that no capability uses weighs 0, so it adds nothing to a sum of weights.
  auto found = index.term_weights.find(term);
  return found == index.term_weights.end() ? 0.0f : found->second;
}

AskIndex build_ask_index(const pack::Pack& pack) {
  AskIndex index;
  for (const pack::Relation& relation : pack.relations) index.capabilities.push_back(relation_capability(relation));
  for (const pack::Procedure& procedure : pack.procedures) {
    index.capabilities.push_back(procedure_capability(procedure));
  }
  // Must follow the filling of the capabilities, whose terms it counts, and come before
  // name_words_of, which would otherwise add up zeros.
  weigh_terms(index);
  for (const JsonValue& form : pack.forms) {
    // Forms that cannot be used are left out, so a position in form_readers is not a position in
    // pack.forms.
    if (std::optional<FormReader> reader = compile_documented_form(form, pack)) {
      index.form_readers.push_back(std::move(*reader));
    }
  }
  for (const pack::Relation& relation : pack.relations) {
    for (const pack::RelationSymbol& symbol : relation.symbols) {
      string_set_insert(index.input_symbols, utf8_lower(symbol.name));
    }
  }
  for (const pack::Procedure& procedure : pack.procedures) {
    for (const pack::InputSpec& input : procedure.inputs) {
      string_set_insert(index.input_symbols, utf8_lower(input.symbol));
      // Inputs of different procedures that share a symbol share this entry, so its words gather
      // from all of their meanings.
      std::vector<std::string>& name = index.symbol_name_words[joined_symbol(input.symbol)];
      for (std::string& word : content_words(input.meaning)) name.push_back(std::move(word));
    }
  }
  // Runs in the order of the capabilities, so entry i of name_words belongs to capability i.
  for (const IndexedCapability& cap : index.capabilities) index.name_words.push_back(name_words_of(index, cap.name));
  for (const pack::Procedure& procedure : pack.procedures) add_input_signatures(index, procedure);
  index.same_results = find_same_results(pack);
  index.vocabulary = vocabulary_of(index, pack);
  return index;
}

// The byte 0xFF never occurs in UTF-8 text, so as a separator it keeps "ab", "c" apart from "a",
// "bc". Forms, templates and inputs enter by their number alone: adding one changes the
// fingerprint, rewording one does not. The order of relations and procedures counts as well.
std::uint64_t pack_fingerprint(const pack::Pack& pack) {
  SipHasher13 hasher;
  hasher.write(pack.model);
  hasher.write_u8(0xFF);
  hasher.write(pack.version);
  hasher.write_u8(0xFF);
  hasher.write_u64(pack.forms.size());
  for (const pack::Relation& relation : pack.relations) {
    hasher.write(relation.key);
    hasher.write_u8(0xFF);
  }
  for (const pack::Procedure& procedure : pack.procedures) {
    hasher.write(procedure.key);
    hasher.write_u8(0xFF);
    hasher.write(procedure.name);
    hasher.write_u8(0xFF);
    hasher.write_u64(procedure.templates.size());
    hasher.write_u64(procedure.inputs.size());
  }
  return hasher.finish();
}

}  // namespace qv::ask
