/*
 * Runs coerce_input on one input type after another and checks the value it accepts or the message
 * it refuses with. Each test builds a spec with spec_of, in places tightens it with lengths,
 * choices or bounds, and unpacks results through accepted or refusal. Messages are compared whole,
 * so their wording, the quotes around texts and the spelling of numbers are fixed by these tests.
 * Some tests change the same spec between checks, so the order of their statements matters. The
 * last test calls split_list_text directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "coerce/coerce.h"
#include "coerce_test_util.h"

namespace qv {
namespace {

using test::accepted;
using test::json;
using test::refusal;
using test::spec_of;

// A refusal case: the input's type, the raw value, the message it gives.
struct Refusal {
  RawInput raw;
  // "<WrongShape>" here means an error that carries no message of its own, as refusal() spells it.
  std::string message;
};

// All cases share one spec. A failure prints only the spec's type, so the failing case has to be
// found from the two messages compared.
void expect_refusals(const pack::InputSpec& spec, std::initializer_list<Refusal> cases) {
  for (const Refusal& c : cases) {
    EXPECT_EQ(refusal(coerce_input(spec, c.raw)), c.message) << spec.type;
  }
}

// Type names are matched exactly, case included: "text" is a type but "Text" is unknown. An empty
// name is quoted in the message like any other.
TEST(CoerceType, NumberAndUnknownTypesAreNotCoercedHere) {
  expect_refusals(spec_of("number"), {{raw_int(1), "x: unknown input type 'number'"}});
  expect_refusals(spec_of(""), {{raw_int(1), "x: unknown input type ''"}});
  expect_refusals(spec_of("Text"), {{raw_text("a"), "x: unknown input type 'Text'"}});
}

TEST(CoerceText, LengthInCharactersAndOtherKindsRefused) {
  pack::InputSpec spec = spec_of("text");
  spec.min_length = 2;
  spec.max_length = 3;
  // The leading space is kept and counted: " ab" is three characters, just at the maximum.
  EXPECT_EQ(std::get<std::string>(accepted(coerce_input(spec, raw_text(" ab")))), " ab");
  // A JSON string skips the length checks.
  EXPECT_EQ(std::get<std::string>(accepted(coerce_input(spec, raw_json(JsonValue::text("")))))
            , "");
  // The first text is one character in two bytes, so a count of bytes would let it pass the
  // minimum of 2. Numbers and null are refused for their kind, not turned into text.
  expect_refusals(spec, {
                            {raw_text("\xC3\xA9"), "x: needs at least 2 entries, got 1"},
                            {raw_text("abcd"), "x: allows at most 3 entries, got 4"},
                            {raw_int(5), "x: expected text, got 5"},
                            {raw_float(2.5), "x: expected text, got 2.5"},
                            {raw_json(json("null")), "x: expected text, got None"},
                        });
}

TEST(CoerceChoice, MatchedWithoutCaseAndSpelledAsTheSpecSpellsIt) {
  pack::InputSpec spec = spec_of("choice", "model");
  spec.choices = {"Harders", "siegloch"};
  // Case and outer spaces are ignored in the comparison, but the result is the entry from choices
  // and not what the user typed, so later code can compare it exactly.
  for (const char* text : {"Siegloch", "SIEGLOCH ", "siegloch"}) {
    EXPECT_EQ(std::get<std::string>(accepted(coerce_input(spec, raw_text(text)))), "siegloch");
  }
  EXPECT_EQ(std::get<std::string>(accepted(coerce_input(spec, raw_text("harders")))), "Harders");
  // The message lists the choices in the order of the spec. A text is shown in quotes and a number
  // without, so the user can tell '3' from 3.
  expect_refusals(spec, {
                            {raw_text("x"), "model: one of Harders, siegloch; got 'x'"},
                            {raw_int(3), "model: one of Harders, siegloch; got 3"},
                        });
}

TEST(CoerceBoolean, WordsDigitsAndJson) {
  pack::InputSpec spec = spec_of("boolean");
  struct Case {
    RawInput raw;
    bool value;
  };
  // Words are read without regard to case or outer spaces, and 0 and 1 count as booleans both as
  // text and as integers.
  const Case cases[] = {{raw_text(" YES "), true}, {raw_json(json("false")), false}, {raw_int(1), true},
                        {raw_text("0"), false},    {raw_text("False"), false},       {raw_text("true"), true}};
  for (const Case& c : cases) EXPECT_EQ(std::get<bool>(accepted(coerce_input(spec, c.raw))), c.value);
  // The float 1.0 is refused although it equals 1: only the integer kind stands in for a boolean,
  // and only with the values 0 and 1.
  expect_refusals(spec, {
                            {raw_text("maybe"), "x: expected true or false, got 'maybe'"},
                            {raw_float(1.0), "x: expected true or false, got 1.0"},
                            {raw_int(2), "x: expected true or false, got 2"},
                        });
}

TEST(CoerceInteger, ExactWholeNumbers) {
  pack::InputSpec spec = spec_of("integer");
  struct Case {
    RawInput raw;
    std::int64_t value;
  };
  // A whole number may be written with separators, a zero fraction, an exponent or the Unicode
  // minus sign. INT64_MAX must come back exactly; a reading that passed through double would round
  // it up to 2^63, which no longer fits. The float 9007199254740992.0 is 2^53, up to which a
  // double holds each whole number exactly.
  const Case cases[] = {
      {raw_text("1,000"), 1000},
      {raw_text("2.0"), 2},
      {raw_text("\xE2\x88\x92" "7"), -7},
      {raw_text(" 1_000_000 "), 1000000},
      {raw_int(-3), -3},
      {raw_json(json("42")), 42},
      {raw_json(json("4.0")), 4},
      {raw_float(9007199254740992.0), 9007199254740992},
      {raw_text("1e3"), 1000},
      {raw_text("9223372036854775807"), INT64_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(std::get<std::int64_t>(accepted(coerce_input(spec, c.raw))), c.value);
  // 1e16 is whole but lies above 2^53, where neighbouring integers share one double, so as a float
  // it does not count as written exactly. Twenty nines do not fit in 64 bits and get the same
  // message instead of wrapping. JSON true is not taken as 1, and a text that is no number or not
  // finite has its own message.
  expect_refusals(spec, {
                            {raw_float(2.5), "x: expected a whole number written exactly, got 2.5"},
                            {raw_text("2.5"), "x: expected a whole number written exactly, got '2.5'"},
                            {raw_float(1e16), "x: expected a whole number written exactly, got 1e+16"},
                            {raw_text("99999999999999999999"),
                             "x: expected a whole number written exactly, got '99999999999999999999'"},
                            {raw_json(json("true")), "x: expected a whole number, got True"},
                            {raw_text("abc"), "x: 'abc' is not a number"},
                            {raw_text("inf"), "x: 'inf' is not a finite number"},
                            {raw_float(NAN), "x: nan is not a finite number"},
                        });
}

TEST(CoerceInteger, BoundsAfterReading) {
  pack::InputSpec spec = spec_of("integer", "c");
  // A bound carries its value and the text shown for it. The message prints "1000000" from that
  // text, while the refused value is printed with six significant digits, so 12345678 appears as
  // 1.23457e+07.
  spec.min = pack::Bound{1.0, "1"};
  spec.max = pack::Bound{1e6, "1000000"};
  expect_refusals(spec, {
                            {raw_int(0), "c: must be at least 1, got 0"},
                            {raw_int(12345678), "c: must be at most 1000000, got 1.23457e+07"},
                            {raw_text("x"), "c: 'x' is not a number"},
                        });
  // The bounds are inclusive: 1 passes a minimum of 1.
  EXPECT_EQ(std::get<std::int64_t>(accepted(coerce_input(spec, raw_int(1)))), 1);
}

TEST(CoerceVector, TextsArraysAndTheirRefusals) {
  pack::InputSpec spec = spec_of("vector");
  const InputVector three = {1.0, 2.0, 3.0};
  // Spaces, tabs, commas, semicolons and the ideographic space (the three bytes E3 80 80) all
  // separate entries, alone or mixed, and the outer brackets are optional.
  for (const char* text : {"[1, 2, 3]", "1 2 3", "1;2;3", " 1 ,2 ,3 ", "1\t2\xE3\x80\x80" "3"}) {
    EXPECT_EQ(std::get<InputVector>(accepted(coerce_input(spec, raw_text(text)))), three) << text;
  }
  // An array may mix numbers with texts; the text "3" is read as a number like the others.
  EXPECT_EQ(std::get<InputVector>(accepted(coerce_input(spec, raw_json(json(R"([1, 2.5, "3"])"))))),
            (InputVector{1.0, 2.5, 3.0}));
  // An empty list is a valid vector as long as the spec sets no minimum length.
  EXPECT_EQ(std::get<InputVector>(accepted(coerce_input(spec, raw_text("[]")))), InputVector{});
  spec.min_length = 3;
  // Entries are read before they are counted: "1, x" is also too short for the minimum of 3, yet
  // the message names the bad entry, which tells the user more. A lone number or null is no list
  // at all and gives the wrong shape.
  expect_refusals(spec, {
                            {raw_int(7), "<WrongShape>"},
                            {raw_json(json("null")), "<WrongShape>"},
                            {raw_text("1, x"), "x: 'x' is not a number"},
                            {raw_text("1, nan"), "x: 'nan' is not a finite number"},
                            {raw_text("1 2"), "x: needs at least 3 entries, got 2"},
                            {raw_text("1 y"), "x: 'y' is not a number"},
                            {raw_json(json("[1, true, 3]")), "x: expected a number, got True"},
                        });
  // The minimum of 3 has to go first, or "1 2" could be refused for being too short and the
  // maximum would not be tested.
  spec.min_length.reset();
  spec.max_length = 1;
  expect_refusals(spec, {{raw_text("1 2"), "x: allows at most 1 entries, got 2"}});
}

TEST(CoerceMatrix, RowsFromTextsAndArrays) {
  pack::InputSpec spec = spec_of("matrix");
  const InputMatrix two_by_two = {{1.0, 2.0}, {3.0, 4.0}};
  // Rows apart by ";" in one pair of brackets, or on lines of their own.
  for (const char* text : {"[[1, 2], [3, 4]]", "[[1 2][3 4]]", "1 2; 3 4", " [[1,2] ,\n [3,4]] ", "[1 2; 3 4]",
                           "[1, 2; 3, 4]", "1 2\n3 4\n", "[1 2\r\n\n 3 4]"}) {
    EXPECT_EQ(std::get<InputMatrix>(accepted(coerce_input(spec, raw_text(text)))), two_by_two) << text;
  }
  EXPECT_EQ(std::get<InputMatrix>(accepted(coerce_input(spec, raw_json(json("[[1, 2], [3, 4]]"))))), two_by_two);
  // A text row of a JSON array is read character by character.
  EXPECT_EQ(std::get<InputMatrix>(accepted(coerce_input(spec, raw_json(json(R"(["12", "34"])"))))),
            two_by_two);
  // One message covers rows of unequal length, no rows at all and rows without entries.
  const std::string rectangular = "x: expected a rectangular matrix (rows of equal length)";
  // A trailing ";" opens a second, empty row, so "1 2;" is refused, whereas the trailing line
  // break in "1 2\n3 4\n" above adds none. "[[], []]" has rows of equal length but no columns. An
  // array that mixes rows and bare numbers is a wrong shape, not a ragged matrix. A stray
  // character after an inner bracket stays in its entry, which then fails as a number: '4]x'.
  expect_refusals(spec, {
                            {raw_text("1 2; 3"), rectangular},
                            {raw_text("1 2;"), rectangular},
                            {raw_text("[1 2; 3]"), rectangular},
                            {raw_text("1 2\n3"), rectangular},
                            {raw_text(""), rectangular},
                            {raw_json(json("[]")), rectangular},
                            {raw_json(json("[[], []]")), rectangular},
                            {raw_json(json("[[1], 2]")), "<WrongShape>"},
                            {raw_int(5), "<WrongShape>"},
                            {raw_text("1 2; 3 z"), "x: 'z' is not a number"},
                            {raw_text("[[1, 2], [3, 4]x]"), "x: '4]x' is not a number"},
                        });
}

TEST(CoerceEdges, TextForms) {
  pack::InputSpec spec = spec_of("edges");
  const InputEdges weighted = {{"A", "B", 2.0}, {"B", "C", 3.5}};
  // The dash form and the space form below must give equal edges, whether commas or semicolons
  // stand between them.
  EXPECT_EQ(std::get<InputEdges>(accepted(coerce_input(spec, raw_text("A-B 2, B-C 3.5")))), weighted);
  EXPECT_EQ(std::get<InputEdges>(accepted(coerce_input(spec, raw_text("A B 2; B C 3.5")))), weighted);
  // Without a weight the field stays nullopt, which is different from a weight of 0.
  EXPECT_EQ(std::get<InputEdges>(accepted(coerce_input(spec, raw_text("A B; B C")))),
            (InputEdges{{"A", "B", std::nullopt}, {"B", "C", std::nullopt}}));
  // An en dash links two nodes just as a hyphen does.
  EXPECT_EQ(std::get<InputEdges>(accepted(coerce_input(spec, raw_text("A\xE2\x80\x93" "B")))),
            (InputEdges{{"A", "B", std::nullopt}}));
  // The hyphen links the nodes while the Unicode minus sign belongs to the number: 1.5e1 is 15, so
  // the weight is -15.
  EXPECT_EQ(std::get<InputEdges>(accepted(coerce_input(spec, raw_text("Depot-Mall \xE2\x88\x92" "1.5e1")))),
            (InputEdges{{"Depot", "Mall", -15.0}}));
  // Weights are all or none, since a missing one has no default. A malformed number is reported as
  // such, but an unknown word beside a good number gets the longer message that names the word.
  expect_refusals(spec, {
                            {raw_text("A-B 2, B-C"), "x: give a weight for every edge or for none"},
                            {raw_text("A"), "x: cannot read the edge 'A'; write 'A-B 4' or 'A B 4'"},
                            {raw_text("A-B 1.2.3"), "x: '1.2.3' is not a number"},
                            {raw_text("B-D sunny 4"),
                             "x: the edge 'B-D sunny 4' has no one weight (the word 'sunny' beside 4 is not one this "
                             "reader reads: write the value with its name and unit); write it 'A-B 4' or 'A B 4'"},
                        });
  // A sign word signs the weight, an approximation word leaves it, a scale
  // letter scales it; names with dashes stay names in the space form.
  EXPECT_EQ(std::get<InputEdges>(accepted(coerce_input(spec, raw_text("1-2 minus 4, A-C about 3, A-D 1.5k")))),
            (InputEdges{{"1", "2", -4.0}, {"A", "C", 3.0}, {"A", "D", 1500.0}}));
  EXPECT_EQ(std::get<InputEdges>(accepted(coerce_input(spec, raw_text("North-Gate South-Gate 4")))),
            (InputEdges{{"North-Gate", "South-Gate", 4.0}}));
}

TEST(CoerceEdges, ListForms) {
  pack::InputSpec spec = spec_of("edges");
  // A text inside a list is taken apart by character: "AB" is the edge from A to B, and in "AB3"
  // the third character is the weight 3.
  EXPECT_EQ(std::get<InputEdges>(accepted(coerce_input(spec, raw_json(json(R"(["AB"])"))))),
            (InputEdges{{"A", "B", std::nullopt}}));
  EXPECT_EQ(std::get<InputEdges>(accepted(coerce_input(spec, raw_json(json(R"(["AB3"])"))))),
            (InputEdges{{"A", "B", 3.0}}));
  EXPECT_EQ(std::get<InputEdges>(accepted(coerce_input(spec, raw_json(json(R"([["A", "B", 2]])"))))),
            (InputEdges{{"A", "B", 2.0}}));
  spec.min_length = 2;
  // The lists here with a single edge are also below the minimum of 2, but shape, node names and
  // weights are checked first. Only the last case, whose one edge is sound, reaches the length
  // message. A name of only spaces counts as missing.
  expect_refusals(spec, {
                            {raw_json(json(R"([["A", "B"], ["B", "C", 2]])")),
                             "x: give a weight for every edge or for none"},
                            {raw_json(json(R"([["A"]])")), "x: each edge is (u, v) or (u, v, weight); got ['A']"},
                            {raw_json(json(R"([[]])")), "x: each edge is (u, v) or (u, v, weight); got []"},
                            {raw_json(json(R"([["A", " "]])")), "x: an edge needs two node names; got ['A', ' ']"},
                            {raw_json(json(R"([["A", "B", "w"]])")), "x: 'w' is not a number"},
                            {raw_json(json("[5]")), "<WrongShape>"},
                            {raw_int(5), "<WrongShape>"},
                            {raw_json(json(R"([["A", "B"]])")), "x: needs at least 2 entries, got 1"},
                        });
  spec.min_length.reset();
  spec.max_length = 1;
  expect_refusals(spec, {{raw_text("A-B, B-C"), "x: allows at most 1 entries, got 2"}});
}

TEST(SplitListText, OnePairOfBracketsAndEverySeparator) {
  // Only the outermost pair of brackets is removed. "[[1, 2]]" becomes "[1, 2]", and the split at
  // the comma leaves the inner brackets on the pieces.
  EXPECT_EQ(split_list_text("[[1, 2]]"), (std::vector<std::string>{"[1", "2]"}));
  EXPECT_EQ(split_list_text("[1]"), (std::vector<std::string>{"1"}));
  // A lone bracket has no partner, so it stays as an entry.
  EXPECT_EQ(split_list_text("["), (std::vector<std::string>{"["}));
  // Runs of separators give no empty entries.
  EXPECT_EQ(split_list_text(" ; , "), (std::vector<std::string>{}));
}

}  // namespace
}  // namespace qv
