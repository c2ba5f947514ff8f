// A check for question authors: every computing row of a question table
// (the typed_questions.tsv format) must solve its capability with the inputs it
// states, and ask for an output the capability has. It reads the table named by
// TORVYN_QUESTION_SET and is skipped without it, so a table can be checked
// before any reader has seen it:
//   TORVYN_QUESTION_SET=my_questions.tsv test_transportation_questions
//       --gtest_filter='QuestionSetCheck.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "ask_support.h"
#include "engine/solve.h"
#include "json/read.h"
#include "lib/registry.h"

namespace transport {
namespace {

TEST(QuestionSetCheck, EveryComputingRowSolvesWithItsStatedInputs) {
  const char* path = std::getenv("TORVYN_QUESTION_SET");
  if (path == nullptr) GTEST_SKIP() << "set TORVYN_QUESTION_SET to a question table";
  const qv::pack::Pack& pack = model_accessor();
  int rows = 0;
  for (const question_tests::TypedQuestion& row : question_tests::load_questions(path)) {
    if (row.key == "-") continue;
    ++rows;
    const qv::pack::Procedure* procedure = qv::pack::find_procedure(pack.procedures, row.key);
    if (procedure == nullptr) {
      ADD_FAILURE() << "no capability " << row.key << ": " << row.question;
      continue;
    }
    std::vector<qv::NamedInput> inputs;
    for (const auto& [name, text] : row.inputs) inputs.emplace_back(name, question_tests::raw_from_si(*procedure, name, text));
    const qv::SolveResponse response = qv::solve(pack, row.key, inputs);
    EXPECT_EQ(response.outcome, "SOLVED") << response.message << "\n  question: " << row.question;
    if (row.target.empty()) continue;
    bool has_target = false;
    for (const qv::pack::OutputSpec& output : procedure->outputs) has_target |= output.symbol == row.target;
    EXPECT_TRUE(has_target) << row.key << " has no output " << row.target << "\n  question: " << row.question;
  }
  std::cout << rows << " computing rows checked\n";
}

}  // namespace
}  // namespace transport
