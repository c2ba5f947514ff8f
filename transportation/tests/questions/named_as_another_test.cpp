// The answered documented questions and the working blind questions, each
// solved one with the name of one of its values written as the name of
// another input or of an output of the capability it was solved by, of the
// same dimension ("lost time 4 s" written "optimum cycle length 4 s", "a 90 s
// cycle"). The value's own words then name another quantity: every such
// variant is asked back, none solved. The counts are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/reader/reader_sets.h"
#include "ask/reader/target.h"
#include "ask/words/reader_words.h"
#include "ask/words/words.h"
#include "ask_support.h"
#include "json/write.h"
#include "lib/registry.h"
#include "pack/pack.h"
#include "units/units.h"

namespace transport {
namespace {

using qv::JsonValue;
using question_tests::ask;
using question_tests::member;

constexpr std::size_t kMostNamesPerValue = 2;
constexpr std::size_t kMostNameWords = 4;
constexpr std::size_t kMostExamples = 12;

struct Tally {
  std::size_t questions = 0;
  std::size_t variants = 0;
  std::size_t asked_back = 0;
  std::size_t solved = 0;
  std::vector<std::string> examples;
};

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_word_char(char c) { return is_letter(c) || c == '-' || c == '_'; }
bool is_name_char(char c) { return is_word_char(c) || question_tests::is_digit(c); }

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// Words between a name and its value ("a speed of 100 km/h", "the grade is
// 3 %"), as the reader passes them.
bool is_joining_word(const std::string& word) {
  static const char* const kWords[] = {"of", "is", "a", "an", "the"};
  return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* w) { return word == w; });
}

bool is_article(const std::string& typed) { return typed == "a" || typed == "an" || typed == "the"; }

// Words that end a name written before its value.
bool ends_name(const std::string& word) {
  static const char* const kWords[] = {"with", "and",  "at",  "for", "from", "to",    "in",     "on",
                                       "by",   "are",  "was", "does", "do",  "did",   "what",   "which",
                                       "how",  "about", "around", "approx", "roughly", "some", "then", "but", "or",
                                       "over", "under", "across", "along", "between", "into", "onto", "through"};
  return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* w) { return word == w; });
}

// Where the words that name the value at `at` start and end in the text
// ("speed" of "speed = 100 km/h", "initial speed of 100 km/h", "A" of "A =
// 6 kN"); none where no word names it right before it.
std::optional<std::pair<std::size_t, std::size_t>> name_before(const std::string& text, std::size_t at) {
  std::size_t k = at;
  auto skip_spaces = [&] {
    while (k > 0 && text[k - 1] == ' ') --k;
  };
  skip_spaces();
  const bool stated = k > 0 && (text[k - 1] == '=' || text[k - 1] == ':');
  if (stated) {
    --k;
    skip_spaces();
  }
  std::size_t words = 0;
  std::size_t end = std::string::npos;
  std::size_t start = k;
  while (k > 0 && words < kMostNameWords) {
    std::size_t from = k;
    while (from > 0 && is_name_char(text[from - 1])) --from;
    if (from == k) break;
    const std::string word = lower(text.substr(from, k - from));
    if (!is_letter(word.front()) || ends_name(word)) break;
    // "the inside of a 200 m radius curve": an article right before the value
    // opens the noun the value is of, and the words before it name no value.
    if (!stated && end == std::string::npos && k == start && is_article(text.substr(from, k - from))) {
      return std::nullopt;
    }
    if (is_joining_word(word) && !(stated && end == std::string::npos)) {
      if (end != std::string::npos || stated) break;
      k = from;
      skip_spaces();
      continue;
    }
    if (end == std::string::npos) end = k;
    start = from;
    ++words;
    k = from;
    if (k == 0 || text[k - 1] != ' ') break;
    skip_spaces();
  }
  if (end == std::string::npos) return std::nullopt;
  return std::make_pair(start, end);
}

