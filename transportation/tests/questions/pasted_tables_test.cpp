// Questions holding a table pasted from a spreadsheet, a list headed by its
// unit, and units written in words: each is read as written or asked back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ask/index/form_match.h"
#include "ask_support.h"
#include "json/read.h"
#include "json/write.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;

// Puts typed questions to the reader and checks the JSON answer that comes back. Two of the tests
// hold tables of cases, each a question with the capability and inputs it must give, and pass
// every row to one shared checker. That checker takes one of two paths: a row with a capability
// must be solved with the listed inputs, and a row without one must stay unsolved with a message
// holding the listed words. The last test needs no expected values, since it compares the answers
// to two wordings of one question.
struct ReadCase {
  const char* question;
  const char* capability;  // empty: asked back
  std::vector<std::pair<const char*, const char*>> lists;  // input, values as read (or a word the doubt names)
};

// The ASSERT checks end only this call, so a failing case does not keep the caller's loop from
// trying the cases after it.
void expect_read(const ReadCase& c) {
  const JsonValue answer = ask(c.question);
  const std::string message = member(answer, "message");
  // Any outcome but SOLVED passes here; what matters then is that the message names the doubt. The
  // second half of each pair goes unread, which is why those cases leave it empty.
  if (std::string(c.capability).empty()) {
    EXPECT_NE(member(answer, "outcome"), "SOLVED") << c.question << "\n" << qv::json_write(answer);
    for (const auto& [named, unused] : c.lists) {
      EXPECT_NE(message.find(named), std::string::npos) << c.question << "\n" << message;
    }
    return;
  }
  // Stops here when unsolved, because the lines below dereference the answer's inputs.
  ASSERT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << message;
  EXPECT_EQ(member(answer, "capability"), c.capability) << c.question;
  const JsonValue& inputs = *answer.find("inputs");
  // Only the listed inputs are compared: the buffer index cases list the times, so a misread
  // free-flow time of 25 min would not show here.
  for (const auto& [name, values] : c.lists) {
    const JsonValue* read = inputs.find(name);
    ASSERT_NE(read, nullptr) << name << " not read: " << c.question << "\n" << qv::json_write(inputs);
    // The expected text is parsed as JSON and compared as a value, so its spacing does not matter.
    EXPECT_TRUE(qv::ask::values_agree(*read, qv::json_read(values).value, false))
        << name << " read as " << qv::json_write(*read) << ", meant " << values << ": " << c.question;
  }
}

constexpr const char* kTimes = "[31, 28.5, 35.2, 29.9, 41]";
// Speeds and densities pair up by position, 85 with 16 down to 30 with 80, so both must keep the
// order of the table's rows.
constexpr const char* kSpeeds = "[85, 72, 60, 45, 30]";
constexpr const char* kDensities = "[16, 30, 44, 62, 80]";

