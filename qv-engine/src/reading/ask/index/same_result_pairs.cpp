#include "ask/index/same_result_pairs.h"

#include <algorithm>

#include "ask/words/reader_words.h"
#include "ask/words/words.h"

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

// What a result is, as the pairs compare them, read once.
struct ResultShape {
  units::Dimension dim;
  std::vector<std::string> head;
  StringSet words;  // of the meaning up to its brackets
  std::string symbol;
};

ValueShape value_shape(const pack::Pack& pack, const pack::InputSpec& input) {
  return ValueShape{dimension_of(pack, input.kind), input.symbol, normalised_head(input.meaning), input.required};
}

ResultShape result_shape(const pack::Pack& pack, const pack::OutputSpec& output) {
  ResultShape shape{dimension_of(pack, output.kind), normalised_head(output.meaning), {}, output.symbol};
  add_content_words(shape.words, short_meaning(output.meaning));
  return shape;
}

// Two inputs take one stated value when they are of one dimension and have
// the same symbol or the same head words ("superelevation rate", e).
bool same_value(const ValueShape& a, const ValueShape& b) {
  if (!units::dimension_eq(a.dim, b.dim)) return false;
  return a.symbol == b.symbol || (!a.head.empty() && a.head == b.head);
}

// Two outputs are one result when they are of one dimension, their meanings
// end in the same head noun and the words of one, up to its brackets, are
// all words of the other ("speed" of "maximum safe speed", "curve radius" of
// "minimum curve radius"; not "mean time in the system" and "mean waiting time").
bool same_result_shape(const ResultShape& a, const ResultShape& b) {
  if (!units::dimension_eq(a.dim, b.dim) || a.head.empty() || b.head.empty() || a.head.back() != b.head.back()) {
    return false;
  }
  return all_words_in(a.words, b.words) || all_words_in(b.words, a.words);
}

struct CapabilityShape {
  const pack::Procedure* procedure;
  std::vector<ValueShape> values;
  std::vector<ResultShape> results;
};

CapabilityShape capability_shape(const pack::Pack& pack, const pack::Procedure& procedure) {
  CapabilityShape shape{&procedure, {}, {}};
  shape.values = value_shapes(pack, procedure.inputs);
  for (const pack::OutputSpec& output : procedure.outputs) shape.results.push_back(result_shape(pack, output));
  return shape;
}

}  // namespace

// Whether some value of `values` is the value `value` is.
bool takes_value(const std::vector<ValueShape>& values, const ValueShape& value) {
  return std::any_of(values.begin(), values.end(), [&](const ValueShape& other) { return same_value(value, other); });
}

// Every required value of `of` is one that `by` takes too.
bool required_taken_by(const std::vector<ValueShape>& of, const std::vector<ValueShape>& by) {
  return std::all_of(of.begin(), of.end(), [&](const ValueShape& value) { return !value.required || takes_value(by, value); });
}

std::vector<ValueShape> value_shapes(const pack::Pack& pack, const std::vector<const pack::InputSpec*>& inputs) {
  std::vector<ValueShape> shapes;
  for (const pack::InputSpec* input : inputs) shapes.push_back(value_shape(pack, *input));
  return shapes;
}

std::vector<ValueShape> value_shapes(const pack::Pack& pack, const std::vector<pack::InputSpec>& inputs) {
  std::vector<ValueShape> shapes;
  for (const pack::InputSpec& input : inputs) shapes.push_back(value_shape(pack, input));
  return shapes;
}

std::vector<SameResult> find_same_results(const pack::Pack& pack) {
  std::vector<CapabilityShape> shapes;
  for (const pack::Procedure& procedure : pack.procedures) shapes.push_back(capability_shape(pack, procedure));
  std::vector<SameResult> pairs;
  for (const CapabilityShape& one : shapes) {
    for (const CapabilityShape& other : shapes) {
      if (&one == &other || !required_taken_by(one.values, other.values) || !required_taken_by(other.values, one.values)) {
        continue;
      }
      for (const ResultShape& a : one.results) {
        for (const ResultShape& b : other.results) {
          if (same_result_shape(a, b)) pairs.push_back(SameResult{one.procedure->key, a.symbol, other.procedure->key, b.symbol});
        }
      }
    }
  }
  return pairs;
}

}  // namespace qv::ask
