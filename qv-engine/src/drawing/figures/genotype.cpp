// Genotypes written as allele letters (AaBb) in text inputs: the answer for
// each genotype of each gene of the last one, and a 3 x 3 grid over the
// first gene of the first two.
#include <algorithm>
#include <cmath>

#include "figures/charts.h"
#include "figures/kinds.h"
#include "figures/text.h"
#include "figures/values.h"
#include "text/text_util.h"

namespace qv::fig {
namespace {

// The genes joined in order give back text, which is the trimmed input; with_gene relies on this
// to rebuild a full genotype with one gene replaced.
struct GenotypeInput {
  std::string name;
  std::string text;
  std::vector<std::string> genes;  // two letters each, as written
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Accepts one to eight genes, each a letter pair that is the same letter apart from case, and
// rejects the whole text when one pair fails. "AaBb" gives "Aa" and "Bb"; "AaB" fails on its odd
// length and "ABab" because A and B differ. The even length checked first keeps the read of text[i
// + 1] in range.
std::optional<std::vector<std::string>> genes_of(std::string_view text) {
  if (text.size() < 2 || text.size() > 16 || text.size() % 2 != 0) return std::nullopt;
  std::vector<std::string> genes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    if (!is_letter(text[i]) || !is_letter(text[i + 1]) || lower(text[i]) != lower(text[i + 1])) return std::nullopt;
    genes.emplace_back(text.substr(i, 2));
  }
  return genes;
}

// Upper twice, the heterozygous form, lower twice.
std::vector<std::string> genotypes_of(const std::string& gene) {
  const char u = upper(gene[0]);
  const char l = lower(gene[0]);
  // A mixed gene keeps the order it was entered in, so "aA" yields AA, aA, aa rather than AA, Aa,
  // aa. Exactly one of the three forms therefore equals the entered gene, which the callers use to
  // spot the case already solved.
  const std::string mixed = gene[0] != gene[1] ? gene : std::string{u, l};
  return {std::string{u, u}, mixed, std::string{l, l}};
}

// One lower-case letter per gene in written order, so "AaBb" and "aabb" both give "ab" while
// "BbAa" gives "ba".
std::string gene_letters(const GenotypeInput& g) {
  std::string out;
  for (const std::string& gene : g.genes) out.push_back(lower(gene[0]));
  return out;
}

std::string with_gene(const GenotypeInput& g, std::size_t k, const std::string& genotype) {
  std::string out;
  for (std::size_t i = 0; i < g.genes.size(); ++i) out += i == k ? genotype : g.genes[i];
  return out;
}

// Keeps the order of context.inputs, which decides which genotypes count as the first two and the
// last. Inputs without a spec, of another type, or whose text does not split into genes are passed
// over.
std::vector<GenotypeInput> genotype_inputs(const FigureContext& context) {
  std::vector<GenotypeInput> out;
  for (const NamedInput& input : context.inputs) {
    const FigureInputSpec* spec = find_input_spec(context, input.first);
    if (spec == nullptr || spec->type_word != "text") continue;
    const std::optional<std::string> text = input_value_text(input.second);
    if (!text) continue;
    std::string trimmed(trim_white_space(*text));
    if (std::optional<std::vector<std::string>> genes = genes_of(trimmed)) {
      out.push_back(GenotypeInput{input.first, std::move(trimmed), std::move(*genes)});
    }
  }
  return out;
}

// What both builders share for one request. The budget, context and value reference are borrowed,
// so an instance must not outlive them; c is the answer already known for the entered inputs.
struct Common {
  FigureBudget& budget;
  const FigureContext& context;
  const ValueRef& r;
  std::optional<double> c;
  std::string label;     // L
  std::string stripped;  // S
  std::string value;     // V
  std::string ref;       // N

