// Numbers that are no quantities (dates, times of day, phone numbers, the
// numbers of rooms, tickets, runs and chainages) and the header, greeting and
// signature lines of an e-mail are set aside and named in the answer's note;
// quoted lines are read. A number that may as well be a quantity is not.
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

struct SetAsideCase {
  const char* question;
  const char* inputs;  // as read, in input order
  const char* said;    // what the note names
  const char* capability = kBraking;
};

void expect_solved_setting_aside(const SetAsideCase& c) {
  const JsonValue answer = ask(c.question);
  const std::string notes = notes_of(answer);
  ASSERT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << member(answer, "message");
  EXPECT_EQ(member(answer, "capability"), c.capability) << c.question;
  EXPECT_EQ(member(answer, "inputs"), c.inputs) << c.question;
  EXPECT_NE(notes.find("Not read as values: "), std::string::npos) << c.question << "\n" << notes;
  EXPECT_NE(notes.find(c.said), std::string::npos) << c.question << "\n" << notes;
  EXPECT_NE(member(answer, "message").find(c.said), std::string::npos) << c.question;
}

TEST(SetAsideNumbers, AReplyToAnEmailIsSolvedWithTheValuesItQuotes) {
  const std::string reply =
      "Hi Jo,\nCould you give me the braking distance?\nThanks, Sam | Ext. 2231 | Room 4.17\n"
      "> On 2 Jun 2025 at 10:15, Jo wrote:\n> Speed was 88 km/h and the deceleration 5.0 m/s².";
  const JsonValue answer = ask(reply);
  ASSERT_EQ(member(answer, "outcome"), "SOLVED") << member(answer, "message");
  EXPECT_EQ(member(answer, "capability"), kBraking);
  EXPECT_EQ(member(answer, "inputs"), kBrakingInputs);
  EXPECT_EQ(notes_of(answer),
            R"(["Not read as values: 'Ext. 2231', 'Room 4.17', the date '2 Jun 2025', the time '10:15'"])");
  EXPECT_NE(member(answer, "message").find("the date '2 Jun 2025'"), std::string::npos);

  // The same mail with its lines ended by CR LF, quoted twice, under a
  // client's header block and over a signature of several lines.
  const SetAsideCase layouts[] = {
      {"Hi Jo,\r\nCould you give me the braking distance?\r\nThanks, Sam | Ext. 2231 | Room 4.17\r\n"
       "> On 2 Jun 2025 at 10:15, Jo wrote:\r\n> Speed was 88 km/h and the deceleration 5.0 m/s².",
       kBrakingInputs, "'Room 4.17'"},
      {"Braking distance please.\n\n>> On Mon, 2 Jun 2025 at 10:15, Jo wrote:\n>> Speed was 88 km/h\n"
       ">> and the deceleration 5.0 m/s².",
       kBrakingInputs, "the date 'Mon, 2 Jun 2025'"},
      {"Hello Sam,\nthe braking distance, please.\nBest regards,\nJo Smith\nTraffic Engineer | Tel: +44 20 7946 0958\n\n"
       "From: Sam Jones\nSent: Monday, June 2, 2025 10:15 AM\nTo: Jo Smith\nSubject: RE: braking\n\n"
       "Speed was 88 km/h and the deceleration 5.0 m/s².",
       kBrakingInputs, "'Tel: +44 20 7946 0958'"},
      {"Subject: braking distance\n\n> > Speed was 88 km/h, deceleration 5.0 m/s².\n\nCheers\n--\nSam, 12 Main Street",
       kBrakingInputs, "the address '12 Main Street'"},
      {"Braking distance at 88 km/h and 5.0 m/s²?\nThanks in advance!\nSam Jones\nSenior Traffic Engineer\n"
       "City of Bristol\n+44 117 496 0000",
       kBrakingInputs, "the phone number '+44 117 496 0000'"},
  };
  for (const SetAsideCase& c : layouts) expect_solved_setting_aside(c);
}

