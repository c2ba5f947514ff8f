// Payload blocks kept per thread for reuse: values may be made on one thread
// and released on another, payloads of every size and alignment come back
// whole, and a released block serves the next payload intact.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "py/repr.h"
#include "py/value.h"

namespace qv {
namespace {

// A payload past the largest kept size.
struct LargePayload : OpaquePayload {
  char bytes[300] = {};
};

// A payload whose alignment the heap must honour.
struct alignas(64) AlignedPayload : OpaquePayload {
  double lanes[8] = {};
};

PyValue numbered_dict(int n) {
  return new_dict_value({{new_str_value("n"), PyValue::integer(n)}, {new_str_value(std::to_string(n)), new_list_value({})}});
}

TEST(PayloadPool, ValuesMadeOnOneThreadAreReleasedOnAnother) {
  std::vector<PyValue> made;
  std::thread maker([&] {
    for (int i = 0; i < 2000; ++i) made.push_back(i % 2 == 0 ? numbered_dict(i) : new_str_value(std::to_string(i)));
  });
  maker.join();  // the maker's thread has ended: its kept blocks are gone, its values live on

  std::thread releaser([&] {
    made.clear();
    // Blocks kept here from the other thread's payloads serve new ones.
    std::vector<PyValue> fresh;
    for (int i = 0; i < 2000; ++i) fresh.push_back(numbered_dict(i));
    for (int i = 0; i < 2000; ++i) EXPECT_EQ(value_repr(fresh[i]), value_repr(numbered_dict(i)));
  });
  releaser.join();
  EXPECT_TRUE(made.empty());
}

TEST(PayloadPool, AReleasedBlockServesTheNextPayloadIntact) {
  for (int round = 0; round < 3; ++round) {
    PyValue first = new_list_value({PyValue::integer(1), new_str_value("one")});
    first = PyValue::none();
    PyValue second = new_tuple_value({PyValue::floating(2.5), new_str_value("two")});
    EXPECT_EQ(value_repr(second), "(2.5, 'two')");
    EXPECT_EQ(second.refcount(), 1u);
  }
}

TEST(PayloadPool, DictBuffersServeLaterDictsOfAnySize) {
  for (int round = 0; round < 20; ++round) {
    // Dicts inside a Dict: releasing the outer one releases the inner ones
    // while the outer one is being taken apart.
    PairVec outer_items;
    for (int i = 0; i < 12; ++i) outer_items.emplace_back(PyValue::integer(i), numbered_dict(round + i));
    PyValue outer = new_dict_value(std::move(outer_items));
    outer = PyValue::none();

    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{40}}) {
      PairVec pairs = reserved_pairs(size);
      EXPECT_TRUE(pairs.empty());
      EXPECT_GE(pairs.capacity(), size);
      for (std::size_t i = 0; i < size; ++i) {
        pairs.emplace_back(PyValue::integer(static_cast<std::int64_t>(i)), new_str_value("v"));
      }
      PyValue dict = new_dict_value(std::move(pairs));
      EXPECT_EQ(dict.payload<DictObject>().items.size(), size);
      if (size == 3) {
        EXPECT_EQ(value_repr(dict), "{0: 'v', 1: 'v', 2: 'v'}");
      }
    }
  }
}

TEST(PayloadPool, LargeAndOverAlignedPayloadsBypassTheKeptBlocks) {
  for (int i = 0; i < 100; ++i) {
    PyValue large = PyValue::from_object(Kind::Pattern, new LargePayload());
    PyValue aligned = PyValue::from_object(Kind::Pattern, new AlignedPayload());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned.object()) % alignof(AlignedPayload), 0u);
    EXPECT_EQ(large.payload<LargePayload>().bytes[299], 0);
  }
}

}  // namespace
}  // namespace qv
