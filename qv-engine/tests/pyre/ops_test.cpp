// Matching, splitting, substitution and Match values.
#include <gtest/gtest.h>

#include "py/repr.h"
#include "pyre/match.h"
#include "pyre/ops.h"
#include "pyre/pattern.h"
#include "value_json.h"

namespace qv {
namespace {

using nlohmann::json;
using testing::to_json;

// A bad pattern is recorded as a failure and replaced by None, because a function that returns a
// value cannot use ASSERT.
PyValue compile(const char* text) {
  auto p = re_compile(text);
  EXPECT_TRUE(p.ok()) << text;
  return p.ok() ? *p : PyValue::none();
}

PyValue str(const char* text) { return new_str_value(text); }

PyValue run_match(const char* pattern, MatchMode mode, const char* subject, std::int64_t pos = 0) {
  auto m = re_match(compile(pattern), mode, str(subject), pos);
  EXPECT_TRUE(m.ok());
  return m.ok() ? *m : PyValue::none();
}

json attr(const PyValue& match, const char* name, ValueVec args = {}) {
  auto r = match_attribute(match, name, args);
  // gtest evaluates the streamed text only when the check fails, so error() is not called on a
  // successful result.
  EXPECT_TRUE(r.ok()) << name << ": " << r.error().debug_text();
  return r.ok() ? to_json(*r) : json();
}

TEST(ReMatch, PositionsChooseTheForm) {
  struct Case {
    const char* pattern;
    MatchMode mode;
    std::int64_t pos;
    json span;  // null: no match
  };
  // Positions outside "abc" are clamped: -5 acts as 0 and 99 as 3, where `$` still matches
  // emptily. A start position does not cut the subject: `\A` still means the true beginning and
  // fails at 1, while the lookbehind can see the `a` before position 1.
  const Case cases[] = {
      {"b", MatchMode::Match, 1, {1, 2}},     {"b", MatchMode::Match, 0, nullptr},
      {"b", MatchMode::Search, 2, nullptr},   {"b", MatchMode::Fullmatch, 1, nullptr},
      {"bc", MatchMode::Fullmatch, 1, {1, 3}}, {"b", MatchMode::Search, -5, {1, 2}},
      {"$", MatchMode::Search, 99, {3, 3}},    {"\\Ab", MatchMode::Match, 1, nullptr},
      {"(?<=a)b", MatchMode::Match, 1, {1, 2}}, {"abc", MatchMode::Fullmatch, 0, {0, 3}},
  };
  for (const auto& c : cases) {
    PyValue m = run_match(c.pattern, c.mode, "abc", c.pos);
    if (c.span.is_null()) {
      EXPECT_TRUE(m.is(Kind::None)) << c.pattern << " at " << c.pos;
    } else {
      ASSERT_TRUE(m.is(Kind::Match)) << c.pattern << " at " << c.pos;
      EXPECT_EQ(attr(m, "span"), c.span) << c.pattern << " at " << c.pos;
    }
  }
}

TEST(ReMatch, PositionsCountCharactersNotBytes) {
  // `é` takes two bytes in UTF-8, so `a` is character 1 but starts at byte 2. The Match stores
  // byte offsets, and its attributes convert them to characters.
  PyValue m = run_match("a", MatchMode::Search, "éa");
  ASSERT_TRUE(m.is(Kind::Match));
  EXPECT_EQ(attr(m, "start"), 1);
  EXPECT_EQ(attr(m, "end"), 2);
  EXPECT_EQ(match_of(m).spans[0].start, 2u);  // byte offset inside
  // Position 2 skips `x` and the first emoji, five bytes in total, so the given position is
  // counted in characters too.
  PyValue later = run_match("😀", MatchMode::Match, "x😀😀", 2);
  ASSERT_TRUE(later.is(Kind::Match));
  EXPECT_EQ(attr(later, "span"), json({2, 3}));
}

TEST(ReMatch, UnicodeClasses) {
  EXPECT_TRUE(run_match("\\s", MatchMode::Fullmatch, "\u00a0").is(Kind::Match));
  EXPECT_TRUE(run_match("\\w+", MatchMode::Fullmatch, "naïveß").is(Kind::Match));
  EXPECT_TRUE(run_match("\\d", MatchMode::Fullmatch, "٣").is(Kind::Match));
  // `$` matches at the end or just before one final newline. With two newlines the `a` is followed
  // by more than that, so nothing matches.
  EXPECT_TRUE(run_match("a$", MatchMode::Search, "a\n").is(Kind::Match));
  EXPECT_TRUE(run_match("a$", MatchMode::Search, "a\n\n").is(Kind::None));
}

TEST(MatchValue, GroupsThatDidNotTakePart) {
  PyValue m = run_match("(a)|(b)", MatchMode::Match, "a");
  ASSERT_TRUE(m.is(Kind::Match));
  // Group 2 belongs to the branch that was not taken. Its positions are -1 and its text is None,
  // shown as null in JSON, unless groups() is given a default.
  EXPECT_EQ(attr(m, "span", {PyValue::integer(2)}), json({-1, -1}));
  EXPECT_EQ(attr(m, "start", {PyValue::integer(2)}), -1);
  EXPECT_EQ(attr(m, "end", {PyValue::integer(2)}), -1);
  EXPECT_EQ(attr(m, "group", {PyValue::integer(2)}), nullptr);
  EXPECT_EQ(attr(m, "groups"), json({"a", nullptr}));
  EXPECT_EQ(attr(m, "groups", {str("-")}), json({"a", "-"}));
  EXPECT_EQ(attr(m, "group"), "a");
  // One group number gives a bare value, several give a sequence in the order asked for.
  EXPECT_EQ(attr(m, "group", {PyValue::integer(0), PyValue::integer(1), PyValue::integer(2)}),
            json({"a", "a", nullptr}));
}

TEST(MatchValue, NamedGroups) {
  // The third group has no name and does not take part, so groupdict must list just the two named
  // ones. `first` takes the single character `h`, which leaves `rest` starting at character 1.
  PyValue m = run_match("(?P<first>\\w)(?P<rest>\\w*)(x)?", MatchMode::Match, "héllo");
  ASSERT_TRUE(m.is(Kind::Match));
  EXPECT_EQ(attr(m, "group", {str("rest")}), "éllo");
  // The arrays are spelled out because nlohmann::json turns a braced list of pairs that each start
  // with a string into an object.
  EXPECT_EQ(attr(m, "groupdict"), json::array({json::array({"first", "h"}), json::array({"rest", "éllo"})}));
  EXPECT_EQ(attr(m, "start", {str("rest")}), 1);
  EXPECT_EQ(attr(run_match("(a)", MatchMode::Match, "a"), "groupdict"), json::array());
  EXPECT_EQ(attr(run_match("a", MatchMode::Match, "a"), "groups"), json::array());
}

TEST(MatchValue, BadGroupsAndNames) {
  PyValue m = run_match("(a)", MatchMode::Match, "a");
  // Group 1 exists and group 0 is the whole match, yet `true` and 0.0 do not stand in for them: a
  // group is chosen by an integer or a name only.
  for (const PyValue& g : {PyValue::integer(2), PyValue::integer(-1), str("nope"), PyValue::boolean(true),
                           PyValue::floating(0.0)}) {
    auto r = match_group(m, g);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, PyErrorKind::Index);
    auto s = match_attribute(m, "span", ValueVec{g});
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().kind, PyErrorKind::Index);
  }
  // One bad group among several fails the whole call, even though group 1 is valid.
  auto two = match_attribute(m, "group", ValueVec{PyValue::integer(1), PyValue::integer(5)});
  EXPECT_EQ(two.error().kind, PyErrorKind::Index);
  EXPECT_EQ(match_attribute(m, "expand", ValueVec{}).error(), PyError::unsupported("Match.expand"));
}