  // Solves for a changed input list and reads the same value r from the response. Empty means
  // either that no response came or that the value is not a finite number; callers treat both as a
  // gap.
  std::optional<double> answer(const std::vector<NamedInput>& inputs) {
    std::optional<SolveResponse> response = budgeted_evaluate(budget, inputs);
    if (!response) return std::nullopt;
    return is_finite_number_value(gather_figure_values(*budget.pack, budget.key, *response), r);
  }
};

std::optional<FigureBody> genotype_bars(Common& m, const GenotypeInput& g) {
  // Each gene has three genotypes and one is already solved, so two evaluations per gene are
  // needed: 4 for AaBb. Checking before the loop avoids spending budget on a chart that cannot be
  // completed.
  if (remaining_evaluations(m.budget) < 2 * g.genes.size()) return std::nullopt;
  std::vector<std::string> categories;
  BarSeries series;
  std::vector<std::uint64_t> highlights;
  for (std::size_t k = 0; k < g.genes.size(); ++k) {
    for (const std::string& genotype : genotypes_of(g.genes[k])) {
      if (genotype == g.genes[k]) {
        // Taken before the category is pushed, so the size is the index of the bar about to be
        // added. Each gene contributes one highlight, and its bar reuses the known answer without
        // an evaluation.
        highlights.push_back(categories.size());
        series.values.push_back(m.c);
      } else {
        series.values.push_back(m.answer(substitute_input(m.context.inputs, g.name, with_gene(g, k, genotype))));
      }
      categories.push_back(genotype);
    }
  }
  // Failed answers stay in the series as empty entries to keep values aligned with categories, so
  // the bars that have a value are counted here; fewer than two leave nothing to compare.
  if (std::count_if(series.values.begin(), series.values.end(), [](const auto& v) { return v.has_value(); }) < 2) {
    return std::nullopt;
  }
  FigureBody body;
  body.svg_body = bar_chart(categories, std::span<const BarSeries>(&series, 1), highlights,
                            "Genotype of one gene of " + g.name, m.label, m.context.answer_text);
  body.title = truncate_label(capitalize_first(m.stripped), 50) + " for each genotype of each gene of " + g.name;
  body.caption = "Each bar: " + decapitalize_first(m.stripped) + " with one gene of " + g.name +
                 " changed to the genotype under it, every other gene and input as you entered them. Highlighted: your " +
                 g.name + " = " + g.text + ", which gives " + m.ref + " = " + m.value + ".";
  return body;
}

std::optional<FigureBody> genotype_grid(Common& m, const GenotypeInput& a, const GenotypeInput& b) {
  // Nine cells less the entered combination, which reuses m.c.
  if (remaining_evaluations(m.budget) < 8) return std::nullopt;
  const std::vector<std::string> rows = genotypes_of(a.genes[0]);
  const std::vector<std::string> columns = genotypes_of(b.genes[0]);
  // Cells start as NaN and stay so when no answer comes; heat_map draws such a cell without a
  // number.
  std::vector<std::vector<double>> grid(3, std::vector<double>(3, NAN));
  int finite = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = 0; j < 3; ++j) {
      std::optional<double> answer = m.c;
      // False only where both the row and the column match the entered genes, which happens in one
      // cell.
      if (rows[i] != a.genes[0] || columns[j] != b.genes[0]) {
        // The second substitution works on the result of the first, so both inputs change in a
        // single evaluation while their later genes stay as entered. With AaBb and aaBb, the cell
        // for row AA and column Aa solves AABb with AaBb.
        answer = m.answer(substitute_input(substitute_input(m.context.inputs, a.name, with_gene(a, 0, rows[i])),
                                           b.name, with_gene(b, 0, columns[j])));
      }
      if (answer) grid[i][j] = *answer;
      finite += answer && std::isfinite(*answer) ? 1 : 0;
    }
  }
  if (finite < 4) return std::nullopt;
  std::vector<std::string> row_labels;
  std::vector<std::string> column_labels;
  for (std::size_t i = 0; i < 3; ++i) {
    row_labels.push_back(a.name + " " + rows[i]);
    column_labels.push_back(b.name + " " + columns[i]);
  }
  FigureBody body;
  body.svg_body = heat_map(grid, row_labels, column_labels, m.context.answer_text);
  body.title = truncate_label(capitalize_first(m.stripped), 40) + " for every genotype of the first gene of " + a.name +
               " and " + b.name;
  body.caption = "Each cell: " + decapitalize_first(m.stripped) + " with the first gene of " + a.name +
                 " (row) and of " + b.name +
                 " (column) as labelled, every other gene and input as you entered them (your " + a.name + " = " +
                 a.text + ", " + b.name + " = " + b.text + "; " + m.ref + " = " + m.value + ").";
  return body;
}

}  // namespace

// Needs a value to plot and at least two genotype inputs, all naming the same genes in the same
// order; one that differs drops both figures. The bars run first and draw on the shared budget, so
// the grid's own check sees only what they left.
std::vector<FigureBody> genotype_figures(FigureBudget& budget, const FigureContext& context) {
  std::vector<FigureBody> bodies;
  if (context.series.empty()) return bodies;
  const std::vector<GenotypeInput> genotypes = genotype_inputs(context);
  if (genotypes.size() < 2) return bodies;
  for (const GenotypeInput& g : genotypes) {
    if (gene_letters(g) != gene_letters(genotypes.front())) return bodies;
  }
  const ValueRef& r = context.series.front();
  const std::optional<double> c = is_finite_number_value(context.values, r);
  const std::string label = value_ref_label(context.values, r);
  // Aggregate initialisation: the arguments must follow the order in which Common declares its
  // fields.
  Common m{budget, context, r, c, label, strip_parenthetical(label), c ? fs4(*c) : std::string(), value_ref_text(r)};
  if (std::optional<FigureBody> bars = genotype_bars(m, genotypes.back())) bodies.push_back(std::move(*bars));
  if (std::optional<FigureBody> grid = genotype_grid(m, genotypes[0], genotypes[1])) bodies.push_back(std::move(*grid));
  return bodies;
}

}  // namespace qv::fig
