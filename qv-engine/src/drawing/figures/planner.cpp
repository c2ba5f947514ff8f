/*
 * Turns one solve result into at most four charts. figure_context condenses the result into
 * values, plotted series and an answer line, and build_figures then runs a Plan over that context
 * phase by phase. The phases share one evaluation budget and one list of finished figures, so
 * their order matters: what an earlier phase spends or draws decides what a later one may still
 * do. Answer labels met on the way are kept per key in a mutex-guarded map that outlives the
 * request, so that later requests start from the same colour order.
 */
#include "figures/planner.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "figures/axes.h"
#include "figures/budget.h"
#include "figures/discovery.h"
#include "figures/kinds.h"
#include "figures/svg.h"
#include "figures/sweep_plot.h"
#include "figures/text.h"
#include "figures/values.h"
#include "num/number_read.h"
#include "num/sigfig.h"
#include "text/utf8.h"

namespace qv::fig {
namespace {

// The procedure's primary output wins over the name the solve reports; solved_for counts only when
// the key names no procedure.
std::string main_name_of(const pack::Pack& pack, std::string_view key, const SolveResponse& result) {
  if (const pack::Procedure* procedure = pack::find_procedure(pack.procedures, key)) return procedure->primary;
  return result.solved_for.value_or("");
}

// Precondition: at least one value is a number, since `main` is dereferenced without a check;
// series_of tests this before calling. The named main value leads, or the first number when that
// name has none, and at most two more of the same unit join it.
std::vector<ValueRef> numeric_series(const std::vector<FigureValue>& values, const std::string& main_name) {
  const FigureValue* main = nullptr;
  for (const FigureValue& v : values) {
    if (is_number_value(v) && v.name == main_name) {
      main = &v;
      break;
    }
  }
  if (main == nullptr) {
    for (const FigureValue& v : values) {
      if (is_number_value(v)) {
        main = &v;
        break;
      }
    }
  }
  std::vector<ValueRef> series{ValueRef::whole(main->name)};
  // Without a real unit there is no sign that two values share a scale, so the main value is
  // plotted alone.
  if (main->unit.empty() || main->unit == "1") return series;
  const double m = std::fabs(*finite_json_number(main->value));
  for (const FigureValue& v : values) {
    if (series.size() >= 3) break;
    if (!is_number_value(v) || v.name == main->name || v.unit != main->unit) continue;
    // A zero on either side fails the test below, which also keeps the ratio from dividing by
    // zero. With m = 2, x = 50 gives 25 and joins, while x = 80 gives 40 and stays out.
    const double x = std::fabs(*finite_json_number(v.value));
    // Values of one unit but wildly different sizes would flatten each other.
    if (m > 0.0 && x > 0.0 && std::max(m / x, x / m) <= 30.0) series.push_back(ValueRef::whole(v.name));
  }
  return series;
}

// Takes the first usable array, trying the main value before the others. Usable means 1 to 6
// entries that all read as numbers; only the first 4 are plotted, so an array of 6 gives the
// entries 0 to 3.
std::vector<ValueRef> array_series(const std::vector<FigureValue>& values, const std::string& main_name) {
  std::vector<const FigureValue*> ordered;
  for (const FigureValue& v : values) {
    if (v.name == main_name) ordered.push_back(&v);
  }
  for (const FigureValue& v : values) {
    if (v.name != main_name) ordered.push_back(&v);
  }
  for (const FigureValue* v : ordered) {
    const JsonArray* items = v->value.as_array();
    if (items == nullptr || items->empty() || items->size() > 6) continue;
    if (!json_numbers_to_floats(*items)) continue;
    std::vector<ValueRef> series;
    for (std::size_t i = 0; i < items->size() && i < 4; ++i) series.push_back(ValueRef::entry(v->name, i));
    return series;
  }
  return {};
}

std::vector<ValueRef> series_of(const std::vector<FigureValue>& values, const std::string& main_name) {
  if (std::any_of(values.begin(), values.end(), is_number_value)) return numeric_series(values, main_name);
  return array_series(values, main_name);
}

std::optional<std::string> text_output_of(const std::vector<FigureValue>& values) {
  for (const FigureValue& v : values) {
    if (!short_value_label(v.value)) continue;
    // The second test matches "form" anywhere in the name, so a value called "formula" is skipped
    // as well as one called "normal_form".
    if (v.name.ends_with("_exact") || v.name.find("form") != std::string::npos) continue;
    return v.name;
  }
  return std::nullopt;
}

// The answer above a chart: the lead value's statement, joined by a second
// value's where both stand whole in the note; a statement is never cut for
// the sake of another.
std::string answer_text_of(const std::vector<FigureValue>& values, const std::vector<ValueRef>& series) {
  // Needs a non-empty list, which figure_context ensures by returning early. When the series holds
  // array entries or nothing, the first value stays the lead.
  const FigureValue* lead = &values.front();
  if (!series.empty() && !series.front().is_entry()) {
    for (const FigureValue& v : values) {
      if (v.name == series.front().name) {
        lead = &v;
        break;
      }
    }
  }
  const std::string a = value_statement(*lead).value_or("");
  const std::size_t a_chars = utf8_char_count(a);
  // Kept in order of preference: the loop at the end returns the first text that fits.
  std::vector<std::string> candidates;
  if (is_number_value(*lead)) {
    for (const FigureValue& v : values) {
      if (v.name == lead->name) continue;
      // With a lead this long no partner is looked for. Otherwise the first other value that has a
      // statement is the only one tried, even if it proves too long.
      if (a_chars > 34) break;
      std::optional<std::string> b = value_statement(v);
      if (!b) continue;
      // The limit leaves out the three characters of the separator: 30 + 25 = 55 is joined, 30 +
      // 26 = 56 is not.
      if (a_chars + utf8_char_count(*b) < 56) candidates.push_back(a + ";  " + *b);
      break;
    }
    candidates.push_back(a);
  } else {
    // A lead that is no number is paired with the first number that has a statement. If the pair
    // does not fit in either order, the number alone is preferred to the lead alone.
    for (const FigureValue& v : values) {
      if (v.name == lead->name || !is_number_value(v)) continue;
      std::optional<std::string> b = value_statement(v);
      if (!b) continue;
      if (a_chars + utf8_char_count(*b) < 61) candidates.push_back(a + ";  " + *b);
      candidates.push_back(*b + ";  " + a);
      candidates.push_back(*b);
      break;
    }
    candidates.push_back(a);
  }
  for (const std::string& text : candidates) {
    if (top_note_fits(text)) return text;
  }
  // Reached only when no candidate fits whole. The list cannot be empty, because both branches end
  // by adding the lead's own statement.
  return truncate_label(candidates.front(), 64);
}

}  // namespace

namespace {

// "27.77777777777778 m/s" as "27.7778 m/s": an input echoed in its unit with
// at most 6 significant digits; anything else as written.
std::string echoed_value(const std::string& text) {
  // The sign is split off before the digits are read, so number.end counts from behind it and both
  // cuts below add it back. For "-27.77777 m/s" the sign is 1 and the end 8, and the unit text
  // starts at 9.
  const std::size_t sign = text.starts_with('-') ? 1 : 0;
  const DecimalPrefix number = read_decimal_prefix(std::string_view(text).substr(sign));
  if (number.end == 0) return text;
  const std::optional<double> value = read_decimal_text(std::string_view(text).substr(0, sign + number.end));
  if (!value || !std::isfinite(*value)) return text;
  return format_significant(6, *value) + text.substr(sign + number.end);
}

}  // namespace

std::string figure_caption_suffix(std::span<const NamedInput> inputs) {
  if (inputs.empty()) return {};
  std::string listed;
  // Inputs after the eighth are left out of the caption without a mark, and each value is cut to
  // 28 characters, so that the sentence stays short.
  for (std::size_t i = 0; i < inputs.size() && i < 8; ++i) {
    if (i > 0) listed += ", ";
    std::optional<std::string> text = input_value_text(inputs[i].second);
    listed += inputs[i].first + " = " + (text ? truncate_label(echoed_value(*text), 28) : std::string("(list)"));
  }
  return " Your inputs: " + listed + ".";
}

std::string figure_id_stem(std::string_view key) {
  std::string stem(key);
  std::replace(stem.begin(), stem.end(), '_', '-');
  return stem;
}

namespace {

// floor(factor * n) as a count, saturating.
std::uint64_t scaled_count(double factor, std::uint64_t n) {
  return count_from_float(std::floor(factor * static_cast<double>(n)));
}

}  // namespace

// Takes 40% of what is left, but at least 9 points or all that remain, and at most 41. So 60 gives
// 24, 10 gives 9, 5 gives 5 and 200 gives 41; the result never exceeds n.
std::uint64_t first_sweep_points(std::uint64_t n) {
  return std::min<std::uint64_t>(41, std::max(std::min<std::uint64_t>(n, 9), scaled_count(0.4, n)));
}

// Takes 60% of the rest with the same floor of 9 and a cap of 29: 21 gives 12, 100 gives 29, and 4
// gives none because a later sweep needs 5 points.
std::optional<std::uint64_t> later_sweep_points(std::uint64_t n) {
  const std::uint64_t points = std::max(std::min<std::uint64_t>(n, 9), scaled_count(0.6, n));
  if (points < 5) return std::nullopt;
  return std::min<std::uint64_t>(points, 29);
}

namespace {

// One request's figures, drawn phase by phase.
struct Plan {
  // Both references are borrowed from build_figures and must outlive the plan.
  FigureBudget& budget;
  const FigureContext& context;
  // Inputs in the order they are tried. first_sweep empties the list when the budget allows no
  // evaluation, which also switches off grid and further_sweeps.
  std::vector<FigureInput> ranked;
  std::string stem;
  std::string suffix;
  std::vector<Figure> figures;

