// Questions pasted from where engineers keep them: a calculation sheet, LaTeX,
// a web page or a word processor, a chat thread or a field log, a report full
// of other numbers, text that corrects a value, and what e-mail programs add.
// Each is read by the layout passes and the set-aside numbers that read
// labelled lines, e-mails and dates, and its values by the one value reader.
#include <gtest/gtest.h>

#include <string>

#include "ask_support.h"
#include "json/write.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;
using question_tests::Solved;

constexpr const char* kBraking = "transport_braking_distance";

using question_tests::notes_of;

TEST(PastedStyles, EachStyleIsSolvedWithTheValuesItStates) {
  const Solved cases[] = {
      // A calculation sheet: dot leaders, INPUT/OUTPUT headings, "= ?" on the asked line, a job number.
      {"CURVE CHECK \u2014 Job 118\nINPUT\nDesign speed ........ 90 km/h\nRadius .............. 280 m\n"
       "Superelevation ...... 6 %\nOUTPUT\nSide friction demand ...... = ?",
       "transport_side_friction_demand", R"({"v":"90 km/h","R":"280 m","e":0.06})", "f"},
      {"Sheet B-2\nApproach speed ............ 100 km/h\nDeceleration . 3.4 m/s\u00B2\nBraking distance d \u2192 ?",
       kBraking, R"({"v":"100 km/h","a":"3.4 m/s²"})", "d"},
      // LaTeX from a report or a notebook.
      {"Given $v = 95\\,\\mathrm{km/h}$ and $a = \\SI{4.2}{m/s^2}$, find the braking distance $d$.", kBraking,
       R"({"v":"95 km/h","a":"4.2 m/s^2"})", "d"},
      {"Braking time with \\(v = \\SI{100}{\\kilo\\metre\\per\\hour}\\) and \\(a = 3.4\\;\\text{m/s}^{2}\\)?", kBraking,
       R"({"v":"100 km/h","a":"3.4 m/s^2"})", "t"},
      {"Arrival rate $\\lambda = 300\\,\\text{veh/h}$, service rate $\\mu = 400\\,\\text{veh/h}$: M/M/1 mean queue "
       "length?",
       "transport_mm1_queue", R"({"lam":"300 veh/h","mu":"400 veh/h"})", "Lq"},
      // Text from a web page or a word processor: no-break, narrow and thin spaces, a soft hyphen, a
      // zero-width space, bullets and middle dots between entries, dashes as separators, HTML entities.
      {"Braking distance: speed&nbsp;100&nbsp;km/h &middot; decel\u00ADeration 3.4\u202Fm/s\u00B2\u200B &mdash; how far?",
       kBraking, R"({"v":"100 km/h","a":"3.4 m/s²"})", "d"},
      {"Stopping sight distance \u2022 design speed 100\u00A0km/h \u2022 PRT 2.5 s \u2022 deceleration 3.4 m/s\u00B2 "
       "\u2013 what distance?",
       "transport_stopping_sight_distance", R"({"v":"100 km/h","t_r":"2.5 s","a":"3.4 m/s²"})", "SSD"},
      {"M/M/1 queue: arrivals 1\u2009200 veh/h, service 1\u2009500 veh/h &ndash; mean queue length?",
       "transport_mm1_queue", R"({"lam":"1200 veh/h","mu":"1500 veh/h"})", "Lq"},
      // A chat thread or a field log: times, speakers, the question in the last line.
      {"[10:02] Mia: radar says 92 km/h at the crossing\n[10:03] Raj: decel?\n[10:05] Mia: 4.8 m/s\u00B2 on the wet run\n"
       "[10:06] Raj: so what braking distance?",
       kBraking, R"({"v":"92 km/h","a":"4.8 m/s²"})", "d"},
      {"14:05 RK \u2014 car at 88 km/h\n14:07 RK \u2014 deceleration 5.0 m/s\u00B2\n14:09 JP \u2014 braking distance?",
       kBraking, R"({"v":"88 km/h","a":"5.0 m/s²"})", "d"},
      // A report full of other numbers.
      {"On 14 May 2024 at 17:40 a 2019 van (driver aged 43, file 24-0917) left 38 m of skid marks on wet asphalt "
       "near 12 Mill Road; friction 0.45. Estimate its speed.",
       "transport_skid_speed", R"({"d":"38 m","f":0.45})", "v"},
      // What e-mail programs add: a forwarded header block, the lines under a message, a signature after
      // "-- ", Markdown lists numbered and nested.
      {"---------- Forwarded message ---------\nFrom: R. Okafor <r.okafor@example.org>\n"
       "Date: Mon, 3 Feb 2025 at 08:14\nSubject: braking\nTo: team@example.org\n\n"
       "Speed 88 km/h, deceleration 5.0 m/s\u00B2. Braking distance?\n\nSent from my iPhone",
       kBraking, R"({"v":"88 km/h","a":"5.0 m/s²"})", "d"},
      {"Braking distance for:\n1. speed 88 km/h\n   - measured by radar\n2. deceleration 5.0 m/s\u00B2\n\n-- \nLena Park | Traffic Operations\n"
       "+1 555 013 4477 | 40 Harbour Rd, Suite 3",
       kBraking, R"({"v":"88 km/h","a":"5.0 m/s²"})", "d"},
      {"Car 88 km/h, deceleration 5.0 m/s\u00B2. Braking distance?\n\nFelix Grau | Vehicle Test | +44 20 7946 0321\n"
       "Get Outlook for Android",
       kBraking, R"({"v":"88 km/h","a":"5.0 m/s²"})", "d"},
  };
  question_tests::expect_solved(cases);
}

