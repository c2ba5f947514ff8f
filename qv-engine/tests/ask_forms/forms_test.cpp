// Documented questions: compiling them into readers, matching typed questions
// against the readers, and the readers of written values they share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ask/index/form_compile.h"
#include "ask/index/form_match.h"
#include "ask/index/form_reader.h"
#include "json/read.h"
#include "json/write.h"

namespace qv::ask {
namespace {

// Parses a literal of the tests. A parse error is recorded with EXPECT, since ASSERT cannot be
// used in a function that returns a value, and the test goes on with whatever value the read left.
JsonValue json(std::string_view text) {
  JsonReadResult read = json_read(text);
  EXPECT_TRUE(read.ok()) << text << ": " << read.error;
  return read.value;
}

// A model without kinds or relations, for forms whose key names no relation. The static object
// lives until the program ends, so the reference stays valid for every caller.
const pack::Pack& empty_pack() {
  static const pack::Pack pack;
  return pack;
}

// A form that does not compile fails the test here and yields a default FormReader, so callers can
// go on without checking. Tests that expect a refusal call compile_documented_form directly.
FormReader compile(std::string_view form) {
  std::optional<FormReader> reader = compile_documented_form(json(form), empty_pack());
  EXPECT_TRUE(reader.has_value()) << form;
  return reader.value_or(FormReader{});
}

// The inputs a question reads through the reader, written as JSON; "none"
// when it does not match.
std::string read_through(const FormReader& reader, std::string_view question) {
  // The matcher gets pointers into this list, so it has to stay alive until the match is done.
  // Trimming only narrows the range from start to end; the list itself keeps its tokens.
  const TokenList tokens = tokenize_question(question);
  const auto [start, end] = trim_question_tokens(tokens);
  std::optional<NamedInputs> named = match_form_reader(reader, tokens.data() + start, end - start);
  if (!named) return "none";
  JsonObject object;
  for (const auto& [name, raw] : *named) {
    object.set(name, raw_input_json(raw));
    // An integer and a float of the same value can print the same JSON. The extra member tells
    // them apart: 12 read as an integer gives {"n":12,"n:int":true}, read as a float it gives
    // {"n":12}.
    if (raw_tag(raw) == RawTag::Int) object.set(name + ":int", JsonValue::boolean(true));
  }
  return json_write(JsonValue::object(std::move(object)));
}

// Which inputs became slots, by name, with the written kind's index.
std::vector<std::string> slot_names(const FormReader& reader) {
  // Inputs that hold a fixed value are left out, so an empty result means that nothing in the
  // question may vary. The number after # is the position of the alternative in the variant of
  // written kinds; reordering that variant changes the expected names throughout this file. The
  // cases below show 0 for a plain number, 1 for a percentage, 2 for text with a unit, 3 for a
  // converted number, 4 for a list element, 5 for a number list, 6 for a list kept as text, 7 for
  // a road list and 8 for a word.
  std::vector<std::string> out;
  for (const FormInput& input : reader.inputs) {
    if (const auto* slot = std::get_if<FormSlot>(&input.value)) {
      out.push_back(input.name + "#" + std::to_string(slot->written.index()));
    }
  }
  return out;
}

// The speeds are documented in metres per second but written in km/h: 40 / 3.6 =
// 11.11111111111111. Each check changes one number of the question and the one input that follows
// from it, for example 41 km/h and 11.38888888888889, which confirms the link between that place
// in the text and that input.
constexpr const char* kAccelerationForm = R"({
  "q": "Acceleration distance with initial speed = 40 km/h, final speed = 100 km/h and acceleration = 1.2 m/s^2.",
  "outcome": "SOLVED", "key": "transport_acceleration_distance",
  "inputs": {"a": 1.2, "v1": 11.11111111111111, "v2": 27.77777777777778},
  "checks": [
    {"q": "Acceleration distance with initial speed = 41 km/h, final speed = 100 km/h and acceleration = 1.2 m/s^2.",
     "inputs": {"a": 1.2, "v1": 11.38888888888889, "v2": 27.77777777777778}},
    {"q": "Acceleration distance with initial speed = 40 km/h, final speed = 101 km/h and acceleration = 1.2 m/s^2.",
     "inputs": {"a": 1.2, "v1": 11.11111111111111, "v2": 28.05555555555556}},
    {"q": "Acceleration distance with initial speed = 40 km/h, final speed = 100 km/h and acceleration = 1.3 m/s^2.",
     "inputs": {"a": 1.3, "v1": 11.11111111111111, "v2": 27.77777777777778}}
  ]})";

