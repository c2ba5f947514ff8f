// Records engineers paste as they have them: a field log whose lines are
// rows, a configuration whose keys carry units, minutes and tickets, a
// spreadsheet's range, and prose full of references (clauses, tables,
// slides, versions, cells). Each is read by the layout passes that read
// tables, labelled lines and chats; a reference is set aside by what it is,
// said in the answer, and never placed, while a value beside it is read.
#include <gtest/gtest.h>

#include <string>

#include "ask_support.h"
#include "json/write.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;

constexpr const char* kBraking = "transport_braking_distance";
constexpr const char* kBrakingInputs = R"({"v":"88 km/h","a":"5.0 m/s²"})";

using question_tests::notes_of;

struct Record {
  const char* question;
  const char* capability;
  const char* inputs;  // as read, in input order
  const char* target;
  const char* said = "";  // what the answer's note names as set aside, if anything
};

void expect_record_solved(const Record& c) {
  const JsonValue answer = ask(c.question);
  EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << member(answer, "message");
  EXPECT_EQ(member(answer, "capability"), c.capability) << c.question;
  EXPECT_EQ(member(answer, "inputs"), c.inputs) << c.question;
  EXPECT_EQ(member(answer, "target"), c.target) << c.question;
  EXPECT_NE(notes_of(answer).find(c.said), std::string::npos) << c.question << "\n" << notes_of(answer);
}

// A log is a table whose rows are lines: each timed line with the same labels
// is one observation, and what opens or interrupts the log (the station, a
// weather note, the times) is set aside.
TEST(PastedRecords, ALogsLinesAreRowsOfObservations) {
  constexpr const char* kFit = "transport_greenshields_fit";
  constexpr const char* kFitInputs = R"({"speeds":[96,84,63,38],"densities":[14,30,52,80]})";
  const Record cases[] = {
      {"Station D-2, lane 1, obs. MK\n06:10 clear, 8 \u00B0C\n06:20 k 14 veh/km, v 96 km/h\n"
       "06:50 k 30 veh/km, v 84 km/h\n07:20 k 52 veh/km, v 63 km/h\n07:50 k 80 veh/km, v 38 km/h\nGreenshields fit?",
       kFit, kFitInputs, "vf", "the temperature '8 °C'"},
      {"[06:20] density 14 veh/km, speed 96 km/h\n[06:50] density 30 veh/km, speed 84 km/h\n"
       "[07:20] density 52 veh/km, speed 63 km/h\n[07:50] density 80 veh/km, speed 38 km/h\nGreenshields fit?",
       kFit, kFitInputs, "vf", "the time '06:20'"},
      // Without times, the lines are rows all the same; "=" or ":" may part a label from its value.
      {"Greenshields fit of these:\nk=14 veh/km, v=96 km/h\nk=30 veh/km, v=84 km/h\nk=52 veh/km, v=63 km/h\n"
       "k=80 veh/km, v=38 km/h",
       kFit, kFitInputs, "vf"},
  };
  for (const Record& c : cases) expect_record_solved(c);
}

// A configuration's key that ends with a unit gives its value that unit, a
// quoted value is read as written, comments are remarks, and a version or an
// id is set aside.
TEST(PastedRecords, AConfigsKeysCarryTheirUnits) {
  constexpr const char* kSsd = "transport_stopping_sight_distance";
  constexpr const char* kSsdInputs = R"({"v":"90 km/h","t_r":"2.0 s","a":"3.4 m/s^2","G":-0.03})";
  const Record cases[] = {
      {"# ssd_check.yaml\nversion: 2\nspeed_kmh: 90\nreaction_s: 2.0\ndecel_mps2: 3.4\ngrade_pct: -3\n"
       "# stopping sight distance?",
       kSsd, kSsdInputs, "SSD", "'version 2'"},
      {"stopping sight distance from this config:\n{\n  \"run_id\": 17,\n  \"speed_kmh\": 90,\n  \"reaction_s\": 2.0,\n"
       "  \"decel_mps2\": 3.4,\n  \"grade_pct\": -3\n}",
       kSsd, kSsdInputs, "SSD", "'run id 17'"},
      {"; stopping sight distance\n[inputs]\nspeed_kmh = 90   ; design speed\nreaction_s = 2.0\ndecel_mps2 = 3.4\n"
       "grade_pct = -3\nseed = 42",
       kSsd, kSsdInputs, "SSD", "'seed 42'"},
      {"# stopping sight distance\nspeed = \"90 km/h\"  # design\nreaction_s = 2.0\ndecel = \"3.4 m/s^2\"\n"
       "grade_pct = -3\nthreads = 8",
       kSsd, kSsdInputs, "SSD", "'threads 8'"},
  };
  for (const Record& c : cases) expect_record_solved(c);
}

