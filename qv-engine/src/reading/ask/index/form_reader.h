#pragma once
// A documented question compiled into a reader: its token template, the slots
// where a typed question may write other numbers, and how each slot's written
// value becomes an input. Plus the readers of written values shared with the
// question readers: units after a number, written lists, and the tolerance of
// written against documented numbers.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "json/value.h"
#include "values/number_words.h"
#include "values/tokens.h"
#include "values/units_after.h"

namespace qv::ask {

// How a slot's number or list is written and what input it gives.
struct PlainNumber {
  bool whole_number = false;  // the documented number is an integer literal
};
struct Percent {};
struct TextWithUnit {
  std::string unit;
  bool negated = false;
};
struct ScaledNumber {
  std::string unit;  // as written after the number; converted to SI
};
struct ListElement {
  std::size_t index = 0;
  bool whole_number = false;
};
struct NumberList {};
struct ListText {
  bool bracketed = false;  // the documented text itself starts with "["
};
// A written list whose items are not all numbers, or rows split by ";"
// (roads "A-B 4", a matrix "1 2; 3 4"): handed on as text for the input's
// own reader.
struct ItemsText {
  bool bracketed = false;  // the documented text itself starts with "["
};
// A word such as a choice, yes/no or a place name: the typed word as written.
struct WordText {};

using WrittenValue =
    std::variant<PlainNumber, Percent, TextWithUnit, ScaledNumber, ListElement, NumberList, ListText, ItemsText, WordText>;

struct FormSlot {
  WrittenValue written;
  std::size_t position = 0;  // index of the slot's token in the template
};

// A fixed documented value, or a slot read from the typed question.
using FormValue = std::variant<JsonValue, FormSlot>;

struct FormInput {
  std::string name;
  FormValue value;
};

struct FormReader {
  TokenList template_tokens;
  std::vector<bool> unit_flags;  // tokens of a unit after a slot: compared case-sensitively
  std::string outcome;           // "SOLVED" for an answered question
  std::string key;               // empty unless SOLVED
  std::vector<FormInput> inputs;  // empty unless SOLVED
  std::optional<std::string> target;
};

// The slots a compiler selected: input name to (position, written).
using SlotTable = std::unordered_map<std::string, FormSlot>;

// An input whose meaning says it is a decimal fraction ("grade, decimal"):
// engineers write a grade, superelevation or slope of magnitude 1 or more in
// percent ("grade 3", "g1 = 3", "a 5 downgrade"). For such a bare number, the
// fraction it means and the note that says so ("g1 = 3 read as 3 %"); none
// for a smaller number or another input.
struct PercentReading {
  double fraction = 0.0;
  std::string note;
};
std::optional<PercentReading> bare_number_in_percent(const std::string& symbol, std::string_view meaning, double x);

// The same input's bare value below 1 that as a fraction is steeper than any
// road ("grade 0.5": 50 %) may be a percentage: the doubt that names both
// readings; none for any other value or input.
std::optional<std::string> bare_grade_doubt(const std::string& symbol, std::string_view meaning, double x);

// "g = 9.81 m/s2", "(g = 9.8)", "gravity 9.81", "g = 32.2 ft/s2": a
// statement of the gravity the capabilities already use is no value of any
// input, and is taken out with the words that lead to it. A stated value
// more than 1 % from standard gravity adds a doubt.
TokenList without_gravity_statements(TokenList tokens, std::vector<std::string>& doubts);

// A written list of numbers ("[1, 2]", "(1, 2)", "[1., +2,]"), nested at most
// three levels with at most 2000 entries each, or matrix rows as a matrix field
// takes them ("[1 2; 3 4]", rows on lines of their own).
std::optional<JsonArray> parse_number_list(std::string_view text);

// The text of a written list inside its brackets ("[1, 2]" and "(1, 2)" give
// "1, 2").
std::string_view inside_brackets(std::string_view list);

// A documented text of a number and its unit ("3200.0 1/h", "30 min"): the
// number and the unit text after it (empty when there is none).
struct NumberText {
  double number = 0.0;
  std::string unit;
};
std::optional<NumberText> split_number_text(std::string_view text);

// Matrix rows written with ";" between them ("1 2; 3 4", "1, 2; 3, 4"), read
// as a matrix field reads them; none without a ";", with an item that is not a
// number or with rows of unequal length.
std::optional<JsonArray> parse_row_list(std::string_view text);

// Numbers within a relative 1e-9 (finite only); arrays element by element.
bool json_values_close(const JsonValue& a, const JsonValue& b);

// The finite double of a JSON number; none for anything else.
std::optional<double> finite_json_number(const JsonValue& value);

// |x - y| <= max(|x|, |y|, 1e-300) * tolerance, both finite.
bool numbers_close(double x, double y, double tolerance);

}  // namespace qv::ask
