#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "app/app.h"
#include "app/rules.h"
#include "app/threads.h"
#include "compute/compute.h"
#include "json/read.h"
#include "lib/registry.h"
#include "data/model_document.h"
#include "search/ask.h"
#include "search/engine_ask.h"

namespace torvyn {
namespace {

qv::JsonValue json(const std::string& text) {
  auto read = qv::json_read(text);
  EXPECT_TRUE(read.ok()) << text;
  return read.value;
}

TEST(ReadInput, ValuesAndUnitsOfTheReadInputs) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {R"("100 km/h")", "100", "km/h"},
      {R"("  100   km/h  ")", "100", "km/h"},
      {R"("100km/h")", "100km/h", ""},
      {R"("-.5 s")", "-.5", "s"},
      {R"("1e3 m")", "1e3", "m"},
      {R"("1E-3 m")", "1E-3", "m"},
      {R"("1e m")", "1e m", ""},
      {R"("+. m")", "+. m", ""},
      {R"("rear")", "rear", ""},
      {R"("12")", "12", ""},
      {R"("12  ")", "12", ""},
      {R"(27.5)", "27.5", ""},
      {R"(true)", "true", ""},
      {R"(null)", "", ""},
      {R"([1, 2, 3])", "1, 2, 3", ""},
      {R"(["A", 2.50])", "A, 2.50", ""},
      {R"([])", "", ""},
      {R"([[1, 2], [3, 4]])", "[[1,2],[3,4]]", ""},
      {R"({"re": 1, "im": 2})", R"({"re":1,"im":2})", ""},
  };
  for (const auto& [value, text, unit] : cases) {
    ReadInput in = read_input("x", json(value));
    EXPECT_EQ(in.value, text) << value;
    EXPECT_EQ(in.unit, unit) << value;
  }
}

TEST(ReadingOfAnswer, KeepsTheEnginesReadingForThePage) {
  const qv::JsonValue answer = json(R"({
    "capability": "transport_braking_distance", "name": "Braking",
    "inputs": {"ignored": "1"},
    "request": {"key": "transport_braking_distance", "inputs": {"v": "100 km/h", "a": 3.4}, "target": null},
    "target": "d", "outcome": "SOLVED", "message": "",
    "alternatives": [{"capability": "transport_braking_distance", "name": "self"},
                     {"capability": "transport_skid_speed", "name": "Skid"},
                     {"capability": "transport_skid_speed", "name": "Skid again"},
                     {"name": "no key"},
                     {"capability": "a1"}, {"capability": "a2"}, {"capability": "a3"},
                     {"capability": "a4"}, {"capability": "a5"}, {"capability": "a6"}],
    "answer": {"outcome": "SOLVED"}, "needs": ["x", 5, "y"]})");
  AskView view = reading_of_answer(answer, "transportation", "transport_braking_distance", 3.5f);
  ASSERT_EQ(view.inputs.size(), 2u);
  EXPECT_EQ(view.inputs[0].name, "v");
  EXPECT_EQ(view.inputs[0].value, "100");
  EXPECT_EQ(view.inputs[0].unit, "km/h");
  EXPECT_EQ(view.inputs[1].value, "3.4");
  EXPECT_EQ(view.target, "d");
  ASSERT_EQ(view.alternatives.size(), 6u);
  EXPECT_EQ(view.alternatives[0].key, "transport_skid_speed");
  EXPECT_EQ(view.alternatives[5].key, "a5");
  EXPECT_FLOAT_EQ(view.alternatives[0].score, 0);
  EXPECT_TRUE(view.answered);
  EXPECT_FLOAT_EQ(view.hit.score, 3.5f);
  EXPECT_EQ(view.needs, (std::vector<std::string>{"x", "y"}));

  AskView ambiguous = reading_of_answer(json(R"({"capability":"k","outcome":"AMBIGUOUS","answer":{},"inputs":{"v":1}})"),
                                        "transportation", "k", 0);
  EXPECT_FALSE(ambiguous.answered);
  EXPECT_EQ(ambiguous.inputs.size(), 1u);  // the top-level inputs stand in for a missing request
  EXPECT_FALSE(reading_of_answer(json(R"({"capability":"k","answer":null})"), "transportation", "k", 0).answered);
  EXPECT_FALSE(reading_of_answer(json(R"({"capability":"k","target":5})"), "transportation", "k", 0).target);
}

