/*
 * Turns solver results and figure inputs into the numbers, labels and texts a figure shows, and
 * turns sampled numbers back into inputs for another evaluation. A response first becomes a list
 * of named values with unit, meaning and JSON content; the number checks and label functions then
 * work on that list. Labels pass through two steps, one that separates the unit from the wording
 * and one that removes notes meant for the question reader. In the other direction, a sample is
 * written as text in the form its input takes and replaces the entry of that name. Nothing is kept
 * between calls, and unusable data mostly comes back as an empty optional or an empty text.
 */
#include "figures/values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/relation_solve.h"
#include "engine/response.h"
#include "figures/text.h"
#include "num/float_text.h"
#include "num/sigfig.h"
#include "text/text_util.h"
#include "text/utf8.h"
#include "units/units.h"

namespace qv::fig {

// Infinities and NaN count as missing here, so callers that plot or format the result need no
// check of their own.
std::optional<double> finite_json_number(const JsonValue& value) {
  std::optional<double> x = value.as_double();
  if (!x || !std::isfinite(*x)) return std::nullopt;
  return x;
}

// Callers such as same_unit_bars dereference finite_json_number without a test on values accepted
// here, so both conditions must hold together.
bool is_number_value(const FigureValue& value) {
  return value.value.is_number() && finite_json_number(value.value).has_value();
}

namespace {

// The first match wins when names repeat. The pointer refers into the caller's values and is valid
// only as long as they are.
const FigureValue* first_named(std::span<const FigureValue> values, std::string_view name) {
  for (const FigureValue& v : values) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

std::string relation_meaning(const pack::Pack& pack, std::string_view key, const std::string& symbol) {
  const pack::Relation* relation = find_relation(pack.relations, key);
  if (relation == nullptr) return {};
  for (const pack::RelationSymbol& s : relation->symbols) {
    if (s.name == symbol) return s.desc;
  }
  return {};
}

}  // namespace

// A key that names a procedure yields one entry for each response value; any other key is treated
// as a relation and yields at most one entry, the solved symbol.
std::vector<FigureValue> gather_figure_values(const pack::Pack& pack, std::string_view key,
                                              const SolveResponse& response) {
  std::vector<FigureValue> out;
  if (const pack::Procedure* procedure = pack::find_procedure(pack.procedures, key)) {
    out.reserve(response.values.size());
    for (const OutputValue& v : response.values) {
      std::string meaning;
      std::string unit = v.unit;
      // An output without a matching spec keeps the response's unit and an empty meaning, and
      // labels then fall back to its name.
      for (const pack::OutputSpec& spec : procedure->outputs) {
        if (spec.symbol == v.name) {
          meaning = shown_label(spec);
          unit = shown_unit(spec, v.unit);
          break;
        }
      }
      out.push_back(FigureValue{v.name, std::move(unit), std::move(meaning), v.value});
    }
    return out;
  }
  if (!response.value) return out;
  std::string name = response.solved_for.value_or("");
  // A result that is not finite is stored as null, so the entry stays in the list but fails the
  // number checks.
  JsonValue number = std::isfinite(*response.value) ? JsonValue::from_double(*response.value) : JsonValue::null();
  // The meaning has to be looked up before the next statement moves the name away.
  std::string meaning = response.solved_for ? relation_meaning(pack, key, name) : std::string();
  out.push_back(FigureValue{std::move(name), response.unit.value_or(""), std::move(meaning), std::move(number)});
  return out;
}

// Puts the counted thing back into units that parse as plain rates or times. For the listed kinds
// "1/h" becomes "veh/h" and "h" becomes "veh h"; other kinds keep their unit, apart from the one
// gradient in degrees.
std::string shown_unit(std::string_view kind, std::string_view unit) {
  static constexpr std::string_view kCounting[] = {"traffic_flow",    "traffic_density", "vehicle_flow",
                                                   "vehicle_density", "vehicle_hours",   "vehicle_seconds"};
  if (kind == "understeer_gradient_deg_per_g" && unit == "deg") return "deg/g";
  if (unit.empty() || std::find(std::begin(kCounting), std::end(kCounting), kind) == std::end(kCounting))
    return std::string(unit);
  // Dropping only the leading "1" keeps the slash, so "1/h" turns into "veh" followed by "/h".
  if (unit.starts_with("1/")) return concat({"veh", unit.substr(1)});
  return concat({"veh ", unit});
}

std::string shown_unit(const pack::OutputSpec& output, std::string_view unit) {
  // The spec's own unit text applies only when the value has no real unit; it never overrides one
  // such as "m".
  if ((unit.empty() || unit == "1") && !output.shown_unit.empty()) return output.shown_unit;
  return shown_unit(output.kind, unit);
}

std::string shown_unit(const pack::Pack& pack, const pack::InputSpec& input) {
  std::string unit = kind_unit(pack, input.kind);
  if ((unit.empty() || unit == "1") && !input.shown_unit.empty()) return input.shown_unit;
  return unit;
}

// The result refers into the spec, so the spec must outlive it.
const std::string& shown_label(const pack::InputSpec& input) {
  return input.label.empty() ? input.meaning : input.label;
}

const std::string& shown_label(const pack::OutputSpec& output) {
  return output.label.empty() ? output.meaning : output.label;
}

std::optional<double> is_finite_number_value(std::span<const FigureValue> values, const ValueRef& ref) {
  const FigureValue* found = first_named(values, ref.name);
  if (found == nullptr) return std::nullopt;
  // Without an index the value itself must be a number. With one it must be an array, and an index
  // past the end gives no value.
  if (!ref.index) return found->value.is_number() ? finite_json_number(found->value) : std::nullopt;
  const JsonArray* items = found->value.as_array();
  if (items == nullptr || *ref.index >= items->size()) return std::nullopt;
  return finite_json_number((*items)[*ref.index]);
}

// One unusable item rejects the whole list, so positions in the result match positions in the
// array. An empty array gives an empty list, not a failure.
std::optional<std::vector<double>> json_numbers_to_floats(const JsonArray& items) {
  std::vector<double> out;
  out.reserve(items.size());
  for (const JsonValue& item : items) {
    std::optional<double> x = finite_json_number(item);
    if (!x) return std::nullopt;
    out.push_back(*x);
  }
  return out;
}

// Accepts only a rectangular table of finite numbers, with 1 to 40 rows and 1 to 40 columns.
std::optional<std::vector<std::vector<double>>> json_number_matrix(const JsonValue& value) {
  const JsonArray* rows = value.as_array();
  if (rows == nullptr || rows->empty() || rows->size() > 40) return std::nullopt;
  std::vector<std::vector<double>> out;
  for (const JsonValue& row : *rows) {
    const JsonArray* items = row.as_array();
    if (items == nullptr) return std::nullopt;
    std::optional<std::vector<double>> numbers = json_numbers_to_floats(*items);
    if (!numbers) return std::nullopt;
    // The size limit is tested on the first row alone, because later rows must match its width:
    // [[1, 2], [3]] is rejected at the second row.
    if (out.empty() && (numbers->empty() || numbers->size() > 40)) return std::nullopt;
    if (!out.empty() && numbers->size() != out.front().size()) return std::nullopt;
    out.push_back(std::move(*numbers));
  }
  return out;
}

std::string value_display_name(std::span<const FigureValue> values, std::string_view name) {
  const FigureValue* found = first_named(values, name);
  if (found != nullptr && !found->meaning.empty()) return plain_label(found->meaning, found->unit);
  return std::string(name);
}

// The limit of 48 counts characters, not bytes, so accented text is not cut off early. Numbers,
// null, arrays and objects have no short label.
std::optional<std::string> short_value_label(const JsonValue& value) {
  if (std::optional<bool> b = value.as_bool()) return *b ? "yes" : "no";
  const std::string* text = value.as_string();
  if (text == nullptr || text->empty() || utf8_char_count(*text) > 48) return std::nullopt;
  return *text;
}

// Tries number, complex number, number list and short label in that order, and gives nothing when
// none fits. The unit is written only after a number or a list.
std::optional<std::string> value_statement(const FigureValue& value) {
  std::string unit = unit_suffix(value.unit);
  if (value.value.is_number()) {
    if (std::optional<double> x = finite_json_number(value.value)) return value.name + " = " + fs4(*x) + unit;
  }
  if (std::optional<std::pair<double, double>> z = json_complex(value.value)) {
    return value.name + " = " + complex_text(z->first, z->second);
  }
  // The whole list is converted although at most four numbers are shown, so a single null among
  // 400 entries leaves the value without a statement.
  if (const JsonArray* items = value.value.as_array(); items != nullptr && !items->empty() && items->size() <= 400) {
    if (std::optional<std::vector<double>> xs = json_numbers_to_floats(*items)) {
      std::string list;
      for (std::size_t i = 0; i < xs->size() && i < 4; ++i) {
        if (i > 0) list += ", ";
        list += fs4((*xs)[i]);
      }
      // Exactly four numbers are shown in full; with a fifth the list ends in an ellipsis after
      // the fourth.
      if (xs->size() >= 5) list += ", ...";
      return value.name + " = [" + list + "]" + unit;
    }
  }
  if (std::optional<std::string> label = short_value_label(value.value)) return value.name + " = " + *label;
  return std::nullopt;
}

namespace {

// A unit text with its counting words left out ("veh/h" is a rate per hour,
// "veh h" a time): what remains is the unit proper.
std::string without_counting_words(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  // The bound includes the text's size so that an empty last word is handled too; the step past
  // the end then stops the loop.
  while (at <= text.size()) {
    std::size_t end = text.find_first_of(" /*", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(at, end - at);
    const bool counting = word == "veh" || word == "vehicles" || word == "trains";
    if (!counting) out += word;
    // A blank after a counting word goes with it, but a slash stays: "veh h" becomes "h", while
    // "veh/h" becomes "/h" and then "1/h" below.
    if (end < text.size() && !(counting && text[end] == ' ')) out += text[end];
    at = end + 1;
  }
  if (!out.empty() && out.front() == '/') out.insert(out.begin(), '1');
  return out;
}

// A bracketed text that is a unit: "m", "veh/h", "min", "veh h", "degrees".
bool reads_as_unit(std::string_view text) {
  // A leading digit marks a formula or an amount, such as "2h", rather than a unit; only the
  // reciprocal form "1/" may begin with one.
  if (text.empty() || (text.find_first_of("0123456789") == 0 && !text.starts_with("1/"))) return false;
  const std::string unit = without_counting_words(text);
  // Nothing left over means that the text held counting words alone, such as "veh", which still
  // counts as a unit.
  return unit.empty() || unit == "degrees" || units::parse_unit(unit).ok();
}

// A label's bracketed unit names the unit the numbers are in only when it is
// that unit (by scale and dimension): "design speed (m/s)" over numbers in
// km/h names the wrong one.
bool names_unit(std::string_view label_unit, std::string_view unit) {
  if (label_unit == unit) return true;
  const std::string written = without_counting_words(label_unit);
  if (written.empty() || written == "degrees") return false;
  const TextResult<units::Unit> a = units::parse_unit(written);
  const TextResult<units::Unit> b = units::parse_unit(unit);
  if (!a.ok() || !b.ok()) return false;
  // The dimension alone is not enough, since m/s and km/h share it and differ in scale. The
  // tolerance is relative, to absorb rounding in the conversion factors.
  return units::dimension_eq(a.value().dim, b.value().dim) && std::abs(a.value().scale - b.value().scale) <= 1e-12 * b.value().scale;
}

// "grade, decimal (positive uphill)" over numbers in % is no decimal.
void drop_decimal_note(std::string& body) {
  constexpr std::string_view kNote = ", decimal";
  const std::size_t at = body.find(kNote);
  if (at != std::string::npos) body.erase(at, kNote.size());
}

// "trains/h, trains per hour" -> "trains/h", "trains per hour"; a ";" parts
// the same way ("tc; s").
std::vector<std::string> bracket_pieces(std::string_view text) {
  // Empty pieces are kept, so "a,,b" gives three; reads_as_unit turns an empty piece down.
  std::vector<std::string> pieces;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find_first_of(",;", at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(at, end - at);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    pieces.emplace_back(piece);
    at = end + 1;
  }
  return pieces;
}

}  // namespace

namespace {

// A bracketed piece that names a unit: "m", "veh", "% percent", "m per %".
bool piece_names_unit(std::string_view piece) {
  if (reads_as_unit(piece) || piece.find(" per ") != std::string_view::npos) return true;
  const std::string_view first = piece.substr(0, piece.find(' '));
  // The first word counts only if it contains a unit sign: "% percent" passes through "%", whereas
  // "s curve" does not pass merely because "s" is a unit.
  return first.size() < piece.size() && first.find_first_of("%/^*") != std::string_view::npos && reads_as_unit(first);
}

// The position of the ")" that closes the bracket opened at `open`; npos when none does.
std::size_t closing_bracket(std::string_view text, std::size_t open) {
  // Counting the depth lets a note contain brackets of its own: the search from the first bracket
  // of "(a (b) c)" ends at the last one.
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

// A label as a person writes it: the bracketed notes for the question reader
// ("track width (track)", "design speed (give v or R)", "arrival rate
// (lambda, arrivals: ...; 1/s)") are left out. A unit named in a note stays
// when the value has no unit of its own to show ("waiting time (waits, s)"
// gives "waiting time (s)"); brackets of a formula stay ("t / (2h)").
std::string without_reader_notes(std::string_view text, bool keep_units) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t close = text[i] == '(' ? closing_bracket(text, i) : std::string_view::npos;
    // A bracket stays if it is never closed, belongs to a formula or directly follows a character
    // other than a blank, as in "f(x)". Only the opening bracket is copied here, so any bracket
    // nested inside is still judged on its own.
    if (close == std::string_view::npos || formula_bracket(text, i) || (i > 0 && text[i - 1] != ' ')) {
      out += text[i];
      continue;
    }
    std::string units;
    if (keep_units) {
      for (const std::string& piece : bracket_pieces(text.substr(i + 1, close - i - 1)))
        if (piece_names_unit(piece)) units += (units.empty() ? "" : ", ") + piece;
    }
    if (!units.empty()) {
      out += "(" + units + ")";
    } else {
      while (!out.empty() && out.back() == ' ') out.pop_back();
    }
    // Jumping to the closing bracket skips the whole note, and the loop's own increment then steps
    // past it.
    i = close;
  }
  // What the notes left behind: " , rest" and doubled blanks.
  std::string tidy;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Drops a blank at the start, at the end, before another blank or before a comma.
    if (out[i] == ' ' && (i + 1 == out.size() || out[i + 1] == ' ' || out[i + 1] == ',' || tidy.empty())) continue;
    tidy += out[i];
  }
  return tidy;
}

// Returns the wording and the unit apart, the unit with its leading blank and brackets, so that
// callers can shorten the wording without cutting the unit. Only a bracket at the very end of the
// label is searched for a unit.
UnitLabel split_label_from_unit(std::string_view label, std::string_view unit) {
  std::string body(label);
  const bool has_unit = !unit.empty() && unit != "1";
  if (has_unit) drop_decimal_note(body);
  // A note on how to type the value in a question is no part of a figure label.
  if (!body.empty() && body.back() == ')') {
    const std::size_t open = body.rfind(" (");
    if (open != std::string::npos && body.find("in questions", open) != std::string::npos) body.resize(open);
  }
  if (!body.empty() && body.back() == ')') {
    const std::size_t open = body.rfind(" (");
    if (open != std::string::npos) {
      // The offsets strip the blank and both brackets: in "speed (m/s)" the blank is at 5 and the
      // size is 11, so 3 characters from position 7 give "m/s".
      const std::string inside = body.substr(open + 2, body.size() - open - 3);
      if ((has_unit && inside == unit) || reads_as_unit(inside)) {
        // The bracket has to be copied before the resize removes it from the body.
        const std::string part = body.substr(open);
        body.resize(open);
        // When the bracket names a different unit from the one the numbers are in, the value's
        // unit replaces it: "design speed (m/s)" over km/h gets "(km/h)".
        if (has_unit && !names_unit(inside, unit)) return UnitLabel{std::move(body), " (" + std::string(unit) + ")"};
        return UnitLabel{std::move(body), part};
      }
      // "turn radius (turning radius, m)": other names for the question reader
      // beside the unit. A figure writes the unit alone.
      if (inside.find_first_of(",;") != std::string::npos) {
        // The first piece that reads as a unit decides, and the pieces around it are dropped with
        // the bracket.
        for (const std::string& piece : bracket_pieces(inside)) {
          if ((has_unit && piece == unit) || reads_as_unit(piece)) {
            body.resize(open);
            if (has_unit && !names_unit(piece, unit)) return UnitLabel{std::move(body), " (" + std::string(unit) + ")"};
            return UnitLabel{std::move(body), " (" + piece + ")"};
          }
        }
      }
    }
  }
  // A label that writes its unit elsewhere keeps it there alone.
  if (!has_unit || body.find(concat({"(", unit, ")"})) != std::string::npos) return UnitLabel{std::move(body), {}};
  // A label that names no unit takes the value's own, so "speed" with "m/s" gives the parts
  // "speed" and " (m/s)".
  return UnitLabel{std::move(body), " (" + std::string(unit) + ")"};
}

}  // namespace

// Separates the unit first and removes the notes from the remaining wording afterwards; in the
// reverse order a trailing unit bracket would be dropped as a note before it could be read.
UnitLabel split_unit_label(std::string_view label, std::string_view unit) {
  const bool has_unit = !unit.empty() && unit != "1";
  UnitLabel split = split_label_from_unit(label, unit);
  split.body = without_reader_notes(split.body, !has_unit);
  // A unit the notes wrote is gone with them: the value's own stands after the label.
  if (has_unit && split.unit_part.empty() && split.body.find(concat({"(", unit, ")"})) == std::string::npos)
    split.unit_part = concat({" (", unit, ")"});
  return split;
}

std::string plain_label(std::string_view meaning, std::string_view unit) { return split_unit_label(meaning, unit).body; }

std::string value_ref_label(std::span<const FigureValue> values, const ValueRef& ref) {
  const FigureValue* found = first_named(values, ref.name);
  std::string base = found != nullptr && !found->meaning.empty() ? found->meaning : ref.name;
  // Indexes start at 0 and the label counts from 1, so index 0 reads "entry 1".
  std::string entry = ref.index ? ", entry " + std::to_string(*ref.index + 1) : std::string();
  const UnitLabel label = split_unit_label(base, found != nullptr ? std::string_view(found->unit) : "");
  // Only the wording is cut to 48 characters; the entry number and the unit are appended
  // afterwards and survive a long label.
  return truncate_label(capitalize_first(label.body), 48) + entry + label.unit_part;
}

std::vector<std::string> choice_value_texts(std::span<const std::string> labels,
                                            std::span<const std::optional<double>> answers) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // The answers may be fewer than the labels; a label beyond their end reads "no answer", just
    // like an empty answer.
    const bool present = i < answers.size() && answers[i].has_value();
    out.push_back(labels[i] + ": " + (present ? fs4(*answers[i]) : std::string("no answer")));
  }
  return out;
}

