#pragma once
// Word-level routines the question readers share: the question word and the
// phrase of the asked quantity, the weighted words around a stated value,
// their score against an input's words, and the one-to-one assignment of
// stated values to inputs with a safety margin.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "values/number_words.h"
#include "values/units_after.h"
#include "values/tokens.h"
#include "ask/words/words.h"

namespace qv::ask {

struct ContextWord {
  std::string word;  // normalised
  float weight = 0.0f;
};

struct AskedPhrase {
  std::vector<std::string> head;        // at most 8
  std::vector<std::string> qualifiers;  // at most 6
  std::vector<std::string> fillers;     // the leading fillers passed over ("total", "required")
  std::vector<std::string> described;   // the words of a phrase after the head ("probability the system is empty")
};

using ScoreMatrix = std::vector<std::vector<float>>;

struct Assignment {
  std::vector<std::pair<std::size_t, std::size_t>> pairs;  // (row, column) in the order fixed
  std::vector<std::size_t> unassigned_rows;
  std::vector<std::size_t> unassigned_columns;
};

using TermWeights = std::unordered_map<std::string, float>;

bool is_question_word(std::string_view lower);

// The word at `i` asks for a result: "what", "which" or "how" wherever it
// stands, a verb such as "find" where it opens a sentence or clause.
bool asks_at(const TokenList& tokens, std::size_t i);

// A word that opens a question without asking for a result ("is", "if", "given", "using", "we").
bool is_opener(std::string_view word);

// ".", "?", "!" and ";" end a sentence of a question.
bool is_sentence_end(const Token& token);

// The words of the Word tokens, split at "-", apostrophes removed.
std::vector<std::string> token_words(const TokenList& tokens);

// A word compared in its folded form ("frequency", "maximum") as the question
// types it ("frequencies", "max"), for a message to quote; the folded form
// where no word of the tokens folds to it.
std::string typed_word(const TokenList& tokens, const std::string& normal);

// (position of the last question word, the first sentence end after it or the
// token count). Without a question word the asked phrase is the last clause
// that ends in "?": (its first token, the "?"); with neither, (0, the first
// sentence end).
std::pair<std::size_t, std::size_t> find_question_word(const TokenList& tokens);

// "... h2 = 0.6 m -> S?", "mu 400 vph Wq?": the position of the symbol
// written after the stated values as the asked result (the first after the
// last arrow, or the one before the question mark), if any.
std::optional<std::size_t> symbol_asked_after_values(const TokenList& tokens);

// The unit written after the number at `p`: a unit read_unit_after reads, or
// one written in words with "per" or an article ("30 per hour", "400 vehicles
// per hour", "150 cars an hour", "5 per cent"), read as the unit text "1/hour" or "%".
std::optional<UnitReading> read_stated_unit(const TokenList& tokens, std::size_t p);

// "How long does it take and how far does it go", "the capacity and at what
// speed", "the speed at which": where a question word that follows "and", a
// comma or a preposition in the sentence of an earlier one starts; the clause
// before it asks for the leading result. The token count when there is none.
std::size_t first_asked_clause_end(const TokenList& tokens);

// The tokens up to first_asked_clause_end: what the asked result is read from.
TokenList leading_asked_clause(const TokenList& tokens);

// A number or a written list among the tokens from `from` up to `to`.
bool states_a_value(const TokenList& tokens, std::size_t from, std::size_t to);

// The tokens before `end`, the token at `end` read as the "?" that ends the
// question, so that a clause without a question word is still the asked one.
TokenList ended_by_question_mark(const TokenList& tokens, std::size_t end);

// The position after a list item's mark at k ("(a)", "ii)"), else k.
std::size_t past_list_marker(const TokenList& tokens, std::size_t k);

// One flag per token: the token is unit text, either the unit written after a
// number or a unit written on its own with "/", "^" or "*" (km/h, m/s^2) or
// after "in" ("in m"). Unit text is never an asked word, and its "/" is no
// division.
std::vector<bool> unit_text_tokens(const TokenList& tokens);

// With unit flags, unit text is passed over before the head, ends the head,
// and is left out of the qualifiers.
AskedPhrase asked_phrase_words(const TokenList& tokens, std::size_t start, std::size_t end,
                               const std::vector<bool>* unit_text = nullptr);

// Where asked_phrase_words stops: the token that ended the phrase, or `end`.
std::size_t asked_phrase_end(const TokenList& tokens, std::size_t start, std::size_t end,
                             const std::vector<bool>* unit_text = nullptr);

// "85th", "2nd": the number at p written with an ordinal suffix (the next
// token, joined to it).
bool is_ordinal(const TokenList& tokens, std::size_t p);

// The first token of the asked phrase: after the question word, or the start
// of the clause that ends in "?"; none for a question that opens with a
// checking or stating word and has no question word.
std::optional<std::size_t> asked_phrase_start(const TokenList& tokens);

// The verb of a question that asks to verify a value rather than for one
// ("Check the ...", "Could you verify ..."), in lower case; none otherwise.
std::optional<std::string> verifying_verb(const TokenList& tokens);

// The head words of the phrase the question asks for; empty for a question
// that opens with a checking or stating word and has no question word.
// Words that name the exercise a question is from ("homework", "quiz"), and
// with them those that number a part of a text ("task", "part"): no quantity.
bool names_an_exercise(const std::string& lower);
bool is_reference_word(const std::string& lower);
std::vector<std::string> asked_words(const TokenList& tokens);

// The leading fillers of the asked phrase ("the total resistance": total),
// then the words that describe its head after an article, then its
// qualifiers ("time in the queue"): the words around the head that may tell
// results of one head noun apart.
std::vector<std::string> asked_filler_words(const TokenList& tokens);

// The words of a label phrase ("free-fall_acceleration": free, fall, acceleration).
std::vector<std::string> phrase_words(std::string_view text);

// Whether the run stands, word for word and in order, in the words; an empty run never does.
bool contains_run(const std::vector<std::string>& words, const std::vector<std::string>& run);

// Whether the words of the phrase (phrase_words) stand together in the words.
bool phrase_occurs(const std::vector<std::string>& words, std::string_view phrase);

// The one word the forms of a verb and its noun are matched as
// ("decelerates", "decel", "slows" -> "deceleration"; "brakes" -> "braking";
// "superelevated" -> "superelevation").
std::string motion_word_family(const std::string& word);

// Up to six words before the value and three after it (after its `extra`
// unit tokens), nearest first, with their weights.
// With unit flags the walk back stops at the unit of an earlier value.
std::vector<ContextWord> context_words_around(const TokenList& tokens, std::size_t position, std::size_t extra,
                                              const std::vector<bool>* unit_text = nullptr);
// The words after the value alone, as `context_words_around` weighs them.
std::vector<ContextWord> context_words_after(const TokenList& tokens, std::size_t position, std::size_t extra);

// "produce" of "productions", "arrive" of "arrival", "attract" of
// "attractions": the word of `names` that is a verb's noun, the verb's stem
// with a noun's ending; none where no name is.
std::optional<std::string> noun_of_verb(const std::string& verb, const StringSet& names);

// How a context word meets a word of the set: as written, or also as a form
// of it ("normally" of "normal", "arrive" of "arriving").
// An input is named by any form of its words; a result only as written, so
// that a word of an input's own clause raises no doubt of a result by its form.
enum class WordForms { Written, Inflected };

float context_score(const std::vector<ContextWord>& words, const StringSet& set, const TermWeights& weights,
                    WordForms forms = WordForms::Written);

ScoreMatrix repeat_score_row(const std::vector<float>& row, std::size_t count);

// Best cells first; a value nearly as good for another input (within the
// margin) is left unplaced rather than guessed. A value already placed
// competes no more for another input ("jam density 150 veh/km" placed on the
// jam density leaves "arrivals ... at 20 veh/km" to the arrival density).
Assignment assign_by_margin(const ScoreMatrix& matrix, float margin);

std::size_t count_common_words(const StringSet& a, const StringSet& b);

StringSet string_set_from_list(std::vector<std::string> words);

// Each "_" piece of the text, normalised, goes into the set.
void insert_split_words(std::string_view text, StringSet& set);

// The head words of a meaning's asked phrase ("stopping distance (m)": stopping, distance).
std::vector<std::string> meaning_head_words(std::string_view meaning);

// A meaning up to its brackets or notes ("optimum density k0 (veh/km ...)": "optimum density k0").
std::string short_meaning(const std::string& meaning);

}  // namespace qv::ask
