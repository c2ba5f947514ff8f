#pragma once
// The steps of the generic reader, each over the shared working state.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/index/form_reader.h"
#include "ask/index/index.h"
#include "ask/reader/reading.h"
#include "ask/reader/target.h"
#include "values/tokens.h"
#include "ask/words/words.h"
#include "pack/pack.h"
#include "units/dimension.h"

namespace qv::ask {

struct ReaderContext {
  const pack::Pack& pack;
  const AskIndex& index;
  const pack::Procedure& procedure;
  const TokenList& tokens;
  // The clause the asked result is read from, read once for every check.
  ResultClause asked;

  // The input's kind's dimension; none for a dimensionless or unknown kind.
  std::optional<units::Dimension> kind_dimension(const pack::InputSpec& input) const;
};

// A pure-number input whose meaning names its unit ("travel time in min")
// takes a value written in another unit of that dimension, converted to it;
// none when the meaning names no unit of the written one's dimension.
std::optional<double> in_meaning_unit(const pack::InputSpec& input, const std::optional<UnitReading>& written, double x);

// A bare value on an input: a grade written in percent (`bare_number_in_percent`)
// as its fraction, with its note added to the reading's notes; any other as
// written. A grade that may be either (`bare_grade_doubt`) adds its doubt, and
// the input to those asked back about.
RawInput bare_fraction_value(const pack::InputSpec& input, double x, Reading& reading);

// Structures written in the text, in order: links with their values on the
// capability's edges inputs ("roads A-B 12 km at 60 km/h, B-C 8 km at 50 km/h",
// "trips [A-C 500, B-C 300]", "from A to D" on its origin and destination);
// rows labelled by the origin they are from on the one matrix input left whose
// rows are origins ("10 and 20 min from zone 1 and 15 and 8 min from zone 2");
// three or more observation pairs whose units tell the list input of each side
// ("88 km/h at 12 veh/km, 70 at 28, 52 at 46"). What the words cannot tell the
// input of, or that is read only in part, stays unplaced or is asked back.
void read_structures(const ReaderContext& ctx, ReaderState& state, Reading& reading);
// "two destination zones attract 400 trips each": a value for each of the
// items counted in its clause is a list of that many, for the list inputs.
void read_values_for_each(const ReaderContext& ctx, ReaderState& state);

// Numbers that are no input's value: labels ("Homework 5, Q1:", "85th"), a
// number that reads no one value ("10,368"), a percentile naming the result,
// and where no input takes a time an interval length ("15-min counts").
void skip_numbers_of_no_value(const ReaderContext& ctx, ReaderState& state);
void read_named_values(const ReaderContext& ctx, ReaderState& state, Reading& reading);
void read_written_lists(const ReaderContext& ctx, ReaderState& state, Reading& reading);
void read_list_inputs(const ReaderContext& ctx, ReaderState& state, Reading& reading);
// One scored placement of the values left: each value's words, before and
// after it in its own clause ("a 35 s effective red", "-0.7 for car", "three
// booths"), against every input's names, its unit against their kinds; the
// assignment taken only where it is the one clear best. A speed of zero the
// words state ("from rest", "to a stop") and a grade of zero ("level grade",
// "no banking") are of those values.
void read_number_inputs(const ReaderContext& ctx, ReaderState& state, Reading& reading);
// The items a meaning says its value is of: the word after "per", "each" or
// "every" ("service rate per server (..., each booth ...)": server, booth).
std::vector<std::string> items_of_meaning(const std::string& meaning);
// "for 3 phases" beside "4 s per phase", "three phases" beside a list of
// flow ratios of each phase: a count written before an item the capability's
// inputs are of is that count where a value per item or a list of one entry
// an item needs it, not a value placed nowhere; a list of another length is
// asked back.
void read_written_counts(const ReaderContext& ctx, ReaderState& state, Reading& reading);
// "Erlang B: 25 spaces": a symbol that ends two words of a capability's name
// with the word before it names no input.
bool symbol_written_in_a_name(const pack::Pack& pack, const TokenList& tokens, std::size_t i);
void read_choice_inputs(const ReaderContext& ctx, ReaderState& state, Reading& reading);
// A reading that names its result and read every input it needs, whose only
// unplaced values carry a unit no input of the capability takes ("1,450 kg"
// of a braking distance): those values are no input's, listed in the answer
// as not used, and the reading is complete. Not where another capability
// takes values of all the dimensions given, nor for a capability of lists or
// networks, which may hold any value.
void set_aside_values_not_used(const ReaderContext& ctx, const ReaderState& state, Reading& reading);
// A list found with a doubt, or a run of numbers next to a number placed
// nowhere ("utility -0.5, bus -1.2, bike -1.8": perhaps not the whole
// list): no form takes it.
void check_placed_lists(const ReaderContext& ctx, const ReaderState& state, Reading& reading);

// Steps on the asked quantity, after the values are collected.
void check_asked_output(const ReaderContext& ctx, const StringSet& question_words, Reading& reading);
void check_asked_part(const ReaderContext& ctx, float threshold, Reading& reading);
void check_same_inputs(const ReaderContext& ctx, Reading& reading);
void check_asked_quantity(const ReaderContext& ctx, Reading& reading);
// "CNC cell: parts arrive every 4 min, machining takes 3 min": arrivals of
// things no capability knows, with no traffic word nor queue notation, are
// another field's queue; asked back, never answered as traffic.
void check_arrivals_subject(const ReaderContext& ctx, Reading& reading);

}  // namespace qv::ask
