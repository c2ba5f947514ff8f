/*
 * Checks JSON reading, the value type and JSON writing against each other, mostly by reading a
 * text, inspecting the value and writing it back. The rule behind many cases is that a number
 * keeps its spelling, so 1.50 and 1e400 survive although a double would lose them. Objects keep
 * their key order, and a repeated key keeps its first place but takes the later value. The
 * remaining tests cover exact error positions, the nesting limit, independence from the process
 * locale, and values nested far deeper than the reader accepts.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "json/read.h"
#include "json/write.h"

namespace qv {
namespace {

// Uses EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. A
// failed read is reported here with its text and error, and the test goes on with the null value
// of the failed result.
JsonValue read_ok(std::string_view text) {
  JsonReadResult result = json_read(text);
  EXPECT_TRUE(result.ok()) << text << ": " << result.error;
  return result.value;
}

std::string round_trip(std::string_view text) { return json_write(read_ok(text)); }

std::string key_named(int i) { return std::string("k").append(std::to_string(i)); }

TEST(JsonRoundTrip, CompactTextComesBackByteForByte) {
  const char* texts[] = {
      "null",
      "true",
      "false",
      R"("")",
      "[]",
      "{}",
      R"({"zeta":1,"alpha":2,"mid":[3,{"b":null,"a":true}]})",
      R"([1.50,1e400,-0.0,12345678901234567890123,0.1,1E+2,2.5e-3,-1e-400])",
      R"({"é":"ünïcödé ✓ 𝄞"})",
      R"(["a\"b","back\\slash","\n\r\t\b\f","\u0001\u001f"])",
  };
  for (const char* text : texts) EXPECT_EQ(round_trip(text), text);
}

TEST(JsonRoundTrip, WhiteSpaceIsDroppedAndKeyOrderKept) {
  EXPECT_EQ(round_trip(" {\n  \"b\" : [ 1 , 2 ],\n  \"a\" : { }\n} \n"), R"({"b":[1,2],"a":{}})");
}

TEST(JsonRoundTrip, EscapesAreDecodedAndWrittenCanonically) {
  JsonValue v = read_ok(R"(["\u00e9\u2713\ud834\udd1e","\/","\u0000x"])");
  const JsonArray& items = *v.as_array();
  EXPECT_EQ(*items[0].as_string(), "é✓𝄞");
  EXPECT_EQ(*items[1].as_string(), "/");
  // The explicit length is needed because a C string would end at the NUL.
  EXPECT_EQ(*items[2].as_string(), std::string("\0x", 2));
  EXPECT_EQ(json_write(v), R"(["é✓𝄞","/","\u0000x"])");
}

TEST(JsonRead, DuplicateKeyKeepsFirstPositionAndLaterValue) {
  EXPECT_EQ(round_trip(R"({"a":1,"b":2,"a":3})"), R"({"a":3,"b":2})");
  // The later value replaces the earlier one whole, even when the kind changes; nothing is merged.
  EXPECT_EQ(round_trip(R"({"a":{"x":1},"a":[2]})"), R"({"a":[2]})");

  // Large objects take another path for the same rule.
  std::string text = "{";
  for (int i = 0; i < 40; ++i) text.append("\"").append(key_named(i)).append("\":").append(std::to_string(i)).append(",");
  // The repeated keys are one from the middle and the one added just before, so the size stays 40
  // and both keep their old index.
  text += "\"k3\":\"again\",\"k39\":true}";
  JsonValue v = read_ok(text);
  ASSERT_EQ(v.size(), 40u);
  EXPECT_EQ(*v.find("k3")->as_string(), "again");
  EXPECT_EQ(v.find("k39")->as_bool(), true);
  EXPECT_EQ((*v.as_object())[3].first, "k3");
  EXPECT_EQ((*v.as_object())[39].first, "k39");
}

TEST(JsonRead, NumbersBeyondEveryFloatRangeKeepTheirText) {
  const std::string huge_integer = std::string(1, '-').append(5000, '9');
  // The quoted "1e9999" is a string and must not be taken for a number, while the numbers around
  // it are too large or too small for a double.
  const std::string text = "[1,\"1e9999\",1e5000,2.5," + huge_integer + ",-1.5E+99999,0e99999,1e-99999,{\"k\":7e7777}]";
  EXPECT_EQ(round_trip(text), text);
  JsonValue v = read_ok(text);
  EXPECT_EQ((*v.as_array())[2].as_double(), std::numeric_limits<double>::infinity());
  EXPECT_EQ((*v.as_array())[4].as_double(), -std::numeric_limits<double>::infinity());
  // A zero stays zero whatever its exponent, so 0e99999 must not be read as infinity.
  EXPECT_EQ((*v.as_array())[6].as_double(), 0.0);
}

TEST(JsonRead, IntegersKeepTheirValue) {
  // The limits of both 64-bit types are kept exactly. An integer -0 comes back as 0, unlike -0.0,
  // which keeps its sign.
  EXPECT_EQ(round_trip("[-0,9223372036854775807,-9223372036854775808,18446744073709551615]"),
            "[0,9223372036854775807,-9223372036854775808,18446744073709551615]");
}

TEST(JsonNumber, Accessors) {
  // An empty optional means that the accessor must refuse the number, not round or clamp it.
  struct Case {
    const char* text;
    std::optional<std::int64_t> int64;
    std::optional<std::uint64_t> uint64;
    double as_double;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Integer access needs an integer text within range: "3.0" and "1e2" are whole in value but give
  // none. 9223372036854775807 fits both types, 18446744073709551615 only the unsigned one. As a
  // double, each number has a value, with overflow giving infinity and underflow zero.
  const Case cases[] = {
      {"0", 0, 0u, 0.0},
      {"-7", -7, std::nullopt, -7.0},
      {"9223372036854775807", INT64_MAX, 9223372036854775807u, 9223372036854775807.0},
      {"18446744073709551615", std::nullopt, UINT64_MAX, 18446744073709551615.0},
      {"12345678901234567890123", std::nullopt, std::nullopt, 12345678901234567890123.0},
      {"1.50", std::nullopt, std::nullopt, 1.5},
      {"3.0", std::nullopt, std::nullopt, 3.0},
      {"1e2", std::nullopt, std::nullopt, 100.0},
      {"1e400", std::nullopt, std::nullopt, inf},
      {"-1.5e400", std::nullopt, std::nullopt, -inf},
      {"1e-400", std::nullopt, std::nullopt, 0.0},
      {"4.9e-324", std::nullopt, std::nullopt, 4.9e-324},
  };
  for (const Case& c : cases) {
    auto number = JsonValue::from_number_text(c.text);
    ASSERT_TRUE(number) << c.text;
    EXPECT_EQ(*number->number_text(), c.text);
    EXPECT_EQ(number->as_int64(), c.int64) << c.text;
    EXPECT_EQ(number->as_uint64(), c.uint64) << c.text;
    EXPECT_EQ(number->as_double(), c.as_double) << c.text;
  }
  auto negative_tiny = JsonValue::from_number_text("-1e-400")->as_double();
  // -0.0 equals 0.0, so the sign of an underflowed negative number has to be tested apart.
  EXPECT_TRUE(*negative_tiny == 0.0 && std::signbit(*negative_tiny));
}

TEST(JsonNumber, Magnitude) {
  // The magnitude is the power of ten of the first nonzero digit, after the exponent is applied:
  // -0.05e3 is -50 and gives 1, while 0.001 gives -3.
  const std::pair<const char*, long long> cases[] = {
      {"1e400", 400}, {"0.001", -3}, {"123.4", 2}, {"-0.05e3", 1}, {"9", 0}, {"1E-400", -400},
  };
  for (const auto& [text, magnitude] : cases) EXPECT_EQ(json_number_magnitude(text), magnitude) << text;
}

TEST(JsonNumber, TextMustBeJsonGrammar) {
  // Several of these are accepted by common C number parsers, such as "+1", ".5", "0x10" and
  // "inf", so the grammar must be checked separately. Surrounding spaces are refused too, as the
  // whole text must be the number.
  for (const char* bad : {"", "-", "+1", "01", "1.", ".5", "1e", "1e+", "0x10", "inf", "NaN", "1 ", " 1", "--1"}) {
    EXPECT_FALSE(JsonValue::from_number_text(bad)) << bad;
  }
  for (const char* good : {"0", "-0", "-0.0", "10", "1.25", "1E5", "1e-05", "0.5e+3"}) {
    EXPECT_TRUE(JsonValue::from_number_text(good)) << good;
  }
}

TEST(JsonNumber, FromDoublesAndIntegers) {
  EXPECT_EQ(json_write(JsonValue::from_double(0.1)), "0.1");
  EXPECT_EQ(json_write(JsonValue::from_double(1.0 / 3.0)), "0.3333333333333333");
  EXPECT_EQ(json_write(JsonValue::from_double(1e22)), "1e+22");
  EXPECT_EQ(json_write(JsonValue::from_double(5e-324)), "5e-324");
  EXPECT_TRUE(JsonValue::from_double(std::numeric_limits<double>::infinity()).is_null());
  EXPECT_TRUE(JsonValue::from_double(std::numeric_limits<double>::quiet_NaN()).is_null());
  EXPECT_EQ(json_write(JsonValue::from_int(INT64_MIN)), "-9223372036854775808");
  EXPECT_EQ(json_write(JsonValue::from_uint(UINT64_MAX)), "18446744073709551615");
  // The value -2.5e-310 is subnormal, where fewer digits are exact, and still has to come back
  // unchanged.
  for (double d : {0.1, 2.0 / 3.0, 1e300, 123456.789, -2.5e-310}) {
    EXPECT_EQ(JsonValue::from_double(d).as_double(), d);
  }
}

TEST(JsonValueApi, KindsAndCheckedAccessors) {
  JsonValue v = read_ok(R"({"n":1,"s":"x","b":false,"a":[1,2],"o":{},"z":null})");
  EXPECT_TRUE(v.is_object());
  EXPECT_TRUE(v.find("n")->is_number());
  EXPECT_TRUE(v.find("s")->is_string());
  EXPECT_TRUE(v.find("b")->is_bool());
  EXPECT_TRUE(v.find("a")->is_array());
  EXPECT_TRUE(v.find("o")->is_object());
  EXPECT_TRUE(v.find("z")->is_null());
  EXPECT_EQ(v.find("missing"), nullptr);
  // A lookup in something that is not an object gives null, as a missing key does, so lookups need
  // no kind check first.
  EXPECT_EQ(v.find("a")->find("x"), nullptr);

  const JsonValue& s = *v.find("s");
  // These accessors return optionals, so the checks ask whether there is a value at all, not
  // whether it is false or zero.
  EXPECT_FALSE(s.as_bool());
  EXPECT_FALSE(s.as_double());
  EXPECT_FALSE(s.as_int64());
  EXPECT_EQ(s.number_text(), nullptr);
  EXPECT_EQ(s.as_array(), nullptr);
  EXPECT_EQ(s.as_object(), nullptr);
  EXPECT_EQ(v.find("n")->as_string(), nullptr);
  // The size counts items or members; a string has none, whatever its length.
  EXPECT_EQ(s.size(), 0u);
  EXPECT_EQ(v.find("a")->size(), 2u);

  std::string keys;
  for (const auto& [key, value] : *v.as_object()) keys += key;
  EXPECT_EQ(keys, "nsbaoz");
}

TEST(JsonValueApi, ObjectBuilderKeepsTheDuplicateRuleAtEverySize) {
  // The sizes run from a handful to a hundred, so the rule must hold however the builder finds
  // duplicates as it grows.
  for (int size : {3, 16, 17, 100}) {
    JsonObjectBuilder builder;
    for (int i = 0; i < size; ++i) builder.set(key_named(i), JsonValue::from_int(i));
    builder.set("k0", JsonValue::text("first again"));
    builder.set(key_named(size - 1), JsonValue::text("last again"));
    builder.set("new", JsonValue::null());
    // Finishing needs an rvalue: the builder gives up its members and is not used afterwards.
    JsonObject object = std::move(builder).finish();
    // Of the three late calls only "new" adds a member; the other two overwrite the first and the
    // last one in place.
    ASSERT_EQ(object.size(), static_cast<std::size_t>(size + 1)) << size;
    EXPECT_EQ(object[0].first, "k0");
    EXPECT_EQ(*object[0].second.as_string(), "first again");
    EXPECT_EQ(*object[size - 1].second.as_string(), "last again");
    EXPECT_EQ(object[size].first, "new");
  }
}

TEST(JsonValueApi, Builders) {
  JsonObject members;
  members.set("z", JsonValue::from_int(1));
  members.set("a", JsonValue::text("x"));
  members.set("z", JsonValue::boolean(true));
  JsonArray items;
  items.push_back(JsonValue::null());
  items.push_back(JsonValue::object(members));
  JsonValue v = JsonValue::array(std::move(items));
  EXPECT_EQ(json_write(v), R"([null,{"z":true,"a":"x"}])");
  EXPECT_EQ(v, read_ok(json_write(v)));
  // The values are equal numerically but not in text, and equality goes by the text.
  EXPECT_NE(JsonValue::from_number_text("1.0"), JsonValue::from_number_text("1"));

  // as_array() on a non-const value gives access to the stored array itself, so the push changes
  // the document.
  v.as_array()->push_back(JsonValue::from_double(2.5));
  EXPECT_EQ(json_write(v), R"([null,{"z":true,"a":"x"},2.5])");
}

TEST(JsonRead, MalformedInputReportsLineAndColumn) {
  struct Case {
    const char* text;
    std::size_t line;
    std::size_t column;
  };
  // Lines and columns count from 1 and point at the offending character. Input that ends too early
  // is reported one past its last character: three spaces give column 4. The last case shows that
  // a number beyond the double range does not shift the position of a later error.
  const Case cases[] = {
      {"", 1, 1},
      {"   ", 1, 4},
      {"[1,]", 1, 4},
      {"[1,", 1, 4},
      {"{\"a\" 1}", 1, 6},
      {"{\n  \"a\": 1,\n  \"b\": x\n}", 3, 8},
      {"[1]\n  2", 2, 3},
      {"[\"é✓\", tru]", 1, 11},
      {"\"unterminated", 1, 14},
      {"\"a\nb\"", 1, 3},
      {"[01]", 1, 3},
      {"[1e5000,]", 1, 9},
  };
  for (const Case& c : cases) {
    JsonReadResult result = json_read(c.text);
    ASSERT_FALSE(result.ok()) << c.text;
    EXPECT_TRUE(result.value.is_null());
    EXPECT_EQ(result.line, c.line) << c.text << ": " << result.error;
    EXPECT_EQ(result.column, c.column) << c.text << ": " << result.error;
    const std::string suffix = " at line " + std::to_string(c.line) + " column " + std::to_string(c.column);
    EXPECT_TRUE(result.error.ends_with(suffix)) << result.error;
    // The suffix alone would satisfy the check above, so this one demands an actual message before
    // it.
    EXPECT_GT(result.error.size(), suffix.size()) << "message before the position";
    // The parser library's exception tag must not reach the caller.
    EXPECT_EQ(result.error.find("json.exception"), std::string::npos) << result.error;
  }
}

TEST(JsonRead, ReaderMessageIsKept) {
  EXPECT_EQ(json_read("[1,]").error,
            "syntax error while parsing value - unexpected ']'; expected '[', '{', or a literal at line 1 column 4");
}

TEST(JsonRead, NumberTextIgnoresTheProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because later setlocale calls may overwrite the string that the pointer
  // refers to.
  const std::string saved = previous ? previous : "C";
  // Systems spell this locale in two ways. A failed call leaves the locale as it was, so the skip
  // has nothing to restore.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.utf8")) {
    GTEST_SKIP() << "no locale with a decimal comma";
  }
  JsonReadResult result = json_read("[1.50,2.5e3]");
  // Restored before the first assertion, since a failing ASSERT leaves the test at once and would
  // leave the decimal comma set for later tests.
  std::setlocale(LC_NUMERIC, saved.c_str());
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(json_write(result.value), "[1.50,2.5e3]");
  EXPECT_EQ((*result.value.as_array())[0].as_double(), 1.5);
}

TEST(JsonRead, InvalidUtf8IsRefused) {
  EXPECT_FALSE(json_read("\"\xff\"").ok());
  // The byte c3 opens a two-byte sequence, but the closing quote follows it, so the sequence is
  // cut short.
  EXPECT_FALSE(json_read("\"\xc3\"").ok());
}

TEST(JsonRead, DeepNestingIsRefusedWithoutCrash) {
  const std::size_t limit = kMaxJsonDepth;
  std::string at_limit = std::string(limit, '[') + std::string(limit, ']');
  JsonReadResult ok = json_read(at_limit);
  ASSERT_TRUE(ok.ok()) << ok.error;
  EXPECT_EQ(json_write(ok.value), at_limit);

  // One level too many and a million levels must give the same error at column 513, which shows
  // that reading is refused at the first bracket over the limit, however long the rest is.
  for (std::size_t depth : {limit + 1, std::size_t{1'000'000}}) {
    std::string text = std::string(depth, '[') + std::string(depth, ']');
    JsonReadResult deep = json_read(text);
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error, "nesting deeper than 512 levels at line 1 column 513");
  }

  // Brackets inside strings do not count; objects do.
  std::string mixed;
  for (std::size_t i = 0; i < limit; ++i) mixed += "{\"[\":";
  mixed += "[]";
  for (std::size_t i = 0; i < limit; ++i) mixed += "}";
  JsonReadResult objects = json_read(mixed);
  ASSERT_FALSE(objects.ok());
  // Each level adds the five characters {"[": to the text, so the 512 objects fill 2560 columns
  // and the array after them is level 513, at column 2561. If brackets in strings counted, the
  // error would come much earlier.
  EXPECT_EQ(objects.column, 5 * limit + 1) << objects.error;
}

TEST(JsonWrite, DeeplyNestedBuiltValueIsWrittenWithoutRecursion) {
  JsonValue v = JsonValue::array();
  // The pointer stays valid because only the innermost array gets a new item; the arrays around it
  // are not touched again.
  JsonValue* innermost = &v;
  for (int i = 0; i < 5000; ++i) {
    innermost->as_array()->push_back(JsonValue::array());
    innermost = &innermost->as_array()->back();
  }
  std::string text = json_write(v);
  // The outer array and 5000 nested ones write two brackets each.
  EXPECT_EQ(text.size(), 2u * 5001u);
  // Release level by level to keep the destructor shallow as well.
  while (v.size() > 0) {
    // The child is moved out into a local first, because assigning to v releases the array that
    // holds it.
    JsonValue inner = std::move(v.as_array()->front());
    v = std::move(inner);
  }
}

}  // namespace
}  // namespace qv