TEST(MatchValue, KeepsItsSubjectAlive) {
  PyValue m;
  {
    // `subject` and the compiled pattern are both gone when the block ends, so the Match must
    // itself keep the text that its offsets point into.
    PyValue subject = str("keep this text alive");
    auto r = re_match(compile("this"), MatchMode::Search, subject, 0);
    m = *r;
  }
  EXPECT_EQ(attr(m, "group"), "this");
}

TEST(ReSplit, PiecesGroupsAndMaxsplit) {
  struct Case {
    const char* pattern;
    const char* subject;
    std::int64_t maxsplit;
    json pieces;
  };
  // A maxsplit of 0 or below sets no limit. Captured groups are placed between the pieces, with
  // null for one that took no part. For `x*` on "abxd" the matches are at 0, at 1, over 2 to 3 and
  // at 4; the empty match right after the `x` is skipped, so "d" stays one piece.
  const Case cases[] = {
      {"[;,]\\s*", "a, b;c", 0, {"a", "b", "c"}},
      {"([;,])\\s*", "a, b;c", 0, {"a", ",", "b", ";", "c"}},
      {"([;,])\\s*", "a, b;c", 1, {"a", ",", "b;c"}},
      {"[;,]\\s*", "a, b;c", -1, {"a", "b", "c"}},
      {"(x)|(;)", "a;b", 0, {"a", nullptr, ";", "b"}},
      {"x*", "abxd", 0, {"", "a", "b", "d", ""}},
      {",", "", 0, {""}},
      {"é", "aébéc", 0, {"a", "b", "c"}},
  };
  for (const auto& c : cases) {
    auto r = re_split(compile(c.pattern), str(c.subject), c.maxsplit);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(to_json(*r), c.pieces) << c.pattern << " on " << c.subject;
  }
}

