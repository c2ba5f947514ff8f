#pragma once
// One capability's reading of a typed question, and the working state that
// the steps of the generic reader share while they read.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "coerce/raw_input.h"
#include "json/value.h"

namespace qv::ask {

using ReadInputs = std::vector<std::pair<std::string, RawInput>>;

// An input whose read value the reader doubts: it fills no form, and the
// page shows the reason beside the input's field.
struct DoubtedInput {
  std::string symbol;
  std::string reason;
};

// A check's doubt about the value read for one input.
struct ValueDoubt {
  std::string symbol;
  std::string doubt;   // the message part
  std::string reason;  // said beside the field; the doubt when empty

  const std::string& said_beside() const { return reason.empty() ? doubt : reason; }
};

// A capability the question does not tell this one from, and the doubt it raised.
struct UntoldFrom {
  std::string key;
  std::string doubt;
};

// A value made from a stated number in another form ("service time 6 s" as
// a service rate): which number the input's value comes from.
struct MadeValue {
  std::string symbol;
  std::string number;  // the number as written
  // Scaled by a count the question gives ("3 s on each phase" × 3 phases):
  // the same quantity, named by the words of the number it was made from.
  bool counted = false;
};

struct Reading {
  std::string capability;
  ReadInputs inputs;                // in the order of the capability's inputs
  std::vector<std::string> needs;   // required inputs without a value
  std::vector<std::string> doubts;  // in the order raised
  // Inputs whose values were asked back about: handed to no form, though
  // other checks still see them.
  std::vector<DoubtedInput> doubted;
  // How a value was read where the question leaves it open ("g1 = 3 read as
  // 3 %"); said with the answer.
  std::vector<std::string> notes;
  // What the question writes that is no value (a date, a phone number, an
  // e-mail's header), said with the answer and with what an incomplete one lacks.
  std::string set_aside;
  // Capabilities with the same inputs the question does not tell this one
  // from; each also raised a doubt.
  std::vector<UntoldFrom> untold_from;
  std::vector<MadeValue> made_values;
  std::optional<std::string> target;
  std::size_t unread = 0;  // stated values placed on no input
  float score = 0.0f;
  float fit = 0.0f;

  // Only a complete reading is ever solved.
  bool complete() const { return needs.empty() && unread == 0 && doubts.empty(); }
};

// Marks the input's value as not that input's, with the reason said beside its
// field; the first reason stays. Raises no doubt: the caller has said it.
void hold_back_value(Reading& reading, const std::string& symbol, const std::string& reason);
// Raises the doubt and holds the input's value back.
void doubt_value(Reading& reading, const ValueDoubt& doubt);
// One doubt about the values of several inputs ("which list is which").
void doubt_values(Reading& reading, const std::vector<std::string>& symbols, const std::string& doubt);
bool is_doubted(const Reading& reading, const std::string& symbol);

// Input symbol to value while a reader reads; a later value replaces an earlier one.
using ReadInputMap = std::unordered_map<std::string, RawInput>;

// A written list or run of values: its first and last tokens and its values.
struct FoundList {
  std::size_t first = 0;
  std::size_t last = 0;
  JsonArray values;
  std::string doubt;  // raised when it was found; the input it fills is doubted
};

// A value whose words before it qualify it as a result's meaning does
// ("exactly 3 cars" of "P(exactly n arrivals)"): read only where that result
// is the one asked, else the doubt.
struct QualifiedValue {
  std::string result;
  std::string input;  // the input the value was placed on
  std::string doubt;
};

// A list input filled from a written list or a run of numbers: its first and
// last tokens, and the doubt raised when it was found.
struct PlacedList {
  std::string symbol;
  std::size_t first = 0;
  std::size_t last = 0;
  bool bracketed = false;
  std::string doubt;
};

// What the steps of the generic reader share during one call.
struct ReaderState {
  std::vector<bool> used_tokens;
  ReadInputMap read_inputs;
  std::vector<FoundList> found_lists;  // in question order
  std::vector<QualifiedValue> qualified_values;
  std::vector<PlacedList> placed_lists;
  std::vector<std::size_t> unplaced_numbers;  // numbers the number inputs placed nowhere
};

// Replaces and returns the earlier value, if any.
std::optional<RawInput> put_input(ReadInputMap& map, const std::string& name, RawInput value);
std::optional<RawInput> take_input(ReadInputMap& map, const std::string& name);

}  // namespace qv::ask
