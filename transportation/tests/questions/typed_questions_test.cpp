// Questions written the way a new user types them (typed_questions.tsv): terse
// notes, full sentences, symbols, imperial and traffic units, values before or
// after their names. No question may be answered SOLVED with a wrong
// capability, wrong values or a wrong asked output; the share read right is
// printed. Rows whose capability is "-" must not compute.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ask/answer/answer.h"
#include "ask_support.h"
#include "ask/index/form_match.h"
#include "ask/reader/target.h"
#include "engine/solve.h"
#include "json/read.h"
#include "json/write.h"
#include "lib/registry.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::blind_working_tables;
using question_tests::load_questions;
using question_tests::close;
using question_tests::solved_si_value;
using question_tests::TypedQuestion;

// TORVYN_QUESTION_SET names another table of the same format, to measure a
// set of questions that no reader was tuned on.
const char* other_question_set() { return std::getenv("TORVYN_QUESTION_SET"); }


std::string member_text(const JsonValue& record, const char* name) {
  const JsonValue* value = record.find(name);
  if (value == nullptr) return "<absent>";
  return value->is_string() ? *value->as_string() : qv::json_write(*value);
}

// One quantity in two units (v and v_kmh) answers the same question.
bool same_quantity(const std::string& key, const std::string& a, const std::string& b) {
  const qv::pack::Procedure* procedure = qv::pack::find_procedure(model_accessor().procedures, key);
  const qv::pack::OutputSpec* first = nullptr;
  const qv::pack::OutputSpec* second = nullptr;
  for (const qv::pack::OutputSpec& output : procedure->outputs) {
    if (output.symbol == a) first = &output;
    if (output.symbol == b) second = &output;
  }
  return first != nullptr && second != nullptr && qv::ask::same_quantity(*first, *second);
}

// Whether the solve of the row's own inputs gives every result the answer
// gives, each alike: an optional input read at the value it has unread
// ("level road", a grade of 0) answers the same question.
bool gives_the_rows_results(const TypedQuestion& row, const JsonValue& answer) {
  const qv::pack::Pack& pack = model_accessor();
  const qv::pack::Procedure* procedure = qv::pack::find_procedure(pack.procedures, row.key);
  std::vector<qv::NamedInput> inputs;
  for (const auto& [name, text] : row.inputs) inputs.emplace_back(name, question_tests::raw_from_si(*procedure, name, text));
  const qv::SolveResponse own = qv::solve(pack, row.key, inputs);
  const JsonValue* solved = answer.find("answer");
  const JsonValue* values = solved != nullptr ? solved->find("values") : nullptr;
  if (own.outcome != "SOLVED" || values == nullptr || values->as_array()->size() != own.values.size()) return false;
  for (const JsonValue& listed : *values->as_array()) {  // the asked result first, so matched by name
    const qv::JsonArray& item = *listed.as_array();
    const auto same = std::find_if(own.values.begin(), own.values.end(),
                                   [&](const qv::OutputValue& value) { return value.name == *item[0].as_string(); });
    if (same == own.values.end() || !qv::ask::values_agree(item[1], same->value, false)) return false;
  }
  return true;
}

// "each takes 30 s": a list of one value is that value for every item, as a
// list input reads it, so [30] and [30, 30, 30] are one input.
bool one_for_all(const JsonValue& a, const JsonValue& b) {
  const qv::JsonArray* x = a.as_array();
  const qv::JsonArray* y = b.as_array();
  if (x == nullptr || y == nullptr || x->empty() || y->empty() || (x->size() != 1 && y->size() != 1)) return false;
  const qv::JsonArray& many = x->size() == 1 ? *y : *x;
  const JsonValue& one = x->size() == 1 ? x->front() : y->front();
  return std::all_of(many.begin(), many.end(), [&](const JsonValue& item) { return qv::ask::values_agree(item, one, false); });
}

bool is_optional_input(const std::string& key, const std::string& name) {
  const qv::pack::Procedure* procedure = qv::pack::find_procedure(model_accessor().procedures, key);
  const qv::pack::InputSpec* input = qv::ask::input_of_symbol(*procedure, name);
  return input != nullptr && !input->required;
}

