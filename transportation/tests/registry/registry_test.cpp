#include "lib/registry.h"

#include <gtest/gtest.h>

#include <barrier>
#include <string>
#include <thread>

#include "procedures/dispatch.h"
#include "procedures/table.h"

namespace transport {
namespace {

// Runs first in this binary: the record is built by two threads at once.
TEST(Registry, AFirstConcurrentAccessBuildsOneRecordForBoth) {
  std::barrier start(2);
  const qv::pack::Pack* seen[2] = {nullptr, nullptr};
  std::thread threads[2];
  for (int t = 0; t < 2; ++t) {
    threads[t] = std::thread([&, t] {
      start.arrive_and_wait();
      seen[t] = &model_accessor();
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(model_pack_if_built(), seen[0]);
  EXPECT_EQ(&model_accessor(), seen[0]);
}

TEST(Registry, RecordRunsTheModelsDispatcher) {
  const qv::pack::Pack& pack = model_accessor();
  EXPECT_EQ(pack.native_runner, &native_dispatch);
  EXPECT_EQ(pack.model, "transportation");
  qv::TextResult<qv::pack::Pack> loaded = qv::pack::load_pack();
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  EXPECT_EQ(pack.procedures.size(), loaded->procedures.size());
  EXPECT_EQ(loaded->native_runner, nullptr);
}

// The document lists each procedure's inputs in the table's call order with
// the same required flags; the table alone holds the defaults.
TEST(Registry, EveryDocumentedProcedureMatchesItsTableRow) {
  const qv::pack::Pack& pack = model_accessor();
  EXPECT_FALSE(pack.procedures.empty());
  for (const qv::pack::Procedure& procedure : pack.procedures) {
    const ProcedureRow* row = find_procedure_row(procedure.key);
    ASSERT_NE(row, nullptr) << procedure.key;
    EXPECT_TRUE(procedure.native) << procedure.key;
    EXPECT_EQ(procedure.topic, row->topic) << procedure.key;
    std::string documented, tabled;
    for (const qv::pack::InputSpec& input : procedure.inputs)
      documented += input.symbol + (input.required ? " " : "? ");
    for (const ProcedureInput& input : row->inputs)
      tabled += std::string(input.symbol) + (input.required() ? " " : "? ");
    EXPECT_EQ(documented, tabled) << procedure.key;
  }
}

}  // namespace
}  // namespace transport
