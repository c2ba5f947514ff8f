// The answered documented questions with their numbers written as people
// write them: in words (three spellings), decimals in words, decimal commas,
// thousands separators, and with a statement of gravity added. Each variant
// must be SOLVED with exactly the documented inputs, or asked back; a variant
// solved with any other value is a wrong answer reported as a right one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ask/index/form_match.h"
#include "json/write.h"
#include "lib/registry.h"
#include "ask_support.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;

using question_tests::kNumberWords;

using question_tests::stated_numbers;
using question_tests::with_thousands;
using question_tests::WrittenNumber;

// How a spelling writes a cardinal in words.
struct Spelling {
  // Becomes the tail of a variant's kind, as in "words british", and so part of the key its tally
  // is kept under.
  const char* name;
  bool and_after_hundred;  // "one hundred and ten"
  bool hyphenated_tens;    // "twenty-five"
  // Holds only where the count opens the number: 1001000 is "a million one thousand", not "a
  // million a thousand".
  bool article_for_one;    // "a hundred", "a thousand"
};

// The order matters: SpellingsOfTheTestAreWhatPeopleWrite binds the three by position, and
// vary_written_numbers takes one by turn % 3, so a fourth spelling needs that divisor changed.
constexpr Spelling kSpellings[] = {
    {"british", true, true, false},
    {"american", false, false, false},
    {"spoken", true, false, true},
};

// Indexed by the tens digit. The first two stay empty because below_hundred takes everything under
// 20 from kNumberWords before it looks here.
const char* const kTens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

// Takes 0 to 99. For 25 the tens digit 2 gives "twenty" and the remainder 5 adds "-five" or "
// five" by the spelling; for 90 the remainder is 0 and nothing is added.
std::string below_hundred(long n, const Spelling& s) {
  if (n < 20) return kNumberWords[n];
  std::string out = kTens[n / 10];
  // The std::string around the unit word makes the + a joining of text; two bare C strings could
  // not be added.
  if (n % 10 != 0) out += (s.hyphenated_tens ? "-" : " ") + std::string(kNumberWords[n % 10]);
  return out;
}

// n below 1000, not zero; `leading` when nothing is written before it.
std::string below_thousand(long n, const Spelling& s, bool leading) {
  if (n < 100) return below_hundred(n, s);
  // The article replaces "one" only at the start of the number, so 100 in the spoken spelling is
  // "a hundred" while 1100 is "a thousand one hundred".
  std::string out = (n / 100 == 1 && leading && s.article_for_one) ? "a" : kNumberWords[n / 100];
  out += " hundred";
  // A zero remainder is skipped, so 300 ends at "hundred". Otherwise below_hundred would add
  // "zero" to it.
  if (n % 100 != 0) out += (s.and_after_hundred ? " and " : " ") + below_hundred(n % 100, s);
  return out;
}

// Takes the millions off first, then the thousands, and leaves the rest to below_thousand. For
// 2500 in the american spelling the count is 2, giving "two thousand", and the remainder 500 adds
// " five hundred". The count of millions must stay below 1000, since below_thousand indexes the
// number words by its hundreds digit; the callers that take numbers from questions ensure this by
// passing at most seven digits.
std::string cardinal_words(long n, const Spelling& s) {
  if (n == 0) return "zero";
  std::string out;
  const std::pair<long, const char*> scales[] = {{1000000, "million"}, {1000, "thousand"}};
  for (const auto& [scale, word] : scales) {
    if (n < scale) continue;
    const long count = n / scale;
    // A count of 1 needs its own article here, because below_thousand writes "a" only before
    // "hundred". out.empty() is true only while no larger scale has been written, which is what
    // makes this count the leading one.
    out += (count == 1 && out.empty() && s.article_for_one ? std::string("a") : below_thousand(count, s, out.empty())) +
           " " + word;
    n %= scale;
    // Leaves before a separator is added, so 90000 is "ninety thousand" with no trailing space or
    // "and", and below_thousand is not handed a zero.
    if (n == 0) return out;
    // The "and" joins only a remainder below 100: 1005 is "one thousand and five", but 2500 is
    // "two thousand five hundred" in every spelling.
    out += n < 100 && s.and_after_hundred ? " and " : " ";
  }
  // For a number below 1000 neither scale was written, so out is still empty and the article
  // remains possible: 100 becomes "a hundred".
  return out + below_thousand(n, s, out.empty());
}

