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
#include <fstream>
#include <string>
#include <vector>

#include "ask_support.h"
#include "engine/solve.h"
#include "json/read.h"
#include "lib/registry.h"

namespace transport {
namespace {

// A stated SI value in the unit the input's kind reads a bare number in.
qv::RawInput raw_from_si(const qv::pack::Procedure& procedure, const std::string& name, const std::string& text) {
  const qv::JsonReadResult parsed = qv::json_read(text);
  if (!parsed.ok()) return qv::raw_text(text);
  if (!parsed.value.is_number()) return qv::raw_input_from_json(parsed.value);
  for (std::size_t i = 0; i < procedure.inputs.size(); ++i) {
    if (procedure.inputs[i].symbol != name) continue;
    qv::pack::ProcedureKinds scratch;
    const qv::pack::KindUse& kind = qv::pack::procedure_kinds(model_accessor(), procedure, scratch).inputs[i];
    if (!kind.own_unit) break;
    const double si = parsed.value.as_double().value_or(0.0);
    return qv::raw_float((si - kind.own_unit->offset) / kind.own_unit->scale);
  }
  return qv::raw_input_from_json(parsed.value);
}

TEST(QuestionSetCheck, EveryComputingRowSolvesWithItsStatedInputs) {
  const char* path = std::getenv("TORVYN_QUESTION_SET");
  if (path == nullptr) GTEST_SKIP() << "set TORVYN_QUESTION_SET to a question table";
  std::ifstream in(path);
  ASSERT_TRUE(in) << "cannot open " << path;
  const qv::pack::Pack& pack = model_accessor();
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string> fields = question_tests::split_on(line, "\t");
    if (fields.size() != 4) {
      ADD_FAILURE() << "a row needs four tab-separated fields: " << line;
      continue;
    }
    if (fields[0] == "-") continue;
    ++rows;
    const qv::pack::Procedure* procedure = qv::pack::find_procedure(pack.procedures, fields[0]);
    if (procedure == nullptr) {
      ADD_FAILURE() << "no capability " << fields[0] << ": " << fields[3];
      continue;
    }
    std::vector<qv::NamedInput> inputs;
    if (!fields[2].empty()) {
      for (const std::string& item : question_tests::split_on(fields[2], "; ")) {
        const std::size_t eq = item.find('=');
        const std::string name = item.substr(0, eq);
        inputs.emplace_back(name, raw_from_si(*procedure, name, item.substr(eq + 1)));
      }
    }
    const qv::SolveResponse response = qv::solve(pack, fields[0], inputs);
    EXPECT_EQ(response.outcome, "SOLVED") << response.message << "\n  row: " << line;
    if (fields[1].empty()) continue;
    bool has_target = false;
    for (const qv::pack::OutputSpec& output : procedure->outputs) has_target |= output.symbol == fields[1];
    EXPECT_TRUE(has_target) << fields[0] << " has no output " << fields[1] << "\n  row: " << line;
  }
  std::cout << rows << " computing rows checked\n";
}

}  // namespace
}  // namespace transport
