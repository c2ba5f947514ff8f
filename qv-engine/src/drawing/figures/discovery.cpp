/*
 * Finds the inputs of a solved request whose change moves the answer, and ranks them. Candidates
 * are gathered from the inputs without solving anything, then cut to what the budget can afford.
 * Each one is tried with groups of changed values through budgeted_evaluate, and the responses are
 * compared with the values in the context. An accepted candidate records the kind of sweep that
 * worked and the outputs to follow. All candidates draw on the same budget, so those probed first
 * leave less for the rest.
 */
#include "figures/discovery.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "figures/axes.h"
#include "figures/bool_text.h"
#include "figures/sweep_range.h"
#include "figures/text.h"
#include "figures/values.h"
#include "num/float_text.h"
#include "num/number_read.h"
#include "text/ascii.h"
#include "text/text_util.h"

namespace qv::fig {

// Splits a text into a leading number and whatever follows it: "2.5 kW" gives 2.5 and "kW". The
// second part is not checked to be a unit.
std::optional<std::pair<double, std::string>> parse_number_text(std::string_view text) {
  const std::string replaced = replace_minus_signs(trim_white_space(text));
  std::string_view t = replaced;
  std::size_t at = 0;
  if (at < t.size() && (t[at] == '+' || t[at] == '-')) ++at;
  const std::size_t run_start = at;
  while (at < t.size() && (is_ascii_digit(t[at]) || t[at] == '.')) ++at;
  if (at == run_start) return std::nullopt;
  if (at < t.size() && (t[at] == 'e' || t[at] == 'E')) {
    std::size_t e = at + 1;
    if (e < t.size() && (t[e] == '+' || t[e] == '-')) ++e;
    // The letter e belongs to the number only if digits follow: "1e3 m" is 1000 with "m", but
    // "3eV" is 3 with "eV".
    if (e < t.size() && is_ascii_digit(t[e])) {
      while (e < t.size() && is_ascii_digit(t[e])) ++e;
      at = e;
    }
  }
  // The scan accepts any mix of digits and points, so read_decimal_text has the last word on
  // whether it is a number.
  std::optional<double> x = read_decimal_text(t.substr(0, at));
  if (!x || !std::isfinite(*x)) return std::nullopt;
  std::string rest(trim_white_space(t.substr(at)));
  // A rest that begins with an operator or bracket means an expression such as "2*3", whose first
  // number is not the input's value.
  if (!rest.empty() && std::string_view("(*+-/^").find(rest.front()) != std::string_view::npos) return std::nullopt;
  return std::pair{*x, std::move(rest)};
}

namespace {

constexpr std::size_t kMaxCandidates = 10;

// The lists stand in order of preference: b fills the places that a leaves, and c is used only
// when both are empty.
struct Lists {
  std::vector<FigureInput> a;  // numbers and integers
  std::vector<FigureInput> b;  // vector entries and numbers inside texts
  std::vector<FigureInput> c;  // matrix cells
};

FigureInput base_candidate(const FigureInputSpec& spec) {
  FigureInput in;
  in.name = spec.name;
  in.label = spec.label.empty() ? spec.name : spec.label;
  return in;
}

void number_candidate(const FigureInputSpec& spec, const RawInput& raw, bool integer, Lists& lists) {
  std::optional<std::string> text = input_value_text(raw);
  if (!text) return;
  std::optional<std::pair<double, std::string>> number = parse_number_text(*text);
  if (!number) return;
  FigureInput in = base_candidate(spec);
  in.value = number->first;
  in.lower = spec.lower;
  in.upper = spec.upper;
  if (integer) {
    // An integer must stand alone, without a unit. Up to 1e15 a double holds every whole number
    // exactly, so stepping by one stays exact.
    if (!number->second.empty() || std::floor(in.value) != in.value || std::fabs(in.value) > 1e15) return;
    in.integer = true;
  } else {
    // request_unit keeps just what the user wrote, while unit falls back on the input's declared
    // unit.
    in.request_unit = number->second;
    in.unit = number->second.empty() ? spec.unit : number->second;
  }
  lists.a.push_back(std::move(in));
}

// Offers up to six entries of a vector of at most 64. Each candidate carries the full vector along
// with its own index, so one entry can vary while the others stay.
void vector_candidates(const FigureInputSpec& spec, const RawInput& raw, Lists& lists) {
  const std::optional<InputValue> value = coerced_input(spec, raw);
  const InputVector* vector = value ? std::get_if<InputVector>(&*value) : nullptr;
  if (vector == nullptr || vector->empty() || vector->size() > 64) return;
  for (std::size_t i = 0; i < vector->size() && i < 6; ++i) {
    FigureInput in = base_candidate(spec);
    in.entry = true;
    in.index = i;
    in.value = (*vector)[i];
    in.entries = *vector;
    in.label = in.label + ", entry " + std::to_string(i + 1);
    in.unit = spec.unit;
    lists.b.push_back(std::move(in));
  }
}

// Offers up to four cells of a matrix of at most 400. The cells are stored row by row, with the
// width taken from the first row: with 3 columns, index 3 is row 2, column 1.
void matrix_candidates(const FigureInputSpec& spec, const RawInput& raw, Lists& lists) {
  const std::optional<InputValue> value = coerced_input(spec, raw);
  const InputMatrix* matrix = value ? std::get_if<InputMatrix>(&*value) : nullptr;
  if (matrix == nullptr || matrix->empty()) return;
  const std::size_t columns = matrix->front().size();
  if (columns == 0 || matrix->size() * columns > 400) return;
  std::vector<double> cells;
  for (const InputVector& row : *matrix) cells.insert(cells.end(), row.begin(), row.end());
  for (std::size_t i = 0; i < cells.size() && i < 4; ++i) {
    FigureInput in = base_candidate(spec);
    in.entry = true;
    in.index = i;
    in.columns = columns;
    in.value = cells[i];
    in.entries = cells;
    in.label = in.label + ", row " + std::to_string(i / columns + 1) + " column " + std::to_string(i % columns + 1);
    in.unit = spec.unit;
    lists.c.push_back(std::move(in));
  }
}

// Offers the first two whole numbers found in a text, such as a count inside a formula, and
// remembers their byte positions for the later replacement.
void text_number_candidates(const FigureInputSpec& spec, const RawInput& raw, Lists& lists) {
  std::optional<std::string> text = input_value_text(raw);
  if (!text || text->size() > 400) return;
  // The digits 0 and 1 in these texts are truth values and not quantities to vary.
  if (parse_assignments(*text) || parse_bool_formula(*text)) return;
  const std::string& t = *text;
  int taken = 0;
  std::size_t at = 0;
  while (at < t.size() && taken < 2) {
    if (!is_ascii_digit(t[at])) {
      ++at;
      continue;
    }
    const std::size_t start = at;
    while (at < t.size() && is_ascii_digit(t[at])) ++at;
    const bool after_point = start > 0 && t[start - 1] == '.';
    const bool before_fraction = at + 1 < t.size() && t[at] == '.' && is_ascii_digit(t[at + 1]);
    // Both halves of a decimal are skipped: in "3.14" the 3 has a fraction after it and the 14 a
    // point before it. The limit of six digits also keeps std::stoll in range. The position has
    // already passed the run, so continue cannot loop forever.
    if (after_point || before_fraction || at - start > 6) continue;
    FigureInput in = base_candidate(spec);
    in.integer = true;
    // A minus sign in front is not part of the run, so the number itself starts at zero or above.
    in.lower = 0.0;
    in.value = static_cast<double>(std::stoll(t.substr(start, at - start)));
    in.text_number = TextNumber{t, start, at};
    in.label = "the number " + std::to_string(static_cast<long long>(in.value)) + " in " + spec.name + " (" +
               truncate_label(t, 24) + ")";
    lists.b.push_back(std::move(in));
    ++taken;
  }
}

// Fills ten places: plain numbers in request order first, then up to eight vector entries and text
// numbers. Nine plain numbers leave room for one of those, ten for none.
std::vector<FigureInput> gather_candidates(const FigureContext& context) {
  Lists lists;
  for (const NamedInput& named : context.inputs) {
    const FigureInputSpec* spec = find_input_spec(context, named.first);
    if (spec == nullptr) continue;
    const std::string& type = spec->type_word;
    if (type == "number") number_candidate(*spec, named.second, false, lists);
    else if (type == "integer") number_candidate(*spec, named.second, true, lists);
    else if (type == "vector") vector_candidates(*spec, named.second, lists);
    else if (type == "matrix") matrix_candidates(*spec, named.second, lists);
    else if (type == "text") text_number_candidates(*spec, named.second, lists);
  }
  std::vector<FigureInput> out = std::move(lists.a);
  if (out.size() <= 9) {
    const std::size_t take = std::min({kMaxCandidates - out.size(), std::size_t{8}, lists.b.size()});
    out.insert(out.end(), lists.b.begin(), lists.b.begin() + static_cast<std::ptrdiff_t>(take));
  }
  if (out.size() > kMaxCandidates) out.resize(kMaxCandidates);
  if (out.empty()) {
    out = std::move(lists.c);
    if (out.size() > kMaxCandidates) out.resize(kMaxCandidates);
  }
  return out;
}

// Lists the distinct node names of all edge inputs in order of first appearance, up to 200.
std::vector<std::string> node_names(const FigureContext& context) {
  std::vector<std::string> names;
  auto add = [&](const std::string& name) {
    if (names.size() < 200 && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  for (const NamedInput& named : context.inputs) {
    const FigureInputSpec* spec = find_input_spec(context, named.first);
    if (spec == nullptr || spec->type_word != "edges") continue;
    const std::optional<InputValue> value = coerced_input(*spec, named.second);
    const InputEdges* edges = value ? std::get_if<InputEdges>(&*value) : nullptr;
    if (edges == nullptr) continue;
    for (const InputEdge& edge : *edges) {
      add(edge.u);
      add(edge.v);
    }
  }
  return names;
}

// A node number written in a number field names a node; it is no quantity.
bool is_identifier(const FigureContext& context, const FigureInput& in, const std::vector<std::string>& nodes) {
  // The bound on the magnitude must come before the cast below, as converting a larger double to
  // long long is undefined.
  if (nodes.empty() || std::floor(in.value) != in.value || std::fabs(in.value) > 9.2e18) return false;
  const FigureInputSpec* spec = find_input_spec(context, in.name);
  // Inputs declared as integers, and numbers inside texts, are not tested: a count may well equal
  // a node's number by chance.
  if (spec == nullptr || (spec->type_word != "number" && spec->type_word != "vector")) return false;
  const std::string text = std::to_string(static_cast<long long>(in.value));
  return std::find(nodes.begin(), nodes.end(), text) != nodes.end();
}

// Uses the context's series if it starts with a whole value. If it is empty or starts with an
// entry, up to twelve numeric outputs are watched in its place, and accept_set decides later what
// the figure follows.
std::vector<ValueRef> track_list(const FigureContext& context) {
  if (!context.series.empty() && !context.series.front().is_entry()) return context.series;
  std::vector<ValueRef> refs;
  for (const FigureValue& v : context.values) {
    if (refs.size() == 12) break;
    if (is_number_value(v)) refs.push_back(ValueRef::whole(v.name));
  }
  return refs;
}

// The outputs whose text labels a probe watches: the text output first.
std::vector<std::string> label_outputs(const FigureContext& context) {
  std::vector<std::string> names;
  auto add = [&](const std::string& name) {
    if (names.size() < 4 && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  if (context.text_output) add(*context.text_output);
  for (const FigureValue& v : context.values) {
    const bool exact = v.name.size() >= 6 && v.name.ends_with("_exact");
    if (!exact && short_value_label(v.value)) add(v.name);
  }
  return names;
}

// Leaves the order as it is and, where few evaluations remain, fixes the sample points in advance.
void rank_without_probing(std::vector<FigureInput>& candidates, const FigureBudget& budget) {
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    FigureInput& in = candidates[i];
    if (!in.integer && in.value != 0.0 && remaining_evaluations(budget) < 6) {
      // Two points, 30% to either side: a value of 10 is sampled at 7 and 13.
      in.samples = std::vector<double>{0.7 * in.value, 1.3 * in.value};
    }
    const bool whole_integer = in.integer && !in.entry && !in.text_number && in.value >= 16.0;
    if (i == 0 && whole_integer && remaining_evaluations(budget) <= 2) {
      const double floor_value = in.lower.value_or(0.0);
      std::vector<double> samples;
      // Fractions below one keep the samples under the entered value. For 64 they are 32, 16, 48,
      // 8, 24, 4, 56 and 2; for smaller values some round to the same number and are dropped.
      for (double f : {0.5, 0.25, 0.75, 0.125, 0.375, 0.0625, 0.875, 0.03125}) {
        const double x = static_cast<double>(round_to_int64(f * in.value));
        if (x >= floor_value && x < in.value && std::find(samples.begin(), samples.end(), x) == samples.end()) {
          samples.push_back(x);
        }
      }
      in.samples = std::move(samples);
      in.logarithmic = true;
    }
  }
}

// Says which kind of sweep a probe set stands for; accept_set turns it into the flags of the
// input.
enum class ProbeClass { Default, Symmetric, Logarithmic, IntegerSteps };

struct ProbeSet {
  std::optional<double> step;
  std::vector<double> values;
  ProbeClass cls = ProbeClass::Default;
};

// Lists the groups of values to try. The order matters, since probe_candidate stops at the first
// group that moves the answer, so the plain pairs come before the special ones.
std::vector<ProbeSet> probe_sets(const FigureInput& in) {
  const double v = in.value;
  const bool whole = !in.entry;
  std::vector<ProbeSet> sets;
  auto pair = [&](double a, double b) { sets.push_back(ProbeSet{std::nullopt, {a, b}, ProbeClass::Default}); };
  if (in.integer) {
    // For 10 the distance d is 4, so 6 and 14 are tried first, then 9 and 11, 8 and 12, and so on.
    const double d = std::max(1.0, static_cast<double>(round_to_int64(0.4 * std::fabs(v))));
    for (double k : {d, 1.0, 2.0, 3.0, 4.0, 6.0}) pair(v - k, v + k);
  } else if (v != 0.0) {
    // The pairs close in from 40% to 1%, so an input that is solvable just near its value still
    // gets a chance.
    pair(0.6 * v, 1.4 * v);
    pair(0.9 * v, 1.1 * v);
    pair(0.99 * v, 1.01 * v);
  } else {
    pair(-0.5, 0.5);
    pair(-0.05, 0.05);
  }
  // Applies to multiples of 0.5 up to 50 in size. A value of 1.5 is tried at 1 and 2, then at 0.5
  // and 2.5, and the step that works is kept for the sweep.
  if (std::fabs(v) <= 50.0 && std::floor(2.0 * v) == 2.0 * v && whole && !in.text_number) {
    sets.push_back(ProbeSet{0.5, {v - 0.5, v + 0.5}, ProbeClass::Default});
    sets.push_back(ProbeSet{1.0, {v - 1.0, v + 1.0}, ProbeClass::Default});
  }
  if (!in.integer) {
    // The distance is twice the magnitude, so one of the two values is the input with its sign
    // reversed: 5 gives -5 and 15. Zero gives -3 and 3.
    const double d = v == 0.0 ? 3.0 : 2.0 * std::fabs(v);
    sets.push_back(ProbeSet{std::nullopt, {v - d, v + d}, ProbeClass::Symmetric});
    // A logarithmic range needs a positive value; matrix cells are left out.
    if (v > 0.0 && !in.text_number && !in.columns) {
      sets.push_back(ProbeSet{std::nullopt, {v / 10.0, 10.0 * v, v / 3.0, 3.0 * v}, ProbeClass::Logarithmic});
    }
  }
  if (in.integer && std::fabs(v) >= 10.0 && whole && !in.text_number) {
    ProbeSet steps{std::nullopt, {}, ProbeClass::IntegerSteps};
    // Walks outwards one by one, up to 40 on each side, for inputs that are solvable only at
    // certain integers. probe_candidate ends the walk after eight solved values.
    for (int k = 1; k <= 40; ++k) {
      steps.values.push_back(v - k);
      steps.values.push_back(v + k);
    }
    sets.push_back(std::move(steps));
  }
  return sets;
}

// Holds references to locals of discover_sweep_inputs, so it must not outlive that call.
// base_labels runs parallel to label_names.
struct Probe {
  const FigureContext& context;
  FigureBudget& budget;
  const std::vector<std::string>& label_names;
  std::vector<std::optional<std::string>> base_labels;
};

struct SetScore {
  double score = 0.0;
  std::vector<double> changes;          // per tracked value, -1 when never comparable
  std::vector<bool> labels_changed;     // per label output
};

// Measures how far the responses lie from the context's values. The score is the largest relative
// change of a tracked output, plus 1 if a label changed, so a changed label ranks at least level
// with any change in numbers alone. Without responses the score is 0.
SetScore score_set(const Probe& probe, const FigureInput& in, const std::vector<std::vector<FigureValue>>& responses) {
  SetScore s;
  s.changes.assign(in.tracked.size(), -1.0);
  s.labels_changed.assign(probe.label_names.size(), false);
  for (std::size_t t = 0; t < in.tracked.size(); ++t) {
    std::optional<double> b = is_finite_number_value(probe.context.values, in.tracked[t]);
    if (!b) continue;
    for (const std::vector<FigureValue>& values : responses) {
      std::optional<double> a = is_finite_number_value(values, in.tracked[t]);
      if (!a) continue;
      // Dividing by the sum of the magnitudes keeps the change between 0 and 1: 10 to 15 gives
      // 0.2, and a reversed sign gives 1. The tiny term avoids 0 / 0 when both are zero.
      const double change = std::fabs(*a - *b) / (std::fabs(*a) + std::fabs(*b) + 1e-300);
      s.changes[t] = std::max(s.changes[t], change);
    }
    s.score = std::max(s.score, s.changes[t]);
  }
  bool any_label = false;
  for (std::size_t k = 0; k < probe.label_names.size(); ++k) {
    for (const std::vector<FigureValue>& values : responses) {
      // A label that appears or disappears also counts as changed, since the optionals are
      // compared.
      if (current_value_label(values, probe.label_names[k]) != probe.base_labels[k]) s.labels_changed[k] = true;
    }
    any_label = any_label || s.labels_changed[k];
  }
  if (any_label) s.score += 1.0;
  return s;
}

// Writes the outcome of a successful set into the input: the kind of sweep, the step, the outputs
// to follow and the label to show.
void accept_set(const Probe& probe, FigureInput& in, const ProbeSet& set, const SetScore& s) {
  in.symmetric = set.cls == ProbeClass::Symmetric;
  in.logarithmic = set.cls == ProbeClass::Logarithmic;
  in.integer_steps = set.cls == ProbeClass::IntegerSteps;
  if (set.step) in.step = set.step;
  const std::vector<ValueRef>& series = probe.context.series;
  bool main_changed = false;
  if (!series.empty()) {
    for (std::size_t t = 0; t < in.tracked.size(); ++t) {
      if (in.tracked[t] == series.front() && s.changes[t] > 1e-9) main_changed = true;
    }
  }
  // If the main quantity moved, the whole series is followed. A series that starts with an entry
  // is followed in any case, because track_list watched other outputs in its place and its own
  // change is unknown here.
  if (!series.empty() && (main_changed || series.front().is_entry())) {
    in.tracked = series;
  } else {
    std::optional<std::size_t> best;
    for (std::size_t t = 0; t < in.tracked.size(); ++t) {
      // Otherwise the output that moved most is followed, the later one on a tie. The list stays
      // empty if only a label changed.
      if (s.changes[t] > 1e-9 && (!best || s.changes[t] >= s.changes[*best])) best = t;
    }
    std::vector<ValueRef> tracked;
    if (best) tracked.push_back(in.tracked[*best]);
    in.tracked = std::move(tracked);
  }
  in.text_output = probe.context.text_output;
  for (std::size_t k = 0; k < probe.label_names.size(); ++k) {
    if (s.labels_changed[k]) {
      in.text_output = probe.label_names[k];
      break;
    }
  }
}

// Probes one candidate; its rank key when some probe set moves the answer.
std::optional<double> probe_candidate(const Probe& probe, FigureInput& in) {
  const auto [lo, hi] = sweep_range(in);
  int attempted = 0;
  for (const ProbeSet& set : probe_sets(in)) {
    // Stops while up to two evaluations remain. The long integer walk repeats this check before
    // each value.
    if (remaining_evaluations(probe.budget) < 3) break;
    // After 14 attempts the integer walk is the one set that still gets its turn.
    if (attempted >= 14 && set.cls != ProbeClass::IntegerSteps) break;
    std::vector<std::vector<FigureValue>> responses;
    int solved = 0;
    for (double x : set.values) {
      if (set.cls == ProbeClass::IntegerSteps) {
        if (solved >= 8 || remaining_evaluations(probe.budget) < 3) break;
        // Values outside the declared limits are skipped without ending the walk, so it can go on
        // along the other side.
        if ((in.lower && x < *in.lower) || (in.upper && x > *in.upper)) continue;
      } else if (in.integer && (x < lo || x > hi || x == in.value)) {
        continue;
      }
      ++attempted;
      std::optional<SolveResponse> response =
          budgeted_evaluate(probe.budget, substitute_sample(probe.context.inputs, in, x));
      // A failed run still counts as an attempt but gives nothing to compare.
      if (!response) continue;
      ++solved;
      responses.push_back(gather_figure_values(*probe.budget.pack, probe.budget.key, *response));
    }
    SetScore s = score_set(probe, in, responses);
    // The first set that moves the answer decides the rank; later sets are not tried.
    if (s.score > 1e-9) {
      accept_set(probe, in, set, s);
      return s.score;
    }
  }
  return std::nullopt;
}

}  // namespace

// Spends no evaluations. The node names are collected from all inputs first, because a number that
// names a node may stand before the edges in the request.
std::vector<FigureInput> sweep_candidates(const FigureContext& context) {
  std::vector<FigureInput> candidates = gather_candidates(context);
  const std::vector<std::string> nodes = node_names(context);
  std::erase_if(candidates, [&](const FigureInput& in) { return is_identifier(context, in, nodes); });
  return candidates;
}

// Returns the inputs worth sweeping, strongest first. The list is empty when no probe moves the
// answer.
std::vector<FigureInput> discover_sweep_inputs(const FigureContext& context, FigureBudget& budget) {
  std::vector<FigureInput> candidates = sweep_candidates(context);
  const std::uint64_t n = remaining_evaluations(budget);
  // Allows one candidate per ten evaluations and at least one: 57 remaining keep 5. The cut falls
  // on the end of the list, so vector entries go before plain numbers.
  const std::uint64_t keep = std::max<std::uint64_t>(1, n / 10);
  if (candidates.size() > keep) candidates.resize(static_cast<std::size_t>(keep));

  const std::vector<ValueRef> tracked = track_list(context);
  for (FigureInput& in : candidates) {
    in.tracked = tracked;
    in.text_output = context.text_output;
  }
  // Too few evaluations to probe and still draw a figure, so the candidates are returned in
  // gathering order.
  if (remaining_evaluations(budget) < 10) {
    rank_without_probing(candidates, budget);
    return candidates;
  }

  const std::vector<std::string> names = label_outputs(context);
  Probe probe{context, budget, names, {}};
  // This must be filled before the first probe and in the order of names, since score_set reads
  // both lists with the same index.
  for (const std::string& name : names) probe.base_labels.push_back(current_value_label(context.values, name));

  std::vector<std::pair<double, FigureInput>> accepted;
  for (FigureInput& in : candidates) {
    if (remaining_evaluations(budget) < 3) break;
    if (std::optional<double> key = probe_candidate(probe, in)) accepted.emplace_back(*key, std::move(in));
  }
  // A stable sort keeps the gathering order among equal scores, so plain numbers stay ahead of
  // vector entries.
  std::stable_sort(accepted.begin(), accepted.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<FigureInput> ranked;
  ranked.reserve(accepted.size());
  for (auto& [key, in] : accepted) ranked.push_back(std::move(in));
  return ranked;
}

}  // namespace qv::fig