TEST(ReadQuestion, BlankQuestionsAreNotAsked) {
  auto reading = read_question("   ");
  ASSERT_TRUE(std::holds_alternative<AskMiss>(reading));
  EXPECT_EQ(std::get<AskMiss>(reading).message, "Type a question, e.g. one of the worked examples.");
  EXPECT_TRUE(std::get<AskMiss>(reading).hits.empty());

  App app = make_app(true);
  app.question_text = " \t ";
  ask_question(app);
  EXPECT_FALSE(app.ask_miss.has_value());
  EXPECT_FALSE(app.ask_view.has_value());
  EXPECT_EQ(app.question_text, " \t ");
}

TEST(ReadQuestion, EveryWorkedQuestionReadsAsItsOwnCapability) {
  // The page gets the capability under its catalogue name and the values
  // the engine read; every worked question is complete and solved.
  for (const auto& [key, cap] : model_document(0).caps) {
    if (cap.question.empty()) continue;
    AskResult result = read_question(cap.question);
    const AskView* view = std::get_if<AskView>(&result);
    ASSERT_NE(view, nullptr) << key << ": " << std::get<AskMiss>(result).message;
    EXPECT_EQ(view->hit.key, key) << cap.question;
    EXPECT_EQ(view->hit.name, cap.name) << key;
    EXPECT_FALSE(view->inputs.empty()) << key;
    EXPECT_EQ(view->outcome, "SOLVED") << cap.question << ": " << view->message;
    EXPECT_TRUE(view->answered) << key;
    EXPECT_TRUE(view->needs.empty()) << key;
  }
  AskResult braking = read_question("  Braking distance with speed = 120 km/h and deceleration = 3.4 m/s^2.  ");
  const AskView* view = std::get_if<AskView>(&braking);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->hit.key, "transport_braking_distance");
  EXPECT_EQ(view->hit.model_id, "transportation");
  EXPECT_GT(view->hit.score, 0.0f);
  EXPECT_EQ(view->outcome, "SOLVED") << view->message;
  EXPECT_TRUE(view->answered);
  EXPECT_TRUE(view->needs.empty());
  std::vector<std::string> names;
  for (const auto& in : view->inputs) names.push_back(in.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "v"}));
}

// A bare grade is read as a percentage; the page must be able to say so beside
// the values read, or the user sees G = 0.03 without knowing why.
TEST(ReadQuestion, AValueReadAsAPercentageCarriesItsNote) {
  AskResult result = read_question("stopping sight distance at 100 km/h, reaction 2.5 s, f 0.35, grade 3");
  const AskView* view = std::get_if<AskView>(&result);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->answered) << view->message;
  EXPECT_EQ(view->notes, (std::vector<std::string>{"G = 3 read as 3 %"}));

  AskResult plain = read_question("stopping sight distance at 100 km/h, reaction 2.5 s, f 0.35, grade 3%");
  const AskView* stated = std::get_if<AskView>(&plain);
  ASSERT_NE(stated, nullptr);
  EXPECT_TRUE(stated->notes.empty());
}

TEST(ReadQuestion, TheAskBoxExampleIsAQuestionThisModelAnswers) {
  AskResult result = read_question(kAskExample);
  const AskView* view = std::get_if<AskView>(&result);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->hit.key, "transport_braking_distance");
  EXPECT_EQ(view->outcome, "SOLVED") << view->message;
  EXPECT_EQ(view->target, "d");
}

