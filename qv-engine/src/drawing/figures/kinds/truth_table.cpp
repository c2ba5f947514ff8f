// The truth-table figure: the answer for every combination of true and false
// of the variables written in the text inputs, as a table or a Karnaugh map.
#include <algorithm>
#include <cstdint>
#include <functional>

#include "figures/bool_text.h"
#include "figures/kinds.h"
#include "figures/kinds/common.h"
#include "figures/kinds/truth_drawing.h"
#include "figures/text.h"
#include "figures/values.h"

namespace qv::fig {

namespace {

using Cell = std::optional<double>;

// The occurrences are offsets into this very text, so the two must stay together; rewriting also
// relies on them being in ascending order.
struct FormulaInput {
  std::string name;
  std::string text;
  std::vector<VariableOccurrence> occurrences;
};

// A finite number, or 1 / 0 for a boolean; nothing for anything else.
Cell cell_value(const JsonValue& value) {
  if (std::optional<bool> b = value.as_bool()) return *b ? 1.0 : 0.0;
  if (value.is_number()) return finite_json_number(value);
  return std::nullopt;
}

// An empty cell counts as not true, so failed rows never add to the totals in the captions.
bool is_true_cell(const Cell& c) { return c && *c != 0.0; }

// The main output when it qualifies, else the first value that does.
const FigureValue* chosen_output(const FigureContext& context, bool (*qualifies)(const JsonValue&)) {
  // The returned pointer points into context.values and is valid only as long as those are.
  const FigureValue* main = value_named(context.values, context.main_name);
  if (main != nullptr && qualifies(main->value)) return main;
  for (const FigureValue& v : context.values) {
    if (qualifies(v.value)) return &v;
  }
  return nullptr;
}

bool is_answer_cell(const JsonValue& value) { return value.is_bool() || finite_json_number(value).has_value(); }
bool is_boolean(const JsonValue& value) { return value.is_bool(); }

// One evaluation, the named output read as a cell.
Cell evaluate_cell(FigureBudget& budget, const std::vector<NamedInput>& inputs, std::string_view output) {
  // No response, no value of that name, and a value that is neither boolean nor a finite number
  // all end as an empty cell; callers can't tell them apart.
  std::optional<SolveResponse> response = budgeted_evaluate(budget, inputs);
  if (!response) return std::nullopt;
  const std::vector<FigureValue> values = gather_figure_values(*budget.pack, budget.key, *response);
  const FigureValue* found = value_named(values, output);
  return found != nullptr ? cell_value(found->value) : std::nullopt;
}

// Must keep the same bit order as the drawings, or computed cells would appear beside the wrong
// assignment.
bool bit_of(std::uint64_t row, std::size_t n, std::size_t i) { return ((row >> (n - 1 - i)) & 1u) != 0; }

// Every spelling other than these three reads as false; case is ignored.
bool is_true_literal(std::string_view literal) {
  const std::string lower = ascii_lower(literal);
  return lower == "1" || lower == "t" || lower == "true";
}

// The literal of a truth value in the form the user wrote: 1/0, t/f or true/false.
std::string literal_like(std::string_view written, bool value) {
  // Only the form is kept, not the case: a written TRUE is replaced by true or false in lower
  // case.
  const std::string lower = ascii_lower(written);
  if (lower == "0" || lower == "1") return value ? "1" : "0";
  if (lower == "f" || lower == "t") return value ? "t" : "f";
  return value ? "true" : "false";
}

std::size_t true_cells(std::span<const Cell> cells) {
  return static_cast<std::size_t>(std::count_if(cells.begin(), cells.end(), is_true_cell));
}

std::size_t present_cells(std::span<const Cell> cells) {
  return static_cast<std::size_t>(
      std::count_if(cells.begin(), cells.end(), [](const Cell& c) { return c.has_value(); }));
}

std::string drawing(std::span<const std::string> variables, std::span<const TruthColumn> columns,
                    std::optional<std::uint64_t> ring, std::string_view note) {
  if (variables.size() <= 4) return draw_truth_table(variables, columns, ring, note);
  // The map has room for one answer per cell, so only the last column is drawn and the list must
  // not be empty.
  return draw_karnaugh_map(variables, columns.back().cells, ring, note);
}

// Computes the output for every truth pattern of the assigned names by replacing only the value
// parts of one input; names, separators and spacing stay as written. Gives nothing when the budget
// can't cover all rows or when too few of them yield a value.
std::optional<FigureBody> assignment_figure(FigureBudget& budget, const FigureContext& context,
                                            const FigureValue& output, const NamedText& input,
                                            const std::vector<Assignment>& list) {
  const std::size_t n = list.size();
  const std::uint64_t rows = std::uint64_t{1} << n;
  // The user's own row needs no evaluation, so three assignments, with 8 rows, pass with 7
  // evaluations left.
  if (remaining_evaluations(budget) + 1 < rows) return std::nullopt;

  std::vector<std::string> variables;
  std::uint64_t user_row = 0;
  for (const Assignment& a : list) {
    variables.push_back(a.name);
    const std::string_view literal = std::string_view(input.text).substr(a.value_start, a.value_end - a.value_start);
    // Builds the index from the highest bit down: values 1, 0, 1 take it through 1 and 2 to row 5,
    // the order that bit_of reads.
    user_row = user_row * 2 + (is_true_literal(literal) ? 1 : 0);
  }

  TruthColumn column{output.name, std::vector<Cell>(rows)};
  for (std::uint64_t r = 0; r < rows; ++r) {
    // This row is the request as entered, so its answer is taken from the output at hand and costs
    // no budget.
    if (r == user_row) {
      column.cells[r] = cell_value(output.value);
      continue;
    }
    std::string text;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const Assignment& a = list[i];
      // Copies the stretch between the previous value and this one, then writes the new value. For
      // a=1, b=0 and row 1 the result is a=0, b=1. The value ranges must ascend without
      // overlapping.
      text.append(input.text, copied, a.value_start - copied);
      text += literal_like(std::string_view(input.text).substr(a.value_start, a.value_end - a.value_start),
                           bit_of(r, n, i));
      copied = a.value_end;
    }
    text.append(input.text, copied);
    column.cells[r] = evaluate_cell(budget, substitute_input(context.inputs, input.name, text), output.name);
  }
  // The user's own cell is already filled from the output, so the second one has to come from an
  // evaluation that succeeded.
  if (present_cells(column.cells) < 2) return std::nullopt;

