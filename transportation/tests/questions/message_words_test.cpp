// A message that asks back quotes only words a user can recognise: the
// question's own, or words as the capability's name, meanings, keywords and
// documented questions write them, or a symbol the form shows. Never a key,
// a symbol joined without its underscore ("mm1", "rmin") or a folded stem.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ask/index/index.h"
#include "ask/reader/same_result.h"
#include "ask/reader/target.h"
#include "ask_support.h"
#include "text/unicode.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;

bool contains_folded(const std::string& text, const std::string& word) {
  return qv::utf8_lower(text).find(qv::utf8_lower(word)) != std::string::npos;
}

// The documented questions of a capability with their check variants.
std::vector<std::string> documented_questions(const std::string& key) {
  std::vector<std::string> questions;
  for (const JsonValue& form : model_accessor().forms) {
    if (qv::pack::member_text(form, "key") != key) continue;
    questions.push_back(qv::pack::member_text(form, "q"));
    if (const JsonValue* checks = form.find("checks")) {
      for (const JsonValue& check : *checks->as_array()) questions.push_back(qv::pack::member_text(check, "q"));
    }
  }
  return questions;
}

std::vector<std::string> all_documented_questions() {
  std::vector<std::string> questions;
  for (const qv::pack::Procedure& procedure : model_accessor().procedures) {
    for (std::string& question : documented_questions(procedure.key)) questions.push_back(std::move(question));
  }
  return questions;
}

// A piece of some capability's key ("mm1" of transport_mm1_queue) that the
// capability's name does not write as a word of its own.
bool is_key_fragment(const std::string& word, const qv::pack::Procedure& own) {
  for (const qv::pack::Procedure& procedure : model_accessor().procedures) {
    for (const std::string& piece : qv::ask::split_text(procedure.key, '_')) {
      if (qv::utf8_lower(word) == piece && !contains_folded(own.name, word)) return true;
    }
  }
  return false;
}

// Every pair that the same-inputs check compares: capabilities with the
// same kinds of inputs, and those that give one result from the same values.
TEST(MessageWords, WhatTellsTwoCapabilitiesApartIsAWordTheirTextsWrite) {
  const qv::pack::Pack& pack = model_accessor();
  const auto index = qv::ask::ask_index_for_model(pack);
  const qv::ask::TokenList no_tokens;
  const std::vector<std::string> no_words;
  std::size_t told = 0;
  for (const qv::pack::Procedure& own : pack.procedures) {
    std::vector<std::pair<std::string, const qv::pack::OutputSpec*>> others;
    qv::ask::InputSignature all = qv::ask::input_kind_pairs(own.inputs, false);
    all.emplace_back("*", "all");
    for (const qv::ask::InputSignature& signature : {qv::ask::input_kind_pairs(own.inputs, true), all}) {
      if (auto found = index->input_signatures.find(signature); found != index->input_signatures.end()) {
        for (const std::string& key : found->second) others.emplace_back(key, nullptr);
      }
    }
    for (const qv::ask::SameResult& pair : index->same_results) {
      if (pair.key == own.key) others.emplace_back(pair.rival, qv::ask::output_named(own, pair.output));
    }
    const std::vector<std::string> documented = documented_questions(own.key);
    for (const auto& [key, asked] : others) {
      const qv::pack::Procedure* other = qv::pack::find_procedure(pack.procedures, key);
      if (other == nullptr || other == &own) continue;
      const qv::ask::Telling telling =
          qv::ask::telling_word(own, *other, qv::ask::QuestionWords{no_tokens, no_words}, asked);
      if (!telling.word) continue;
      ++told;
      const std::string& word = *telling.word;
      const bool written = contains_folded(own.name, word) ||
                           std::any_of(documented.begin(), documented.end(),
                                       [&](const std::string& question) { return contains_folded(question, word); });
      EXPECT_TRUE(written) << own.key << " against " << key << ": '" << word << "'";
      EXPECT_EQ(word.find('_'), std::string::npos) << own.key << " against " << key << ": '" << word << "'";
      EXPECT_FALSE(is_key_fragment(word, own)) << own.key << " against " << key << ": '" << word << "'";
    }
  }
  std::cout << "telling words checked: " << told << "\n";
  EXPECT_GT(told, 0u);
}

