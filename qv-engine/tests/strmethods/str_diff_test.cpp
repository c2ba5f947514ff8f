// Differential test against CPython's str methods on the table that
// gen_str_cases.py writes.
#include <gtest/gtest.h>

#include <fstream>

#include "py/str_methods.h"
#include "../pyre/value_json.h"  // shared test helper

namespace qv {
namespace {

using nlohmann::json;

// Folds both outcomes into one JSON shape, {"ok": value} or {"error": kind, "message": text}, so a
// row can demand an exact error as well as a value.
json run_case(const json& c) {
  ValueVec args;
  for (const json& arg : c["args"]) args.push_back(testing::from_json(arg));
  auto result = str_method(c["text"].get<std::string>(), c["method"].get<std::string>(), args);
  if (!result) {
    return {{"error", error_kind_name(result.error().kind)}, {"message", result.error().message}};
  }
  return {{"ok", testing::to_json(*result)}};
}

TEST(StrMethodsDifferential, AgreesWithCPythonTable) {
  std::ifstream in(std::string(TORVYN_TEST_DATA_DIR) + "/str_cases.json");
  // Stops here, because parsing a stream that did not open would throw instead of naming the
  // missing file.
  ASSERT_TRUE(in) << "str_cases.json is missing";
  json cases = json::parse(in);
  ASSERT_GT(cases.size(), 1000u);
  int failures = 0;
  for (const json& c : cases) {
    json got = run_case(c);
    // All mismatches are counted, but only the first 25 are printed with their case.
    if (got != c["result"] && ++failures <= 25) ADD_FAILURE() << c.dump() << "\n  got: " << got.dump();
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace qv