  // Reports whether the builder gave a body, not whether a figure was added: with four figures in
  // the list the body is dropped and the result is still true.
  bool wrap(std::optional<FigureBody> body) {
    const bool present = body.has_value();
    wrap_svg_figure(suffix, stem, figures, std::move(body));
    return present;
  }

  bool sweep(const FigureInput& input, std::uint64_t points) {
    return wrap(sweep_plot(budget, context, input, static_cast<std::size_t>(points)));
  }

  // The result doubles as the index of the next input for further_sweeps. A first input that gave
  // no chart returns 0 and is therefore tried again there, with a newly computed number of points.
  std::size_t first_sweep() {
    if (!can_evaluate(budget)) {
      ranked.clear();
      return 0;
    }
    if (ranked.empty()) return 0;
    return sweep(ranked.front(), first_sweep_points(remaining_evaluations(budget))) ? 1 : 0;
  }

  void candidate_figures() {
    // All seven builders run, from left to right, before any is chosen, so complex_roots_locus has
    // its turn at the budget even if its chart is not kept. The array order is the order of
    // preference, and at most two are passed on.
    std::optional<FigureBody> candidates[] = {
        network_figure(context),      plane_figure(context),      complex_roots_locus(budget, context, ranked),
        vector_output_figure(context), matrix_heat_map(context),  answer_bars(context, 2),
        letter_shift_bars(context),
    };
    int kept = 0;
    for (std::optional<FigureBody>& body : candidates) {
      if (kept == 2) break;
      if (body) kept += wrap(std::move(body)) ? 1 : 0;
    }
  }