// The whole part is read as one cardinal and the fraction digit by digit, which keeps its zeros:
// "0" and "015" give "zero point zero one five". The whole part must hold digits, as std::stol
// throws when it finds none.
std::string number_words(const WrittenNumber& number, const Spelling& s) {
  std::string out = cardinal_words(std::stol(number.whole), s);
  if (number.fraction.empty()) return out;
  out += " point";
  // Subtracting '0' turns the character into an index from 0 to 9, so the fraction may hold
  // nothing but digits.
  for (char d : number.fraction) out += " " + std::string(kNumberWords[d - '0']);
  return out;
}

// The position and length of the number are offsets into the text it was found in. They hold only
// while nothing before it has changed length.
std::string replaced(const std::string& text, const WrittenNumber& number, const std::string& by) {
  return text.substr(0, number.at) + by + text.substr(number.at + number.length);
}

// Every number of `numbers` rewritten by `rewrite` (none when it gives the same).
std::string rewrite_all(const std::string& text, const std::vector<WrittenNumber>& numbers,
                        const std::function<std::string(const WrittenNumber&)>& rewrite) {
  std::string out = text;
  // Works from the last number to the first, so that a replacement of another length moves only
  // text already dealt with. Going forwards, "1500" turned into "1,500" would put every later
  // offset one character out. The numbers must therefore come in the order they stand in the text.
  for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) out = replaced(out, *it, rewrite(*it));
  return out;
}

// The statement added before the question's closing mark.
std::string with_statement(const std::string& question, const std::string& statement) {
  std::string body = question;
  std::string end;
  // Only a full stop or question mark is lifted off and put back: "Top speed?" with " (g = 9.8)"
  // becomes "Top speed (g = 9.8)?". Any other ending, or an empty question, just has the statement
  // appended.
  if (!body.empty() && (body.back() == '.' || body.back() == '?')) {
    end = body.substr(body.size() - 1);
    body.pop_back();
  }
  return body + statement + end;
}

// A rewritten question together with the kind of rewriting, which groups the tallies and decides
// whether asking back is accepted.
struct Variant {
  std::string kind;
  std::string question;
};

// Words are tried on one number at a time, while decimal commas and thousands separators go
// through the whole question at once. A question whose stated numbers are 1500 and 3.4 yields 13
// variants: six in words, one with decimal commas, two with thousands separators and four with
// gravity.
std::vector<Variant> variants_of(const std::string& question) {
  std::vector<Variant> out;
  const std::vector<WrittenNumber> numbers = stated_numbers(question);
  for (const WrittenNumber& number : numbers) {
    // Seven digits reach 9999999, which cardinal_words can write with its two scales. A longer
    // number is left out of the word variants only.
    if (number.whole.size() > 7) continue;
    for (const Spelling& s : kSpellings) {
      const std::string kind = std::string(number.fraction.empty() ? "words " : "decimal words ") + s.name;
      out.push_back({kind, replaced(question, number, number_words(number, s))});
    }
  }
  std::vector<WrittenNumber> decimals;
  std::vector<WrittenNumber> thousands;
  for (const WrittenNumber& number : numbers) {
    if (!number.fraction.empty()) decimals.push_back(number);
    // Four digits is the shortest whole part that has a group to separate.
    if (number.whole.size() >= 4) thousands.push_back(number);
  }
  // A writer of decimal commas writes every decimal so.
  if (!decimals.empty()) {
    out.push_back({"decimal commas", rewrite_all(question, decimals, [](const WrittenNumber& n) {
                     return n.whole + "," + n.fraction;
                   })});
  }
  for (const char* separator : {",", " "}) {
    if (thousands.empty()) break;
    out.push_back({std::string("thousands '") + separator + "'", rewrite_all(question, thousands, [&](const WrittenNumber& n) {
                     // The fraction keeps its decimal point whichever separator is used, so 1500.5
                     // becomes "1,500.5" or "1 500.5".
                     return with_thousands(n.whole, separator) + (n.fraction.empty() ? "" : "." + n.fraction);
                   })});
  }
  // Standard gravity in metric and US units, with and without a unit. Each of these must leave the
  // question solved, so a value the reader does not accept as standard, such as the 10 m/s2 tried
  // further down, does not belong in this list.
  for (const char* statement : {" (g = 9.8)", ", with g = 9.81 m/s2", "; g = 32.2 ft/s2", ", gravity 9.81"}) {
    out.push_back({"gravity", with_statement(question, statement)});
  }
  return out;
}

