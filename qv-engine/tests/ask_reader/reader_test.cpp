// The generic reader of one capability, the asked output, the choice between
// readings and the answer records, on a small hand-made model.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ask/answer/answer.h"
#include "ask/answer/answer_records.h"
#include "ask/index/form_match.h"
#include "ask/index/index.h"
#include "ask/reader/generic_reader.h"
#include "ask/reader/target.h"
#include "json/write.h"

namespace qv::ask {
namespace {

using Words = std::vector<std::string>;

// The exponents stand in the order that units::Dimension uses; in the model below the second one
// is length and the third is time, so {0, 1, -1, ...} is a speed.
pack::Kind kind(std::array<std::int64_t, 8> exponents) {
  pack::Kind k;
  k.dim = units::Dimension::of_integers(exponents);
  return k;
}

// The defaults describe the common case, a required number. For the type "choice" the caller still
// has to fill in the allowed choices afterwards, as the model does for its last input.
pack::InputSpec input(std::string symbol, std::string kind_name, std::string meaning, std::string type = "number",
                      bool required = true) {
  pack::InputSpec spec;
  spec.symbol = std::move(symbol);
  spec.kind = std::move(kind_name);
  spec.meaning = std::move(meaning);
  spec.type = std::move(type);
  spec.required = required;
  return spec;
}

pack::OutputSpec output(std::string symbol, std::string meaning) {
  pack::OutputSpec spec;
  spec.symbol = std::move(symbol);
  spec.meaning = std::move(meaning);
  return spec;
}

// The two procedures complement each other: one takes numbers with units, the other takes lists, a
// whole number and a choice. The model is built once and returned as a constant, so a test that
// needs a variation has to work on a copy.
const pack::Pack& model() {
  static const pack::Pack pack = [] {
    pack::Pack p;
    p.kinds = {{"speed", kind({0, 1, -1, 0, 0, 0, 0, 0})},
               {"acceleration", kind({0, 1, -2, 0, 0, 0, 0, 0})},
               {"length", kind({0, 1, 0, 0, 0, 0, 0, 0})},
               {"number", kind({0, 0, 0, 0, 0, 0, 0, 0})}};
    pack::Procedure braking;
    braking.key = "braking_distance";
    braking.name = "Braking distance";
    braking.primary = "d";
    // Only the grade is optional, so v and a are the names that can appear in needs. The grade has
    // no dimension, which is why a percentage is accepted for it and a unit such as m is not.
    braking.inputs = {input("v", "speed", "initial speed"), input("a", "acceleration", "deceleration (magnitude)"),
                      input("G", "number", "grade, decimal", "number", false)};
    braking.outputs = {output("d", "braking distance (m)"), output("t", "braking time (s)")};
    pack::Procedure fit;
    fit.key = "speed_fit";
    fit.name = "Speed density fit";
    fit.primary = "vf";
    fit.inputs = {input("speeds", "number", "observed speeds", "vector"),
                  input("densities", "number", "observed densities", "vector"),
                  input("n", "number", "lanes", "integer", false),
                  input("model", "number", "model form", "choice", false)};
    // The index counts the inputs listed just above, so an input added before "model" would shift
    // it. "log form" has two words on purpose: the reader has to recognise a choice that spans
    // more than one token.
    fit.inputs[3].choices = {"linear", "log form"};
    fit.outputs = {output("vf", "free-flow speed"), output("kj", "jam density")};
    p.procedures = {braking, fit};
    return p;
  }();
  return pack;
}

// Reads the question for one given capability, without choosing between capabilities. The key has
// to name a procedure of the model, since the result of the lookup is dereferenced unchecked.
Reading read(const std::string& key, const std::string& question) {
  const pack::Pack& pack = model();
  return read_with_capability(pack, *ask_index_for_model(pack), *pack::find_procedure(pack.procedures, key),
                              tokenize_question(question));
}

// The inputs are compared as text, so the expected strings fix their order and spelling as well as
// their values. Unlike the helper in the forms test, this one does not mark integers.
std::string inputs_of(const Reading& reading) {
  JsonObject object;
  for (const auto& [name, raw] : reading.inputs) object.set(name, raw_input_json(raw));
  return json_write(JsonValue::object(std::move(object)));
}

TEST(GenericReader, PlacesValuesByNameAndByWords) {
  struct Case {
    const char* key;
    const char* question;
    const char* inputs;
    Words needs;
    std::size_t unread;
  };
  // Values with a unit are kept as text, while 5 % becomes the number 0.05. "v = 100" has no unit,
  // so the value is not placed: it counts as unread and v is still needed. The nested list fits
  // neither list input, which also leaves one unread value. Optional inputs that the question
  // leaves out, such as the grade, are not reported in needs.
  const Case cases[] = {
      {"braking_distance", "Braking distance with v = 100 km/h and a = 3.4 m/s^2", R"({"v":"100 km/h","a":"3.4 m/s^2"})",
       {}, 0},
      {"braking_distance", "Braking distance with speed = 100 km/h and deceleration = 3.4 m/s^2.",
       R"({"v":"100 km/h","a":"3.4 m/s^2"})", {}, 0},
      {"braking_distance", "braking distance with deceleration 3 m/s^2 and grade = 5 %", R"({"a":"3 m/s^2","G":0.05})",
       {"v"}, 0},
      {"braking_distance", "braking distance with v = 100", "{}", {"v", "a"}, 1},
      {"speed_fit", "fit speeds 30, 40, 50 and 60", R"({"speeds":[30,40,50,60]})", {"densities"}, 0},
      // Two values are a list where the words before them name a list input.
      {"speed_fit", "fit speeds 30 and 40", R"({"speeds":[30,40]})", {"densities"}, 0},
      {"speed_fit", "fit with speeds [80, 60, 40] and densities [10, 30, 50] on 3 lanes, log form",
       R"({"speeds":[80,60,40],"densities":[10,30,50],"n":3,"model":"log form"})", {}, 0},
      {"speed_fit", "fit with [[1, 2], [3, 4]]", "{}", {"speeds", "densities"}, 1},
      // A number word counts the noun of a whole-number input; twice, or before a unit, it does not.
      {"speed_fit", "fit speeds [80, 60] and densities [10, 30] on three lanes", R"({"speeds":[80,60],"densities":[10,30],"n":3})",
       {}, 0},
      {"speed_fit", "fit speeds [80, 60] and densities [10, 30] on three busy lanes", R"({"speeds":[80,60],"densities":[10,30],"n":3})",
       {}, 0},
      {"speed_fit", "fit speeds [80, 60] and densities [10, 30], two lanes then three lanes",
       R"({"speeds":[80,60],"densities":[10,30]})", {}, 0},
      {"speed_fit", "fit speeds [80, 60] and densities [10, 30] over three minutes",
       R"({"speeds":[80,60],"densities":[10,30]})", {}, 0},
  };
  for (const Case& c : cases) {
    const Reading reading = read(c.key, c.question);
    EXPECT_EQ(inputs_of(reading), c.inputs) << c.question;
    EXPECT_EQ(reading.needs, c.needs) << c.question;
    EXPECT_EQ(reading.unread, c.unread) << c.question;
    // Reading with a given capability leaves the score at zero; the tests of the choice between
    // readings set it themselves.
    EXPECT_EQ(reading.score, 0.0f);
  }
}

TEST(GenericReader, RaisesDoubts) {
  struct Case {
    const char* key;
    const char* question;
    const char* doubt;
  };
  // The texts are matched word for word, since they end up in the message shown to the user. In
  // the row about the unknown result, the outputs are offered as examples without the unit in
  // brackets: "braking distance (m)" is shown as d (braking distance). The asked symbol is
  // reported in lower case, so Re appears as 're'.
  const Case cases[] = {
      {"braking_distance", "braking distance with v = 100 and a = 3 m/s^2", "v needs a unit of its kind"},
      {"braking_distance", "braking distance with G = 3 m and v = 1 m/s", "G is a pure number, but a unit is written after it"},
      {"braking_distance", "braking distance v = 1 m/s, v = 2 m/s, a = 1 m/s^2", "v is given twice"},
      {"speed_fit", "fit speeds [1, x, 3]", "a list that is not a list of numbers"},
      {"speed_fit", "fit (0, 1) and (2, 3)", "points written as pairs are read only by a documented form"},
      {"speed_fit", "fit with model = log form speeds [1, 2, 3]", "model is written as an expression this reader does not read"},
      {"speed_fit", "fit the linear log form speeds", "several values of model are written"},
      {"braking_distance", "what is it with v = 1 m/s and a = 2 m/s^2",
       "the question does not name a result this capability gives: say which one is meant, e.g. d (braking "
       "distance), t (braking time)"},
      {"braking_distance", "what is the braking distance / time with v = 1 m/s and a = 2 m/s^2",
       "the question asks about '/', which this capability does not mention"},
      {"braking_distance", "what is the Re with v = 1 m/s and a = 2 m/s^2", "the asked quantity is written as the symbol 're'"},
      {"braking_distance", "Is 100 km/h too fast?", "the question does not say which quantity it asks for"},
  };
  for (const Case& c : cases) {
    const Reading reading = read(c.key, c.question);
    // The reading may hold other doubts as well; the expected one only has to be among them. The
    // whole list is printed on failure.
    EXPECT_NE(std::find(reading.doubts.begin(), reading.doubts.end(), c.doubt), reading.doubts.end())
        << c.question << "\n  got: " << testing::PrintToString(reading.doubts);
    EXPECT_FALSE(reading.complete());
  }
  const Reading clean = read("braking_distance", "What is the braking distance with v = 100 km/h and a = 3.4 m/s^2?");
  EXPECT_TRUE(clean.complete()) << testing::PrintToString(clean.doubts);
  EXPECT_EQ(clean.target, std::optional<std::string>("d"));
  // The sum is 3.5, which a float holds exactly, so it can be compared without a tolerance.
  EXPECT_EQ(clean.fit, 2.0f + 1.5f);  // braking and distance, plus the primary output
}

TEST(AskedOutput, ChoosesTheOutputTheQuestionNames) {
  const pack::Procedure& braking = *pack::find_procedure(model().procedures, "braking_distance");
  // Both outputs share the word braking, so only the other word can decide: time leads to t and
  // distance to d. With "value" nothing separates the two, and the result is empty instead of a
  // guess. The question without question words still gives d, because it names the braking
  // distance directly.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"what is the braking time with v = 1 m/s", "t"},
      {"what is the braking distance", "d"},
      {"what is the braking value", std::nullopt},  // generic data word: the question words decide, and tie
      {"braking distance with v = 1 m/s", "d"},
      {"what is the time", "t"},
      {"how long is the time", std::nullopt},  // the asked head word is long
      {"what is the colour", std::nullopt},
  };
  for (const auto& [question, target] : cases) {
    EXPECT_EQ(choose_target(braking, tokenize_question(question)), target) << question;
  }
}

TEST(AskedOutput, TheFirstOfSeveralAskedResultsLeads) {
  // This is a copy, so the new symbol does not reach the shared model that the other tests read.
  pack::Procedure braking = *pack::find_procedure(model().procedures, "braking_distance");
  braking.outputs[1].symbol = "tb";
  // The position of a name decides here. In the first row "braking" before the colon only sets the
  // topic, and the last clause asks for the time. In the second row the heading itself names an
  // output and nothing is asked later, so it leads. In the last row the symbol stands alone at the
  // start and is enough.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"braking: v 20 m/s, a 4 m/s^2, braking time", "tb"},  // the heading names the topic, the last clause asks
      {"braking distance: v 20 m/s, a 4 m/s^2", "d"},
      {"v 20 m/s, a 4 m/s^2. braking distance, tb", "d"},  // a symbol listed second does not lead
      {"tb for v 20 m/s", "tb"},
  };
  for (const auto& [question, target] : cases) {
    EXPECT_EQ(choose_target(braking, tokenize_question(question)), target) << question;
  }
}