TEST(PastedTables, ColumnsAreReadByTheirHeadings) {
  // A heading in mph gives km/h values: 40 * 1.609344 = 64.37376. The same comma parts two fields
  // in "1,31.0" but is a decimal mark in "1;31,5", read as 31.5. The interval table puts density
  // before speed and expects the same lists, so the headings decide and not the column order.
  const ReadCase cases[] = {
      // Separators: commas, tabs, semicolons, runs of spaces; a row's comma is never a decimal comma.
      {"day,time_min\n1,31.0\n2,28.5\n3,35.2\n4,29.9\n5,41.0\nfree-flow time 25 min, buffer index?",
       "transport_travel_time_reliability", {{"times", kTimes}}},
      {"day\ttime_min\n1\t31.0\n2\t28.5\n3\t35.2\n4\t29.9\n5\t41.0\nfree-flow time 25 min, buffer index?",
       "transport_travel_time_reliability", {{"times", kTimes}}},
      {"speed_kmh,density_vpkm\n85,16\n72,30\n60,44\n45,62\n30,80\nfit greenshields", "transport_greenshields_fit",
       {{"speeds", kSpeeds}, {"densities", kDensities}}},
      {"speed_kmh;density_vpkm\n85;16\n72;30\n60;44\n45;62\n30;80\nfit greenshields", "transport_greenshields_fit",
       {{"speeds", kSpeeds}, {"densities", kDensities}}},
      {"Greenshields fit of these observations:\r\nspeed (km/h)   density (veh/km)\r\n85   16\r\n72   30\r\n60   44\r\n45   "
       "62\r\n30   80",
       "transport_greenshields_fit", {{"speeds", kSpeeds}, {"densities", kDensities}}},
      {"interval,density (vehicles per kilometre),speed\n1,16,85\n2,30,72\n3,44,60\n4,62,45\n5,80,30\nfit greenshields",
       "transport_greenshields_fit", {{"speeds", kSpeeds}, {"densities", kDensities}}},
      // A column of names, a heading unit that converts, a decimal comma within a semicolon's field.
      {"car,speed_kmh\nA,62\nB,55\nC,71\nD,48\nE,66\n85th percentile speed?", "transport_spot_speed_percentiles",
       {{"speeds", "[62, 55, 71, 48, 66]"}}},
      {"car,speed_mph\nA,40\nB,45\nC,50\n85th percentile speed?", "transport_spot_speed_percentiles",
       {{"speeds", "[64.37376, 72.42048, 80.4672]"}}},
      {"run;time_min\n1;31,5\n2;28,0\n3;35,2\n4;29,9\n5;41,0\nfree-flow time 25 min, buffer index?",
       "transport_travel_time_reliability", {{"times", "[31.5, 28, 35.2, 29.9, 41]"}}},
      {"phase,y\n1,0.3\n2,0.25\n3,0.2\nlost time 12 s, webster optimum cycle?", "transport_webster_optimum_cycle",
       {{"y", "[0.3, 0.25, 0.2]"}}},
      // Columns that cannot be placed are asked back, named.
      {"day,zorp_min\n1,31\n2,28\n3,35\nfree-flow time 25 min, buffer index?", "", {{"'zorp_min'", ""}}},
      {"run,time_min\n1,31\n2,n/a\n3,35\nfree-flow time 25 min, buffer index?", "", {{"'time_min'", ""}}},
      {"day,car\n1,A\n2,B\n3,C\nfree-flow time 25 min, buffer index?", "", {{"no column of values", ""}}},
  };
  for (const ReadCase& c : cases) expect_read(c);
}

TEST(PastedTables, AListHeadedByItsUnitKeepsEveryEntry) {
  // The first number after the colon must stay in the list: eight speeds are written and eight
  // expected, from 62 to 52.
  const ReadCase cases[] = {
      {"spot speeds km/h: 62 55 71 48 66 59 74 52, 85th percentile?", "transport_spot_speed_percentiles",
       {{"speeds", "[62, 55, 71, 48, 66, 59, 74, 52]"}}},
      {"spot speeds (mph): 40 45 50 55, 85th percentile?", "transport_spot_speed_percentiles",
       {{"speeds", "[64.37376, 72.42048, 80.4672, 88.51392]"}}},
      // A list after the name of one value places none of its entries.
      {"spot speeds v: 62 55 71 48 66, 85th percentile?", "", {{"could not be placed", ""}}},
  };
  for (const ReadCase& c : cases) expect_read(c);
}

// A unit in words is read as its symbols: the two questions get one answer.
TEST(PastedTables, UnitsInWordsReadAsTheirSymbols) {
  const std::pair<const char*, const char*> pairs[] = {
      {"braking distance at 80 km/h and a deceleration of 5.5 meters per second squared",
       "braking distance at 80 km/h and a deceleration of 5.5 m/s2"},
      {"braking distance at 80 kilometres an hour and a deceleration of 5.5 metres per second squared",
       "braking distance at 80 km/h and a deceleration of 5.5 m/s^2"},
      {"quarter car: sprung mass 350 kilograms, unsprung 40 kilograms, spring 22 kilonewtons per meter, tyre "
       "stiffness 200 kilonewtons per metre. body bounce and wheel hop frequencies?",
       "quarter car: sprung mass 350 kg, unsprung 40 kg, spring 22 kN/m, tyre stiffness 200 kN/m. body bounce and "
       "wheel hop frequencies?"},
  };
  for (const auto& [words, symbols] : pairs) {
    const JsonValue a = ask(words);
    const JsonValue b = ask(symbols);
    // The wording in symbols is the reference, so it must be solved first; otherwise two unsolved
    // answers could agree and pass. A failure here ends the whole test, leaving later pairs
    // untried.
    ASSERT_EQ(member(b, "outcome"), "SOLVED") << symbols;
    EXPECT_EQ(member(a, "outcome"), "SOLVED") << words << "\n" << member(a, "message");
    EXPECT_EQ(member(a, "capability"), member(b, "capability")) << words;
    // The results are compared rather than the inputs, which may keep a unit as it was typed.
    EXPECT_EQ(member(a, "answer"), member(b, "answer")) << words;
  }
}

}  // namespace
}  // namespace transport
