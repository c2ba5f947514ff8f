/*
 * Checks how explanation templates are filled from a JSON values object that holds inputs and
 * outputs, each entry with a value and perhaps a unit. Small builders assemble that object, and
 * fill_explanation either returns the finished text or nothing at all if one placeholder cannot be
 * filled. The value formatting and the placeholder parsing are also tested on their own.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "explain/explain.h"
#include "json/write.h"

namespace qv {
namespace {

using V = JsonValue;
using Member = std::pair<std::string, JsonValue>;

// Builds the number from its text, because the spelling matters: "-0" and "-0.0" print
// differently, and a 23-digit integer would lose digits as a double. The result is dereferenced
// unchecked, so the text must be a valid number.
V num(std::string_view text) { return *JsonValue::from_number_text(text); }
V str(std::string text) { return JsonValue::text(std::move(text)); }
V arr(JsonArray items) { return JsonValue::array(std::move(items)); }
// Members go in as listed, and that order is visible when an object is printed, as in "{re: 1, im:
// 2, x: 0}".
V obj(std::vector<Member> members) {
  JsonObject object;
  for (Member& member : members) object.set(std::move(member.first), std::move(member.second));
  return JsonValue::object(std::move(object));
}

// Without a unit argument the key is left out; passing V::null() writes a null unit instead. The
// tests need both forms.
V entry(V value, std::optional<V> unit = std::nullopt) {
  std::vector<Member> members{{"value", std::move(value)}};
  if (unit) members.emplace_back("unit", std::move(*unit));
  return obj(std::move(members));
}

V values_of(std::vector<Member> inputs, std::vector<Member> outputs) {
  return obj({{"inputs", obj(std::move(inputs))}, {"outputs", obj(std::move(outputs))}});
}

V outputs_d(V value, std::optional<V> unit) { return values_of({}, {{"d", entry(std::move(value), std::move(unit))}}); }

// Stands for "no text", which differs from an empty string: an empty template fills to "", not to
// this.
const std::optional<std::string> kAbsent = std::nullopt;

TEST(ExplainValueText, ByJsonKind) {
  struct Case {
    V value;
    std::optional<std::string> expected;
  };
  // Integers keep their digits, while other numbers show six significant ones, so 1234567.891
  // becomes 1.23457e+06. A null inside a list or object makes the whole value absent. An object
  // with exactly re and im reads as a complex number, in either key order, with the sign of im as
  // the operator, even for -0.0; a third key makes it an ordinary object.
  const Case cases[] = {
      {V::null(), kAbsent},
      {V::boolean(true), "yes"},
      {V::boolean(false), "no"},
      {num("12"), "12"},
      {num("-0"), "0"},
      {num("-0.0"), "-0"},
      {num("42.195"), "42.195"},
      {num("1234567.891"), "1.23457e+06"},
      {num("1E3"), "1000"},
      {num("12345678901234567890123"), "12345678901234567890123"},
      {num("1e400"), "inf"},
      {num("-1e400"), "-inf"},
      {num("1e-400"), "0"},
      {num("0.00000e999"), "0"},
      {str("a {b}"), "a {b}"},
      {arr({num("1"), num("2.5"), str("a")}), "[1, 2.5, a]"},
      {arr({}), "[]"},
      {arr({num("1"), V::null()}), kAbsent},
      {obj({{"re", num("3")}, {"im", num("-4")}}), "3 - 4i"},
      {obj({{"im", num("-2.0")}, {"re", num("0.5")}}), "0.5 - 2i"},
      {obj({{"re", num("3")}, {"im", num("4")}}), "3 + 4i"},
      {obj({{"re", num("1")}, {"im", num("-0.0")}}), "1 - 0i"},
      {obj({{"re", num("1")}, {"im", str("4")}}), kAbsent},
      {obj({{"re", num("1")}, {"im", num("2")}, {"x", num("0")}}), "{re: 1, im: 2, x: 0}"},
      {obj({{"a", V::boolean(true)}}), "{a: yes}"},
      {obj({{"a", V::null()}}), kAbsent},
      {obj({}), "{}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(explain_value_text(c.value), c.expected) << json_write(c.value);
  }
}

TEST(FillExplanation, ValuesWithUnits) {
  const V m = str("m");
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(num("42.195"), m)), "42.195 m");
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(num("1234567.891"), m)), "1.23457e+06 m");
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(num("12"), m)), "12 m");
  // The unit "1" marks a dimensionless value and is dropped, as a null unit is.
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(num("42.195"), str("1"))), "42.195");
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(num("42.195"), V::null())), "42.195");
  // An empty unit adds nothing, not a trailing space.
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(num("42.195"), str(""))), "42.195");
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(num("2"), num("5"))), "2 5");
  // A unit that is not text is written as JSON, so its quotes remain; a list used as a value would
  // print as [m].
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(num("2"), arr({str("m")}))), "2 [\"m\"]");
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(obj({{"re", num("3")}, {"im", num("-4")}}), m)),
            "3 - 4i m");
  EXPECT_EQ(fill_explanation("The vehicle requires {out:d} to reach {in:v1}.",
                             values_of({{"v1", entry(num("27.7778"), str("m/s"))}},
                                       {{"d", entry(num("113.4"), m)}})),
            "The vehicle requires 113.4 m to reach 27.7778 m/s.");
}

TEST(FillExplanation, WhereEachPrefixLooks) {
  const V both = values_of({{"x", entry(num("1"))}, {"only_in", entry(num("3"))}},
                           {{"x", entry(num("2"))}});
  // val looks in the outputs first and falls back to the inputs, so x gives 2 and only_in gives 3.
  // The in and out prefixes search just their own side.
  EXPECT_EQ(fill_explanation("{val:x}", both), "2");
  EXPECT_EQ(fill_explanation("{in:x}", both), "1");
  EXPECT_EQ(fill_explanation("{out:x}", both), "2");
  EXPECT_EQ(fill_explanation("{val:only_in}", both), "3");
  EXPECT_EQ(fill_explanation("{out:only_in}", both), kAbsent);
  // The first placeholder could be filled, but one failure discards the whole text.
  EXPECT_EQ(fill_explanation("{in:x} and {out:missing}", both), kAbsent);
}

TEST(FillExplanation, UnitPlaceholders) {
  EXPECT_EQ(fill_explanation("{unit:d}", outputs_d(num("1"), str("km/h"))), "km/h");
  EXPECT_EQ(fill_explanation("{unit:d}", outputs_d(num("1"), std::nullopt)), kAbsent);
  EXPECT_EQ(fill_explanation("{unit:d}", outputs_d(num("1"), V::null())), kAbsent);
  // An empty unit or "1" is simply left off after a value, but a unit placeholder has nothing else
  // to show, so the fill fails.
  EXPECT_EQ(fill_explanation("{unit:d}", outputs_d(num("1"), str(""))), kAbsent);
  EXPECT_EQ(fill_explanation("{unit:d}", outputs_d(num("1"), str("1"))), kAbsent);
}

TEST(FillExplanation, EntriesThatCannotFill) {
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(V::null(), str("m"))), kAbsent);
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(arr({V::null()}), std::nullopt)), kAbsent);
  // The entry must be an object with a value member; a bare number in its place does not count.
  EXPECT_EQ(fill_explanation("{out:d}", values_of({}, {{"d", num("3")}})), kAbsent);
  EXPECT_EQ(fill_explanation("{out:d}", values_of({}, {{"d", obj({{"unit", str("m")}})}})), kAbsent);
  // A values object, or a member, of the wrong kind counts as empty.
  EXPECT_EQ(fill_explanation("{out:d}", arr({})), kAbsent);
  // With no placeholder to fill, the values object is not needed, so even null will do.
  EXPECT_EQ(fill_explanation("plain", V::null()), "plain");
  EXPECT_EQ(fill_explanation("{in:d}", obj({{"inputs", arr({})}})), kAbsent);
}

TEST(FillExplanation, TextThatIsNoPlaceholderIsCopied) {
  const V values = outputs_d(num("7"), std::nullopt);
  // A name starts with a letter or underscore and has no spaces, and the prefix is lower case.
  // Anything else is copied as text instead of making the fill fail.
  const char* unchanged[] = {"", "no braces at all", "{x}", "{in:}", "{in:a b}", "{in:1a}", "{IN:a}",
                             "{in:a", "{", "}", "a } b { c", "{in :a}", "{in: a}"};
  for (const char* text : unchanged) EXPECT_EQ(fill_explanation(text, values), text) << text;
  // The first brace opens no valid placeholder, so it is copied alone and the scan resumes at the
  // next character, where {out:d} is found.
  EXPECT_EQ(fill_explanation("{{out:d}", values), "{7");
  EXPECT_EQ(fill_explanation("{out:d}}", values), "7}");
  // The space ends the name before any closing brace, so this part is copied and the later
  // placeholder is still filled.
  EXPECT_EQ(fill_explanation("{in:a and {out:d}", values), "{in:a and 7");
  EXPECT_EQ(fill_explanation("{out:d}{out:d}", values), "77");
}

TEST(ParsePlaceholder, LengthCountsThroughTheClosingBrace) {
  const std::optional<Placeholder> p = parse_placeholder("unit:speed_2} rest");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->prefix, "unit");
  EXPECT_EQ(p->name, "speed_2");
  // The input starts after the opening brace, which is not counted: 4 for "unit", 1 for the colon,
  // 7 for "speed_2" and 1 for the closing brace give 13.
  EXPECT_EQ(p->length, 13u);
  EXPECT_FALSE(parse_placeholder("in:a-b}"));
  EXPECT_TRUE(parse_placeholder("val:_}"));
}

}  // namespace
}  // namespace qv