TEST(CompiledForm, SlotsOfTheAccelerationQuestion) {
  const FormReader reader = compile(kAccelerationForm);
  EXPECT_EQ(reader.key, "transport_acceleration_distance");
  // Both speeds are converted numbers, kind 3, because the documented value differs from the
  // written one by the factor of the unit. The acceleration is documented as written, 1.2, so it
  // is a plain number, kind 0.
  EXPECT_EQ(slot_names(reader), (std::vector<std::string>{"a#0", "v1#3", "v2#3"}));
  // "km", "/", "h" after both speeds compare case-sensitively; "m/s^2" is the
  // unit of a plain number and stays as words.
  std::vector<std::size_t> flagged;
  // There is one flag for each template token, so k is a token position. Counting from
  // "Acceleration" at 0, the 40 stands at 6 and its unit takes 7, 8 and 9; the 100 stands at 14
  // and its unit takes 15, 16 and 17.
  for (std::size_t k = 0; k < reader.unit_flags.size(); ++k) {
    if (reader.unit_flags[k]) flagged.push_back(k);
  }
  EXPECT_EQ(flagged, (std::vector<std::size_t>{7, 8, 9, 15, 16, 17}));
}

TEST(CompiledForm, ReadsTypedQuestionsOfTheSameShape) {
  const FormReader reader = compile(kAccelerationForm);
  const std::string q = "Acceleration distance with initial speed = 50 km/h, final speed = 100 km/h and acceleration = 1.2 m/s^2.";
  // The typed 50 km/h goes through the same conversion as the documented 40: 50 / 3.6 =
  // 13.88888888888889. The other two inputs come out as documented because their numbers are
  // unchanged.
  EXPECT_EQ(read_through(reader, q), R"({"a":1.2,"v1":13.88888888888889,"v2":27.77777777777778})");
  EXPECT_EQ(read_through(reader, "Please compute the " + q.substr(0, 1) + q.substr(1)),
            read_through(reader, q));  // request words and the end mark are trimmed
  struct Case {
    std::string question;
    bool matches;
  };
  // The first row shows that a lower-case first letter matches and that several slots may change
  // at once. Each other row breaks one thing: a word in capitals, a unit in capitals, another
  // exponent, an extra word at the end, a missing unit, or a word where a number belongs. The
  // exponent in m/s^2 is part of the template and no slot, so 3 in its place does not match.
  const Case cases[] = {
      {"acceleration distance with initial speed = 50 km/h, final speed = 90 km/h and acceleration = 2 m/s^2", true},
      {"ACCELERATION distance with initial speed = 50 km/h, final speed = 100 km/h and acceleration = 1.2 m/s^2", false},
      {"Acceleration distance with initial speed = 50 KM/H, final speed = 100 km/h and acceleration = 1.2 m/s^2", false},
      {"Acceleration distance with initial speed = 50 km/h, final speed = 100 km/h and acceleration = 1.2 m/s^3", false},
      {"Acceleration distance with initial speed = 50 km/h, final speed = 100 km/h and acceleration = 1.2 m/s^2 now", false},
      {"Acceleration distance with initial speed = 50 km/h, final speed = 100 km/h and acceleration = 1.2", false},
      {"Acceleration distance with initial speed = x km/h, final speed = 100 km/h and acceleration = 1.2 m/s^2", false},
  };
  for (const Case& c : cases) EXPECT_EQ(read_through(reader, c.question) != "none", c.matches) << c.question;
}