// Each number that is no quantity, in a question that is answered without
// it: it is never an input, and the note names it.
TEST(SetAsideNumbers, DatesTimesPhoneNumbersAndIdsAreNeverPlaced) {
  const SetAsideCase cases[] = {
      {"On 2 Jun 2025 a car at 88 km/h braked at 5.0 m/s². Braking distance?", kBrakingInputs,
       "the date '2 Jun 2025'"},
      {"Braking distance of the car we measured on June 2nd, 2025: 88 km/h, deceleration 5.0 m/s².", kBrakingInputs,
       "the date 'June 2nd, 2025'"},
      {"2025-06-02: braking distance at 88 km/h with a deceleration of 5.0 m/s²?", kBrakingInputs,
       "the date '2025-06-02'"},
      {"Test of 02/06/2025 at 10:15 am: a car braked from 88 km/h at 5.0 m/s². Braking distance?", kBrakingInputs,
       "the time '10:15 am'"},
      {"Braking distance from 88 km/h at 5.0 m/s², measured 02.06.2025.", kBrakingInputs, "the date '02.06.2025'"},
      {"At 3 pm a car at 88 km/h braked at 5.0 m/s². Braking distance?", kBrakingInputs,
       "the time '3 pm'"},
      {"Braking distance at 88 km/h and 5.0 m/s² deceleration, test at 10:15.", kBrakingInputs, "the time '10:15'"},
      {"Braking distance at 88 km/h and 5.0 m/s² deceleration? Call me on Ext. 2231.", kBrakingInputs,
       "'Ext. 2231'"},
      {"Braking distance at 88 km/h and 5.0 m/s² deceleration? Phone 0161 496 0000.", kBrakingInputs,
       "'Phone 0161 496 0000'"},
      {"Braking distance at 88 km/h and 5.0 m/s² deceleration? I'm on +44 20 7946 0958.", kBrakingInputs,
       "the phone number '+44 20 7946 0958'"},
      {"Ticket #4521: braking distance at 88 km/h and 5.0 m/s² deceleration?", kBrakingInputs, "'Ticket #4521'"},
      {"Run no. 3: braking distance at 88 km/h and 5.0 m/s² deceleration?", kBrakingInputs, "'Run no. 3'"},
      {"Job 17, case 2: braking distance at 88 km/h and 5.0 m/s² deceleration?", kBrakingInputs, "'case 2'"},
      {"As in Section 4.2, braking distance at 88 km/h and 5.0 m/s² deceleration?", kBrakingInputs,
       "'Section 4.2'"},
      {"At Ch. 2+350 a car brakes from 88 km/h at 5.0 m/s². Braking distance?", kBrakingInputs, "'Ch. 2+350'"},
      {"Near km 12+400 a car brakes from 88 km/h at 5.0 m/s². Braking distance?", kBrakingInputs, "'km 12+400'"},
      {"Stopping sight distance for 100 km/h, reaction time 2.5 s, deceleration 3.4 m/s² (site 2+350).",
       R"({"v":"100 km/h","t_r":"2.5 s","a":"3.4 m/s²"})", "'site 2+350'", "transport_stopping_sight_distance"},
      // A place's number after a preposition of place, wherever its clause ends.
      {"A car at 88 km/h on Route 9 near the transit center braked at 5.0 m/s². Braking distance?", kBrakingInputs,
       "'Route 9'"},
      {"A car at 88 km/h on route 42 braked at 5.0 m/s². Braking distance?", kBrakingInputs, "'route 42'"},
      {"A car at 88 km/h near junction 12 braked at 5.0 m/s². Braking distance?", kBrakingInputs, "'junction 12'"},
      {"A bus at 88 km/h off the exit 17 slip road braked at 5.0 m/s². Braking distance?", kBrakingInputs,
       "'exit 17'"},
  };
  for (const SetAsideCase& c : cases) expect_solved_setting_aside(c);
}