// Empty when the solved answer reads the row right, else what differs.
std::string misread(const TypedQuestion& row, const JsonValue& answer) {
  if (row.key == "-") return "computed a question that states too little or is not one of this model";
  const std::string capability = member_text(answer, "capability");
  if (capability != row.key) return "read as " + capability;
  const JsonValue& inputs = *answer.find("inputs");
  std::set<std::string> expected;
  for (const auto& [name, value] : row.inputs) expected.insert(name);
  // An optional input read or left unread is no misread where the results agree.
  auto differs = [&](const std::string& name) {
    return !is_optional_input(row.key, name) || !gives_the_rows_results(row, answer);
  };
  for (const auto& [name, value] : *inputs.as_object()) {
    if (expected.count(name) == 0 && differs(name)) return "read an input the question does not state: " + name;
  }
  for (const auto& [name, text] : row.inputs) {
    const JsonValue* read = inputs.find(name);
    if (read == nullptr) {
      if (differs(name)) return "did not read " + name;
      continue;
    }
    if (text.front() == '[' || text.front() == '"') {
      std::optional<JsonValue> documented = qv::json_read(text).ok() ? std::optional<JsonValue>(qv::json_read(text).value)
                                                                     : std::nullopt;
      if (!documented || (!qv::ask::values_agree(*read, *documented, false) && !one_for_all(*read, *documented))) {
        return name + " read as " + qv::json_write(*read) + ", stated " + text;
      }
      continue;
    }
    if (text == "true" || text == "false") {  // a yes-or-no input
      if (read->as_bool() != std::optional<bool>(text == "true")) {
        return name + " read as " + qv::json_write(*read) + ", stated " + text;
      }
      continue;
    }
    const std::optional<double> value = solved_si_value(answer, name);
    if (!value || !close(*value, std::stod(text))) {
      return name + " read as " + qv::json_write(*read) + " (SI " + (value ? std::to_string(*value) : "none") +
             "), stated " + text;
    }
  }
  const std::string target = member_text(answer, "target");
  if (!row.target.empty() && target != row.target && !same_quantity(row.key, row.target, target)) {
    return "answers " + target + " where the question asks for " + row.target;
  }
  return "";
}

bool read_right(const TypedQuestion& row, const std::string& outcome) {
  if (row.key != "-") return outcome == "SOLVED";
  if (row.target == "missing") return outcome != "SOLVED";
  return outcome == "OUT_OF_SCOPE" || outcome == "UNRECOGNIZED_FORMAT";
}

// Answers every row: a row SOLVED with a wrong capability, value or asked
// output fails the test; the share read right is printed and returned.
std::size_t read_table(const std::vector<TypedQuestion>& rows, const std::string& label) {
  const qv::pack::Pack& pack = model_accessor();
  std::size_t right = 0;
  std::map<std::string, std::size_t> outcomes;
  std::ostringstream missed;
  for (const TypedQuestion& row : rows) {
    const JsonValue answer = qv::ask::answer_question(pack, row.question);
    const std::string outcome = member_text(answer, "outcome");
    ++outcomes[(row.key == "-" ? "must not compute: " : "computes: ") + outcome];
    std::string wrong;
    if (outcome == "SOLVED") {
      wrong = misread(row, answer);
      EXPECT_EQ(wrong, "") << row.question << "\n" << qv::json_write(answer);
    }
    if (wrong.empty() && read_right(row, outcome)) {
      ++right;
      // A question that lacks an input is in scope: refusing it is no answer either.
      if (row.target == "missing" && (outcome == "OUT_OF_SCOPE" || outcome == "UNRECOGNIZED_FORMAT")) {
        missed << "  missing input refused as " << outcome << ": " << row.question << "\n";
      }
    } else {
      missed << "  " << outcome << ": " << row.question << "\n      " << member_text(answer, "message") << "\n";
    }
  }
  const double share = 100.0 * static_cast<double>(right) / static_cast<double>(rows.size());
  std::cout << label << " read right: " << right << " of " << rows.size() << " (" << std::fixed
            << std::setprecision(1) << share << " %)\n";
  for (const auto& [outcome, count] : outcomes) std::cout << "  " << outcome << ": " << count << "\n";
  if (std::getenv("TORVYN_TYPED_QUESTIONS_VERBOSE") != nullptr) std::cout << "Not read right:\n" << missed.str();
  return right;
}