TEST(CompiledForm, WhatBecomesASlot) {
  struct Case {
    const char* name;
    const char* form;
    std::vector<std::string> slots;
  };
  // An input becomes a slot only when one place in the question accounts for its value. A 5
  // written twice leaves open which one belongs to a, so both inputs stay fixed. For a documented
  // 3200.0 1/h, veh/h is the same rate because a count of vehicles has no dimension; veh/km is
  // another quantity, and veh/min would be 60 times as much. A zero shows the role of the unit: 0
  // km/h still becomes a converted number, while 0 veh stays a plain one.
  const Case cases[] = {
      {"a number written twice", R"({"q": "Gap with a = 5 s and b = 5 s.", "outcome": "SOLVED", "key": "k",
         "inputs": {"a": 5, "b": 5}})", {}},
      {"the question's own unit for the documented quantity", R"({"q": "Delay with flow = 3200 veh/h.",
         "outcome": "SOLVED", "key": "k", "inputs": {"q": "3200.0 1/h"}})", {"q#2"}},
      {"a unit of another quantity", R"({"q": "Delay with flow = 3200 veh/km.", "outcome": "SOLVED",
         "key": "k", "inputs": {"q": "3200.0 1/h"}})", {}},
      {"the same number in another unit", R"({"q": "Delay with flow = 3200 veh/min.", "outcome": "SOLVED",
         "key": "k", "inputs": {"q": "3200.0 1/h"}})", {}},
      {"a unit that begins with a number", R"({"q": "Delay with flow = 3200 1/h.", "outcome": "SOLVED",
         "key": "k", "inputs": {"q": "3200.0 1/h"}})", {}},
      {"the documented unit text", R"({"q": "Pull with force = 12.5 kN.", "outcome": "SOLVED",
         "key": "k", "inputs": {"F": "12.50 kN"}})", {"F#2"}},
      {"an integer", R"({"q": "Parking with spaces = 120.", "outcome": "SOLVED", "key": "k",
         "inputs": {"n": 120}})", {"n#0"}},
      {"a list documented as text", R"({"q": "Fit with speeds [0, 5, 7, 12].", "outcome": "SOLVED", "key": "k",
         "inputs": {"s": "0, 5, 7, 12"}})", {"s#6"}},
      {"a list documented as numbers", R"({"q": "Fit with speeds [0, 5, 7, 12].", "outcome": "SOLVED", "key": "k",
         "inputs": {"s": [0, 5, 7, 12]}})", {"s#5"}},
      {"an element of a list", R"({"q": "Fit with speeds [0, 5, 7, 12].", "outcome": "SOLVED", "key": "k",
         "inputs": {"s": 7}})", {"s#4"}},
      {"a percentage", R"({"q": "Grade = 3 %.", "outcome": "SOLVED", "key": "k", "inputs": {"G": 0.03}})", {"G#1"}},
      {"an exponent", R"({"q": "Area = 2 m^2.", "outcome": "SOLVED", "key": "k", "inputs": {"A": 2}})", {"A#0"}},
      {"a word value", R"({"q": "Gap with model = siegloch.", "outcome": "SOLVED", "key": "k",
         "inputs": {"m": "siegloch"}})", {"m#8"}},
      {"a word also used elsewhere", R"({"q": "Route from A to B with origin = A.", "outcome": "SOLVED", "key": "k",
         "inputs": {"o": "A"}})", {"o#8"}},
      {"a word stated twice", R"({"q": "Route with origin = A and destination = A.", "outcome": "SOLVED",
         "key": "k", "inputs": {"o": "A"}})", {}},
      {"a word not stated after =", R"({"q": "Gap with the siegloch model.", "outcome": "SOLVED", "key": "k",
         "inputs": {"m": "siegloch"}})", {}},
      {"a zero with a converting unit", R"({"q": "Speed from 0 km/h.", "outcome": "SOLVED", "key": "k",
         "inputs": {"v": 0.0}})", {"v#3"}},
      {"a zero with a unit that converts nothing", R"({"q": "Flow of 0 veh.", "outcome": "SOLVED", "key": "k",
         "inputs": {"n": 0}})", {"n#0"}},
      {"a road list", R"({"q": "Route with roads = [A-B 4, B-C 2.5] and speeds = [60, 50].", "outcome": "SOLVED",
         "key": "k", "inputs": {"roads": "A-B 4,B-C 2.5", "speeds": [60, 50]}})", {"roads#7", "speeds#5"}},
      {"matrix rows split by semicolons", R"({"q": "Balance base = [100 200; 300 100].", "outcome": "SOLVED",
         "key": "k", "inputs": {"base": [[100, 200], [300, 100]]}})", {"base#5"}},
      {"matrix rows that differ", R"({"q": "Balance base = [100 200; 300 100].", "outcome": "SOLVED",
         "key": "k", "inputs": {"base": [[100, 200], [300, 101]]}})", {}},
      {"an empty list of checks", R"({"q": "Grade = 3 %.", "outcome": "SOLVED", "key": "k", "inputs": {"G": 0.03},
         "checks": []})", {"G#1"}},
      {"a check that changes two numbers", R"({"q": "Gap a = 4 s, b = 6 s.", "outcome": "SOLVED", "key": "k",
         "inputs": {"a": 4, "b": 6}, "checks": [{"q": "Gap a = 5 s, b = 7 s.", "inputs": {"a": 5, "b": 7}}]})",
       {"a#0", "b#0"}},
      {"a check whose values differ in two inputs", R"({"q": "Gap a = 4 s, b = 6 s.", "outcome": "SOLVED",
         "key": "k", "inputs": {"a": 4, "b": 6},
         "checks": [{"q": "Gap a = 5 s, b = 6 s.", "inputs": {"a": 5, "b": 7}},
                    {"q": "Gap a = 4 s, b = 7 s.", "inputs": {"a": 4, "b": 7}}]})", {"b#0"}},
      {"a check that documents another value", R"({"q": "Gap a = 4 s.", "outcome": "SOLVED", "key": "k",
         "inputs": {"a": 4}, "checks": [{"q": "Gap a = 5 s.", "inputs": {"a": 6}}]})", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> slots = slot_names(compile(c.form));
    // The expected lists are written in alphabetical order, so the comparison does not depend on
    // the order in which the compiler stores the inputs. A new case has to list its slots sorted
    // as well.
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, c.slots) << c.name;
  }
}