// Every word of the random queue's name but its notation is a word of the
// constant-service queue's texts too ("arriving at random" is an arrival's),
// so the notation tells them apart, shown as the name writes it.
TEST(MessageWords, AQueueIsToldApartByItsNotationAsWritten) {
  const JsonValue answer = ask("Toll booth: cars arrive at 300 veh/h at random. What's the average queue length?");
  const std::string message = member(answer, "message");
  EXPECT_EQ(member(answer, "outcome"), "NEEDS_INPUT") << message;
  EXPECT_NE(message.find("the question does not say 'M/M/1', which tells this capability from Single server with "
                         "constant service time (M/D/1)"),
            std::string::npos)
      << message;
  // With the service rate given, the random queue is what holds where nothing says the service is constant.
  const JsonValue both = ask("How many cars are waiting in line on average? Arrival rate 10 veh/h, service rate 12 veh/h.");
  EXPECT_EQ(member(both, "outcome"), "SOLVED") << member(both, "message");
  EXPECT_EQ(member(both, "capability"), "transport_mm1_queue");
}

// The words are compared folded ("isnt", "spend"); the message quotes them as typed.
TEST(MessageWords, AMessageQuotesTheQuestionsWordsAsTyped) {
  const struct {
    const char* question;
    const char* quoted;
  } cases[] = {
      {"A driver going 80 km/h sees a stalled lorry 60 m ahead. Reaction time 1.5 s, friction 0.6 on dry asphalt. If "
       "there isn't enough room, at what speed would the car still hit the lorry?",
       "the word 'isn't' changes the meaning"},
      {"A toll booth serves 300 veh/h on average and 240 veh/h arrive, both random. What is the average time a driver "
       "idles in the system?",
       "a result of 'idles'"},
  };
  for (const auto& c : cases) {
    const std::string message = member(ask(c.question), "message");
    EXPECT_NE(message.find(c.quoted), std::string::npos) << c.question << "\n" << message;
  }
}