// A deceleration written as a multiple of g is read as standard gravity.
TEST(ReadQuestion, ADecelerationInGIsStandardGravity) {
  AskResult result = read_question("What is the braking distance from 100 km/h at a deceleration of 0.7 g?");
  const AskView* view = std::get_if<AskView>(&result);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->hit.key, "transport_braking_distance");
  EXPECT_EQ(view->outcome, "SOLVED") << view->message;
  const auto a = std::find_if(view->inputs.begin(), view->inputs.end(), [](const ReadInput& in) { return in.name == "a"; });
  ASSERT_NE(a, view->inputs.end());
  EXPECT_EQ(a->value, "0.7");
  EXPECT_EQ(a->unit, "g");
}

TEST(ReadQuestion, AnUnreadQuestionOffersAtMostSixClosestCapabilities) {
  for (const char* question : {"queue", "what is the speed of the vehicle", "purple elephants sing"}) {
    AskResult result = read_question(question);
    if (const AskMiss* miss = std::get_if<AskMiss>(&result)) {
      EXPECT_FALSE(miss->message.empty()) << question;
      EXPECT_LE(miss->hits.size(), 6u) << question;
      for (const auto& hit : miss->hits) EXPECT_EQ(hit.model_id, "transportation") << question;
    } else {
      const AskView& view = std::get<AskView>(result);
      EXPECT_NE(view.outcome, "SOLVED") << question;
      EXPECT_FALSE(view.answered) << question;
    }
  }
}

// A question from which no capability is read shows the engine's reason,
// whatever the outcome: the length limit, the word that is of another field,
// words that match nothing.
TEST(ReadQuestion, AnUnreadQuestionShowsWhyTheEngineReadNoCapability) {
  std::string too_long(kAskExample);
  while (too_long.size() < 2192) too_long += " I need this for my homework.";
  too_long.resize(2192);
  const struct {
    std::string question;
    const char* says;
  } cases[] = {
      {too_long, "longer than 2000 characters"},
      {"head loss in a pipe, D 0.2 m, v 2 m/s", "'pipe'"},
      {"purple elephants sing", "No capability of this model matches these words"},
  };
  for (const auto& c : cases) {
    const qv::JsonValue answer = answer_question(c.question);
    const qv::JsonValue* message = answer.find("message");
    ASSERT_TRUE(message != nullptr && message->is_string()) << c.question;
    AskResult result = read_question(c.question);
    ASSERT_TRUE(std::holds_alternative<AskMiss>(result)) << c.question;
    EXPECT_EQ(std::get<AskMiss>(result).message, *message->as_string());
    EXPECT_NE(std::get<AskMiss>(result).message.find(c.says), std::string::npos) << std::get<AskMiss>(result).message;
  }
}

TEST(MissOfAnswer, KeepsTheEnginesMessageForEveryOutcomeButASolvedOne) {
  const std::string kGeneral =
      "No model reads this question. Try other words, use a worked example's wording, or search on the left.";
  for (const char* outcome : {"INVALID_INPUT", "OUT_OF_SCOPE", "UNRECOGNIZED_FORMAT", "AMBIGUOUS", "NEEDS_INPUT",
                              "INTERNAL_ERROR", "A_CODE_OF_LATER_DAYS"}) {
    const AskMiss miss = miss_of_answer(
        json(std::string(R"({"capability":null,"outcome":")") + outcome + R"(","message":"Why, in words."})"), "braking");
    EXPECT_EQ(miss.message, "Why, in words.") << outcome;
  }
  // Without a message of the engine's, the page still says what to do.
  for (const char* answer : {R"({"outcome":"OUT_OF_SCOPE","message":""})", R"({"outcome":"OUT_OF_SCOPE"})",
                             R"({"outcome":"SOLVED","message":"Braking distance."})", "null"})
    EXPECT_EQ(miss_of_answer(json(answer), "braking").message, kGeneral) << answer;
}

TEST(AskQuestion, ATypedQuestionOpensItsCapabilityAndComputesIt) {
  App app = make_app(false);
  app.question_text = "Braking distance with speed = 120 km/h and deceleration = 3.4 m/s^2.";
  ask_question(app);
  ASSERT_TRUE(app.ask_view.has_value());
  CapabilityPage* page = app.capability();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->key, "transport_braking_distance");
  EXPECT_EQ(app.request_number, 1u);
  // However long the computation takes.
  wait_for_detached_threads();
  drain_results(app);
  ASSERT_TRUE(app.capability()->outcome.has_value());
  EXPECT_TRUE(app.capability()->outcome->solved) << app.capability()->outcome->message;
  ASSERT_FALSE(app.capability()->outcome->rows.empty());
  EXPECT_EQ(app.capability()->outcome->rows[0].display_text.rfind("163.39", 0), 0u)
      << app.capability()->outcome->rows[0].display_text;  // (120/3.6)^2 / (2 * 3.4)
  EXPECT_FALSE(app.capability()->figures.empty());
}

