/*
 * Turns the descriptions of inputs, outputs and names, and the words of a question, into string
 * sets that can be compared by lookup. A set that describes a value mixes the words of its meaning
 * with the pieces of its symbol, while sets of names and asked words leave generic data words out.
 * The other helpers test words against such sets or against the index, and pick the inputs that
 * have no reading yet.
 */
#include "ask/reader_sets.h"

#include <unordered_set>

#include "ask/reader_words.h"
#include "ask/target.h"
#include "py/unicode.h"
#include "py/utf8.h"

namespace qv::ask {

namespace {

const std::unordered_set<std::string_view> kOperationWords{
    "divided", "divide",   "ratio",    "times",      "plus",       "minus",    "multiplied", "multiply",
    "product", "squared",  "square",   "root",       "twice",      "double",   "triple",     "half",
    "adding",  "add",      "subtract", "subtracting", "difference", "quotient", "reciprocal", "inverse",
    "percent", "percentage", "fraction", "proportion", "total",     "combined"};

// An empty type counts as a number. A type that no case lists belongs to no family, so
// unread_inputs passes over its input.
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

StringSet input_word_set(std::string_view meaning, std::string_view symbol) {
  StringSet set = string_set_from_list(content_words(meaning));
  for (std::string& piece : symbol_pieces(symbol)) set.insert(std::move(piece));
  return set;
}

StringSet input_word_set(const pack::InputSpec& input) { return input_word_set(input.meaning, input.symbol); }
StringSet output_word_set(const pack::OutputSpec& output) { return input_word_set(output.meaning, output.symbol); }

StringSet name_word_set(std::string_view text) {
  StringSet set;
  for (std::string& word : content_words(text)) {
    // The length is counted in characters, not bytes. A hyphenated word is dropped whole here, not
    // split.
    if (utf8_char_count(word) >= 3 && word.find('-') == std::string::npos && !is_generic_data_word(word)) {
      set.insert(std::move(word));
    }
  }
  return set;
}

void add_asked_word(StringSet& set, std::string_view word) {
  // Both tests see the normalized form, which is also the form stored.
  std::string normal = normalize_word(word);
  if (!is_stop_word(normal) && !is_generic_data_word(normal)) set.insert(std::move(normal));
}

std::optional<std::string> next_missing_word(const std::vector<std::string>& texts, const StringSet& set) {
  for (const std::string& text : texts) {
    if (utf8_char_count(text) >= 3 && !is_stop_word(text) && !is_generic_data_word(text) && set.count(text) == 0) {
      return text;
    }
  }
  return std::nullopt;
}

std::vector<std::string> hyphen_pieces(std::string_view word) {
  std::vector<std::string> pieces;
  for (const std::string& piece : split_text(word, '-')) pieces.push_back(normalize_word(piece));
  return pieces;
}

// The pointers lead into procedure.inputs, so the procedure must outlive the result and keep its
// inputs unchanged.
std::vector<const pack::InputSpec*> unread_inputs(const pack::Procedure& procedure, const ReadInputMap& read,
                                                   InputFamily family) {
  std::vector<const pack::InputSpec*> out;
  for (const pack::InputSpec& input : procedure.inputs) {
    if (family_of(input, family) && read.count(input.symbol) == 0) out.push_back(&input);
  }
  return out;
}

// The position must be below index.capabilities.size(). A word counts whatever the weight of the
// field that holds it.
bool is_capability_term(const AskIndex& index, std::size_t position, const std::string& word) {
  for (const TermField& field : index.capabilities[position].fields) {
    if (field.terms.count(word) != 0) return true;
  }
  return false;
}

}  // namespace qv::ask
