// Pattern translation, compile errors and the per-thread pattern cache.
#include <gtest/gtest.h>

#include <thread>

#include "pyre/pattern.h"

namespace qv {
namespace {

// Both fields are C++ literals, so "\\Z" here is the two characters \Z in the pattern.
struct TranslationCase {
  const char* python;
  const char* pcre;
};

TEST(PatternTranslation, RewritesPythonSyntax) {
  // A bare $ must also match just before one final newline, hence the alternation with a
  // lookahead; inside a class it stays literal. {,5} gains an explicit lower bound of 0, while
  // braces that form no quantifier, as in a{1,2,3}, are escaped so that they match themselves.
  const TranslationCase cases[] = {
      {"a$", "a(?:\\z|(?=\\n\\z))"},
      {"[$]", "[$]"},
      {"\\Z", "\\z"},
      {"[\\Z]", "[\\Z]"},
      {"\\\\Z", "\\\\Z"},
      {"[]a]", "[\\]a]"},
      {"[^]a]", "[^\\]a]"},
      {"[a[]", "[a\\[]"},
      {"]", "]"},
      {"a{2}", "a{2}"},
      {"a{2,}", "a{2,}"},
      {"a{2,5}", "a{2,5}"},
      {"a{,5}", "a{0,5}"},
      {"a{}", "a\\{\\}"},
      {"a{,}", "a\\{,\\}"},
      {"a{x}", "a\\{x\\}"},
      {"a{1,2,3}", "a\\{1,2,3\\}"},
      {"a{", "a\\{"},
      {"a{1", "a\\{1"},
      {"a{1}{", "a{1}\\{"},
      {"[{]", "[{]"},
      {"\\{2}", "\\{2\\}"},
      {"\\é$", "\\é(?:\\z|(?=\\n\\z))"},
      {"(?P<n>x)\\\\", "(?P<n>x)\\\\"},
  };
  for (const auto& c : cases) {
    auto t = translate_pattern(c.python);
    ASSERT_TRUE(t.ok()) << c.python;
    EXPECT_EQ(*t, c.pcre) << c.python;
  }
}

TEST(PatternTranslation, TrailingBackslashIsBadEscape) {
  for (const char* text : {"\\", "ab\\", "[a\\"}) {
    auto compiled = re_compile(text);
    ASSERT_FALSE(compiled.ok()) << text;
    EXPECT_EQ(compiled.error(), PyError::other("re.error: bad escape (end of pattern)"));
  }
  // Four backslashes in the literal are two in the pattern: an escaped backslash, which leaves
  // nothing dangling at the end.
  EXPECT_TRUE(re_compile("ab\\\\").ok());
}

TEST(PatternCompile, EngineErrorsBecomeReErrors) {
  for (const char* text : {"(", "a)", "[a", "*", "(?P<n>a)(?P<n>b)", "\\C"}) {
    auto compiled = re_compile(text);
    ASSERT_FALSE(compiled.ok()) << text;
    EXPECT_EQ(compiled.error().kind, PyErrorKind::Other);
    // rfind from position 0 can only match at index 0, which makes this a starts-with test.
    EXPECT_EQ(compiled.error().message.rfind("re.error: ", 0), 0u) << compiled.error().message;
    // The prefix is 10 characters long, so a larger size proves that a message follows it.
    EXPECT_GT(compiled.error().message.size(), 10u);
  }
}

TEST(PatternCompile, KeepsTextGroupCountAndNamesInGroupOrder) {
  auto compiled = re_compile("(?P<zeta>a)(b)(?P<alpha>c)$");
  ASSERT_TRUE(compiled.ok());
  const PatternObject& p = pattern_of(*compiled);
  EXPECT_EQ(p.text, "(?P<zeta>a)(b)(?P<alpha>c)$");
  EXPECT_EQ(p.group_count, 3u);
  EXPECT_EQ(p.flags, 0u);
  ASSERT_EQ(p.group_names.size(), 2u);
  // Group 2 has no name and is skipped. zeta comes before alpha because entries follow the group
  // number, not the alphabet.
  EXPECT_EQ(p.group_names[0], (GroupName{"zeta", 1}));
  EXPECT_EQ(p.group_names[1], (GroupName{"alpha", 3}));
  for (CompiledForm* form : p.forms) EXPECT_NE(form, nullptr);
}

TEST(PatternCache, SameTextSamePatternOnOneThreadOnly) {
  auto first = re_compile("cache-me-[0-9]+");
  auto second = re_compile("cache-me-[0-9]+");
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_EQ(first->object(), second->object());

  const Object* other_thread = nullptr;
  std::thread worker([&] {
    auto there = re_compile("cache-me-[0-9]+");
    // A failed ASSERT leaves only this lambda, so the null check after the join is what stops the
    // test from passing on an unset pointer.
    ASSERT_TRUE(there.ok());
    other_thread = there->object();
    auto again = re_compile("cache-me-[0-9]+");
    EXPECT_EQ(again->object(), other_thread);
  });
  worker.join();
  EXPECT_NE(other_thread, nullptr);
  // first still holds its pattern, so the worker's object cannot have reused that address.
  EXPECT_NE(other_thread, first->object());
}

TEST(PatternCache, FailedCompileLeavesNoEntry) {
  // The second round would succeed if the first had left a usable entry behind.
  for (int i = 0; i < 2; ++i) {
    auto compiled = re_compile("(unclosed");
    ASSERT_FALSE(compiled.ok());
    EXPECT_EQ(compiled.error().kind, PyErrorKind::Other);
  }
}

TEST(PatternCache, InsertReplacesTheEntry) {
  auto a = re_compile("replace-a");
  auto b = re_compile("replace-b");
  ASSERT_TRUE(a.ok() && b.ok());
  // The entry is found by the text given here, not by the text that the pattern itself was
  // compiled from.
  pattern_cache_insert("replace-a", 0, *b);
  auto again = re_compile("replace-a");
  EXPECT_EQ(again->object(), b->object());
  EXPECT_EQ(a->refcount(), 1u);  // the cache let go of the replaced Pattern
}

}  // namespace
}  // namespace qv
