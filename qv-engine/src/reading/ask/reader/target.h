#pragma once
// Which output a question asks for, from the words of its asked phrase and
// the words that describe each output; and the words that name data rather
// than a quantity.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/words/words.h"
#include "values/tokens.h"
#include "pack/pack.h"

namespace qv::ask {

// "value", "result", "data", ...: never the asked quantity.
bool is_generic_data_word(std::string_view word);

// "v_max", "Wq_avg": an output's symbol with qualifiers ("max", "avg")
// written after "_" asks for that output, the qualifiers naming no other one:
// the symbol normalised ("v"); none for any other word.
std::optional<std::string> qualified_output_symbol(const pack::Procedure& procedure, const std::string& word);

// "below what speed do 85 percent drive?": the numbers of the asked clause,
// written as a share, that name a percentile a result is ("85th percentile
// speed"), not a value. Their positions in `tokens`.
std::vector<std::size_t> percentiles_naming_results(const pack::Procedure& procedure, const TokenList& tokens);

// The symbol of the asked output, or none when the question does not single one out.
std::optional<std::string> choose_target(const pack::Procedure& procedure, const TokenList& tokens);

// "understeer gradient for a car of ... . Is it understeer or oversteer?": the
// opening sentence, read as the asked clause, when it names a result and a
// later sentence asks yes or no; that result is asked first, the verdict
// shown with it. Likewise an opening that asks for a result it names, with
// values ("braking distance from 90 km/h at 6 m/s2"), before a result added
// by "and" or "also" ("..., and the braking time?"), and the first of several
// questions that name their results: the first asked leads.
std::optional<TokenList> opening_asked_first(const pack::Procedure& procedure, const TokenList& tokens);

// The clause the asked result is read from: the opening asked first, else
// the leading asked clause.
struct ResultClause {
  TokenList tokens;
  bool opening = false;  // the opening, asked before a later question
};
ResultClause read_result_clause(const pack::Procedure& procedure, const TokenList& question);
TokenList asked_result_clause(const pack::Procedure& procedure, const TokenList& question);
// The same, ended before the verb that follows the words naming a result
// ("What maximum safe speed holds on a 220 m bend?" asks the maximum safe speed).
ResultClause read_result_clause(const pack::Pack& pack, const pack::Procedure& procedure, const TokenList& question);

// "Acceleration distance from 0 to 100 km/h at 3 m/s2. How long does it
// take?": the result an opening names with its values, where a later question
// asks for another (`target`) without naming it by a noun of its own ("it",
// "the longest"). Either may be the one wanted. None where the opening is
// itself asked first (`clause`).
std::optional<std::string> opening_result_beside_unnamed_ask(const pack::Procedure& procedure, const TokenList& tokens,
                                                              const ResultClause& clause, const std::string& target);

// "max acceleration front wheel drive 1300 kg": the asked words (normalised)
// up to the noun of the result they name, where they run on into words of the
// inputs' names that no result holds; else all of them.
std::vector<std::string> up_to_last_result_noun(const pack::Procedure& procedure, std::vector<std::string> asked);

// As above, and a question opened by "how far", "how long", "how fast", "how
// many minutes" (the "how" label phrases of the model) asks for the output of
// that label's kind.
std::optional<std::string> choose_target(const pack::Pack& pack, const pack::Procedure& procedure,
                                         const TokenList& tokens);
// The same, from the question's clause of the asked result, read once.
std::optional<std::string> choose_target(const pack::Pack& pack, const pack::Procedure& procedure,
                                         const ResultClause& clause);

// A question opened by a "how" label phrase of the model ("how far"): the
// label and its words.
struct HowLabel {
  pack::LabelTarget target;
  std::vector<std::string> words;
};
std::optional<HowLabel> how_label(const pack::Pack& pack, const TokenList& tokens);

// The words of the phrases that ask a kind of quantity the capability gives
// a result of ("how often", "worth"): they say what is asked, not which result.
StringSet asked_quantity_words(const pack::Pack& pack, const pack::Procedure& procedure, const TokenList& tokens);

// Whether the capability gives a result of the kind a "how" question asks
// ("how far": a length); true for a question not opened by such a label.
bool gives_result_asked_how(const pack::Pack& pack, const pack::Procedure& procedure, const TokenList& tokens);

// "probability of at least 2 arrivals", "a headway 8 s or longer": outputs
// whose meanings differ in how they compare with a bound (P(exactly n),
// P(at most n), P(at least n)) are told apart by the comparison the question
// makes: `output` is the one output whose meaning makes it. A comparison that
// no output makes, or that several do, or two that name different outputs,
// leave `output` empty and are written in `unmatched` ("more than"): read as
// another one, the bound would be off by one.
struct AskedComparison {
  std::optional<std::string> output;
  std::string unmatched;
};
AskedComparison asked_comparison(const pack::Procedure& procedure, const TokenList& tokens);

// "Does the shock wave move upstream or downstream?", "understeer or
// oversteer?": two words joined by "or" that are both among the values a
// text output names ("upstream, downstream or stationary") ask for it, in a
// question without an asked phrase.
std::optional<std::string> output_of_named_alternatives(const pack::Procedure& procedure, const TokenList& tokens);

// "Does the boundary move upstream or downstream, and how fast?": the result
// two named alternatives ask for, where they come before the question word
// of another result: the first asked leads.
std::optional<std::string> alternatives_asked_first(const pack::Procedure& procedure, const TokenList& tokens);

// The head noun of the asked phrase, normalised ("braking distance": distance).
std::optional<std::string> asked_head_noun(const TokenList& tokens);

// Whether the asked head noun is a word of the output (its meaning or symbol):
// the question names that result rather than having it chosen for it.
bool question_names_output(const TokenList& tokens, const pack::OutputSpec& output);

// Whether the head noun ends the asked phrase of the capability's name or of
// one of its keywords: the question asks for the capability itself.
bool names_the_capability(const pack::Procedure& procedure, const std::string& head);

// Whether the words name a place ("in the queue", "in line") that the output's
// meaning names: where it spends the time or count it gives.
bool names_place_of_output(const pack::OutputSpec& output, const std::vector<std::string>& words);

// Whether the head noun heads one of the output's names ("capacity" of
// "capacity (veh/h)", not of "speed at capacity") or is a piece of its symbol.
bool head_names_output(const pack::OutputSpec& output, const std::string& head);

// "the 15th percentile", "the speed only 15% go below": the output whose
// rank the asked words write or say by a share and its side, or none.
std::optional<std::string> output_of_written_rank(const pack::Procedure& procedure, const TokenList& tokens);

// Whether the asked head noun is written in the plural ("frequencies"): the
// question asks for several results.
bool is_plural_head(const TokenList& tokens, const std::string& head);

// One quantity in two units: the symbols v and v_kmh (one the other followed
// by "_" and more) with meanings of the same asked phrase ("initial speed"),
// or meanings that differ only in the unit their bracket ends with (wn in
// rad/s, f_n in Hz).
bool same_quantity(const pack::OutputSpec& a, const pack::OutputSpec& b);

// "ωn" of wn, "ΔW" of dW, "g_i" of g: the typed word spells the symbol of an
// output of more than one letter, Greek letters as the model spells them and
// the index of each item aside, in any case.
// The output a typed symbol names: as the model writes it, spelled out
// ("ωn"), with its subscript marked otherwise ("W_q", "k₂") or abbreviating
// the output's meaning ("L_min", "v_ch").
// "ωn" of wn, "ΔW" of dW, "ζ" of zeta, "g_i" of g: a symbol typed with a
// Greek letter spelled as the model spells it, or with the index of each item.
std::vector<std::string> spellings_of_typed_symbol(const std::string& text);
// "V_car = -0.6, ... → P_car": the output of the letter of a symbol asked
// with the subscript of a given entry of a list input ("V_car" of V).
std::optional<std::string> output_of_asked_entry(const pack::Procedure& procedure, const TokenList& tokens,
                                                 const std::string& typed);
// Whether a meaning lists the typed symbol, or the letter of one it lists,
// among the other names of its quantity ("trip matrix (trip table, T_ij)").
bool meaning_lists_symbol(const std::string& meaning, const std::string& typed);
std::optional<std::string> output_of_typed_symbol(const pack::Procedure& procedure, const std::string& typed);
bool spells_output_symbol(const pack::Procedure& procedure, const std::string& typed);
// "t_stop = ?", "L_max = ??", "ω_n, ζ = ?" (the first leading), "find S",
// "-> Pb": the output a symbol names where it is written as a blank to fill,
// or after a verb or an arrow that asks for it and ends its sentence; none
// where no such symbol names one.
std::optional<std::string> output_asked_by_blank(const pack::Procedure& procedure, const TokenList& tokens);
// "crest curve Lmin g1 +3% ...", "crest L g1 ...": in a question with no
// question word, a heading of the capability's own words and one symbol of
// an output, before the first value, asks that output; none where another
// word stands there.
std::optional<std::string> output_typed_in_terse_heading(const pack::Procedure& procedure, const TokenList& tokens);

// "k₂", "R²", "W_q", "C₀": the symbol with its sub- or superscript digits
// written as digits and without its "_", as it is typed as often one way as
// the other.
std::string symbol_without_marks(std::string_view symbol);

// The output of the symbol, or none.
const pack::OutputSpec* output_named(const pack::Procedure& procedure, const std::optional<std::string>& symbol);

// The input of the symbol, or none.
const pack::InputSpec* input_of_symbol(const pack::Procedure& procedure, const std::string& symbol);

// "How many hp", "how many ft": the unit a question asks its result in, as
// its word (lower-case, normalised); none where it asks no "how many" unit.
std::optional<std::string> how_many_unit_word(const TokenList& tokens);

// Whether the input is said of another road user than the one asked ("the
// deceleration of the leader").
bool input_of_other_user(const pack::InputSpec& input);

}  // namespace qv::ask
