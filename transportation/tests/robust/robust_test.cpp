// Bad input on the paths a user reaches: mutated questions and odd text
// always get an outcome code and a message, never a crash, a hang or an
// answer that is not valid JSON. The mutations are seeded, so every run
// tries the same inputs. Extreme input values: extreme_inputs_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ask/answer/answer.h"
#include "ask/index/search.h"
#include "json/read.h"
#include "json/write.h"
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
  EXPECT_NE(*outcome->as_string(), "INTERNAL_ERROR") << question << "\n" << written;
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

// A list of links that ends with its separator once read past the last token.
TEST(BadInput, ALinkListEndingInASeparatorGetsAnAnswer) {
  for (const char* question : {"shortest path from A to C: A-B 4 km, B-C 3 km,", "A-B 4 km, B-C 3 km;",
                               "(a) A-B 4 km, (b) B-C 3 km, (c)"}) {
    expect_valid_answer(question);
  }
}

}  // namespace
}  // namespace transport
