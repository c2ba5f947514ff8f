#pragma once
// The shared index of a model's capabilities and documented questions, built
// once per process and read by the capability search and the question readers
// without locks.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ask/index/form_reader.h"
#include "ask/index/same_result_pairs.h"
#include "ask/words/words.h"
#include "pack/pack.h"
#include "values/tokens.h"

namespace qv::ask {

// One group of a capability's texts cut into words, with the weight of that
// kind of text (name, key, keywords, ...).
struct TermField {
  float weight = 0.0f;
  StringSet terms;
};

struct IndexedCapability {
  std::string key;
  std::string name;
  std::string topic;
  std::vector<TermField> fields;
  std::vector<std::string> snippet_lines;
  std::string fallback_snippet;
  std::string_view kind;  // "procedure" or "formula"
};

struct NameWords {
  std::vector<std::string> words;  // distinct, ascending byte order
  float total_weight = 0.0f;
};

// (type, kind) pairs of a procedure's inputs, sorted.
using InputPair = std::pair<std::string, std::string>;
using InputSignature = std::vector<InputPair>;

struct AskIndex {
  std::vector<IndexedCapability> capabilities;  // relations first, then procedures, in Pack order
  std::vector<std::string> terms;               // distinct words, ascending byte order
  std::vector<FormReader> form_readers;
  std::vector<NameWords> name_words;
  std::unordered_map<std::string, float> term_weights;
  StringSet input_symbols;
  // The words of the names of the inputs of each symbol, written without
  // its "_" ("q": major, stream, flow, ...), for a symbol joined to a word of
  // its name cut short ("qmaj").
  std::unordered_map<std::string, std::vector<std::string>> symbol_name_words;
  // Every word the model writes: its capabilities' texts, its documented
  // questions, its question terms and label phrases, normalised. The value
  // reader knows these beside a value.
  // In byte order, so that a word cut short ("coeff") finds the word it begins.
  std::vector<std::string> vocabulary;
  std::map<InputSignature, std::vector<std::string>> input_signatures;
  std::vector<SameResult> same_results;
};

// The index of `pack`, built on the first call for that pack and shared after.
// `pack` must be the process's registered model record (its address keys the
// cache, so it must live as long as the process).
std::shared_ptr<const AskIndex> ask_index_for_model(const pack::Pack& pack);

AskIndex build_ask_index(const pack::Pack& pack);

// The cache key's content part: SipHash-1-3 of the pack's identifying texts
// and counts.
std::uint64_t pack_fingerprint(const pack::Pack& pack);

void add_term_field(std::vector<TermField>& fields, const std::vector<std::string>& texts, float weight);

InputSignature input_kind_pairs(const std::vector<pack::InputSpec>& inputs, bool only_required);

// Whether the readers read a word of a question: a stop word, a word of the
// model's vocabulary, a symbol ("A", "v2", "l_f") or a unit.
bool reads_word(const AskIndex& index, const Token& word);

// Whether `letters`, which open `word` before a number joined to them, name a
// value: an input's symbol, with or without its "_" ("R" of "R250", "tr" of
// "tr1.2"), or a short form of the model's names ("prt2.5s"); never where the
// word whole is a symbol or word of the model ("k1", "v85") or where the
// letters with the digit after them are a symbol ("k150": k1 or k), nor after
// an article or preposition, where it names a thing ("on the M25").
bool glued_name_of_value(const AskIndex& index, std::string_view letters, const Token& word, const Token* before);

// The weight of a term; 0 for a word the index does not hold.
float term_weight(const AskIndex& index, const std::string& term);

}  // namespace qv::ask
