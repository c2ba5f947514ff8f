// Genotype figures: the answer for each genotype of each gene of the last
// genotype input (bars), and for the genotypes of the first gene of the first
// two genotype inputs (a 3 x 3 grid).
#include <array>
#include <cmath>

#include "figures/charts.h"
#include "figures/kinds.h"
#include "figures/kinds/common.h"
#include "figures/text.h"
#include "figures/values.h"
#include "py/unicode.h"
#include "py/utf8.h"

namespace qv::fig {

namespace {

constexpr std::size_t kMaxGenes = 8;
// The 3 x 3 grid has nine cells, and the one for the entered genotypes reuses the answer already
// known.
constexpr std::uint64_t kGridEvaluations = 8;

// Built from text that genes_of accepted, so there are one to eight genes, and joined in order
// they give back the trimmed text.
struct GenotypeInput {
  std::string name;
  std::string text;                // trimmed
  std::vector<std::string> genes;  // two letters each, as written
};

// Walks forward one character at a time because white space may take several bytes in UTF-8. The
// result is a view into the argument and lives no longer than it.
std::string_view trimmed(std::string_view text) {
  std::size_t first = text.size();
  std::size_t last = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    if (!is_white_space(utf8_decode_next(text, at))) {
      first = std::min(first, start);
      // The position is already past the character, so this is the exclusive end of the last one
      // that is not white space. If there is none, first stays above last or equal to it and the
      // result is empty.
      last = at;
    }
  }
  return first < last ? text.substr(first, last - first) : std::string_view();
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Pairs of one letter in either case: "AaBb" is two genes, "ab" none.
std::optional<std::vector<std::string>> genes_of(std::string_view text) {
  // Accepts 2 to 16 bytes. The even length also keeps the i + 1 access below within the text.
  if (text.size() < 2 || text.size() > 2 * kMaxGenes || text.size() % 2 != 0) return std::nullopt;
  std::vector<std::string> genes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const char a = text[i], b = text[i + 1];
    if (!is_ascii_letter(a) || !is_ascii_letter(b) || lower(a) != lower(b)) return std::nullopt;
    genes.push_back(std::string{a, b});
  }
  return genes;
}

// One lower-case letter per gene in order: "AaBb" and "aabb" both give "ab", which lets
// genotype_figures compare inputs whatever their alleles.
std::string gene_letters(const GenotypeInput& g) {
  std::string out;
  for (const std::string& gene : g.genes) out.push_back(lower(gene[0]));
  return out;
}

// Dominant twice, the heterozygous form (as written when it is one), recessive twice.
std::array<std::string, 3> genotypes_of(const std::string& gene) {
  // "aA" gives AA, aA, aa and "AA" gives AA, Aa, aa. Keeping the written order of a mixed pair
  // means exactly one of the three equals the entered gene, and both figures rely on that to find
  // the current case.
  const char u = upper(gene[0]), l = lower(gene[0]);
  const std::string hetero = gene[0] != gene[1] ? gene : std::string{u, l};
  return {std::string{u, u}, hetero, std::string{l, l}};
}

// Replaces gene k and keeps the others as written: "AaBb" with k = 1 and "bb" gives "Aabb".
std::string with_gene(const GenotypeInput& g, std::size_t k, const std::string& genotype) {
  std::string out;
  for (std::size_t i = 0; i < g.genes.size(); ++i) out += i == k ? genotype : g.genes[i];
  return out;
}

std::vector<GenotypeInput> genotype_inputs(const FigureContext& context) {
  std::vector<GenotypeInput> out;
  for (const NamedText& t : text_inputs(context)) {
    const std::string_view text = trimmed(t.text);
    // Text inputs that are not genotypes are left out without stopping the figure.
    if (std::optional<std::vector<std::string>> genes = genes_of(text)) {
      out.push_back({t.name, std::string(text), std::move(*genes)});
    }
  }
  return out;
}

// What every caption and title of both figures quotes.
struct MainValue {
  ValueRef ref;
  // Nothing when the entered request has no finite answer; the text quoted in captions is then
  // empty.
  std::optional<double> current;
  std::string label;       // L
  std::string stripped;    // S
  std::string text;        // V
  std::string short_text;  // N
};

std::optional<FigureBody> genotype_bars(FigureBudget& budget, const FigureContext& context, const MainValue& main,
                                        const GenotypeInput& g) {
  // Of the three genotypes of a gene one is the entered one, which leaves two evaluations each:
  // four for "AaBb". Checking first avoids spending budget on a chart that could not be completed.
  if (remaining_evaluations(budget) < 2 * g.genes.size()) return std::nullopt;
  std::vector<std::string> categories;
  BarSeries series;
  std::vector<std::uint64_t> highlights;
  std::size_t answered = 0;
  for (std::size_t k = 0; k < g.genes.size(); ++k) {
    for (const std::string& genotype : genotypes_of(g.genes[k])) {
      std::optional<double> value;
      if (genotype == g.genes[k]) {
        // Taken before the category is added, so it is the index of the bar about to be pushed.
        // Each gene contributes one highlighted bar.
        highlights.push_back(categories.size());
        value = main.current;
      } else {
        value = evaluated_number(budget, substitute_input(context.inputs, g.name, with_gene(g, k, genotype)), main.ref);
      }
      categories.push_back(genotype);
      // A missing answer is stored too, so that values and categories stay aligned by index.
      series.values.push_back(value);
      answered += value ? 1 : 0;
    }
  }
  // Counts the reused current answer as well; a single bar would leave nothing to compare.
  if (answered < 2) return std::nullopt;
  const std::vector<BarSeries> all{series};
  FigureBody body;
  body.svg_body =
      bar_chart(categories, all, highlights, "Genotype of one gene of " + g.name, main.label, context.answer_text);
  body.title = truncate_label(capitalize_first(main.stripped), 50) + " for each genotype of each gene of " + g.name;
  body.caption = "Each bar: " + decapitalize_first(main.stripped) + " with one gene of " + g.name +
                 " changed to the genotype under it, every other gene and input as you entered them. Highlighted: "
                 "your " +
                 g.name + " = " + g.text + ", which gives " + main.short_text + " = " + main.text + ".";
  return body;
}

std::optional<FigureBody> genotype_grid(FigureBudget& budget, const FigureContext& context, const MainValue& main,
                                        const GenotypeInput& a, const GenotypeInput& b) {
  if (remaining_evaluations(budget) < kGridEvaluations) return std::nullopt;
  const auto rows = genotypes_of(a.genes[0]);
  const auto columns = genotypes_of(b.genes[0]);
  // Cells start as NaN and stay so when their evaluation gives no finite number.
  std::vector<std::vector<double>> grid(3, std::vector<double>(3, std::nan("")));
  std::size_t finite = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = 0; j < 3; ++j) {
      std::optional<double> value;
      // Both genes must match, which is true for one cell; the other eight are evaluated.
      if (rows[i] == a.genes[0] && columns[j] == b.genes[0]) {
        value = main.current;
      } else {
        // The second substitution starts from the result of the first, so the request carries both
        // changed genotypes. Starting again from the context inputs would lose the change to the
        // row's input.
        const auto with_a = substitute_input(context.inputs, a.name, with_gene(a, 0, rows[i]));
        value = evaluated_number(budget, substitute_input(with_a, b.name, with_gene(b, 0, columns[j])), main.ref);
      }
      if (value) {
        grid[i][j] = *value;
        ++finite;
      }
    }
  }
  // At least four of the nine cells need a number, the current one included.
  if (finite < 4) return std::nullopt;
  std::vector<std::string> row_labels, column_labels;
  for (const std::string& r : rows) row_labels.push_back(a.name + " " + r);
  for (const std::string& c : columns) column_labels.push_back(b.name + " " + c);
  FigureBody body;
  body.svg_body = heat_map(grid, row_labels, column_labels, context.answer_text);
  body.title = truncate_label(capitalize_first(main.stripped), 40) + " for every genotype of the first gene of " +
               a.name + " and " + b.name;
  body.caption = "Each cell: " + decapitalize_first(main.stripped) + " with the first gene of " + a.name +
                 " (row) and of " + b.name +
                 " (column) as labelled, every other gene and input as you entered them "
                 "(your " +
                 a.name + " = " + a.text + ", " + b.name + " = " + b.text + "; " + main.short_text + " = " + main.text +
                 ").";
  return body;
}

}  // namespace

