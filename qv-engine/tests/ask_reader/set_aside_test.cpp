// Numbers that are no quantities, found by their forms and labels, and the
// lines of an e-mail that are set aside before a question is read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/layout/set_aside.h"
#include "values/tokens.h"

namespace qv::ask {
namespace {

using Texts = std::vector<std::string>;

// Keeps only the said text of each number set aside, in the order it was found, so one comparison
// checks wording, order and count. An empty list means every number in the text stayed a possible
// quantity.
Texts said_of(const std::string& text) {
  Texts said;
  for (const SetAsideNumber& number : numbers_not_quantities(tokenize_question(text))) said.push_back(number.said);
  return said;
}

// The surroundings decide as much as the form: '10:15' is a time in "at 10:15, Jo wrote" but not
// in "t = 10:15" or "at 10:15 min", and 'Room 4.17' is a label while "Room 12 m wide" keeps its
// 12. The cases with an empty list guard against a form that reaches too far and swallows a stated
// value.
TEST(SetAside, NumbersAreFoundByTheirFormsAndLabels) {
  struct Case {
    const char* text;
    Texts said;
  };
  const Case cases[] = {
      {"On 2 Jun 2025 at 10:15, Jo wrote:", {"the date '2 Jun 2025'", "the time '10:15'"}},
      {"Sent: Monday, June 2, 2025 10:15 AM", {"the date 'Monday, June 2, 2025'", "the time '10:15 AM'"}},
      {"measured 2025-06-02, 02/06/2025, 2/6/25 and 02.06.2025", {"the date '2025-06-02'", "the date '02/06/2025'",
                                                                   "the date '2/6/25'", "the date '02.06.2025'"}},
      {"the 21st of March 2024 and 5 Dec", {"the date '21st of March 2024'", "the date '5 Dec'"}},
      {"at 3 pm, by 9 a.m., at 4 o'clock", {"the time '3 pm'", "the time '9 a.m.'", "the time '4 o'clock'"}},
      {"Ext. 2231 | Tel: +44 (0)20 7946 0958 | mobile 07700 900123",
       {"'Ext. 2231'", "'Tel: +44 (0)20 7946 0958'", "'mobile 07700 900123'"}},
      {"call +1 555 123 4567", {"the phone number '+1 555 123 4567'"}},
      {"Room 4.17, Ticket #4521, Run no. 3, Job 17; Section 4.2.1.", {"'Room 4.17'", "'Ticket #4521'", "'Run no. 3'",
                                                                      "'Job 17'", "'Section 4.2.1'"}},
      {"at Ch. 2+350, km 12+400 and 3+125.5", {"'Ch. 2+350'", "'km 12+400'", "the chainage '3+125.5'"}},
      // Numbers that may be quantities are none of these.
      {"Room 12 m wide, room 5 x 4 x 3 m, section 2 km long", {}},
      {"we run 3 buses, Run 3 at 45 km/h, in case 2 lanes close", {}},
      {"t = 10:15, at 10:15 min, 2+350 m, ext = 2231", {}},
      {"arrivals at 8:00, 8:05 and 8:12; from 7:00 to 8:00; between 7 am and 9 am", {}},
      {"the light turns green at 0:45", {}},
      {"the 2 may be 5 dec or 3 mar", {}},
      {"flows +120 150 180 200 and +33 1 23 45 67 89", {}},
      {"ticket windows 2, phone 2231", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(said_of(c.text), c.said) << c.text;
}

// Punctuation that belonged to a removed number goes with it: the colon after the ticket and the
// comma after the job are gone, while the full stop that ends the question stays.
TEST(SetAside, TakingThemOutLeavesTheRestOfTheQuestion) {
  std::vector<std::string> said;
  const TokenList tokens =
      without_numbers_not_quantities(tokenize_question("Ticket #4521: Job 17, speed 88 km/h on 2 Jun."), said);
  std::string rest;
  // The spacing is rebuilt from the tokens. The check for an empty rest stops the text from
  // opening with the space that stood before "speed".
  for (const Token& token : tokens) rest += (token.space_before && !rest.empty() ? " " : "") + token.text;
  EXPECT_EQ(rest, "speed 88 km/h on .");
  EXPECT_EQ(said, (Texts{"'Ticket #4521'", "'Job 17'", "the date '2 Jun'"}));
  EXPECT_EQ(set_aside_note(said), "Not read as values: 'Ticket #4521', 'Job 17', the date '2 Jun'");
  // A number said twice is named once in the note.
  EXPECT_EQ(set_aside_note({"'Room 4.17'", "'Room 4.17'"}), "Not read as values: 'Room 4.17'");
  // With nothing set aside there is no note at all, not a bare "Not read as values:".
  EXPECT_EQ(set_aside_note({}), "");
}

TEST(SetAside, AnEmailIsReadByItsLines) {
  struct Case {
    const char* question;
    const char* read;  // the question as read on
    Texts said;
  };
  // In the first case the greeting, the sign-off and the "wrote:" line are dropped and the quote
  // mark is taken off "v = 88 km/h", so the quoted value is still read. Only numbers in dropped
  // lines are reported; "Hi Jo," goes without a word. A subject loses its "RE:" and gains a full
  // stop, which keeps it apart from the next line.
  const Case cases[] = {
      {"Hi Jo,\nBraking distance?\nThanks, Sam | Ext. 2231\n> On 2 Jun 2025 at 10:15, Jo wrote:\n> v = 88 km/h",
       "Braking distance?\nv = 88 km/h", {"'Ext. 2231'", "the date '2 Jun 2025'", "the time '10:15'"}},
      {">> Speed 88 km/h\r\n>> and 5 m/s²\r\nBraking distance?", "Speed 88 km/h\nand 5 m/s²\nBraking distance?", {}},
      {"Subject: RE: braking distance\nFrom: Jo\nv = 88 km/h", "braking distance.\nv = 88 km/h", {}},
      {"Braking distance at 88 km/h\nRegards,\nSam\nRoom 4.17, 12 Main Street\n\nPS: a = 5 m/s²",
       "Braking distance at 88 km/h\n\nPS: a = 5 m/s²", {"'Room 4.17'", "the address '12 Main Street'"}},
      {"Thanks\nwhat is the braking distance", "what is the braking distance", {}},
      // Lines that state a value, ask, or go on past names are kept.
      {"Thanks, at 88 km/h\nSam", "Thanks, at 88 km/h\nSam", {}},
      {"Best route for 88 km/h?\nRegards the braking distance", "Best route for 88 km/h?\nRegards the braking distance",
       {}},
      // A bound is no quote mark, and one line is read as it is.
      {"> 100 km/h\nbraking distance", "> 100 km/h\nbraking distance", {}},
      {"Hi Jo, braking distance at 88 km/h?", "Hi Jo, braking distance at 88 km/h?", {}},
  };
  for (const Case& c : cases) {
    // A fresh list for each case, so that no number from one question shows up in the next
    // comparison.
    Texts said;
    EXPECT_EQ(with_mail_layout_read(c.question, said), c.read) << c.question;
    EXPECT_EQ(said, c.said) << c.question;
  }
}

}  // namespace
}  // namespace qv::ask