// Empty when the answer solves the documented inputs exactly or asks back;
// else what it solved instead.
std::string wrong_solution(const std::string& key, const JsonValue& documented, const JsonValue& answer) {
  // Any outcome but SOLVED passes as asking back, whatever the answer's message says. Callers that
  // need a solution must check for it themselves, as the gravity variants do.
  if (member(answer, "outcome") != "SOLVED") return "";
  if (member(answer, "capability") != key) return "solved as " + member(answer, "capability");
  const JsonValue* read = answer.find("inputs");
  // The equal count catches an extra input that the loop below would miss, since the loop looks up
  // only the documented names. Together they require the same set of inputs.
  if (read == nullptr || read->size() != documented.size()) return "solved with " + member(answer, "inputs");
  for (const auto& [name, expected] : *documented.as_object()) {
    const JsonValue* value = read->find(name);
    if (value == nullptr || !qv::ask::values_agree(*value, expected, false)) {
      return "solved with " + name + " = " + (value ? qv::json_write(*value) : "nothing") + ", documented " +
             qv::json_write(expected);
    }
  }
  return "";
}

// Runs every variant of each documented question that is solved, and tallies the results by kind.
// Asking back is tolerated except for gravity, while a solution with other inputs or another
// capability fails.
TEST(WrittenNumbers, EachVariantIsSolvedWithTheDocumentedValuesOrAskedBack) {
  const qv::pack::Pack& pack = model_accessor();
  struct Counts {
    std::size_t right = 0;
    std::size_t asked_back = 0;
    std::size_t wrong = 0;
  };
  std::map<std::string, Counts> counts;
  for (const JsonValue& form : pack.forms) {
    // Only a question documented as solved has inputs to hold its variants against.
    if (qv::pack::member_text(form, "outcome") != "SOLVED") continue;
    const std::string key = qv::pack::member_text(form, "key");
    const JsonValue& documented = *form.find("inputs");
    for (const Variant& variant : variants_of(qv::pack::member_text(form, "q"))) {
      const JsonValue answer = ask(variant.question);
      const std::string fault = wrong_solution(key, documented, answer);
      // An expectation rather than an assertion, so that the remaining variants still run and the
      // summary below is complete.
      EXPECT_EQ(fault, "") << variant.kind << ": " << variant.question;
      const bool solved = member(answer, "outcome") == "SOLVED" && fault.empty();
      Counts& count = counts[variant.kind];
      // The conditional yields one of the three counters itself, which the increment then changes.
      // A fault is tested first, so each variant is counted exactly once.
      ++(!fault.empty() ? count.wrong : solved ? count.right : count.asked_back);
      // Gravity is the constant the capabilities use: stating it changes nothing.
      if (variant.kind == "gravity") {
        EXPECT_TRUE(solved) << variant.question << "\n" << member(answer, "message");
      }
    }
  }
  Counts total;
  for (const auto& [kind, count] : counts) {
    std::printf("%-24s read right %4zu, asked back %4zu, solved with other values %zu\n", kind.c_str(), count.right,
                count.asked_back, count.wrong);
    total.right += count.right;
    total.asked_back += count.asked_back;
    total.wrong += count.wrong;
  }
  std::printf("%zu variants: read right %zu, asked back %zu, solved with other values %zu\n",
              total.right + total.asked_back + total.wrong, total.right, total.asked_back, total.wrong);
  // Guards against a run that passes because there was little to check. It counts variants of
  // every result, so it says nothing of how many were read right.
  EXPECT_GT(total.right + total.asked_back + total.wrong, 1000u);
}

