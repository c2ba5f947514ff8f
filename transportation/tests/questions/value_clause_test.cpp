// Everything beside a value belongs to it whatever kind of value the reader
// placed: a list and its unit, a rate written in words, a duration made a
// rate, a total named in the subject, a direction reaching through a hedge or
// a bound. Each is applied with its note, read alike, or asked back naming
// the words; and nothing the question speaks against reaches the form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
// GCC 12 warns of an uninitialised std::function inside libstdc++'s own regex
// compiler at -O1 (a false positive of the library's code, not of this file).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#include <string>
#include <vector>

#include "ask/answer/answer.h"
#include "ask_support.h"
#include "json/write.h"
#include "lib/registry.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;
using question_tests::solved_si_value;

using question_tests::notes_of;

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

// Generated over the blind working tables: words beside every kind of value.
// A made-up qualifier is never solved; a hedge or a bound is solved with the
// values of the question without it, or asked back. Never solved with other
// values.
enum class Wants : std::uint8_t { asked_back, alike_or_asked_back };

struct Edit {
  const char* kind;
  std::regex where;  // the edit goes where the first group ends, or before the second group
  const char* words;
  bool before;  // before the second group, else after the first
  Wants wants;
};

struct Counts {
  std::size_t read_right = 0;
  std::size_t asked_back = 0;
  std::size_t other_values = 0;
};

std::string inputs_written(const JsonValue& answer) {
  const JsonValue* inputs = answer.find("inputs");
  return inputs == nullptr ? "" : qv::json_write(*inputs);
}

// The edit stands beside a value the writer took back ("4 booths per flurb
// (scratch that, 5 booths are open)"): its words went with it, so the reading
// of the question without them answers it.
bool taken_back_alike(const JsonValue& answer, const JsonValue& first, const std::string& edited) {
  static const std::regex last_number(R"((\d+(?:\.\d+)?)\D*$)");
  std::smatch number;
  if (!std::regex_search(edited, number, last_number)) return false;
  return inputs_written(answer) == inputs_written(first) && holds(notes_of(answer), number.str(1) + " taken back");
}

TEST(ValueClause, WordsBesideEveryKindOfValueOverTheBlindTables) {
  const std::regex list_end(R"((\d+(?:\.\d+)?,? and \d+(?:\.\d+)? ?(?:km/h|mph|min|s|veh|vehicles|seconds|minutes)\b))");
  const std::regex rate_in_words(R"((\d+(?:\.\d+)? (?:per|an|a) (?:hour|minute|min|h)\b))");
  const std::regex duration(R"(((?:take|takes|time|stay|stays|of) (?:about )?\d+(?:\.\d+)? ?(?:s|min|seconds|minutes)\b))");
  const std::regex count(R"(((?:with|has|have) \d+ (?:servers|booths|bays|lanes|pumps|spaces|windows|gates)\b))");
  const std::regex direction(R"((?:down|downhill|downgrade of|up|uphill|upgrade of) (?:a |an )?()(\d+(?:\.\d+)? ?(?:%|percent)))");
  const std::regex cell(R"((\n)(\d+(?:\.\d+)?[,\t]\d))");
  const Edit edits[] = {
      {"list and its unit: per X", list_end, " per flurb", false, Wants::asked_back},
      {"list and its unit: each X", list_end, " each flurb", false, Wants::asked_back},
      {"rate in words: per X", rate_in_words, " per flurb", false, Wants::asked_back},
      {"rate in words: for the whole group", rate_in_words, " for the whole flurb", false, Wants::alike_or_asked_back},
      {"duration: per X", duration, " per flurb", false, Wants::asked_back},
      {"count: per X", count, " per flurb", false, Wants::asked_back},
      {"direction: hedge between", direction, "about ", true, Wants::alike_or_asked_back},
      {"direction: bound between", direction, "at most ", true, Wants::alike_or_asked_back},
      {"direction: up to between", direction, "up to ", true, Wants::alike_or_asked_back},
      {"table cell: hedge", cell, "ca. ", true, Wants::alike_or_asked_back},
  };
  std::map<std::string, Counts> counts;
  for (const std::string& table : question_tests::blind_working_tables()) {
    for (const auto& row : question_tests::load_questions(std::string(TORVYN_TEST_DATA_DIR) + "/blind/" + table)) {
      if (row.key == "-") continue;
      const std::string& question = row.question;
      std::vector<const Edit*> fitting;
      for (const Edit& edit : edits) {
        if (std::regex_search(question, edit.where)) fitting.push_back(&edit);
      }
      if (fitting.empty()) continue;
      const JsonValue first = ask(question);
      if (member(first, "outcome") != "SOLVED" || member(first, "capability") != row.key) continue;
      for (const Edit* edit : fitting) {
        std::smatch match;
        std::regex_search(question, match, edit->where);
        const std::size_t at = edit->before ? static_cast<std::size_t>(match.position(2))
                                            : static_cast<std::size_t>(match.position(1) + match.length(1));
        const std::string variant = question.substr(0, at) + edit->words + question.substr(at);
        const JsonValue answer = ask(variant);
        Counts& c = counts[edit->kind];
        if (member(answer, "outcome") != "SOLVED") {
          ++c.asked_back;
        } else if (taken_back_alike(answer, first, match.str(1))) {
          ++c.read_right;  // the words were put beside a value the question itself takes back
        } else if (edit->wants == Wants::alike_or_asked_back && member(answer, "capability") == row.key &&
                   (inputs_written(answer) == inputs_written(first) || holds(notes_of(answer), "flurb"))) {
          ++c.read_right;  // read alike, or applied with the note that says so
        } else {
          ++c.other_values;
          ADD_FAILURE() << edit->kind << ": " << variant << "\n" << qv::json_write(answer);
        }
      }
    }
  }
  for (const auto& [kind, c] : counts) {
    std::printf("  %-36s read right %4zu, asked back %4zu, solved with other values %zu\n", kind.c_str(), c.read_right,
                c.asked_back, c.other_values);
  }
}

}  // namespace
}  // namespace transport

#pragma GCC diagnostic pop
