#include "ask/reader/generic_reader.h"

#include <cmath>

#include "ask/reader/reader_steps.h"
#include "ask/reader/target.h"
#include "ask/words/reader_words.h"

namespace qv::ask {

namespace {

// A word belongs to few capabilities when its weight reaches ln(1 + N / 15).
float rare_word_threshold(const AskIndex& index) {
  return std::log(1.0f + static_cast<float>(index.capabilities.size()) / 15.0f);
}

StringSet question_word_set(const TokenList& tokens) {
  StringSet words;
  for (const std::string& word : token_words(tokens)) words.insert(normalize_word(word));
  return words;
}

// The read values in input order; required inputs without one are needed, and
// an optional input whose telling word the question uses is a doubt.
void collect_reading(const ReaderContext& ctx, const StringSet& question_words, float threshold, ReaderState& state,
                     Reading& reading) {
  // Words that name the capability itself ("air resistance", "braking") do
  // not mention an optional input.
  StringSet names_capability;
  add_content_words(names_capability, ctx.procedure.name);
  add_content_words(names_capability, ctx.procedure.topic);
  for (const std::string& keyword : ctx.procedure.keywords) add_content_words(names_capability, keyword);
  // Nor do the words of its results ("air drag" asked of the resistances, "along the tangent" of x).
  for (const pack::OutputSpec& output : ctx.procedure.outputs) add_content_words(names_capability, output.meaning);
  // Nor do the words of an input that has its value ("eye height" of h1 is not h2's "height").
  for (const pack::InputSpec& input : ctx.procedure.inputs) {
    if (state.read_inputs.count(input.symbol) != 0) add_content_words(names_capability, input.meaning);
  }
  for (const pack::InputSpec& input : ctx.procedure.inputs) {
    if (std::optional<RawInput> value = take_input(state.read_inputs, input.symbol)) {
      reading.inputs.emplace_back(input.symbol, std::move(*value));
      continue;
    }
    if (input.required) {
      reading.needs.push_back(input.symbol);
      continue;
    }
    if (input.type == "choice") continue;
    for (const std::string& word : content_words(input.meaning)) {
      if (is_generic_data_word(word) || question_words.count(word) == 0 || names_capability.count(word) != 0) continue;
      auto weight = ctx.index.term_weights.find(word);
      if (weight == ctx.index.term_weights.end() || weight->second < threshold) continue;
      reading.doubts.push_back("the question mentions '" + typed_word(ctx.tokens, word) + "' of the optional input " +
                               input.symbol +
                               ", which is not read");
      break;
    }
  }
  state.read_inputs.clear();
}

void check_qualified_values(const ReaderState& state, Reading& reading) {
  for (const QualifiedValue& value : state.qualified_values) {
    if (reading.target != value.result) doubt_value(reading, ValueDoubt{value.input, value.doubt, {}});
  }
}

}  // namespace

Reading read_with_capability(const pack::Pack& pack, const AskIndex& index, const pack::Procedure& procedure,
                             const TokenList& tokens) {
  const ReaderContext ctx{pack, index, procedure, tokens, read_result_clause(pack, procedure, tokens)};
  Reading reading;
  reading.capability = procedure.key;
  ReaderState state;
  state.used_tokens.assign(tokens.size(), false);

  skip_numbers_of_no_value(ctx, state);
  read_named_values(ctx, state, reading);
  read_structures(ctx, state, reading);
  read_written_lists(ctx, state, reading);
  read_values_for_each(ctx, state);
  read_list_inputs(ctx, state, reading);
  read_number_inputs(ctx, state, reading);
  read_written_counts(ctx, state, reading);
  read_choice_inputs(ctx, state, reading);
  check_placed_lists(ctx, state, reading);

  const StringSet question_words = question_word_set(tokens);
  const float threshold = rare_word_threshold(index);
  collect_reading(ctx, question_words, threshold, state, reading);

  check_asked_output(ctx, question_words, reading);
  check_qualified_values(state, reading);
  check_asked_part(ctx, threshold, reading);
  check_same_inputs(ctx, reading);
  check_asked_quantity(ctx, reading);
  check_arrivals_subject(ctx, reading);
  set_aside_values_not_used(ctx, state, reading);
  return reading;
}

}  // namespace qv::ask