// A reading of the braking distance with the given inputs.
AskView braking_reading(std::vector<ReadInput> inputs, bool answered, std::vector<std::string> needs = {}) {
  AskView v;
  v.hit = SearchHit{"transport_braking_distance", "Braking", "", "Transportation", "transportation", 1};
  v.inputs = std::move(inputs);
  v.answered = answered;
  v.needs = std::move(needs);
  v.outcome = answered ? "SOLVED" : "NEEDS_INPUT";
  return v;
}

void settle(App& app) {
  // Let every started worker finish, however long it takes, also one whose
  // page was left: no thread may outlive the test's state.
  wait_for_detached_threads();
  drain_results(app);
}

TEST(ApplyAskOutcome, AReadingFillsTheFormAndComputesOnlyWhatTheEngineComputed) {
  App app = make_app(true);
  app.ask_view = braking_reading({{"v", "100", "km/h"}}, false, {"a"});
  apply_ask_outcome(app, "transportation", "transport_braking_distance");
  CapabilityPage* page = app.capability();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(app.asked.has_value());
  EXPECT_EQ(app.asked->second, "transport_braking_distance");
  EXPECT_EQ(app.request_number, 0u);
  EXPECT_EQ(app.focus_input, "a");
  const FormRow& v = page->form.rows[0];
  const FormRow& a = page->form.rows[1];
  EXPECT_EQ(v.value, "100");
  EXPECT_EQ(v.unit, "km/h");
  EXPECT_EQ(a.value, "");  // emptied: the question did not give it
  EXPECT_EQ(a.unit, a.example_unit);

  app.ask_view = braking_reading({{"v", "100", "km/h"}, {"a", "3.4", ""}}, true);
  app.focus_input.reset();
  apply_ask_outcome(app, "transportation", "transport_braking_distance");
  EXPECT_EQ(app.request_number, 1u);
  EXPECT_TRUE(app.capability()->computing);
  EXPECT_EQ(app.capability()->form.rows[1].unit, "m/s^2");  // a bare number is the reader's SI value
  // A value that is no bare number keeps the read unit, even when empty.
  app.ask_view = braking_reading({{"v", "100", "km/h"}, {"a", "3.4 m/s^2 or so", ""}}, false);
  apply_ask_outcome(app, "transportation", "transport_braking_distance");
  EXPECT_EQ(app.capability()->form.rows[1].unit, "");
  EXPECT_FALSE(app.focus_input.has_value());
  settle(app);
}

TEST(InFormTerms, TypedUnitsStayAndBareNumbersTakeTheUnitOfTheirKind) {
  FormRow speed;
  speed.kind_unit = "m/s";
  FormRow ratio;
  ratio.kind_unit = "1";
  FormRow count;  // kind "number": no unit
  const std::vector<std::tuple<ReadInput, const FormRow*, std::string, std::string>> cases = {
      {{"v", "100", "km/h"}, &speed, "100", "km/h"},
      {{"v", "1e3", "km/h"}, &speed, "1e3", "km/h"},  // as typed
      {{"v", "27.77777777777778", ""}, &speed, "27.77777777777778", "m/s"},
      {{"P", "1e+05", ""}, &speed, "100000", "m/s"},
      {{"v", "2.5e-3", ""}, &speed, "0.0025", "m/s"},
      {{"v", "1e+300", ""}, &speed, "1e+300", "m/s"},
      {{"v", "-.5", ""}, &speed, "-.5", "m/s"},
      {{"v", "fast", ""}, &speed, "fast", ""},
      {{"v", "", ""}, &speed, "", ""},
      {{"mu", "0.7", ""}, &ratio, "0.7", ""},
      {{"n", "3E+2", ""}, &count, "300", ""},
      // Without a unit box the text stays whole: a matrix, a percentage.
      {{"costs", "5", "12 20; 10 6 15; 18 14 7"}, &count, "5 12 20; 10 6 15; 18 14 7", ""},
      {{"g1", "-3", "%"}, &ratio, "-3 %", ""},
  };
  for (const auto& [in, row, value, unit] : cases) {
    const ReadInput shown = in_form_terms(in, *row);
    EXPECT_EQ(shown.value, value) << in.value;
    EXPECT_EQ(shown.unit, unit) << in.value;
  }
}