// Sets only the fields that the comparison and the sorting look at in these tests; needs, doubts
// and unread keep their defaults.
Reading complete_reading(std::string key, float score, std::optional<std::string> target = std::nullopt) {
  Reading r;
  r.capability = std::move(key);
  r.score = score;
  r.target = std::move(target);
  return r;
}

TEST(Choice, CompetingReadings) {
  const pack::Pack& pack = model();
  // Without targets the second reading must come close to the first: 8.5 against 10 competes, 8.0
  // does not. When both readings aim at the same output the margin is wider, so 6.0 still competes
  // and 4.9 does not. A target on one side only does not earn the wider margin.
  EXPECT_TRUE(is_alternative(pack, complete_reading("a", 10.0f), complete_reading("b", 8.5f)));
  EXPECT_FALSE(is_alternative(pack, complete_reading("a", 10.0f), complete_reading("b", 8.0f)));
  EXPECT_TRUE(is_alternative(pack, complete_reading("a", 10.0f, "d"), complete_reading("b", 6.0f, "d")));
  EXPECT_FALSE(is_alternative(pack, complete_reading("a", 10.0f, "d"), complete_reading("b", 4.9f, "d")));
  EXPECT_FALSE(is_alternative(pack, complete_reading("a", 10.0f), complete_reading("b", 6.0f, "d")));
  // Different outputs of one capability whose meanings share their head words.
  EXPECT_FALSE(is_alternative(pack, complete_reading("braking_distance", 10.0f, "d"),
                              complete_reading("braking_distance", 6.0f, "t")));
  // The highest score comes first and equal scores are ordered by capability name, so c leads with
  // 2.0 and a precedes b although it was added later. This keeps the order the same from run to
  // run.
  std::vector<Reading> readings{complete_reading("b", 1.0f), complete_reading("a", 1.0f), complete_reading("c", 2.0f)};
  sort_readings(readings);
  EXPECT_EQ(readings[0].capability + readings[1].capability + readings[2].capability, "cab");
}