  const std::vector<TruthColumn> columns{column};
  const bool table = n <= 4;
  const std::string vars = joined(variables, ", ");
  const Cell& user_cell = column.cells[user_row];
  FigureBody body;
  body.svg_body = drawing(variables, columns, user_row, context.answer_text);
  body.title = "Truth table: " + output.name + " for every value of " + truncate_label(vars, 40);
  body.caption = capitalize_first(strip_parenthetical(value_display_name(context.values, output.name))) +
                 " for each of the " + std::to_string(rows) + " assignments of 0 and 1 to " + vars +
                 (table ? "" : " (cells ordered as a Karnaugh map)") + ", each computed with that assignment as " +
                 input.name + " and your other inputs as entered; " + std::to_string(true_cells(column.cells)) +
                 " of " + std::to_string(rows) + " give a nonzero value. " + (table ? "Ringed row" : "Ringed cell") +
                 ": your " + input.name + " (" + truncate_label(input.text, 40) + ") gives " + output.name + " = " +
                 (user_cell ? fs4(*user_cell) : "") + ".";
  return body;
}

// The formula with each variable replaced by the literal of its bit in the row.
std::string rewritten_formula(const FormulaInput& f, std::span<const std::string> variables, std::uint64_t row,
                              const std::string& true_literal, const std::string& false_literal) {
  const std::size_t n = variables.size();
  std::string out;
  std::size_t copied = 0;
  for (const VariableOccurrence& o : f.occurrences) {
    // Each name must be in the list, which holds because the caller collects it from these same
    // formulas; otherwise i would equal n and the shift in bit_of would go wrong. For variables a
    // and b, row 2 turns a & !b into 1 & !0.
    const std::size_t i =
        static_cast<std::size_t>(std::find(variables.begin(), variables.end(), o.name) - variables.begin());
    out.append(f.text, copied, o.start - copied);
    out += bit_of(row, n, i) ? true_literal : false_literal;
    copied = o.end;
  }
  out.append(f.text, copied);
  return out;
}

std::vector<NamedInput> with_texts(std::span<const NamedInput> inputs, std::span<const FormulaInput> formulas,
                                   const std::function<std::string(const FormulaInput&)>& text_of) {
  std::vector<NamedInput> out(inputs.begin(), inputs.end());
  // Each substitution starts from the result of the one before, so one request carries all the new
  // texts while the caller's inputs stay unchanged.
  for (const FormulaInput& f : formulas) out = substitute_input(out, f.name, text_of(f));
  return out;
}

// The row of the first value that names variables with truth values.
std::optional<std::uint64_t> ringed_row(const FigureContext& context, std::span<const std::string> variables,
                                        std::string* ringed_name) {
  const std::size_t n = variables.size();
  for (const FigureValue& v : context.values) {
    const JsonObject* members = v.value.as_object();
    // Only an object with at least one and at most n members can name an assignment. A single
    // unknown key or unusable member rejects the whole object, and the search goes on with the
    // next value.
    if (members == nullptr || members->empty() || members->size() > n) continue;
    bool usable = true;
    std::uint64_t row = 0;
    for (const auto& [key, member] : *members) {
      const auto at = std::find(variables.begin(), variables.end(), key);
      const Cell cell = member.is_bool() || member.is_number() ? cell_value(member) : std::nullopt;
      if (at == variables.end() || !cell) {
        usable = false;
        break;
      }
      // Variables that the object leaves out stay 0: with a, b, c and the members a and c true,
      // the row is 4 + 1 = 5.
      if (*cell != 0.0) row |= std::uint64_t{1} << (n - 1 - static_cast<std::size_t>(at - variables.begin()));
    }
    if (!usable) continue;
    *ringed_name = v.name;
    return row;
  }
  return std::nullopt;
}

// Works in stages that share one budget: find the literals the procedure reads, probe which
// formulas can change the answer, then fill a column for each of those while the other formulas
// are held true. A formula's own value is never read directly but inferred from the answer it
// causes. Unless a single formula tells everything, a last column evaluates all formulas rewritten
// together.
std::optional<FigureBody> formula_figure(FigureBudget& budget, const FigureContext& context,
                                         std::span<const NamedText> texts) {
  const FigureValue* answer = chosen_output(context, is_boolean);
  if (answer == nullptr) return std::nullopt;
  const std::string& f_name = answer->name;

  std::vector<FormulaInput> formulas;
  for (const NamedText& t : texts) {
    // Texts that don't parse as formulas are passed over without counting towards the three, and
    // they keep their entered value in every evaluation.
    if (formulas.size() == 3) break;
    if (std::optional<BoolFormula> f = parse_bool_formula(t.text)) {
      formulas.push_back({t.name, t.text, std::move(f->occurrences)});
    }
  }
  if (formulas.empty()) return std::nullopt;

  std::vector<std::string> variables;
  for (const FormulaInput& f : formulas) {
    for (const VariableOccurrence& o : f.occurrences) variables.push_back(o.name);
  }
  // Sorting brings equal names together, which unique needs to drop them. It also fixes the bit
  // order: the first name in sorted order is the highest bit.
  std::stable_sort(variables.begin(), variables.end());
  variables.erase(std::unique(variables.begin(), variables.end()), variables.end());
  if (variables.size() > 6) return std::nullopt;
  const std::size_t n = variables.size();
  const std::uint64_t rows = std::uint64_t{1} << n;
  // The least this can cost is one reference and one full column, so three variables need 9
  // evaluations.
  if (remaining_evaluations(budget) < rows + 1) return std::nullopt;

  // The procedure decides which literals it reads: 1/0 first, else true/false.
  std::string true_literal = "1", false_literal = "0";
  Cell reference =
      evaluate_cell(budget, with_texts(context.inputs, formulas, [](const FormulaInput&) { return "1"; }), f_name);
  // Only an empty cell leads to the second pair of literals; an answer of false is a valid
  // reference.
  if (!reference) {
    true_literal = "true";
    false_literal = "false";
    reference =
        evaluate_cell(budget, with_texts(context.inputs, formulas, [](const FormulaInput&) { return "true"; }), f_name);
    if (!reference) return std::nullopt;
  }
  // The answer with every formula true, against which all probes and formula columns are compared.
  const double b = *reference;
  const std::vector<NamedInput> base =
      with_texts(context.inputs, formulas, [&](const FormulaInput&) { return true_literal; });

  // Holds pointers into formulas, which must not grow or be reordered from here on.
  std::vector<const FormulaInput*> mattering;
  for (const FormulaInput& f : formulas) {
    const std::uint64_t left = remaining_evaluations(budget);
    const std::uint64_t spare = left == 0 ? 0 : left - 1;
    // Keeps one evaluation for the probe and enough for the columns already due, this formula's
    // column and the combined one. With 4 rows and nothing found yet, spare must be at least 8, so
    // 9 evaluations must be left: 1 + 4 + 4.
    if (spare < (mattering.size() + 2) * rows) continue;
    const Cell probe = evaluate_cell(budget, substitute_input(base, f.name, false_literal), f_name);
    // The answer must change when this formula alone becomes false. If the answer were true
    // whenever either of two formulas is, neither probe would change it, and both would get no
    // column of their own.
    if (probe && !(*probe == b)) mattering.push_back(&f);
  }

  std::vector<TruthColumn> columns;
  for (const FormulaInput* f : mattering) {
    TruthColumn column{f->name, std::vector<Cell>(rows)};
    for (std::uint64_t r = 0; r < rows; ++r) {
      const std::string text = rewritten_formula(*f, variables, r, true_literal, false_literal);
      const Cell c = evaluate_cell(budget, substitute_input(base, f->name, text), f_name);
      // An answer equal to the reference means that the formula acted like the true literal, so
      // the cell is 1 even where the answer itself is false. A failed evaluation leaves the cell
      // empty.
      if (c) column.cells[r] = *c == b ? 1.0 : 0.0;
    }
    columns.push_back(std::move(column));
  }
  // With a single formula that matters, the combined column would repeat the same requests, so it
  // is left out. In every other case it is added, which also keeps columns from being empty when
  // no formula matters.
  if (!(formulas.size() == 1 && columns.size() == 1)) {
    TruthColumn column{f_name, std::vector<Cell>(rows)};
    for (std::uint64_t r = 0; r < rows; ++r) {
      column.cells[r] = evaluate_cell(
          budget,
          with_texts(
              context.inputs, formulas,
              [&](const FormulaInput& f) { return rewritten_formula(f, variables, r, true_literal, false_literal); }),
          f_name);
    }
    columns.push_back(std::move(column));
  }
  // One column with two or more filled cells is enough; the others may be empty.
  const bool any_column =
      std::any_of(columns.begin(), columns.end(), [](const TruthColumn& c) { return present_cells(c.cells) > 1; });
  if (!any_column) return std::nullopt;

  std::string ringed_name;
  const std::optional<std::uint64_t> ring = ringed_row(context, variables, &ringed_name);

  std::vector<std::string> formula_names;
  for (const FormulaInput& f : formulas) formula_names.push_back(f.name);
  const std::string vars = joined(variables, ", ");
  const std::string names = joined(formula_names, " and ");
  const std::string row_count = std::to_string(rows);

  FigureBody body;
  body.svg_body = drawing(variables, columns, ring, context.answer_text);
  body.title = "Truth table of " + truncate_label(names, 30) + " over " + truncate_label(vars, 30);
  std::string caption = "Every assignment of true (1) and false (0) to " + vars + " (" + row_count + " " +
                        (n <= 4 ? "rows" : "cells, ordered as a Karnaugh map") +
                        "), each computed with the variables of " + names + " replaced by those values. ";
  std::vector<std::string> others;
  for (const TruthColumn& c : columns) {
    if (c.name != f_name) others.push_back(c.name);
  }
  // Counts the last column, the same one that the map draws.
  const std::string k = std::to_string(true_cells(columns.back().cells));
  // Here the last column holds the formula's own truth values, not the answer, so the caption has
  // to describe it differently.
  if (others.size() == 1 && columns.back().name != f_name) {
    caption +=
        "Column " + others[0] + ": the formula's value in that row; " + k + " of " + row_count + " rows make it true.";
  } else {
    // The map shows only the last column, so the formula columns are mentioned for tables alone.
    if (!others.empty() && n <= 4)
      caption += "Columns " + joined(others, ", ") + ": each formula's value in that row; ";
    caption += "column " + decapitalize_first(value_display_name(context.values, f_name)) + " (" + f_name +
               "): the answer for that row's values alone; " + k + " of " + row_count + " rows give true.";
  }
  if (ring) {
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < n; ++i) labels.push_back(variables[i] + " = " + (bit_of(*ring, n, i) ? "1" : "0"));
    caption += " Ringed: " + ringed_name + " (" + joined(labels, ", ") + ").";
  }
  body.caption = std::move(caption);
  return body;
}

}  // namespace

// Chooses between the two figures. An output that is boolean or a finite number is required before
// any evaluation is spent; the formula figure then narrows this to a boolean.
std::optional<FigureBody> truth_table_figure(FigureBudget& budget, const FigureContext& context) {
  const std::vector<NamedText> texts = text_inputs(context);
  if (texts.empty()) return std::nullopt;
  const FigureValue* output = chosen_output(context, is_answer_cell);
  if (output == nullptr) return std::nullopt;
  for (const NamedText& t : texts) {
    if (std::optional<std::vector<Assignment>> list = parse_assignments(t.text)) {
      // The first text that parses as assignments decides, even if its figure comes back empty;
      // formulas are tried only when no text parses this way.
      return assignment_figure(budget, context, *output, t, *list);
    }
  }
  return formula_figure(budget, context, texts);
}

}  // namespace qv::fig