// Checks the word writer on its own, since a misspelt number would make the other tests judge the
// reader on text nobody types.
TEST(WrittenNumbers, SpellingsOfTheTestAreWhatPeopleWrite) {
  const Spelling& british = kSpellings[0];
  const Spelling& american = kSpellings[1];
  const Spelling& spoken = kSpellings[2];
  EXPECT_EQ(cardinal_words(110, british), "one hundred and ten");
  EXPECT_EQ(cardinal_words(350, american), "three hundred fifty");
  EXPECT_EQ(cardinal_words(25, british), "twenty-five");
  EXPECT_EQ(cardinal_words(25, american), "twenty five");
  EXPECT_EQ(cardinal_words(2500, american), "two thousand five hundred");
  EXPECT_EQ(cardinal_words(100, spoken), "a hundred");
  EXPECT_EQ(cardinal_words(1005, british), "one thousand and five");
  EXPECT_EQ(cardinal_words(90000, british), "ninety thousand");
  EXPECT_EQ(cardinal_words(4000000, spoken), "four million");
  EXPECT_EQ(number_words(WrittenNumber{0, 0, "0", "015", 0}, british), "zero point zero one five");
}

// Empty when `variant` solves what `original` solved, or asks back.
std::string differs_from(const JsonValue& original, const JsonValue& variant) {
  if (member(variant, "outcome") != "SOLVED") return "";
  // The original's own answer takes the place of the documented form. It must be a solved one,
  // because its inputs are dereferenced here; vary_written_numbers skips the others first.
  return wrong_solution(member(original, "capability"), *original.find("inputs"), variant);
}

// The blind working tables, as their writers typed them, with one number in
// words (a spelling in turn) and with decimal commas: what the question
// solved, its variant solves alike or asks back. In two parts of alternate
// tables, so that each runs well inside the test timeout under the sanitizers.
void vary_written_numbers(std::size_t part, std::size_t parts) {
  std::size_t variants = 0;
  std::size_t asked_back = 0;
  std::size_t wrong = 0;
  // Picks both the number and the spelling, so the choice varies from row to row yet repeats
  // exactly on each run. With three numbers in the row, turn 4 takes the second number in the
  // american spelling.
  std::size_t turn = 0;
  const std::vector<std::string> tables = question_tests::blind_working_tables();
  // Starts at its part and steps by the number of parts: of two, part 0 takes tables 0, 2, 4 and
  // part 1 takes 1, 3, 5.
  for (std::size_t t = part; t < tables.size(); t += parts) {
    const std::string& table = tables[t];
    for (const question_tests::TypedQuestion& row :
         question_tests::load_questions(std::string(TORVYN_TEST_DATA_DIR) + "/blind/" + table)) {
      if (row.key == "-") continue;
      const std::vector<WrittenNumber> numbers = stated_numbers(row.question);
      if (numbers.empty()) continue;
      const JsonValue original = ask(row.question);
      // Without a solved original there is nothing to compare a variant with. Such a row does not
      // advance the turn either.
      if (member(original, "outcome") != "SOLVED") continue;
      std::vector<std::string> questions;
      const WrittenNumber& number = numbers[turn % numbers.size()];
      if (number.whole.size() <= 7) {
        questions.push_back(replaced(row.question, number, number_words(number, kSpellings[turn % 3])));
      }
      std::vector<WrittenNumber> decimals;
      for (const WrittenNumber& n : numbers) {
        if (!n.fraction.empty()) decimals.push_back(n);
      }
      if (!decimals.empty()) {
        questions.push_back(rewrite_all(row.question, decimals, [](const WrittenNumber& n) {
          return n.whole + "," + n.fraction;
        }));
      }
      ++turn;
      for (const std::string& question : questions) {
        const JsonValue answer = ask(question);
        ++variants;
        // Adds 1 for true. A variant not solved has an empty fault, so it can never count as wrong
        // too, and the subtraction in the summary cannot go below zero.
        asked_back += member(answer, "outcome") != "SOLVED";
        const std::string fault = differs_from(original, answer);
        wrong += !fault.empty();
        EXPECT_EQ(fault, "") << table << ": " << question;
      }
    }
  }
  std::printf("Blind questions written otherwise, part %zu of %zu: %zu variants, read alike %zu, asked back %zu, "
              "solved otherwise %zu\n",
              part + 1, parts, variants, variants - asked_back - wrong, asked_back, wrong);
  // Each part must reach this number by itself, so missing or mostly unsolved tables fail instead
  // of passing with nothing compared.
  EXPECT_GT(variants, 250u);
}

