// Item buffers of released Lists and Tuples are kept per thread for the next
// ones: a kept buffer comes back empty with its room, the items of a released
// container are released at once, and containers may be made on one thread
// and released on another (a thread's kept buffers go back to the heap when
// it ends, which the leak checker of sanitized builds confirms).
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "py/value.h"

namespace qv {
namespace {

ValueVec numbers(int count) {
  ValueVec items = reserved_values(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) items.push_back(PyValue::integer(i));
  return items;
}

TEST(ItemBufferPool, AReleasedListOrTupleBufferServesTheNextReservation) {
  // Whatever this thread keeps is taken first, so that there is room.
  std::vector<ValueVec> taken;
  for (int i = 0; i < 64; ++i) taken.push_back(reserved_values(0));
  for (const bool tuple : {false, true}) {
    SCOPED_TRACE(tuple);
    ValueVec items = numbers(6);
    const PyValue* buffer = items.data();
    PyValue container = tuple ? new_tuple_value(std::move(items)) : new_list_value(std::move(items));
    container = PyValue::none();
    ValueVec next = reserved_values(4);
    EXPECT_EQ(next.data(), buffer);
    EXPECT_TRUE(next.empty());
    EXPECT_GE(next.capacity(), 6u);
  }
}

TEST(ItemBufferPool, TheItemsOfAReleasedContainerAreReleased) {
  const PyValue text = new_str_value("kept apart");
  PyValue list = new_list_value({text, text});
  PyValue tuple = new_tuple_value({text, list});
  list = PyValue::none();
  EXPECT_EQ(text.refcount(), 4u);
  tuple = PyValue::none();
  EXPECT_EQ(text.refcount(), 1u);
}

TEST(ItemBufferPool, ContainersMadeOnOneThreadAreReleasedOnAnother) {
  std::vector<PyValue> made;
  std::thread maker([&made] {
    for (int n = 0; n < 40; ++n) made.push_back(n % 2 ? new_list_value(numbers(n % 9)) : new_tuple_value(numbers(3)));
    // Released here: more than the thread keeps, the rest freed.
    for (int n = 0; n < 40; ++n) (void)new_list_value(numbers(n));
  });
  maker.join();
  std::thread releaser([&made] {
    for (PyValue& v : made) v = PyValue::none();
    std::vector<PyValue> again;
    for (int n = 0; n < 20; ++n) again.push_back(new_list_value(numbers(5)));
  });
  releaser.join();
  for (int n = 0; n < 40; ++n) {
    const PyValue list = new_list_value(numbers(n % 7));
    EXPECT_EQ(list.payload<ListObject>().items.size(), static_cast<std::size_t>(n % 7));
  }
}

}  // namespace
}  // namespace qv