TEST(ReSub, TemplatesAndEmptyMatches) {
  struct Case {
    const char* pattern;
    const char* repl;
    const char* subject;
    const char* out;
  };
  // `x*` skips the empty match right after the `x`, as in splitting, so "abxd" becomes "-a-b-d-".
  // A backslash before `&`, before `é` or at the end of the template stays as it is, and a group
  // that took no part inserts nothing. `\g<+1>` is accepted as group 1.
  const Case cases[] = {
      {"x*", "-", "abxd", "-a-b-d-"},
      {"(b)", "[\\g<1>]", "abc", "a[b]c"},
      {"(b)", "[\\1]", "abc", "a[b]c"},
      {"b", "<\\0>", "abc", "a<b>c"},
      {"b", "<\\g<0>>", "abc", "a<b>c"},
      {"(?P<n>b)", "\\g<n>\\g<+1>", "abc", "abbc"},
      {"b", "\\&", "abc", "a\\&c"},
      {"b", "\\\\", "abc", "a\\c"},
      {"b", "\\n\\t", "abc", "a\n\tc"},
      {"b", "x\\", "abc", "ax\\c"},
      {"b", "\\é", "abc", "a\\éc"},
      {"(x)?b", "[\\1]", "abc", "a[]c"},
      {"z", "\\b", "abc", "abc"},  // the template is read only at a match
      {"é", "e", "café é", "cafe e"},
  };
  for (const auto& c : cases) {
    auto r = re_sub(compile(c.pattern), str(c.repl), str(c.subject));
    ASSERT_TRUE(r.ok()) << c.pattern << " / " << c.repl << ": " << r.error().debug_text();
    EXPECT_EQ(str_view(*r), c.out) << c.pattern << " / " << c.repl;
  }
}