// Every worked question, read into its page's form, computes there as the
// engine computed it: no read value loses part of its text on the way (a
// matrix "5 12 20; 10 6 15" is not the number 5). The form is computed here,
// on this thread, so the reading is applied as one the engine left unsolved.
TEST(ApplyAskOutcome, EveryWorkedQuestionComputesOnItsPage) {
  App app = make_app(true);
  for (const auto& [key, cap] : model_document(0).caps) {
    if (cap.question.empty()) continue;
    AskResult result = read_question(cap.question);
    AskView* view = std::get_if<AskView>(&result);
    ASSERT_NE(view, nullptr) << key;
    view->answered = false;
    app.ask_view = *view;
    apply_ask_outcome(app, "transportation", key);
    const CapabilityPage* page = app.capability();
    ASSERT_NE(page, nullptr) << key;
    const auto [outcome, request] = compute_capability(model_table()[0], page->form);
    EXPECT_TRUE(outcome.solved) << key << ": " << outcome.message << "\n" << request;
  }
  settle(app);
}

TEST(OrderLikeForm, ReadValuesFollowTheFormsInputs) {
  CapabilityForm form;
  for (const char* symbol : {"m", "P", "v1", "v2", "C_D", "A"}) {
    FormRow row;
    row.symbol = symbol;
    form.rows.push_back(row);
  }
  std::vector<ReadInput> read = {{"A", "2.2", ""}, {"zz", "1", ""}, {"C_D", "0.32", ""}, {"P", "75000", ""},
                                 {"m", "1500", ""}, {"aa", "2", ""}, {"v1", "5.5", ""}};
  order_like_form(read, form);
  std::vector<std::string> names;
  for (const auto& in : read) names.push_back(in.name);
  EXPECT_EQ(names, (std::vector<std::string>{"m", "P", "v1", "C_D", "A", "zz", "aa"}));
}

TEST(AskQuestion, AnUnreadQuestionLeavesNoPageOfThePreviousReading) {
  App app = make_app(true);
  app.question_text = "What is the braking distance from 100 km/h?";
  ask_question(app);
  ASSERT_NE(app.capability(), nullptr);
  ASSERT_TRUE(app.asked.has_value());
  app.question_text = "purple elephants sing";
  ask_question(app);
  EXPECT_TRUE(app.ask_miss.has_value());
  EXPECT_EQ(app.page.kind, PageKind::Home);
  EXPECT_TRUE(app.scroll_to_top);
  EXPECT_FALSE(app.asked.has_value());
  settle(app);

  // A page the user opened by other means keeps its form under the notice.
  open_capability(app, "transportation", "transport_braking_distance", false);
  app.capability()->form.rows[0].value = "42";
  ask_question(app);
  ASSERT_NE(app.capability(), nullptr);
  EXPECT_EQ(app.capability()->form.rows[0].value, "42");
}


const FormRow& form_row(const App& app, std::string_view symbol) {
  for (const FormRow& r : app.page.capability->form.rows)
    if (r.symbol == symbol) return r;
  throw std::runtime_error("no row " + std::string(symbol));
}

const ReadDoubt* page_doubt(const App& app, std::string_view symbol) {
  for (const ReadDoubt& d : app.page.capability->doubted)
    if (d.name == symbol) return &d;
  return nullptr;
}

