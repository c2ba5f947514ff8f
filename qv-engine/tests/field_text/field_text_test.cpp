// A form field's text read by the question reader's rules for numbers: the
// same entry reads the same in a single field and in a list, and a text that
// holds no one reading is refused naming the field.
#include <gtest/gtest.h>

#include <string>

#include "values/field_text.h"

namespace qv::ask {
namespace {

std::string read(std::string_view text, FieldShape shape) {
  TextResult<std::string> read = read_field_text("x", text, shape);
  return read ? read.value() : "refused: " + read.error();
}

TEST(FieldText, ASingleFieldReadsOneNumberAndTheUnitWrittenAfterIt) {
  struct Case {
    const char* typed;
    const char* read;
  };
  const Case cases[] = {
      {"3", "3"},
      {"  27.5  ", "27.5"},
      {"1,5", "1.5"},                // a decimal comma
      {"0,008", "0.008"},
      {"\u22123", "-3"},             // the typographic minus
      {"\u2212" "3 m", "-3 m"},
      {"1,600", "1600"},             // thousands in groups of three
      {"80\u2009000", "80000"},
      {"1e3", "1e3"},
      {"1.44\u00D710^3 veh/h", "1440 veh/h"},  // a power of ten, as in a question
      {"4.5 x 10\u207B\u00B2", "0.045"},
      {".5", ".5"},
      {"60 mph", "60 mph"},
      {"3 %", "3 %"},
      {"100 km/h", "100 km/h"},
      {"3.4 m/s\u00B2", "3.4 m/s\u00B2"},  // the unit as written
      {"1/3", "1/3"},                // the solve reads a fraction
      {"steep", "steep"},            // no number: the solve says what the input takes
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.typed, FieldShape::One), c.read) << c.typed;
}

// A bound typed in a single field is read at its value where the caller
// takes the bound, to say so; otherwise it is no number.
TEST(FieldText, ABoundInASingleFieldIsReadAtItsValue) {
  struct Case {
    const char* typed;
    const char* read;
  };
  const Case cases[] = {
      {"more than 100", "100"},         {"> 100", "100"},           {"\u2265 100 km/h", "100 km/h"},
      {"at least 3.5 m/s^2", "3.5 m/s^2"}, {"100 km/h or more", "100 km/h"}, {"no more than 2 %", "2 %"},
      {"up to 60 mph", "60 mph"},
      {"max 100 km/h", "100 km/h"},     {"max. 100", "100"},        {"a minimum of 3 s", "3 s"},
      {"min 3 s", "3 s"},               {"100 km/h max", "100 km/h"},
  };
  for (const Case& c : cases) {
    std::string bound;
    const TextResult<std::string> read = read_field_text("v", c.typed, FieldShape::One, &bound);
    ASSERT_TRUE(read.ok()) << c.typed << ": " << read.error();
    EXPECT_EQ(read.value(), c.read) << c.typed;
    EXPECT_EQ(bound, c.typed);
  }
  std::string bound;
  EXPECT_EQ(read_field_text("v", "100", FieldShape::One, &bound).value(), "100");
  EXPECT_EQ(bound, "");
  // "exactly" is no bound; without the caller taking the bound, none is read.
  EXPECT_EQ(read_field_text("v", "exactly 100", FieldShape::One, &bound).value(), "exactly 100");
  EXPECT_EQ(read("more than 100", FieldShape::One), "more than 100");
}

TEST(FieldText, ASingleFieldRefusesWhatIsNoOneNumberNamingTheField) {
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {"3 1", "x: '3 1' is more than one number: give one value."},
      {"12 345", "x: '12 345' is more than one number: give one value."},
      {"3 1/2", "x: '3 1/2' is more than one number: give one value."},
      {"10,368", "x: '10,368' may be 10368 or 10.368: write it without the comma, or with a decimal point."},
      {"1.44\u00D710^ veh/h", "x: '1.44*10^' cannot be read as one number: write it in digits."},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.typed, FieldShape::One), std::string("refused: ") + c.message) << c.typed;
  const TextResult<std::string> grade = read_field_text("G", "3 1", FieldShape::One);
  ASSERT_FALSE(grade.ok());
  EXPECT_EQ(grade.error().rfind("G: ", 0), 0u) << grade.error();
}

TEST(FieldText, AListReadsItsEntriesAsTheQuestionReaderDoes) {
  struct Case {
    const char* typed;
    const char* read;
  };
  const Case cases[] = {
      {"52,5, 61,2, 48,3", "52.5, 61.2, 48.3"},  // decimal commas: three values
      {"1,2, 0,4", "1.2, 0.4"},
      {"60,70,80", "60, 70, 80"},                // commas of a list
      {"1, \u22122, 3", "1, -2, 3"},
      {"[1, 2, 3]", "1, 2, 3"},
      {"(4, 5)", "4, 5"},
      {"1 2\t3\n4;5", "1, 2, 3, 4, 5"},
      {"1,, 2,", "1, 2"},
      {"7", "7"},
      {"[]", "[]"},
      {"38,42,+45,41,50", "38, 42, +45, 41, 50"},  // a signed entry keeps the commas a list's
      {"1k, 2.5k", "1000, 2500"},
      {"1.2\u00D710^3, 4e2", "1200, 4e2"},
      {"about 60, 70", "60, 70"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.typed, FieldShape::List), c.read) << c.typed;
}

TEST(FieldText, AListRefusesAnEntryThatIsNoNumberAndCommasThatMayGroupThousands) {
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {"1, abc, 3", "x: 'abc' is not a number."},
      {"1, 2 km/h", "x: 'km/h' is not a number."},
      {"1, 10,368", "x: '10,368' may be 10368 or 10.368: write it without the comma, or with a decimal point."},
      {"[0,2, -0.4, -1.1]",
       "x: '0,2' may be 0.2 or the two entries 0 and 2: write the decimal with a point, or the entries with ', ' "
       "between them."},
      {"90,120,140",
       "x: '90,120,140' may be one number or several entries: separate the entries with ', ', or write the number "
       "without commas."},
      {"1,600.5, 2",
       "x: '1,600.5' may be one number or several entries: separate the entries with ', ', or write the number "
       "without commas."},
      {"[1, [2]]", "x: '[2]' is not a number."},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.typed, FieldShape::List), std::string("refused: ") + c.message) << c.typed;
}

TEST(FieldText, OneEntryReadsTheSameInASingleFieldAndInAList) {
  for (const char* typed : {"1,5", "\u22123", "+2", "-12.5", "007", "1e-3", "0,75", "10,368"})
    EXPECT_EQ(read(typed, FieldShape::One), read(typed, FieldShape::List)) << typed;
}

TEST(FieldText, ListsLongerThanAQuestionAreReadWholeAndStillRefuseAGroupOfThree) {
  std::string spaced, joined, grouped = "100";
  for (int i = 0; i < 3000; ++i) {
    spaced += (i ? ", " : "") + std::to_string(i % 97);
    joined += (i ? "," : "") + std::to_string(i % 97);
    grouped += "," + std::to_string(100 + i % 800);
  }
  EXPECT_EQ(read(spaced, FieldShape::List), spaced);
  EXPECT_EQ(read(joined, FieldShape::List), spaced);
  EXPECT_EQ(read(grouped, FieldShape::List).rfind("refused: x: '100,100,101", 0), 0u);
}

}  // namespace
}  // namespace qv::ask