TEST(ReSub, TemplateErrors) {
  struct Case {
    const char* pattern;
    const char* repl;
    const char* message;
  };
  // `\12` is read as group 12, not as group 1 followed by a 2. A signed number is parsed, so `+7`
  // is reported as 7, whereas the twenty-digit number is treated as an unknown name.
  const Case cases[] = {
      {"b", "\\b", "re.error: bad escape \\b"},
      {"b", "\\q", "re.error: bad escape \\q"},
      {"b", "\\g<0", "re.error: missing >"},
      {"b", "\\1", "re.error: invalid group reference 1"},
      {"(b)", "\\12", "re.error: invalid group reference 12"},
      {"b", "\\g<+7>", "re.error: invalid group reference 7"},
      {"b", "\\g<name>", "re.error: unknown group name 'name'"},
      {"b", "\\g<>", "re.error: unknown group name ''"},
      {"b", "\\g<99999999999999999999>", "re.error: unknown group name '99999999999999999999'"},
  };
  for (const auto& c : cases) {
    // "abc" contains a match for both patterns used here, which is needed because a template is
    // not read without one.
    auto r = re_sub(compile(c.pattern), str(c.repl), str("abc"));
    ASSERT_FALSE(r.ok()) << c.repl;
    EXPECT_EQ(r.error(), PyError::other(c.message)) << c.repl;
  }
  auto g_only = re_sub(compile("b"), str("\\g>"), str("abc"));
  ASSERT_FALSE(g_only.ok());
  EXPECT_EQ(g_only.error().kind, PyErrorKind::Other);
}

TEST(ReSub, HugeResultIsRefused) {
  // The first match covers 2^20 bytes and the template repeats it 2^11 times, which would make
  // 2^31 bytes. The call must answer with an overflow error instead.
  std::string subject(std::size_t{1} << 20, 'a');
  std::string repl;
  for (int k = 0; k < 2048; ++k) repl += "\\0";
  auto r = re_sub(compile(".*"), new_str_value(repl), new_str_value(subject));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), PyError::overflow());
}

TEST(ReSub, ReplacementKinds) {
  PyValue pattern = compile("(\\d)");
  // A function's result is inserted in its text form, so None becomes "None" and the list below
  // appears as its repr, with quotes around the inner string.
  PyValue returns_none = new_function_value([](std::span<const PyValue>) -> PyResult<PyValue> { return PyValue::none(); });
  EXPECT_EQ(str_view(*re_sub(pattern, returns_none, str("a1b"))), "aNoneb");

  PyValue doubles = new_function_value([](std::span<const PyValue> args) -> PyResult<PyValue> {
    // The function gets the Match as its only argument and can read the groups from it. The
    // accented letters around the digits check that the text between matches is copied by correct
    // byte offsets.
    auto g = match_group(args[0], PyValue::integer(1));
    std::string text(str_view(*g));
    return new_str_value(text + text);
  });
  EXPECT_EQ(str_view(*re_sub(pattern, doubles, str("é1ü2"))), "é11ü22");

  PyValue returns_list = new_function_value([](std::span<const PyValue>) -> PyResult<PyValue> {
    return new_list_value({PyValue::integer(1), new_str_value("x")});
  });
  EXPECT_EQ(str_view(*re_sub(pattern, returns_list, str("a1b"))), "a[1, 'x']b");

  // An error from the function ends the substitution and is returned unchanged.
  PyValue fails = new_function_value([](std::span<const PyValue>) -> PyResult<PyValue> { return PyError::value("bad"); });
  EXPECT_EQ(re_sub(pattern, fails, str("a1")).error(), PyError::value("bad"));

  EXPECT_EQ(re_sub(pattern, PyValue::integer(3), str("a1")).error(), PyError::type("repl must be a str or a function"));
  EXPECT_EQ(str_view(*re_sub(pattern, PyValue::integer(3), str("abc"))), "abc");  // no match: repl unread
}

