// The relation reader on a small hand-made model with two relations, one
// procedure, label phrases and question terms of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ask/answer/answer.h"
#include "ask/index/form_match.h"
#include "ask/index/index.h"
#include "ask/reader/relation_reader.h"
#include "json/write.h"

namespace qv::ask {
namespace {

using Words = std::vector<std::string>;

// A load error is recorded with ADD_FAILURE because the fatal ASSERT macros only work in functions
// that return void. The empty pack returned then lets the calling test run on to its own checks.
pack::Pack load_fixture() {
  std::ifstream in(std::string(TORVYN_TEST_DATA_DIR) + "/questions_fixture.json");
  std::stringstream text;
  text << in.rdbuf();
  auto loaded = pack::load_pack_from_text(text.str());
  if (!loaded) ADD_FAILURE() << "questions_fixture.json: " << loaded.error();
  return loaded ? std::move(loaded).value() : pack::Pack{};
}

// The index cache is keyed by the model's address: it must live for the process.
const pack::Pack& model() {
  // Built on the first call, so a load error is reported under whichever test asks for the model
  // first, and once only.
  static const pack::Pack pack = load_fixture();
  return pack;
}

// Puts the set in a fixed order, so an expectation does not rest on how the set iterates.
Words sorted(const StringSet& set) {
  Words words(set.begin(), set.end());
  std::sort(words.begin(), words.end());
  return words;
}

// Renders the inputs in the order the reading holds them. That is not the order of the question:
// "5 s at 2 m/s^2" is still expected as a before t, so a change of input order in the reader
// breaks these strings.
std::string inputs_of(const Reading& reading) {
  JsonObject object;
  for (const auto& [name, raw] : reading.inputs) object.set(name, raw_input_json(raw));
  return json_write(JsonValue::object(std::move(object)));
}

// Every capability of the index as a candidate of equal score, in index order.
std::vector<RankedCapability> all_candidates(const AskIndex& index) {
  std::vector<RankedCapability> candidates;
  // The first member is the position in index.capabilities, not a key. The score of 2 is looked
  // for again in the finished reading, which shows that the reader passes it on unchanged.
  for (std::size_t k = 0; k < index.capabilities.size(); ++k) candidates.push_back({k, 2.0f});
  return candidates;
}

// Offers every capability to the reader and keeps the reading of the one named, so a case can look
// at one relation whatever the others give. An empty result means the reader gave none for that
// key.
std::optional<Reading> reading_of(const std::string& key, const std::string& question) {
  const AskIndex& index = *ask_index_for_model(model());
  RelationReadings read = read_context_terms(model(), index, tokenize_question(question), all_candidates(index));
  // The loop takes a non-const reference so that the match can be moved out; the readings belong
  // to this call and end with it.
  for (Reading& reading : read.readings) {
    if (reading.capability == key) return std::move(reading);
  }
  return std::nullopt;
}

// A wording of several words matches only when they stand together: "brakes at" is noted, "brakes
// hard at" is not. The notes do not follow the question's order, since 'air resistance' is
// expected before 'brakes at'. Each bracketed list gives one note and none of its numbers counts
// as stated, and in "2^3 m" only the bare 2 is kept, without the unit.
TEST(QuestionContext, ReadsWordingTagsAndQuantities) {
  struct Case {
    const char* question;
    Words notes;
    // Compared after sorting, so the expected tags must be written in alphabetical order.
    Words tags;
    Words stated;
  };
  const Case cases[] = {
      {"The car decelerates at 3 m/s^2", {"the wording 'decelerat' is not read by this reader"}, {}, {"3 m/s^2"}},
      {"It brakes hard at 3 m/s^2", {}, {}, {"3 m/s^2"}},
      {"It brakes at 3 m/s^2 with air resistance",
       {"the wording 'air resistance' is not read by this reader", "the wording 'brakes at' is not read by this reader"},
       {},
       {"3 m/s^2"}},
      // A stem shorter than six letters never matches a word it begins.
      {"the maximum heights of 2 m", {}, {}, {"2 m"}},
      {"a rock dropped on the moon in still air", {}, {"non_earth", "still_air"}, {}},
      {"a ball under-water", {}, {"underwater"}, {}},
      {"2^3 m", {}, {}, {"2"}},
      {"[1, 2, 3] and [4, 5]", {"a list of values", "a list of values"}, {}, {}},
      {"a pull of 20 N and a ratio of 0.5", {}, {"force_stated"}, {"20 N", "0.5"}},
      {"a cart on a slope", {"the wording sets which state a stated quantity belongs to"}, {"inclined"}, {}},
  };
  for (const Case& c : cases) {
    const QuestionContext context = read_question_context(model(), tokenize_question(c.question));
    EXPECT_EQ(context.notes, c.notes) << c.question;
    EXPECT_EQ(sorted(context.stated_tags), c.tags) << c.question;
    Words stated;
    for (const StatedQuantity& quantity : context.stated) stated.push_back(quantity.text);
    EXPECT_EQ(stated, c.stated) << c.question;
  }
}

TEST(QuestionContext, TermsOfTheWrongShapeCountAsAbsent) {
  // A copy, because the shared model is const and used by the other tests. Its new address does
  // not matter here, as reading the context takes no index.
  pack::Pack pack = model();
  for (const JsonValue& terms : {JsonValue(), JsonValue::array({JsonValue::text("moon")})}) {
    pack.terms = terms;
    const QuestionContext context =
        read_question_context(pack, tokenize_question("it decelerates on the moon at 20 N, on a slope"));
    // With the fixture's own terms this question would give a note for "decelerates" and tags for
    // the moon and the slope. Empty lists therefore show that the terms were passed over, while
    // the 20 N is still read because quantities do not depend on them.
    EXPECT_TRUE(context.notes.empty());
    EXPECT_TRUE(context.stated_tags.empty());
    ASSERT_EQ(context.stated.size(), 1u);
    EXPECT_EQ(context.stated[0].text, "20 N");
  }
}

TEST(QuestionContext, StatedQuantityKeepsTheWordsAroundIt) {
  const QuestionContext context =
      read_question_context(model(), tokenize_question("the initial speed of 20 m/s and a final speed of 30 m/s"));
  // Fatal, because the lines below index into the list.
  ASSERT_EQ(context.stated.size(), 2u);
  Words words;
  for (const ContextWord& word : context.stated[0].context) words.push_back(word.word);
  // The words run outwards from the value: "speed" stands nearer to 20 m/s than "initial", so it
  // comes first.
  EXPECT_EQ(words, (Words{"speed", "initial"}));
  EXPECT_EQ(context.stated[1].dimension.exps, model().kinds.at("speed").dim.exps);
}

// A label need not cover every asked word. "Peak speed" falls back to the plain speed label and
// leaves "peak" as unread, which later becomes a doubt on the reading. Unread words are expected
// in the singular and in alphabetical order, so "hours" is left as "hour" and "time-to-collision"
// as collision, time.
TEST(AskedQuantity, NamesTheLongestLabel) {
  struct Case {
    const char* question;
    Words asked;
    std::optional<std::pair<std::string, std::string>> label;
    Words unread;
  };
  const Case cases[] = {
      {"How far does the car travel before it stops?", {"how", "far"}, {{"length", "distance"}}, {}},
      {"What is the initial speed?", {"initial", "speed"}, {{"speed", "initial"}}, {}},
      {"How fast is it going?", {"how", "fast"}, {{"speed", "final"}}, {}},
      {"What is the peak speed?", {"peak", "speed"}, {{"speed", "plain"}}, {"peak"}},
      {"How many hours does it take?", {"how", "hours"}, std::nullopt, {"hour"}},
      {"Is the road wet?", {}, std::nullopt, {}},
      // Equal lengths: different quantities leave no label, the same quantity keeps it.
      {"What is the pace rate?", {"pace", "rate"}, std::nullopt, {"rate"}},
      {"What is the speed velocity?", {"speed", "velocity"}, {{"speed", "plain"}}, {"velocity"}},
      {"What is the time-to-collision?", {"time", "to", "collision"}, std::nullopt, {"collision", "time"}},
  };
  for (const Case& c : cases) {
    const AskedQuantity asked = read_asked_quantity(model(), tokenize_question(c.question));
    EXPECT_EQ(asked.asked, c.asked) << c.question;
    // Fatal when one side has a label and the other has none, so the label is only dereferenced
    // below when both exist.
    ASSERT_EQ(asked.label.has_value(), c.label.has_value()) << c.question;
    if (c.label) {
      EXPECT_EQ(asked.label->kind, c.label->first) << c.question;
      EXPECT_EQ(asked.label->role, c.label->second) << c.question;
    }
    EXPECT_EQ(asked.unread_words, c.unread) << c.question;
  }
}

// Values find their symbols by dimension, with the asked symbol left out: when v is asked, 20 m/s
// can only be u, and when u is asked the same 20 m/s becomes v. "From rest" adds u as 0.0 m/s
// although the question has no such number.
TEST(RelationReading, ReadsTheQuestionForOneRelation) {
  struct Case {
    const char* key;
    const char* question;
    const char* target;
    const char* inputs;
    // Symbols still without a value. A missing input does not discard the reading: without "from
    // rest" the target and the other inputs stand and u is listed here.
    Words needs;
    // Reasons not to rely on a reading whose inputs may all be present. For "decelerates" the 2
    // m/s^2 goes in as written, with no change of sign, and the unread wording is reported here.
    Words doubts;
  };
  const Case cases[] = {
      {"final_speed", "What is the final speed of a car that starts from rest with an acceleration of 2 m/s^2 for 5 s?",
       "v", R"({"u":"0.0 m/s","a":"2 m/s^2","t":"5 s"})", {}, {}},
      {"final_speed", "What is the final speed of a car with an acceleration of 2 m/s^2 for 5 s?", "v",
       R"({"a":"2 m/s^2","t":"5 s"})", {"u"}, {}},
      // The asked words pick between the two speeds.
      {"final_speed", "What is the initial speed if the final speed is 20 m/s after 5 s at 2 m/s^2?", "u",
       R"({"v":"20 m/s","a":"2 m/s^2","t":"5 s"})", {}, {}},
      // A value that is not a number implies nothing.
      {"final_speed", "What is the final speed after a standing start, 5 s at 2 m/s^2?", "v",
       R"({"a":"2 m/s^2","t":"5 s"})", {"u"}, {}},
      {"final_speed", "What is the peak final speed after 5 s at 2 m/s^2 from rest?", "v",
       R"({"u":"0.0 m/s","a":"2 m/s^2","t":"5 s"})", {}, {"the asked 'peak' is not part of final speed"}},
      {"final_speed", "How fast does it go after it decelerates from 20 m/s at 2 m/s^2 for 5 s?", "v", R"({"u":"20 m/s","a":"2 m/s^2","t":"5 s"})",
       {}, {"the wording 'decelerat' is not read by this reader"}},
      {"weight", "What is the weight of a 10 kg box?", "W", R"({"m":"10 kg"})", {}, {"the situation 'still air' is not stated"}},
      {"weight", "What is the weight of a 10 kg box in still air?", "W", R"({"m":"10 kg"})", {}, {}},
      // On the moon the standard gravity does not hold: it must be given.
      {"weight", "What is the weight of a 10 kg box on the moon in still air?", "W", R"({"m":"10 kg"})", {"g"}, {}},
      {"weight", "What is the mass if the weight is 20 N in still air?", "m", R"({"W":"20 N"})", {}, {}},
  };
  for (const Case& c : cases) {
    const std::optional<Reading> reading = reading_of(c.key, c.question);
    // Fatal, since the checks below dereference the reading; the cases after a failed one are then
    // not run.
    ASSERT_TRUE(reading) << c.question;
    EXPECT_EQ(reading->target, std::optional<std::string>(c.target)) << c.question;
    EXPECT_EQ(inputs_of(*reading), c.inputs) << c.question;
    EXPECT_EQ(reading->needs, c.needs) << c.question;
    EXPECT_EQ(reading->doubts, c.doubts) << c.question;
    EXPECT_EQ(reading->score, 2.0f);
    // Stays 0 even for the "peak" case: a leftover asked word is reported as a doubt and not
    // counted here.
    EXPECT_EQ(reading->unread, 0u);
  }
}

// Here the reader must return nothing, not a reading with needs or doubts. A stated quantity that
// no symbol can take, such as the 3 m, rules the relation out instead of being ignored. Likewise
// "under water" excludes the weight relation, whereas merely leaving out "still air" only raises a
// doubt.
TEST(RelationReading, GivesNoReadingWhenTheQuestionDoesNotFit) {
  struct Case {
    const char* key;
    const char* question;
  };
  const Case cases[] = {
      {"final_speed", "Is the car fast with 2 m/s^2 for 5 s?"},                   // nothing asked
      {"final_speed", "What is the weight of a 10 kg box?"},                      // no symbol of the label
      {"final_speed", "What is the speed velocity with 2 m/s^2?"},                // two speeds, no asked word decides
      {"final_speed", "What is the final speed after 5 s at 2 m/s^2 over 3 m?"},  // 3 m fits no symbol
      {"final_speed", "What is the acceleration from 10 m/s to 20 m/s in 5 s?"},  // two speeds, words favour neither
      {"weight", "What is the weight of a 10 kg box under water?"},               // an excluded situation
  };
  for (const Case& c : cases) EXPECT_FALSE(reading_of(c.key, c.question)) << c.question;
}

TEST(RelationReading, ReadsOnlyTheFirstFortyCandidates) {
  const AskIndex& index = *ask_index_for_model(model());
  std::size_t procedure = 0, relation = 0;
  // The two positions are looked up by key, so the test does not depend on the order of the index.
  for (std::size_t k = 0; k < index.capabilities.size(); ++k) {
    if (index.capabilities[k].key == "stopping_distance") procedure = k;
    if (index.capabilities[k].key == "weight") relation = k;
  }
  const TokenList tokens = tokenize_question("What is the weight of a 10 kg box?");
  // With 39 fillers the relation is the fortieth candidate and is read; with 40 it is the
  // forty-first and is not.
  for (const auto& [fillers, read] : {std::pair{39u, 1u}, std::pair{40u, 0u}}) {
    // The fillers are all one procedure, which gives no reading here, so the count shows the
    // relation alone. They still use up places, so the limit is on candidates looked at and not on
    // readings made or on distinct capabilities.
    std::vector<RankedCapability> candidates(fillers, RankedCapability{procedure, 3.0f});
    candidates.push_back({relation, 1.0f});
    EXPECT_EQ(read_context_terms(model(), index, tokens, candidates).readings.size(), read) << fillers;
  }
}

// All capabilities are offered, yet one note is expected: it belongs to the question and must not
// be repeated for each relation tried.
TEST(RelationReading, NotesTheUnnamedAskedQuantityOnce) {
  const AskIndex& index = *ask_index_for_model(model());
  const RelationReadings read =
      read_context_terms(model(), index, tokenize_question("Is 2 m/s^2 for 5 s fast?"), all_candidates(index));
  EXPECT_TRUE(read.readings.empty());
  EXPECT_EQ(read.notes, (Words{"the asked quantity is not named"}));
}

// Strings come back without quotes and other values as JSON text. A missing member gives
// "<absent>", which keeps it apart from a member that is present and null, as the capability of an
// out-of-scope answer is expected to be.
std::string member(const JsonValue& record, std::string_view key) {
  const JsonValue* value = record.find(key);
  return value == nullptr ? "<absent>" : value->as_string() ? *value->as_string() : json_write(*value);
}

// Runs the whole path from question to record. A doubt alone is enough to hold back the solution:
// the 10 kg box has every input it needs, but the unstated "still air" turns the outcome into
// NEEDS_INPUT and is named in the message. When nothing reads the question, the reader's note
// appears in brackets in the refusal.
TEST(AnswerWithRelations, RelationReadingsComeFirstAndAreSolved) {
  struct Case {
    const char* question;
    const char* outcome;
    const char* capability;
    const char* message;  // a part of it
  };
  const Case cases[] = {
      {"What is the final speed of a car that starts from rest with an acceleration of 2 m/s^2 for 5 s?", "SOLVED",
       "final_speed", "Final speed."},
      // A complete relation reading leaves out the procedure readings.
      {"What is the final speed from an initial speed of 20 m/s with an acceleration of 2 m/s^2 for 5 s?", "SOLVED",
       "final_speed", "Final speed."},
      {"What is the weight of a 10 kg box?", "NEEDS_INPUT", "weight", "the situation 'still air' is not stated"},
      // Wording the reader does not read is a doubt on the procedure readings too.
      {"What stopping distance when it decelerates at 2 m/s^2 from 20 m/s?", "NEEDS_INPUT", "stopping_distance",
       "the wording 'decelerat' is not read by this reader"},
      {"Is the weight wet?", "OUT_OF_SCOPE", "null",
       "No capability of this model reads this question (the asked quantity is not named). Search the capabilities, "
       "or use a documented example."},
  };
  for (const Case& c : cases) {
    const JsonValue record = answer_question(model(), c.question);
    EXPECT_EQ(member(record, "outcome"), c.outcome) << c.question << "\n" << json_write(record);
    EXPECT_EQ(member(record, "capability"), c.capability) << c.question;
    EXPECT_NE(member(record, "message").find(c.message), std::string::npos) << json_write(record);
  }
}

// Checks the number as well as the outcome: starting from rest gives u = 0, so v = 0 + 2 * 5 = 10
// m/s.
TEST(AnswerWithRelations, SolvesForTheAskedSymbol) {
  const JsonValue record = answer_question(
      model(), "What is the final speed of a car that starts from rest with an acceleration of 2 m/s^2 for 5 s?");
  EXPECT_EQ(member(record, "target"), "v");
  const JsonValue* answer = record.find("answer");
  // Fatal, because the next lines go through this pointer; the whole record is printed to show
  // what came back instead.
  ASSERT_NE(answer, nullptr) << json_write(record);
  ASSERT_NE(answer->find("value"), nullptr) << json_write(*answer);
  // A value that is not a number falls back to 0.0, which fails against 10 as an ordinary
  // mismatch.
  EXPECT_DOUBLE_EQ(answer->find("value")->as_double().value_or(0.0), 10.0);
}

}  // namespace
}  // namespace qv::ask
