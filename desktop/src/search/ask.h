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

// A value the question offered for input `name` that the reader did not
// place, with why: the field stays empty and says so.
struct ReadDoubt {
  std::string name, reason;
};

struct AskView {
  SearchHit hit;
  std::string question;  // as it was read, whatever the ask box holds since
  std::vector<ReadInput> inputs;
  std::vector<ReadDoubt> doubted;
  std::vector<SearchHit> alternatives;
  std::string outcome;
  std::string message;
  std::vector<std::string> needs;
  std::vector<std::string> notes;  // how a value the question leaves open was read ("G = 3 read as 3 %")
  std::optional<std::string> target;
  bool answered = false;  // solved by the engine: the page computes it at once
  bool chosen = false;    // read as a capability the user chose, not as the question's own reading
};

struct AskMiss {
  std::string message;
  std::vector<SearchHit> hits;
  std::string question;
  bool offered = false;  // the hits are the readings of an ambiguous question, to choose from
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
// The question read as capability `key`, as a user who chose it asks it:
// only the values read as that capability's inputs, solved only where that
// reading is complete.
AskView read_question_as(std::string_view question, std::string_view key);

}  // namespace torvyn