TEST(AnswerRecords, IncompleteReadingsSayWhatIsMissing) {
  Reading reading;
  reading.capability = "braking_distance";
  // An input without a usable number. It has to appear as null in both places where the record
  // lists the inputs, since NaN would make the JSON invalid.
  reading.inputs = {{"G", raw_float(std::nan(""))}};
  reading.needs = {"v", "a"};
  reading.unread = 1;
  reading.doubts = {"v needs a unit of its kind"};
  reading.target = "d";
  // The name and kind come from the model through the capability key, and "reader" is passed
  // through as the reading. The target inside the request is null although the reading has the
  // target d. The message joins the missing inputs, the number of unread values and the doubts, in
  // that order.
  const JsonObject record = answer_json(model(), reading, "reader", {});
  EXPECT_EQ(json_write(JsonValue::object(record)),
            R"({"capability":"braking_distance","name":"Braking distance","kind":"procedure","inputs":{"G":null},)"
            R"("target":"d","request":{"key":"braking_distance","inputs":{"G":null},"target":null},"reading":"reader",)"
            R"("outcome":"NEEDS_INPUT","needs":["v","a"],"message":"This looks like Braking distance, but the question )"
            R"(could not be read completely (it needs: v, a; 1 stated value(s) could not be placed; v needs a unit of its )"
            R"(kind). Check the inputs and solve it from the form."})");
  // A key that the model does not know stays in the list with an empty name; it is neither dropped
  // nor an error.
  EXPECT_EQ(json_write(JsonValue::array(alternatives_json(model(), {"speed_fit", "nowhere"}))),
            R"([{"capability":"speed_fit","name":"Speed density fit"},{"capability":"nowhere","name":""}])");
  // A record without a reading still has the capability, inputs and target members, as null or
  // empty, so whoever consumes it finds the same members as in an answer.
  EXPECT_EQ(json_write(JsonValue::object(outcome_json("OUT_OF_SCOPE", "m"))),
            R"({"outcome":"OUT_OF_SCOPE","capability":null,"inputs":{},"target":null,"message":"m"})");
}

}  // namespace
}  // namespace qv::ask