// The other quantities of the capability a value's name can be written as:
// outputs and inputs of its dimension whose name ends in a word the value's
// own input does not have. Only inputs the question gives too: an optional
// one it leaves out, named so, is the question's own ("grade = 0.05" written
// "drivetrain efficiency = 0.05" gives the efficiency).
std::vector<std::string> other_names(const qv::pack::Procedure& procedure, const qv::pack::InputSpec& own,
                                     const JsonValue& read) {
  const qv::pack::Pack& pack = model_accessor();
  const auto dim = [&](const std::string& kind) -> std::optional<qv::units::Dimension> {
    const auto found = pack.kinds.find(kind);
    if (found == pack.kinds.end()) return std::nullopt;
    return found->second.dim;
  };
  const std::optional<qv::units::Dimension> own_dim = dim(own.kind);
  if (!own_dim) return {};
  const qv::ask::StringSet own_words = qv::ask::input_word_set(own);
  std::vector<std::string> names;
  auto consider = [&](const std::string& meaning, const std::string& kind) {
    const std::optional<qv::units::Dimension> d = dim(kind);
    const std::string name = qv::ask::short_meaning(meaning);
    // "saturation (discharge) flow": a name its brackets cut in two is not written whole.
    const std::size_t bracket = meaning.find(')');
    if (bracket != std::string::npos && meaning.find_first_not_of(" ;,", bracket + 1) != std::string::npos &&
        meaning.compare(0, name.size(), name) == 0 && meaning[name.size() + 1] == '(') {
      return;
    }
    if (!d || !qv::units::dimension_eq(*d, *own_dim) || name == qv::ask::short_meaning(own.meaning)) return;
    if (!std::all_of(name.begin(), name.end(), [](char c) { return is_word_char(c) || c == ' '; })) return;
    // One noun phrase, none of whose words the value's own input has.
    const std::vector<std::string> words = qv::ask::content_words(name);
    if (words.empty() || words.size() != static_cast<std::size_t>(std::count(name.begin(), name.end(), ' ') + 1)) return;
    for (const std::string& word : words) {
      const std::string normal = qv::ask::normalize_word(word);
      if (own_words.count(normal) != 0 || qv::ask::is_result_qualifier(normal) ||
          qv::ask::is_subject_or_unit_word(normal)) {
        return;
      }
    }
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  for (const qv::pack::InputSpec& input : procedure.inputs) {
    if (read.find(input.symbol) != nullptr) consider(input.meaning, input.kind);
  }
  for (const qv::pack::OutputSpec& output : procedure.outputs) consider(output.meaning, output.kind);
  if (names.size() > kMostNamesPerValue) names.resize(kMostNamesPerValue);
  return names;
}

// Whether a word of the text is a word or the symbol of the input.
bool names_input(const std::string& text, const qv::pack::InputSpec& input) {
  const qv::ask::StringSet words = qv::ask::input_word_set(input);
  for (const std::string& word : qv::ask::content_words(text)) {
    if (words.count(qv::ask::normalize_word(word)) != 0 || lower(word) == lower(input.symbol)) return true;
  }
  return lower(text) == lower(input.symbol);
}

// The input of the answer that holds the value written at `number`: its
// text starts with the number ("100 km/h"), or it is that number.
const std::string* input_holding(const JsonValue& answer, const std::string& text,
                                 const question_tests::WrittenNumber& number, std::string& value_text) {
  const JsonValue* inputs = answer.find("inputs");
  if (inputs == nullptr || !inputs->is_object()) return nullptr;
  const std::string written = text.substr(number.at, number.length);
  const std::string* found = nullptr;
  for (const auto& [name, value] : *inputs->as_object()) {
    const std::string held = value.is_string() ? *value.as_string() : qv::json_write(value);
    const bool takes = held == written || held.rfind(written + " ", 0) == 0;
    if (!takes) continue;
    if (found != nullptr) return nullptr;  // two inputs of one number: not told
    found = &name;
    value_text = held;
  }
  return found;
}

// The variants of a solved question: each value's name written as another's.
std::vector<std::string> variants_of(const std::string& text, const JsonValue& answer) {
  std::vector<std::string> out;
  const qv::pack::Procedure* procedure =
      qv::pack::find_procedure(model_accessor().procedures, member(answer, "capability"));
  if (procedure == nullptr) return out;
  for (const question_tests::WrittenNumber& number : question_tests::stated_numbers(text)) {
    std::string value_text;
    const std::string* symbol = input_holding(answer, text, number, value_text);
    if (symbol == nullptr) continue;
    const qv::pack::InputSpec* input = qv::ask::input_of_symbol(*procedure, *symbol);
    if (input == nullptr) continue;
    const std::vector<std::string> names = other_names(*procedure, *input, *answer.find("inputs"));
    if (names.empty()) continue;
    // The name stands before the sign of a signed value ("G = +0.05").
    if (const auto before = name_before(text, number.at - (question_tests::signs_number_at(text, number.at) ? 1 : 0))) {
      // Only the value's own name is written otherwise: not the subject it is said of ("a building 6 m from").
      if (!names_input(text.substr(before->first, before->second - before->first), *input)) continue;
      for (const std::string& name : names) {
        out.push_back(text.substr(0, before->first) + name + text.substr(before->second));
      }
      continue;
    }
    // No name before it: the other name after the value and its unit.
    if (text.compare(number.at, value_text.size(), value_text) != 0) continue;
    // Only where no word follows, which would make the name longer.
    const std::size_t after = number.at + value_text.size();
    std::size_t next = after;
    while (next < text.size() && text[next] == ' ') ++next;
    // Nor before a question mark, where the words would ask rather than name.
    if (next < text.size() && (is_name_char(text[next]) || text[next] == '(' || text[next] == '?')) continue;
    for (const std::string& name : names) out.push_back(text.substr(0, after) + " " + name + text.substr(after));
  }
  return out;
}

void vary(Tally& tally, const std::string& question, const JsonValue& first) {
  if (member(first, "outcome") != "SOLVED") return;
  ++tally.questions;
  for (const std::string& variant : variants_of(question, first)) {
    ++tally.variants;
    const JsonValue answer = ask(variant);
    if (member(answer, "outcome") != "SOLVED") {
      ++tally.asked_back;
      continue;
    }
    ++tally.solved;
    if (tally.examples.size() < kMostExamples) {
      tally.examples.push_back(variant + "\n      solved as " + member(answer, "capability") + " " +
                               member(answer, "inputs") + " -> " + member(answer, "target"));
    }
  }
}

void report(const Tally& tally, const std::string& label) {
  std::printf("%s: %zu solved questions, %zu variants: asked back %zu, solved %zu\n", label.c_str(), tally.questions,
              tally.variants, tally.asked_back, tally.solved);
  std::string examples;
  for (const std::string& example : tally.examples) examples += "  " + example + "\n";
  EXPECT_EQ(tally.solved, 0u) << "Solved though a value's own words name another quantity:\n" << examples;
}

TEST(NamedAsAnother, DocumentedQuestionsAreAskedBack) {
  Tally tally;
  for (const JsonValue& form : model_accessor().forms) {
    if (qv::pack::member_text(form, "outcome") != "SOLVED") continue;
    const std::string question = qv::pack::member_text(form, "q");
    vary(tally, question, ask(question));
  }
  report(tally, "Documented questions, names of other quantities");
  EXPECT_GT(tally.variants, 80u);
}

// The working blind tables in two halves, so that they run side by side.
void vary_blind_tables(bool first_half, const std::string& label) {
  const std::vector<std::string>& tables = question_tests::blind_working_tables();
  const std::size_t middle = tables.size() / 2;
  Tally tally;
  for (std::size_t t = first_half ? 0 : middle; t < (first_half ? middle : tables.size()); ++t) {
    for (const question_tests::TypedQuestion& row :
         question_tests::load_questions(std::string(TORVYN_TEST_DATA_DIR) + "/blind/" + tables[t])) {
      if (row.key == "-") continue;
      vary(tally, row.question, ask(row.question));
    }
  }
  report(tally, label);
  EXPECT_GT(tally.variants, 100u);
}

TEST(NamedAsAnother, BlindQuestionsFirstHalfAreAskedBack) {
  vary_blind_tables(true, "Blind questions, first half, names of other quantities");
}

TEST(NamedAsAnother, BlindQuestionsSecondHalfAreAskedBack) {
  vary_blind_tables(false, "Blind questions, second half, names of other quantities");
}

// Any other table named by TORVYN_QUESTION_SET (a held-aside table being
// measured), its counts printed; skipped where none is named.
TEST(NamedAsAnother, AnotherQuestionSetIsAskedBack) {
  const char* path = std::getenv("TORVYN_QUESTION_SET");
  if (path == nullptr) GTEST_SKIP() << "no TORVYN_QUESTION_SET";
  Tally tally;
  for (const question_tests::TypedQuestion& row : question_tests::load_questions(path)) {
    if (row.key == "-") continue;
    vary(tally, row.question, ask(row.question));
  }
  report(tally, std::string("Question set ") + path + ", names of other quantities");
}

// The generator itself: where it finds a value's name.
TEST(NamedAsAnother, TheGeneratorFindsTheNameBeforeAValue) {
  const std::string text = "Webster: lost time = 12 s, a speed of 100 km/h, at 3.4 m/s2, A = 6 kN, t1 4 s";
  const std::pair<const char*, const char*> cases[] = {
      {"12", "lost time"}, {"100", "speed"}, {"3.4", ""}, {"6 kN", "A"}, {"4 s", "t1"}};
  for (const auto& [value, name] : cases) {
    const auto found = name_before(text, text.find(value));
    EXPECT_EQ(found ? text.substr(found->first, found->second - found->first) : "", name) << value;
  }
}

}  // namespace
}  // namespace transport