// Minutes, transcripts and tickets: the speaker or field name is no value, the
// data is spread over several speakers or fields, and the one who asks names
// the result.
TEST(PastedRecords, SpeakersAndTicketFieldsAreReadAsLabelledLines) {
  constexpr const char* kMm1 = "transport_mm1_queue";
  constexpr const char* kMm1Inputs = R"({"lam":"180 veh/h","mu":"240 veh/h"})";
  const Record cases[] = {
      {"Ops review, item 4.1: toll plaza\nRT: arrivals at the plaza run at 180 veh/h\n"
       "JP: the service rate is 240 veh/h\nRT: then what is the M/M/1 mean queue length?",
       kMm1, kMm1Inputs, "Lq", "'item 4.1'"},
      {"Q: an M/M/1 booth serves 240 veh/h\nA: and arrivals are 180 veh/h\nQ: mean queue length?", kMm1, kMm1Inputs,
       "Lq"},
      {"Ticket #5127\nPriority: 2\nComponent: Braking\nSummary: braking distance looks off\n"
       "Steps: speed 88 km/h, deceleration 5.0 m/s\u00B2\nQuestion: what braking distance do we get?",
       kBraking, kBrakingInputs, "d", "'Ticket #5127'"},
  };
  for (const Record& c : cases) expect_record_solved(c);
}

// A spreadsheet's range is read as a pasted table is: units in brackets or
// in a row under the headings, a "?" or a formula in the cell of the asked
// result, a "Result" row naming it.
TEST(PastedRecords, ASpreadsheetRangeIsReadAsAPastedTable) {
  constexpr const char* kFit = "transport_greenshields_fit";
  constexpr const char* kFitInputs = R"({"speeds":[96,84,63,38],"densities":[14,30,52,80]})";
  const Record cases[] = {
      {"speed\tdensity\nkm/h\tveh/km\n96\t14\n84\t30\n63\t52\n38\t80\nGreenshields fit?", kFit, kFitInputs, "vf"},
      {"Speed [km/h],Density [veh/km]\n96,14\n84,30\n63,52\n38,80\nGreenshields fit?", kFit, kFitInputs, "vf"},
      {"Parameter\tValue\tUnit\nSpeed\t88\tkm/h\nDeceleration\t5.0\tm/s\u00B2\nBraking distance\t?\tm", kBraking,
       kBrakingInputs, "d"},
      {"Parameter,Value,Unit\nSpeed,88,km/h\nDeceleration,5.0,m/s\u00B2\nBraking distance,=B2^2/(2*B3)/3.6^2,m",
       kBraking, kBrakingInputs, "d", "the formula"},
      {"Parameter;Value;Unit\nSpeed;88;km/h\nDeceleration;5.0;m/s\u00B2\nResult;braking distance;", kBraking,
       kBrakingInputs, "d"},
  };
  for (const Record& c : cases) expect_record_solved(c);
}

