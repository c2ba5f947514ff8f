// Output dictionaries name their entries by the symbols' bytes, whatever the
// symbols' storage: the same address may hold other text on a later call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "procedures/convention.h"
#include "py/repr.h"

namespace transport {
namespace {

TEST(Named, KeysFollowTheTextAtAReusedAddress) {
  std::string symbol = "ab";
  EXPECT_EQ(qv::value_repr(named({{symbol, PyValue::integer(1)}})), "{'ab': 1}");
  symbol[0] = 'c';  // same address, same length
  EXPECT_EQ(qv::value_repr(named({{symbol, PyValue::integer(2)}})), "{'cb': 2}");
  symbol.resize(1);  // same address, shorter
  EXPECT_EQ(qv::value_repr(named({{symbol, PyValue::integer(3)}})), "{'c': 3}");
  EXPECT_EQ(qv::value_repr(named({{std::string_view(), PyValue::integer(4)}})), "{'': 4}");
}

TEST(Named, ManySymbolsKeepTheirOwnKeys) {
  // More symbols than the address slots hold, each at its own address, twice.
  std::vector<std::string> symbols;
  for (int i = 0; i < 3000; ++i) symbols.push_back("s" + std::to_string(i));
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& symbol : symbols) {
      PyValue dict = named({{symbol, PyValue::none()}});
      const qv::ValuePair& entry = dict.payload<qv::DictObject>().items.at(0);
      ASSERT_EQ(qv::str_view(entry.first), symbol);
    }
  }
}

}  // namespace
}  // namespace transport