std::optional<std::string> input_value_text(const RawInput& raw) {
  switch (raw_tag(raw)) {
    case RawTag::Text: return std::get<std::string>(raw);
    case RawTag::Int: return std::to_string(std::get<std::int64_t>(raw));
    case RawTag::Float: return float_repr(std::get<double>(raw));
    case RawTag::Json: {
      const JsonValue& json = std::get<JsonValue>(raw);
      if (std::optional<bool> b = json.as_bool()) return *b ? "true" : "false";
      if (const std::string* text = json.as_string()) return *text;
      // Any other JSON content, such as a number, null, an array or an object, has no text here.
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::string sweep_input_name(const FigureInput& input) {
  if (input.text_number) return "the number in " + input.name;
  if (!input.entry) return input.name;
  if (input.columns) {
    // Treating zero columns as one avoids a division by zero. Entries are stored row by row and
    // shown counted from 1: with 3 columns, index 5 becomes [2,3].
    std::uint64_t c = *input.columns == 0 ? 1 : *input.columns;
    return input.name + "[" + std::to_string(input.index / c + 1) + "," + std::to_string(input.index % c + 1) + "]";
  }
  return input.name + "[" + std::to_string(input.index + 1) + "]";
}

std::string axis_title(const FigureInput& input) {
  const UnitLabel label = split_unit_label(input.label, input.unit);
  return truncate_label(capitalize_first(label.body), 52) + label.unit_part;
}

std::string unit_suffix(std::string_view unit) {
  if (unit.empty() || unit == "1") return {};
  return concat({" ", unit});
}

std::uint64_t count_from_float(double x) {
  if (std::isnan(x) || x <= 0.0) return 0;
  // The constant is 2 to the 64th, the first value out of range. Converting it or anything larger
  // would be undefined, so the result stops at the maximum; smaller values lose their fraction,
  // 2.9 giving 2.
  if (x >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(x);
}

std::int64_t round_to_int64(double x) {
  if (std::isnan(x)) return 0;
  double r = std::round(x);  // halves away from zero
  // The limits are not symmetric: 2 to the 63rd does not fit and is capped, while its negative
  // fits exactly, hence the strict comparison on the lower side.
  if (r >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (r < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(r);
}

namespace {

std::string entries_text(const FigureInput& input, double x) {
  // Works on a copy, so the input's stored entries stay as entered for the next sample. An index
  // outside the list changes nothing.
  std::vector<double> entries = input.entries;
  if (input.index < entries.size()) entries[input.index] = x;
  std::string out;
  if (input.columns) {
    std::size_t c = *input.columns == 0 ? 1 : *input.columns;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // With columns given, blanks part the entries and a semicolon starts each new row: a, b, c,
      // d in 2 columns is written "a b; c d".
      if (i > 0) out += i % c == 0 ? "; " : " ";
      append_float_repr(out, entries[i]);
    }
    return out;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out += ", ";
    append_float_repr(out, entries[i]);
  }
  return out;
}

// Writes a sample in the form its input takes. The order matters: a number inside a text comes
// first, then a list entry, then a whole number, and a plain number with its unit last.
std::string sample_text(const FigureInput& input, double x) {
  if (input.text_number) {
    const TextNumber& tn = *input.text_number;
    // The clamps keep the span inside the text and in order, as substr throws for a start beyond
    // the end. With the span on the "8" of "8 lanes", a sample of 2.6 gives "3 lanes".
    const std::size_t start = std::min(tn.start, tn.text.size());
    const std::size_t end = std::min(std::max(tn.end, start), tn.text.size());
    return tn.text.substr(0, start) + std::to_string(round_to_int64(x)) + tn.text.substr(end);
  }
  if (input.entry) return entries_text(input, x);
  // Rounding can make neighbouring samples equal: 2.1 and 2.4 are both sent as "2".
  if (input.integer) return std::to_string(round_to_int64(x));
  std::string out = float_repr(x);
  if (!input.request_unit.empty()) out += " " + input.request_unit;
  return out;
}

}  // namespace

std::vector<NamedInput> substitute_input(std::span<const NamedInput> inputs, std::string_view name,
                                         const std::string& text) {
  std::vector<NamedInput> out;
  out.reserve(inputs.size());
  for (const NamedInput& pair : inputs) {
    // Each pair with this name is replaced, and the rest are copied in their order. If no name
    // matches, the result is an unchanged copy, with no sign of it to the caller.
    if (pair.first == name) {
      out.emplace_back(pair.first, raw_text(text));
    } else {
      out.push_back(pair);
    }
  }
  return out;
}

// The list entry case rebuilds its text from the input's stored entries, not from the pairs passed
// in, so a second call for the same name discards the first one's change.
std::vector<NamedInput> substitute_sample(std::span<const NamedInput> inputs, const FigureInput& input, double x) {
  return substitute_input(inputs, input.name, sample_text(input, x));
}

}  // namespace qv::fig
