// Differential test against CPython's re on the table that gen_re_cases.py writes.
#include <gtest/gtest.h>

#include <fstream>

#include "pyre/match.h"
#include "pyre/ops.h"
#include "pyre/pattern.h"
#include "value_json.h"

namespace qv {
namespace {

using nlohmann::json;

json match_json(const PyValue& m) {
  if (m.is(Kind::None)) return nullptr;
  const MatchObject& match = match_of(m);
  json spans = json::array();
  // The bound is inclusive because group 0 is the whole match: two capture groups give three
  // spans.
  for (std::size_t g = 0; g <= match.group_count(); ++g) {
    auto [start, end] = match_char_span(match, g);
    spans.push_back({start, end});
  }
  return {{"spans", spans}};
}

// Errors come back as the result's error, so the caller can report them with the row. The type of
// "arg" depends on "op": a string for sub, an integer for the other operations.
PyResult<json> run_case(const json& c) {
  auto pattern = re_compile(c["pattern"].get<std::string>());
  if (!pattern) return std::move(pattern).error();
  PyValue subject = new_str_value(c["text"].get<std::string>());
  std::string op = c["op"];
  PyResult<PyValue> result = PyValue::none();
  if (op == "match" || op == "search" || op == "fullmatch") {
    MatchMode mode = op == "match" ? MatchMode::Match : op == "search" ? MatchMode::Search : MatchMode::Fullmatch;
    result = re_match(*pattern, mode, subject, c["arg"].get<std::int64_t>());
    if (!result) return std::move(result).error();
    return match_json(*result);
  }
  if (op == "split") result = re_split(*pattern, subject, c["arg"].get<std::int64_t>());
  if (op == "findall") result = re_findall(*pattern, subject, c["arg"].get<std::int64_t>());
  if (op == "sub") result = re_sub(*pattern, new_str_value(c["arg"].get<std::string>()), subject);
  if (!result) return std::move(result).error();
  return testing::to_json(*result);
}

TEST(RegexDifferential, AgreesWithCPythonTable) {
  std::ifstream in(std::string(TORVYN_TEST_DATA_DIR) + "/re_cases.json");
  ASSERT_TRUE(in) << "re_cases.json is missing";
  json cases = json::parse(in);
  // An empty or truncated table would otherwise pass with no failures.
  ASSERT_GT(cases.size(), 1000u);
  int failures = 0;
  for (const json& c : cases) {
    auto got = run_case(c);
    // ok() is tested first because *got is only valid on success; an error therefore counts as a
    // disagreement.
    bool same = got.ok() && *got == c["result"];
    // The increment runs for each differing row, but only the first 20 are printed, so the final
    // check still shows the full count.
    if (!same && ++failures <= 20) {
      ADD_FAILURE() << c.dump() << "\n  got: " << (got.ok() ? got->dump() : got.error().debug_text());
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace qv
