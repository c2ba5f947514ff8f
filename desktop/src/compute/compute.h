#pragma once
// One computation of a capability page: the form becomes a compute request
// (JSON text), the engine's answer a compute response (JSON text), and that a
// result with formatted rows, a title, assumptions and an explanation.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "compute/channel.h"
#include "compute/figure_view.h"
#include "data/form.h"
#include "data/model_document.h"
#include "engine/response.h"

namespace torvyn {

// What a worker computes: a copy of the page's form when the computation started.
using ComputeJob = CapabilityForm;

// The inputs of a form as a computation takes them: each row's value and
// unit as typed, and the quantity to find.
struct FormInputs {
  std::vector<std::pair<std::string, std::string>> rows;
  std::optional<std::string> target;
};
FormInputs form_inputs(const CapabilityForm& form);
// Whether the form holds the inputs still, compared without a copy of its texts.
bool holds_inputs(const CapabilityForm& form, const FormInputs& inputs);

struct ResultRow {
  std::string name;
  std::string meaning;
  std::string display_text;  // short form shown on the page
  std::string full_text;     // every digit, for copying
  std::string unit;          // empty for a dimensionless value
  std::string note;          // what explains the meaning, for its tooltip; may be empty
  // The value's tooltip: every digit, written as the result writes it, and
  // ending at a whole entry before the page's longest value text; with the
  // number of entries it leaves out.
  std::string hover_text;
  std::size_t hover_left_out = 0;
};

// The tooltip text of a value: its numbers with every digit but written as
// the result writes them (no ".0" on a whole number, ", " between entries);
// a list too long to show ends at a whole entry with "…" and counts the
// entries (its numbers and texts, at any depth) it leaves out.
struct HoverText {
  std::string text;
  std::size_t left_out = 0;
};
HoverText hover_text(const qv::JsonValue& value);

struct ComputeOutcome {
  std::string outcome;
  std::string message;
  std::vector<ResultRow> rows;
  std::string title;
  std::vector<std::string> assumptions;
  std::optional<std::string> explanation;
  double elapsed_ms = 0.0;
  bool solved = false;
};

struct Computed {
  ComputeOutcome outcome;
  std::string request;
  FormInputs inputs;  // what the outcome was computed for
  std::vector<FigureView> figures;
  std::uint64_t request_number = 0;
  bool dark = false;
};

struct Refigured {
  std::vector<FigureView> figures;
  std::uint64_t request_number = 0;
  bool dark = false;
};

// The one message type of the result channel.
using ComputeMessage = std::variant<Computed, Refigured>;
using ResultChannel = Channel<ComputeMessage>;
using ResultSender = ResultChannel::Sender;

// The model record of the computation (the model entry's accessor).
using ModelAccessor = const qv::pack::Pack& (*)();

// This thread's last SOLVED computation, for the figure step that follows it.
struct LastSolve {
  std::string key;  // the request's cache key
  qv::SolveResponse response;
  std::uint64_t work_steps = 0;
};
std::optional<LastSolve>& last_solve_cache();

// A typed form value as the explanation data holds it: a boolean for "true" or
// "false" in a boolean row, a number for a finite decimal text, else the text.
qv::JsonValue explanation_input_value(const std::string& type, std::string_view trimmed);

// The first of the standard and the short template that fills from the
// explanation data ({"inputs": ..., "outputs": ...}); an absent or empty
// template is passed over.
// A value as the page shows it: at most 1500 characters, then " …". Reads no
// further than that, however long the value.
std::string shown_value_text(std::string_view display_text);

std::optional<std::string> fill_templates(const Explain& templates, const qv::JsonValue& explanation_data);

// The compute request text of a job: {"key", "inputs", "target"}.
std::string compute_request_text(const ComputeJob& job);
// What a form left empty that it needs, in the form's words: "Fill in k0
// (optimum density k0), then press Compute."; empty when nothing is missing.
std::string missing_inputs_text(const ComputeJob& job);

// One whole computation; gives the outcome and the compute request text.
std::pair<ComputeOutcome, std::string> compute_capability(const ModelEntry& entry, const ComputeJob& job);

// The computation a worker runs: `compute_capability`, or in tests one that
// waits for the test.
using ComputeStep = std::function<std::pair<ComputeOutcome, std::string>(const ModelEntry&, const ComputeJob&)>;

// The thread body of one computation started by a page: computes, draws the
// figures of a solved result, sends one Computed message naming the inputs it
// computed and asks for a repaint.
// `figure_scale`: the figures' pixels per point, as the page shows them.
void compute_worker(const ModelEntry& entry, ComputeJob job, std::uint64_t request_number, bool dark,
                    float figure_scale, ResultSender sender, std::function<void()> repaint);
// The same with the computation given.
void compute_worker_with(const ComputeStep& compute, const ModelEntry& entry, ComputeJob job,
                         std::uint64_t request_number, bool dark, float figure_scale, ResultSender sender,
                         std::function<void()> repaint);

}  // namespace torvyn