// The values are named by a word after them, which no model's own input names
// whole: the three models stay on offer.
constexpr const char* kLaneCapacity = "What is the capacity of a lane at 100 km/h free flow and 120 veh/km jam?";

// The question offers three models of the speed-density curve. A chosen one
// is the question read again as that model: a value named as another
// quantity (the jam density for Underwood's optimum density, the free-flow
// speed for Greenberg's optimum speed) fills no field and computes nothing;
// it is said beside its empty field. The offer stays to go back.
TEST(ChooseReading, AChosenModelHoldsOnlyTheValuesReadAsItsInputs) {
  App app = make_app(true);
  app.question_text = kLaneCapacity;
  ask_question(app);
  ASSERT_TRUE(app.ask_view.has_value());
  ASSERT_EQ(app.ask_view->outcome, "AMBIGUOUS");
  EXPECT_EQ(app.request_number, 0u);
  const std::string own_key = app.ask_view->hit.key;

  const struct {
    const char* key;
    const char* empty;     // the doubted input, empty with its reason
    const char* filled;    // an input read as itself
    const char* reason;    // words of the reason said beside the empty field
  } doubted[] = {
      {"transport_underwood_capacity", "k0", "vf", "jam density"},
      {"transport_greenberg_capacity", "v0", "kj", "free-flow speed"},
  };
  for (const auto& c : doubted) {
    app.question_text = "something typed since";  // the question read is the one asked
    const std::uint64_t before = app.request_number;
    choose_reading(app, "transportation", c.key);
    ASSERT_NE(app.capability(), nullptr) << c.key;
    EXPECT_EQ(app.capability()->key, c.key);
    EXPECT_EQ(app.request_number, before) << c.key << ": no computation of a reading asked back";
    EXPECT_FALSE(app.capability()->computing) << c.key;
    EXPECT_EQ(form_row(app, c.empty).value, "") << c.key;
    EXPECT_FALSE(form_row(app, c.filled).value.empty()) << c.key;
    const ReadDoubt* doubt = page_doubt(app, c.empty);
    ASSERT_NE(doubt, nullptr) << c.key;
    EXPECT_NE(doubt->reason.find(c.reason), std::string::npos) << doubt->reason;
    EXPECT_EQ(app.focus_input, c.empty) << c.key;
    ASSERT_TRUE(app.chosen_reading.has_value());
    EXPECT_EQ(app.chosen_reading->outcome, "NEEDS_INPUT") << c.key;
    EXPECT_TRUE(app.chosen_reading->chosen);
    EXPECT_EQ(app.chosen_reading->question, kLaneCapacity);
    EXPECT_EQ(app.ask_view->hit.key, own_key) << "the first reading stays on offer";
    app.focus_input.reset();
  }
  // Greenshields reads both values as its own: chosen, it computes.
  const std::uint64_t before = app.request_number;
  choose_reading(app, "transportation", "transport_greenshields_capacity");
  EXPECT_EQ(app.request_number, before + 1);
  EXPECT_EQ(form_row(app, "vf").value, "100");
  EXPECT_EQ(form_row(app, "kj").value, "120");
  EXPECT_TRUE(app.capability()->doubted.empty());
  settle(app);
  ASSERT_TRUE(app.capability()->outcome.has_value());
  EXPECT_TRUE(app.capability()->outcome->solved) << app.capability()->outcome->message;
}

// Asked directly, the doubted value is not in the form either: Compute asks for it.
TEST(AskQuestion, AValueTheReaderDoubtedLeavesItsFieldEmptyWithItsReason) {
  App app = make_app(true);
  app.question_text = "Underwood capacity with free flow speed 100 km/h and jam density 120 veh/km";
  ask_question(app);
  ASSERT_NE(app.capability(), nullptr);
  EXPECT_EQ(app.capability()->key, "transport_underwood_capacity");
  EXPECT_EQ(app.request_number, 0u);
  EXPECT_EQ(form_row(app, "vf").value, "100");
  EXPECT_EQ(form_row(app, "k0").value, "");
  ASSERT_NE(page_doubt(app, "k0"), nullptr);
  EXPECT_EQ(page_doubt(app, "k0")->reason, "120 veh/km was given as the jam density; this capability takes the optimum density k0");
  EXPECT_EQ(app.focus_input, "k0");
  for (const ReadInput& in : app.ask_view->inputs) EXPECT_NE(in.name, "k0");
}