TEST(CompiledForm, OnlyTheFirst32ChecksCount) {
  // A check that reads another value than it documents refutes the slot,
  // unless 32 checks came before it.
  auto form_with_checks = [](int other) {
    // The filler checks carry an extra word, b, so their text does not have the shape of the
    // form's question, and yet each one uses up a place among the 32. Each ends in a comma and the
    // last check does not, which keeps the array valid JSON.
    std::string checks;
    for (int k = 0; k < other; ++k) checks += R"({"q": "Gap a = 4 s b.", "inputs": {"a": 4}},)";
    checks += R"({"q": "Gap a = 5 s.", "inputs": {"a": 6}})";
    return R"({"q": "Gap a = 4 s.", "outcome": "SOLVED", "key": "k", "inputs": {"a": 4}, "checks": [)" + checks + "]}";
  };
  // With 31 fillers the refuting check is the 32nd and still counts: its question says 5 where its
  // input says 6, so the slot is dropped. With 32 fillers it is the 33rd, is not looked at, and
  // the slot stays.
  EXPECT_TRUE(slot_names(compile(form_with_checks(31))).empty());
  EXPECT_EQ(slot_names(compile(form_with_checks(32))), std::vector<std::string>{"a#0"});
}

TEST(CompiledForm, FormsWithoutAnAnswer) {
  // A form with this outcome needs neither key nor inputs to compile. Without inputs there are no
  // slots, so the speed is a fixed part of the text.
  const FormReader needs = compile(R"({"q": "Braking distance with speed = 100 km/h.", "outcome": "NEEDS_INPUT"})");
  EXPECT_EQ(needs.outcome, "NEEDS_INPUT");
  EXPECT_TRUE(needs.key.empty());
  // "{}" is a match that reads no inputs, unlike "none", which is no match. Case and the end mark
  // may differ from the documented question, but 90 in place of 100 may not.
  EXPECT_EQ(read_through(needs, "braking distance with speed = 100 km/h"), "{}");
  EXPECT_EQ(read_through(needs, "braking distance with speed = 90 km/h"), "none");
  // The outcome is compared exactly. With the trailing space it is not SOLVED, so the form
  // compiles but its key is not taken over.
  EXPECT_TRUE(compile(R"({"q": "x", "outcome": "SOLVED ", "key": "k", "inputs": {}})").key.empty());
  // A solved form is refused as a whole when it lacks its question, lacks its key, or gives its
  // inputs as something other than an object.
  for (const char* form : {R"({"outcome": "SOLVED", "key": "k", "inputs": {}})",
                           R"({"q": "x", "outcome": "SOLVED", "inputs": {}})",
                           R"({"q": "x", "outcome": "SOLVED", "key": "k", "inputs": [1]})"}) {
    EXPECT_FALSE(compile_documented_form(json(form), empty_pack()).has_value()) << form;
  }
}

