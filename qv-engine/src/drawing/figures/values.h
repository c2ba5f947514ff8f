#pragma once
// Figure values read from a solve response, the short texts that figures
// show of values and inputs, and the writing of a varied sample back into
// the request's named inputs. Pure functions; none of them fails.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/solve.h"
#include "figures/records.h"
#include "json/value.h"
#include "pack/pack.h"

namespace qv::fig {

// A JSON number whose text reads as a finite double (1e400 does not).
std::optional<double> finite_json_number(const JsonValue& value);

// A value whose JSON value is a number that reads as a finite double.
bool is_number_value(const FigureValue& value);

// The unit a value of `kind` is shown in, wherever it is shown: a number of
// vehicles per hour, per kilometre or times a time as one ("veh/h", "veh/km",
// "veh h", not "1/h" or "h": a delay in vehicle-hours is no duration), the
// understeer gradient in degrees of steer per g of lateral acceleration as
// "deg/g" (its solved unit is the degree); any other unit as it is.
std::string shown_unit(std::string_view kind, std::string_view unit);
// The same for an output, whose record may name the unit of a quantity its
// kind leaves without one: a count of vehicles "veh", a percentage "%".
std::string shown_unit(const pack::OutputSpec& output, std::string_view unit);
// The unit an input's values are written in, where its kind gives none.
std::string shown_unit(const pack::Pack& pack, const pack::InputSpec& input);

// The one name a page or figure shows of an input or output: its label, or
// its meaning where the record has none.
const std::string& shown_label(const pack::InputSpec& input);
const std::string& shown_label(const pack::OutputSpec& output);

// A procedure's values carry their shown units.
std::vector<FigureValue> gather_figure_values(const pack::Pack& pack, std::string_view key,
                                              const SolveResponse& response);
// The number a reference names, from the first value of that name only.
std::optional<double> is_finite_number_value(std::span<const FigureValue> values, const ValueRef& ref);
// Every element a finite number, or nothing; an empty list gives an empty list.
std::optional<std::vector<double>> json_numbers_to_floats(const JsonArray& items);
// 1 to 40 rows of 1 to 40 finite numbers each, all rows of one length.
std::optional<std::vector<std::vector<double>>> json_number_matrix(const JsonValue& value);
// The meaning of the named value, or the name itself.
std::string value_display_name(std::span<const FigureValue> values, std::string_view name);

// "yes", "no", or a text of 1 to 48 characters.
std::optional<std::string> short_value_label(const JsonValue& value);
// "d = 12.35 m", "z = 1 - 2i", "v = [1, 2, 3, 4, ...] m/s", "ok = yes".
std::optional<std::string> value_statement(const FigureValue& value);
// A label split from the unit it is shown with, so the unit is written once:
// a label that ends with its own bracketed unit ("braking distance (m)",
// "capacity (veh/h)") keeps that one, a label that writes the unit elsewhere
// gets none, any other label gets " (unit)" of the value's unit. A closing
// note on how to type the value in a question is left out.
struct UnitLabel {
  std::string body;
  std::string unit_part;  // " (m)" or empty
};
// Notes in brackets written for the question reader are left out of the body.
UnitLabel split_unit_label(std::string_view label, std::string_view unit);
// A meaning as a label: its body without the unit and without the reader's notes.
std::string plain_label(std::string_view meaning, std::string_view unit);

// "Lane flow, entry 3 (veh/h)".
std::string value_ref_label(std::span<const FigureValue> values, const ValueRef& ref);
// "label: answer" for each pair, "no answer" for an absent one.
std::vector<std::string> choice_value_texts(std::span<const std::string> labels,
                                            std::span<const std::optional<double>> answers);
// The text a user would see of an input; nothing for lists, objects and null.
std::optional<std::string> input_value_text(const RawInput& raw);
// "v", "v[1]", "A[2,3]" or "the number in route".
std::string sweep_input_name(const FigureInput& input);
// The input's label with its unit: "Speed (km/h)".
std::string axis_title(const FigureInput& input);

// The named inputs with the sample x written into the quantity `input` varies.
std::vector<NamedInput> substitute_sample(std::span<const NamedInput> inputs, const FigureInput& input, double x);
// The named inputs with every input of that name set to the text.
std::vector<NamedInput> substitute_input(std::span<const NamedInput> inputs, std::string_view name,
                                         const std::string& text);

// " m" for a unit; nothing for an empty unit or "1".
std::string unit_suffix(std::string_view unit);

// x truncated toward zero to a count, saturating; negative and NaN give 0.
std::uint64_t count_from_float(double x);

// x rounded half away from zero to a signed 64-bit integer, saturating; NaN gives 0.
std::int64_t round_to_int64(double x);

}  // namespace qv::fig
