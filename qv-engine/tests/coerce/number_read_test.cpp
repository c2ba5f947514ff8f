/*
 * Tests how raw inputs and JSON values become numbers and how they are written back as text.
 * Python's behaviour is the measure for both: parse_float_text is checked against recorded float()
 * results, and values are shown as True, None and single-quoted strings. The refusal messages
 * contain these shown texts, so a change to the text forms also breaks the message tests. JSON
 * values enter through json_to_raw_input, and raw_input_items takes a list apart into raw inputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "coerce/json_to_raw_input.h"
#include "coerce/number_input.h"
#include "coerce/text_forms.h"
#include "coerce_test_util.h"
#include "json/read.h"
#include "num/number_read.h"

namespace qv {
namespace {

using test::json;

// float() of CPython against parse_float_text, from gen_float_text.py.
TEST(ParseFloatText, AgreesWithPythonFloat) {
  std::ifstream file(TORVYN_TEST_DATA_DIR "/float_text_cases.json");
  std::stringstream buffer;
  buffer << file.rdbuf();
  JsonReadResult cases = json_read(buffer.str());
  ASSERT_TRUE(cases.ok()) << cases.error;
  // Keeps the loop below from passing on an empty or cut-off file without testing anything.
  ASSERT_GT(cases.value.size(), 50u);
  // Each row is a pair: the text, then the repr Python gives for it, or null where float() refuses
  // it.
  for (const JsonValue& row : *cases.value.as_array()) {
    const std::string& text = *(*row.as_array())[0].as_string();
    const JsonValue& expected = (*row.as_array())[1];
    std::optional<double> got = parse_float_text(text);
    if (expected.is_null()) {
      // The streamed part is evaluated only when the check fails, which is when got holds a value,
      // so *got is valid here.
      EXPECT_FALSE(got) << "'" << text << "' gave " << *got;
      continue;
    }
    ASSERT_TRUE(got) << "'" << text << "'";
    const std::string& repr = *expected.as_string();
    if (repr == "nan") {
      EXPECT_TRUE(std::isnan(*got)) << text;
    } else {
      // Python's repr is the shortest text that reads back to the same double, so strtod recovers
      // the exact value. The infinities are mapped by hand.
      double want = repr == "inf" ? INFINITY : repr == "-inf" ? -INFINITY : std::strtod(repr.c_str(), nullptr);
      EXPECT_EQ(*got, want) << "'" << text << "'";
      // The comparison above holds for 0.0 against -0.0, so the sign is checked on its own.
      EXPECT_EQ(std::signbit(*got), std::signbit(want)) << "'" << text << "'";
    }
  }
}

TEST(ReadNumberInput, MessagesNameTheInput) {
  struct Case {
    RawInput raw;
    std::string message;  // empty: accepted
    double value = 0.0;
  };
  // JSON true is refused although Python would count it as 1. A JSON number too large for a double
  // is shown as nan and called "not a number", while a NaN that arrives as a float is called "not
  // a finite number".
  const Case cases[] = {
      {raw_int(3), "", 3.0},
      {raw_float(2.5), "", 2.5},
      {raw_text("1,250.5"), "", 1250.5},
      {raw_text("\xE2\x88\x92" "7"), "", -7.0},
      {raw_text(" 1_000 "), "", 1000.0},
      {raw_json(JsonValue::text("4")), "", 4.0},
      {raw_json(json("2.5e1")), "", 25.0},
      {raw_json(json("true")), "x: expected a number, got True"},
      {raw_json(json("1e400")), "x: nan is not a number"},
      {raw_json(json("null")), "x: None is not a number"},
      {raw_json(json("[1]")), "x: [1] is not a number"},
      {raw_text("x"), "x: 'x' is not a number"},
      {raw_text("inf"), "x: 'inf' is not a finite number"},
      {raw_float(NAN), "x: nan is not a finite number"},
      {raw_float(-INFINITY), "x: -inf is not a finite number"},
  };
  for (const Case& c : cases) {
    TextResult<double> got = read_number_input(c.raw, "x");
    if (c.message.empty()) {
      ASSERT_TRUE(got) << got.error();
      EXPECT_EQ(got.value(), c.value);
    } else {
      ASSERT_FALSE(got) << raw_input_shown_text(c.raw);
      EXPECT_EQ(got.error(), c.message);
    }
  }
}

TEST(TextForms, WrittenAsPythonWritesThem) {
  EXPECT_EQ(value_text(json(R"({"a": [1, 2.5, true]})")), "{'a': [1, 2.5, True]}");
  EXPECT_EQ(value_text(json(R"({"k": null})")), "{'k': None}");
  EXPECT_EQ(value_text(json("1e400")), "nan");
  EXPECT_EQ(value_text(json("1e3")), "1000.0");
  // A string that contains an apostrophe switches to double quotes, as repr does in Python.
  EXPECT_EQ(value_text(json(R"(["it's", false, {}])")), R"(["it's", False, {}])");
  EXPECT_EQ(raw_input_plain_text(raw_text("abc")), "abc");
  EXPECT_EQ(raw_input_shown_text(raw_text("abc")), "'abc'");
  EXPECT_EQ(raw_input_shown_text(raw_int(-12)), "-12");
  // Fixed notation ends at 1e16, where the exponent form takes over; 1e3 above is still written
  // 1000.0.
  EXPECT_EQ(raw_input_shown_text(raw_float(1e16)), "1e+16");
  const RawInput items[] = {raw_text("A"), raw_int(5), raw_json(json("null"))};
  EXPECT_EQ(raw_list_text(items), "['A', 5, None]");
}

TEST(TextForms, DeeplyNestedJsonDoesNotExhaustTheStack) {
  JsonValue nested = JsonValue::array();
  for (int i = 0; i < 500; ++i) nested = JsonValue::array({std::move(nested)});
  // The innermost "[]" is 2 characters and each of the 500 wraps adds a pair of brackets: 2 + 500
  // * 2 = 1002.
  EXPECT_EQ(value_text(nested).size(), 1002u);
}

TEST(JsonToRawInput, NumbersStringsAndTheRest) {
  auto tag_and_text = [](std::string_view text) {
    RawInput raw = json_to_raw_input(json(text));
    // The tag's number comes first, so these cases also pin the enum values: 0 for JSON, 1 for
    // text, 2 for integers, 3 for floats.
    return std::to_string(static_cast<int>(raw_tag(raw))) + ":" + raw_input_shown_text(raw);
  };
  EXPECT_EQ(tag_and_text("3"), "2:3");
  EXPECT_EQ(tag_and_text("-0"), "2:0");
  EXPECT_EQ(tag_and_text("-9223372036854775808"), "2:-9223372036854775808");
  // The spelling decides the kind: 3.0 and 1e3 are whole but become floats because of the point or
  // the exponent.
  EXPECT_EQ(tag_and_text("3.0"), "3:3.0");
  EXPECT_EQ(tag_and_text("1e3"), "3:1000.0");
  // 2^63 is one more than INT64_MAX, so it becomes a float instead of wrapping, whereas -2^63
  // above still fits.
  EXPECT_EQ(tag_and_text("9223372036854775808"), "3:9.223372036854776e+18");
  EXPECT_EQ(tag_and_text("1e400"), "3:nan");
  EXPECT_EQ(tag_and_text("\"100 km/h\""), "1:'100 km/h'");
  EXPECT_EQ(tag_and_text("null"), "0:None");
  EXPECT_EQ(tag_and_text("true"), "0:True");
  EXPECT_EQ(tag_and_text("[1, 2]"), "0:[1, 2]");
  // The -0 integer text keeps no sign: Int 0, not Float -0.0.
  RawInput zero = json_to_raw_input(*JsonValue::from_number_text("-0"));
  ASSERT_EQ(raw_tag(zero), RawTag::Int);
  EXPECT_EQ(std::get<std::int64_t>(zero), 0);
}

TEST(RawInputItems, ArraysConvertObjectsGiveKeys) {
  std::optional<std::vector<RawInput>> items = raw_input_items(raw_json(json(R"([1, 2.5, "3", null, 1e999])")));
  ASSERT_TRUE(items);
  EXPECT_EQ(raw_list_text(*items), "[1, 2.5, '3', None, nan]");
  items = raw_input_items(raw_json(json(R"({"a": 1, "b": 2})")));
  ASSERT_TRUE(items);
  // An object gives its keys and drops the values, as iterating over a dict does in Python.
  EXPECT_EQ(raw_list_text(*items), "['a', 'b']");
  // A text is not parsed as a list here, even when it looks like one; texts, numbers and JSON
  // scalars give no items at all, which is not the same as an empty list.
  EXPECT_FALSE(raw_input_items(raw_text("[1, 2]")));
  EXPECT_FALSE(raw_input_items(raw_int(7)));
  EXPECT_FALSE(raw_input_items(raw_json(json("true"))));
}

}  // namespace
}  // namespace qv
