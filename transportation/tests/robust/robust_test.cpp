// Bad input on the paths a user reaches: mutated questions, odd text and
// extreme input values always get an outcome code and a message, never a
// crash, a hang or an answer that is not valid JSON. The mutations are
// seeded, so every run tries the same inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ask/answer.h"
#include "ask/search.h"
#include "engine/response.h"
#include "engine/solve.h"
#include "json/read.h"
#include "json/write.h"
#include "lib/json_to_raw_input.h"
#include "lib/registry.h"

namespace transport {
namespace {

using qv::JsonValue;

const std::set<std::string>& outcome_codes() {
  static const std::set<std::string> codes = {"SOLVED",       "NEEDS_INPUT",         "INVALID_INPUT", "AMBIGUOUS",
                                              "OUT_OF_SCOPE", "UNRECOGNIZED_FORMAT", "INTERNAL_ERROR"};
  return codes;
}

// Texts that stress the reader: odd numbers, odd units, marks and scripts
// that change how a text is read, and bytes that are not UTF-8.
const std::vector<std::string>& odd_pieces() {
  static const std::vector<std::string> pieces = {
      "1e999", "-1e999", "-0", "nan", "NaN km/h", "inf", "-inf m", "1e-400", "5e-324", "1e308",
      "99999999999999999999999999", "0x1F", "1/0", "0/0", "3/4", "1 000", "1,5", "..", "=", "= =", "km/h/s",
      "°C", "degC^2", "m^999999999", "m^-0", "s^(1/2)", "kg*", "/s", "^2", "m^", "(", ")", "((((((((",
      "e\u0301\u0301\u0301", "\u202Eh/mk 001\u202C", "\u05E9\u05DC\u05D5\u05DD", "\uFEFF", "\u00A0", "\u2212" "3",
      "\xFF\xFE", "\xC3", "\xE2\x82", "\xED\xA0\x80", std::string("a\0b", 3), "\t\n\r", "\U0001F697",
      "\u0661\u0662\u0663", "１２３", "ｋｍ／ｈ"};
  return pieces;
}

std::vector<std::string> documented_questions() {
  const qv::pack::Pack& pack = model_accessor();
  std::vector<std::string> questions;
  for (const JsonValue& form : pack.forms) {
    questions.push_back(qv::pack::member_text(form, "q"));
    if (const JsonValue* checks = form.find("checks")) {
      for (const JsonValue& check : *checks->as_array()) questions.push_back(qv::pack::member_text(check, "q"));
    }
  }
  for (const qv::pack::Procedure& procedure : pack.procedures) {
    questions.insert(questions.end(), procedure.questions.begin(), procedure.questions.end());
  }
  return questions;
}

// One seeded change of a question: a word replaced by an odd piece, a piece
// inserted, the text cut at any byte, a word repeated, or two words swapped.
std::string mutate(const std::string& question, std::mt19937& random) {
  const auto pick = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(random() % n); };
  const std::vector<std::string>& pieces = odd_pieces();
  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= question.size(); ++i) {
    if (i == question.size() || question[i] == ' ') {
      words.push_back(question.substr(start, i - start));
      start = i + 1;
    }
  }
  switch (random() % 5) {
    case 0: words[pick(words.size())] = pieces[pick(pieces.size())]; break;
    case 1: words.insert(words.begin() + pick(words.size() + 1), pieces[pick(pieces.size())]); break;
    case 2: return question.substr(0, pick(question.size() + 1));
    case 3: words.insert(words.begin() + pick(words.size() + 1), words[pick(words.size())]); break;
    default: std::swap(words[pick(words.size())], words[pick(words.size())]); break;
  }
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

// Long and many-word texts at and around the limits.
std::vector<std::string> long_questions() {
  std::vector<std::string> out;
  for (std::size_t length : {1999u, 2000u, 2001u}) out.push_back(std::string(length, '9'));
  for (std::size_t words : {399u, 400u, 401u}) {
    std::string text;
    for (std::size_t k = 0; k < words; ++k) text += k % 2 ? "= " : "v ";
    out.push_back(text);
  }
  std::string speeds = "Braking distance with";
  while (speeds.size() < 1990) speeds += " speed = 1 km/h and";
  out.push_back(speeds);
  out.push_back("Braking distance with speed = " + std::string(1900, '1') + " km/h and deceleration = 3.4 m/s^2.");
  out.push_back("Braking distance with speed = 0." + std::string(1900, '0') + "1 km/h and deceleration = 3 m/s^2.");
  std::string marks = "Braking distance";
  for (int k = 0; k < 900; ++k) marks += "\u0301";
  out.push_back(marks);
  return out;
}

void expect_valid_answer(const std::string& question) {
  const qv::pack::Pack& pack = model_accessor();
  const JsonValue answer = qv::ask::answer_question(pack, question);
  const std::string searched = qv::ask::search_capabilities(pack, question, 10);
  const std::string written = qv::json_write(answer);
  ASSERT_TRUE(qv::json_read(written).ok()) << question << "\n" << written;
  ASSERT_TRUE(qv::json_read(searched).ok()) << question << "\n" << searched;
  const JsonValue* outcome = answer.find("outcome");
  ASSERT_TRUE(outcome != nullptr && outcome->is_string()) << question << "\n" << written;
  EXPECT_TRUE(outcome_codes().count(*outcome->as_string())) << question << "\n" << written;
  const JsonValue* message = answer.find("message");
  ASSERT_TRUE(message != nullptr && message->is_string() && !message->as_string()->empty()) << question;
  // A result that overflows fails the result check; anything else internal is a defect.
  if (*outcome->as_string() == "INTERNAL_ERROR") {
    EXPECT_EQ(*message->as_string(), qv::kCheckFailedMessage) << question << "\n" << written;
  }
}

TEST(BadInput, MutatedAndOddQuestionsGetAnAnswer) {
  std::mt19937 random(20261212);
  std::vector<std::string> questions = long_questions();
  for (const std::string& piece : odd_pieces()) {
    questions.push_back(piece);
    questions.push_back("Braking distance with speed = " + piece + " km/h and deceleration = 3.4 m/s^2.");
    questions.push_back("What is the braking distance with v = 100 " + piece + " and a = 3.4 m/s^2?");
  }
  const std::vector<std::string> documented = documented_questions();
  // Every third documented question, so the whole run stays short under the sanitizers.
  for (std::size_t k = 0; k < documented.size(); k += 3) questions.push_back(mutate(documented[k], random));
  for (const std::string& question : questions) {
    expect_valid_answer(question);
    if (HasFatalFailure()) return;
  }
}

// Values a request may carry for any input, numbers or lists.
std::vector<JsonValue> extreme_values() {
  const auto read = [](const char* text) { return qv::json_read(text).value; };
  std::vector<JsonValue> values = {
      read("0"), read("-0"), read("-0.0"), read("1e-308"), read("5e-324"), read("1e308"), read("-1e308"),
      read("1e999"), read("99999999999999999999999999999"), read("-9223372036854775808"), read("\"inf\""),
      read("\"-inf m\""), read("\"nan\""), read("\"1e999 m\""), read("\"\""), read("\"3 parsecs\""),
      read("\"km/h/s\""), read("\"word\""), read("null"), read("true"), read("[]"), read("{}"), read("[[]]"),
      read("[[1,2],[3]]"), read("[[1,2,3],[4,5],[6]]"), read("[[0,1],[1,1],[0,1],[1,0]]"),
      read("[[\"a\",\"a\",1],[\"a\",\"b\",1],[\"a\",\"b\",1]]"), read("[-1,0,1e308]"), read("[\"x\", null, []]"),
      read("{\"a\":{\"a\":1}}")};
  JsonValue many = JsonValue::array();
  for (int k = 0; k < 10000; ++k) many.as_array()->push_back(JsonValue::from_int(k % 7));
  values.push_back(many);
  return values;
}

// Answers that still report an engine defect; lower it as procedures learn to refuse.
constexpr long kKnownDefectAnswers = 6;

// Each input of a documented solved question replaced by each extreme value.
// A result that overflows may fail the result check; the answers that report
// an engine defect are listed (they are faults of the procedure's arithmetic
// at extreme magnitudes, to be turned into refusals one by one).
TEST(BadInput, ExtremeInputValuesGetAnOutcome) {
  const qv::pack::Pack& pack = model_accessor();
  const std::vector<JsonValue> extremes = extreme_values();
  std::set<std::string> done;
  std::string internal_errors;
  for (const JsonValue& form : pack.forms) {
    const std::string key = qv::pack::member_text(form, "key");
    if (qv::pack::member_text(form, "outcome") != "SOLVED" || !done.insert(key).second) continue;
    const JsonValue& documented = *form.find("inputs");
    for (const auto& [name, unused] : *documented.as_object()) {
      for (const JsonValue& extreme : extremes) {
        std::vector<qv::NamedInput> inputs;
        for (const auto& [other, value] : *documented.as_object()) {
          inputs.emplace_back(other, qv::json_to_raw_input(other == name ? extreme : value));
        }
        const qv::SolveResponse response = qv::solve(pack, key, inputs);
        EXPECT_TRUE(outcome_codes().count(response.outcome)) << key << " " << name << " = " << qv::json_write(extreme);
        EXPECT_FALSE(response.message.empty() && response.outcome != "SOLVED") << key << " " << name;
        if (response.outcome == "INTERNAL_ERROR" && response.message != qv::kCheckFailedMessage) {
          std::string shown = qv::json_write(extreme);
          if (shown.size() > 60) shown = shown.substr(0, 60) + "...";
          internal_errors += key + " " + name + " = " + shown + ": " + response.message + "\n";
        }
      }
    }
  }
  EXPECT_EQ(done.size(), pack.procedures.size());
  EXPECT_LE(std::count(internal_errors.begin(), internal_errors.end(), '\n'), kKnownDefectAnswers) << internal_errors;
}

// Documented inputs with one value replaced, where the arithmetic once divided by zero.
TEST(BadInput, ExtremeMagnitudesAreRefusedWithAMessage) {
  const qv::pack::Pack& pack = model_accessor();
  const struct {
    const char* key;
    const char* name;
    double value;
    const char* message;
  } cases[] = {
      {"transport_yaw_natural_frequency", "u", 1e-308, "m Iz u^2 is too small to compute the natural frequency"},
      {"transport_yaw_natural_frequency", "u", 5e-324, "m Iz u^2 is too small to compute the natural frequency"},
      {"transport_steady_state_cornering", "u", 5e-324, "the yaw rate is too small to compute the turn radius"},
      {"transport_steady_state_cornering", "u", 1e308, "the yaw rate is too small to compute the turn radius"},
      {"transport_steady_state_cornering", "C_f", 1e-308, "the yaw rate is too small to compute the turn radius"},
      {"transport_greenshields_speed_at_flow", "vf", 5e-324, "vf kj is too small to compute the capacity"},
  };
  for (const auto& c : cases) {
    const JsonValue* documented = nullptr;
    for (const JsonValue& form : pack.forms) {
      if (qv::pack::member_text(form, "key") == c.key && qv::pack::member_text(form, "outcome") == "SOLVED") {
        documented = form.find("inputs");
        break;
      }
    }
    ASSERT_NE(documented, nullptr) << c.key;
    std::vector<qv::NamedInput> inputs;
    for (const auto& [name, value] : *documented->as_object()) {
      inputs.emplace_back(name, name == c.name ? qv::raw_float(c.value) : qv::json_to_raw_input(value));
    }
    const qv::SolveResponse response = qv::solve(pack, c.key, inputs);
    EXPECT_EQ(response.outcome, "INVALID_INPUT") << c.key << " " << c.name << " = " << c.value;
    EXPECT_NE(response.message.find(c.message), std::string::npos) << c.key << ": " << response.message;
  }
}

}  // namespace
}  // namespace transport