TEST(MatchedForm, ReadsEachKindOfSlot) {
  struct Case {
    const char* form;
    const char* typed;
    const char* read;
  };
  // Each row compiles a form and reads another question through it, so the expected text shows
  // what a slot takes and how it writes it. An integer slot refuses 120.5 and also 1e16. A text
  // slot keeps the number as typed, so -3e1 is not turned into -30. A list slot follows the
  // documented style, not the typed one: (1, 2) comes back as "[1, 2]" where the form documents
  // text in square brackets. A slot for one element lets only that element change, so [0, 6, 9,
  // 12] and the shorter [0, 5, 9] both fail. Where no input uses the list, it must be equal apart
  // from its spacing.
  const Case cases[] = {
      {R"({"q": "Parking with spaces = 120.", "outcome": "SOLVED", "key": "k", "inputs": {"n": 120}})",
       "Parking with spaces = 12.", R"({"n":12,"n:int":true})"},
      {R"({"q": "Parking with spaces = 120.", "outcome": "SOLVED", "key": "k", "inputs": {"n": 120}})",
       "Parking with spaces = 120.5.", "none"},
      {R"({"q": "Parking with spaces = 120.", "outcome": "SOLVED", "key": "k", "inputs": {"n": 120}})",
       "Parking with spaces = 1e16.", "none"},
      {R"({"q": "Grade = 3 %.", "outcome": "SOLVED", "key": "k", "inputs": {"G": 0.03}})", "Grade = 15 %",
       R"({"G":0.15})"},
      {R"({"q": "Pull with force = 12.5 kN.", "outcome": "SOLVED", "key": "k", "inputs": {"F": "12.5 kN"}})",
       "Pull with force = -3e1 kN.", R"({"F":"-3e1 kN"})"},
      {R"({"q": "Pull with force = 12.5 kN.", "outcome": "SOLVED", "key": "k", "inputs": {"F": "12.5 kN"}})",
       "Pull with force = 3 kn.", "none"},
      {R"({"q": "Fit with speeds [0, 5, 7, 12].", "outcome": "SOLVED", "key": "k", "inputs": {"s": "0, 5, 7, 12"}})",
       "Fit with speeds [1, 2.5].", R"({"s":"1, 2.5"})"},
      {R"({"q": "Fit with speeds [0, 5, 7, 12].", "outcome": "SOLVED", "key": "k", "inputs": {"s": "[0, 5, 7, 12]"}})",
       "Fit with speeds (1, 2).", R"({"s":"[1, 2]"})"},
      {R"({"q": "Fit with speeds [0, 5, 7, 12].", "outcome": "SOLVED", "key": "k", "inputs": {"s": [0, 5, 7, 12]}})",
       "Fit with speeds [1,2].", R"({"s":[1,2]})"},
      {R"({"q": "Fit with speeds [0, 5, 7, 12].", "outcome": "SOLVED", "key": "k", "inputs": {"s": [0, 5, 7, 12]}})",
       "Fit with speeds [[1],[2]].", "none"},
      {R"({"q": "Fit with speeds [0, 5, 7, 12].", "outcome": "SOLVED", "key": "k", "inputs": {"s": 7}})",
       "Fit with speeds [0, 5, 9, 12].", R"({"s":9,"s:int":true})"},
      {R"({"q": "Fit with speeds [0, 5, 7, 12].", "outcome": "SOLVED", "key": "k", "inputs": {"s": 7}})",
       "Fit with speeds [0, 6, 9, 12].", "none"},
      {R"({"q": "Fit with speeds [0, 5, 7, 12].", "outcome": "SOLVED", "key": "k", "inputs": {"s": 7}})",
       "Fit with speeds [0, 5, 9].", "none"},
      {R"({"q": "Fit with speeds [0, 5, 7].", "outcome": "SOLVED", "key": "k", "inputs": {"m": "x"}})",
       "Fit with speeds [0,5, 7].", R"({"m":"x"})"},
      {R"({"q": "Delay with flow = 3200 veh/h.", "outcome": "SOLVED", "key": "k", "inputs": {"q": "3200.0 1/h"}})",
       "Delay with flow = 2900 veh/h.", R"({"q":"2900 veh/h"})"},
      {R"({"q": "Route with roads = [A-B 4, B-C 2.5].", "outcome": "SOLVED", "key": "k", "inputs": {"r": "A-B 4, B-C 2.5"}})",
       "Route with roads = [P-Q 1, Q-R 2, R-S 3].", R"({"r":"P-Q 1, Q-R 2, R-S 3"})"},
      {R"({"q": "Balance base = [100 200; 300 100].", "outcome": "SOLVED", "key": "k", "inputs": {"b": [[100, 200], [300, 100]]}})",
       "Balance base = [1 2 3; 4 5 6; 7 8 9].", R"({"b":[[1,2,3],[4,5,6],[7,8,9]]})"},
      {R"({"q": "Balance base = [100 200; 300 100].", "outcome": "SOLVED", "key": "k", "inputs": {"b": [[100, 200], [300, 100]]}})",
       "Balance base = [[1, 2], [3, 4]].", R"({"b":[[1,2],[3,4]]})"},
      {R"({"q": "Balance base = [100 200; 300 100].", "outcome": "SOLVED", "key": "k", "inputs": {"b": [[100, 200], [300, 100]]}})",
       "Balance base = 5.", "none"},
      {R"({"q": "Route with origin = A and directed = yes.", "outcome": "SOLVED", "key": "k", "inputs": {"o": "A", "d": "yes"}})",
       "Route with origin = Q and directed = no.", R"({"o":"Q","d":"no"})"},
      {R"({"q": "Route with origin = A and directed = yes.", "outcome": "SOLVED", "key": "k", "inputs": {"o": "A", "d": "yes"}})",
       "Route with origin = 4 and directed = no.", "none"},
  };
  // The label holds both the form and the typed question, because many rows share the same form.
  for (const Case& c : cases) EXPECT_EQ(read_through(compile(c.form), c.typed), c.read) << c.form << "\n" << c.typed;
}

