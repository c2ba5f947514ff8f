// Output dictionaries are filled again in place once released: a result
// still held never changes, and a refilled one holds only the new entries.
#include <gtest/gtest.h>

#include "procedures/convention.h"
#include "py/repr.h"
#include "test_values.h"

namespace transport {
namespace {

using namespace testing_values;

// One call site, so that every call names its outputs with the same literals.
PyValue braking_like(PyValue d, PyValue t) { return named({{"d", d}, {"t", t}}); }

TEST(NamedReuse, AHeldResultKeepsItsEntries) {
  const PyValue first = braking_like(F(1.5), I(2));
  const PyValue second = braking_like(F(3.5), I(4));
  EXPECT_NE(first.object(), second.object());
  EXPECT_EQ(qv::value_repr(first), "{'d': 1.5, 't': 2}");
  EXPECT_EQ(qv::value_repr(second), "{'d': 3.5, 't': 4}");
}

TEST(NamedReuse, AReleasedResultIsFilledWithTheNewValuesOnly) {
  const qv::Object* kept = nullptr;
  {
    const PyValue first = braking_like(F(1.5), list({F(1.0)}));
    kept = first.object();
  }
  const PyValue second = braking_like(F(3.5), S("x"));
  EXPECT_EQ(second.object(), kept);  // the same Dict, filled again
  EXPECT_EQ(qv::value_repr(second), "{'d': 3.5, 't': 'x'}");
}

TEST(NamedReuse, AnEarlierValueIsReleasedWhenTheDictIsFilledAgain) {
  const PyValue value = list({F(1.0)});
  (void)braking_like(F(1.0), value);
  EXPECT_EQ(value.refcount(), 2u);  // ours and the kept Dict's
  (void)braking_like(F(2.0), F(3.0));
  EXPECT_EQ(value.refcount(), 1u);
}

TEST(NamedReuse, ADictChangedByItsCallerIsNotFilledAgain) {
  const qv::Object* changed = nullptr;
  {
    const PyValue first = braking_like(F(1.0), F(2.0));
    changed = first.object();
    auto& items = first.payload<qv::DictObject>().items;
    items.emplace_back(S("extra"), I(1));  // one entry more than the symbols
  }
  const PyValue second = braking_like(F(3.0), F(4.0));
  EXPECT_NE(second.object(), changed);
  EXPECT_EQ(qv::value_repr(second), "{'d': 3.0, 't': 4.0}");
  {
    const PyValue third = braking_like(F(5.0), F(6.0));
    third.payload<qv::DictObject>().items[1].first = S("u");  // a key renamed
  }
  EXPECT_EQ(qv::value_repr(braking_like(F(7.0), F(8.0))), "{'d': 7.0, 't': 8.0}");
}

TEST(NamedReuse, OtherSymbolListsGetTheirOwnDicts) {
  (void)braking_like(F(1.0), F(2.0));
  EXPECT_EQ(qv::value_repr(named({{"d", F(5.0)}})), "{'d': 5.0}");
  EXPECT_EQ(qv::value_repr(named({{"d", F(6.0)}, {"t", F(7.0)}, {"s", F(8.0)}})), "{'d': 6.0, 't': 7.0, 's': 8.0}");
  EXPECT_EQ(qv::value_repr(named({})), "{}");
  EXPECT_EQ(qv::value_repr(braking_like(F(3.0), F(4.0))), "{'d': 3.0, 't': 4.0}");
}

}  // namespace
}  // namespace transport
