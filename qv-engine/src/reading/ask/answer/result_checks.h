#pragma once
// Checks of a complete reading against what the question says of its result:
// where the words disagree with the result the reading chose, the reading
// asks back rather than answer a neighbouring result.
#include <optional>
#include <string>
#include <vector>

#include "ask/index/index.h"
#include "ask/reader/reading.h"
#include "values/tokens.h"
#include "pack/pack.h"

namespace qv::ask {

// The input that took the number token: a value with a unit is its text
// ("100 km/h"), a bare one its number or its percentage; none where no input did.
const std::string* input_of_number(const Reading& reading, const Token& number);
// Whether the input's value was made from the number ("service time 6 s" as
// a rate); `counted_only`: scaled by a count the question gives ("3 s on each
// phase" for 3 phases), the same quantity named by the number's words.
bool made_from_number(const std::vector<MadeValue>& made, const std::string& symbol, const Token& number,
                      bool counted_only);
// Every input that may have taken it (two inputs of the same value).
std::vector<const std::string*> inputs_of_number(const Reading& reading, const Token& number);
// A list, a matrix or a network's links ([from, to, weight]) that holds the number at any depth.
bool holds_entry(const JsonValue& value, double number);
// The inputs that hold the number as a value of their own, as a value made
// from it, or as an entry of their list, matrix or links.
std::vector<const std::string*> inputs_holding_number(const Reading& reading, const Token& number);

// A doubt when the question bounds a value ("more than 3 arrivals", "a gap
// under 4 s") in a way the asked result does not ("P(exactly n arrivals)").
// Only results whose meanings state a bound (exactly, at least, at most,
// >=, <, longer than, ...) are checked; for a value with a unit, "over" and
// "at least" bound alike, for a count they do not.
std::optional<ValueDoubt> bound_not_of_result(const pack::Procedure& procedure, const Reading& reading,
                                               const TokenList& tokens);

// How each input read at a bound the question writes beside its value was
// read ("v = 100 km/h read from 'more than 100 km/h': the answer is for 100
// km/h"), to be said with the answer. None where a result of the capability
// reads the bound as its own ("P(at least n arrivals)").
std::vector<std::string> bound_notes(const pack::Procedure& procedure, const Reading& reading,
                                     const TokenList& tokens);

// "flow ratios over 0.3, 0.25, 0.15": a bound written beside a number that
// went into a list, not onto a value of its own, bounds that entry or the
// whole list; the doubt that says so, or none.
std::optional<ValueDoubt> bound_on_list_entry(const pack::Procedure& procedure, const Reading& reading,
                                               const TokenList& tokens);

// A doubt when the question asks for its result in a unit ("how long in
// metres", "queue length in metres") that the chosen result is not measured
// in: a neighbouring result of that unit was meant, or none of this capability.
std::optional<std::string> asked_unit_not_of_result(const pack::Pack& pack, const pack::Procedure& procedure,
                                                    const Reading& reading, const TokenList& tokens);

// A doubt when the words of the asked phrase, past its qualifiers ("average",
// "max") and its subjects and units, are all words of another result and not
// all words of the chosen one ("average time in system" answered with the
// mean wait).
std::optional<std::string> asked_words_name_another_result(const pack::Procedure& procedure, const Reading& reading,
                                                           const TokenList& tokens);

// A doubt when the head noun of the asked phrase heads the name of another
// result and not the one answered, the capability's main one ("capacity"
// answered with the "speed at capacity"): the main result is no default for
// words that name another. Unless the question asks for it alone by its
// symbol ("PSD only"), by its rank ("85th percentile"), or by a "how" label,
// whose kind chose it.
std::optional<std::string> asked_head_names_another_result(const pack::Pack& pack, const pack::Procedure& procedure,
                                                           const Reading& reading, const TokenList& tokens);

// A doubt when the words that describe the asked result, past its head noun
// and before any value, name another result or an input of the capability and
// none of the chosen one's ("probability a customer has to wait" answered with
// the probability the system is empty, "number served" with the number in the
// system): the question names no result this capability gives, and is asked
// which of the nearest ones it means.
std::optional<std::string> asked_words_contradict_result(const pack::Procedure& procedure, const Reading& reading,
                                                         const TokenList& tokens);

// A doubt when the asked words join two states by "or" of which the chosen
// result is only one ("how many are at the plaza, queued or being served"
// answered with the number queued): they ask for another result, or both.
std::optional<std::string> asked_alternative_not_of_result(const pack::Procedure& procedure, const Reading& reading,
                                                           const TokenList& tokens);

// A doubt when the last word that describes the asked result names, with the
// asked noun, a quantity of the model that the chosen result is not ("how
// much time does the driver need to react": a reaction time, not the braking
// time; "how far does it go while the driver reacts"): an input of this or
// another capability, or another's result. The words the model names the
// chosen result by, in any capability, name no other quantity.
std::optional<std::string> asked_words_name_another_quantity(const pack::Pack& pack, const pack::Procedure& procedure,
                                                             const Reading& reading, const TokenList& tokens);

// A doubt about a value named by the words of another input of its kind,
// of the capability or of one with the same inputs, and not by the words of
// the input it was placed on: "jam density 150 veh/km" placed on the optimum
// density of Underwood's model, "free-flow speed" on Greenberg's speed at
// capacity.
std::optional<ValueDoubt> value_named_as_sibling_input(const pack::Procedure& procedure, const AskIndex& index,
                                                        const pack::Pack& pack, const Reading& reading,
                                                        const TokenList& tokens);

// A doubt when the asked phrase writes an ordinal ("15th percentile") that
// the chosen result does not ("85th percentile speed").
std::optional<std::string> ordinal_not_of_result(const pack::Procedure& procedure, const Reading& reading,
                                                 const TokenList& tokens);

// A doubt when an optional choice input was left at its default though the
// question names it with a word that is none of its choices ("Tanner
// deterrence", "four-wheel-drive", "Tanner formula").
std::optional<std::string> choice_named_but_unread(const pack::Procedure& procedure, const Reading& reading,
                                                   const TokenList& tokens);

// A doubt when the words that ask name no result of the capability answered,
// though they name one of another ("how long is the wait in line" answered
// with the probability of a headway).
std::optional<std::string> asked_words_name_no_result(const pack::Pack& pack, const pack::Procedure& procedure,
                                                      const Reading& reading, const TokenList& tokens);

// A doubt when the asked result is a matrix over places ("travel time
// matrix") and the question asks for one pair of them ("travel time from C
// to B"): that pair's result is asked, not the whole matrix.
std::optional<std::string> one_pair_of_a_matrix(const pack::Procedure& procedure, const Reading& reading,
                                                const TokenList& tokens);

// "fastest route from Depot to Port? roads ... . travel time?": the first of
// several questions names another result than the one read; the first asked
// leads, so the reading of a later one is held back.
std::optional<std::string> earlier_question_asks_another_result(const pack::Procedure& procedure, const Reading& reading,
                                                                const TokenList& tokens);

// "How much extra time, as a fraction of the average, ...": a doubt when the
// result read is named only as what the asked one is measured against.
std::optional<std::string> result_named_as_reference(const pack::Pack& pack, const pack::Procedure& procedure,
                                                     const Reading& reading, const TokenList& tokens);

// "If P-R were upgraded to 90 km/h": the inputs that hold a stated value of
// the dimension of a value the question supposes in place of one ("70 km/h"
// stated before), and not the supposed one, are of the case the question
// replaced, not of the one asked; a doubt for each, naming the stated value
// whose clause shares most words with the supposition ("P-R ... 70 km/h"). So are the inputs that
// hold a value said only of a case the question supposes and does not ask
// ("the friction would have been 0.7 if the surface had been dry").
std::vector<ValueDoubt> values_replaced_by_supposition(const Reading& reading, const TokenList& tokens);

// A doubt when the words that ask hold a whole name of another result of
// the capability, of the chosen one's measure, with a word before its head
// that no name of the chosen result holds ("density in the congested regime"
// answered with the uncongested density). None where they give a name of the
// chosen result too.
std::optional<std::string> asked_qualifier_names_another_result(const pack::Pack& pack, const Reading& reading,
                                                                const TokenList& tokens);

// A doubt when the words that ask hold a word that the model sets against a
// word of the chosen result's name, and not that word ("how far off the
// tangent" answered with the distance along it; "pitch" against "yaw").
std::optional<std::string> asked_word_contrasts_result(const pack::Pack& pack, const pack::Procedure& procedure,
                                                       const Reading& reading, const TokenList& tokens);

// The last check before any answer is given, whichever way the reading was
// made: a value filled into an input whose own words, before or after it,
// name another input or an output of the capability or of one it was
// weighed against ("a 90 s cycle" filled as the lost time) is held back and
// asked about naming those words. So is one whose words name any quantity of
// the model better than the input ("lost time 4 s" as an effective red,
// "density 40 veh/km" as the jam density), hold the other word of a pair of
// names ("rear" for the distance to the front axle), or say a time as the
// moment of something else ("3 s after stopping"), or whose measure word
// says another measure ("a cut slope 6 m high" as an offset), or whose words
// tie it to another party, place, kind of road user, part or state than the
// case asked ("at the terminus", "trucks: 60 an hour", "52 kN/rad each", "when
// empty, but ... loaded now"), or that a later clause says is not had for
// the case asked ("the front damper is 1800 N·s/m; the rear one's unknown",
// "ours hasn't been timed") or its own says is still to come ("to be
// confirmed"). A complete reading whose asked words name no
// result of it, or another than the first it answers, is asked back. It only
// holds back, never chooses.
void hold_back_against_words(const pack::Pack& pack, const std::vector<std::string>& weighed, Reading& reading,
                             const TokenList& tokens);

// The terms' words of a value nobody has or of a writer's doubt
// (`not_known`): the participles of finding one ("measured", "recorded";
// "un" before one says it too), nouns of one ("data", "figure"), words that
// deny it ("not", "never"), words that say it is still to come ("still",
// "yet"), those the asker doubts their own knowing by after a negation ("not
// sure") and those that judge a thing true or not ("right", "correct").
// Read once per thread and pack.
struct NotKnownWords {
  StringSet found;
  StringSet nouns;
  StringSet denials;
  StringSet pending;
  StringSet unsure;
  StringSet judging;
  StringSet alone;  // "tbd": a word that by itself says a value is not had
};

const NotKnownWords& not_known_words(const pack::Pack& pack);

}  // namespace qv::ask