// A value the writer corrects is read at its later value, and the answer says
// which value was taken back; a value struck out is never read.
TEST(PastedStyles, ACorrectedValueIsReadAtTheCorrectionAndSaid) {
  struct Corrected {
    const char* question;
    const char* capability;
    const char* inputs;
    const char* note;
  };
  const Corrected cases[] = {
      {"speed 70 km/h (sorry, 75 km/h), deceleration 4 m/s\u00B2; braking distance?", kBraking,
       R"({"v":"75 km/h","a":"4 m/s²"})", "speed 70 km/h taken back for 75 km/h"},
      {"M/M/c queue: arrivals 900 veh/h, ~~3~~ 2 lanes open, each serves 600 veh/h. Mean wait in the queue?",
       "transport_mmc_queue", R"({"lam":"900 veh/h","mu":"600 veh/h","c":2})", "'3' struck out"},
      {"M/M/1 queue: arrivals was 900 veh/h, the count actually says 960 veh/h, service rate 1200 veh/h. Mean queue "
       "length?",
       "transport_mm1_queue", R"({"lam":"960 veh/h","mu":"1200 veh/h"})", "900 veh/h taken back for 960 veh/h"},
      {"Skid marks 42 m, I mean 46 m, friction 0.5. Speed?", "transport_skid_speed", R"({"d":"46 m","f":0.5})",
       "Skid marks 42 m taken back for 46 m"},
      {"Braking distance: speed 88 km/h, deceleration 4.5 m/s\u00B2 (correction: 4.1 m/s\u00B2)", kBraking,
       R"({"v":"88 km/h","a":"4.1 m/s²"})", "deceleration 4.5 m/s² taken back for 4.1 m/s²"},
      {"Braking distance at 80 km/h (was 70 in the draft), deceleration 4 m/s\u00B2.", kBraking,
       R"({"v":"80 km/h","a":"4 m/s²"})", "70 taken back for 80 km/h"},
      {"Braking distance: speed 70 km/h (sorry, 75), deceleration 4 m/s\u00B2.", kBraking,
       R"({"v":"75 km/h","a":"4 m/s²"})", "speed 70 km/h taken back for 75 km/h"},
      {"Toll plaza with 4 booths (scratch that, 5 booths), arrivals 1500 veh/h, each booth serves 360 veh/h. M/M/c "
       "mean wait in the queue?",
       "transport_mmc_queue", R"({"lam":"1500 veh/h","mu":"360 veh/h","c":5})", "4 taken back for 5"},
  };
  for (const Corrected& c : cases) {
    const JsonValue answer = ask(c.question);
    ASSERT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "capability"), c.capability) << c.question;
    EXPECT_EQ(member(answer, "inputs"), c.inputs) << c.question;
    EXPECT_NE(notes_of(answer).find(c.note), std::string::npos) << c.question << "\n" << notes_of(answer);
    EXPECT_NE(member(answer, "message").find(c.note), std::string::npos) << c.question;
  }
}