TEST(ReadingOfAnswer, TheDoubtedValuesAreKeptWithTheirReasons) {
  const AskView view = reading_of_answer(
      json(R"({"capability":"k","outcome":"NEEDS_INPUT","inputs":{"vf":"100 km/h"},
               "doubted":{"k0":"120 veh/km was given as the jam density","x":5}})"),
      "transportation", "k", 0);
  ASSERT_EQ(view.doubted.size(), 1u);  // a reason that is no text says nothing
  EXPECT_EQ(view.doubted[0].name, "k0");
  EXPECT_EQ(view.doubted[0].reason, "120 veh/km was given as the jam density");
  // A complete reading the engine could not solve is not computed at once.
  EXPECT_FALSE(reading_of_answer(json(R"({"capability":"k","outcome":"INVALID_INPUT","answer":{"outcome":"INVALID_INPUT"}})"),
                                 "transportation", "k", 0).answered);
}

// What one choice of a reading must show: the fields the record of the
// question read as that capability placed, in the form's terms, and nothing
// else; a computation only of a solved record.
void expect_shows_record(const App& app, const std::string& question, const std::string& key, std::uint64_t computed_before) {
  const qv::JsonValue record = answer_question_as(question, key);
  const std::string context = question + " as " + key;
  ASSERT_NE(app.page.capability, nullptr) << context;
  const CapabilityPage& page = *app.page.capability;
  ASSERT_EQ(page.key, key) << context;
  const qv::JsonValue* placed = record.find("inputs");
  ASSERT_TRUE(placed != nullptr && placed->is_object()) << context;
  const qv::JsonValue* doubted = record.find("doubted");
  for (const FormRow& row : page.form.rows) {
    if (page.form.target && row.symbol == *page.form.target) continue;
    if (doubted != nullptr && doubted->find(row.symbol) != nullptr) {
      EXPECT_EQ(row.value, "") << context << ": " << row.symbol;
    }
    const qv::JsonValue* value = placed->find(row.symbol);
    if (value == nullptr) {
      EXPECT_EQ(row.value, "") << context << ": " << row.symbol << " was not placed";
      continue;
    }
    EXPECT_EQ(row.value, in_form_terms(read_input(row.symbol, *value), row).value) << context << ": " << row.symbol;
  }
  const qv::JsonValue* outcome = record.find("outcome");
  const bool solved = outcome != nullptr && outcome->is_string() && *outcome->as_string() == "SOLVED";
  EXPECT_EQ(app.request_number, computed_before + (solved ? 1 : 0)) << context;
}

// The questions of the typed-question table of the model's tests.
std::vector<std::string> typed_questions() {
  std::ifstream table(std::string(TORVYN_TEST_DATA_DIR) + "/../../../transportation/tests/questions/typed_questions.tsv");
  EXPECT_TRUE(table.good());
  std::vector<std::string> questions;
  std::string line;
  while (std::getline(table, line)) {
    const std::size_t tab = line.rfind('\t');
    if (line.empty() || line.front() == '#' || tab == std::string::npos) continue;
    questions.push_back(line.substr(tab + 1));
  }
  return questions;
}

bool offers_readings(const qv::JsonValue& answer) {
  const qv::JsonValue* alternatives = answer.find("alternatives");
  if (alternatives == nullptr || !alternatives->is_array() || alternatives->as_array()->empty()) return false;
  const qv::JsonValue* capability = answer.find("capability");
  const qv::JsonValue* outcome = answer.find("outcome");
  return (capability != nullptr && capability->is_string()) ||
         (outcome != nullptr && outcome->is_string() && *outcome->as_string() == "AMBIGUOUS");
}