TEST(CompiledForm, RelationValuesAreReadInSIUnits) {
  pack::Pack pack;
  pack::Kind speed;
  // The exponents are those of length, +1, and time, -1, so this is a speed. The unit in the
  // question can be checked against the relation's symbols only through this kind.
  speed.dim = units::Dimension::of_integers({0, 1, -1, 0, 0, 0, 0, 0});
  pack.kinds["speed"] = speed;
  pack::Relation relation;
  relation.key = "rel";
  // Relation symbols are looked up by the names that the form uses for its inputs, so "v" and "u"
  // have to match the JSON below.
  relation.symbols.push_back(pack::RelationSymbol{"v", "speed", "plain", "any", "speed", std::nullopt});
  relation.symbols.push_back(pack::RelationSymbol{"u", "speed", "plain", "any", "other speed", std::nullopt});
  pack.relations.push_back(relation);
  // The documented value is the negated speed: the slot writes the sign back.
  std::optional<FormReader> reader = compile_documented_form(
      json(R"({"q": "Rel with v = 100 km/h and u = 3 m/s.", "outcome": "SOLVED", "key": "rel",
               "inputs": {"v": {"si": -27.77777777777778}, "u": {"si": 2.5}}})"),
      pack);
  ASSERT_TRUE(reader.has_value());
  // 100 km/h is 27.77777777777778 m/s, the documented value with the other sign, so v becomes a
  // slot that negates: 90 km/h is written as -90 km/h. For u the text says 3 m/s but the
  // documented value is 2.5, so u stays fixed, and the question has to repeat the 3 m/s.
  EXPECT_EQ(read_through(*reader, "Rel with v = 90 km/h and u = 3 m/s."), R"({"v":"-90 km/h","u":2.5})");
  // When the key names a relation, an input must be an object with an "si" member. A bare 3 makes
  // the whole form fail to compile.
  EXPECT_FALSE(compile_documented_form(json(R"({"q": "Rel.", "outcome": "SOLVED", "key": "rel",
                                                "inputs": {"v": 3}})"),
                                       pack)
                   .has_value());
}

