// String methods: edge cases, readings that differ from CPython, and errors.
#include <gtest/gtest.h>

#include "py/str_methods.h"
#include "../pyre/value_json.h"  // shared test helper

namespace qv {
namespace {

using nlohmann::json;

PyValue s(const char* text) { return new_str_value(text); }
PyValue i(std::int64_t n) { return PyValue::integer(n); }

// Returns the result as JSON so that tests can compare it with plain literals. If the method
// fails, the expectation records the error and a null JSON comes back, so the caller's comparison
// fails too instead of reading a missing value.
json call(const char* text, const char* name, ValueVec args = {}) {
  auto r = str_method(text, name, args);
  EXPECT_TRUE(r.ok()) << text << "." << name << ": " << r.error().debug_text();
  return r.ok() ? testing::to_json(*r) : json();
}

// The counterpart of call: the method must fail, and its error is returned for comparison of kind
// and message. An unexpected success is recorded and yields a default PyError.
PyError fails(const char* text, const char* name, ValueVec args = {}) {
  auto r = str_method(text, name, args);
  EXPECT_FALSE(r.ok()) << text << "." << name;
  return r.ok() ? PyError{} : r.error();
}

TEST(StrSearch, PositionsAreCharacters) {
  EXPECT_EQ(call("abcb", "find", {s("b")}), 1);
  // A negative start counts from the end: -1 on four characters is 3, which skips the match at 1.
  EXPECT_EQ(call("abcb", "find", {s("b"), i(-1)}), 3);
  EXPECT_EQ(call("abcb", "find", {s("b"), i(4)}), -1);
  EXPECT_EQ(call("abcb", "find", {s("b"), PyValue::none()}), 1);
  // True is accepted as the integer 1, and a match at the start itself counts.
  EXPECT_EQ(call("abcb", "find", {s("b"), PyValue::boolean(true)}), 1);
  EXPECT_EQ(call("abc", "find", {s("")}), 0);
  EXPECT_EQ(call("abc", "find", {s(""), i(3)}), 3);
  // The empty text is found at 3, the very end, but not at 4, which lies past it.
  EXPECT_EQ(call("abc", "find", {s(""), i(4)}), -1);
  EXPECT_EQ(call("ébc", "find", {s("c")}), 2);
  // In UTF-8 the second emoji begins at byte 6, after four bytes and two bytes; the answer is
  // character 2.
  EXPECT_EQ(call("😀é😀", "index", {s("😀"), i(1)}), 2);
  EXPECT_EQ(fails("abc", "index", {s("z")}), PyError::value("substring not found"));
  EXPECT_EQ(fails("abc", "index", {s(""), i(9)}), PyError::value("substring not found"));
}

TEST(StrSearch, Count) {
  EXPECT_EQ(call("aaaa", "count", {s("a")}), 4);
  // Matches do not overlap: they are taken at 0 and 2, not at 1.
  EXPECT_EQ(call("aaaa", "count", {s("aa")}), 2);
  // The empty text occurs before each character and once at the end, so 3 + 1.
  EXPECT_EQ(call("abc", "count", {s("")}), 4);
  EXPECT_EQ(call("abc", "count", {s(""), i(1)}), 3);
  EXPECT_EQ(call("abc", "count", {s(""), i(5)}), 0);
  // Start -1 on two characters is 1, leaving the gaps at 1 and 2.
  EXPECT_EQ(call("éé", "count", {s(""), i(-1)}), 2);
}

TEST(StrSearch, ArgumentErrors) {
  EXPECT_EQ(fails("abc", "find"), PyError::type("missing argument"));
  EXPECT_EQ(fails("abc", "find", {PyValue::none()}), PyError::type("a str is required"));
  EXPECT_EQ(fails("abc", "count", {i(1)}), PyError::type("a str is required"));
  EXPECT_EQ(fails("abc", "find", {s("a"), PyValue::floating(1.0)}), PyError::type("an integer is required"));
  // 10^20 does not fit in 64 bits, and the error is of the unsupported kind, unlike the type
  // errors above.
  EXPECT_EQ(fails("abc", "find", {s("a"), new_int_value(BigInt("100000000000000000000"))}),
            PyError::unsupported("an integer beyond 64 bits"));
}

TEST(StrAffix, TuplesAndStarts) {
  // Members are tried from left to right and the first match ends the search, so the integer after
  // "a" is not looked at. In the next case "z" does not match, the integer is reached and the call
  // fails.
  EXPECT_EQ(call("abc", "startswith", {new_tuple_value({s("a"), i(5)})}), true);
  EXPECT_EQ(fails("abc", "startswith", {new_tuple_value({s("z"), i(5)})}), PyError::type("a str is required"));
  EXPECT_EQ(call("abc", "startswith", {new_tuple_value({})}), false);
  EXPECT_EQ(call("abc", "startswith", {s(""), i(4)}), false);
  EXPECT_EQ(call("abc", "startswith", {s(""), i(3)}), true);
  EXPECT_EQ(call("abc", "endswith", {s("bc"), i(1)}), true);
  // From position 1 only "bc" is left, which is shorter than the suffix.
  EXPECT_EQ(call("abc", "endswith", {s("abc"), i(1)}), false);
  EXPECT_EQ(fails("abc", "endswith"), PyError::type("missing argument"));
  EXPECT_EQ(fails("abc", "endswith", {i(1)}), PyError::type("a str is required"));
}

TEST(StrSplit, SeparatorsAndLines) {
  EXPECT_EQ(call("a,,b", "split", {s(",")}), json({"a", "", "b"}));
  EXPECT_EQ(call(" one two\t", "split"), json({"one", "two"}));
  EXPECT_EQ(call(" \t\u3000", "split"), json::array());
  // An empty separator cuts at every character boundary, both ends included, where CPython raises
  // a ValueError.
  EXPECT_EQ(call("abc", "split", {s("")}), json({"", "a", "b", "c", ""}));
  EXPECT_EQ(call(",a,", "split", {s(","), i(1)}), json({"", "a", ""}));  // the count is not read
  EXPECT_EQ(fails("abc", "split", {PyValue::none()}), PyError::type("a str is required"));
  // "\r\n" is one line end, and the newline at the end opens no further empty line. A lone "\r",
  // U+2028 and form feed end no line in the cases below, though they do in CPython.
  EXPECT_EQ(call("a\r\nb\n", "splitlines"), json({"a", "b"}));
  EXPECT_EQ(call("a\rb", "splitlines"), json({"a\rb"}));
  EXPECT_EQ(call("a\n\nb", "splitlines"), json({"a", "", "b"}));
  EXPECT_EQ(call("a\u2028b\x0c", "splitlines"), json({"a\u2028b\x0c"}));
  EXPECT_EQ(call("", "splitlines"), json::array());
}

TEST(StrJoin, ItemsMustBeTexts) {
  EXPECT_EQ(call("-", "join", {new_list_value({s("a"), s("é")})}), "a-é");
  // A text is iterable too, one character at a time.
  EXPECT_EQ(call("-", "join", {s("abc")}), "a-b-c");
  EXPECT_EQ(call("-", "join", {new_list_value({})}), "");
  EXPECT_EQ(fails("-", "join", {new_list_value({s("a"), i(1)})}), PyError::type("a str is required"));
  EXPECT_EQ(fails("-", "join"), PyError::type("join"));
  EXPECT_EQ(fails("-", "join", {i(3)}), PyError::type("object is not iterable"));
}

TEST(StrStrip, WhiteSpaceAndChars) {
  EXPECT_EQ(call("xxabxx", "strip", {s("x")}), "ab");
  EXPECT_EQ(call("\u00a0\u2003 ab\n", "strip"), "ab");
  EXPECT_EQ(call("éaé", "lstrip", {s("é")}), "aé");
  EXPECT_EQ(call("éaé", "rstrip", {s("é")}), "éa");
  EXPECT_EQ(call("\x1c a", "strip"), "\x1c a");  // U+001C is no White_Space
  EXPECT_EQ(fails("ab", "strip", {PyValue::none()}), PyError::type("a str is required"));
}

TEST(StrCase, FullMappingsAndTheEngineReadings) {
  EXPECT_EQ(call("ß", "upper"), "SS");
  // A capital sigma at the end of a word becomes ς, while those inside it become σ.
  EXPECT_EQ(call("ΟΔΥΣΣΕΥΣ", "lower"), "οδυσσευς");
  EXPECT_EQ(call("İ", "lower"), "i\u0307");
  EXPECT_EQ(call("ßa", "capitalize"), "SSa");  // the uppercase mapping, not titlecase
  EXPECT_EQ(call("ǆemal", "capitalize"), "Ǆemal");
  // The sigma takes its final form only because a letter precedes it, so the tail cannot be
  // lowered as if it were a text of its own.
  EXPECT_EQ(call("ΑΣ", "capitalize"), "Ας");
  EXPECT_EQ(call("", "capitalize"), "");
  EXPECT_EQ(call("hello  world", "title"), "Hello  World");
  // Neither a hyphen nor a tab starts a new word here; a space does. CPython would give
  // "Hello-World".
  EXPECT_EQ(call("hello-world", "title"), "Hello-world");
  EXPECT_EQ(call("hello\tworld", "title"), "Hello\tworld");
  EXPECT_EQ(call(" a", "title"), " A");
}

TEST(StrClasses, Tests) {
  // Digits alone are not enough: without an alphabetic character the answer is false.
  EXPECT_EQ(call("123", "isupper"), false);
  EXPECT_EQ(call("A1", "isupper"), true);
  EXPECT_EQ(call("", "isdigit"), false);
  EXPECT_EQ(call("٣", "isdigit"), false);  // ASCII digits only
  EXPECT_EQ(call("²", "isdigit"), false);
  EXPECT_EQ(call("", "isascii"), true);
  EXPECT_EQ(call("é", "isascii"), false);
  EXPECT_EQ(call("Ⅻ", "isalpha"), true);  // Alphabetic, though not a letter category
  EXPECT_EQ(call("日本", "isupper"), true);  // Alphabetic and nothing Lowercase
  EXPECT_EQ(call("ª", "islower"), true);
  EXPECT_EQ(call("\u00a0\u3000", "isspace"), true);
  EXPECT_EQ(call("\x1f", "isspace"), false);
  EXPECT_EQ(call("", "isspace"), false);
}

TEST(StrWidth, PaddingAndFill) {
  // Only the first character of a longer fill is used.
  EXPECT_EQ(call("ab", "ljust", {i(5), s("xyz")}), "abxxx");
  // Padding is 3 here, split 2 and 1. The next two cases also pad by 3 but split 1 and 2: the odd
  // space goes left when the width is odd and right when it is even.
  EXPECT_EQ(call("ab", "center", {i(5)}), "  ab ");
  EXPECT_EQ(call("abc", "center", {i(6)}), " abc  ");
  EXPECT_EQ(call("a", "center", {i(4)}), " a  ");
  EXPECT_EQ(call("é", "rjust", {i(3), s("ü")}), "üüé");
  // An empty fill falls back to a space.
  EXPECT_EQ(call("ab", "rjust", {i(4), s("")}), "  ab");
  // The zeros go between the sign and the digits, and the sign counts towards the width.
  EXPECT_EQ(call("-42", "zfill", {i(5)}), "-0042");
  EXPECT_EQ(call("+é", "zfill", {i(4)}), "+00é");
  EXPECT_EQ(call("42", "zfill", {i(-3)}), "42");
  EXPECT_EQ(call("ab", "ljust", {i(-1)}), "ab");
  EXPECT_EQ(call("ab", "ljust", {i(1), i(7)}), "ab");  // no padding, fill unread
  EXPECT_EQ(fails("ab", "ljust", {i(4), i(7)}), PyError::type("a str is required"));
  EXPECT_EQ(fails("ab", "center"), PyError::type("width"));
  EXPECT_EQ(fails("ab", "zfill"), PyError::type("zfill"));
  EXPECT_EQ(fails("ab", "rjust", {s("4")}), PyError::type("an integer is required"));
}

TEST(StrWidth, HugeResultsAreRefused) {
  EXPECT_EQ(fails("ab", "ljust", {i(INT64_MAX)}), PyError::overflow());
  EXPECT_EQ(fails("ab", "center", {i(std::int64_t{1} << 40), s("é")}), PyError::overflow());
  EXPECT_EQ(fails("-1", "zfill", {i(std::int64_t{1} << 31)}), PyError::overflow());
  std::string long_text(std::size_t{1} << 16, 'a');
  std::string long_new(std::size_t{1} << 15, 'b');
  // The empty text matches in 65537 gaps, and 65537 times 32768 new bytes plus the 65536 old ones
  // is 2147581952, just above 2^31. The inputs are small, so the size of the result has to be
  // worked out before it is built.
  auto r = str_method(long_text, "replace", ValueVec{s(""), new_str_value(long_new)});
  EXPECT_EQ(r.error(), PyError::overflow());
}

TEST(StrReplace, Occurrences) {
  EXPECT_EQ(call("abc", "replace", {s(""), s("-")}), "-a-b-c-");
  EXPECT_EQ(call("éé", "replace", {s(""), s("-")}), "-é-é-");
  // The first two letters are consumed by one match, so a single "a" remains.
  EXPECT_EQ(call("aaa", "replace", {s("aa"), s("b")}), "ba");
  EXPECT_EQ(call("a.b.c", "replace", {s("."), s("/"), i(1)}), "a/b/c");  // the count is not read
  EXPECT_EQ(fails("abc", "replace", {s("a")}), PyError::type("missing argument"));
}

TEST(StrMethod, NamesNotOffered) {
  // Some of these are real str methods in CPython and some belong to numbers; both get the same
  // error. "Upper" shows that names are case-sensitive.
  for (const char* name : {"conjugate", "is_integer", "rsplit", "bit_length", "Upper", "translate"}) {
    EXPECT_EQ(fails("abc", name), PyError::unsupported(std::string("str.") + name));
  }
}

}  // namespace
}  // namespace qv
