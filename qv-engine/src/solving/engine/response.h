#pragma once
// The answer of every solve: outcome code, message, the computed values and
// the descriptive fields of the procedure, with its compact JSON form.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/value.h"
#include "native/native.h"
#include "pack/pack.h"
#include "text/shared_text.h"

namespace qv {

// An input as the solve read it; never written to JSON.
struct GivenInput {
  std::string name;
  std::string unit;
  double value = 0.0;  // SI value; NaN for a text input
  std::string text;    // the text of a text input, else empty
  bool operator==(const GivenInput&) const = default;
};

// A number input in SI units.
struct SiValue {
  std::string symbol;
  double value = 0.0;
  bool operator==(const SiValue&) const = default;
};

// One computed output with the unit of its kind.
using OutputValue = OutputRecord;

using SiList = std::vector<SiValue>;

// Fields in the order of the JSON form.
struct SolveResponse {
  std::string outcome;
  std::string message;
  std::optional<double> value;  // only when SOLVED with a finite number
  std::optional<std::string> unit;
  std::optional<std::string> solved_for;
  SiList si;
  std::vector<OutputValue> values;  // only when SOLVED
  std::optional<std::string> target;
  // The texts of the procedure or relation, shared with it and with every
  // other answer of it.
  SharedText phrase;
  SharedTexts assumptions;
  SharedText name;
  SharedText equation;
  std::vector<GivenInput> given;
};

inline constexpr std::string_view kEngineDefectMessage =
    "Internal error: this is a defect in the engine, not a property of your question. "
    "Please report it with the question.";
inline constexpr std::string_view kCheckFailedMessage =
    "I computed a value but it did not pass the checks, so I am not showing it.";

// Outcome and message only.
SolveResponse make_failure_response(std::string outcome, std::string message);
// "{name}: {message}." with the si list and the primary symbol.
SolveResponse invalid_input_response(const pack::Procedure& procedure, const SiList& si, std::string_view message);
SolveResponse internal_error_response();

// The unit text of a quantity kind; empty for "number" and unknown kinds.
std::string kind_unit(const pack::Pack& pack, std::string_view kind);

std::vector<OutputValue> collect_native_outputs(std::vector<OutputRecord>&& records,
                                                const pack::Procedure& procedure, const pack::Pack& pack);
// The same with the procedure's output kinds already resolved.
std::vector<OutputValue> collect_native_outputs(std::vector<OutputRecord>&& records,
                                                const pack::Procedure& procedure,
                                                const std::vector<pack::KindUse>& output_kinds);

// The answer for computed values: SOLVED when the check value is at most
// 1e-9, else the check-failed INTERNAL_ERROR that hides the values.
SolveResponse finish_response(const pack::Procedure& procedure, std::vector<OutputValue>&& values, SiList&& si,
                              const std::vector<std::string>& number_order, double check,
                              const std::map<std::string, double>& si_values,
                              const std::map<std::string, std::string>& text_inputs, const pack::Pack& pack);
// The same from the parts a solve has built: the `given` list and the unit
// of the primary output.
SolveResponse finish_response(const pack::Procedure& procedure, std::vector<OutputValue>&& values, SiList&& si,
                              std::vector<GivenInput>&& given, double check, std::string_view primary_unit);

SolveResponse clone_solve_response(const SolveResponse& response);

// Makes the output a question asked for the answer's headline (value, unit,
// solved-for symbol, target and phrase) and its first value; the other values
// keep their order. A symbol that names no computed value changes nothing, so
// an unsolved answer stays as it is.
void lead_with_output(SolveResponse& response, const pack::Procedure& procedure, std::string_view symbol);

// The compact JSON object of a response (the `given` list is left out).
std::string solve_response_json(const SolveResponse& response);

// Writes the "assumptions" member: a comma first unless it opens the object.
void serialize_assumptions_field(std::string& out, const std::vector<std::string>& assumptions, bool first_member);

}  // namespace qv
