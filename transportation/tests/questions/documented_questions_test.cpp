// The documented questions of the bundled model: every one compiles into a
// reader, every answered one solves with its documented inputs, reads its own
// wording back to those inputs, and reads each check variant to the values
// that the variant documents. Typed as written, each gets its documented
// outcome from the question box, and each check variant solves there.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ask/answer/answer.h"
#include "ask/index/form_compile.h"
#include "ask/index/form_match.h"
#include "ask/index/index.h"
#include "coerce/json_to_raw_input.h"
#include "engine/solve.h"
#include "json/write.h"
#include "lib/registry.h"

namespace transport {
namespace {

using qv::JsonValue;

qv::ask::TokenList trimmed(const std::string& text) {
  const qv::ask::TokenList tokens = qv::ask::tokenize_question(text);
  const auto [start, end] = qv::ask::trim_question_tokens(tokens);
  return qv::ask::clone_tokens(tokens.data() + start, end - start);
}

std::vector<qv::NamedInput> documented_inputs(const JsonValue& inputs) {
  std::vector<qv::NamedInput> out;
  for (const auto& [name, value] : *inputs.as_object()) out.emplace_back(name, qv::json_to_raw_input(value));
  return out;
}

// The inputs read through the reader, as JSON, agree with the documented ones.
void expect_reads(const qv::ask::FormReader& reader, const std::string& question, const JsonValue& documented) {
  const qv::ask::TokenList tokens = trimmed(question);
  std::optional<qv::ask::NamedInputs> read = qv::ask::match_form_reader(reader, tokens.data(), tokens.size());
  ASSERT_TRUE(read.has_value()) << question;
  ASSERT_EQ(read->size(), documented.size()) << question;
  for (const auto& [name, raw] : *read) {
    const JsonValue* expected = documented.find(name);
    ASSERT_NE(expected, nullptr) << question << ": " << name;
    EXPECT_TRUE(qv::ask::values_agree(qv::ask::raw_input_json(raw), *expected, false))
        << question << ": " << name << " read " << qv::json_write(qv::ask::raw_input_json(raw)) << ", documented "
        << qv::json_write(*expected);
  }
}

TEST(DocumentedQuestions, EachCapabilityHasItsFiveKinds) {
  // Two answered forms per capability, one refused and one unrecognised; a
  // question that asks for more input only where a capability needs more
  // than one input.
  const qv::pack::Pack& pack = model_accessor();
  std::map<std::string, std::size_t> answered;
  std::map<std::string, std::size_t> unanswered;
  for (const JsonValue& form : pack.forms) {
    const std::string outcome = qv::pack::member_text(form, "outcome");
    if (outcome == "SOLVED") ++answered[qv::pack::member_text(form, "key")];
    else ++unanswered[outcome];
  }
  std::size_t single_input = 0;
  for (const qv::pack::Procedure& procedure : pack.procedures) {
    EXPECT_EQ(answered[procedure.key], 2u) << procedure.key;
    std::size_t required = 0;
    for (const qv::pack::InputSpec& input : procedure.inputs) required += input.required;
    single_input += required == 1;
  }
  EXPECT_EQ(answered.size(), pack.procedures.size());
  EXPECT_EQ(pack.forms.size(), 382u);
  EXPECT_EQ(unanswered["UNRECOGNIZED_FORMAT"], pack.procedures.size());
  EXPECT_EQ(unanswered["INVALID_INPUT"], pack.procedures.size());
  EXPECT_EQ(unanswered["NEEDS_INPUT"], pack.procedures.size() - single_input);
  EXPECT_EQ(unanswered.size(), 3u);
}

TEST(DocumentedQuestions, AnsweredOnesSolveAndReadBack) {
  const qv::pack::Pack& pack = model_accessor();
  std::size_t slots = 0;
  for (const JsonValue& form : pack.forms) {
    std::optional<qv::ask::FormReader> reader = qv::ask::compile_documented_form(form, pack);
    ASSERT_TRUE(reader.has_value()) << qv::json_write(form);
    const std::string question = qv::pack::member_text(form, "q");
    if (reader->outcome != "SOLVED") {
      expect_reads(*reader, question, JsonValue::object());
      continue;
    }
    const JsonValue& inputs = *form.find("inputs");
    const qv::SolveResponse response = qv::solve(pack, reader->key, documented_inputs(inputs));
    EXPECT_EQ(response.outcome, "SOLVED") << question << ": " << response.message;
    expect_reads(*reader, question, inputs);
    for (const qv::ask::FormInput& input : reader->inputs) slots += std::holds_alternative<qv::ask::FormSlot>(input.value);
    if (const JsonValue* checks = form.find("checks")) {
      for (const JsonValue& check : *checks->as_array()) {
        const std::string variant = *check.find("q")->as_string();
        const JsonValue& check_inputs = *check.find("inputs");
        EXPECT_EQ(qv::solve(pack, reader->key, documented_inputs(check_inputs)).outcome, "SOLVED") << variant;
        bool changes_a_slot = false;
        for (const qv::ask::FormInput& input : reader->inputs) {
          changes_a_slot |= std::holds_alternative<qv::ask::FormSlot>(input.value) &&
                            !qv::ask::values_agree(*inputs.find(input.name), *check_inputs.find(input.name), false);
        }
        if (changes_a_slot) expect_reads(*reader, variant, check_inputs);
      }
    }
  }
  EXPECT_GT(slots, 0u);
}

std::string member_of(const JsonValue& record, const char* name) {
  const JsonValue* value = record.find(name);
  if (value == nullptr) return "<absent>";
  return value->is_string() ? *value->as_string() : qv::json_write(*value);
}

JsonValue ask(const std::string& question) { return qv::ask::answer_question(model_accessor(), question); }

// The answer to `question` solves `key` with the documented inputs.
void expect_solved_as(const JsonValue& answer, const std::string& question, const std::string& key,
                      const JsonValue& documented) {
  ASSERT_EQ(member_of(answer, "outcome"), "SOLVED") << question << "\n" << qv::json_write(answer);
  ASSERT_EQ(member_of(answer, "capability"), key) << question;
  const JsonValue* read = answer.find("inputs");
  ASSERT_TRUE(read != nullptr && read->is_object()) << question;
  EXPECT_EQ(read->size(), documented.size()) << question << "\n" << qv::json_write(*read);
  for (const auto& [name, expected] : *documented.as_object()) {
    const JsonValue* value = read->find(name);
    ASSERT_NE(value, nullptr) << question << ": " << name << " not read";
    EXPECT_TRUE(qv::ask::values_agree(*value, expected, false))
        << question << ": " << name << " read " << qv::json_write(*value) << ", documented "
        << qv::json_write(expected);
  }
}

// Each documented question is answered from its own documentation; its check
// variants may be read by any reader, but must solve with the documented values.
TEST(DocumentedQuestions, TypedAsWrittenEachGetsItsOutcome) {
  const qv::pack::Pack& pack = model_accessor();
  for (const JsonValue& form : pack.forms) {
    const std::string question = qv::pack::member_text(form, "q");
    const std::string outcome = qv::pack::member_text(form, "outcome");
    const JsonValue answer = ask(question);
    EXPECT_EQ(member_of(answer, "reading"), "form") << question;
    if (outcome != "SOLVED") {
      EXPECT_EQ(member_of(answer, "outcome"), outcome) << question << "\n" << qv::json_write(answer);
      continue;
    }
    const std::string key = qv::pack::member_text(form, "key");
    expect_solved_as(answer, question, key, *form.find("inputs"));
    const JsonValue* checks = form.find("checks");
    if (checks == nullptr) continue;  // a form without check variants
    EXPECT_LE(checks->size(), 12u) << question;
    for (const JsonValue& check : *checks->as_array()) {
      const std::string variant = *check.find("q")->as_string();
      expect_solved_as(ask(variant), variant, key, *check.find("inputs"));
    }
  }
}

TEST(DocumentedQuestions, TheIndexHoldsAReaderForEveryForm) {
  const qv::pack::Pack& pack = model_accessor();
  EXPECT_EQ(qv::ask::ask_index_for_model(pack)->form_readers.size(), pack.forms.size());
}

}  // namespace
}  // namespace transport