// Where the words take a value back but not plainly which one, the question
// is asked back naming them, and neither value reaches the form; a correction
// is read with the words beside its value.
TEST(PastedStyles, ACorrectionThatIsNotPlainIsAskedBack) {
  const JsonValue answer = ask(
      "Webster cycle please: critical flow ratios 0.30, 0.25 and 0.12 (correction, phase 3 is 0.18), total lost "
      "time 14 s.");
  EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT");
  EXPECT_NE(member(answer, "message").find("the word 'correction' takes a value back, but which one is not plain"),
            std::string::npos)
      << member(answer, "message");
  EXPECT_EQ(member(answer, "inputs").find("0.12"), std::string::npos) << member(answer, "inputs");

  // The correction's value is read with the words beside it, as anywhere.
  const JsonValue beside = ask("Skid marks 42 m, I mean 46 m zorp, friction 0.5. Speed?");
  EXPECT_EQ(member(beside, "outcome"), "NEEDS_INPUT");
  EXPECT_NE(member(beside, "message").find("'zorp'"), std::string::npos) << member(beside, "message");
  const JsonValue signed_correction = ask("Braking distance at 70 km/h (sorry, minus 75 km/h), deceleration 4 m/s\u00B2.");
  EXPECT_NE(member(signed_correction, "outcome"), "SOLVED") << member(signed_correction, "inputs");
}

// Text that only carries a time, a speaker, an id, a year, an age, an address
// or a mail header is set aside: never an input, and named in the answer.
TEST(PastedStyles, TimesSpeakersIdsYearsAndHeadersAreNeverPlaced) {
  struct SetAside {
    const char* question;
    const char* said;
  };
  constexpr const char* kInputs = R"({"v":"88 km/h","a":"5.0 m/s²"})";
  const SetAside cases[] = {
      {"[09:12] Mia: car at 88 km/h\n[09:13] Tom: deceleration 5.0 m/s\u00B2\n[09:15] Mia: braking distance?",
       "the time '09:12'"},
      {"2024-05-14 10:02 Mia: car at 88 km/h\n2024-05-14 10:03 Tom: deceleration 5.0 m/s\u00B2, braking distance?",
       "the time '2024-05-14 10:02'"},
      {"File 24-0917: a car at 88 km/h braked at 5.0 m/s\u00B2. Braking distance?", "'File 24-0917'"},
      {"Sheet SD-11\nSpeed ..... 88 km/h\nDeceleration ..... 5.0 m/s\u00B2\nBraking distance = ?", "'Sheet SD-11'"},
      {"Incident 2024/117: a car at 88 km/h braked at 5.0 m/s\u00B2. Braking distance?", "'Incident 2024/117'"},
      {"A 2019 hatchback at 88 km/h braked at 5.0 m/s\u00B2. Braking distance?", "the year '2019'"},
      {"Route 47 (built 1962): a car at 88 km/h braked at 5.0 m/s\u00B2. Braking distance?", "the year '1962'"},
      {"The driver, aged 43, braked from 88 km/h at 5.0 m/s\u00B2. Braking distance?", "the age 'aged 43'"},
      {"A 43 years old driver braked from 88 km/h at 5.0 m/s\u00B2. Braking distance?", "the age '43 years old'"},
      {"Near 12 Mill Road a car at 88 km/h braked at 5.0 m/s\u00B2. Braking distance?", "the address '12 Mill Road'"},
      {"Near house no. 118 a car at 88 km/h braked at 5.0 m/s\u00B2. Braking distance?", "'no. 118'"},
      {"Count 16:00-17:00: a car at 88 km/h braked at 5.0 m/s\u00B2. Braking distance?", "the time '16:00-17:00'"},
      {"From: Jo\nDate: Tue, 4 Jun 2024 09:30\n\nCar at 88 km/h, deceleration 5.0 m/s\u00B2. Braking distance?",
       "the date 'Tue, 4 Jun 2024'"},
  };
  for (const SetAside& c : cases) {
    const JsonValue answer = ask(c.question);
    ASSERT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "capability"), kBraking) << c.question;
    EXPECT_EQ(member(answer, "inputs"), kInputs) << c.question;
    EXPECT_NE(notes_of(answer).find(c.said), std::string::npos) << c.question << "\n" << notes_of(answer);
  }
}

// What may as well be a quantity stays one: a year-shaped number with a unit,
// and a dash between two numbers, which is a range, not a separator.
TEST(PastedStyles, NumbersThatMayBeQuantitiesAreNotSetAside) {
  question_tests::expect_solved(Solved{"M/M/1 queue: arrivals 1900 veh/h, service rate 2000 veh/h. Mean queue length?",
                 "transport_mm1_queue", R"({"lam":"1900 veh/h","mu":"2000 veh/h"})", "Lq"});
  const JsonValue dashed = ask("Braking distance at 40 \u2013 60 km/h with 5.0 m/s\u00B2?");
  EXPECT_NE(member(dashed, "outcome"), "SOLVED") << member(dashed, "inputs");
}

}  // namespace
}  // namespace transport
