// Questions pasted as engineers keep their notes: a report's data block with
// numbered headings and labelled lines, Markdown bullets, emphasis and pipe
// tables, and a matrix written as its field takes it. Each labelled value is
// read as a value after its name is; what the lines do not tell is asked back.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "ask_support.h"
#include "json/write.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::expect_solved;
using question_tests::member;
using question_tests::Solved;

TEST(LabelledLines, EachLabelledLineIsANamedValue) {
  const Solved cases[] = {
      // A report's data block: a section number, "name, symbol (unit) = value", "name [unit]: value".
      {"3.1 Design data\nDesign speed, V (mph) = 55\nPerception-reaction time [s]: 2.5\nBraking deceleration, a "
       "[ft/s²] = 11.2\nThe stopping sight distance shall be computed.",
       "transport_stopping_sight_distance", R"({"v":"55 mph","t_r":"2.5 s","a":"11.2 ft/s²"})", "SSD"},
      // Markdown: a heading, bullets, emphasis and code marks.
      {"## Inputs\n- **arrival rate:** `36 veh/h`\n- service rate: 45 veh/h\n**Find** the mean queue length (M/M/1)",
       "transport_mm1_queue", R"({"lam":"36 veh/h","mu":"45 veh/h"})", "Lq"},
      // A pipe table of names, values and units is a list of named values.
      {"| input | value | unit |\n|---|---|---|\n| radius | 350 | m |\n| superelevation | 6 | % |\n| side friction | "
       "0.12 | |\nMaximum safe speed on the curve?",
       "transport_curve_safe_speed", R"({"R":"350 m","e":0.06,"f":0.12})", "v"},
      // A value that writes its own unit keeps it; listed lines and "* " bullets.
      {"1. Design speed [mph]: 88 km/h\n2. Perception-reaction time (s) = 2.5\n* Braking deceleration: 3.4 m/s2\n"
       "Stopping sight distance?",
       "transport_stopping_sight_distance", R"({"v":"88 km/h","t_r":"2.5 s","a":"3.4 m/s2"})", "SSD"},
  };
  expect_solved(cases);
}

TEST(LabelledLines, WhatTheLinesDoNotTellIsAskedBack) {
  struct AskedBack {
    const char* question;
    const char* named;  // a part of the message
  };
  const AskedBack cases[] = {
      // A label that names no input leaves its value unplaced.
      {"Design speed, V (mph) = 55\nZorp allowance [s]: 2.5\nBraking deceleration, a [ft/s²] = 11.2\nStopping sight "
       "distance?",
       "allowance"},
      {"Design speed, V (mph) = 55\nZorp [s]: 2.5\nBraking deceleration, a [ft/s²] = 11.2\nStopping sight distance?",
       "Zorp"},
      // The label's unit is a time, the value's a length.
      {"Design speed, V (mph) = 55\nPerception-reaction time [s]: 2.5 m\nBraking deceleration, a [ft/s²] = 11.2\n"
       "Stopping sight distance?",
       "labelled in s"},
      // A section number before the name of a quantity may be its value.
      {"1.5 Perception-reaction time\nDesign speed, V (mph) = 55\nBraking deceleration, a [ft/s²] = 11.2\nStopping "
       "sight distance?",
       "t_r"},
  };
  for (const AskedBack& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
    EXPECT_NE(member(answer, "message").find(c.named), std::string::npos) << c.question << "\n" << member(answer, "message");
  }
}

// Prose that wraps across lines reads as one line; a Markdown table of
// columns reads as a pasted table.
TEST(LabelledLines, ProseAndTablesAcrossLinesReadAsBefore) {
  const std::pair<const char*, const char*> same[] = {
      {"What is the braking distance of a car\ntravelling at 100 km/h with a deceleration\nof 3.4 m/s^2?",
       "What is the braking distance of a car travelling at 100 km/h with a deceleration of 3.4 m/s^2?"},
      // A number that opens a wrapped line is a value, not a section number.
      {"Stopping sight distance at 100 km/h with a reaction time of\n2.5 s and a deceleration of\n3.4 m/s2?",
       "Stopping sight distance at 100 km/h with a reaction time of 2.5 s and a deceleration of 3.4 m/s2?"},
      {"| day | time_min |\n|:--|--:|\n| 1 | 31.0 |\n| 2 | 28.5 |\n| 3 | 35.2 |\n| 4 | 29.9 |\n| 5 | 41.0 |\n"
       "free-flow time 25 min, buffer index?",
       "times [31, 28.5, 35.2, 29.9, 41] min, free-flow time 25 min, buffer index?"},
  };
  for (const auto& [lines, line] : same) {
    const JsonValue a = ask(lines);
    const JsonValue b = ask(line);
    ASSERT_EQ(member(b, "outcome"), "SOLVED") << line << "\n" << member(b, "message");
    EXPECT_EQ(member(a, "outcome"), "SOLVED") << lines << "\n" << member(a, "message");
    EXPECT_EQ(member(a, "inputs"), member(b, "inputs")) << lines;
    EXPECT_EQ(member(a, "answer"), member(b, "answer")) << lines;
  }
}

// A matrix slot takes the rows a matrix field takes: apart by ";" in one pair
// of brackets, or on lines of their own.
TEST(LabelledLines, AMatrixReadsTheSameOnEveryPath) {
  const char* nested = "Furness balancing with base = [[100, 200], [300, 100]], O = [400, 300], D = [350, 350]";
  const JsonValue expected = ask(nested);
  ASSERT_EQ(member(expected, "outcome"), "SOLVED") << member(expected, "message");
  for (const char* question : {"Furness balancing with base = [100 200; 300 100], O = [400, 300], D = [350, 350]",
                               "Furness balancing with base = [100, 200; 300, 100], O = [400, 300], D = [350, 350]",
                               "Furness balancing with base = [100 200\n300 100], O = [400, 300], D = [350, 350]"}) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "inputs"), member(expected, "inputs")) << question;
    EXPECT_EQ(member(answer, "answer"), member(expected, "answer")) << question;
  }
  // Rows of unequal length are no matrix.
  const JsonValue ragged = ask("Furness balancing with base = [100 200; 300], O = [400, 300], D = [350, 350]");
  EXPECT_NE(member(ragged, "outcome"), "SOLVED") << qv::json_write(ragged);
}

}  // namespace
}  // namespace transport
