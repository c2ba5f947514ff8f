// Numbers made from doubles write their text only when asked: whichever way
// the text is reached, it must be the text such a number always had, and the
// double must come back bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <latch>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "json/read.h"
#include "json/write.h"

namespace qv {
namespace {

// One double with the exact text expected in each number form.
struct HardDouble {
  double value;
  const char* repr;      // JsonNumberForm::PythonRepr
  const char* shortest;  // JsonNumberForm::Shortest
};

const double kMax = std::numeric_limits<double>::max();

const HardDouble kHardDoubles[] = {
    {1.0, "1.0", "1"},
    {-3.0, "-3.0", "-3"},
    {100.0, "100.0", "100"},
    {0.5, "0.5", "0.5"},
    {1e15, "1000000000000000.0", "1e+15"},
    {9999999999999998.0, "9999999999999998.0", "9999999999999998"},
    {1e16, "1e+16", "1e+16"},
    {1.2345678901234568e+17, "1.2345678901234568e+17", "123456789012345680"},
    {1e22, "1e+22", "1e+22"},
    {1e23, "1e+23", "1e+23"},
    {0.0001, "0.0001", "1e-04"},
    {1e-05, "1e-05", "1e-05"},
    {1.5e-05, "1.5e-05", "1.5e-05"},
    {0.0, "0.0", "0"},
    {-0.0, "-0.0", "-0"},
    {5e-324, "5e-324", "5e-324"},
    {2.225073858507201e-308, "2.225073858507201e-308", "2.225073858507201e-308"},
    {2.2250738585072014e-308, "2.2250738585072014e-308", "2.2250738585072014e-308"},
    {kMax, "1.7976931348623157e+308", "1.7976931348623157e+308"},
    {-kMax, "-1.7976931348623157e+308", "-1.7976931348623157e+308"},
    {0.1 + 0.2, "0.30000000000000004", "0.30000000000000004"},
    {1.0 / 3.0, "0.3333333333333333", "0.3333333333333333"},
    {12345678.9, "12345678.9", "12345678.9"},
};

// Comparing bit patterns tells -0.0 from 0.0, which == on doubles does not.
std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

TEST(JsonDoubleNumber, TextsAndAccessorsMatchTheNumberReadFromTheSameText) {
  for (const HardDouble& hard : kHardDoubles) {
    for (auto [form, text] : {std::pair{JsonNumberForm::PythonRepr, hard.repr},
                              std::pair{JsonNumberForm::Shortest, hard.shortest}}) {
      SCOPED_TRACE(text);
      const JsonValue lazy = JsonValue::from_double(hard.value, form);
      // The optional is dereferenced unchecked, so each text in the table must be a valid JSON
      // number.
      const JsonValue from_text = *JsonValue::from_number_text(text);
      ASSERT_TRUE(lazy.is_number());
      // Writing comes before the first number_text() call on purpose: this is the path where no
      // text has been stored yet.
      EXPECT_EQ(json_write(lazy), text);
      // The buffer starts with a bracket to show that the text is appended and does not replace
      // what is there.
      std::string appended = "[";
      lazy.append_number_text(appended);
      EXPECT_EQ(appended, std::string("[") + text);
      EXPECT_EQ(bits(*lazy.as_double()), bits(hard.value));
      EXPECT_EQ(bits(*lazy.as_double()), bits(*from_text.as_double()));
      // Integer access follows the text and not the value: 100.0 written as "100" is an integer,
      // written as "100.0" it is not.
      EXPECT_EQ(lazy.as_int64(), from_text.as_int64());
      EXPECT_EQ(lazy.as_uint64(), from_text.as_uint64());
      // Equality is checked from both sides because either operand may be the one without a stored
      // text.
      EXPECT_EQ(lazy, from_text);
      EXPECT_EQ(from_text, lazy);
      // The kept text, asked for after the writes above that kept none.
      ASSERT_NE(lazy.number_text(), nullptr);
      EXPECT_EQ(*lazy.number_text(), text);
      // This compares pointers: a second call must return the same string object, so a caller may
      // hold on to the first.
      EXPECT_EQ(lazy.number_text(), lazy.number_text());
      EXPECT_EQ(json_write(lazy), text);
    }
  }
  // The default form is Shortest, so 3.0 reads as "3" and -0.0 as "-0", and both pass as integers.
  // In the PythonRepr form the text "3.0" gives none.
  EXPECT_EQ(JsonValue::from_double(3.0).as_int64(), 3);
  EXPECT_EQ(JsonValue::from_double(-0.0).as_uint64(), 0u);
  EXPECT_FALSE(JsonValue::from_double(3.0, JsonNumberForm::PythonRepr).as_int64());
}

// JSON has no spelling for infinity or NaN, so the factory returns null in both forms instead of a
// number.
TEST(JsonDoubleNumber, NonFiniteDoublesAreNull) {
  for (double x : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    for (JsonNumberForm form : {JsonNumberForm::Shortest, JsonNumberForm::PythonRepr}) {
      EXPECT_TRUE(JsonValue::from_double(x, form).is_null());
    }
  }
}

TEST(JsonDoubleNumber, EqualityFollowsTheTexts) {
  const auto repr = [](double x) { return JsonValue::from_double(x, JsonNumberForm::PythonRepr); };
  const auto shortest = [](double x) { return JsonValue::from_double(x, JsonNumberForm::Shortest); };
  const auto text = [](const char* t) { return *JsonValue::from_number_text(t); };
  EXPECT_EQ(repr(2.5), repr(2.5));
  EXPECT_EQ(repr(0.5), shortest(0.5));  // both "0.5"
  EXPECT_NE(repr(1.0), shortest(1.0));  // "1.0" and "1"
  EXPECT_NE(repr(0.0), repr(-0.0));
  EXPECT_NE(shortest(0.0), shortest(-0.0));
  // The next double after 0.1 has a different shortest text, so neighbouring values stay unequal.
  EXPECT_NE(repr(0.1), repr(std::nextafter(0.1, 1.0)));
  EXPECT_EQ(repr(1.0), text("1.0"));
  EXPECT_NE(repr(1.0), text("1"));
  EXPECT_EQ(shortest(1.0), text("1"));
  EXPECT_NE(shortest(1.0), text("1.0"));
  // The same characters in a JSON string are a different kind of value.
  EXPECT_NE(shortest(1.0), JsonValue::text("1"));
  EXPECT_NE(shortest(1.0), JsonValue::null());
  // Inside containers, as a document read back from the written text.
  JsonObject members;
  members.set("d", repr(27.5));
  members.set("t", shortest(1e-7));
  const JsonValue document = JsonValue::array({JsonValue::object(std::move(members)), repr(-0.0)});
  EXPECT_EQ(json_write(document), R"([{"d":27.5,"t":1e-07},-0.0])");
  // Reading back gives numbers made from text, so this equality holds only if each written text
  // matches the one the double stands for.
  EXPECT_EQ(document, json_read(json_write(document)).value);
}

TEST(JsonDoubleNumber, CopiesAndMovesKeepValueFormAndText) {
  // Each step runs with and without a stored text, since copying and moving have to handle both
  // states.
  for (bool text_written : {false, true}) {
    SCOPED_TRACE(text_written ? "text written" : "text not written");
    JsonValue original = JsonValue::from_double(1e16, JsonNumberForm::PythonRepr);
    if (text_written) {
      ASSERT_EQ(*original.number_text(), "1e+16");
    }

    JsonValue copy = original;
    EXPECT_EQ(copy, original);
    EXPECT_EQ(*copy.number_text(), "1e+16");
    EXPECT_EQ(*original.number_text(), "1e+16");
    // Different addresses show that a copy owns its own text. Sharing one string would tie its
    // lifetime to two values.
    EXPECT_NE(copy.number_text(), original.number_text());

    JsonValue assigned = JsonValue::from_double(2.0);
    assigned = original;
    EXPECT_EQ(json_write(assigned), "1e+16");
    const JsonValue& same = assigned;
    // The reference names the target itself, so this is a self-assignment. It must not release the
    // stored text before reading it.
    assigned = same;
    EXPECT_EQ(*assigned.number_text(), "1e+16");

    JsonValue moved = std::move(copy);
    EXPECT_EQ(*moved.number_text(), "1e+16");
    EXPECT_EQ(bits(*moved.as_double()), bits(1e16));
    // The target already holds the text "3.0". Move assignment has to replace both number and
    // text, or the old text would be written for the new value.
    JsonValue move_assigned = JsonValue::from_double(3.0, JsonNumberForm::PythonRepr);
    ASSERT_EQ(*move_assigned.number_text(), "3.0");
    move_assigned = std::move(moved);
    EXPECT_EQ(json_write(move_assigned), "1e+16");
    EXPECT_EQ(move_assigned, original);

    // A vector that grows moves its items.
    JsonArray items;
    // Forty pushes force the vector to reallocate several times, which relocates the values
    // already stored.
    for (int i = 0; i < 40; ++i) items.push_back(original);
    for (const JsonValue& item : items) EXPECT_EQ(*item.number_text(), "1e+16");
  }
}

TEST(JsonDoubleNumber, ThreadsAskingOneValueForItsTextShareOneText) {
  constexpr int kThreads = 4;
  constexpr int kValues = 64;
  std::vector<JsonValue> values;
  for (int i = 0; i < kValues; ++i) values.push_back(JsonValue::from_double(0.1 * i + 1e-9, JsonNumberForm::PythonRepr));
  // Each thread writes only its own row, so the table needs no lock.
  std::vector<std::vector<const std::string*>> seen(kThreads, std::vector<const std::string*>(kValues));
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // The latch releases the threads together, which makes them likely to ask the same value for
      // its first text at the same time.
      start.arrive_and_wait();
      for (int i = 0; i < kValues; ++i) {
        const JsonValue& shared = values[i];
        seen[t][i] = shared.number_text();
        // Readers that keep no text run alongside.
        std::string out;
        json_write_to(out, shared);
        EXPECT_EQ(out, *seen[t][i]);
        EXPECT_EQ(shared.as_double(), 0.1 * i + 1e-9);
      }
    });
  }
  // The join must come before the table is read, as it makes the threads' writes visible here.
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < kValues; ++i) {
    // Equal addresses mean that all threads got one string, whichever of them created it.
    for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t][i], seen[0][i]) << i;
    std::string eager;
    // A fresh value that no thread has touched supplies the expected text.
    JsonValue::from_double(0.1 * i + 1e-9, JsonNumberForm::PythonRepr).append_number_text(eager);
    EXPECT_EQ(*seen[0][i], eager);
  }
}

TEST(JsonDoubleNumber, ValueStaysAsSmallAsAString) {
  // The double, its form and the optional text have to fit in the room of a string plus one
  // pointer, so a new member in the value can break this bound.
  EXPECT_LE(sizeof(JsonValue), sizeof(std::string) + sizeof(void*));
}

}  // namespace
}  // namespace qv