  void grid() {
    // The grid shows a text output over two inputs, so the first must carry one, and neither may
    // be an array entry or a number inside a text.
    if (ranked.size() < 2 || !ranked[0].text_output) return;
    for (std::size_t i = 0; i < 2; ++i) {
      if (ranked[i].entry || ranked[i].text_number) return;
    }
    wrap(two_input_grid(budget, context, ranked[0], ranked[1]));
  }

  void further_sweeps(std::size_t drawn) {
    // `drawn` must be a valid index into `ranked` from here on, which the second test ensures.
    if (figures.size() >= 3 || ranked.size() <= drawn) return;
    std::optional<std::uint64_t> points = later_sweep_points(remaining_evaluations(budget));
    if (!points) return;
    if (sweep(ranked[drawn], *points) || drawn + 1 >= ranked.size() || figures.size() > 2) return;
    // Counted afresh, because the sweep that gave no chart may have used evaluations. Only this
    // one substitute is tried.
    points = later_sweep_points(remaining_evaluations(budget));
    if (points) sweep(ranked[drawn + 1], *points);
  }

  void value_bars() {
    if (figures.size() >= 2) return;
    // A fallback for requests with fewer than two figures so far. The calls with 1 in place of 2
    // run only while nothing at all has been drawn.
    wrap(same_unit_bars(context, 2));
    if (figures.empty()) wrap(answer_bars(context, 1));
    if (figures.empty()) wrap(same_unit_bars(context, 1));
  }
};

}  // namespace

namespace {

// Computations run on threads of their own; each copies the order at its start
// and adds what it met at its end.
struct CategoryMemory {
  std::mutex mutex;
  // The transparent comparator lets a string_view be looked up without building a string. Read and
  // write it only with `mutex` held.
  std::map<std::string, std::vector<std::string>, std::less<>> by_key;
};

CategoryMemory& category_memory() {
  // Built on the first call, which the language makes safe across threads, and kept until the
  // program ends.
  static CategoryMemory memory;
  return memory;
}

}  // namespace

std::vector<std::string> remembered_categories(std::string_view key) {
  CategoryMemory& memory = category_memory();
  const std::lock_guard lock(memory.mutex);
  const auto found = memory.by_key.find(key);
  // The copy is made while the lock is still held, so callers never hold a reference into the map.
  return found == memory.by_key.end() ? std::vector<std::string>{} : found->second;
}

// Only appends, so a stored label never changes its place and hence its colour. With A, B stored
// and A, C, B met, the order becomes A, B, C, even if another thread added B in the meantime.
void remember_categories(std::string_view key, const std::vector<std::string>& met) {
  if (met.empty()) return;
  CategoryMemory& memory = category_memory();
  const std::lock_guard lock(memory.mutex);
  auto found = memory.by_key.find(key);
  if (found == memory.by_key.end()) found = memory.by_key.emplace(std::string(key), std::vector<std::string>{}).first;
  for (const std::string& label : met)
    if (std::find(found->second.begin(), found->second.end(), label) == found->second.end())
      found->second.push_back(label);
}

std::optional<FigureContext> figure_context(const pack::Pack& pack, std::string_view key,
                                            std::span<const NamedInput> inputs, const SolveResponse& result) {
  FigureContext context;
  context.values = gather_figure_values(pack, key, result);
  // Must stay ahead of the steps below, since answer_text_of reads the first value unchecked.
  // Those steps also build on each other: the main name picks the series, and the series picks the
  // lead of the answer text.
  if (context.values.empty()) return std::nullopt;
  context.main_name = main_name_of(pack, key, result);
  context.series = series_of(context.values, context.main_name);
  context.text_output = text_output_of(context.values);
  context.answer_text = answer_text_of(context.values, context.series);
  context.input_specs = figure_input_specs(pack, key);
  // Only a view: the caller's inputs must live as long as the context.
  context.inputs = inputs;
  return context;
}

std::vector<Figure> build_figures(const pack::Pack& pack, std::string_view key, std::span<const NamedInput> inputs,
                                  const std::optional<std::string>& target, std::optional<std::uint64_t> budget_count,
                                  std::optional<double> ms, const std::optional<PriorSolve>& prior) {
  // The desktop sends at most 64 inputs; more are never read.
  if (inputs.size() > 64) inputs = inputs.first(64);
  FigureBudget budget = make_figure_budget(pack, key, target, budget_count, ms);
  // Declared outside the branch because `result` may point into it until the figures are done.
  std::optional<SolveResponse> own;
  const SolveResponse* result = nullptr;
  // A prior solve saves an evaluation, and its known cost is entered in the budget instead. A
  // prior with another outcome is ignored and the request is computed here.
  if (prior && prior->first.outcome == "SOLVED") {
    install_prior_cost(budget, prior->second);
    result = &prior->first;
  } else {
    own = budgeted_evaluate(budget, std::vector<NamedInput>(inputs.begin(), inputs.end()));
    if (!own) return {};
    result = &*own;
  }

  std::optional<FigureContext> prepared = figure_context(pack, key, inputs, *result);
  if (!prepared) return {};
  *prepared->category_order = remembered_categories(key);
  // The context is read-only for the builders, but category_order is a shared pointer, so they can
  // still append labels to the list it points to.
  const FigureContext& context = *prepared;

  Plan plan{budget, context, {}, figure_id_stem(key), figure_caption_suffix(inputs), {}};
  plan.ranked = discover_sweep_inputs(context, budget);

  // Runs first so that the best-ranked input gets its share of a budget the other builders have
  // not yet touched.
  const std::size_t drawn = plan.first_sweep();
  plan.wrap(choice_bars(budget, context));
  plan.wrap(truth_table_figure(budget, context));
  for (FigureBody& body : genotype_figures(budget, context)) plan.wrap(std::move(body));
  plan.candidate_figures();
  plan.grid();
  plan.further_sweeps(drawn);
  if (plan.figures.size() < 2) plan.wrap(text_prefix_figure(budget, context));
  plan.value_bars();
  // Comes after the last builder so that every label met is stored; the early returns above store
  // nothing.
  remember_categories(key, *context.category_order);
  // `figures` is a member, not a local variable, so without the move the finished documents would
  // be copied.
  return std::move(plan.figures);
}

}  // namespace qv::fig