// Every reference is set aside by what it is: never an input, said in the
// answer, and the value written beside it is read.
TEST(PastedRecords, ReferencesAreNeverPlaced) {
  struct Reference {
    const char* question;
    const char* said;
  };
  const Reference cases[] = {
      {"Per clause 5.4.1, braking distance at 88 km/h with 5.0 m/s\u00B2?", "'clause 5.4.1'"},
      {"Per 5.4.1, braking distance at 88 km/h with 5.0 m/s\u00B2?", "the clause '5.4.1'"},
      {"Under \u00A79.2(c) a car brakes from 88 km/h at 5.0 m/s\u00B2. Braking distance?", "'\u00A79.2(c)'"},
      {"Table 6-2 gives 5.0 m/s\u00B2 for a car at 88 km/h. Braking distance?", "'Table 6-2'"},
      {"From Fig. 9 the car brakes at 5.0 m/s\u00B2 from 88 km/h. Braking distance?", "'Fig. 9'"},
      {"HCM 2016 says 88 km/h and 5.0 m/s\u00B2 are typical. Braking distance?", "the year '2016'"},
      {"A car brakes from 88 km/h [1] at 5.0 m/s\u00B2. Braking distance?", "the footnote mark '[1]'"},
      {"Slide 12: braking distance at 88 km/h with 5.0 m/s\u00B2?", "'Slide 12'"},
      {"Page 4 of 18 - braking distance at 88 km/h with 5.0 m/s\u00B2?", "'Page 4 of 18'"},
      {"Ticket #5127: braking distance at 88 km/h with 5.0 m/s\u00B2?", "'Ticket #5127'"},
      {"Since #5127, what is the braking distance at 88 km/h with 5.0 m/s\u00B2?", "'#5127'"},
      {"In v3.0.2, what is the braking distance at 88 km/h with 5.0 m/s\u00B2?", "the version 'v3.0.2'"},
      {"Build 4412 gives what braking distance at 88 km/h with 5.0 m/s\u00B2?", "'Build 4412'"},
      {"Braking distance at 88 km/h (D7) with 5.0 m/s\u00B2 (D8)?", "the cell '(D7)'"},
      {"Braking distance at 88 km/h from Sheet3!B9 with 5.0 m/s\u00B2?", "the cell 'Sheet3!B9'"},
      {"Braking distance at 88 km/h with 5.0 m/s\u00B2, cell E4 is =C4*3.6 now?", "the formula '=C4*3.6'"},
      {"Braking distance at 88 km/h with 5.0 m/s\u00B2; mean of =AVERAGE(B2:B9) later.",
       "the formula '=AVERAGE(B2:B9)'"},
      {"Agenda item 4: braking distance at 88 km/h with 5.0 m/s\u00B2?", "'Agenda item 4'"},
      {"At ch 2+815 a car brakes from 88 km/h at 5.0 m/s\u00B2. Braking distance?", "'ch 2+815'"},
      {"Station 14, a car brakes from 88 km/h at 5.0 m/s\u00B2. Braking distance?", "'Station 14'"},
      {"Braking distance at 88 km/h with 5.0 m/s\u00B2? Version 2.1 of the sheet.", "'Version 2.1'"},
  };
  for (const Reference& c : cases) {
    const JsonValue answer = ask(c.question);
    ASSERT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "capability"), kBraking) << c.question;
    EXPECT_EQ(member(answer, "inputs"), kBrakingInputs) << c.question;
    EXPECT_NE(notes_of(answer).find("Not read as values: "), std::string::npos) << c.question;
    EXPECT_NE(notes_of(answer).find(c.said), std::string::npos) << c.question << "\n" << notes_of(answer);
  }
}

// A value is set aside by what it is, never by where it stands: a number with
// a unit an input takes stays a value beside a reference, and a number that
// may be a quantity is not set aside.
TEST(PastedRecords, AValueBesideAReferenceIsStillRead) {
  const Record read[] = {
      {"Table 3 speed 88 km/h, deceleration 5.0 m/s\u00B2: braking distance?", kBraking, kBrakingInputs, "d",
       "'Table 3'"},
      {"Slide 12 88 km/h, 5.0 m/s\u00B2, braking distance?", kBraking, kBrakingInputs, "d", "'Slide 12'"},
  };
  for (const Record& c : read) expect_record_solved(c);
  const char* const kept[] = {
      "Braking distance at 88 km/h with 5.0 m/s\u00B2, lane 3.5 m wide?",
      "Braking distance at 88 km/h with 5.0 m/s\u00B2 on a table 2 m long?",
      "Braking distance with v = 88 km/h and a = 5.0 m/s\u00B2, version 2 m?",
      "Counts 40, 55, 70 vehicles; the meter can release 50 vehicles per interval. How long does the queue get?",
      "We build 3 lanes; braking distance at 88 km/h with 5.0 m/s\u00B2?",
  };
  for (const char* question : kept) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(notes_of(answer).find("Not read as values"), std::string::npos) << question << "\n" << notes_of(answer);
  }
}

}  // namespace
}  // namespace transport