TEST(MatchedForm, NegatedTextWithUnit) {
  // This reader is put together by hand so that the unit text and the sign can be set directly.
  // The fields depend on each other: unit_flags needs one entry for each template token, and the 2
  // in the slot is the position of the number in "v = 3 m/s".
  FormReader reader;
  reader.template_tokens = tokenize_question("v = 3 m/s");
  reader.unit_flags.assign(reader.template_tokens.size(), false);
  reader.outcome = "SOLVED";
  reader.key = "k";
  reader.inputs.push_back(FormInput{"v", FormSlot{TextWithUnit{"m/s", true}, 2}});
  // Negating works on the written text, so -3 loses its sign and does not become --3, and the plus
  // of +3 is replaced, not kept behind the minus.
  EXPECT_EQ(read_through(reader, "v = -3 m/s"), R"({"v":"3 m/s"})");
  EXPECT_EQ(read_through(reader, "v = +3 m/s"), R"({"v":"-3 m/s"})");
  // The unit in the result is the one stored in the slot. The question has to show the template's
  // m/s in order to match, but the answer carries 1/h.
  reader.inputs[0].value = FormSlot{TextWithUnit{"1/h", false}, 2};
  EXPECT_EQ(read_through(reader, "v = 3201 m/s"), R"({"v":"3201 1/h"})");
}

TEST(WrittenValues, UnitAfterANumber) {
  struct Case {
    const char* text;
    std::optional<std::pair<std::string, std::size_t>> unit;
  };
  // The second value is the number of tokens used after the number. For m/s^2 that is 5: m, /, s,
  // ^ and 2. Spaces matter: in "40 km / h" the unit ends at km. A hyphen counts as a token and is
  // accepted only directly after the number, so 6-second uses 2 tokens while "6 -second" gives
  // nothing, and in 2-lane the word is no unit.
  const Case cases[] = {
      {"40 km / h", std::make_pair("km", 1)},
      {"40 km/h", std::make_pair("km/h", 3)},
      {"1.2 m/s^2 and", std::make_pair("m/s^2", 5)},
      {"5 %", std::make_pair("%", 1)},
      {"5 , 6", std::nullopt},
      {"5 6", std::nullopt},
      {"5 /h", std::make_pair("1/h", 2)},  // "λ = 0.02 /s": a rate written with its slash alone
      {"5 zorks", std::nullopt},
      {"6-second service", std::make_pair("second", 2)},
      {"5-min intervals", std::make_pair("min", 2)},
      {"2-lane road", std::nullopt},
      {"6 -second", std::nullopt},
  };
  for (const Case& c : cases) {
    const TokenList tokens = tokenize_question(c.text);
    std::optional<UnitReading> reading = read_unit_after(tokens.data(), tokens.size(), 0);
    // ASSERT is needed because the comparison below dereferences c.unit; a mismatch here ends the
    // test before that.
    ASSERT_EQ(reading.has_value(), c.unit.has_value()) << c.text;
    if (reading) {
      EXPECT_EQ(std::make_pair(reading->text, reading->used), *c.unit) << c.text;
    }
  }
}

TEST(WrittenValues, NumberLists) {
  // Round brackets are turned into square ones, and a trailing comma, a leading plus and a bare
  // decimal point are accepted. Spaces alone do not separate elements. Lists may nest three deep
  // but not four, and a number may stand beside a list. 1e999 is too large for a double and still
  // comes back as it was written.
  const std::pair<std::string, const char*> cases[] = {
      {"(1, 2)", "[1,2]"},         {" [1., +2, 3e1,] ", "[1,2,30]"}, {"[1 2]", "none"},
      {"[[[[1]]]]", "none"},       {"[[[1]]]", "[[[1]]]"},           {"5", "none"},
      {"[]", "[]"},                {"[1, \"a\"]", "none"},           {"[1, [2, 3]]", "[1,[2,3]]"},
      {"[1e999]", "[1e999]"},      {"[1, 2", "none"},                {"[1,,2]", "none"},
  };
  for (const auto& [text, expected] : cases) {
    std::optional<JsonArray> list = parse_number_list(text);
    EXPECT_EQ(list ? json_write(JsonValue::array(*list)) : "none", expected) << text;
  }
  // This builds 2001 elements, one more than the limit. Cutting the last two characters removes
  // one ",1" and leaves 2000, which is accepted.
  std::string many = "[";
  for (int k = 0; k < 2001; ++k) many += k ? ",1" : "1";
  EXPECT_FALSE(parse_number_list(many + "]").has_value());
  EXPECT_TRUE(parse_number_list(many.substr(0, many.size() - 2) + "]").has_value());
}

