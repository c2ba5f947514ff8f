#include <algorithm>

#include "values/chars.h"
#include "ask/reader/reader_sets.h"
#include "ask/reader/reader_steps.h"
#include "ask/words/reader_words.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace qv::ask {

namespace {

// Words shorter than this are too often parts of codes or units to name a subject.
constexpr std::size_t kLeastSubjectWordChars = 3;
// One or two unknown words are a typo, a place or a thing queued ("pallets");
// three tell of another subject.
constexpr std::size_t kLeastForeignWords = 3;

bool takes_arrivals(const pack::Procedure& procedure) {
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                     [](const pack::InputSpec& input) { return input.meaning.find("arriv") != std::string::npos; });
}

// "M/M/1", "lambda", "mu": the queue written in its own notation is asked as a queue.
bool writes_queue_notation(const pack::Procedure& procedure, const TokenList& tokens) {
  for (const Token& token : tokens) {
    if (token.kind != TokenKind::Word) continue;
    if (is_queue_notation(token)) return true;
    for (const pack::InputSpec& input : procedure.inputs) {
      if (input.symbol.size() >= 2 && token.lower == utf8_lower(input.symbol)) return true;
    }
  }
  return false;
}

bool is_foreign_word(const AskIndex& index, const Token& token, const std::string& word) {
  if (utf8_char_count(word) < kLeastSubjectWordChars || is_result_qualifier(word)) return false;
  const std::vector<char32_t> chars = decode_chars(token.text);
  if (!std::all_of(chars.begin(), chars.end(), [](char32_t c) { return is_alphabetic(c) || c == '-'; })) return false;
  // Capitals ("CNC", "TWSC") may be an abbreviation the reader does not know.
  if (std::all_of(chars.begin(), chars.end(), [](char32_t c) { return is_uppercase(c) || c == '-'; })) return false;
  return !is_term_of_any_capability(index, word);
}

}  // namespace

void check_arrivals_subject(const ReaderContext& ctx, Reading& reading) {
  if (!takes_arrivals(ctx.procedure) || writes_queue_notation(ctx.procedure, ctx.tokens)) return;
  const StringSet& subjects = arrival_subject_words(ctx.pack);
  const std::vector<bool> in_unit = unit_text_tokens(ctx.tokens);
  std::vector<std::string> foreign;
  for (std::size_t i = 0; i < ctx.tokens.size(); ++i) {
    const Token& token = ctx.tokens[i];
    if (token.kind != TokenKind::Word) continue;
    for (const std::string& word : content_words(token.lower)) {
      // "veh/h", "cars per hour": what arrives is traffic.
      if (subjects.count(word) != 0 || subjects.count(token.lower) != 0) return;
      if (!in_unit[i] && is_foreign_word(ctx.index, token, word) &&
          std::find(foreign.begin(), foreign.end(), word) == foreign.end()) {
        foreign.push_back(word);
      }
    }
  }
  if (foreign.size() < kLeastForeignWords) return;
  reading.doubts.push_back("the question asks about '" + typed_word(ctx.tokens, foreign.front()) +
                           "', which this capability does not mention: it answers queues of traffic");
}

}  // namespace qv::ask