// The two calls must name the same number of parts and cover each index once, or some tables would
// go unread.
TEST(WrittenNumbers, BlindQuestionsWithTheirNumbersWrittenOtherwisePart1) { vary_written_numbers(0, 2); }
TEST(WrittenNumbers, BlindQuestionsWithTheirNumbersWrittenOtherwisePart2) { vary_written_numbers(1, 2); }

// Questions as a user types them, each number written one way.
TEST(WrittenNumbers, TypedQuestionsReadTheirNumbersWhole) {
  struct Solved {
    const char* question;
    const char* capability;
    // Compared as written text, so the order of the keys and the spelling of the units count:
    // "m/s2" and "m/s^2" stay as the question typed them, while words and decimal commas come out
    // as plain digits.
    const char* inputs;
  };
  const Solved solved[] = {
      {"braking distance from one hundred and ten km/h at 3.4 m/s2", "transport_braking_distance",
       R"({"v":"110 km/h","a":"3.4 m/s2"})"},
      {"braking distance from ninety five km/h at 3.4 m/s2", "transport_braking_distance",
       R"({"v":"95 km/h","a":"3.4 m/s2"})"},
      {"braking distance from three hundred fifty km/h at 3.4 m/s2", "transport_braking_distance",
       R"({"v":"350 km/h","a":"3.4 m/s2"})"},
      {"braking distance at 100 km/h, deceleration = three point four m/s^2", "transport_braking_distance",
       R"({"v":"100 km/h","a":"3.4 m/s^2"})"},
      {"top speed: 1500 kg, two hundred fifty kW, Cd 0.3, frontal area = two point two m^2", "transport_top_speed",
       R"({"m":"1500 kg","P":"250 kW","C_D":0.3,"A":"2.2 m^2"})"},
      {"vehicle resistance of a 20000 kg truck at 80 km/h, Cd 0.6, 9 m^2, rolling resistance coefficient zero point "
       "zero one five",
       "transport_vehicle_resistance", R"({"m":"20000 kg","v":"80 km/h","C_D":0.6,"A":"9 m^2","f_r":0.015})"},
      {"vehicle resistance of a 20000 kg truck at 80 km/h, Cd 0.6, 9 m^2, rolling resistance = 0,008",
       "transport_vehicle_resistance", R"({"m":"20000 kg","v":"80 km/h","C_D":0.6,"A":"9 m^2","f_r":0.008})"},
      {"erlang b blocking with arrival rate 60 veh/h, service rate 0.5 veh/h and one hundred and twenty spaces",
       "transport_erlang_b_blocking", R"({"lam":"60 veh/h","mu":"0.5 veh/h","c":120})"},
      {"braking distance at 100 km/h, a = 3,4 m/s2", "transport_braking_distance", R"({"v":"100 km/h","a":"3.4 m/s2"})"},
      {"stopping distance at 60 km/h, reaction 1.5 s, f = 0.35 (g = 9.8)", "transport_stopping_sight_distance",
       R"({"v":"60 km/h","t_r":"1.5 s","f":0.35})"},
  };
  for (const Solved& c : solved) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "capability"), c.capability) << c.question;
    EXPECT_EQ(member(answer, "inputs"), c.inputs) << c.question;
  }
  // A number that reads no one value is asked for, and taken by no input.
  struct Asked {
    const char* question;
    const char* unread;  // the input it would have given
    const char* says;
  };
  // Three ways to fail: words that form no single number, a comma that may group thousands or mark
  // decimals, and a gravity other than the standard one.
  const Asked asked[] = {
      {"braking distance from five twenty km/h at 3.4 m/s2", "v", "'five twenty' cannot be read as one number"},
      {"Train braking distance with train mass = 400 t, initial speed = 120 km/h, brake force = 320 kN, Davis "
       "coefficient A = 6 kN, Davis coefficient B = 180 N*s/m and Davis coefficient C = 10,368 N*s^2/m^2.",
       "C", "'10,368' may be 10368 or 10.368"},
      {"braking distance at 100 km/h and 3.4 m/s2, g = 10 m/s2", "g", "is not the standard gravity"},
  };
  for (const Asked& c : asked) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question;
    EXPECT_NE(member(answer, "message").find(c.says), std::string::npos) << member(answer, "message");
    const JsonValue* inputs = answer.find("inputs");
    // The inputs must be present even though the question is asked back; only the doubtful one may
    // be lacking.
    EXPECT_TRUE(inputs != nullptr && inputs->find(c.unread) == nullptr) << member(answer, "inputs");
  }
}