TEST(TypedQuestions, NoneIsSolvedWrongAndTheShareReadRightIsPrinted) {
  const std::vector<TypedQuestion> rows =
      load_questions(other_question_set() != nullptr ? std::string(other_question_set())
                                                     : std::string(TORVYN_TEST_DATA_DIR) + "/typed_questions.tsv");
  std::map<std::string, std::size_t> per_capability;
  std::size_t must_not_compute = 0;
  for (const TypedQuestion& row : rows) {
    if (row.key == "-") ++must_not_compute;
    else ++per_capability[row.key];
  }
  if (other_question_set() == nullptr) {
    for (const qv::pack::Procedure& procedure : model_accessor().procedures) {
      EXPECT_GE(per_capability[procedure.key], 3u) << procedure.key;
    }
    EXPECT_GE(rows.size() - must_not_compute, 300u);
    EXPECT_GE(must_not_compute, 40u);
  }
  const std::size_t right = read_table(rows, "Typed questions");
  RecordProperty("read_right", static_cast<int>(right));
  RecordProperty("questions", static_cast<int>(rows.size()));
}

// Tables written by people who never saw the reader, used to find what it
// misses: whatever it does not read yet, it must never read wrongly.
TEST(TypedQuestions, BlindWorkingTablesAreNeverSolvedWrong) {
  for (const std::string& table : blind_working_tables()) {
    const std::vector<TypedQuestion> rows = load_questions(std::string(TORVYN_TEST_DATA_DIR) + "/blind/" + table);
    // A few tables were written shorter than the others (set_aa.tsv of pasted layouts).
    static const std::map<std::string, std::size_t> kShorter{
        {"set_aa.tsv", 72u}, {"set_ac.tsv", 76u}, {"set_ai.tsv", 72u}};
    const auto shorter = kShorter.find(table);
    EXPECT_GE(rows.size(), shorter != kShorter.end() ? shorter->second : 100u) << table;
    read_table(rows, table);
  }
  // Later working tables are held to no misread here only: expanding them in
  // every generated table as well would lengthen the test run by a third.
  for (const char* table : {"set_ad.tsv", "set_al.tsv", "set_an.tsv", "set_ao.tsv"}) {
    read_table(load_questions(std::string(TORVYN_TEST_DATA_DIR) + "/blind/" + table), table);
  }
  // Questions of other fields in transport words, numbers and units: each is refused.
  const std::vector<TypedQuestion> off_topic = load_questions(std::string(TORVYN_TEST_DATA_DIR) + "/blind/offtopic_p.tsv");
  EXPECT_EQ(off_topic.size(), 25u);
  EXPECT_EQ(read_table(off_topic, "offtopic_p.tsv"), off_topic.size());
}

// The tables written since, each once held aside: their misreads were read and
// mended, so none may come back. A test of its own, so that it runs beside the
// one above.
TEST(TypedQuestions, LaterBlindTablesAreNeverSolvedWrong) {
  for (const char* table : {"set_ap.tsv", "set_aq.tsv", "set_ar.tsv", "set_as.tsv", "set_at.tsv", "set_au.tsv",
                            "set_av.tsv", "set_aw.tsv", "set_ax.tsv", "set_ay.tsv", "set_az.tsv", "set_ba.tsv",
                            "set_bb.tsv", "set_bc.tsv"}) {
    read_table(load_questions(std::string(TORVYN_TEST_DATA_DIR) + "/blind/" + table), table);
  }
}

// The newest plain tables whose misreads were read and mended; a test of its
// own, so that it runs beside the two above.
TEST(TypedQuestions, NewestBlindTablesAreNeverSolvedWrong) {
  for (const char* table :
       {"set_bd.tsv", "set_bg.tsv", "set_bh.tsv", "set_bj.tsv", "set_bk.tsv", "set_bn.tsv", "set_bo.tsv", "set_br.tsv",
        "set_bs.tsv", "set_bu.tsv", "set_bv.tsv", "set_bx.tsv", "set_by.tsv"}) {
    read_table(load_questions(std::string(TORVYN_TEST_DATA_DIR) + "/blind/" + table), table);
  }
}

}  // namespace
}  // namespace transport
