#pragma once
// Questions in words: the engine's reading of a question, as the page shows it.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/form.h"
#include "json/value.h"
#include "search/hits.h"

namespace torvyn {

struct ReadInput {
  std::string name, value, unit;
};

struct AskView {
  SearchHit hit;
  std::vector<ReadInput> inputs;
  std::vector<SearchHit> alternatives;
  std::string outcome;
  std::string message;
  std::vector<std::string> needs;
  std::vector<std::string> notes;  // how a value the question leaves open was read ("G = 3 read as 3 %")
  std::optional<std::string> target;
  bool answered = false;
};

struct AskMiss {
  std::string message;
  std::vector<SearchHit> hits;
};

using AskResult = std::variant<AskView, AskMiss>;

// One value read from a question as the form's value and unit texts.
ReadInput read_input(std::string name, const qv::JsonValue& value);

// The reading of an engine answer that names capability `key` of `model_id`.
AskView reading_of_answer(const qv::JsonValue& answer, std::string_view model_id, std::string_view key, float score);

// A read value as a form row shows it: with the unit typed with it, in the
// value itself for a row without a unit box; a bare number (the reader's SI
// value) with the unit of the row's kind and in plain decimals ("100000",
// not "1e+05").
ReadInput in_form_terms(const ReadInput& in, const FormRow& row);
// Puts read values in the order of the form's inputs; values that no input
// takes keep their order after them.
void order_like_form(std::vector<ReadInput>& inputs, const CapabilityForm& form);

// The notice of an answer that names no capability: the engine's message,
// whatever the outcome, and the capabilities it offers (else the closest
// search hits of the question), at most six.
AskMiss miss_of_answer(const qv::JsonValue& answer, std::string_view question);

AskResult read_question(std::string_view question);

}  // namespace torvyn