TEST(ReFindall, GroupsAndPositions) {
  struct Case {
    const char* pattern;
    const char* subject;
    std::int64_t pos;
    json items;
  };
  // Without groups the items are whole matches, with one group that group's text, and with more a
  // list per match. A group that took no part is "" here, not null. From position 0, `x*` matches
  // at 0, 1, 2 to 3 and 4. From position 1 the empty match at 3 is kept too, which gives "", "x",
  // "", "".
  const Case cases[] = {
      {"(a)(b)?", "aab", 0, json::array({json::array({"a", ""}), json::array({"a", "b"})})},
      {"\\w+", "un é deux", 0, {"un", "é", "deux"}},
      {"(\\w)\\w*", "un é deux", 0, {"u", "é", "d"}},
      {"x*", "abxd", 0, {"", "", "x", ""}},  // none right after the x
      {"x*", "abxd", 1, {"", "x", "", ""}},  // no rule against an empty match after a match
      {"b", "abcb", 2, {"b"}},
      {"b", "abcb", -3, {"b", "b"}},
      {"a", "é", 99, json::array()},
  };
  for (const auto& c : cases) {
    auto r = re_findall(compile(c.pattern), str(c.subject), c.pos);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(to_json(*r), c.items) << c.pattern << " on " << c.subject << " from " << c.pos;
  }
}

TEST(ReEngine, RunawayBacktrackingIsAnError) {
  // The `!` keeps `$` from matching after the letters, and a run of 40 can be divided among the
  // nested repeats in 2^39 ways. The engine has to give up with an error, not try them all or
  // report that nothing matched.
  std::string subject(40, 'a');
  subject += '!';
  auto r = re_match(compile("(a+)+$"), MatchMode::Search, new_str_value(subject), 0);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, PyErrorKind::Other);
  // rfind with position 0 can only find the prefix at the very start, so this is a starts-with
  // test.
  EXPECT_EQ(r.error().message.rfind("re.error: ", 0), 0u);
}

TEST(TextForms, PatternAndMatch) {
  // The pattern contains a single quote, so its repr uses double quotes, and the backslash is
  // doubled. The C++ literal escapes all of this once more.
  EXPECT_EQ(value_repr(compile("a'b\\d")), "re.compile(\"a'b\\\\d\")");
  PyValue m = run_match("é+", MatchMode::Search, "xéé");
  // The span counts characters; in bytes it would be 1 to 5.
  EXPECT_EQ(value_repr(m), "<re.Match object; span=(1, 3), match='éé'>");
  EXPECT_EQ(value_str(m), value_repr(m));
}

// The subject contains zero bytes, so it is passed with its length of 3; as a C string it would
// end before its first byte.
TEST(ReEngine, DeeplyNestedEmptyRepeatsStopAtTheDepthLimit) {
  // Found by fuzzing: under the engine's default limits this ran for a minute.
  auto r = re_match(compile("(||){,2555}"), MatchMode::Fullmatch, new_str_value(std::string_view("\0\x10\0", 3)), 0);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), PyError::other("re.error: matching depth limit exceeded"));
}

TEST(ReEngine, LongSubjectsStillMatch) {
  // The limits that stop runaway patterns must leave ordinary work alone: 1500 repeats over 7,890
  // characters have to match, and so does a comma found after 200,000 characters.
  std::string words;
  for (int k = 0; k < 1500; ++k) words += "w" + std::to_string(k) + " ";
  auto r = re_match(compile("(?:\\w+ )*"), MatchMode::Fullmatch, new_str_value(words), 0);
  ASSERT_TRUE(r.ok()) << r.error().debug_text();
  EXPECT_TRUE(r->is(Kind::Match));
  auto pieces = re_split(compile(",\\s*"), new_str_value(std::string(200000, 'x') + ", y"), 0);
  ASSERT_TRUE(pieces.ok());
  EXPECT_EQ(pieces->payload<ListObject>().items.size(), 2u);
}

TEST(CharSpan, ClampsAndConverts) {
  using Span = std::pair<std::size_t, std::size_t>;
  // In bytes `é` is 0 to 2, `a` is 2 to 3 and `b` is 3 to 4. Character 1 is therefore byte 2, and
  // a missing end means the end of the text. Each bound is clamped on its own, so 9 and -1 give 4
  // and 0, a start beyond the end.
  EXPECT_EQ(char_span_to_bytes("éab", 1), Span(2, 4));
  EXPECT_EQ(char_span_to_bytes("éab", -4, 2), Span(0, 3));
  EXPECT_EQ(char_span_to_bytes("éab", 9, -1), Span(4, 0));
}

}  // namespace
}  // namespace qv
