// The example questions of README.md, read from its ```questions block and
// asked here, so the README cannot promise an answer the program does not
// give. Each example is a question line followed by an indented answer line:
//
//     OUTCOME · capability name · detail
//
// The name is left out where no capability is read. The detail of a SOLVED
// answer is the asked result with its value as shown ("d = 113.5 m",
// "P = [0.306, 0.557]", "route = A-C-D"): that result must lead the answer and
// round to the written digits in the written unit. Any other detail is a
// quoted part of the message ("it needs: v").
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ask_support.h"
#include "json/write.h"
#include "text/text_util.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;
using question_tests::split_on;

struct ReadmeExample {
  std::string question;
  std::string outcome;
  std::string name;    // empty: no capability is read
  std::string detail;  // "symbol = value unit", or a quoted part of the message
};

std::string trimmed(const std::string& text) { return std::string(qv::trim_white_space(text)); }

// The examples of the README's questions block; a malformed line fails the test.
std::vector<ReadmeExample> readme_examples(const std::string& path) {
  std::ifstream in(path);
  if (!in) ADD_FAILURE() << "cannot open " << path;
  std::vector<ReadmeExample> examples;
  bool inside = false;
  std::string line;
  while (std::getline(in, line)) {
    if (!inside) {
      inside = line == "```questions";
      continue;
    }
    if (line.rfind("```", 0) == 0) break;
    if (trimmed(line).empty()) continue;
    if (line.front() != ' ') {
      examples.push_back(ReadmeExample{line, "", "", ""});
      continue;
    }
    if (examples.empty() || !examples.back().outcome.empty()) {
      ADD_FAILURE() << "an answer line without its question: " << line;
      continue;
    }
    std::vector<std::string> fields = split_on(trimmed(line), " · ");
    if (fields.size() > 3) ADD_FAILURE() << "more than three fields: " << line;
    fields.resize(3);
    examples.back().outcome = fields[0];
    // A quoted message part may stand second where no capability is read.
    if (fields[1].front() == '"') std::swap(fields[1], fields[2]);
    examples.back().name = fields[1];
    examples.back().detail = fields[2];
  }
  for (const ReadmeExample& example : examples) {
    if (example.outcome.empty()) ADD_FAILURE() << "a question without its answer line: " << example.question;
  }
  return examples;
}

// The digits after the point of a written number ("113.5": 1).
int decimals(const std::string& number) {
  const std::size_t point = number.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1);
}

// Whether `shown` is `value` rounded to the digits written.
bool rounds_to(const JsonValue& value, const std::string& shown) {
  const std::optional<double> x = value.as_double();
  if (!x) return false;
  const double written = std::stod(shown);
  return std::fabs(*x - written) <= 0.5 * std::pow(10.0, -decimals(shown)) * (1 + 1e-9);
}

// Whether the answer's value is the written one: a number, a list of numbers or a text.
bool shows_as(const JsonValue& value, const std::string& written) {
  if (written.front() == '[') {
    const qv::JsonArray* items = value.as_array();
    const std::vector<std::string> parts = split_on(written.substr(1, written.size() - 2), ", ");
    if (items == nullptr || items->size() != parts.size()) return false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (!rounds_to((*items)[i], parts[i])) return false;
    }
    return true;
  }
  if (value.is_string()) return *value.as_string() == written;
  return rounds_to(value, written);
}

// The SOLVED detail "d = 113.5 m" checked against the answer's leading result.
void expect_leading_result(const ReadmeExample& example, const JsonValue& answer) {
  const std::size_t eq = example.detail.find(" = ");
  ASSERT_NE(eq, std::string::npos) << "a SOLVED example states its result as 'symbol = value': " << example.detail;
  const std::string symbol = example.detail.substr(0, eq);
  std::string written = example.detail.substr(eq + 3);
  std::string unit;
  if (written.front() != '[') {
    const std::size_t space = written.find(' ');
    if (space != std::string::npos) {
      unit = written.substr(space + 1);
      written.resize(space);
    }
  }
  EXPECT_EQ(member(answer, "target"), symbol) << example.question;
  const JsonValue* solved = answer.find("answer");
  const JsonValue* values = solved != nullptr ? solved->find("values") : nullptr;
  ASSERT_TRUE(values != nullptr && values->as_array() != nullptr && !values->as_array()->empty()) << example.question;
  const qv::JsonArray& lead = *values->as_array()->front().as_array();  // [name, value, unit]
  EXPECT_EQ(*lead[0].as_string(), symbol) << example.question << ": the asked result leads";
  EXPECT_TRUE(shows_as(lead[1], written)) << example.question << ": " << qv::json_write(lead[1]) << ", written "
                                          << written;
  EXPECT_EQ(*lead[2].as_string(), unit) << example.question;
}

TEST(ReadmeExamples, EveryExampleQuestionIsAnsweredAsTheReadmeSays) {
  const std::vector<ReadmeExample> examples = readme_examples(TORVYN_README_PATH);
  ASSERT_GE(examples.size(), 5u) << "README.md has no ```questions block of examples";
  for (const ReadmeExample& example : examples) {
    const JsonValue answer = ask(example.question);
    EXPECT_EQ(member(answer, "outcome"), example.outcome) << example.question << "\n" << member(answer, "message");
    EXPECT_EQ(member(answer, "name"), example.name.empty() ? "<absent>" : example.name) << example.question;
    if (example.outcome == "SOLVED") {
      expect_leading_result(example, answer);
    } else if (!example.detail.empty()) {
      const std::string quoted = example.detail.substr(1, example.detail.size() - 2);
      EXPECT_TRUE(member(answer, "message").find(quoted) != std::string::npos)
          << example.question << ": the message '" << member(answer, "message") << "' does not say '" << quoted << "'";
    }
  }
}

}  // namespace
}  // namespace transport
