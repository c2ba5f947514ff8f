// A number is read whole by the way its own text writes numbers, or read as
// no value: a point before three digits in a text of decimal commas, digits
// grouped by a space before a unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "values/tokens.h"
#include "values/value_reader.h"
#include "token_shapes.h"

namespace qv::ask {
namespace {

using Shape = std::vector<std::string>;

// The number tokens of a text, as shapes.
Shape numbers_of(std::string_view text) {
  TokenList numbers;
  for (const Token& token : tokenize_question(text)) {
    if (token.kind == TokenKind::Number) numbers.push_back(token);
  }
  return token_shapes(numbers);
}

TEST(NumberConventions, EachNumberIsReadByItsTextsConventionOrNotAtAll) {
  struct Case {
    const char* text;
    Shape numbers;
  };
  const Case cases[] = {
      // Decimal commas only: a point groups thousands, once or more, before a
      // decimal comma too; beside decimals written with trailing zeros ("2,0
      // %") only where the text shows it groups so (a second group, a decimal
      // comma after, three zeros): a lone group may be such a decimal with a point.
      {"mass 2.150 kg, drag coefficient 0,31", {"N2150", "N0.31"}},
      {"92.000 N/rad front and 88.000 N/rad rear, wheelbase 2,6 m", {"N92000", "N88000", "N2.6"}},
      {"1.500.000 veh and 0,5", {"N1500000", "N0.5"}},
      {"2.150,5 kg and 0,31", {"N2150.5", "N0.31"}},
      {"f 0,7; uphill 2,0 %; skid 1.250 m", {"N0.7", "N2", "N?1.250"}},
      {"mass 2.150 kg, drag coefficient 0,30", {"N?2.150", "N0.3"}},
      {"mass 1.450 kg, C 92.000 N/rad, L 2,0 m", {"N1450", "N92000", "N2"}},
      {"mass 2.150,0 kg, drag coefficient 0,30", {"N2150", "N0.3"}},
      // Commas with no space that may part entries or mark decimals, unless the
      // text writes its decimals with a point; brackets and a pasted row part entries.
      // Beside decimal commas every such run may hold some.
      {"spot speeds km/h: 52,5,61,48,5,57.", {"N?52,5,61,48,5,57"}},
      {"speeds 52,61,48,57 and 0,5", {"N?52,61,48,57", "N0.5"}},
      {"speeds 52,61,48,57", {"N52", "N61", "N48", "N57"}},
      {"speeds 52,5,61,48 and 2.5 s", {"N52", "N5", "N?61,48", "N2.5"}},
      {"veh,arr,svc\n101,0,35", {"N101", "N0", "N35"}},
      // Both ways: the point cannot be told, nor a comma after more than a lone zero.
      {"mass 2.150 kg, Cd 0,31, area 2.4 m2", {"N?2.150", "N0.31", "N2.4"}},
      {"0.310 and 0,5", {"N0.31", "N0.5"}},
      {"mass 1450 kg, Cd 0.31, area 2,2 m2", {"N1450", "N0.31", "N?2,2"}},
      // Decimal points, or nothing that tells: a round group may be thousands,
      // any other is a decimal; a leading zero is never a group.
      {"mass 1.450 kg, Cd 0.31, area 2.2 m2", {"N?1.450", "N0.31", "N2.2"}},
      {"mass 2.153 kg, area 2.4 m2", {"N2.153", "N2.4"}},
      {"booths clear 1.500 veh/h; demand 1.230 veh/h", {"N?1.500", "N?1.230"}},
      {"C = 10.368 N", {"N10.368"}},
      {"C = 10.368 N, 2.5 m", {"N10.368", "N2.5"}},
      // A single digit and a group before a unit, whatever the decimals.
      {"flow 1 350 veh/h and 6,5 s", {"N1350", "N6.5"}},
      {"car 1 420 kg, 4.8 m/s2", {"N1420", "N4.8"}},
      // Two or three digits before a group and a unit: one number or two values.
      {"vehicle 12 420 kg", {"N?12 420"}},
      {"speeds 70 100 km/h", {"N?70 100"}},
      // A list written without commas stays apart; so does a group before no unit.
      {"spot speeds 52 61 100 km/h", {"N52", "N61", "N100"}},
      {"productions 300 200, attractions 250 250", {"N300", "N200", "N250", "N250"}},
      {"flow 1 350, next", {"N1", "N350"}},
  };
  for (const Case& c : cases) EXPECT_EQ(numbers_of(c.text), c.numbers) << c.text;
}

TEST(NumberConventions, ANumberThatCannotBeToldIsAskedBackNamingBothReadings) {
  const Token grouped = tokenize_question("vehicle 12 420 kg")[1];
  EXPECT_EQ(unreadable_number_doubt(grouped),
            "'12 420' may be 12420 or the two values 12 and 420: write it without the space, or with ', ' between the "
            "values");
  const Token run = tokenize_question("speeds 52,5,61,48,5,57 km/h")[1];
  EXPECT_EQ(unreadable_number_doubt(run),
            "'52,5,61,48,5,57' may part its entries at every comma or hold decimals written with a comma: write the "
            "decimals with a point and the entries with ', ' between them");
  const Token pointed = tokenize_question("mass 2.150 kg, Cd 0,31, area 2.4 m2")[1];
  EXPECT_EQ(unreadable_number_doubt(pointed),
            "'2.150' may be 2150 or 2.150: write a thousands number without its point, and every decimal with the "
            "same mark");
}

}  // namespace
}  // namespace qv::ask
