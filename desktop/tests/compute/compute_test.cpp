#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "compute/compute.h"
#include "data/model_document.h"
#include "json/read.h"
#include "json/write.h"

namespace torvyn {
namespace {

const ModelEntry& transportation() { return model_table()[0]; }

ComputeJob braking_job() { return *capability_form("transport_braking_distance"); }

TEST(ComputeCapability, WorkedExampleIsSolvedWithRowsTitleAndExplanation) {
  const auto [outcome, request] = compute_capability(transportation(), braking_job());
  EXPECT_EQ(request,
            R"({"key":"transport_braking_distance","inputs":{"v":"100 km/h","a":"3.4 m/s^2"},"target":null})");
  ASSERT_TRUE(outcome.solved) << outcome.message;
  EXPECT_EQ(outcome.outcome, "SOLVED");
  ASSERT_EQ(outcome.rows.size(), 2u);
  EXPECT_EQ(outcome.rows[0].name, "d");
  EXPECT_EQ(outcome.rows[0].meaning, "braking distance");  // "(m)" stands beside the value already
  EXPECT_EQ(outcome.rows[0].unit, "m");
  EXPECT_EQ(outcome.rows[0].display_text, "113.471");
  EXPECT_EQ(outcome.rows[0].full_text.rfind("113.47", 0), 0u);
  EXPECT_EQ(outcome.rows[1].name, "t");
  EXPECT_EQ(outcome.title.rfind("Braking distance from speed and deceleration", 0), 0u);
  ASSERT_TRUE(outcome.explanation.has_value());
  EXPECT_NE(outcome.explanation->find("100 km/h"), std::string::npos);
  EXPECT_NE(outcome.explanation->find("113.471 m"), std::string::npos);
  EXPECT_GE(outcome.elapsed_ms, 0.0);

  const auto& cache = last_solve_cache();
  ASSERT_TRUE(cache.has_value());
  EXPECT_EQ(cache->key, R"(["transport_braking_distance",{"v":"100 km/h","a":"3.4 m/s^2"},null])");
  EXPECT_EQ(cache->response.outcome, "SOLVED");
}

TEST(ComputeCapability, RowsThatAreSentAndHowTheirUnitsGo) {
  struct Case {
    const char* what;
    std::string v_value, v_unit, v_kind_unit;
    std::optional<std::string> target;
    std::string expected_inputs;
  };
  const Case cases[] = {
      {"unit appended", " 30 ", " km/h ", "m/s", std::nullopt, R"({"v":"30 km/h","a":"3.4 m/s^2"})"},
      {"blank value left out", " \t ", "m/s", "m/s", std::nullopt, R"({"a":"3.4 m/s^2"})"},
      {"empty unit sends the bare value", "30", "", "m/s", std::nullopt, R"({"v":"30","a":"3.4 m/s^2"})"},
      {"dimensionless kind ignores the unit field", "30", "km/h", "1", std::nullopt, R"({"v":"30","a":"3.4 m/s^2"})"},
      {"target row left out", "30", "m/s", "m/s", "v", R"({"a":"3.4 m/s^2"})"},
      {"a unit typed with the value wins over the unit box", " 60 mph ", "m/s", "m/s", std::nullopt,
       R"({"v":"60 mph","a":"3.4 m/s^2"})"},
      {"also without a space", "-1.5e1kph", "m/s", "m/s", std::nullopt, R"({"v":"-1.5e1kph","a":"3.4 m/s^2"})"},
  };
  for (const Case& c : cases) {
    ComputeJob job = braking_job();
    job.rows[0].value = c.v_value;
    job.rows[0].unit = c.v_unit;
    job.rows[0].kind_unit = c.v_kind_unit;
    job.target = c.target;
    const std::string target = c.target ? "\"" + *c.target + "\"" : "null";
    EXPECT_EQ(compute_request_text(job),
              R"({"key":"transport_braking_distance","inputs":)" + c.expected_inputs + R"(,"target":)" + target + "}")
        << c.what;
  }
}

// A unit typed in the value box is read as typed, kmh included, and the
// answer says the unit box was passed over.
TEST(ComputeCapability, AValueWithItsOwnUnitIsSolvedInThatUnit) {
  for (const char* typed : {"100 km/h", "100 kmh", "100 kph", "62.1371 mph"}) {
    ComputeJob job = braking_job();
    job.rows[0].value = typed;
    job.rows[0].unit = "m/s";
    const auto [outcome, request] = compute_capability(transportation(), job);
    ASSERT_TRUE(outcome.solved) << typed << ": " << outcome.message;
    EXPECT_EQ(outcome.rows[0].display_text.substr(0, 5), "113.4") << typed;
    const std::string note = std::string("v = ") + typed + " read in its own unit, not the unit box's m/s";
    EXPECT_NE(std::find(outcome.assumptions.begin(), outcome.assumptions.end(), note), outcome.assumptions.end())
        << typed;
  }
  // The box empty, or saying the typed unit, is passed over by nothing.
  for (const char* box : {"", " km/h "}) {
    ComputeJob job = braking_job();
    job.rows[0].value = "100 km/h";
    job.rows[0].unit = box;
    const auto [outcome, request] = compute_capability(transportation(), job);
    ASSERT_TRUE(outcome.solved) << outcome.message;
    for (const std::string& assumption : outcome.assumptions)
      EXPECT_EQ(assumption.find("unit box"), std::string::npos) << assumption;
  }
}

// A grade field has no unit box: "3" typed there is 3 %, sent as its fraction
// and said among the assumptions; a fraction is sent as typed.
TEST(ComputeCapability, ABareGradeOfOneOrMoreIsAPercentage) {
  struct Case {
    const char* key;
    const char* symbol;
    const char* typed;
    const char* sent;
    const char* note;  // empty: none
  };
  const Case cases[] = {
      {"transport_stopping_sight_distance", "G", "3", "\"G\":\"0.03\"", "G = 3 read as 3 %"},
      {"transport_stopping_sight_distance", "G", " -2.5 ", "\"G\":\"-0.025\"", "G = -2.5 read as -2.5 %"},
      {"transport_crest_curve_length", "g1", "1", "\"g1\":\"0.01\"", "g1 = 1 read as 1 %"},
      {"transport_curve_safe_speed", "e", "6", "\"e\":\"0.06\"", "e = 6 read as 6 %"},
      {"transport_stopping_sight_distance", "G", "0.03", "\"G\":\"0.03\"", ""},
      {"transport_stopping_sight_distance", "G", "-0.5", "\"G\":\"-0.5\"", ""},
      // Not a grade: a friction coefficient keeps what is typed (and is refused by its own rule).
      {"transport_stopping_sight_distance", "f", "3", "\"f\":\"3\"", ""},
  };
  for (const Case& c : cases) {
    ComputeJob job = *capability_form(c.key);
    for (FormRow& row : job.rows) {
      if (row.symbol == c.symbol) row.value = c.typed;
    }
    EXPECT_NE(compute_request_text(job).find(c.sent), std::string::npos) << c.typed << ": " << compute_request_text(job);
    const auto [outcome, request] = compute_capability(transportation(), job);
    const bool noted = std::find(outcome.assumptions.begin(), outcome.assumptions.end(), c.note) != outcome.assumptions.end();
    EXPECT_EQ(noted, *c.note != '\0') << c.key << " " << c.typed;
    if (*c.note != '\0') {
      EXPECT_TRUE(outcome.solved) << c.key << ": " << outcome.message;
    }
  }
}

// Counts of vehicles per time or length, and vehicle-hours, carry "veh" on
// the page and in the explanation; an output in km/h carries its unit.
TEST(ComputeCapability, VehicleCountsAreShownAsSuch) {
  const struct {
    const char* key;
    const char* output;
    const char* unit;
  } cases[] = {
      {"transport_greenshields_capacity", "q_max", "veh/h"},
      {"transport_greenshields_capacity", "k_m", "veh/km"},
      {"transport_bottleneck_queue", "D_total", "veh h"},
      {"transport_signal_queue_uniform_delay", "D_total", "veh s"},
      {"transport_top_speed", "v_max_kmh", "km/h"},
      // Degrees of steer per g of lateral acceleration, solved as degrees.
      {"transport_understeer_gradient", "K_deg_per_g", "deg/g"},
      {"transport_understeer_gradient", "K", "rad*s^2/m"},
  };
  for (const auto& c : cases) {
    const auto [outcome, request] = compute_capability(transportation(), *capability_form(c.key));
    ASSERT_TRUE(outcome.solved) << c.key;
    const auto row = std::find_if(outcome.rows.begin(), outcome.rows.end(),
                                  [&](const ResultRow& r) { return r.name == c.output; });
    ASSERT_NE(row, outcome.rows.end()) << c.key << " " << c.output;
    EXPECT_EQ(row->unit, c.unit) << c.key << " " << c.output;
  }
  const auto [outcome, request] = compute_capability(transportation(), *capability_form("transport_greenshields_capacity"));
  ASSERT_TRUE(outcome.explanation);
  EXPECT_EQ(outcome.explanation->find(" 1/h"), std::string::npos) << *outcome.explanation;
  EXPECT_EQ(outcome.explanation->find(" 1/km"), std::string::npos) << *outcome.explanation;
}

// An input that cannot be read is met with an example a user can type: a
// number with its unit, or for a kind without a unit a number or a percentage.
TEST(ComputeCapability, AnUnreadableInputIsAnsweredWithATypableExample) {
  const struct {
    const char* key;
    const char* symbol;
    const char* value;
    const char* message;
  } cases[] = {
      {"transport_braking_with_air_resistance", "G", "steep", "give a number for grade (e.g. '3' or '3 %')."},
      {"transport_braking_distance", "v", "fast", "give a number and a unit of speed (e.g. '3 m/s')."},
  };
  for (const auto& c : cases) {
    CapabilityForm form = *capability_form(c.key);
    for (FormRow& row : form.rows)
      if (row.symbol == c.symbol) row.value = c.value;
    const auto [outcome, request] = compute_capability(transportation(), form);
    EXPECT_EQ(outcome.outcome, "INVALID_INPUT") << c.key;
    EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
  }
  // The example's percentage is read.
  CapabilityForm form = *capability_form("transport_braking_with_air_resistance");
  for (FormRow& row : form.rows)
    if (row.symbol == "G") row.value = "3 %";
  EXPECT_TRUE(compute_capability(transportation(), form).first.solved);
}

// A field's text is read as the question reader reads numbers, in single and
// list fields alike: a decimal comma, the typographic minus, and a text that
// holds no one reading refused naming its field before anything is solved.
TEST(ComputeCapability, FieldsReadNumbersAsTheQuestionReaderDoes) {
  const struct {
    const char* key;
    const char* symbol;
    const char* typed;
    const char* sent;     // in the request, when the text reads
    const char* refused;  // the message, when it does not
  } cases[] = {
      {"transport_skid_speed", "G", "3 1", "", "G: '3 1' is more than one number: give one value."},
      {"transport_skid_speed", "G", "1,5", "\"G\":\"0.015\"", ""},
      {"transport_skid_speed", "G", "\u2212" "0,02", "\"G\":\"-0.02\"", ""},
      {"transport_skid_speed", "d", "\u2212" "3 m", "\"d\":\"-3 m\"", ""},  // refused by the procedure, read first
      {"transport_skid_speed", "d", "10,368", "",
       "d: '10,368' may be 10368 or 10.368: write it without the comma, or with a decimal point."},
      {"transport_spot_speed_percentiles", "speeds", "52,5, 61,2, 48,3", "\"speeds\":\"52.5, 61.2, 48.3\"", ""},
      {"transport_spot_speed_percentiles", "speeds", "[\u2212" "1, 2]", "\"speeds\":\"-1, 2\"", ""},
      {"transport_interval_queue", "arrivals", "90,120,140", "",
       "arrivals: '90,120,140' may be one number or several entries: separate the entries with ', ', or write "
       "the number without commas."},
  };
  for (const auto& c : cases) {
    CapabilityForm form = *capability_form(c.key);
    for (FormRow& row : form.rows)
      if (row.symbol == c.symbol) row.value = c.typed;
    const auto [outcome, request] = compute_capability(transportation(), form);
    if (*c.refused != '\0') {
      EXPECT_EQ(outcome.outcome, "INVALID_INPUT") << c.typed;
      EXPECT_EQ(outcome.message, c.refused) << c.typed;
      EXPECT_FALSE(last_solve_cache().has_value()) << c.typed;
    } else {
      EXPECT_NE(request.find(c.sent), std::string::npos) << c.typed << ": " << request;
      EXPECT_EQ(outcome.message.find("is more than one number"), std::string::npos) << outcome.message;
    }
  }
  // Three speeds, not six: p85 of 48.3, 52.5 and 61.2.
  CapabilityForm spot = *capability_form("transport_spot_speed_percentiles");
  spot.rows.front().value = "52,5, 61,2, 48,3";
  const auto [spot_outcome, spot_request] = compute_capability(transportation(), spot);
  ASSERT_TRUE(spot_outcome.solved) << spot_outcome.message;
  EXPECT_EQ(spot_outcome.rows.front().display_text, "58.59");
}

// A unit box left empty: the value is read in the kind's unit, and the answer
// says so and writes that unit in its explanation.
TEST(ComputeCapability, AnEmptyUnitBoxIsReadInTheKindsUnitAndSaidSo) {
  for (const char* unit : {"", "  "}) {
    ComputeJob job = braking_job();
    job.rows[0].value = "100";
    job.rows[0].unit = unit;
    const auto [outcome, request] = compute_capability(transportation(), job);
    EXPECT_NE(request.find(R"("v":"100")"), std::string::npos) << request;
    ASSERT_TRUE(outcome.solved) << outcome.message;
    EXPECT_NE(std::find(outcome.assumptions.begin(), outcome.assumptions.end(), "v = 100 read as m/s"),
              outcome.assumptions.end());
    ASSERT_TRUE(outcome.explanation.has_value());
    EXPECT_NE(outcome.explanation->find("Starting at 100 m/s"), std::string::npos) << *outcome.explanation;
  }
  // A unit typed with the value, or in the box, is no assumption.
  for (const auto& [value, unit] : {std::pair{"100 km/h", ""}, std::pair{"100", "km/h"}}) {
    ComputeJob job = braking_job();
    job.rows[0].value = value;
    job.rows[0].unit = unit;
    const auto [outcome, request] = compute_capability(transportation(), job);
    ASSERT_TRUE(outcome.solved) << outcome.message;
    for (const std::string& assumption : outcome.assumptions)
      EXPECT_EQ(assumption.find("read as"), std::string::npos) << assumption;
  }
}

// A bound typed in a number field is read at its value, as a question's is,
// and the answer says so among its assumptions.
TEST(ComputeCapability, ABoundInAFieldIsReadAtItsValueAndSaid) {
  const struct {
    const char* value;
    const char* unit;
    const char* note;
  } cases[] = {
      {"more than 100", "km/h", "v = 100 km/h read from 'more than 100': the answer is for 100 km/h"},
      {"> 100 km/h", "", "v = 100 km/h read from '> 100 km/h': the answer is for 100 km/h"},
      {"100 km/h or more", "", "v = 100 km/h read from '100 km/h or more': the answer is for 100 km/h"},
  };
  for (const auto& c : cases) {
    ComputeJob job = braking_job();
    job.rows[0].value = c.value;
    job.rows[0].unit = c.unit;
    const auto [outcome, request] = compute_capability(transportation(), job);
    ASSERT_TRUE(outcome.solved) << c.value << ": " << outcome.message;
    EXPECT_NE(request.find(R"("v":"100 km/h")"), std::string::npos) << request;
    EXPECT_NE(std::find(outcome.assumptions.begin(), outcome.assumptions.end(), c.note), outcome.assumptions.end())
        << c.value;
  }
}

// What a field's value is per, for or of reads as in a question: converted by
// the count the other fields hold, with the same note, read alike, or refused
// naming the words.
TEST(ComputeCapability, AQualifierInAFieldIsReadAsAQuestionReadsIt) {
  const struct {
    const char* key;
    const char* symbol;
    const char* value;
    const char* unit;
    const char* sent;     // in the request, when it reads
    const char* note;     // among the assumptions, when converted
    const char* refused;  // in the message, when it does not
  } cases[] = {
      {"transport_signal_green_splits", "L", "4 s per phase", "", "\"L\":\"12 s\"",
       "L = 12 s read from '4 s per phase' \u00D7 3 phases", ""},
      {"transport_signal_green_splits", "L", "4 per phase", "s", "\"L\":\"12 s\"",
       "L = 12 s read from '4 per phase' \u00D7 3 phases", ""},
      {"transport_signal_green_splits", "L", "10 s per the manual", "", "\"L\":\"10 s\"", "", ""},
      {"transport_signal_green_splits", "L", "4 s per approach", "", "", "", "L: '4 s per approach' is per approach"},
      {"transport_braking_distance", "v", "100 km/h per lap", "", "", "", "v: '100 km/h per lap'"},
  };
  for (const auto& c : cases) {
    CapabilityForm form = *capability_form(c.key);
    for (FormRow& row : form.rows) {
      if (row.symbol != c.symbol) continue;
      row.value = c.value;
      row.unit = c.unit;
    }
    const auto [outcome, request] = compute_capability(transportation(), form);
    if (*c.refused != '\0') {
      EXPECT_EQ(outcome.outcome, "INVALID_INPUT") << c.value;
      EXPECT_NE(outcome.message.find(c.refused), std::string::npos) << c.value << ": " << outcome.message;
      continue;
    }
    ASSERT_TRUE(outcome.solved) << c.value << ": " << outcome.message;
    EXPECT_NE(request.find(c.sent), std::string::npos) << c.value << ": " << request;
    if (*c.note != '\0') {
      EXPECT_NE(std::find(outcome.assumptions.begin(), outcome.assumptions.end(), c.note), outcome.assumptions.end())
          << c.value;
    }
  }
}

TEST(ComputeCapability, TheAskedOutputIsTheFirstRow) {
  const ComputeJob plain = *capability_form("transport_mm1_queue");
  const auto [unasked, unasked_request] = compute_capability(transportation(), plain);
  ASSERT_TRUE(unasked.solved) << unasked.message;
  std::vector<std::string> procedure_order;
  for (const ResultRow& row : unasked.rows) procedure_order.push_back(row.name);
  ASSERT_GE(procedure_order.size(), 3u);
  // The first, a middle and the last output; a symbol of no output changes nothing.
  for (const std::string& asked : {procedure_order.front(), procedure_order[2], procedure_order.back(),
                                  std::string("colour")}) {
    ComputeJob job = plain;
    job.asked = asked;
    const auto [outcome, request] = compute_capability(transportation(), job);
    ASSERT_TRUE(outcome.solved) << asked;
    std::vector<std::string> expected = procedure_order;
    if (const auto at = std::find(expected.begin(), expected.end(), asked); at != expected.end())
      std::rotate(expected.begin(), at, at + 1);
    std::vector<std::string> shown;
    for (const ResultRow& row : outcome.rows) shown.push_back(row.name);
    EXPECT_EQ(shown, expected) << asked;
    EXPECT_EQ(request, unasked_request) << asked;  // the request and its figures do not change
    EXPECT_EQ(outcome.explanation, unasked.explanation) << asked;
    ASSERT_TRUE(last_solve_cache().has_value());
    EXPECT_EQ(last_solve_cache()->response.values.front().name, procedure_order.front()) << asked;
  }
}

// What a form lacks is named as the page names its fields: no call of a
// programming interface, no note for the question reader, no bracket inside a
// bracket, for every capability with every input it needs left empty.
TEST(ComputeCapability, MissingInputsAreNamedInTheFormsWords) {
  ComputeJob underwood = *capability_form("transport_underwood_capacity");
  for (FormRow& row : underwood.rows)
    if (row.symbol == "k0") row.value.clear();
  const auto [outcome, request] = compute_capability(transportation(), underwood);
  EXPECT_EQ(outcome.outcome, "NEEDS_INPUT");
  EXPECT_EQ(outcome.message, "Fill in k0 (optimum density k0), then press Compute.");

  std::size_t checked = 0;
  for (const auto& [key, cap] : model_document(0).caps) {
    std::optional<ComputeJob> job = capability_form(key);
    if (!job) continue;
    for (FormRow& row : job->rows) row.value.clear();
    const auto [emptied, sent] = compute_capability(transportation(), *job);
    if (emptied.outcome != "NEEDS_INPUT") continue;
    ++checked;
    const std::string& message = emptied.message;
    EXPECT_EQ(message.rfind("Fill in ", 0), 0u) << key << ": " << message;
    for (const std::string& word : {std::string("solve("), std::string("in questions"), std::string("Example"), key})
      EXPECT_EQ(message.find(word), std::string::npos) << key << ": " << message;
    int depth = 0, deepest = 0;
    for (char c : message) {
      depth += c == '(' ? 1 : c == ')' ? -1 : 0;
      deepest = std::max(deepest, depth);
    }
    EXPECT_LE(deepest, 1) << key << ": " << message;
  }
  EXPECT_GE(checked, 60u);
}

TEST(ComputeCapability, MissingInputsReachThePageAsOutcomeOnlyAndEmptyTheCache) {
  compute_capability(transportation(), braking_job());
  ASSERT_TRUE(last_solve_cache().has_value());
  ComputeJob job = braking_job();
  for (FormRow& row : job.rows) row.value.clear();
  const auto [outcome, request] = compute_capability(transportation(), job);
  EXPECT_EQ(request, R"({"key":"transport_braking_distance","inputs":{},"target":null})");
  EXPECT_EQ(outcome.outcome, "NEEDS_INPUT");
  EXPECT_FALSE(outcome.solved);
  EXPECT_FALSE(outcome.message.empty());
  EXPECT_TRUE(outcome.rows.empty());
  EXPECT_TRUE(outcome.title.empty());
  EXPECT_FALSE(outcome.explanation.has_value());
  EXPECT_FALSE(last_solve_cache().has_value());
}

TEST(ComputeCapability, UnknownCapabilityIsNotSolved) {
  ComputeJob job = braking_job();
  job.key = "transport_no_such_thing";
  const auto [outcome, request] = compute_capability(transportation(), job);
  EXPECT_FALSE(outcome.solved);
  EXPECT_NE(outcome.outcome, "SOLVED");
}

TEST(ComputeCapability, TypedValuesOfTheExplanationData) {
  struct Case {
    std::string type, text, json;
  };
  const Case cases[] = {
      {"boolean", "TRUE", "true"},     {"boolean", "fAlse", "false"},  {"text", "TRUE", "\"TRUE\""},
      {"number", "+007", "7"},         {"number", "-000", "-0"},       {"number", "000", "0"},
      {"number", "2.50", "2.5"},       {"number", "-.5e1", "-5"},      {"number", "1e999", "\"1e999\""},
      {"number", "-", "\"-\""},        {"number", "e5", "\"e5\""},     {"number", "3 m", "\"3 m\""},
      {"vector", "1, 2", "\"1, 2\""},  {"number", "+", "\"+\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qv::json_write(explanation_input_value(c.type, c.text)), c.json) << c.type << " " << c.text;
  }
}

// Integers keep every digit; a decimal shows as a number only when a double
// holds it, so one that underflows to zero stays the text that was typed.
TEST(ComputeCapability, ExplanationDataKeepsWhatADoubleCannotHold) {
  struct Case {
    std::string text, json;
  };
  const Case cases[] = {
      {"123456789012345678901234567890", "123456789012345678901234567890"},
      {"-00099999999999999999999", "-99999999999999999999"},
      {"1e-400", "\"1e-400\""},
      {"-0.1e-400", "\"-0.1e-400\""},
      {"0e-400", "0"},
      {"4.9e-324", "5e-324"},
      {"inf", "\"inf\""},
      {"NaN", "\"NaN\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qv::json_write(explanation_input_value("number", c.text)), c.json) << c.text;
  }
}

TEST(ComputeCapability, TemplatesFallBackFromStandardToShort) {
  const qv::JsonValue data = qv::json_read(
      R"({"inputs":{"v":{"value":27.5,"unit":"m/s"}},"outputs":{"d":{"value":113.5,"unit":"m"}}})").value;
  struct Case {
    std::optional<std::string> standard, short_text, expected;
  };
  const Case cases[] = {
      {"From {in:v}: {out:d}.", "Short {out:d}.", "From 27.5 m/s: 113.5 m."},
      {"Needs {in:G}.", "Short {out:d}.", "Short 113.5 m."},
      {"", "Short {out:d}.", "Short 113.5 m."},
      {std::nullopt, "Short {out:d}.", "Short 113.5 m."},
      {"Needs {in:G}.", "Needs {out:t}.", std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fill_templates(Explain{c.standard, c.short_text}, data), c.expected) << c.standard.value_or("(none)");
  }
}

TEST(ComputeWorker, SendsOneComputedMessageAndAsksForARepaint) {
  auto [sender, receiver] = ResultChannel::open();
  int repaints = 0;
  std::thread worker(compute_worker, std::cref(transportation()), braking_job(), 7u, true, 2.0f, sender, [&] { ++repaints; });
  worker.join();
  auto message = receiver.try_receive();
  ASSERT_TRUE(message.has_value());
  const Computed* computed = std::get_if<Computed>(&*message);
  ASSERT_NE(computed, nullptr);
  EXPECT_TRUE(computed->outcome.solved);
  EXPECT_EQ(computed->request_number, 7u);
  EXPECT_TRUE(computed->dark);
  EXPECT_FALSE(computed->request.empty());
  EXPECT_EQ(repaints, 1);
  EXPECT_FALSE(receiver.try_receive().has_value());
}

TEST(ComputeWorker, AClosedChannelDropsTheMessageQuietly) {
  auto [sender, receiver] = ResultChannel::open();
  { ResultChannel::Receiver gone = std::move(receiver); }
  EXPECT_FALSE(sender.send(Refigured{}));
  compute_worker(transportation(), braking_job(), 1, false, 2.0f, sender, nullptr);
}

// A value's tooltip writes every digit as the result writes its numbers, and
// a list too long for it ends at a whole entry and counts those it leaves out.
TEST(HoverText, EveryDigitWrittenAsTheResultWritesItAndEndingAtAWholeEntry) {
  auto hover = [](std::string_view json) { return hover_text(qv::json_read(json).value); };
  const struct {
    const char* json;
    const char* text;
  } whole[] = {{"0.0", "0"},
               {"-0", "0"},
               {"21.0", "21"},
               {"2.50", "2.5"},
               {"113.47052154195011", "113.47052154195011"},
               {"1.5e-07", "1.5e-07"},
               {"[21.083, 21.0, 0.0, 7]", "[21.083, 21, 0, 7]"},
               {"[[1.0, 2.5], [3, 4]]", "[[1, 2.5], [3, 4]]"},
               {"\"a text\"", "a text"},
               {"true", "true"}};
  for (const auto& c : whole) {
    const HoverText h = hover(c.json);
    EXPECT_EQ(h.text, c.text) << c.json;
    EXPECT_EQ(h.left_out, 0u) << c.json;
  }

  // 2000 entries of "21.083": the text ends with a whole one, then "…".
  std::string list = "[";
  for (int i = 0; i < 2000; ++i) list += (i ? "," : "") + std::string(i % 2 ? "21.0" : "21.083");
  list += "]";
  const HoverText cut = hover(list);
  ASSERT_TRUE(cut.text.ends_with(", \u2026]")) << cut.text.substr(cut.text.size() - 40);
  const std::string body = cut.text.substr(1, cut.text.size() - 1 - std::string(", \u2026]").size());
  std::size_t entries = 1;
  for (std::size_t at = body.find(", "); at != std::string::npos; at = body.find(", ", at + 2)) ++entries;
  EXPECT_EQ(entries + cut.left_out, 2000u);
  EXPECT_GT(cut.left_out, 0u);
  // Every entry written is whole: "21.083" or "21", never a part of one.
  for (std::size_t at = 0; at < body.size();) {
    const std::size_t end = std::min(body.find(", ", at), body.size());
    const std::string entry = body.substr(at, end - at);
    EXPECT_TRUE(entry == "21.083" || entry == "21") << entry;
    at = end + 2;
  }
  EXPECT_LE(cut.text.size(), 1500u + 2);  // characters, "…" being three bytes

  // A list within a list closes both after "…".
  std::string rows = "[";
  for (int i = 0; i < 400; ++i) rows += (i ? "," : "") + std::string("[1.5,2.25,3]");
  rows += "]";
  const HoverText nested = hover(rows);
  EXPECT_TRUE(nested.text.ends_with("\u2026]]")) << nested.text.substr(nested.text.size() - 30);
  EXPECT_GT(nested.left_out, 0u);
  EXPECT_LT(nested.left_out, 1200u);
}

// A solved list's row carries its tooltip: "0" where the result writes "0".
TEST(HoverText, ASolvedRowCarriesItsTooltip) {
  const auto [outcome, request] = compute_capability(transportation(), braking_job());
  ASSERT_TRUE(outcome.solved) << outcome.message;
  EXPECT_EQ(outcome.rows[0].hover_text.rfind("113.47", 0), 0u);
  EXPECT_EQ(outcome.rows[0].hover_left_out, 0u);
}

}  // namespace
}  // namespace torvyn
