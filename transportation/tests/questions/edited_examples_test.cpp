// A new user copies a capability's example question, changes its numbers and
// asks. Every answered documented question, with every number scaled by 0.9
// and by 1.1 (whole numbers kept whole), must be read by its own template:
// SOLVED as its capability with the new values, or refused by its form with
// INVALID_INPUT where a new value breaks an input's rule. And every input of
// an answered documented question is a slot of its template, never a literal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "ask/index/form_compile.h"
#include "ask/index/form_match.h"
#include "json/write.h"
#include "lib/registry.h"
#include "ask_support.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;

using question_tests::is_digit;
using question_tests::is_name_char;

std::string number_text(double x, bool whole) {
  if (whole) return std::to_string(static_cast<long long>(std::llround(x)));
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", x);
  return text;
}

struct Scaled {
  std::string question;
  std::vector<double> ratios;  // new over old, for every number that changed
};

// Every stated number scaled; exponents ("m/s^2"), parts of names ("l_f") and
// node names of road lists ("1-2 4") stay as they are.
Scaled scale_numbers(const std::string& text, double factor) {
  Scaled out;
  std::size_t i = 0;
  while (i < text.size()) {
    const bool sign = (text[i] == '-' || text[i] == '+') && i + 1 < text.size() && is_digit(text[i + 1]);
    const bool starts = (is_digit(text[i]) || sign) && (i == 0 || !is_name_char(text[i - 1])) &&
                        (i == 0 || (text[i - 1] != '^' && text[i - 1] != '.'));
    if (!starts) {
      out.question += text[i++];
      continue;
    }
    std::size_t end = i + (sign ? 1 : 0);
    bool whole = true;
    while (end < text.size() && (is_digit(text[end]) || (text[end] == '.' && end + 1 < text.size() &&
                                                         is_digit(text[end + 1])))) {
      whole = whole && text[end] != '.';
      ++end;
    }
    const bool node_name = (end + 1 < text.size() && text[end] == '-' && is_name_char(text[end + 1])) ||
                           (!sign && i >= 2 && text[i - 1] == '-' && is_name_char(text[i - 2]));
    const std::string written = text.substr(i, end - i);
    if (node_name) {
      out.question += written;
      i = end;
      continue;
    }
    const double old_value = std::stod(written);
    const double new_value = whole ? static_cast<double>(std::llround(old_value * factor)) : old_value * factor;
    const std::string replaced = number_text(new_value, whole);
    out.question += replaced;
    if (old_value != 0.0) out.ratios.push_back(std::stod(replaced) / old_value);
    i = end;
  }
  return out;
}

// The numbers of a read value, in order: numbers, lists, and the numbers
// written inside texts ("440 veh/h", "A-B 4.4, ...").
void collect_numbers(const JsonValue& value, std::vector<double>& out) {
  if (std::optional<double> x = qv::ask::finite_json_number(value)) {
    out.push_back(*x);
  } else if (const std::string* text = value.as_string()) {
    for (const qv::ask::Token& token : qv::ask::tokenize_question(*text)) {
      if (token.kind == qv::ask::TokenKind::Number) out.push_back(token.number);
      if (token.kind != qv::ask::TokenKind::List) continue;
      if (std::optional<qv::JsonArray> list = qv::ask::parse_number_list(token.text)) {
        collect_numbers(JsonValue::array(std::move(*list)), out);
      }
    }
  } else if (const qv::JsonArray* items = value.as_array()) {
    for (const JsonValue& item : *items) collect_numbers(item, out);
  }
}

bool scaled_by_one_of(double old_value, double new_value, const std::vector<double>& ratios) {
  if (old_value == 0.0) return new_value == 0.0;
  for (double r : ratios) {
    if (std::fabs(new_value - old_value * r) <= 1e-6 * std::fabs(old_value * r)) return true;
  }
  return std::fabs(new_value - old_value) <= 1e-9 * std::fabs(old_value);  // a value the edit left alone
}