// A grade, superelevation or slope written as a bare number of magnitude 1 or
// more is a percentage: solved with it read so and saying so, or asked back.
struct BareGrade {
  const char* capability;
  const char* question;
  // Each input symbol with the decimal fraction expected of it: a grade typed as -3 is -0.03. A
  // word can supply the sign, as "a 2 downgrade" gives -0.02.
  std::vector<std::pair<const char*, double>> grades;
};

// Built on the first call and kept for the whole run, so both tests below read the same rows
// through the reference.
const std::vector<BareGrade>& bare_grades() {
  static const std::vector<BareGrade> rows{
      {"transport_braking_with_air_resistance",
       "Theoretical stopping distance with mass = 2000 kg, initial speed = 100 km/h, friction = 0.5, drag coefficient = "
       "0.4, frontal area = 2.6 m^2, grade = -3 and final speed = 30 km/h.",
       {{"G", -0.03}}},
      {"transport_impact_speed",
       "Impact speed with speed = 90 km/h, distance = 60 m, reaction time = 1 s, friction = 0.6 and grade = -3.",
       {{"G", -0.03}}},
      {"transport_skid_speed", "Skid mark speed with skid length = 45 m, friction = 0.5 and grade = -2.", {{"G", -0.02}}},
      {"transport_skid_speed", "skid marks 45 m long, f 0.5, on a 2 downgrade: speed?", {{"G", -0.02}}},
      {"transport_speed_reduction_distance",
       "Speed reduction braking distance with initial speed = 90 km/h, final speed = 40 km/h, friction = 0.4 and grade "
       "= 3.",
       {{"G", 0.03}}},
      {"transport_stopping_sight_distance", "stopping sight distance at 100 km/h, reaction 2.5 s, f 0.35, grade 3",
       {{"G", 0.03}}},
      {"transport_stopping_sight_distance",
       "Stopping sight distance with speed = 80 km/h, reaction time = 2.5 s, friction = 0.35 and grade = -3.",
       {{"G", -0.03}}},
      {"transport_crest_curve_length",
       "Crest vertical curve length with g1 = 3, g2 = -2 and required sight distance = 185 m.",
       {{"g1", 0.03}, {"g2", -0.02}}},
      {"transport_crest_curve_length", "crest curve length, grades +3 and -2, sight distance 185 m",
       {{"g1", 0.03}, {"g2", -0.02}}},
      {"transport_crest_curve_sight_distance",
       "Crest vertical curve sight distance with g1 = 3, g2 = -2 and curve length = 300 m.",
       {{"g1", 0.03}, {"g2", -0.02}}},
      {"transport_curve_safe_speed",
       "Maximum safe speed on a curve with curve radius = 300 m, superelevation = 6 and side friction = 0.12.",
       {{"e", 0.06}}},
      {"transport_minimum_curve_radius",
       "Minimum curve radius with speed = 100 km/h, superelevation = 8 and side friction = 0.12.", {{"e", 0.08}}},
      {"transport_sag_curve_headlight",
       "Sag curve length with entering grade = -3, leaving grade = 2 and headlight sight distance = 185 m.",
       {{"g1", -0.03}, {"g2", 0.02}}},
      {"transport_side_friction_demand",
       "Side friction demand with design speed = 25 m/s, curve radius = 250 m and superelevation rate = 6.",
       {{"e", 0.06}}},
      {"transport_simplified_curve_formula",
       "Simplified curve formula with superelevation rate = 6, side friction factor = 0.12 and curve radius = 300 m.",
       {{"e", 0.06}}},
      {"transport_train_acceleration",
       "Train acceleration with train mass = 400 t, initial speed = 0 km/h, final speed = 100 km/h, maximum tractive "
       "effort = 150 kN, power = 4000 kW, Davis coefficients A = 6 kN, B = 180 N*s/m, C = 10.368 N*s^2/m^2 and grade = "
       "1.",
       {{"G", 0.01}}},
      {"transport_train_braking_distance",
       "Train braking distance with train mass = 400 t, initial speed = 120 km/h, brake force = 320 kN, Davis "
       "coefficient A = 6 kN, Davis coefficient B = 180 N*s/m, Davis coefficient C = 10.368 N*s^2/m^2 and grade = 1.",
       {{"G", 0.01}}},
      {"transport_yellow_change_interval",
       "Yellow change interval with approach speed = 60 km/h, perception-reaction time = 1 s, deceleration rate = 3.05 "
       "m/s^2 and grade = -2.",
       {{"G", -0.02}}},
      {"transport_rollover_threshold",
       "Rollover threshold with track width = 1.8 m, height of the centre of gravity = 1.9 m, curve radius = 200 m and "
       "superelevation = 6.",
       {{"e", 0.06}}},
      {"transport_acceleration_under_power",
       "Acceleration under constant power with vehicle mass = 25000 kg, engine power = 250 kW, initial speed = 80 km/h, "
       "final speed = 70 km/h, drag coefficient = 0.6, frontal area = 8.5 m^2, rolling resistance coefficient = 0.008 "
       "and grade = 5.",
       {{"G", 0.05}}},
      {"transport_coast_down",
       "Coast down time with mass = 1800 kg, initial speed = 80 km/h, final speed = 20 km/h, drag coefficient = 0.38, "
       "frontal area = 2.5 m^2, rolling resistance = 0.015 and grade = 1.",
       {{"G", 0.01}}},
      {"transport_top_speed",
       "Top speed with mass = 1500 kg, engine power = 100 kW, drag coefficient = 0.3, frontal area = 2.2 m^2 and grade "
       "= 2.",
       {{"G", 0.02}}},
      {"transport_vehicle_resistance",
       "Vehicle resistance with mass = 20000 kg, speed = 80 km/h, drag coefficient = 0.6, frontal area = 9 m^2, rolling "
       "resistance coefficient = 0.008 and grade = 3.",
       {{"G", 0.03}}},
  };
  return rows;
}