// Produces no figures unless the context names a series and at least two genotype inputs describe
// the same genes. The bars are tried before the grid and draw on the same budget, so the grid gets
// what they leave. Either figure can be missing without affecting the other's place in the result.
std::vector<FigureBody> genotype_figures(FigureBudget& budget, const FigureContext& context) {
  std::vector<FigureBody> out;
  if (context.series.empty()) return out;
  const std::vector<GenotypeInput> inputs = genotype_inputs(context);
  if (inputs.size() < 2) return out;
  // Letters must agree in order as well: "AaBb" goes with "aabb" but not with "BbAa". One input
  // that differs rules out both figures.
  const std::string letters = gene_letters(inputs[0]);
  for (const GenotypeInput& g : inputs) {
    if (gene_letters(g) != letters) return out;
  }

  MainValue main;
  // Only the first series reference is charted; its label, text and current value serve both
  // figures.
  main.ref = context.series[0];
  main.current = is_finite_number_value(context.values, main.ref);
  main.label = value_ref_label(context.values, main.ref);
  main.stripped = strip_parenthetical(main.label);
  main.text = main.current ? fs4(*main.current) : "";
  main.short_text = value_ref_text(main.ref);

  // The bars vary the last genotype input and the grid the first two; with exactly two inputs the
  // last is also the grid's column input.
  if (auto bars = genotype_bars(budget, context, main, inputs.back())) out.push_back(std::move(*bars));
  if (auto grid = genotype_grid(budget, context, main, inputs[0], inputs[1])) out.push_back(std::move(*grid));
  return out;
}

}  // namespace qv::fig