// Over every capability: each question that offers readings to choose from
// (among the documented questions, the worked ones, the typed-question table
// and the lane capacity above), read as each reading offered, shows only that
// reading's values and computes only where that reading is solved.
TEST(ChooseReading, EveryOfferedReadingShowsOnlyWhatThatReadingPlaced) {
  std::vector<std::string> questions = typed_questions();
  questions.push_back(kLaneCapacity);
  questions.push_back("Underwood capacity with free flow speed 100 km/h and jam density 120 veh/km");
  for (const qv::JsonValue& form : transport::model_accessor().forms)
    if (const qv::JsonValue* q = form.find("q"); q && q->is_string()) questions.push_back(*q->as_string());
  for (const auto& [key, cap] : model_document(0).caps)
    if (!cap.question.empty()) questions.push_back(cap.question);
  std::size_t choices = 0;
  std::set<std::string> chosen_keys;
  for (const std::string& question : questions) {
    if (!offers_readings(answer_question(question))) continue;
    App app = make_app(true);
    app.question_text = question;
    ask_question(app);
    settle(app);
    if (app.ask_miss) {
      ASSERT_TRUE(app.ask_miss->offered) << question;
      const AskMiss miss = *app.ask_miss;
      for (const SearchHit& hit : miss.hits) {
        App fresh = make_app(true);
        choose_offered_reading(fresh, miss, hit.model_id, hit.key);
        expect_shows_record(fresh, question, hit.key, 0);
        EXPECT_TRUE(fresh.ask_view && fresh.ask_view->chosen) << question;
        settle(fresh);
        ++choices;
        chosen_keys.insert(hit.key);
      }
      continue;
    }
    ASSERT_TRUE(app.ask_view.has_value()) << question;
    std::vector<std::string> offered = {app.ask_view->hit.key};
    for (const SearchHit& alt : app.ask_view->alternatives) offered.push_back(alt.key);
    for (const std::string& key : offered) {
      const std::uint64_t before = app.request_number;
      choose_reading(app, "transportation", key);
      expect_shows_record(app, question, key, before);
      settle(app);
      ++choices;
      chosen_keys.insert(key);
    }
  }
  EXPECT_GE(chosen_keys.size(), 20u) << choices << " choices";  // the sweep reaches many capabilities
}

// An ambiguous answer that names no capability offers its readings on the
// notice: one chosen there is the question read as it, with the others still
// offered; an offer of another outcome (out of scope) is no reading to choose.
TEST(ChooseReading, AReadingChosenFromAnAmbiguousNoticeIsTheQuestionReadAsIt) {
  const AskMiss miss = miss_of_answer(json(R"({"capability":null,"outcome":"AMBIGUOUS","message":"choose one.",
      "alternatives":[{"capability":"transport_underwood_capacity"},{"capability":"transport_greenshields_capacity"}]})"),
                                      kLaneCapacity);
  ASSERT_TRUE(miss.offered);
  App app = make_app(true);
  app.ask_miss = miss;
  choose_offered_reading(app, miss, "transportation", "transport_underwood_capacity");
  expect_shows_record(app, kLaneCapacity, "transport_underwood_capacity", 0);
  EXPECT_FALSE(app.ask_miss.has_value());
  ASSERT_TRUE(app.ask_view.has_value());
  EXPECT_TRUE(app.ask_view->chosen);
  ASSERT_EQ(app.ask_view->alternatives.size(), 1u);
  EXPECT_EQ(app.ask_view->alternatives[0].key, "transport_greenshields_capacity");
  choose_reading(app, "transportation", "transport_greenshields_capacity");
  expect_shows_record(app, kLaneCapacity, "transport_greenshields_capacity", 0);
  settle(app);

  EXPECT_FALSE(miss_of_answer(json(R"({"capability":null,"outcome":"OUT_OF_SCOPE","message":"not traffic.",
      "alternatives":[{"capability":"transport_underwood_capacity"}]})"), "a turbine").offered);
}
}  // namespace
}  // namespace torvyn