TEST(WrittenValues, Agreement) {
  struct Case {
    const char* a;
    const char* b;
    bool relation;
    bool agree;
  };
  // A difference of 5e-7 between numbers near 1 agrees, one of 2e-6 does not. Texts with units are
  // compared as quantities: 3201 per hour is 3201 / 60 = 53.35 per minute, and vehicles add no
  // dimension. Texts holding lists are compared by their numbers, also against a real JSON list,
  // but the text "1" does not agree with the number 1. With relation set, both sides have to be
  // "si" objects, so even 2 against 2 is refused.
  const Case cases[] = {
      {"1.0000005", "1.0", false, true},
      {"1.000002", "1.0", false, false},
      {R"("0, 5, 7, 12")", R"("[0, 5, 7, 12]")", false, true},
      {R"("3201.0 1/h")", R"("3201 1/h")", false, true},
      {R"("3201 1/h")", R"("3201 veh/h")", false, true},
      {R"("3201 1/h")", R"("53.35 veh/min")", false, true},
      {R"("3201 1/h")", R"("3201 veh/km")", false, false},
      {R"("3201 1/h")", R"("3201 veh/h now")", false, false},
      {R"("1 2; 3 4")", "[[1, 2], [3, 4]]", false, true},
      {R"("1 2; 3 5")", "[[1, 2], [3, 4]]", false, false},
      {"1", R"("1")", false, false},
      {R"("1, 2")", "[1, 2]", false, true},
      {"[1, 2]", R"("1, 2.0000001")", false, true},
      {"[1, 2]", "[1]", false, false},
      {R"("siegloch")", R"("siegloch")", false, true},
      {"true", "true", false, true},
      {R"({"si": 2.0})", R"({"si": 2.000001})", true, true},
      {"2", "2", true, false},
  };
  for (const Case& c : cases) EXPECT_EQ(values_agree(json(c.a), json(c.b), c.relation), c.agree) << c.a << " " << c.b;
  // This comparison is stricter than values_agree: a difference of 1e-6 already fails, while 1e-10
  // passes. Next to zero a tiny number such as 1e-320 still counts as equal.
  EXPECT_TRUE(json_values_close(json("1e-320"), json("0")));
  EXPECT_FALSE(json_values_close(json(R"("1")"), json("1")));
  EXPECT_FALSE(json_values_close(json("1.000001"), json("1")));
  EXPECT_TRUE(json_values_close(json("[1, [2]]"), json("[1.0000000001, [2]]")));
}

TEST(WrittenValues, RawInputsAsJsonAndSymbolLikeWords) {
  // JSON has no way to write NaN, so it becomes null. The answer records rely on this for an input
  // without a usable number.
  EXPECT_EQ(json_write(raw_input_json(raw_float(std::nan("")))), "null");
  EXPECT_EQ(json_write(raw_input_json(raw_int(12))), "12");
  EXPECT_EQ(json_write(raw_input_json(raw_float(0.1))), "0.1");
  EXPECT_EQ(json_write(raw_input_json(raw_text("3 m/s"))), "\"3 m/s\"");
  EXPECT_EQ(json_write(raw_input_json(raw_json(json("[1]")))), "[1]");
  // A capital after the first letter makes a short word look like a symbol, as in kN, pH and mAh,
  // and so does a single letter. A capital at the start alone does not, as Speed shows.
  const std::pair<const char*, bool> words[] = {{"m", true}, {"kN", true}, {"pH", true}, {"the", false},
                                                {"speed", false}, {"mAh", true}, {"Speed", false}, {"3", false}};
  for (const auto& [text, symbol_like] : words) {
    EXPECT_EQ(is_symbol_like_word(tokenize_question(text).front()), symbol_like) << text;
  }
  // The no-break space at the end is removed along with the ordinary space and the tab, although
  // it is not an ASCII character.
  EXPECT_EQ(strip_whitespace(" [0,\t5 ]\u00A0"), "[0,5]");
}

}  // namespace
}  // namespace qv::ask
