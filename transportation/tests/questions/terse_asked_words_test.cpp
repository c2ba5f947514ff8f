// A question typed without a question word asks by the words before its
// first value, after its last one or after a dash, less the words that are a
// value's own name ("lam", "times", "at s ="); a "how" clause that ends in
// what a thing comes to ("how long does the queue get") asks for its extreme.
#include <gtest/gtest.h>

#include <string>

#include "ask/answer/result_checks.h"
#include "ask/reader/reading.h"
#include "ask_support.h"
#include "lib/registry.h"
#include "values/tokens.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::AskedResult;
using question_tests::ask;
using question_tests::expect_asked_results;
using question_tests::member;

constexpr const char* kMm1 = "transport_mm1_queue";

TEST(TerseAskedWords, TheWordsBesideTheValuesNameTheResultAnswered) {
  const AskedResult cases[] = {
      // Asked after the last value.
      {"mm1 lam 300 veh/h mu 360 veh/h avg wait", kMm1, "Wq"},
      // Before the first value, its own name ("times") set aside.
      {"buffer index times 22 25 24 31 27 23 38 26 min, free 18 min", "transport_travel_time_reliability",
       "buffer_index"},
      // After a dash, up to the value's own name ("at s =").
      {"clothoid R 400 m, Ls 90 m - y offset at s = 60 m", "transport_clothoid_coordinates", "y"},
      {"max safe speed R 250 m e 6% f 0.12, km/h", "transport_curve_safe_speed", "v"},
      // What the queue comes to is its longest, not how long it lasts.
      {"How long does the queue get if 3200 veh/h arrive at a freeway section with a capacity of 4000 veh/h where an "
       "incident cuts capacity to 1800 veh/h for 30 minutes?",
       "transport_bottleneck_queue", "Q_max"},
      // Still read as before: the main result named, or no result named at all.
      {"mm1 lam 300 veh/h mu 360 veh/h utilisation", kMm1, "rho"},
      {"mm1 lam 300 veh/h mu 360 veh/h", kMm1, "rho"},
      // A value's own name after it ("+4% grade") asks nothing.
      {"total resistance & power req at 100 km/h: 1500 kg, Cd 0.3, A 2.2 m2, fr 0.013, +4% grade",
       "transport_vehicle_resistance", "F_total"},
  };
  expect_asked_results(cases);
}

// A word right after a value that the value placement reads as that value's
// name ("capacity" beside a density) stays its reading: asked back about the
// value, not answered.
TEST(TerseAskedWords, AWordTheValuePlacementReadsAsAValuesNameStaysItsReading) {
  const JsonValue answer = ask("greenshields vf 95 km/h kj 130 veh/km capacity");
  EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << member(answer, "answer");
  EXPECT_NE(member(answer, "message").find("'capacity' beside 130"), std::string::npos) << member(answer, "message");
}

// The last checks hold back an answer its terse or "how long ... get" words
// do not agree with, whatever chose it.
struct HeldBack {
  const char* question;
  const char* capability;
  const char* answered;
  const char* said;  // in the doubt
};

TEST(TerseAskedWords, TheLastChecksHoldBackAResultTheAskedWordsDoNotName) {
  const qv::pack::Pack& pack = model_accessor();
  const HeldBack cases[] = {
      {"mm1 lam 300 veh/h mu 360 veh/h avg wait", kMm1, "rho", "the asked 'avg wait' names the mean waiting time"},
      {"clothoid R 400 m, Ls 90 m - y offset at s = 60 m", "transport_clothoid_coordinates", "x",
       "the asked 'y offset' names the offset from the tangent"},
      {"buffer index times 22 25 24 31 27 23 38 26 min, free 18 min", "transport_travel_time_reliability", "mean",
       "the asked 'buffer index' names the buffer index"},
  };
  for (const HeldBack& c : cases) {
    const qv::pack::Procedure* procedure = qv::pack::find_procedure(pack.procedures, c.capability);
    ASSERT_NE(procedure, nullptr) << c.capability;
    qv::ask::Reading reading;
    reading.capability = c.capability;
    reading.target = c.answered;
    const std::optional<std::string> doubt =
        qv::ask::terse_words_name_another_result(*procedure, reading, qv::ask::tokenize_question(c.question));
    ASSERT_TRUE(doubt.has_value()) << c.question;
    EXPECT_NE(doubt->find(c.said), std::string::npos) << *doubt;
    EXPECT_NE(doubt->find("say which result is meant"), std::string::npos) << *doubt;
    // The result the words name passes.
    reading.target = member(ask(c.question), "target");
    EXPECT_FALSE(qv::ask::terse_words_name_another_result(*procedure, reading, qv::ask::tokenize_question(c.question)))
        << c.question;
  }
  // "How long does the queue get" answered with how long the queue lasts.
  const char* queue = "How long does the queue get if 3200 veh/h arrive at a freeway section with a capacity of 4000 "
                      "veh/h where an incident cuts capacity to 1800 veh/h for 30 minutes?";
  const qv::pack::Procedure* bottleneck = qv::pack::find_procedure(pack.procedures, "transport_bottleneck_queue");
  ASSERT_NE(bottleneck, nullptr);
  qv::ask::Reading reading;
  reading.capability = bottleneck->key;
  reading.target = "T";
  const std::optional<std::string> doubt =
      qv::ask::asked_words_name_another_result(*bottleneck, reading, qv::ask::tokenize_question(queue));
  ASSERT_TRUE(doubt.has_value());
  EXPECT_NE(doubt->find("longest queue"), std::string::npos) << *doubt;
  reading.target = "Q_max";
  EXPECT_FALSE(qv::ask::asked_words_name_another_result(*bottleneck, reading, qv::ask::tokenize_question(queue)));
}

}  // namespace
}  // namespace transport
