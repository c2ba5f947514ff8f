// Everything beside a value belongs to it whatever kind of value the reader
// placed: a list and its unit, a rate written in words, a duration made a
// rate, a total named in the subject, a direction reaching through a hedge or
// a bound. Each is applied with its note, read alike, or asked back naming
// the words; and nothing the question speaks against reaches the form.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "ask/answer.h"
#include "ask_support.h"
#include "json/write.h"
#include "lib/registry.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;
using question_tests::solved_si_value;

std::string notes_of(const JsonValue& answer) {
  const JsonValue* notes = answer.find("notes");
  return notes == nullptr ? "" : qv::json_write(*notes);
}

bool holds(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

const JsonValue* input_of(const JsonValue& answer, const std::string& name) {
  const JsonValue* inputs = answer.find("inputs");
  return inputs == nullptr ? nullptr : inputs->find(name);
}

bool doubted(const JsonValue& answer, const std::string& name) {
  const JsonValue* doubts = answer.find("doubted");
  return doubts != nullptr && doubts->find(name) != nullptr;
}

struct Applied {
  const char* question;
  const char* input;
  double si;          // the input as solved, in SI
  const char* words;  // what the note quotes
};

TEST(ValueClause, WordsBesideEveryKindOfValueAreAppliedWithTheirNote) {
  const Applied cases[] = {
      // A rate written in words for the whole group, as "60 veh/h" is.
      {"Erlang B for 10 servers, arrivals 40 per hour, service rate 60 per hour for the whole group. Blocking probability?", "mu",
       6.0 / 3600.0, "for the whole group"},
      {"Erlang B for 10 servers, arrivals 40 veh/h, service rate 60 veh/h for the whole group. Blocking probability?", "mu", 6.0 / 3600.0,
       "for the whole group"},
      // A total named in the subject of its clause.
      {"M/M/c: 4 booths, arrivals 600 veh/h, the plaza as a whole serves 800 veh/h. Mean wait?", "mu",
       200.0 / 3600.0, "as a whole"},
      {"M/M/c: 4 booths, arrivals 600 veh/h, all the booths between them serve 800 veh/h. Mean wait?", "mu",
       200.0 / 3600.0, "800 veh/h"},
      // A bound on a duration made a rate.
      {"M/D/1: arrivals 400 veh/h, constant service time at least 6 s. Mean queue length?", "mu", 1.0 / 6.0, "at least 6 s"},
      // A direction reaching its value through a hedge or a bound; "up to" is a bound, no direction.
      {"Impact speed: 80 km/h going down a ca. 7 % grade, obstacle 70 m ahead, PRT 1.5 s, f = 0.55", "G", -0.07, ""},
      {"Impact speed: 80 km/h going down a grade of up to 7 %, obstacle 70 m ahead, PRT 1.5 s, f = 0.55", "G", -0.07,
       "up to 7 %"},
  };
  for (const Applied& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
    const std::optional<double> value = solved_si_value(answer, c.input);
    ASSERT_TRUE(value.has_value()) << c.question << "\n" << qv::json_write(answer);
    EXPECT_NEAR(*value, c.si, std::fabs(c.si) * 1e-6) << c.question << "\n" << qv::json_write(answer);
    if (*c.words != '\0') {
      EXPECT_TRUE(holds(notes_of(answer), c.words)) << c.question << "\n" << qv::json_write(answer);
    }
  }
}

TEST(ValueClause, WordsThatDoNotFitAListOrATableAreAskedBackNamingThem) {
  struct Case {
    const char* question;
    const char* words;  // what the message names
  };
  const Case cases[] = {
      {"Time-mean speed of 48, 52, 57 and 61 km/h per run", "per run"},
      {"Time-mean speed of 48, 52, 57 and 61 km/h each lap", "each lap"},
      // A table that cannot be read as a table is no one flat list.
      {"Travel times on the corridor, free-flow time 20 min. Buffer index?\nrun,time_min\nca. 1,24.5\n2,27\n3,26\n4,31\n"
       "5,38",
       "ca."},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
    EXPECT_TRUE(holds(member(answer, "message"), c.words)) << c.question << "\n" << member(answer, "message");
  }
}

// A table's index column (run numbers, times of day, interval starts) is
// never a value, however the table is read.
TEST(ValueClause, ATablesIndexColumnIsNeverAValue) {
  const char* const questions[] = {
      "Arrivals per 15 min at the ramp meter, capacity 400 veh per interval. Max queue?\n| time | arrivals |\n|---|---|\n"
      "| 16:00 | 410 |\n| 16:15 | 380 |\n| 16:30 | 455 |\n| 16:45 | 430 |",
      "Travel times on the corridor, free-flow time 20 min. Buffer index?\nrun,time_min\nca. 1,24.5\n2,27\n3,26\n4,31\n"
      "5,38",
  };
  for (const char* question : questions) {
    const JsonValue answer = ask(question);
    for (const char* list : {"arrivals", "times"}) {
      const JsonValue* read = input_of(answer, list);
      if (read == nullptr) continue;
      const std::string written = qv::json_write(*read);
      EXPECT_FALSE(holds(written, "16") || holds(written, "[0") || holds(written, "[1,") || holds(written, ", 2,"))
          << question << "\n" << qv::json_write(answer);
    }
  }
}

// A value the writer took back, a list that leaves out a stated entry, a
// value named as another input: none of them reaches the inputs the form is
// filled from, on the question's path and on the path of a chosen capability.
TEST(ValueClause, NothingTheQuestionSpeaksAgainstReachesTheForm) {
  struct Case {
    const char* question;
    const char* key;
    const char* input;
    const char* never;     // the input's value that must not be handed on
    const char* or_right;  // the value the input may hold instead, or empty
  };
  const Case cases[] = {
      {"Braking distance: speed 88 km/h, deceleration 4.5 m/s\u00B2 (correction: 4.1 m/s\u00B2)",
       "transport_braking_distance", "a", "4.5", "4.1"},
      {"Skid marks 42 m, I mean 46 m, friction 0.5. Speed?", "transport_skid_speed", "d", "42", "46"},
      {"Logit shares for utilities of walking -2.1, driving -0.8 and the bus -1.5", "transport_logit_mode_shares", "V",
       "[-2.1, -0.8]", "[-2.1, -0.8, -1.5]"},
  };
  for (const Case& c : cases) {
    for (const JsonValue& answer : {ask(c.question), qv::ask::answer_question_as(model_accessor(), c.question, c.key)}) {
      const JsonValue* read = input_of(answer, c.input);
      if (read == nullptr) continue;
      const std::string written = qv::json_write(*read);
      EXPECT_FALSE(written == c.never || holds(written, std::string("\"") + c.never + " "))
          << c.question << "\n" << qv::json_write(answer);
      if (*c.or_right != '\0' && member(answer, "outcome") != "SOLVED") {
        EXPECT_TRUE(doubted(answer, c.input) || holds(written, c.or_right)) << c.question << "\n" << qv::json_write(answer);
      }
    }
  }
}

}  // namespace
}  // namespace transport
