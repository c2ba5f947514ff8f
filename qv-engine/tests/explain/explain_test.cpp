#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "explain/explain.h"

namespace qv {
namespace {

using V = ExplainValue;

V entry(V value, std::optional<V> unit = std::nullopt) {
  std::vector<V::Member> members{{"value", std::move(value)}};
  if (unit) members.emplace_back("unit", std::move(*unit));
  return V::object(std::move(members));
}

V values_of(std::vector<V::Member> inputs, std::vector<V::Member> outputs) {
  return V::object({{"inputs", V::object(std::move(inputs))}, {"outputs", V::object(std::move(outputs))}});
}

V outputs_d(V value, std::optional<V> unit) { return values_of({}, {{"d", entry(std::move(value), std::move(unit))}}); }

const std::optional<std::string> kAbsent = std::nullopt;

TEST(ExplainValueText, ByJsonKind) {
  struct Case {
    V value;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {V::null(), kAbsent},
      {V::of_bool(true), "yes"},
      {V::of_bool(false), "no"},
      {V::number("12"), "12"},
      {V::number("-0"), "0"},
      {V::number("-0.0"), "-0"},
      {V::number("42.195"), "42.195"},
      {V::number("1234567.891"), "1.23457e+06"},
      {V::number("1E3"), "1000"},
      {V::number("12345678901234567890123"), "12345678901234567890123"},
      {V::number("1e400"), "inf"},
      {V::number("-1e400"), "-inf"},
      {V::number("1e-400"), "0"},
      {V::number("0.00000e999"), "0"},
      {V::number("1.2.3"), "nan"},
      {V::string("a {b}"), "a {b}"},
      {V::array({V::number("1"), V::number("2.5"), V::string("a")}), "[1, 2.5, a]"},
      {V::array({}), "[]"},
      {V::array({V::number("1"), V::null()}), kAbsent},
      {V::object({{"re", V::number("3")}, {"im", V::number("-4")}}), "3 - 4i"},
      {V::object({{"im", V::number("-2.0")}, {"re", V::number("0.5")}}), "0.5 - 2i"},
      {V::object({{"re", V::number("3")}, {"im", V::number("4")}}), "3 + 4i"},
      {V::object({{"re", V::number("1")}, {"im", V::number("-0.0")}}), "1 - 0i"},
      {V::object({{"re", V::number("1")}, {"im", V::string("4")}}), kAbsent},
      {V::object({{"re", V::number("1")}, {"im", V::number("2")}, {"x", V::number("0")}}), "{re: 1, im: 2, x: 0}"},
      {V::object({{"a", V::of_bool(true)}}), "{a: yes}"},
      {V::object({{"a", V::null()}}), kAbsent},
      {V::object({}), "{}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(explain_value_text(c.value), c.expected) << compact_json_text(c.value);
  }
}

TEST(FillExplanation, ValuesWithUnits) {
  const V m = V::string("m");
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(V::number("42.195"), m)), "42.195 m");
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(V::number("1234567.891"), m)), "1.23457e+06 m");
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(V::number("12"), m)), "12 m");
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(V::number("42.195"), V::string("1"))), "42.195");
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(V::number("42.195"), V::null())), "42.195");
  // An empty unit adds nothing, not a trailing space.
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(V::number("42.195"), V::string(""))), "42.195");
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(V::number("2"), V::number("5"))), "2 5");
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(V::number("2"), V::array({V::string("m")}))), "2 [\"m\"]");
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(V::object({{"re", V::number("3")}, {"im", V::number("-4")}}), m)),
            "3 - 4i m");
  EXPECT_EQ(fill_explanation("The vehicle requires {out:d} to reach {in:v1}.",
                             values_of({{"v1", entry(V::number("27.7778"), V::string("m/s"))}},
                                       {{"d", entry(V::number("113.4"), m)}})),
            "The vehicle requires 113.4 m to reach 27.7778 m/s.");
}

TEST(FillExplanation, WhereEachPrefixLooks) {
  const V both = values_of({{"x", entry(V::number("1"))}, {"only_in", entry(V::number("3"))}},
                           {{"x", entry(V::number("2"))}});
  EXPECT_EQ(fill_explanation("{val:x}", both), "2");
  EXPECT_EQ(fill_explanation("{in:x}", both), "1");
  EXPECT_EQ(fill_explanation("{out:x}", both), "2");
  EXPECT_EQ(fill_explanation("{val:only_in}", both), "3");
  EXPECT_EQ(fill_explanation("{out:only_in}", both), kAbsent);
  EXPECT_EQ(fill_explanation("{in:x} and {out:missing}", both), kAbsent);
}

TEST(FillExplanation, UnitPlaceholders) {
  EXPECT_EQ(fill_explanation("{unit:d}", outputs_d(V::number("1"), V::string("km/h"))), "km/h");
  EXPECT_EQ(fill_explanation("{unit:d}", outputs_d(V::number("1"), std::nullopt)), kAbsent);
  EXPECT_EQ(fill_explanation("{unit:d}", outputs_d(V::number("1"), V::null())), kAbsent);
  EXPECT_EQ(fill_explanation("{unit:d}", outputs_d(V::number("1"), V::string(""))), kAbsent);
  EXPECT_EQ(fill_explanation("{unit:d}", outputs_d(V::number("1"), V::string("1"))), kAbsent);
}

TEST(FillExplanation, EntriesThatCannotFill) {
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(V::null(), V::string("m"))), kAbsent);
  EXPECT_EQ(fill_explanation("{out:d}", outputs_d(V::array({V::null()}), std::nullopt)), kAbsent);
  EXPECT_EQ(fill_explanation("{out:d}", values_of({}, {{"d", V::number("3")}})), kAbsent);
  EXPECT_EQ(fill_explanation("{out:d}", values_of({}, {{"d", V::object({{"unit", V::string("m")}})}})), kAbsent);
  // A values object, or a member, of the wrong kind counts as empty.
  EXPECT_EQ(fill_explanation("{out:d}", V::array({})), kAbsent);
  EXPECT_EQ(fill_explanation("plain", V::null()), "plain");
  EXPECT_EQ(fill_explanation("{in:d}", V::object({{"inputs", V::array({})}})), kAbsent);
}

TEST(FillExplanation, TextThatIsNoPlaceholderIsCopied) {
  const V values = outputs_d(V::number("7"), std::nullopt);
  const char* unchanged[] = {"", "no braces at all", "{x}", "{in:}", "{in:a b}", "{in:1a}", "{IN:a}",
                             "{in:a", "{", "}", "a } b { c", "{in :a}", "{in: a}"};
  for (const char* text : unchanged) EXPECT_EQ(fill_explanation(text, values), text) << text;
  EXPECT_EQ(fill_explanation("{{out:d}", values), "{7");
  EXPECT_EQ(fill_explanation("{out:d}}", values), "7}");
  EXPECT_EQ(fill_explanation("{in:a and {out:d}", values), "{in:a and 7");
  EXPECT_EQ(fill_explanation("{out:d}{out:d}", values), "77");
}

TEST(ParsePlaceholder, LengthCountsThroughTheClosingBrace) {
  const std::optional<Placeholder> p = parse_placeholder("unit:speed_2} rest");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->prefix, "unit");
  EXPECT_EQ(p->name, "speed_2");
  EXPECT_EQ(p->length, 13u);
  EXPECT_FALSE(parse_placeholder("in:a-b}"));
  EXPECT_TRUE(parse_placeholder("val:_}"));
}

}  // namespace
}  // namespace qv