// The quoted pieces of a message: text between a quote that opens (at the
// start, after a space or a bracket) and one that closes (before a space,
// a mark or the end).
std::vector<std::string> quoted_pieces(const std::string& message) {
  std::vector<std::string> pieces;
  std::size_t at = 0;
  const auto closes = [&](std::size_t k) {
    return k + 1 >= message.size() || std::string_view(" ,.;:)").find(message[k + 1]) != std::string_view::npos;
  };
  while ((at = message.find('\'', at)) != std::string::npos) {
    if (at > 0 && message[at - 1] != ' ' && message[at - 1] != '(') {
      ++at;
      continue;
    }
    std::size_t end = message.find('\'', at + 1);
    while (end != std::string::npos && !closes(end)) end = message.find('\'', end + 1);
    if (end == std::string::npos) break;
    pieces.push_back(message.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return pieces;
}

// Letters and digits only, lower-cased: the question as the tokenizer
// rewrites it ("100km/h" as "100 km/h", a typographic minus) still holds it.
std::string squeezed(const std::string& text) {
  std::string out;
  for (const char c : qv::utf8_lower(text)) {
    if (c != ' ' && c != '\t' && c != '\n') out.push_back(c);
  }
  return out;
}

struct CapabilityTexts {
  std::vector<std::string> texts;    // searched as written
  std::vector<std::string> symbols;  // matched whole
};

CapabilityTexts capability_texts(const qv::pack::Procedure& procedure) {
  CapabilityTexts out{documented_questions(procedure.key), {}};
  out.texts.push_back(procedure.name);
  out.texts.insert(out.texts.end(), procedure.keywords.begin(), procedure.keywords.end());
  for (const qv::pack::InputSpec& input : procedure.inputs) {
    out.texts.push_back(input.meaning);
    out.symbols.push_back(input.symbol);
    out.texts.insert(out.texts.end(), input.choices.begin(), input.choices.end());
  }
  for (const qv::pack::OutputSpec& output : procedure.outputs) {
    out.texts.push_back(output.meaning);
    out.symbols.push_back(output.symbol);
  }
  return out;
}

// The question as the tokenizer writes it, pasted typography made plain ("−3" as "-3").
std::string plain_question(const std::string& question) {
  std::string out;
  for (const qv::ask::Token& token : qv::ask::tokenize_question(question)) out += token.text;
  return out;
}

bool is_own_word(const std::string& piece, const std::string& question, const CapabilityTexts& texts) {
  for (const std::string& written : {question, plain_question(question)}) {
    if (squeezed(written).find(squeezed(piece)) != std::string::npos) return true;
  }
  if (std::any_of(texts.symbols.begin(), texts.symbols.end(), [&](const std::string& s) { return s == piece; })) {
    return true;
  }
  return std::any_of(texts.texts.begin(), texts.texts.end(), [&](const std::string& t) { return contains_folded(t, piece); });
}

// The one message that lists keys, which the page turns into titles.
std::string without_key_list(const std::string& message) {
  constexpr std::string_view kOpen = "several capabilities (";
  const std::size_t open = message.find(kOpen);
  if (open == std::string::npos) return message;
  const std::size_t close = message.find("): choose one.", open);
  if (close == std::string::npos) return message;
  return message.substr(0, open) + message.substr(close);
}

struct MessageCount {
  std::size_t messages = 0;
  std::size_t quoted = 0;
  std::ostringstream faults;
  std::size_t faulty = 0;
};

void check_message(const std::string& question, MessageCount& count) {
  const JsonValue answer = ask(question);
  const std::string outcome = member(answer, "outcome");
  if (outcome != "NEEDS_INPUT" && outcome != "AMBIGUOUS") return;
  const std::string message = member(answer, "message");
  ++count.messages;
  if (without_key_list(message).find("transport_") != std::string::npos) {
    ++count.faulty;
    count.faults << "a key outside the list of capabilities: " << message << "\n";
  }
  const qv::pack::Procedure* read = qv::pack::find_procedure(model_accessor().procedures, member(answer, "capability"));
  const CapabilityTexts texts = read != nullptr ? capability_texts(*read) : CapabilityTexts{};
  // The message, and the reasons the page shows beside the fields of doubted values.
  std::vector<std::string> shown{message};
  if (const JsonValue* doubted = answer.find("doubted"); doubted != nullptr && doubted->is_object()) {
    for (const auto& [symbol, reason] : *doubted->as_object()) {
      if (reason.is_string()) shown.push_back(*reason.as_string());
    }
  }
  for (const std::string& text : shown) {
    for (const std::string& piece : quoted_pieces(text)) {
      ++count.quoted;
      if (is_own_word(piece, question, texts)) continue;
      ++count.faulty;
      count.faults << "'" << piece << "' in: " << question << "\n    " << text << "\n";
    }
  }
}

// Every question of the tables that is asked back (its message and the
// reasons given for doubted values): the documented questions
// and their check variants, the typed questions and the blind working tables.
TEST(MessageWords, AMessageQuotesOnlyTheQuestionsOrTheCapabilitysOwnWords) {
  std::vector<std::string> questions = all_documented_questions();
  const std::string dir = TORVYN_TEST_DATA_DIR;
  for (const auto& row : question_tests::load_questions(dir + "/typed_questions.tsv")) questions.push_back(row.question);
  for (const std::string& table : question_tests::blind_working_tables()) {
    for (const auto& row : question_tests::load_questions(dir + "/blind/" + table)) questions.push_back(row.question);
  }
  MessageCount count;
  for (const std::string& question : questions) check_message(question, count);
  std::cout << "questions: " << questions.size() << ", messages asked back: " << count.messages
            << ", quoted texts: " << count.quoted << ", not the user's or the capability's: " << count.faulty << "\n";
  EXPECT_EQ(count.faulty, 0u) << count.faults.str();
}

}  // namespace
}  // namespace transport