// Empty when the edited question was read right, else what went wrong.
std::string judge(const std::string& key, const JsonValue& original, const Scaled& scaled, const JsonValue& answer) {
  const std::string outcome = member(answer, "outcome");
  if (member(answer, "reading") != "form") return "not read by its template: " + outcome + ": " + member(answer, "message");
  if (member(answer, "capability") != key) return "read as " + member(answer, "capability");
  if (outcome == "INVALID_INPUT") return "";
  if (outcome != "SOLVED") return outcome + ": " + member(answer, "message");
  const JsonValue& before = *original.find("inputs");
  const JsonValue& after = *answer.find("inputs");
  if (before.size() != after.size()) return "read other inputs: " + qv::json_write(after);
  for (const auto& [name, old_value] : *before.as_object()) {
    const JsonValue* new_value = after.find(name);
    if (new_value == nullptr) return "did not read " + name;
    std::vector<double> old_numbers;
    std::vector<double> new_numbers;
    collect_numbers(old_value, old_numbers);
    collect_numbers(*new_value, new_numbers);
    bool same = old_numbers.size() == new_numbers.size();
    for (std::size_t k = 0; same && k < old_numbers.size(); ++k) {
      same = scaled_by_one_of(old_numbers[k], new_numbers[k], scaled.ratios);
    }
    if (!same) return name + " read as " + qv::json_write(*new_value) + ", was " + qv::json_write(old_value);
  }
  return "";
}

TEST(EditedExamples, EveryAnsweredExampleTakesOtherNumbers) {
  const qv::pack::Pack& pack = model_accessor();
  std::size_t asked = 0;
  std::size_t solved = 0;
  for (const JsonValue& form : pack.forms) {
    if (qv::pack::member_text(form, "outcome") != "SOLVED") continue;
    const std::string key = qv::pack::member_text(form, "key");
    const std::string question = qv::pack::member_text(form, "q");
    const JsonValue original = ask(question);
    ASSERT_EQ(member(original, "outcome"), "SOLVED") << question;
    for (double factor : {0.9, 1.1}) {
      const Scaled scaled = scale_numbers(question, factor);
      ASSERT_NE(scaled.question, question) << "no number to scale: " << question;
      const JsonValue answer = ask(scaled.question);
      ++asked;
      solved += member(answer, "outcome") == "SOLVED";
      EXPECT_EQ(judge(key, original, scaled, answer), "") << scaled.question;
    }
  }
  EXPECT_EQ(asked, 308u);
  std::printf("Edited examples solved: %zu of %zu (the rest refused by their own form)\n", solved, asked);
}

TEST(EditedExamples, EveryInputOfAnAnsweredExampleIsASlot) {
  const qv::pack::Pack& pack = model_accessor();
  for (const JsonValue& form : pack.forms) {
    std::optional<qv::ask::FormReader> reader = qv::ask::compile_documented_form(form, pack);
    ASSERT_TRUE(reader.has_value());
    if (reader->outcome != "SOLVED") continue;
    std::set<std::size_t> slot_positions;
    for (const qv::ask::FormInput& input : reader->inputs) {
      const auto* slot = std::get_if<qv::ask::FormSlot>(&input.value);
      EXPECT_NE(slot, nullptr) << "no slot found for " << input.name << " in: " << qv::pack::member_text(form, "q");
      if (slot != nullptr) slot_positions.insert(slot->position);
    }
    // Nor is any stated number or list left a literal of the template.
    const qv::ask::TokenList& tokens = reader->template_tokens;
    for (std::size_t p = 0; p < tokens.size(); ++p) {
      const bool value = tokens[p].kind == qv::ask::TokenKind::Number || tokens[p].kind == qv::ask::TokenKind::List;
      if (value && (p == 0 || tokens[p - 1].text != "^")) {
        EXPECT_EQ(slot_positions.count(p), 1u)
            << tokens[p].text << " is no slot in: " << qv::pack::member_text(form, "q");
      }
    }
  }
}

}  // namespace
}  // namespace transport