TEST(WrittenNumbers, ABareGradeIsReadAsAPercentageAndSaidSo) {
  std::size_t solved = 0;
  std::size_t asked_back = 0;
  for (const BareGrade& row : bare_grades()) {
    const JsonValue answer = ask(row.question);
    // A row that is asked back is only counted, since there is no reading to check.
    if (member(answer, "outcome") != "SOLVED") {
      ++asked_back;
      continue;
    }
    ++solved;  // and checked below
    EXPECT_EQ(member(answer, "capability"), row.capability) << row.question;
    const JsonValue* inputs = answer.find("inputs");
    ASSERT_NE(inputs, nullptr) << row.question;
    for (const auto& [symbol, value] : row.grades) {
      const JsonValue* read = inputs->find(symbol);
      // An assertion, because the pointer is dereferenced next. It ends the whole test, so the
      // rows after a missing symbol are not tried.
      ASSERT_NE(read, nullptr) << row.question << ": " << symbol;
      EXPECT_TRUE(qv::ask::values_agree(*read, JsonValue::from_double(value), false))
          << row.question << ": " << symbol << " read " << qv::json_write(*read);
      // The message has to show the symbol with its value, and a percent sign below, so that the
      // user can see how the bare number was taken.
      EXPECT_NE(member(answer, "message").find(std::string(symbol) + " = "), std::string::npos)
          << row.question << "\n" << member(answer, "message");
    }
    EXPECT_NE(member(answer, "message").find(" %"), std::string::npos) << member(answer, "message");
  }
  std::printf("Bare grades: %zu solved, %zu asked back\n", solved, asked_back);
}

// Ties the table to the model: a new capability with such an input fails here until bare_grades
// has a row for it.
TEST(WrittenNumbers, TheGradeTableCoversEveryCapabilityWithAGradeInput) {
  std::map<std::string, bool> covered;
  for (const BareGrade& row : bare_grades()) covered[row.capability] = true;
  for (const qv::pack::Procedure& procedure : model_accessor().procedures) {
    for (const qv::pack::InputSpec& input : procedure.inputs) {
      // An input counts as a grade when its meaning contains the word "decimal", so rewording a
      // meaning can add or drop a capability from this check.
      if (input.meaning.find("decimal") == std::string::npos) continue;
      // Looking up an absent key inserts false, which is what makes the expectation fail. Cover is
      // kept by capability, so one row is enough even where it takes several grades.
      EXPECT_TRUE(covered[procedure.key]) << procedure.key << " takes " << input.symbol << " and has no row";
    }
  }
}

}  // namespace
}  // namespace transport
