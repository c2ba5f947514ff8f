// A value its writer takes back never reaches the form. The correction is
// read in its place, or the question is asked back and the form holds
// neither value. Judged on the answer's "inputs", which prefill the form the
// user computes from, and not only on its outcome.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ask_support.h"
#include "json/write.h"
#include "pack/pack.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;
using question_tests::stated_numbers;
using question_tests::WrittenNumber;

using question_tests::input_of;

// How a writer takes a value back: the text written right after the earlier
// value, with the later one in place of "{}".
struct CorrectionForm {
  const char* written;
  bool read;  // read at the correction; otherwise it may as well be asked back
};

constexpr CorrectionForm kForms[] = {
    {" (sorry, {})", true},        {", I mean {}", true},        {" (correction: {})", true},
    {", make that {}", true},      {" - scratch that, {}", true}, {" (typo, {})", true},
    {", oops, {}", true},          {" (I meant {})", true},      {", corrected: {}", true},
    {", actually {}", false},      {", should be {}", false},    {" (actually {})", false},
    {", or rather {}", false},     {", no wait, {}", false},     {" - no, {}", true},
    {", er, {}", false},           {", well {}", false},         {", make it {}", true},
};

std::string filled(const char* form, const std::string& value) {
  std::string text = form;
  return text.replace(text.find("{}"), 2, value);
}

// Every form of correction written after a speed: never the speed taken back
// in the form; where read, the later one with the other value as stated.
TEST(TakenBackValues, EveryFormOfCorrectionKeepsTheEarlierValueOutOfTheForm) {
  for (const CorrectionForm& form : kForms) {
    for (const char* later : {"110 km/h", "110"}) {
      const std::string question =
          "Braking distance with speed = 100 km/h" + filled(form.written, later) + " and deceleration 3.4 m/s\u00B2";
      const JsonValue answer = ask(question);
      EXPECT_NE(input_of(answer, "v"), "\"100 km/h\"") << question << "\n" << member(answer, "message");
      if (member(answer, "outcome") == "SOLVED") {
        EXPECT_EQ(member(answer, "inputs"), R"({"v":"110 km/h","a":"3.4 m/s²"})") << question;
      } else {
        EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << question;
        EXPECT_EQ(input_of(answer, "a"), "\"3.4 m/s²\"") << question;
      }
      if (form.read && std::string(later) == "110 km/h") {
        EXPECT_EQ(member(answer, "outcome"), "SOLVED") << question << "\n" << member(answer, "message");
      }
    }
  }
}

// The same for other kinds of values, and a value taken back inside its
// bracket ("(was ...)"): the form holds the value that stands.
TEST(TakenBackValues, OtherKindsOfValuesKeepTheEarlierValueOutOfTheForm) {
  struct Case {
    const char* question;
    const char* symbol;
    const char* earlier;  // as the inputs would write it
    const char* later;    // when solved
  };
  const Case cases[] = {
      {"Braking distance with speed = 100 km/h, actually 110 km/h, and deceleration 3.4 m/s\u00B2", "v",
       "\"100 km/h\"", "\"110 km/h\""},
      {"Skid marks 42 m, actually 46 m, friction 0.5. Speed?", "d", "\"42 m\"", "\"46 m\""},
      {"Skid marks 42 m, friction 0.5, actually 0.45. Speed?", "f", "0.5", "0.45"},
      {"Skid marks 42 m, friction 0.5 (no wait, 0.45). Speed?", "f", "0.5", "0.45"},
      {"Stopping sight distance at 80 km/h, reaction time 2.5 s, friction 0.35, grade 3 %, actually 4 %", "G",
       "0.03", "0.04"},
      {"M/M/1 queue: arrivals 900 veh/h, or rather 960 veh/h, service rate 1200 veh/h. Mean queue length?", "lam",
       "\"900 veh/h\"", "\"960 veh/h\""},
      {"Toll plaza with 4 booths, actually 5 booths, arrivals 1500 veh/h, each booth serves 360 veh/h. M/M/c mean "
       "wait in the queue?",
       "c", "4", "5"},
      {"Braking distance at 80 km/h (was 70 km/h in the draft), deceleration 4 m/s\u00B2.", "v", "\"70 km/h\"",
       "\"80 km/h\""},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    const std::string held = input_of(answer, c.symbol);
    EXPECT_NE(held, c.earlier) << c.question << "\n" << member(answer, "message");
    if (member(answer, "outcome") == "SOLVED") {
      EXPECT_EQ(held, c.later) << c.question;
    } else {
      EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << c.question;
    }
  }
}

// "emax is 8%, not 6", "Friday was 35 not 38": a later value with "not"
// and the value it replaces, written earlier once, takes that one back, in a
// list too; where the replaced value was not written, or twice, nothing is
// taken back and the question is asked back.
TEST(TakenBackValues, AValueAndNotTheOneItReplacesTakesThatOneBack) {
  struct Case {
    const char* question;
    const char* symbol;
    const char* held;
  };
  const Case cases[] = {
      {"design speed 80 km/h, e 6%, f 0.14. Edit: emax is 8%, not 6. minimum radius?", "e", "0.08"},
      {"g1 +4%, g2 -3%, SSD 185 m; wait, g2 is -2% not -3%. crest length needed?", "g2", "-0.02"},
      {"Travel times Mon–Fri (min): 24, 26, 31, 25, 38 — correction, Friday was 35 not 38. Free-flow time 20 min. "
       "Planning time index?",
       "times", "[24,26,31,25,35]"},
      {"grades -2.5% into +2%, headlight sight distance 110 m; no, make it 140 m. sag length?", "S", "\"140 m\""},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << member(answer, "message");
    EXPECT_EQ(input_of(answer, c.symbol), c.held) << c.question;
  }
  for (const char* question : {"Skid marks 42 m, friction 0.5, not 0.6. Speed?",
                               "Skid marks 42 m, friction 0.6, wet 0.6; it is 0.5 not 0.6. Speed?"}) {
    EXPECT_NE(member(ask(question), "outcome"), "SOLVED") << question;
  }
}