// A part's singular word and a bare number after a preposition of place say
// which part is meant ("at booth 2"): set aside, one server is read. Its
// plural, a count's name or a mark before the number count the parts.
TEST(SetAsideNumbers, APartsNumberNamesWhichPartNotHowMany) {
  constexpr const char* kQueue = R"({"lam":"3 1/min","mu":"4 1/min"})";
  constexpr const char* kTwoServers = R"({"lam":"3 1/min","mu":"4 1/min","c":2})";
  const SetAsideCase labels[] = {
      {"λ 3/min, μ 4/min at booth 2 → W?", kQueue, "'booth 2'", "transport_mm1_queue"},
      {"Cars arrive 3/min and are served 4/min at the booth 2. Mean time in the system W?", kQueue, "'booth 2'",
       "transport_mm1_queue"},
  };
  for (const SetAsideCase& c : labels) expect_solved_setting_aside(c);
  const char* const counts[] = {
      "λ 3/min, μ 4/min, 2 booths → W?",
      "λ 3/min, μ 4/min, c = 2 → W?",
      "λ 3/min, μ 4/min, servers: 2 → W?",
      "λ 3/min, μ 4/min per booth at 2 booths → W?",
  };
  for (const char* question : counts) {
    const JsonValue answer = ask(question);
    EXPECT_EQ(notes_of(answer).find("Not read as values"), std::string::npos) << question << "\n" << notes_of(answer);
    EXPECT_EQ(member(answer, "capability"), "transport_mmc_queue") << question;
    EXPECT_EQ(member(answer, "inputs"), kTwoServers) << question;
  }
}

// A question asked back names what it set aside beside what it lacks, for
// the number it lacks may be one of them.
TEST(SetAsideNumbers, AQuestionAskedBackSaysWhatItSetAside) {
  const JsonValue answer = ask("Braking distance at 88 km/h, 5 Dec?");
  EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT");
  EXPECT_NE(member(answer, "message").find("(it needs: a; not read as values: the date '5 Dec')"), std::string::npos)
      << member(answer, "message");
}

// Numbers that may be quantities stay values: they are read as before, or
// the question is asked back; nothing is set aside.
TEST(SetAsideNumbers, NumbersThatMayBeQuantitiesStayValues) {
  struct NearMiss {
    const char* question;
    const char* inputs;  // empty: asked back
  };
  const NearMiss cases[] = {
      {"Stopping sight distance at 88 km/h, reaction at 2.5 s, deceleration 3.4 m/s².",
       R"({"v":"88 km/h","t_r":"2.5 s","a":"3.4 m/s²"})"},
      {"Spot speeds +62 55 71 48 km/h, what is the mean speed?", R"({"speeds":[62,55,71,48]})"},
      {"> 100 km/h and a = 3.4 m/s²: braking distance?", R"({"v":"100 km/h","a":"3.4 m/s²"})"},
      {"Accel lane length needed from 50 to 100 km/h at 1.2 m/s2 on 2 lanes?", ""},
      {"Accel lane length needed from 50 to 100 km/h at 1.2 m/s2, run 3?", ""},
      {"Run 3 at 45 km/h: braking distance with a deceleration of 3 m/s²?", ""},
      {"We run 3 buses; braking distance at 45 km/h with a deceleration of 3 m/s²?", ""},
      {"Room 12 m wide: braking distance at 45 km/h with a deceleration of 3 m/s²?", ""},
      {"Braking distance at 45 km/h with a deceleration of 3 m/s², section 2 km long.", ""},
      {"Braking distance with v = 10:15 and a = 3 m/s²?", ""},
      {"A car at 88 km/h brakes at 5 m/s² at 0:45. Braking distance?", ""},
      {"Cars arrive at 8:00, 8:02 and 8:05; braking distance at 45 km/h with 3 m/s²?", ""},
      {"From 7:00 to 8:00, braking distance at 45 km/h with 3 m/s²?", ""},
      {"Braking distance at 45 km/h and 3 m/s², the 2 may be rounded.", ""},
      {"Braking distance at 88 km/h, 5 dec?", ""},
      {"Braking distance at 88 km/h and 5.0 m/s². Call +33 1 23 45 67 89.", ""},
      // A place word with a unit after its number, or one that holds things counted, labels nothing.
      {"Braking distance at exit 88 km/h with a deceleration of 5.0 m/s²?", R"({"v":"88 km/h","a":"5.0 m/s²"})"},
      {"Loading dock: 12 bays, 30 trucks/h arrive, each bay serves 2 trucks/h. Mean number of occupied bays?",
       R"({"lam":"30 1/h","mu":"2 1/h","c":12})"},
  };
  for (const NearMiss& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(notes_of(answer).find("Not read as values"), std::string::npos) << c.question << "\n" << notes_of(answer);
    if (std::string(c.inputs).empty()) {
      EXPECT_NE(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
    } else {
      EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << member(answer, "message");
      EXPECT_EQ(member(answer, "inputs"), c.inputs) << c.question;
    }
  }
}

}  // namespace
}  // namespace transport
