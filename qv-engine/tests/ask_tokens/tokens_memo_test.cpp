// Readings kept by tokens: a kept reading serves only tokens the same in
// every field, and the memo keeps reading each new list right.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "values/tokens.h"
#include "values/tokens_memo.h"

namespace qv::ask {
namespace {

TEST(TokensMemo, TokensAreTheSameOnlyInEveryField) {
  const TokenList question = tokenize_question("What is the braking distance at 100 km/h?");
  EXPECT_TRUE(same_tokens(question, TokenList(question)));
  EXPECT_FALSE(same_tokens(question, TokenList(question.begin(), question.end() - 1)));
  // Each change of one field of one token makes the lists differ.
  const std::function<void(Token&)> changes[] = {
      [](Token& t) { t.lower += "s"; },
      [](Token& t) { t.text += "s"; },
      [](Token& t) { t.number = 101.0; },
      [](Token& t) { t.number = std::nan(""); },
      [](Token& t) { t.space_before = !t.space_before; },
      [](Token& t) { t.line_before = !t.line_before; },
      [](Token& t) { t.kind = TokenKind::Word; },
      [](Token& t) { t.unreadable = true; },
      [](Token& t) { t.stopped = true; },
      [](Token& t) { t.qualified = true; },
      [](Token& t) { t.glued = true; },
      [](Token& t) { t.after_set_aside = true; },
  };
  const std::size_t number = 6;  // "100"
  ASSERT_EQ(question[number].kind, TokenKind::Number);
  for (std::size_t k = 0; k < std::size(changes); ++k) {
    TokenList changed = question;
    changes[k](changed[number]);
    EXPECT_FALSE(same_tokens(question, changed)) << "change " << k;
  }
  // A word's number is NaN: two words alike are the same.
  TokenList words = tokenize_question("braking distance");
  ASSERT_TRUE(std::isnan(words[0].number));
  EXPECT_TRUE(same_tokens(words, tokenize_question("braking distance")));
}

TEST(TokensMemo, ReadsEachListOnceAndEveryNewListAfresh) {
  TokensMemo<std::size_t> memo;
  int reads = 0;
  auto words_of = [&](const TokenList& tokens) {
    return memo.remembered(tokens, [&] {
      ++reads;
      return tokens.size();
    });
  };
  const std::vector<std::string> questions{"a", "a b", "a b c", "a b c d", "a b c d e", "a b c d e f"};
  // More lists than the memo keeps, twice over: each answer is its own list's.
  for (int round = 0; round < 2; ++round) {
    for (const std::string& question : questions) {
      const TokenList tokens = tokenize_question(question);
      EXPECT_EQ(words_of(tokens), tokens.size()) << question;
      EXPECT_EQ(words_of(tokens), tokens.size()) << question;
    }
  }
  EXPECT_EQ(reads, 12);  // once a list a round: the second ask of each is kept
  // A flag the value reader set on a token makes another list.
  TokenList stopped = tokenize_question("a b c d e f");
  stopped[2].stopped = true;
  words_of(stopped);
  EXPECT_EQ(reads, 13);
}

TEST(TokensMemo, KeepsReadingsAtEachPlaceApart) {
  TokensAtMemo<std::tuple<std::size_t, std::size_t>, std::string> memo;
  const TokenList tokens = tokenize_question("speed 100 km/h and 3.4 m/s^2");
  auto text_at = [&](std::size_t from, std::size_t to) {
    return remembered_at(memo, tokens, std::tuple{from, to}, [&] {
      std::string text;
      for (std::size_t k = from; k < to; ++k) text += tokens[k].text;
      return text;
    });
  };
  EXPECT_EQ(text_at(1, 2), "100");
  EXPECT_EQ(text_at(1, 5), "100km/h");
  EXPECT_EQ(text_at(1, 2), "100");
  EXPECT_EQ(text_at(0, 1), "speed");
}

}  // namespace
}  // namespace qv::ask