// "4 m/s\u00B2... sorry, 3.5 m/s\u00B2": an ellipsis trails its sentence off and
// ends none, so the correction after it takes back the nearest value of its
// kind before it, as within a sentence. A full stop still ends the sentence,
// and a correction after it that names no value is asked back.
TEST(TakenBackValues, ACorrectionAfterAnEllipsisTakesBackTheValueBeforeIt) {
  struct Case {
    const char* question;
    const char* symbol;
    const char* held;
  };
  const Case cases[] = {
      {"Bus at 60 km/h, deceleration 4 m/s\u00B2... sorry, I meant 3.5 m/s\u00B2. Braking distance?", "a",
       "\"3.5 m/s\u00B2\""},
      {"Bus at 60 km/h, deceleration 4 m/s\u00B2 \u2026 sorry, I meant 3.5 m/s\u00B2. Braking distance?", "a",
       "\"3.5 m/s\u00B2\""},
      {"g1 +2%, g2 -4%, S 100 m... make that S = 150 m. Minimum crest curve length?", "S", "\"150 m\""},
      {"80 km/h, reaction 2.5 s, decel 3.4 m/s\u00B2, grade -3%... sorry, it's -5% on that stretch. Stopping sight "
       "distance?",
       "G", "-0.05"},
      {"leader brakes at 7 m/s\u00B2, I brake at 5 m/s\u00B2, reaction 1.5 s, both at 90 km/h... scratch that, my "
       "reaction time is 0.9 s. safe gap?",
       "t_r", "\"0.9 s\""},
  };
  for (const Case& c : cases) {
    const JsonValue answer = ask(c.question);
    EXPECT_EQ(member(answer, "outcome"), "SOLVED") << c.question << "\n" << member(answer, "message");
    EXPECT_EQ(input_of(answer, c.symbol), c.held) << c.question;
  }
  const char* question = "Track 2.0 m, CG 1.6 m, radius 50 m. Sorry, I meant 1.8 m. Rollover speed?";
  const JsonValue answer = ask(question);
  EXPECT_NE(member(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
  EXPECT_EQ(input_of(answer, "R"), "<absent>") << question;
}

// A variant of each solved documented question that takes one of its values
// back, in each form in turn: the value taken back is never in the form.
TEST(TakenBackValues, DocumentedQuestionsNeverKeepAValueTakenBack) {
  const qv::pack::Pack& pack = model_accessor();
  struct Counts {
    std::size_t read = 0;
    std::size_t asked_back = 0;
    std::size_t kept = 0;
  };
  std::map<std::string, Counts> counts;
  std::size_t turn = 0;
  for (const JsonValue& form : pack.forms) {
    if (qv::pack::member_text(form, "outcome") != "SOLVED") continue;
    const std::string question = qv::pack::member_text(form, "q");
    const JsonValue& documented = *form.find("inputs");
    // A number whose documented value is written with its unit ("100 km/h"),
    // or a bare number documented as itself; once in the question.
    struct Target {
      WrittenNumber number;
      std::string name;
      std::string value;  // as the inputs write it
      std::size_t end = 0;
    };
    std::vector<Target> targets;
    for (const WrittenNumber& number : stated_numbers(question)) {
      const std::string digits = question.substr(number.at, number.length);
      if (question.find(digits) != number.at || question.find(digits, number.at + 1) != std::string::npos) continue;
      for (const auto& [name, value] : *documented.as_object()) {
        if (value.is_string() && value.as_string()->rfind(digits + " ", 0) == 0 &&
            question.compare(number.at, value.as_string()->size(), *value.as_string()) == 0) {
          targets.push_back({number, name, qv::json_write(value), number.at + value.as_string()->size()});
        } else if (value.is_number() && qv::json_write(value) == digits) {
          targets.push_back({number, name, qv::json_write(value), number.at + number.length});
        }
      }
    }
    if (targets.empty()) continue;
    for (const CorrectionForm& correction : kForms) {
      const Target& target = targets[turn++ % targets.size()];
      // The later value: one more in its first digit, the unit as written.
      std::string later = question.substr(target.number.at, target.end - target.number.at);
      later[0] = later[0] == '9' ? '8' : static_cast<char>(later[0] + 1);
      const std::string variant =
          question.substr(0, target.end) + filled(correction.written, later) + question.substr(target.end);
      const JsonValue answer = ask(variant);
      Counts& count = counts[correction.written];
      if (input_of(answer, target.name) == target.value) {
        ++count.kept;
        ADD_FAILURE() << variant << "\nkeeps " << target.name << " = " << target.value << "\n"
                      << member(answer, "inputs");
      } else {
        ++(member(answer, "outcome") == "SOLVED" ? count.read : count.asked_back);
      }
    }
  }
  std::size_t variants = 0;
  for (const auto& [form, count] : counts) {
    std::printf("%-22s read at the correction %4zu, asked back %4zu, taken-back value in the form %zu\n", form.c_str(),
                count.read, count.asked_back, count.kept);
    variants += count.read + count.asked_back + count.kept;
  }
  EXPECT_GT(variants, 1000u);
}

}  // namespace
}  // namespace transport
